// DotNetList keeps capacity, spare slots and version as the runtime's generic list does, since all three
// are written to the save files.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "game/foundation/save/dotnet_list.h"

namespace {

// The cases sit on both sides of each growth step: the fourth add still fits into 4 slots, the
// fifth moves to 8, the ninth to 16. 17 adds therefore pass through 4, 8 and 16 on the way to 32.
TEST(DotNetList, GrowsFromNothingToFourThenDoubles) {
    struct Case {
        int adds;
        int capacity;
    };
    const Case cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {33, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adds);
        DotNetList<int> list;
        for (int i = 0; i < c.adds; ++i) list.Add(i);
        EXPECT_EQ(list.Count(), c.adds);
        EXPECT_EQ(list.Capacity(), c.capacity);
        // One version step per Add and none for growing: five adds reallocate twice, yet leave
        // version 5.
        EXPECT_EQ(list.Version(), c.adds);
        // Storage is the whole backing array with its spare slots, so its size follows the
        // capacity and not the count.
        EXPECT_EQ(static_cast<int>(list.Storage().size()), c.capacity);
    }
}

// Each operation starts from {1, 2, 3, 4, 5}: capacity 8, version 5.
TEST(DotNetList, OperationsChangeSlotsAndVersionAsTheRuntimeDoes) {
    // The expected storage lists spare slots too, which is how a case shows that a freed slot was
    // zeroed or that the array was replaced by a longer one.
    struct Case {
        const char* name;
        // The operation may hold expectations of its own, for return values that the shared checks
        // below cannot see.
        std::function<void(DotNetList<int>&)> apply;
        std::vector<int> storage;
        int count;
        int version;
    };
    const Case cases[] = {
        {"RemoveAt clears the freed slot", [](auto& l) { l.RemoveAt(1); }, {1, 3, 4, 5, 0, 0, 0, 0}, 4, 6},
        {"Insert shifts up", [](auto& l) { l.Insert(0, 9); }, {9, 1, 2, 3, 4, 5, 0, 0}, 6, 6},
        {"Insert at the end", [](auto& l) { l.Insert(5, 9); }, {1, 2, 3, 4, 5, 9, 0, 0}, 6, 6},
        {"Remove of a present item",
         [](auto& l) { EXPECT_TRUE(l.Remove(3)); },
         {1, 2, 4, 5, 0, 0, 0, 0},
         4,
         6},
        {"Remove of an absent item",
         [](auto& l) { EXPECT_FALSE(l.Remove(42)); },
         {1, 2, 3, 4, 5, 0, 0, 0},
         5,
         5},
        {"RemoveAll of some",
         [](auto& l) { EXPECT_EQ(l.RemoveAll([](int v) { return v % 2 == 0; }), 2); },
         {1, 3, 5, 0, 0, 0, 0, 0},
         3,
         6},
        {"RemoveAll of none",
         [](auto& l) { EXPECT_EQ(l.RemoveAll([](int v) { return v > 10; }), 0); },
         {1, 2, 3, 4, 5, 0, 0, 0},
         5,
         5},
        {"Clear keeps the capacity", [](auto& l) { l.Clear(); }, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 6},
        {"Set counts as a change", [](auto& l) { l.Set(0, 7); }, {7, 2, 3, 4, 5, 0, 0, 0}, 5, 6},
        {"Element changes in place", [](auto& l) { l.Element(0) = 7; }, {7, 2, 3, 4, 5, 0, 0, 0}, 5, 5},
        {"AddRange grows once to what it needs",
         [](auto& l) {
             // Nine elements do not fit into 8 slots, and the array doubles to 16 instead of
             // stopping at 9. The four new items together cost one version step, from 5 to 6.
             l.AddRange(std::vector<int>{6, 7, 8, 9});
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0},
         9,
         6},
        {"AddRange of nothing still counts",
         [](auto& l) { l.AddRange(std::vector<int>{}); },
         {1, 2, 3, 4, 5, 0, 0, 0},
         5,
         6},
        {"Sort", [](auto& l) { l.Sort(std::greater<int>()); }, {5, 4, 3, 2, 1, 0, 0, 0}, 5, 6},
        {"Reverse", [](auto& l) { l.Reverse(); }, {5, 4, 3, 2, 1, 0, 0, 0}, 5, 6},
        {"SetCapacity is no change", [](auto& l) { l.SetCapacity(5); }, {1, 2, 3, 4, 5}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DotNetList<int> list;
        // A new list for each case, so that no case sees another's changes.
        for (int i = 1; i <= 5; ++i) list.Add(i);
        c.apply(list);
        EXPECT_EQ(list.Storage(), c.storage);
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list.Version(), c.version);
    }
}

TEST(DotNetList, StoredListKeepsItsCapacityVersionAndSpareSlots) {
    // The arguments are the backing array, the count and the version. Only the first two slots are
    // elements; 99 is a leftover in a spare slot.
    DotNetList<int> list = DotNetList<int>::FromStorage({4, 5, 99, 0}, 2, 17);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Capacity(), 4);
    EXPECT_EQ(list.Version(), 17);
    // ToArray stops at the count, so the leftover 99 does not appear.
    EXPECT_EQ(list.ToArray(), std::vector<int>({4, 5}));
    list.Add(6);
    // The add takes slot 2, the first spare one, and overwrites the 99. Nothing grows, since 3
    // elements fit into 4 slots.
    EXPECT_EQ(list.Storage(), std::vector<int>({4, 5, 6, 0}));
    EXPECT_EQ(list.Version(), 18);
    // Reallocation moves only the elements, as the runtime's does.
    DotNetList<int> grown = DotNetList<int>::FromStorage({4, 5, 99}, 2, 0);
    // Going from 3 slots to 4 makes a new array. The leftover 99 lies beyond the count of 2, so it
    // is not copied and its slot becomes 0.
    grown.SetCapacity(4);
    EXPECT_EQ(grown.Storage(), std::vector<int>({4, 5, 0, 0}));
}

TEST(DotNetList, OutOfRangeUseThrows) {
    DotNetList<int> list{1, 2};
    EXPECT_THROW(list[2], std::out_of_range);
    EXPECT_THROW(list.RemoveAt(-1), std::out_of_range);
    // Inserting at the count itself is allowed and appends, so with two elements 3 is the first
    // position refused.
    EXPECT_THROW(list.Insert(3, 0), std::out_of_range);
    // The capacity may not fall below the count, as that would cut off elements.
    EXPECT_THROW(list.SetCapacity(1), std::out_of_range);
    // A stored count of 2 cannot be met by an array of one slot.
    EXPECT_THROW(DotNetList<int>::FromStorage({1}, 2, 0), std::out_of_range);
    // The refused calls left the list as it was.
    EXPECT_EQ(list.Count(), 2);
}

TEST(DotNetList, FindsElementsByValueAndCondition) {
    DotNetList<int> list{3, 7, 12};
    EXPECT_TRUE(list.Contains(7));
    EXPECT_FALSE(list.Contains(0));  // a spare slot's zero is not an element
    EXPECT_EQ(list.IndexOf(12), 2);
    EXPECT_EQ(list.FindIndex([](int v) { return v > 5; }), 1);
    EXPECT_TRUE(list.Exists([](int v) { return v == 3; }));
    // An ASSERT ends the test here when nothing is found, before the next line follows the
    // pointer.
    ASSERT_NE(list.Find([](int v) { return v > 10; }), nullptr);
    EXPECT_EQ(*list.Find([](int v) { return v > 10; }), 12);
    // Find returns a pointer, so "no match" is null and cannot be mistaken for an element that
    // happens to be zero.
    EXPECT_EQ(list.Find([](int v) { return v > 100; }), nullptr);
}

}  // namespace
