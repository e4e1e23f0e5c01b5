// DotNetList<T>: the save records' list, which keeps what the runtime's generic list keeps and stores in a
// save file: a backing array as long as its capacity (0, then 4, then doubling), the element count, and a
// version that counts modifications. A list read from a file keeps all three, so writing it again gives
// the same bytes. A file may also hold no list at all (a null member): such a list reads as empty and is
// written back as null, until a change makes it a list of its own, as a new list would be.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <class T>
class DotNetList {
  public:
    DotNetList() = default;
    explicit DotNetList(int capacity) {
        if (capacity < 0) throw std::out_of_range("DotNetList: negative capacity");
        items_.resize(static_cast<std::size_t>(capacity));
    }
    DotNetList(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }

    // A list as a save file holds it: `items` is the whole backing array (its length is the capacity).
    static DotNetList FromStorage(std::vector<T> items, int size, int version) {
        if (size < 0 || static_cast<std::size_t>(size) > items.size())
            throw std::out_of_range("DotNetList: size " + std::to_string(size) +
                                    " outside the backing array of " + std::to_string(items.size()));
        DotNetList list;
        list.items_ = std::move(items);
        list.size_ = size;
        list.version_ = version;
        return list;
    }
    // The list of a null member: empty, written as null.
    static DotNetList Null() {
        DotNetList list;
        list.null_ = true;
        return list;
    }
    bool IsNull() const { return null_; }

    // The whole backing array, slots past Count() included.
    const std::vector<T>& Storage() const { return items_; }

    int Count() const { return size_; }
    int Capacity() const { return static_cast<int>(items_.size()); }
    int Version() const { return version_; }

    // As the runtime's Capacity setter: reallocates to exactly `capacity`, never below Count(); no version
    // change. Like the runtime, only the elements move to the new array; spare slots start empty.
    void SetCapacity(int capacity) {
        if (capacity < size_) throw std::out_of_range("DotNetList: capacity below the element count");
        null_ = false;
        if (capacity == Capacity()) return;
        std::vector<T> items(static_cast<std::size_t>(capacity));
        std::move(begin(), end(), items.begin());
        items_ = std::move(items);
    }

    const T& operator[](int index) const { return items_[checked(index)]; }
    // Changes an element in place, as a caller changes a field of an element object; the version stays.
    T& Element(int index) { return items_[checked(index)]; }
    // The indexer's setter: replaces an element and counts as a modification.
    void Set(int index, T item) {
        items_[checked(index)] = std::move(item);
        ++version_;
    }

    void Add(T item) {
        null_ = false;
        if (size_ == Capacity()) EnsureCapacity(size_ + 1);
        items_[static_cast<std::size_t>(size_++)] = std::move(item);
        ++version_;
    }
    template <class Range>
    void AddRange(const Range& range) {
        InsertRange(size_, range);
    }
    void Insert(int index, T item) {
        if (index < 0 || index > size_) throw std::out_of_range("DotNetList: insert index out of range");
        null_ = false;
        if (size_ == Capacity()) EnsureCapacity(size_ + 1);
        std::move_backward(items_.begin() + index, items_.begin() + size_, items_.begin() + size_ + 1);
        items_[static_cast<std::size_t>(index)] = std::move(item);
        ++size_;
        ++version_;
    }
    template <class Range>
    void InsertRange(int index, const Range& range) {
        if (index < 0 || index > size_) throw std::out_of_range("DotNetList: insert index out of range");
        std::vector<T> added(std::begin(range), std::end(range));
        null_ = false;
        int count = static_cast<int>(added.size());
        if (count > 0) {
            EnsureCapacity(size_ + count);
            std::move_backward(items_.begin() + index, items_.begin() + size_,
                               items_.begin() + size_ + count);
            std::move(added.begin(), added.end(), items_.begin() + index);
            size_ += count;
        }
        ++version_;
    }

    void RemoveAt(int index) {
        checked(index);
        --size_;
        std::move(items_.begin() + index + 1, items_.begin() + size_ + 1, items_.begin() + index);
        items_[static_cast<std::size_t>(size_)] = T{};
        ++version_;
    }
    bool Remove(const T& item) {
        int index = IndexOf(item);
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    template <class Pred>
    int RemoveAll(Pred match) {
        int kept = 0;
        for (int i = 0; i < size_; ++i) {
            if (match(std::as_const(items_[static_cast<std::size_t>(i)]))) continue;
            if (kept != i)
                items_[static_cast<std::size_t>(kept)] = std::move(items_[static_cast<std::size_t>(i)]);
            ++kept;
        }
        int removed = size_ - kept;
        if (removed == 0) return 0;  // the runtime leaves the version alone when nothing matched
        std::fill(items_.begin() + kept, items_.begin() + size_, T{});
        size_ = kept;
        ++version_;
        return removed;
    }
    void Clear() {
        null_ = false;
        std::fill(items_.begin(), items_.begin() + size_, T{});
        size_ = 0;
        ++version_;
    }

    int IndexOf(const T& item) const {
        auto it = std::find(begin(), end(), item);
        return it == end() ? -1 : static_cast<int>(it - begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    template <class Pred>
    int FindIndex(Pred match) const {
        auto it = std::find_if(begin(), end(), match);
        return it == end() ? -1 : static_cast<int>(it - begin());
    }
    template <class Pred>
    bool Exists(Pred match) const {
        return FindIndex(match) >= 0;
    }
    // The first matching element, or nullptr.
    template <class Pred>
    T* Find(Pred match) {
        int i = FindIndex(match);
        return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
    }
    template <class Pred>
    const T* Find(Pred match) const {
        int i = FindIndex(match);
        return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
    }

    template <class Less = std::less<T>>
    void Sort(Less less = {}) {
        null_ = false;
        std::stable_sort(items_.begin(), items_.begin() + size_, less);
        ++version_;
    }
    void Reverse() {
        null_ = false;
        std::reverse(items_.begin(), items_.begin() + size_);
        ++version_;
    }
    std::vector<T> ToArray() const { return std::vector<T>(begin(), end()); }

    // The elements (not the spare slots).
    typename std::vector<T>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T>::const_iterator end() const { return items_.begin() + size_; }
    typename std::vector<T>::iterator begin() { return items_.begin(); }
    typename std::vector<T>::iterator end() { return items_.begin() + size_; }

    bool operator==(const DotNetList&) const = default;

  private:
    std::size_t checked(int index) const {
        if (index < 0 || index >= size_) throw std::out_of_range("DotNetList: index out of range");
        return static_cast<std::size_t>(index);
    }
    // The runtime's growth rule: an empty list starts at 4, a full one doubles, and never below what is
    // needed.
    void EnsureCapacity(int min) {
        if (Capacity() >= min) return;
        long long grown = Capacity() == 0 ? 4 : Capacity() * 2LL;
        if (grown > kMaxArrayLength) grown = kMaxArrayLength;
        SetCapacity(std::max(static_cast<int>(grown), min));
    }

    static constexpr long long kMaxArrayLength = 0x7FEFFFFF;

    std::vector<T> items_;
    int size_ = 0;
    int version_ = 0;
    bool null_ = false;
};
