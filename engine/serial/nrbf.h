// MS-NRBF, the binary object formatter's stream format: an object model of one serialised graph, a reader
// that checks every length, count and id against the data it is given, and a writer that lays the records
// out in the order and with the object ids the runtime's own formatter uses, so that what we write is the
// same bytes the runtime writes for the same graph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

std::string_view recordTypeName(std::uint8_t type);
std::string_view primitiveTypeName(PrimitiveType type);

// A primitive value. Integers keep their two's-complement bits, Single and Double their raw bits (so a
// NaN's payload survives a round trip), Char its code point, TimeSpan and DateTime their 64 bits; a Decimal
// is kept as the text the format stores it as.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string decimal;

    static Primitive boolean(bool value) { return {PrimitiveType::Boolean, value ? 1u : 0u, {}}; }
    static Primitive int32(std::int32_t value) {
        return {PrimitiveType::Int32, static_cast<std::uint32_t>(value), {}};
    }
    static Primitive single(float value);
    static Primitive float64(double value);

    bool asBool() const { return bits != 0; }
    std::int32_t asInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    float asSingle() const;
    double asDouble() const;

    bool operator==(const Primitive&) const = default;
};

// The declared type of a class member or of an array's elements (BinaryTypeEnum and its extra information).
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                           // SystemClass and Class only
    std::string library;                             // Class only: the full name of the class's library

    static TypeInfo of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static TypeInfo string() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo systemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static TypeInfo userClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static TypeInfo primitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }

    bool operator==(const TypeInfo&) const = default;
};

// A class's name, library and members. Objects of one class share one layout, as the format shares the
// first record's metadata among later objects of the class.
struct ClassLayout {
    std::string name;
    std::string library;  // empty for a system class
    std::vector<std::string> memberNames;
    // False for a class written without member types (ClassWithMembers): its members are then
    // self-describing records and memberTypes is empty.
    bool withTypes = true;
    std::vector<TypeInfo> memberTypes;  // one per member when withTypes

    bool isSystem() const { return library.empty(); }
    int memberIndex(std::string_view member) const;

    bool operator==(const ClassLayout&) const = default;
};

enum class ObjectKind { String, Class, Array };

struct Object;

// A member or array slot: null, a primitive, or a reference to an object of the same document.
class Value {
  public:
    Value() = default;
    Value(Primitive primitive) : kind_(Kind::Primitive), primitive_(std::move(primitive)) {}
    Value(Object* object) : kind_(object ? Kind::Object : Kind::Null), object_(object) {}

    bool isNull() const { return kind_ == Kind::Null; }
    bool isPrimitive() const { return kind_ == Kind::Primitive; }
    bool isObject() const { return kind_ == Kind::Object; }
    const Primitive& primitive() const { return primitive_; }
    Object* object() const { return object_; }

  private:
    enum class Kind : std::uint8_t { Null, Primitive, Object };
    Kind kind_ = Kind::Null;
    Primitive primitive_;
    Object* object_ = nullptr;
};

struct Object {
    explicit Object(ObjectKind k) : kind(k) {}
    virtual ~Object() = default;
    const ObjectKind kind;
    // Where the object's record starts in the data it was read from (0 for objects built in memory).
    std::size_t offset = 0;
};

struct StringObject : Object {
    StringObject() : Object(ObjectKind::String) {}
    std::string value;  // UTF-8, as stored
};

struct ClassObject : Object {
    ClassObject() : Object(ObjectKind::Class) {}
    std::shared_ptr<const ClassLayout> layout;
    std::vector<Value> members;  // one per layout member, in layout order

    // The named member's value, or nullptr when the class has no such member.
    const Value* member(std::string_view name) const;
};

struct ArrayObject : Object {
    ArrayObject() : Object(ObjectKind::Array) {}
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension for the *Offset shapes, else empty
    TypeInfo elementType;
    std::vector<Value> elements;  // row-major
};

// One serialised object graph. The document owns every object; values point at objects of the same
// document, so a document can be moved but not copied.
class Document {
  public:
    Document() = default;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Object* root = nullptr;

    StringObject* addString(std::string value);
    // A class object whose members are all null until set.
    ClassObject* addClass(std::shared_ptr<const ClassLayout> layout);
    // A single-dimension array with zero lower bound whose elements are all null until set.
    ArrayObject* addArray(TypeInfo elementType, std::int32_t length);

    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    // For the reader: takes ownership of an object it has filled in.
    template <class T>
    T* adopt(std::unique_ptr<T> object) {
        T* raw = object.get();
        objects_.push_back(std::move(object));
        return raw;
    }

  private:
    std::vector<std::unique_ptr<Object>> objects_;
};

// Malformed data: the message names the offset into the data where reading failed.
class FormatError : public std::runtime_error {
  public:
    FormatError(std::size_t offset, const std::string& message);
    std::size_t offset() const { return offset_; }

  private:
    std::size_t offset_;
};

struct ReadLimits {
    int maxDepth = 64;                // nesting of inline records
    std::size_t maxSlots = 1u << 20;  // member values and array elements in one document
};

// Reads one graph, from the serialisation header to the message end (bytes after it are ignored, as the
// runtime leaves them unread). Throws FormatError; never reads outside `data`.
Document read(std::span<const std::uint8_t> data, const ReadLimits& limits = {});

// Writes a graph as the runtime's formatter does: the root gets id 1, a library gets the next id when a
// record first needs it, objects get ids in the order they are first met and are written in that order,
// strings are written where they are first met and referred to afterwards, repeated classes refer to the
// first record's metadata, and runs of null array slots are collapsed. Throws std::invalid_argument for a
// graph that cannot be written (a missing root, a member count or element count that does not match, a
// primitive slot holding something else).
std::vector<std::uint8_t> write(const Document& document);

}  // namespace engine::nrbf
