// MS-NRBF reading and writing.
#include "engine/serial/nrbf.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <utility>

namespace engine::nrbf {

// Covers the codes the reader refuses as well, such as MethodCall (21), so that an error message
// can name them. A code with no case, 18 for instance, gives an empty view, and describeRecord()
// tests for exactly that.
std::string_view recordTypeName(std::uint8_t type) {
    switch (type) {
        case 0:
            return "SerializedStreamHeader";
        case 1:
            return "ClassWithId";
        case 2:
            return "SystemClassWithMembers";
        case 3:
            return "ClassWithMembers";
        case 4:
            return "SystemClassWithMembersAndTypes";
        case 5:
            return "ClassWithMembersAndTypes";
        case 6:
            return "BinaryObjectString";
        case 7:
            return "BinaryArray";
        case 8:
            return "MemberPrimitiveTyped";
        case 9:
            return "MemberReference";
        case 10:
            return "ObjectNull";
        case 11:
            return "MessageEnd";
        case 12:
            return "BinaryLibrary";
        case 13:
            return "ObjectNullMultiple256";
        case 14:
            return "ObjectNullMultiple";
        case 15:
            return "ArraySinglePrimitive";
        case 16:
            return "ArraySingleObject";
        case 17:
            return "ArraySingleString";
        case 21:
            return "MethodCall";
        case 22:
            return "MethodReturn";
        default:
            return {};
    }
}

std::string_view primitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
    }
    // Reached when the value is none of the enumerators above, which an enum class can hold after
    // a cast. The placeholder keeps error texts printable.
    return "?";
}

// Stores the float's bit pattern rather than its numeric value, so NaN payloads and negative zero
// survive a round trip. For example, 1.0f becomes 0x3F800000 in the low 32 bits of `bits`, with
// the upper half zero.
Primitive Primitive::single(float value) {
    return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(value), {}};
}
Primitive Primitive::float64(double value) {
    return {PrimitiveType::Double, std::bit_cast<std::uint64_t>(value), {}};
}
// Reinterprets the low 32 bits, undoing single(). It does not look at `type`, so the caller has to
// know that this is a Single; on an Int32 it would return a meaningless float.
float Primitive::asSingle() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}
double Primitive::asDouble() const {
    return std::bit_cast<double>(bits);
}

// A linear search that returns the first match, so with duplicate names the later ones cannot be
// reached this way. The comparison is exact and case-sensitive, and an unknown name gives -1.
int ClassLayout::memberIndex(std::string_view member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

// Null means there is no layout, no such member name, or fewer values than names. A member that
// exists but holds a null still gives a non-null pointer, so callers must test the Value as well.
// The pointer leads into `members` and dies when that vector is resized.
const Value* ClassObject::member(std::string_view name) const {
    if (!layout) return nullptr;
    int i = layout->memberIndex(name);
    if (i < 0 || static_cast<std::size_t>(i) >= members.size()) return nullptr;
    return &members[static_cast<std::size_t>(i)];
}

StringObject* Document::addString(std::string value) {
    auto s = std::make_unique<StringObject>();
    s->value = std::move(value);
    return adopt(std::move(s));
}

// Gives the new object one default Value per member name, the size Writer::writeClass insists on.
// The layout must not be null, as it is dereferenced at once.
ClassObject* Document::addClass(std::shared_ptr<const ClassLayout> layout) {
    auto c = std::make_unique<ClassObject>();
    // Has to come before the move in the next statement, which leaves the `layout` parameter
    // empty.
    c->members.resize(layout->memberNames.size());
    c->layout = std::move(layout);
    return adopt(std::move(c));
}

// Builds a one-dimensional array with its elements already present as default Values, ready to be
// assigned by index.
ArrayObject* Document::addArray(TypeInfo elementType, std::int32_t length) {
    auto a = std::make_unique<ArrayObject>();
    a->elementType = std::move(elementType);
    a->lengths = {length};
    // A negative length yields no elements but stays in `lengths` as given, and Writer::writeArray
    // refuses an array like that.
    a->elements.resize(static_cast<std::size_t>(length < 0 ? 0 : length));
    return adopt(std::move(a));
}

// Puts the offset in front of the text and also keeps it as a number, so a caller can use the
// position without parsing the message.
FormatError::FormatError(std::size_t offset, const std::string& message)
    : std::runtime_error("offset " + std::to_string(offset) + ": " + message), offset_(offset) {}

namespace {

// Code 4 is a gap in the range 1 to 16, which leaves 15 valid codes, one for each enumerator that
// fixedSize() handles. Reader::primitiveType relies on this test before it casts a raw byte to the
// enum.
bool isPrimitiveCode(std::uint8_t v) {
    return v >= 1 && v <= 16 && v != 4;
}

// Bytes of a fixed-size primitive; 0 for Char and Decimal, whose size depends on the value.
std::size_t fixedSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // The 0 is a marker, not a length to read. Reader::primitive and Writer::primitiveBytes
        // branch to their own code for these two types first, and Reader::arrayRecord counts them
        // as at least one byte per element.
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            return 0;
    }
    return 0;
}

// Returns a noun phrase with its article, so callers can splice it into a sentence: type 11 gives
// "a MessageEnd record", type 99 gives "an unknown record type 99".
std::string describeRecord(std::uint8_t type) {
    std::string_view name = recordTypeName(type);
    if (name.empty()) return "an unknown record type " + std::to_string(type);
    return "a " + std::string(name) + " record";
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// These shapes carry one lower bound per dimension in the stream. Reader uses the answer to decide
// whether to read the bounds, and Writer to check that they are present exactly when the shape
// calls for them.
bool isOffsetShape(ArrayShape shape) {
    return shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
           shape == ArrayShape::RectangularOffset;
}

// ---------------------------------------------------------------------------------------------------------
// Reading

class Reader {
  public:
    Reader(std::span<const std::uint8_t> data, const ReadLimits& limits) : data_(data), limits_(limits) {}

    // Checks the header, then takes top-level records one at a time until MessageEnd. What
    // classRecord(), stringRecord() and arrayRecord() return is ignored here, because each has
    // already handed its object to `doc_` and entered it in `objects_`; finish() later connects
    // them by id. A Reader serves one run, since finish() moves the document out.
    Document run() {
        if (data_.empty()) fail(0, "the data is empty");
        std::uint8_t first = u8("the first record type");
        if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            fail(0, "the data does not start with a serialisation header; it starts with " +
                        describeRecord(first));
        std::int32_t rootId = i32("the header's root id");
        i32("the header's header id");
        // Remembered so that a version error points at the version fields and not past them.
        std::size_t versionAt = pos_;
        std::int32_t major = i32("the header's major version");
        std::int32_t minor = i32("the header's minor version");
        if (major != 1 || minor != 0)
            fail(versionAt,
                 "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");

        // Nulls, references and typed primitives end up in the default branch: they stand for a
        // value inside some slot, and at the top level there is no slot to fill. A second header
        // is turned down there too.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t type = u8("a record type");
            switch (static_cast<RecordType>(type)) {
                case RecordType::MessageEnd:
                    return finish(rootId);
                case RecordType::BinaryLibrary:
                    library(at);
                    break;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    classRecord(type, at);
                    break;
                case RecordType::BinaryObjectString:
                    stringRecord(at);
                    break;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    arrayRecord(type, at);
                    break;
                case RecordType::MethodCall:
                case RecordType::MethodReturn:
                    fail(at, describeRecord(type) +
                                 " belongs to a remoting message, not to a stored object graph");
                default:
                    fail(at, describeRecord(type) + " cannot stand at the top level of the data");
            }
        }
    }

  private:
    // A reference seen while reading, to be filled in by finish(). `offset` is where the reference
    // record starts, so that an id nobody defines can be reported at the place that used it.
    struct Fixup {
        Value* slot;
        std::int32_t id;
        std::size_t offset;
    };

    // Which value records a slot accepts.
    enum class Slot { Any, StringOnly };

    [[noreturn]] void fail(std::size_t at, const std::string& message) { throw FormatError(at, message); }

    // Cannot wrap around, because `pos_` advances only after need() has confirmed that the bytes
    // exist and so never passes the end of the data.
    std::size_t left() const { return data_.size() - pos_; }

    // Compares with what is left instead of adding `n` to `pos_`, so a huge `n` cannot overflow
    // the sum and slip through. Call it before touching `data_` directly.
    void need(std::size_t n, std::string_view what) {
        if (left() < n)
            fail(pos_, "the data ends inside " + std::string(what) + " (needs " + std::to_string(n) +
                           " bytes, " + std::to_string(left()) + " left)");
    }

    // Assembles `n` bytes, least significant first, into the low end of a 64-bit value: 2C 01 00
    // 00 gives 0x12C, or 300. `n` must be at most 8, or the shift would exceed the width of the
    // type. There is no sign extension.
    std::uint64_t little(std::size_t n, std::string_view what) {
        need(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    std::uint8_t u8(std::string_view what) { return static_cast<std::uint8_t>(little(1, what)); }
    std::int32_t i32(std::string_view what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(little(4, what)));
    }

    // A count or length: an Int32 that must not be negative.
    std::int32_t count(std::string_view what) {
        // Taken before the read, so the error names the start of the number.
        std::size_t at = pos_;
        std::int32_t n = i32(what);
        if (n < 0) fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        return n;
    }

    // A length-prefixed UTF-8 string; the prefix is 7 bits a byte, at most 5 bytes.
    std::string string(std::string_view what) {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = u8(what);
            // The fifth byte may use just its low three bits: four bytes have already given 28,
            // and 28 + 3 makes the 31 bits of a non-negative Int32. The mask also covers the
            // continuation bit, so the loop cannot go on to a sixth byte and shift out of range.
            if (i == 4 && (b & 0xf8) != 0) fail(at, "the length of " + std::string(what) + " is malformed");
            length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > 0x7fffffffu) fail(at, "the length of " + std::string(what) + " is negative");
        // Checked before the string is built, so a made-up length fails here without a large
        // allocation or a read beyond the data.
        need(length, what);
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    PrimitiveType primitiveType(std::string_view what) {
        std::size_t at = pos_;
        std::uint8_t code = u8(what);
        if (!isPrimitiveCode(code))
            fail(at, std::string(what) + " is " + std::to_string(code) + ", which names no primitive type");
        return static_cast<PrimitiveType>(code);
    }

    // Reads a bare value whose type is already known, from the member types, the array's element
    // type or a type byte just before it. No record type is consumed here.
    Primitive primitive(PrimitiveType type, std::string_view what) {
        Primitive p;
        p.type = type;
        if (type == PrimitiveType::Decimal) {
            p.decimal = string(what);
        } else if (type == PrimitiveType::Char) {
            p.bits = utf8Char(what);
        } else if (type == PrimitiveType::Boolean) {
            // Any nonzero byte becomes 1, so two true values compare equal by their bits.
            p.bits = u8(what) != 0 ? 1 : 0;
        } else {
            // Signed types keep their raw width: an Int16 of -1 is stored as 0xFFFF, not as 64 one
            // bits. Code that reads `bits` has to narrow to the right type before treating the
            // value as signed.
            p.bits = little(fixedSize(type), what);
        }
        return p;
    }

    // One UTF-16 code unit stored as UTF-8 (one to three bytes).
    std::uint64_t utf8Char(std::string_view what) {
        std::size_t at = pos_;
        std::uint8_t b0 = u8(what);
        if (b0 < 0x80) return b0;
        // Lead bytes C0 and C1 are left out because they could only start an overlong form of an
        // ASCII character. Bytes from F0 up would start a four-byte sequence, which does not fit
        // in one UTF-16 unit.
        int extra = (b0 >= 0xc2 && b0 <= 0xdf) ? 1 : (b0 >= 0xe0 && b0 <= 0xef) ? 2 : -1;
        if (extra < 0) fail(at, std::string(what) + " is not a UTF-8 character");
        // Keeps the payload bits of the lead byte; the loop then appends six bits per following
        // byte. For E2 82 AC the value goes 0x2, 0x82, 0x20AC, the euro sign.
        std::uint32_t cp = b0 & (extra == 1 ? 0x1f : 0x0f);
        for (int i = 0; i < extra; ++i) {
            std::uint8_t b = u8(what);
            if ((b & 0xc0) != 0x80) fail(at, std::string(what) + " is not a UTF-8 character");
            cp = (cp << 6) | (b & 0x3f);
        }
        // A three-byte form of something below 0x800 is overlong, and D800 to DFFF are surrogate
        // halves, which UTF-8 does not encode. Writer::primitiveBytes refuses the same surrogate
        // range.
        if ((extra == 2 && cp < 0x800) || (cp >= 0xd800 && cp <= 0xdfff))
            fail(at, std::string(what) + " is not a UTF-8 character");
        return cp;
    }

    // A budget shared by the whole read, charged before each `members` or `elements` vector is
    // sized. A few bytes can declare a vast array of nulls, so the length of the data alone does
    // not bound the memory used.
    void takeSlots(std::size_t n, std::size_t at) {
        // `slots_` never exceeds the limit, so the subtraction cannot wrap, whereas `slots_ + n`
        // could. With a limit of 100 and 90 used, 10 more pass and 11 fail.
        if (n > limits_.maxSlots - slots_)
            fail(at, "the data declares more than " + std::to_string(limits_.maxSlots) +
                         " member values and array elements");
        slots_ += n;
    }

    // Nested records recurse through valueRecord() into classRecord() or arrayRecord(), so this
    // bounds the use of the call stack. Both callers lower `depth_` again on their normal return;
    // after a failure the exception ends the whole read and the count no longer matters.
    void enter(std::size_t at) {
        if (++depth_ > limits_.maxDepth)
            fail(at, "records are nested more than " + std::to_string(limits_.maxDepth) + " deep");
    }

    // Strings, classes and arrays share one id space. Without the duplicate test a second
    // definition would be dropped silently by emplace() and references would go to the first
    // object.
    void define(std::int32_t id, Object* object, std::size_t at) {
        if (!objects_.emplace(id, object).second)
            fail(at, "object id " + std::to_string(id) + " is defined twice");
    }

    // Library records have to precede their use, unlike objects, which may be referenced before
    // they appear. `at` is the offset of the id and `user` the phrase that begins the error
    // message.
    const std::string& libraryName(std::int32_t id, std::size_t at, const std::string& user) {
        auto it = libraries_.find(id);
        if (it == libraries_.end())
            fail(at, user + " names library id " + std::to_string(id) +
                         ", which no earlier library record defines");
        return it->second;
    }

    void library(std::size_t at) {
        std::int32_t id = i32("a library id");
        std::size_t nameAt = pos_;
        std::string name = string("a library name");
        // An empty name is how the model marks the system library, which has no record.
        if (name.empty()) fail(nameAt, "library id " + std::to_string(id) + " has an empty name");
        if (!libraries_.emplace(id, std::move(name)).second)
            fail(at, "library id " + std::to_string(id) + " is defined twice");
    }

    StringObject* stringRecord(std::size_t at) {
        std::int32_t id = i32("a string's object id");
        auto s = std::make_unique<StringObject>();
        s->offset = at;
        s->value = string("a string");
        // `raw` stays valid after the move because ownership passes to the document while the
        // object itself stays at its heap address. classRecord() and arrayRecord() depend on the
        // same thing.
        StringObject* raw = doc_.adopt(std::move(s));
        define(id, raw, at);
        return raw;
    }

    // The extra information that follows a member's or an array's BinaryTypeEnum.
    TypeInfo typeInfo(std::uint8_t code, std::size_t codeAt, const std::string& user) {
        TypeInfo t;
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
            fail(codeAt,
                 "the type of " + user + " is " + std::to_string(code) + ", which names no binary type");
        t.binaryType = static_cast<BinaryType>(code);
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = primitiveType("the primitive type of " + user);
                break;
            case BinaryType::SystemClass:
                t.className = string("the class name of " + user);
                break;
            case BinaryType::Class: {
                t.className = string("the class name of " + user);
                // Takes the position in its own statement, ahead of the call below that reads the
                // id, because the order in which arguments are evaluated is not fixed.
                std::size_t at = pos_;
                t.library = libraryName(i32("the library id of " + user), at, user);
                break;
            }
            default:
                break;
        }
        return t;
    }

    // Gets a layout, either a new one from the record or a shared one from an earlier object, then
    // registers the object and reads one value per member in layout order. Nested objects are read
    // by recursion through valueRecord().
    ClassObject* classRecord(std::uint8_t type, std::size_t at) {
        enter(at);
        auto record = static_cast<RecordType>(type);
        std::int32_t id = i32("a class's object id");
        std::shared_ptr<const ClassLayout> layout;
        if (record == RecordType::ClassWithId) {
            std::size_t metaAt = pos_;
            std::int32_t meta = i32("a class's metadata id");
            // The id may be that of any earlier object of the class, including one that was itself
            // a ClassWithId, because the layout is filed under every class object's id below.
            auto it = layouts_.find(meta);
            if (it == layouts_.end())
                fail(metaAt, "object " + std::to_string(id) + " takes its class from object " +
                                 std::to_string(meta) + ", which no earlier class record defines");
            layout = it->second;
        } else {
            layout = classLayout(record);
        }
        auto object = std::make_unique<ClassObject>();
        object->offset = at;
        object->layout = layout;
        takeSlots(layout->memberNames.size(), at);
        // Sized once, before any member is read. Pointers to these slots go into `fixups_`, and a
        // later resize would leave them dangling.
        object->members.resize(layout->memberNames.size());
        ClassObject* raw = doc_.adopt(std::move(object));
        define(id, raw, at);
        // Has to happen before the members are read: the first member of a list node may be
        // another node that names this object's id as the source of its class.
        layouts_.emplace(id, layout);

        // Number of following members already covered by a run of nulls. If member 0 of 4 is a run
        // of three, valueRecord() returns 3, `run` becomes 2, members 1 and 2 are skipped with
        // their default Value, and member 3 is read.
        std::int32_t run = 0;
        std::size_t runAt = 0;
        for (std::size_t i = 0; i < layout->memberNames.size(); ++i) {
            if (run > 0) {
                --run;
                continue;
            }
            std::string user = "member " + layout->memberNames[i] + " of " + layout->name;
            // A member declared primitive has its bytes in the stream with no record type in
            // front. Without declared types a primitive arrives as a MemberPrimitiveTyped record
            // and goes through valueRecord().
            if (layout->withTypes && layout->memberTypes[i].binaryType == BinaryType::Primitive) {
                raw->members[i] = primitive(layout->memberTypes[i].primitive, user);
            } else {
                runAt = pos_;
                run = valueRecord(raw->members[i], user, Slot::Any) - 1;
            }
        }
        // Checked after the loop, since a run longer than the remaining members is simply never
        // used up. Left unreported, it would hide that the data and the layout disagree.
        if (run > 0) fail(runAt, "a run of nulls goes past the last member of " + layout->name);
        --depth_;
        return raw;
    }

    // Reads the class description in stream order: name, member count, member names, then the
    // types if the record has them, and finally the library id if the class is not a system one.
    // The result is not changed afterwards and is shared by the objects that use it.
    std::shared_ptr<const ClassLayout> classLayout(RecordType record) {
        auto layout = std::make_shared<ClassLayout>();
        bool system = record == RecordType::SystemClassWithMembers ||
                      record == RecordType::SystemClassWithMembersAndTypes;
        layout->withTypes = record == RecordType::SystemClassWithMembersAndTypes ||
                            record == RecordType::ClassWithMembersAndTypes;
        layout->name = string("a class name");
        std::string user = "class " + quoted(layout->name);
        std::size_t countAt = pos_;
        // The count is compared with the bytes left before any memory is reserved for it, so a
        // tiny input cannot ask for two billion names.
        std::int32_t n = count("the member count of " + user);
        // Every member name takes at least its length byte.
        if (static_cast<std::size_t>(n) > left())
            fail(countAt, user + " declares " + std::to_string(n) + " members, more than the data can hold");
        layout->memberNames.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i)
            layout->memberNames.push_back(string("a member name of " + user));
        if (layout->withTypes) {
            need(static_cast<std::size_t>(n), "the member types of " + user);
            // The type codes stand together, followed by their extra information in the same
            // order. `pos_` therefore jumps past the codes, and each is fetched by index while
            // typeInfo() reads its extra part from `pos_`. With codes for Primitive, String and
            // SystemClass, one type byte and one class name follow.
            std::size_t codesAt = pos_;
            pos_ += static_cast<std::size_t>(n);
            layout->memberTypes.reserve(static_cast<std::size_t>(n));
            for (std::int32_t i = 0; i < n; ++i) {
                std::size_t codeAt = codesAt + static_cast<std::size_t>(i);
                layout->memberTypes.push_back(typeInfo(
                    data_[codeAt], codeAt,
                    "member " + layout->memberNames[static_cast<std::size_t>(i)] + " of " + layout->name));
            }
        }
        if (!system) {
            std::size_t libAt = pos_;
            layout->library = libraryName(i32("the library id of " + user), libAt, user);
        }
        return layout;
    }

    // Handles the general BinaryArray and the three short forms. Both paths settle `total`,
    // `lengths` and `elementType`, after which the elements are read by the same loop.
    // Multidimensional arrays are kept flat in `elements`, in stream order.
    ArrayObject* arrayRecord(std::uint8_t type, std::size_t at) {
        enter(at);
        auto record = static_cast<RecordType>(type);
        auto array = std::make_unique<ArrayObject>();
        array->offset = at;
        std::int32_t id = i32("an array's object id");
        std::size_t total = 0;
        if (record == RecordType::BinaryArray) {
            std::size_t shapeAt = pos_;
            std::uint8_t shape = u8("an array's shape");
            if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset))
                fail(shapeAt, "array shape " + std::to_string(shape) + " is not one the format knows");
            array->shape = static_cast<ArrayShape>(shape);
            std::size_t rankAt = pos_;
            std::int32_t rank = i32("an array's rank");
            bool single = array->shape == ArrayShape::Single || array->shape == ArrayShape::SingleOffset ||
                          array->shape == ArrayShape::Jagged || array->shape == ArrayShape::JaggedOffset;
            // Single and jagged shapes have exactly one dimension, as a jagged array is an array
            // whose elements are arrays. Rectangular shapes may have up to 32.
            if (rank < 1 || rank > 32 || (single && rank != 1))
                fail(rankAt, "an array of shape " + std::to_string(shape) + " cannot have rank " +
                                 std::to_string(rank));
            // Saturates just past the limit, so a product of large lengths cannot overflow.
            const std::uint64_t cap = std::min<std::uint64_t>(limits_.maxSlots, std::uint64_t{1} << 40) + 1;
            // Starts at 1 for the multiplication, and one zero length makes the total 0: lengths
            // 3, 0 and 5 describe an array with no elements to read.
            std::uint64_t product = 1;
            for (std::int32_t d = 0; d < rank; ++d) {
                std::int32_t length = count("an array's length");
                array->lengths.push_back(length);
                product = std::min<std::uint64_t>(product * static_cast<std::uint64_t>(length), cap);
            }
            total = static_cast<std::size_t>(product);
            // The bounds come after all the lengths, not paired with them, hence the second loop.
            // They are read with i32() and not count(), because a lower bound may be negative.
            if (isOffsetShape(array->shape))
                for (std::int32_t d = 0; d < rank; ++d)
                    array->lowerBounds.push_back(i32("an array's lower bound"));
            std::size_t codeAt = pos_;
            std::uint8_t code = u8("an array's element type");
            array->elementType = typeInfo(code, codeAt, "the elements of array " + std::to_string(id));
        } else {
            std::int32_t length = count("an array's length");
            array->lengths = {length};
            total = static_cast<std::size_t>(length);
            if (record == RecordType::ArraySinglePrimitive)
                array->elementType = TypeInfo::of(primitiveType("an array's element type"));
            else if (record == RecordType::ArraySingleString)
                array->elementType = TypeInfo::string();
            else
                array->elementType = TypeInfo::object();
        }

        bool rawPrimitives = array->elementType.binaryType == BinaryType::Primitive;
        if (rawPrimitives) {
            // Primitive elements have a known minimum size, so the total can be tested against the
            // data before allocation. Ten Int32 values need 40 bytes; with 39 left, 39 / 4 is 9
            // and the array is refused. Dividing avoids an overflow that multiplying could cause.
            std::size_t each = fixedSize(array->elementType.primitive);
            std::size_t least = each == 0 ? 1 : each;
            if (total > left() / least)
                fail(at, "an array of " + std::to_string(total) + " " +
                             std::string(primitiveTypeName(array->elementType.primitive)) +
                             " values is longer than the data that follows it");
        }
        // This is the bound that counts for arrays of objects, where one null record of five bytes
        // can cover millions of elements and the data length proves nothing.
        takeSlots(total, at);
        array->elements.resize(total);
        ArrayObject* raw = doc_.adopt(std::move(array));
        define(id, raw, at);

        // The restriction comes from the short string record. A BinaryArray whose element type is
        // String still accepts any value record, and Writer::writeArray uses that form for string
        // arrays with mixed content.
        Slot accepts = record == RecordType::ArraySingleString ? Slot::StringOnly : Slot::Any;
        std::string user = "an element of array " + std::to_string(id);
        std::int32_t run = 0;
        for (std::size_t i = 0; i < total; ++i) {
            if (run > 0) {
                --run;
                continue;
            }
            if (rawPrimitives) {
                raw->elements[i] = primitive(raw->elementType.primitive, user);
            } else {
                std::size_t runAt = pos_;
                run = valueRecord(raw->elements[i], user, accepts) - 1;
                // Tested at once against the elements after this one. In an array of 5, a run
                // starting at index 3 may cover two: `run` is then 1 and 5 - 3 - 1 is 1.
                // valueRecord() returns at least 1, so `run` is not negative and the cast is
                // sound.
                if (static_cast<std::size_t>(run) > total - i - 1)
                    fail(runAt, "a run of nulls goes past the end of array " + std::to_string(id));
            }
        }
        --depth_;
        return raw;
    }

    // Reads the record that stands for one value into `slot`; returns how many slots it covers (a run of
    // nulls covers several).
    std::int32_t valueRecord(Value& slot, const std::string& user, Slot accepts) {
        // Loops because library records may stand in front of the value they are needed for. They
        // are stored and the next record is tried; any other accepted record returns.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t type = u8(user);
            auto record = static_cast<RecordType>(type);
            // Nulls and references count as well, since a string slot may be empty or share a
            // string that has its own record elsewhere.
            bool stringish = record == RecordType::ObjectNull || record == RecordType::ObjectNullMultiple ||
                             record == RecordType::ObjectNullMultiple256 ||
                             record == RecordType::MemberReference ||
                             record == RecordType::BinaryObjectString;
            if (accepts == Slot::StringOnly && !stringish)
                fail(at, describeRecord(type) + " cannot stand for " + user + ", which holds a string");
            switch (record) {
                case RecordType::BinaryLibrary:
                    library(at);
                    continue;
                case RecordType::ObjectNull:
                    slot = Value();
                    return 1;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    std::size_t countAt = pos_;
                    std::int32_t n = record == RecordType::ObjectNullMultiple256 ? u8("a null count")
                                                                                 : count("a null count");
                    // Callers subtract 1 from the result to get the slots still to skip, so a
                    // count of zero would give them -1.
                    if (n < 1) fail(countAt, "a run of nulls is empty");
                    slot = Value();
                    return n;
                }
                case RecordType::MemberReference: {
                    std::int32_t id = i32("a reference's object id");
                    // The target may come later in the stream or may be the object now being read,
                    // so nothing is looked up yet. The slot keeps its default Value until finish()
                    // runs.
                    fixups_.push_back({&slot, id, at});
                    return 1;
                }
                case RecordType::MemberPrimitiveTyped: {
                    // The value carries its own type byte, which becomes part of the Primitive. It
                    // is not compared with what the slot's owner declares.
                    PrimitiveType p = primitiveType("the type of " + user);
                    slot = primitive(p, user);
                    return 1;
                }
                case RecordType::BinaryObjectString:
                    slot = Value(stringRecord(at));
                    return 1;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    slot = Value(classRecord(type, at));
                    return 1;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    slot = Value(arrayRecord(type, at));
                    return 1;
                default:
                    fail(at, describeRecord(type) + " cannot stand for " + user);
            }
        }
    }

    // Runs once MessageEnd is reached, when `objects_` is complete. Forward references and cycles
    // need no special care because the objects exist by then and just the pointers are missing.
    Document finish(std::int32_t rootId) {
        for (const Fixup& f : fixups_) {
            auto it = objects_.find(f.id);
            if (it == objects_.end())
                fail(f.offset, "a reference names object id " + std::to_string(f.id) +
                                   ", which the data never defines");
            *f.slot = Value(it->second);
        }
        auto it = objects_.find(rootId);
        if (it == objects_.end())
            fail(1, "the header names root object id " + std::to_string(rootId) +
                        ", which the data never defines");
        doc_.root = it->second;
        return std::move(doc_);
    }

    std::span<const std::uint8_t> data_;
    ReadLimits limits_;
    // Offset of the next unread byte, and the source of the positions given in most errors.
    std::size_t pos_ = 0;
    std::size_t slots_ = 0;
    int depth_ = 0;
    Document doc_;
    // Points to objects that `doc_` owns. The map serves reading and is not part of the result.
    std::unordered_map<std::int32_t, Object*> objects_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the id of a class object, not by class name, because that is how a ClassWithId
    // record refers to its class. Many ids can share one layout.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    std::vector<Fixup> fixups_;
};

// ---------------------------------------------------------------------------------------------------------
// Writing

class Writer {
  public:
    // Writes the graph breadth first. Each object taken from `queue_` becomes a top-level record
    // whose members refer to other objects by id, and valueRecord() queues those met for the first
    // time. Recursion is avoided, so a very long linked list does not deepen the call stack, and
    // cycles end because an object with an id is not queued again.
    std::vector<std::uint8_t> run(const Document& document) {
        if (!document.root) throw std::invalid_argument("the document has no root object");
        out_.reserve(1024);
        // The root must be the first to draw from `next_`, since the header below names id 1 as
        // the root.
        ids_.emplace(document.root, next_++);
        u8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        i32(1);   // root id
        i32(-1);  // header id: no headers
        // Major version 1 and minor version 0, the pair that Reader::run demands.
        i32(1);
        i32(0);
        queue_.push_back(document.root);
        while (!queue_.empty()) {
            const Object* object = queue_.front();
            queue_.pop_front();
            write(*object);
        }
        u8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return std::move(out_);
    }

  private:
    [[noreturn]] static void bad(const std::string& message) { throw std::invalid_argument(message); }

    void u8(std::uint8_t v) { out_.push_back(v); }
    void little(std::uint64_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { little(static_cast<std::uint32_t>(v), 4); }
    // Writes the length in groups of seven bits, lowest first, then the bytes. For 300 the first
    // group is 0x2C with more to come, giving AC, and the second is 02. The do-while makes an
    // empty string produce its single zero byte.
    void string(std::string_view s) {
        if (s.size() > 0x7fffffffu) bad("a string is too long for the format");
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            u8(n ? (b | 0x80) : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // Throws std::out_of_range for an object without an id. Objects reach write() through the
    // queue, and they are given their id before they are queued.
    std::int32_t idOf(const Object& object) const { return ids_.at(&object); }

    // The library's id, writing its record first when this is the first time it is needed.
    std::int32_t library(const std::string& name) {
        if (name.empty()) bad("a user class names no library");
        auto [it, isNew] = libraries_.emplace(name, 0);
        if (isNew) {
            // Drawn from the same counter as object ids, so a library and an object never share a
            // number.
            it->second = next_++;
            u8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
            i32(it->second);
            string(name);
        }
        return it->second;
    }

    // Makes sure the library that the object's own type lives in has been written (system types have none).
    void libraryOf(const Object& object) {
        if (object.kind == ObjectKind::Class) {
            const auto& layout = *static_cast<const ClassObject&>(object).layout;
            if (!layout.isSystem()) library(layout.library);
        } else if (object.kind == ObjectKind::Array) {
            const TypeInfo& e = static_cast<const ArrayObject&>(object).elementType;
            if (e.binaryType == BinaryType::Class) library(e.library);
        }
    }

    void write(const Object& object) {
        // Comes before the first byte of the object's record, as a library record cannot be
        // inserted into the middle of another. typeExtra() later finds the element type's library
        // id already assigned.
        libraryOf(object);
        switch (object.kind) {
            case ObjectKind::String:
                u8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
                i32(idOf(object));
                string(static_cast<const StringObject&>(object).value);
                break;
            case ObjectKind::Class:
                writeClass(static_cast<const ClassObject&>(object));
                break;
            case ObjectKind::Array:
                writeArray(static_cast<const ArrayObject&>(object));
                break;
        }
    }

    void typeExtra(const TypeInfo& t) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                u8(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                string(t.className);
                break;
            case BinaryType::Class:
                string(t.className);
                // Uses at() and not library(), because a record is half written here and a library
                // record would corrupt it. The callers have made sure that the name is known.
                i32(libraries_.at(t.library));
                break;
            default:
                break;
        }
    }

    // Everything that makes two layouts the same class, each part length-prefixed so no two differ alike.
    static std::string layoutKey(const ClassLayout& layout) {
        // The prefixes keep boundaries visible: members "ab" and "c" give 2:ab1:c, while "a" and
        // "bc" give 1:a2:bc. Plain joining would make both abc, and the second class would borrow
        // the first one's metadata.
        std::string key;
        auto part = [&key](std::string_view s) {
            key += std::to_string(s.size());
            key += ':';
            key += s;
        };
        part(layout.name);
        part(layout.library);
        key += layout.withTypes ? 'T' : 'U';
        for (const auto& name : layout.memberNames) part(name);
        for (const TypeInfo& t : layout.memberTypes) {
            key += static_cast<char>(t.binaryType);
            key += static_cast<char>(t.primitive);
            part(t.className);
            part(t.library);
        }
        return key;
    }

    // The object id whose record carries this class's metadata, or 0 when none has been written yet.
    std::int32_t knownClass(const ClassLayout& layout) {
        if (auto it = classByLayout_.find(&layout); it != classByLayout_.end()) return it->second;
        auto it = classByKey_.find(layoutKey(layout));
        if (it == classByKey_.end()) return 0;
        classByLayout_.emplace(&layout, it->second);
        return it->second;
    }

    // Writes one object as either a full class record or a ClassWithId that points at an earlier
    // one, followed by its member values. The values have the same form in both cases.
    void writeClass(const ClassObject& object) {
        if (!object.layout) bad("a class object has no layout");
        const ClassLayout& layout = *object.layout;
        const std::size_t n = layout.memberNames.size();
        // The loops below index names, types and values with one counter, so the sizes have to
        // agree first.
        if (object.members.size() != n)
            bad("class " + layout.name + " has " + std::to_string(n) + " members but its object holds " +
                std::to_string(object.members.size()) + " values");
        if (layout.withTypes && layout.memberTypes.size() != n)
            bad("class " + layout.name + " has " + std::to_string(n) + " members but " +
                std::to_string(layout.memberTypes.size()) + " member types");

        // The libraries of the members' types come before the record that names them.
        for (std::size_t i = 0; i < n; ++i) {
            const Value& v = object.members[i];
            if (v.isObject()) {
                libraryOf(*v.object());
            } else if (v.isNull() && layout.withTypes &&
                       layout.memberTypes[i].binaryType == BinaryType::Class) {
                library(layout.memberTypes[i].library);
            }
        }
        if (layout.withTypes)
            for (const TypeInfo& t : layout.memberTypes)
                if (t.binaryType == BinaryType::Class) library(t.library);

        const std::int32_t id = idOf(object);
        const std::int32_t metadata = knownClass(layout);
        if (metadata != 0) {
            u8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            i32(id);
            i32(metadata);
        } else {
            // Filed under this object's id, whose record is written straight afterwards. Later
            // objects of the class thus name a metadata id that stands earlier in the stream, as
            // Reader::classRecord requires.
            classByLayout_.emplace(&layout, id);
            classByKey_.emplace(layoutKey(layout), id);
            RecordType record =
                layout.withTypes
                    ? (layout.isSystem() ? RecordType::SystemClassWithMembersAndTypes
                                         : RecordType::ClassWithMembersAndTypes)
                    : (layout.isSystem() ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
            // Writes nothing at this point, because write() has already called libraryOf() for
            // this object; it just fetches the id.
            std::int32_t libraryId = layout.isSystem() ? 0 : library(layout.library);
            u8(static_cast<std::uint8_t>(record));
            i32(id);
            string(layout.name);
            i32(static_cast<std::int32_t>(n));
            for (const auto& name : layout.memberNames) string(name);
            if (layout.withTypes) {
                // Two passes, because the format puts the type codes together and their extra
                // information after them. Merging the loops would interleave the two and break
                // Reader::classLayout.
                for (const TypeInfo& t : layout.memberTypes) u8(static_cast<std::uint8_t>(t.binaryType));
                for (const TypeInfo& t : layout.memberTypes) typeExtra(t);
            }
            if (!layout.isSystem()) i32(libraryId);
        }

        for (std::size_t i = 0; i < n; ++i) {
            const Value& v = object.members[i];
            std::string_view member = layout.memberNames[i];
            // The declared type decides the form, not the value. A null in a primitive member is
            // therefore refused by rawPrimitive() and not written as a null record, which a reader
            // would take for the bytes of a number.
            if (layout.withTypes && layout.memberTypes[i].binaryType == BinaryType::Primitive) {
                rawPrimitive(v, layout.memberTypes[i].primitive, layout.name, member);
            } else if (v.isNull()) {
                u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
            } else {
                valueRecord(v);
            }
        }
    }

    // The type has to match exactly; even an Int32 in an Int64 member is refused. The bytes carry
    // no type of their own, so four bytes where eight are expected would shift everything that
    // follows.
    void rawPrimitive(const Value& v, PrimitiveType type, std::string_view owner, std::string_view slot) {
        if (!v.isPrimitive() || v.primitive().type != type)
            bad(std::string(slot) + " of " + std::string(owner) + " must hold a " +
                std::string(primitiveTypeName(type)));
        primitiveBytes(v.primitive());
    }

    void primitiveBytes(const Primitive& p) {
        switch (p.type) {
            case PrimitiveType::Decimal:
                string(p.decimal);
                break;
            case PrimitiveType::Char: {
                std::uint64_t c = p.bits;
                // `bits` is wider than a Char, so the range is checked before encoding. Surrogate
                // halves have no valid UTF-8 form, and Reader::utf8Char would reject them.
                if (c > 0xffff || (c >= 0xd800 && c <= 0xdfff)) bad("a Char holds no single UTF-16 unit");
                if (c < 0x80) {
                    u8(static_cast<std::uint8_t>(c));
                } else if (c < 0x800) {
                    u8(static_cast<std::uint8_t>(0xc0 | (c >> 6)));
                    u8(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
                } else {
                    // The reverse of Reader::utf8Char: 0x20AC gives E0 | 2, 80 | 2 and 80 | 2C,
                    // that is E2 82 AC.
                    u8(static_cast<std::uint8_t>(0xe0 | (c >> 12)));
                    u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3f)));
                    u8(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
                }
                break;
            }
            case PrimitiveType::Boolean:
                u8(p.bits ? 1 : 0);
                break;
            default:
                little(p.bits, fixedSize(p.type));
                break;
        }
    }

    // A value that stands as a record of its own: an inline primitive, a string met for the first time, or
    // a reference (scheduling the object when it is new).
    void valueRecord(const Value& v) {
        if (v.isPrimitive()) {
            u8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
            u8(static_cast<std::uint8_t>(v.primitive().type));
            primitiveBytes(v.primitive());
            return;
        }
        const Object* object = v.object();
        // Identity is the object's address. Two slots sharing one StringObject give a string
        // record and then a reference, while two separate objects with equal text are both written
        // in full.
        auto [it, isNew] = ids_.emplace(object, 0);
        if (isNew) it->second = next_++;
        if (isNew && object->kind == ObjectKind::String) {
            u8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
            i32(it->second);
            string(static_cast<const StringObject*>(object)->value);
            return;
        }
        // Queued just when the id is new, so each object gets one record. The reference below may
        // therefore point forward, which Reader resolves in finish().
        if (isNew) queue_.push_back(object);
        u8(static_cast<std::uint8_t>(RecordType::MemberReference));
        i32(it->second);
    }

    // Picks the shortest record for the nulls collected so far and resets the counter. A run of
    // 255 fits the one-byte count and takes two bytes, while 256 needs the Int32 count and takes
    // five. Zero writes nothing, so it can be called before each value without a test.
    void nullRun(std::int32_t& pending) {
        if (pending == 1) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (pending > 1 && pending < 256) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            u8(static_cast<std::uint8_t>(pending));
        } else if (pending >= 256) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            i32(pending);
        }
        pending = 0;
    }

    // A string array's short record holds strings and nulls only; anything else needs the general one.
    static bool onlyStrings(const ArrayObject& array) {
        for (const Value& v : array.elements)
            if (v.isPrimitive() || (v.isObject() && v.object()->kind != ObjectKind::String)) return false;
        return true;
    }

    void writeArray(const ArrayObject& array) {
        const std::size_t rank = array.lengths.size();
        if (rank < 1 || rank > 32) bad("an array has rank " + std::to_string(rank));
        std::uint64_t total = 1;
        for (std::int32_t length : array.lengths) {
            if (length < 0) bad("an array has a negative length");
            total *= static_cast<std::uint64_t>(length);
            // Holds the product at 2^31 once it passes the Int32 range. The next factor is below
            // 2^31, so the multiplication stays under 2^62 and cannot overflow 64 bits. A later
            // zero length still brings the total to 0.
            if (total > 0x7fffffffu) total = 0x80000000u;
        }
        // `elements` is a flat list, so lengths 3 and 4 require exactly 12 values.
        if (total != array.elements.size())
            bad("an array's lengths make " + std::to_string(total) + " elements but it holds " +
                std::to_string(array.elements.size()));
        // Bounds must be there for offset shapes and absent for others, one per dimension. The
        // general record writes whatever bounds exist, so a stray one would be read back as the
        // element type.
        if (isOffsetShape(array.shape) != !array.lowerBounds.empty() ||
            (!array.lowerBounds.empty() && array.lowerBounds.size() != rank))
            bad("an array's lower bounds do not match its shape");

        const TypeInfo& e = array.elementType;
        const std::int32_t id = idOf(array);
        // The short records have no room for a shape, a rank or bounds. Arrays that need these,
        // and those with other element types, use the general record.
        const bool simple = array.shape == ArrayShape::Single && rank == 1;
        if (simple && e.binaryType == BinaryType::Primitive) {
            u8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            i32(id);
            i32(array.lengths[0]);
            u8(static_cast<std::uint8_t>(e.primitive));
        } else if (simple && (e.binaryType == BinaryType::Object ||
                              (e.binaryType == BinaryType::String && onlyStrings(array)))) {
            u8(static_cast<std::uint8_t>(e.binaryType == BinaryType::Object ? RecordType::ArraySingleObject
                                                                            : RecordType::ArraySingleString));
            i32(id);
            i32(array.lengths[0]);
        } else {
            u8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            i32(id);
            u8(static_cast<std::uint8_t>(array.shape));
            i32(static_cast<std::int32_t>(rank));
            for (std::int32_t length : array.lengths) i32(length);
            for (std::int32_t bound : array.lowerBounds) i32(bound);
            u8(static_cast<std::uint8_t>(e.binaryType));
            typeExtra(e);
        }

        // Holds for both the short and the general record: elements declared primitive are bare
        // bytes. Reader::arrayRecord decides by the same test on the element type.
        if (e.binaryType == BinaryType::Primitive) {
            for (const Value& v : array.elements) rawPrimitive(v, e.primitive, "an array", "an element");
            return;
        }
        // Nulls are counted and not written until a value or the end follows. Two nulls, a string
        // and a null come out as a run of 2, the string record and one ObjectNull.
        std::int32_t pending = 0;
        for (const Value& v : array.elements) {
            if (v.isNull()) {
                ++pending;
                continue;
            }
            nullRun(pending);
            valueRecord(v);
        }
        // Writes the nulls at the end of the array, which have no later value to trigger them in
        // the loop.
        nullRun(pending);
    }

    std::vector<std::uint8_t> out_;
    // Next free id for objects and libraries alike. It starts at 1, which leaves 0 free as the
    // "none" answer of knownClass().
    std::int32_t next_ = 1;
    // Keyed by address, so the document must stay unchanged while it is being written.
    std::unordered_map<const Object*, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // Classes written with their metadata, by layout object and by content, so that a later object of an
    // equal class (even one with a layout of its own) refers to the first record's metadata.
    std::unordered_map<const ClassLayout*, std::int32_t> classByLayout_;
    std::unordered_map<std::string, std::int32_t> classByKey_;
    std::deque<const Object*> queue_;
};

}  // namespace

// Throws FormatError when the data breaks a rule of the format or exceeds `limits`; no partly read
// document is returned. The bytes are needed just for the duration of the call, since strings are
// copied out of them.
Document read(std::span<const std::uint8_t> data, const ReadLimits& limits) {
    return Reader(data, limits).run();
}

// Content that the checks in Writer refuse, such as a missing root or mismatched sizes, ends in
// std::invalid_argument. The bytes are returned at the end, so a failure leaves the caller with no
// partial output.
std::vector<std::uint8_t> write(const Document& document) {
    return Writer().run(document);
}

}  // namespace engine::nrbf
