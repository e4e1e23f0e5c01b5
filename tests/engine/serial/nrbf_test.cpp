// MS-NRBF: the runtime formatter's files read and write back unchanged, every record kind of the format
// reads, the writer's layout rules, and malformed data failing with its offset.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/serial/nrbf.h"

namespace {

using namespace engine::nrbf;
using Bytes = std::vector<std::uint8_t>;

const char* const FixtureNames[] = {"playdata_default", "playdata_progress", "setting_default",
                                    "setting_changed",  "achieve_default",   "achieve_changed"};

Bytes fixture(const std::string& name) {
    std::ifstream in(std::string(TESSALOOM_FIXTURES_DIR) + "/save-files/" + name + ".bin", std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Builds test streams field by field.
struct Stream {
    Bytes b;
    Stream& u8(std::initializer_list<int> v) {
        for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
        return *this;
    }
    Stream& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& i64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Stream& str(std::string_view s) {
        b.push_back(static_cast<std::uint8_t>(s.size()));  // short strings only
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Stream& header(std::int32_t root = 1) { return u8({0}).i32(root).i32(-1).i32(1).i32(0); }
    Stream& library(std::int32_t id, std::string_view name) { return u8({12}).i32(id).str(name); }
};

const ClassObject& asClass(const Value& v) {
    EXPECT_TRUE(v.isObject());
    EXPECT_EQ(v.object()->kind, ObjectKind::Class);
    return static_cast<const ClassObject&>(*v.object());
}
const ArrayObject& asArray(const Value& v) {
    EXPECT_TRUE(v.isObject());
    EXPECT_EQ(v.object()->kind, ObjectKind::Array);
    return static_cast<const ArrayObject&>(*v.object());
}
std::string asString(const Value& v) {
    EXPECT_TRUE(v.isObject());
    EXPECT_EQ(v.object()->kind, ObjectKind::String);
    return static_cast<const StringObject&>(*v.object()).value;
}

TEST(Nrbf, EveryFixtureWritesBackByteForByte) {
    for (const char* name : FixtureNames) {
        SCOPED_TRACE(name);
        Bytes bytes = fixture(name);
        EXPECT_EQ(write(read(bytes)), bytes);
    }
}

TEST(Nrbf, ReadsTheGraphOfAFixture) {
    Document doc = read(fixture("playdata_progress"));
    const ClassObject& root = asClass(Value(doc.root));
    EXPECT_EQ(root.offset, 87u);
    EXPECT_EQ(root.layout->name, "PlayData");
    EXPECT_EQ(root.layout->library, "nrbf-peer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_EQ(root.members.size(), 21u);
    EXPECT_EQ(root.member("IsPc")->primitive(), Primitive::boolean(true));
    EXPECT_EQ(root.member("HighestLevel")->primitive(), Primitive::int32(19));
    EXPECT_EQ(root.layout->memberTypes[6],
              TypeInfo::systemClass("System.Collections.Generic.List`1[[System.Int32, mscorlib, "
                                    "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]"));

    const ClassObject& notes = asClass(*root.member("NoteItemList"));
    EXPECT_TRUE(notes.layout->isSystem());
    EXPECT_EQ(notes.member("_size")->primitive(), Primitive::int32(2));
    const ArrayObject& items = asArray(*notes.member("_items"));
    EXPECT_EQ(items.elementType, TypeInfo::userClass("NoteItem", root.layout->library));
    ASSERT_EQ(items.elements.size(), 4u);
    EXPECT_TRUE(items.elements[2].isNull());
    EXPECT_TRUE(items.elements[3].isNull());
    const ClassObject& first = asClass(items.elements[0]);
    const ClassObject& second = asClass(items.elements[1]);
    EXPECT_EQ(first.layout, second.layout);  // the second one's record only points at the first's metadata
    EXPECT_EQ(asString(*first.member("ItemName")), "Note1");
    EXPECT_EQ(asString(*second.member("ItemName")), "Note2");
    EXPECT_EQ(first.member("nothing"), nullptr);

    const ArrayObject& ints = asArray(*asClass(*root.member("newObjList")).member("_items"));
    ASSERT_EQ(ints.elements.size(), 4u);
    EXPECT_EQ(ints.elements[2].primitive(), Primitive::int32(12));
}

// A stream in the runtime's own layout that uses the record kinds the save records never need: classes
// without member types, boxed primitives of every kind, object and string arrays with shared strings and
// runs of nulls, and a rectangular array.
Bytes otherKinds() {
    Stream s;
    s.header().library(2, "Lib");
    s.u8({3}).i32(1).str("Thing").i32(3).str("a").str("b").str("c").i32(2);  // ClassWithMembers
    s.u8({8, 8}).i32(42);                                                    // a: boxed Int32
    s.u8({9}).i32(3);                                                        // b: the object array
    s.u8({6}).i32(4).str("h\xc3\xa9");                                       // c: a string
    s.u8({16}).i32(3).i32(309);                                              // ArraySingleObject
    s.u8({6}).i32(5).str("x");
    s.u8({8, 3, 0xc3, 0xa9});                     // a Char, two bytes of UTF-8
    s.u8({9}).i32(4);                             // the string met before
    s.u8({14}).i32(300);                          // 300 nulls
    s.u8({9}).i32(6).u8({10});                    // the system class, one null
    s.u8({9}).i32(7).u8({9}).i32(8);              // the string array, the rectangular array
    s.u8({13, 2});                                // two nulls
    s.u8({2}).i32(6).str("System.Thing").i32(6);  // SystemClassWithMembers
    for (const char* m : {"p", "q", "r", "t", "u", "v"}) s.str(m);
    s.u8({8, 5}).str("1.5");                               // Decimal
    s.u8({8, 6}).i64(std::bit_cast<std::uint64_t>(2.25));  // Double
    s.u8({8, 9}).i64(static_cast<std::uint64_t>(-5));      // Int64
    s.u8({8, 12}).i64(10);                                 // TimeSpan
    s.u8({8, 10, 0xff});                                   // SByte
    s.u8({8, 14, 0xff, 0xff});                             // UInt16
    s.u8({17}).i32(7).i32(4);                              // ArraySingleString
    s.u8({6}).i32(9).str("s").u8({9}).i32(5).u8({10}).u8({9}).i32(9);
    s.u8({7}).i32(8).u8({2}).i32(2).i32(2).i32(3).u8({0, 8});  // BinaryArray, rectangular 2 x 3 Int32
    for (int i = 0; i < 6; ++i) s.i32(i * 10);
    s.u8({11});
    return s.b;
}

TEST(Nrbf, ReadsTheRecordKindsTheSaveRecordsNeverUse) {
    Bytes bytes = otherKinds();
    Document doc = read(bytes);
    const ClassObject& thing = asClass(Value(doc.root));
    EXPECT_FALSE(thing.layout->withTypes);
    EXPECT_EQ(thing.layout->library, "Lib");
    EXPECT_EQ(thing.member("a")->primitive(), Primitive::int32(42));
    EXPECT_EQ(asString(*thing.member("c")), "h\xc3\xa9");

    const ArrayObject& objects = asArray(*thing.member("b"));
    ASSERT_EQ(objects.elements.size(), 309u);
    EXPECT_EQ(asString(objects.elements[0]), "x");
    EXPECT_EQ(objects.elements[1].primitive().type, PrimitiveType::Char);
    EXPECT_EQ(objects.elements[1].primitive().bits, 0xe9u);
    EXPECT_EQ(objects.elements[2].object(), thing.member("c")->object());  // one string, two places
    for (int i = 3; i < 303; ++i) ASSERT_TRUE(objects.elements[i].isNull()) << i;
    EXPECT_TRUE(objects.elements[304].isNull());
    EXPECT_TRUE(objects.elements[307].isNull() && objects.elements[308].isNull());

    const ClassObject& system = asClass(objects.elements[303]);
    EXPECT_TRUE(system.layout->isSystem());
    EXPECT_EQ(system.member("p")->primitive().decimal, "1.5");
    EXPECT_EQ(system.member("q")->primitive().asDouble(), 2.25);
    EXPECT_EQ(static_cast<std::int64_t>(system.member("r")->primitive().bits), -5);
    EXPECT_EQ(system.member("u")->primitive().bits, 0xffu);
    EXPECT_EQ(system.member("v")->primitive().bits, 0xffffu);

    const ArrayObject& strings = asArray(objects.elements[305]);
    EXPECT_EQ(strings.elementType.binaryType, BinaryType::String);
    ASSERT_EQ(strings.elements.size(), 4u);
    EXPECT_EQ(asString(strings.elements[1]), "x");
    EXPECT_TRUE(strings.elements[2].isNull());
    EXPECT_EQ(strings.elements[0].object(), strings.elements[3].object());

    const ArrayObject& grid = asArray(objects.elements[306]);
    EXPECT_EQ(grid.shape, ArrayShape::Rectangular);
    EXPECT_EQ(grid.lengths, std::vector<std::int32_t>({2, 3}));
    EXPECT_EQ(grid.elements[5].primitive(), Primitive::int32(50));

    EXPECT_EQ(write(doc), bytes);
}

// Forms the runtime does not write but the format allows: a class record inline where a value stands,
// a library record just before a value, an array with lower bounds, primitive arrays of every width.
TEST(Nrbf, ReadsInlineRecordsAndOffsetArrays) {
    Stream s;
    s.header().library(2, "Lib");
    s.u8({5}).i32(1).str("Outer").i32(2).str("inner").str("range").u8({2, 2}).i32(2);
    s.library(3, "Other");
    s.u8({5}).i32(4).str("Inner").i32(1).str("n").u8({0, 8}).i32(3).i32(99);  // inline, from library 3
    s.u8({7}).i32(5).u8({3}).i32(1).i32(2).i32(10).u8({1});                   // SingleOffset, from 10
    s.u8({6}).i32(6).str("ten").u8({10});
    s.u8({11});
    Document doc = read(s.b);
    const ClassObject& outer = asClass(Value(doc.root));
    const ClassObject& inner = asClass(*outer.member("inner"));
    EXPECT_EQ(inner.layout->library, "Other");
    EXPECT_EQ(inner.member("n")->primitive(), Primitive::int32(99));
    const ArrayObject& range = asArray(*outer.member("range"));
    EXPECT_EQ(range.shape, ArrayShape::SingleOffset);
    EXPECT_EQ(range.lowerBounds, std::vector<std::int32_t>({10}));
    EXPECT_EQ(asString(range.elements[0]), "ten");

    // Written in the runtime's layout, the graph reads back the same.
    Document again = read(write(doc));
    const ClassObject& outer2 = asClass(Value(again.root));
    EXPECT_EQ(asClass(*outer2.member("inner")).member("n")->primitive(), Primitive::int32(99));
    EXPECT_EQ(asArray(*outer2.member("range")).lowerBounds, std::vector<std::int32_t>({10}));

    Stream p;
    p.header().u8({15}).i32(1).i32(2).u8({16}).i64(1).i64(0xffffffffffffffffull).u8({11});
    Document wide = read(p.b);
    EXPECT_EQ(asArray(Value(wide.root)).elements[1].primitive().bits, 0xffffffffffffffffull);
    EXPECT_EQ(write(wide), p.b);
}

// Valid graphs in forms the runtime never writes, whose written form once failed to read back: the writer
// must pick records that can hold what the graph holds.
TEST(Nrbf, OddGraphsWriteInAFormThatReadsBack) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"a string array holding a number", Stream()
                                                .header()
                                                .u8({7})
                                                .i32(1)
                                                .u8({0})
                                                .i32(1)
                                                .i32(2)
                                                .u8({1})
                                                .u8({8, 8})
                                                .i32(7)
                                                .u8({6})
                                                .i32(2)
                                                .str("a")
                                                .u8({11})
                                                .b},
        {"a string array holding a class", Stream()
                                               .header()
                                               .library(2, "L")
                                               .u8({17})
                                               .i32(1)
                                               .i32(1)
                                               .u8({9})
                                               .i32(3)
                                               .u8({5})
                                               .i32(3)
                                               .str("C")
                                               .i32(0)
                                               .i32(2)
                                               .u8({11})
                                               .b},
        {"a class without members or types",
         Stream().header().library(2, "L").u8({3}).i32(1).str("C").i32(0).i32(2).u8({11}).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes written = write(read(c.bytes));
        Document again = read(written);
        EXPECT_EQ(write(again), written);
    }
    EXPECT_EQ(write(read(cases[2].bytes)), cases[2].bytes);
}

std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

std::shared_ptr<ClassLayout> layoutOf(std::string name, std::vector<std::string> members,
                                      std::vector<TypeInfo> types) {
    auto l = std::make_shared<ClassLayout>();
    l->name = std::move(name);
    l->library = "Lib";
    l->memberNames = std::move(members);
    l->memberTypes = std::move(types);
    return l;
}

TEST(Nrbf, WriterCollapsesNullsSharesStringsAndReusesClassMetadata) {
    Document doc;
    auto pair = layoutOf("Pair", {"left", "right"}, {TypeInfo::string(), TypeInfo::object()});
    ArrayObject* array = doc.addArray(TypeInfo::object(), 255 + 1 + 256 + 1 + 3);
    doc.root = array;
    StringObject* shared = doc.addString("same");
    ClassObject* a = doc.addClass(pair);
    a->members = {Value(shared), Value(doc.addString("same"))};  // equal text, another string
    ClassObject* b =
        doc.addClass(layoutOf("Pair", {"left", "right"}, {TypeInfo::string(), TypeInfo::object()}));
    b->members = {Value(shared), Value()};
    array->elements[255] = a;
    array->elements[255 + 1 + 256] = b;
    Bytes bytes = write(doc);
    std::string s = text(bytes);

    EXPECT_NE(s.find(std::string("\x0d\xff\x09\x02\x00\x00\x00", 7)), std::string::npos);  // 255 nulls
    EXPECT_NE(s.find(std::string("\x0e\x00\x01\x00\x00\x09\x03\x00\x00\x00", 10)), std::string::npos);  // 256
    EXPECT_NE(s.find(std::string("\x0d\x03\x0c", 3)), std::string::npos);  // 3 nulls, then the library
    // The second Pair points at the first one's metadata; its left is a reference to the shared string.
    EXPECT_NE(s.find(std::string("\x01\x03\x00\x00\x00\x02\x00\x00\x00\x09\x05\x00\x00\x00\x0a", 15)),
              std::string::npos);
    // The equal text in another string object is written again.
    EXPECT_EQ(s.find("\x04same"), s.rfind("\x04same") - 10);

    Document back = read(bytes);
    const ArrayObject& array2 = asArray(Value(back.root));
    const ClassObject& a2 = asClass(array2.elements[255]);
    const ClassObject& b2 = asClass(array2.elements[512]);
    EXPECT_EQ(a2.members[0].object(), b2.members[0].object());
    EXPECT_NE(a2.members[0].object(), a2.members[1].object());
    EXPECT_EQ(write(back), bytes);
}

TEST(Nrbf, WriterRefusesGraphsItCannotWrite) {
    struct Case {
        const char* name;
        std::function<void(Document&)> build;
    };
    const Case cases[] = {
        {"no root", [](Document&) {}},
        {"fewer values than members",
         [](Document& d) {
             ClassObject* c = d.addClass(layoutOf("C", {"a", "b"}, {TypeInfo::object(), TypeInfo::object()}));
             c->members.pop_back();
             d.root = c;
         }},
        {"a string in a primitive member",
         [](Document& d) {
             ClassObject* c = d.addClass(layoutOf("C", {"a"}, {TypeInfo::of(PrimitiveType::Int32)}));
             c->members[0] = d.addString("1");
             d.root = c;
         }},
        {"a primitive of another type",
         [](Document& d) {
             ClassObject* c = d.addClass(layoutOf("C", {"a"}, {TypeInfo::of(PrimitiveType::Int32)}));
             c->members[0] = Primitive::boolean(true);
             d.root = c;
         }},
        {"lengths that do not match the elements",
         [](Document& d) {
             ArrayObject* a = d.addArray(TypeInfo::object(), 2);
             a->lengths = {3};
             d.root = a;
         }},
        {"an offset shape without bounds",
         [](Document& d) {
             ArrayObject* a = d.addArray(TypeInfo::object(), 1);
             a->shape = ArrayShape::SingleOffset;
             d.root = a;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        c.build(doc);
        EXPECT_THROW(write(doc), std::invalid_argument);
    }
}

struct Malformed {
    const char* name;
    Bytes bytes;
    std::size_t offset;
    const char* message;
};

Stream H() {
    return Stream().header();
}
Stream HL() {
    return Stream().header().library(2, "L");
}

std::vector<Malformed> malformedCases() {
    Stream deep = HL();
    deep.u8({5}).i32(1).str("C").i32(1).str("m").u8({2}).i32(2);
    for (int i = 0; i < 70; ++i) deep.u8({1}).i32(10 + i).i32(1);
    return {
        {"empty", {}, 0, "the data is empty"},
        {"no header",
         {11},
         0,
         "does not start with a serialisation header; it starts with a MessageEnd record"},
        {"cut header", {0, 1, 0}, 1, "the data ends inside the header's root id"},
        {"version 2.0", Stream().u8({0}).i32(1).i32(-1).i32(2).i32(0).b, 9, "format version 2.0 is not 1.0"},
        {"unknown record", H().u8({48}).b, 17, "an unknown record type 48 cannot stand at the top level"},
        {"reference at the top", H().u8({9}).i32(1).b, 17,
         "a MemberReference record cannot stand at the top level"},
        {"remoting call", H().u8({21}).b, 17, "belongs to a remoting message"},
        {"name past the end", H().u8({12}).i32(2).u8({64, 'a'}).b, 23, "the data ends inside a library name"},
        {"bad length prefix", H().u8({12}).i32(2).u8({0xff, 0xff, 0xff, 0xff, 0x7f}).b, 22,
         "the length of a library name is malformed"},
        {"empty library name", H().u8({12}).i32(2).u8({0}).b, 22, "library id 2 has an empty name"},
        {"library twice", HL().library(2, "M").b, 24, "library id 2 is defined twice"},
        {"unknown library", H().u8({5}).i32(1).str("C").i32(0).i32(9).b, 28,
         "class \"C\" names library id 9, which no earlier library record defines"},
        {"negative member count", HL().u8({5}).i32(1).str("C").i32(-2).b, 31,
         "the member count of class \"C\" is negative (-2)"},
        {"more members than bytes", HL().u8({5}).i32(1).str("C").i32(0x7fffffff).b, 31,
         "class \"C\" declares 2147483647 members, more than the data can hold"},
        {"unknown member type", HL().u8({5}).i32(1).str("C").i32(1).str("m").u8({9}).b, 37,
         "the type of member m of C is 9, which names no binary type"},
        {"unknown primitive", HL().u8({5}).i32(1).str("C").i32(1).str("m").u8({0, 4}).b, 38,
         "the primitive type of member m of C is 4, which names no primitive type"},
        {"unknown metadata", H().u8({1}).i32(1).i32(5).b, 22, "object 1 takes its class from object 5"},
        {"id twice", H().u8({6}).i32(1).str("a").u8({6}).i32(1).str("b").b, 24,
         "object id 1 is defined twice"},
        {"dangling reference", H().u8({16}).i32(1).i32(1).u8({9}).i32(7).u8({11}).b, 26,
         "a reference names object id 7, which the data never defines"},
        {"no root object", Stream().header(5).u8({6}).i32(1).str("a").u8({11}).b, 1,
         "the header names root object id 5, which the data never defines"},
        {"nulls past the members",
         HL().u8({5}).i32(1).str("C").i32(2).str("a").str("b").u8({2, 2}).i32(2).u8({13, 3}).b, 45,
         "a run of nulls goes past the last member of C"},
        {"nulls past the array", H().u8({16}).i32(1).i32(2).u8({13, 3}).b, 26,
         "a run of nulls goes past the end of array 1"},
        {"empty null run", H().u8({16}).i32(1).i32(1).u8({13, 0}).b, 27, "a run of nulls is empty"},
        {"negative length", H().u8({16}).i32(1).i32(-1).b, 22, "an array's length is negative (-1)"},
        {"array longer than the data", H().u8({15}).i32(1).i32(0x7fffffff).u8({8}).b, 17,
         "an array of 2147483647 Int32 values is longer than the data that follows it"},
        {"too many values", H().u8({16}).i32(1).i32(0x7fffffff).u8({14}).i32(0x7fffffff).b, 17,
         "the data declares more than 1048576 member values and array elements"},
        {"too deep", deep.b, 42 + 63 * 9, "records are nested more than 64 deep"},
        {"primitive in a string array", H().u8({17}).i32(1).i32(1).u8({8, 8}).i32(1).b, 26,
         "a MemberPrimitiveTyped record cannot stand for an element of array 1, which holds a string"},
        {"rank of a single array", H().u8({7}).i32(1).u8({0}).i32(2).b, 23,
         "an array of shape 0 cannot have rank 2"},
        {"unknown shape", H().u8({7}).i32(1).u8({9}).b, 22, "array shape 9 is not one the format knows"},
        {"bad character", H().u8({15}).i32(1).i32(1).u8({3, 0xff}).b, 27,
         "an element of array 1 is not a UTF-8 character"},
        {"no message end", H().u8({6}).i32(1).str("a").b, 24, "the data ends inside a record type"},
        {"value record cut", H().u8({16}).i32(1).i32(1).b, 26, "the data ends inside an element of array 1"},
    };
}

TEST(Nrbf, MalformedDataFailsNamingTheOffset) {
    for (const Malformed& c : malformedCases()) {
        SCOPED_TRACE(c.name);
        try {
            read(c.bytes);
            ADD_FAILURE() << "read malformed data";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.offset(), c.offset) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("offset " + std::to_string(c.offset) + ": ", 0), 0u)
                << e.what();
        }
    }
}

TEST(Nrbf, EveryCutOfAFixtureFails) {
    for (const char* name : FixtureNames) {
        Bytes bytes = fixture(name);
        for (std::size_t keep = 0; keep < bytes.size(); ++keep) {
            Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
            EXPECT_THROW(read(cut), FormatError) << name << " cut to " << keep;
        }
    }
}

// Whatever a byte is changed to, reading either fails with FormatError or gives a graph that writes, and
// whose written form reads back and writes again to the same bytes.
TEST(Nrbf, ChangedBytesReadCleanlyOrFail) {
    for (const char* name : {"playdata_progress", "setting_changed", "achieve_changed"}) {
        const Bytes bytes = fixture(name);
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (int value : {0x00, 0xff, bytes[at] ^ 0x01, bytes[at] ^ 0x80}) {
                Bytes changed = bytes;
                changed[at] = static_cast<std::uint8_t>(value);
                try {
                    Bytes written = write(read(changed));
                    ASSERT_EQ(write(read(written)), written) << name << " byte " << at << " = " << value;
                } catch (const FormatError&) {
                }
            }
        }
    }
}

}  // namespace
