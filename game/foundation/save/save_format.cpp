// Save records to and from their MS-NRBF object graphs.
#include "game/foundation/save/save_format.h"

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

using engine::nrbf::ArrayObject;
using engine::nrbf::ClassLayout;
using engine::nrbf::ClassObject;
using engine::nrbf::Document;
using engine::nrbf::Object;
using engine::nrbf::ObjectKind;
using engine::nrbf::Primitive;
using engine::nrbf::PrimitiveType;
using engine::nrbf::StringObject;
using engine::nrbf::TypeInfo;
using engine::nrbf::Value;

namespace {

// The runtime's generic list is a system class whose name carries its element type's full name.
constexpr std::string_view ListPrefix = "System.Collections.Generic.List`1[[";
// The reader matches only the part up to the comma after "System.Int32", so the version and key
// here matter to what is written, not to what can be read.
constexpr std::string_view Int32Name =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string listName(std::string_view element) {
    return std::string(ListPrefix) + std::string(element) + "]]";
}

// ---------------------------------------------------------------------------------------------------------
// Record to graph

class Builder {
  public:
    // The builder keeps a reference to the document, which must outlive it, but copies the library
    // name. Use one builder per document: its caches point at objects that belong to that
    // document.
    Builder(Document& document, std::string_view library) : doc_(document), library_(library) {}

    // Walks the record's fields twice: once per class to describe the layout, then once per object
    // to fill in the values. Members are matched by position alone, so Fields must visit the same
    // fields in the same order each time.
    template <class R>
    ClassObject* record(const R& r) {
        auto& layout = layouts_[std::string(SaveRecord<R>::className)];
        if (!layout) {
            // Built through a pointer to a mutable layout and stored only when complete, because
            // the cache hands layouts out as const.
            auto l = std::make_shared<ClassLayout>();
            l->name = std::string(SaveRecord<R>::className);
            l->library = library_;
            SaveRecord<R>::Fields(r, [&](std::string_view name, const auto& field) {
                l->memberNames.emplace_back(name);
                l->memberTypes.push_back(typeOf(field));
            });
            layout = std::move(l);
        }
        ClassObject* object = doc_.addClass(layout);
        std::size_t i = 0;
        SaveRecord<R>::Fields(
            r, [&](std::string_view, const auto& field) { object->members[i++] = value(field); });
        return object;
    }

  private:
    // These overloads look only at the static type, so a null list or absent string still declares
    // its proper member type. A new kind of field needs a typeOf and a value here, and a get in
    // Extractor.
    TypeInfo typeOf(const bool&) { return TypeInfo::of(PrimitiveType::Boolean); }
    TypeInfo typeOf(const int&) { return TypeInfo::of(PrimitiveType::Int32); }
    TypeInfo typeOf(const float&) { return TypeInfo::of(PrimitiveType::Single); }
    TypeInfo typeOf(const std::optional<std::string>&) { return TypeInfo::string(); }
    TypeInfo typeOf(const std::vector<bool>&) { return TypeInfo::primitiveArray(PrimitiveType::Boolean); }
    TypeInfo typeOf(const DotNetList<int>&) { return TypeInfo::systemClass(listName(Int32Name)); }
    TypeInfo typeOf(const DotNetList<NoteItem>&) { return TypeInfo::systemClass(noteListName()); }

    // The element's assembly is the library given to the builder, so this name has to be put
    // together per builder, unlike the fixed one for int lists.
    std::string noteListName() const { return listName("NoteItem, " + library_); }

    Value value(bool v) { return Primitive::boolean(v); }
    Value value(int v) { return Primitive::int32(v); }
    Value value(float v) { return Primitive::single(v); }

    // Equal texts share one string object, as the game's literal keys are one string each, so a repeated
    // key is written once and referred to afterwards.
    Value value(const std::optional<std::string>& v) {
        if (!v) return {};
        // One lookup serves both cases: the null placeholder goes in first, and a string object is
        // made only if the text was new. Two fields holding "a" thus end up pointing at the same
        // object.
        auto [it, isNew] = strings_.emplace(*v, nullptr);
        if (isNew) it->second = doc_.addString(*v);
        return it->second;
    }

    Value value(const std::vector<bool>& v) {
        // A vector has no null state, so an empty one is written as an array of length 0, even if
        // it was read from a null member.
        ArrayObject* array =
            doc_.addArray(TypeInfo::of(PrimitiveType::Boolean), static_cast<std::int32_t>(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i) array->elements[i] = Primitive::boolean(v[i]);
        return array;
    }

    Value value(const DotNetList<int>& list) {
        if (list.IsNull()) return {};
        // The array is as long as the capacity, and spare slots are written with whatever they
        // hold. A list of 3 elements with capacity 4 gives an _items of 4 and a _size of 3, which
        // is what lets an unchanged list produce the same bytes again.
        ArrayObject* items = doc_.addArray(TypeInfo::of(PrimitiveType::Int32), list.Capacity());
        for (std::size_t i = 0; i < list.Storage().size(); ++i)
            items->elements[i] = Primitive::int32(list.Storage()[i]);
        return listObject(listName(Int32Name), TypeInfo::primitiveArray(PrimitiveType::Int32), items,
                          list.Count(), list.Version());
    }

    Value value(const DotNetList<NoteItem>& list) {
        if (list.IsNull()) return {};
        ArrayObject* items = doc_.addArray(TypeInfo::userClass("NoteItem", library_), list.Capacity());
        // Only counted entries become NoteItem objects; slots past the count stay as addArray made
        // them. Writing a default record there instead would add objects to the file and change
        // its bytes.
        for (int i = 0; i < list.Count(); ++i) items->elements[static_cast<std::size_t>(i)] = record(list[i]);
        return listObject(noteListName(), TypeInfo::userClass("NoteItem[]", library_), items, list.Count(),
                          list.Version());
    }

    // Wraps a finished backing array in the list object around it. No library is set on the
    // layout, since the list is a system class and not one of the game's.
    ClassObject* listObject(const std::string& name, TypeInfo itemsType, ArrayObject* items, int size,
                            int version) {
        // The cached layout keeps the itemsType of the first call for a name. That holds because
        // each of the two callers pairs its list name with one fixed array type.
        auto& layout = layouts_[name];
        if (!layout) {
            auto l = std::make_shared<ClassLayout>();
            l->name = name;
            l->memberNames = {"_items", "_size", "_version"};
            l->memberTypes = {std::move(itemsType), TypeInfo::of(PrimitiveType::Int32),
                              TypeInfo::of(PrimitiveType::Int32)};
            layout = std::move(l);
        }
        ClassObject* object = doc_.addClass(layout);
        // The order must follow memberNames above: _items, _size, _version.
        object->members = {Value(items), Primitive::int32(size), Primitive::int32(version)};
        return object;
    }

    Document& doc_;
    std::string library_;
    // Keyed by class name, for records and lists alike; list names start with ListPrefix, which
    // keeps the two apart. Both maps are only looked up, never iterated, so their hash order
    // cannot reach the written bytes.
    std::unordered_map<std::string, std::shared_ptr<const ClassLayout>> layouts_;
    std::unordered_map<std::string, StringObject*> strings_;
};

// ---------------------------------------------------------------------------------------------------------
// Graph to record

std::string at(std::size_t offset) {
    return " (offset " + std::to_string(offset) + ")";
}

// Goes by the first letter alone: "Int32" becomes "an Int32" and "Boolean" becomes "a Boolean". An
// empty noun gets "a ".
std::string withArticle(std::string_view noun) {
    bool vowel = !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// Used for error texts. Null and primitive values are ruled out first, because only what remains
// has an object whose kind can be looked at.
std::string describe(const Value& v) {
    if (v.isNull()) return "null";
    if (v.isPrimitive()) return withArticle(engine::nrbf::primitiveTypeName(v.primitive().type));
    const Object* o = v.object();
    switch (o->kind) {
        case ObjectKind::String:
            return "a string";
        case ObjectKind::Array:
            return "an array";
        case ObjectKind::Class:
            return withArticle(static_cast<const ClassObject*>(o)->layout->name) + " object";
    }
    return "?";
}

// Copies a graph into a record and holds no state of its own. The path grows with each step down,
// as in "Record.list[2].field", so an error names the exact spot. A mismatch throws part way,
// leaving the target record half filled; the caller must then drop it.
class Extractor {
  public:
    template <class R>
    void record(const ClassObject& object, R& r, const std::string& path) {
        // Checked for nested records too, before any field is touched. Only the class name is
        // compared, not the library, so a file written under another library name still reads.
        if (object.layout->name != SaveRecord<R>::className)
            throw SaveFormatError(path + at(object.offset) + " is " + withArticle(object.layout->name) +
                                  " object; expected " + std::string(SaveRecord<R>::className));
        // The record's fields drive the loop and members are found by name, so the order in the
        // file does not matter and members the record does not know are ignored.
        SaveRecord<R>::Fields(r, [&](std::string_view name, auto& field) {
            const Value* v = object.member(name);
            using Field = std::remove_cvref_t<decltype(field)>;
            if (!v) {
                // A member the file lacks becomes zero, not the record's own default: a field that
                // starts as true in a new record reads as false here. A missing list becomes an
                // empty list that is not null, whereas a null member stays null.
                field = zero<Field>();
                return;
            }
            get(*v, field, path + "." + std::string(name), object.offset);
        });
    }

  private:
    template <class Field>
    static Field zero() {
        if constexpr (std::is_same_v<Field, std::vector<bool>>)
            return {};
        else
            return Field{};
    }

    // Reports the value's own offset if it is an object; a primitive or null has none, so the
    // offset of the object or array holding it is used. It never returns, which lets callers cast
    // straight after their check.
    [[noreturn]] static void wrong(const Value& v, const std::string& path, std::size_t offset,
                                   std::string_view expected) {
        throw SaveFormatError(path + at(v.isObject() ? v.object()->offset : offset) + " holds " +
                              describe(v) + "; expected " + std::string(expected));
    }

    // The type must match exactly, with no conversion: an Int16 or Int64 stored where an int field
    // is expected is an error, even if its value would fit.
    static const Primitive& primitive(const Value& v, PrimitiveType type, const std::string& path,
                                      std::size_t offset) {
        if (!v.isPrimitive() || v.primitive().type != type)
            wrong(v, path, offset, withArticle(engine::nrbf::primitiveTypeName(type)));
        return v.primitive();
    }

    void get(const Value& v, bool& out, const std::string& path, std::size_t offset) {
        out = primitive(v, PrimitiveType::Boolean, path, offset).asBool();
    }
    void get(const Value& v, int& out, const std::string& path, std::size_t offset) {
        out = primitive(v, PrimitiveType::Int32, path, offset).asInt32();
    }
    void get(const Value& v, float& out, const std::string& path, std::size_t offset) {
        out = primitive(v, PrimitiveType::Single, path, offset).asSingle();
    }
    void get(const Value& v, std::optional<std::string>& out, const std::string& path, std::size_t offset) {
        // Null becomes an absent string and stays distinct from an empty one, so each is written
        // back as it was.
        if (v.isNull()) {
            out.reset();
            return;
        }
        if (!v.isObject() || v.object()->kind != ObjectKind::String) wrong(v, path, offset, "a string");
        out = static_cast<const StringObject*>(v.object())->value;
    }

    // The kind has to be checked before the cast, as the cast itself checks nothing. Arrays of
    // several dimensions are refused because callers read the elements as one plain row.
    static const ArrayObject& array(const Value& v, const std::string& path, std::size_t offset) {
        if (!v.isObject() || v.object()->kind != ObjectKind::Array) wrong(v, path, offset, "an array");
        const auto& a = *static_cast<const ArrayObject*>(v.object());
        if (a.lengths.size() != 1) wrong(v, path, offset, "an array of one dimension");
        return a;
    }

    void get(const Value& v, std::vector<bool>& out, const std::string& path, std::size_t offset) {
        // Cleared first because the elements are appended below, and the record may already hold
        // default flags. A null member therefore reads as no flags.
        out.clear();
        if (v.isNull()) return;
        const ArrayObject& a = array(v, path, offset);
        out.reserve(a.elements.size());
        for (std::size_t i = 0; i < a.elements.size(); ++i)
            out.push_back(primitive(a.elements[i], PrimitiveType::Boolean,
                                    path + "[" + std::to_string(i) + "]", a.offset)
                              .asBool());
    }

    // The list object's backing array, size and version, checked against each other.
    struct ListParts {
        // Stays null when _items is missing or null; the capacity then counts as 0, and only a
        // size of 0 passes the check.
        const ArrayObject* items = nullptr;
        int size = 0;
        int version = 0;
    };
    ListParts listParts(const Value& v, std::string_view element, const std::string& path,
                        std::size_t offset) {
        std::string expected = "a list of " + std::string(element);
        if (!v.isObject() || v.object()->kind != ObjectKind::Class) wrong(v, path, offset, expected);
        const auto& list = *static_cast<const ClassObject*>(v.object());
        const std::string& name = list.layout->name;
        // The comma closes the element name, so looking for "NoteItem," does not accept a list of
        // "NoteItemGroup". What follows it, the assembly, is not compared.
        std::string prefix = std::string(ListPrefix) + std::string(element) + ",";
        if (name.compare(0, prefix.size(), prefix) != 0) wrong(v, path, offset, expected);
        ListParts parts;
        // A missing _size or _version leaves 0; one that is present but not an Int32 is an error.
        if (const Value* s = list.member("_size"))
            parts.size = primitive(*s, PrimitiveType::Int32, path + "._size", list.offset).asInt32();
        if (const Value* s = list.member("_version"))
            parts.version = primitive(*s, PrimitiveType::Int32, path + "._version", list.offset).asInt32();
        const Value* items = list.member("_items");
        std::size_t capacity = 0;
        if (items && !items->isNull()) {
            parts.items = &array(*items, path + "._items", list.offset);
            capacity = parts.items->elements.size();
        }
        // The negative test must come first, since -1 cast to size_t would be a huge number. A
        // _size of 5 over 4 slots throws here; 3 over 4 passes. Callers index up to size without
        // checking again.
        if (parts.size < 0 || static_cast<std::size_t>(parts.size) > capacity)
            throw SaveFormatError(path + at(list.offset) + " counts " + std::to_string(parts.size) +
                                  " elements but its _items holds " + std::to_string(capacity));
        return parts;
    }

    void get(const Value& v, DotNetList<int>& out, const std::string& path, std::size_t offset) {
        if (v.isNull()) {
            out = DotNetList<int>::Null();
            return;
        }
        ListParts parts = listParts(v, "System.Int32", path, offset);
        std::vector<int> storage;
        if (parts.items) {
            // Takes the full capacity, zero filled, and the loop reads spare slots as well, so
            // their leftover numbers survive a load and save.
            storage.resize(parts.items->elements.size());
            for (std::size_t i = 0; i < storage.size(); ++i) {
                const Value& e = parts.items->elements[i];
                // Spare slots past the count are empty in a runtime's array; tolerate a null there.
                if (i >= static_cast<std::size_t>(parts.size) && e.isNull()) continue;
                storage[i] = primitive(e, PrimitiveType::Int32, path + "._items[" + std::to_string(i) + "]",
                                       parts.items->offset)
                                 .asInt32();
            }
        }
        out = DotNetList<int>::FromStorage(std::move(storage), parts.size, parts.version);
    }

    void get(const Value& v, DotNetList<NoteItem>& out, const std::string& path, std::size_t offset) {
        if (v.isNull()) {
            out = DotNetList<NoteItem>::Null();
            return;
        }
        ListParts parts = listParts(v, "NoteItem", path, offset);
        // Sized to the capacity but filled only up to the count; spare slots stay default entries,
        // matching the builder, which does not write them.
        std::vector<NoteItem> storage(parts.items ? parts.items->elements.size() : 0);
        for (int i = 0; i < parts.size; ++i) {
            const Value& e = parts.items->elements[static_cast<std::size_t>(i)];
            std::string elementPath = path + "[" + std::to_string(i) + "]";
            // A null entry cannot be kept in a list of values; it reads as an empty entry.
            if (e.isNull()) continue;
            if (!e.isObject() || e.object()->kind != ObjectKind::Class)
                wrong(e, elementPath, parts.items->offset, "a NoteItem object");
            // Goes back into record, which checks the class name of the entry and then reads its
            // fields like those of the root.
            record(*static_cast<const ClassObject*>(e.object()), storage[static_cast<std::size_t>(i)],
                   elementPath);
        }
        out = DotNetList<NoteItem>::FromStorage(std::move(storage), parts.size, parts.version);
    }
};

// The general case does nothing; a record type that needs repair after reading gets a
// specialisation.
template <class T>
void settle(T&) {}

// Callers index both secret-chamber flags, so a missing, null or short array is completed with false.
template <>
void settle(AchievementData& r) {
    // Only ever lengthens: {true} becomes {true, false}, while an array of 3 flags keeps all 3.
    if (r.secretChamberFounds.size() < 2) r.secretChamberFounds.resize(2, false);
}

}  // namespace

template <class T>
Document SaveRecordToDocument(const T& record, std::string_view library) {
    Document document;
    Builder builder(document, library);
    document.root = builder.record(record);
    return document;
}

// Either returns a complete record or throws; the record is a local until the end, so a failure
// never hands out a half-read one.
template <class T>
T SaveRecordFromDocument(const Document& document) {
    const std::string name(SaveRecord<T>::className);
    if (!document.root || document.root->kind != ObjectKind::Class)
        throw SaveFormatError("the file's root object" + at(document.root ? document.root->offset : 0) +
                              " is " + describe(Value(document.root)) + "; expected a " + name + " record");
    const auto& root = *static_cast<const ClassObject*>(document.root);
    // Extractor would reject a wrong class as well, but checking here gives a message about the
    // whole file, such as one record's file standing in another's place.
    if (root.layout->name != name)
        throw SaveFormatError("the file holds " + withArticle(root.layout->name) + " record" +
                              at(root.offset) + "; expected " + name);
    T record;
    Extractor().record(root, record, name);
    // Must follow the extraction, which replaces every field and would undo the repair.
    settle(record);
    return record;
}

// Equal records must give equal bytes: DataManager compares them with the file's content to decide
// whether a write is needed.
template <class T>
std::vector<std::uint8_t> WriteSaveRecord(const T& record, std::string_view library) {
    return engine::nrbf::write(SaveRecordToDocument(record, library));
}

// The document lives only until the end of this expression, which is enough because the record
// takes copies of its strings and numbers.
template <class T>
T ReadSaveRecord(std::span<const std::uint8_t> bytes) {
    return SaveRecordFromDocument<T>(engine::nrbf::read(bytes));
}

// The templates are defined in this source file, so callers elsewhere can link only against the
// types instantiated here. A new save record needs its own line below.
#define TESSALOOM_SAVE_RECORD(T)                                                       \
    template Document SaveRecordToDocument<T>(const T&, std::string_view);             \
    template T SaveRecordFromDocument<T>(const Document&);                             \
    template std::vector<std::uint8_t> WriteSaveRecord<T>(const T&, std::string_view); \
    template T ReadSaveRecord<T>(std::span<const std::uint8_t>);

// NoteItem is not listed because it is stored only inside a list, never as the root of a file.
TESSALOOM_SAVE_RECORD(PlayData)
TESSALOOM_SAVE_RECORD(SettingData)
TESSALOOM_SAVE_RECORD(AchievementData)
