// Save records against the runtime formatter's own files, and the mapping's handling of files that hold
// something other than the record expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>

#include "game/foundation/save/fixture_values.h"
#include "game/foundation/save/save_format.h"

namespace {

namespace nrbf = engine::nrbf;

// Calls body.template operator()<T>() with the record type the class name stands for.
template <class Body>
void withRecordType(const std::string& type, Body&& body) {
    // The type travels as an empty type_identity value, from which the callback deduces T. FAIL
    // returns from this function, so an unknown name never reaches the body.
    if (type == "PlayData")
        body(std::type_identity<PlayData>{});
    else if (type == "SettingData")
        body(std::type_identity<SettingData>{});
    else if (type == "AchievementData")
        body(std::type_identity<AchievementData>{});
    else
        FAIL() << "unknown record type " << type;
}

// Turns the bytes into a string so that they can be searched. Zero bytes survive, since the range
// and not a terminator sets the length.
std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(SaveFormat, WriterReproducesEveryFixtureFromItsValues) {
    for (const auto& f : fixtures::all()) {
        SCOPED_TRACE(f.name);
        withRecordType(f.type, [&]<class T>(std::type_identity<T>) {
            T record = fixtures::record<T>(f.name);
            // Compares whole files, so member order, list capacities, versions and spare slots
            // must all agree. The versions fit because the fixture parser adds list elements one
            // by one, as the fixtures' writer did.
            EXPECT_EQ(WriteSaveRecord(record, fixtures::Library), fixtures::bytes(f.name));
        });
    }
}

TEST(SaveFormat, ReaderReadsEveryFixtureToItsValues) {
    for (const auto& f : fixtures::all()) {
        SCOPED_TRACE(f.name);
        withRecordType(f.type, [&]<class T>(std::type_identity<T>) {
            // The reverse direction of the test above: the binary file and its text must lead to
            // equal records.
            EXPECT_EQ(ReadSaveRecord<T>(fixtures::bytes(f.name)), fixtures::record<T>(f.name));
        });
    }
}

// Pins the initial values of the record classes: changing a default, or adding a field, makes
// these comparisons fail.
TEST(SaveFormat, NewRecordsAreTheDefaultFixtures) {
    EXPECT_EQ(WriteSaveRecord(PlayData(), fixtures::Library), fixtures::bytes("playdata_default"));
    EXPECT_EQ(WriteSaveRecord(SettingData(), fixtures::Library), fixtures::bytes("setting_default"));
    EXPECT_EQ(WriteSaveRecord(AchievementData(), fixtures::Library), fixtures::bytes("achieve_default"));
    EXPECT_EQ(AchievementData().secretChamberFounds, std::vector<bool>({false, false}));
}

// The game's files differ from the fixtures only by the library they name, which is as long as the
// fixtures' one, so swapping the names maps one onto the other.
TEST(SaveFormat, GameFilesNameTheGameLibrary) {
    // Without a library argument the writer names the game's own library.
    std::string game = text(WriteSaveRecord(fixtures::record<PlayData>("playdata_progress")));
    // \x40 is the length byte before the name: 64 characters. The escape ends there because 'T' is
    // not a hexadecimal digit.
    EXPECT_NE(game.find("\x40Tessaloom, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
              std::string::npos);
    // The library is named a second time inside the list's generic type name, for its element
    // type.
    EXPECT_NE(game.find("List`1[[NoteItem, Tessaloom, Version=0.0.0.0"), std::string::npos);
    std::string swapped = game;
    // Both names have 9 characters, so every length byte in the file stays right. Each pass
    // removes one occurrence, which ends the loop.
    for (std::size_t at; (at = swapped.find("Tessaloom, ")) != std::string::npos;)
        swapped.replace(at, 9, "nrbf-peer");
    EXPECT_EQ(swapped, text(fixtures::bytes("playdata_progress")));
}

TEST(SaveFormat, ReadThenWrittenIsByteIdentical) {
    PlayData p = fixtures::record<PlayData>("playdata_progress");
    // A list whose spare slots and version come from removals and a capacity change, not from adds alone.
    for (int i = 0; i < 9; ++i) p.newObjList.Add(100 + i);
    // The fixture's three elements and the nine adds make 12 in 16 slots. The removal leaves 11,
    // and the next line cuts the array to 13, a capacity that adds alone would not give.
    p.newObjList.RemoveAt(0);
    p.newObjList.SetCapacity(13);
    // An entry without a name, which must come back as absent and not as an empty text.
    p.NoteItemList.Add(NoteItem{std::nullopt, false});
    p.NoteItemList.Insert(0, NoteItem{"Front", true});
    std::vector<std::uint8_t> first = WriteSaveRecord(p);
    PlayData read = ReadSaveRecord<PlayData>(first);
    EXPECT_EQ(read, p);
    EXPECT_EQ(read.newObjList.Capacity(), 13);
    // Three adds from the fixture, nine above and one removal; SetCapacity does not count.
    EXPECT_EQ(read.newObjList.Version(), 3 + 9 + 1);
    // Writing the record that was read must give the same bytes, so loading and saving an
    // untouched file changes nothing in it.
    EXPECT_EQ(WriteSaveRecord(read), first);

    // A list read from a file keeps what a runtime left in its spare slots.
    PlayData stale;
    // Two elements in four slots: 99 and 98 are leftovers that a reader going by the count alone
    // would lose.
    stale.newObjList = DotNetList<int>::FromStorage({4, 5, 99, 98}, 2, 17);
    PlayData back = ReadSaveRecord<PlayData>(WriteSaveRecord(stale));
    EXPECT_EQ(back.newObjList.Storage(), std::vector<int>({4, 5, 99, 98}));
    EXPECT_EQ(WriteSaveRecord(back), WriteSaveRecord(stale));
}

TEST(SaveFormat, AbsentNamesAndRepeatedNamesRoundTrip) {
    PlayData p;
    p.NoteItemList.Add(NoteItem{"Key", true});
    p.NoteItemList.Add(NoteItem{std::nullopt, true});
    p.NoteItemList.Add(NoteItem{"Key", false});
    std::vector<std::uint8_t> bytes = WriteSaveRecord(p);
    std::string s = text(bytes);
    // The repeated key is written once and referred to after that.
    EXPECT_EQ(s.find("\x03Key"), s.rfind("\x03Key"));
    nrbf::Document doc = nrbf::read(bytes);
    // Looks at the graph itself, since an equal record after reading would not show how the absent
    // name was stored.
    int nullNames = 0;
    for (const auto& o : doc.objects())
        if (o->kind == nrbf::ObjectKind::Class)
            if (const nrbf::Value* name = static_cast<const nrbf::ClassObject&>(*o).member("ItemName"))
                nullNames += name->isNull();
    // Only the second entry has no name; both "Key" entries must hold a value, the later one by
    // reference.
    EXPECT_EQ(nullNames, 1);
    EXPECT_EQ(ReadSaveRecord<PlayData>(bytes), p);
}

// A document of a record with some root members taken away, as a file from an older version holds it.
template <class T>
nrbf::Document without(const T& record, std::vector<std::string> dropped) {
    nrbf::Document doc = SaveRecordToDocument(record);
    auto& root = static_cast<nrbf::ClassObject&>(*doc.root);
    // Edits a copy of the layout and then points the root at it, so anything else that holds the
    // old layout keeps it unchanged.
    auto layout = std::make_shared<nrbf::ClassLayout>(*root.layout);
    for (const auto& name : dropped) {
        // Looked up anew for each name, because every erase moves the members behind it.
        int i = layout->memberIndex(name);
        EXPECT_GE(i, 0) << name;
        // Names, types and values are parallel arrays. The same position has to go from all three,
        // or later values would be written under the wrong name.
        layout->memberNames.erase(layout->memberNames.begin() + i);
        layout->memberTypes.erase(layout->memberTypes.begin() + i);
        root.members.erase(root.members.begin() + i);
    }
    root.layout = layout;
    return doc;
}

TEST(SaveFormat, MissingMembersTakeZeroValues) {
    SettingData s = fixtures::record<SettingData>("setting_changed");
    SettingData old =
        ReadSaveRecord<SettingData>(nrbf::write(without(s, {"AudioListener_volume", "language"})));
    EXPECT_EQ(old.AudioListener_volume,
              0.0f);  // zero, not the new record's 5/7: the boot upgrade relies on it
    EXPECT_EQ(old.language, 0);
    // The members that remain are found by name, so the gaps do not shift their values.
    EXPECT_EQ(old.saveDataVersion, s.saveDataVersion);
    EXPECT_EQ(old.currentResolution_x, 1920);

    PlayData p = fixtures::record<PlayData>("playdata_progress");
    PlayData oldPlay = ReadSaveRecord<PlayData>(nrbf::write(without(p, {"Chapter", "NoteItemList", "IsPc"})));
    EXPECT_EQ(oldPlay.Chapter, 0);
    EXPECT_FALSE(oldPlay.IsPc);
    // A missing list reads as equal to a newly made one, ready for use.
    EXPECT_EQ(oldPlay.NoteItemList, DotNetList<NoteItem>());
    EXPECT_EQ(oldPlay.newObjList, p.newObjList);

    AchievementData a = fixtures::record<AchievementData>("achieve_changed");
    AchievementData oldAchieve =
        ReadSaveRecord<AchievementData>(nrbf::write(without(a, {"secretChamberFounds"})));
    // A missing array becomes two false entries and not an empty array, so both positions can be
    // indexed.
    EXPECT_EQ(oldAchieve.secretChamberFounds, std::vector<bool>({false, false}));
    EXPECT_EQ(oldAchieve.spiderChasing_HitObstacleNum, 9);
}

TEST(SaveFormat, NullOrShortCollectionsReadAsUsableOnes) {
    for (const char* list : {"newObjList", "NoteItemList"}) {
        SCOPED_TRACE(list);
        nrbf::Document doc = SaveRecordToDocument(fixtures::record<PlayData>("playdata_progress"));
        auto& root = static_cast<nrbf::ClassObject&>(*doc.root);
        // A default Value is a null reference. The member itself stays in the layout, unlike in
        // the test above, where it is gone altogether.
        root.members[root.layout->memberIndex(list)] = nrbf::Value();
        const std::vector<std::uint8_t> bytes = nrbf::write(doc);
        PlayData p = ReadSaveRecord<PlayData>(bytes);
        // True in the round that nulls newObjList. The expectations below use it to tell the
        // nulled list from the untouched one.
        const bool ints = std::string(list) == "newObjList";
        EXPECT_EQ(p.newObjList.IsNull(), ints);
        EXPECT_EQ(p.NoteItemList.IsNull(), !ints);
        // A null list can still be counted and gives 0. The untouched one keeps its elements: 2
        // journal entries or 3 numbers.
        EXPECT_EQ(ints ? p.newObjList.Count() : p.NoteItemList.Count(), 0);
        EXPECT_EQ(ints ? p.NoteItemList.Count() : p.newObjList.Count(), ints ? 2 : 3);
        // Written back as the file held it: null, not an empty list.
        EXPECT_EQ(WriteSaveRecord(p), bytes);
        // A change makes it a new list of its own.
        p.newObjList.Add(7);
        p.NoteItemList.Add(NoteItem{"Added", true});
        PlayData changed = ReadSaveRecord<PlayData>(WriteSaveRecord(p));
        EXPECT_FALSE(changed.newObjList.IsNull() || changed.NoteItemList.IsNull());
        // The list that was null must hold the added element alone, with the capacity and version
        // of a new list.
        if (ints)
            EXPECT_EQ(changed.newObjList, DotNetList<int>{7});
        else
            EXPECT_EQ(changed.NoteItemList, (DotNetList<NoteItem>{NoteItem{"Added", true}}));
    }

    AchievementData a;
    // One entry where two are expected: the stored value stays in front and the missing one is
    // filled with false.
    a.secretChamberFounds = {true};
    EXPECT_EQ(ReadSaveRecord<AchievementData>(WriteSaveRecord(a)).secretChamberFounds,
              std::vector<bool>({true, false}));
}

TEST(SaveFormat, ForeignRecordsAreRejected) {
    struct Case {
        const char* fixture;
        // Drops the record that is read, so readers of different record types fit into one table.
        std::function<void(const std::vector<std::uint8_t>&)> read;
    };
    const Case cases[] = {
        {"playdata_default", [](const auto& b) { ReadSaveRecord<AchievementData>(b); }},
        {"setting_default", [](const auto& b) { ReadSaveRecord<PlayData>(b); }},
        {"achieve_default", [](const auto& b) { ReadSaveRecord<SettingData>(b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        try {
            c.read(fixtures::bytes(c.fixture));
            // Reached only if the read did not throw. ADD_FAILURE notes it without ending the
            // test, so the other cases still run.
            ADD_FAILURE() << "read a foreign record";
        } catch (const SaveFormatError& e) {
            // The root record starts at 87 in each of these files: 17 bytes of header, then the
            // library record with 1 byte for its kind, 4 for its id, 1 for the length and 64 for
            // the name.
            EXPECT_NE(std::string(e.what()).find("record (offset 87)"), std::string::npos) << e.what();
        }
    }
}

// Changes one thing in the progress fixture's graph; the read must fail naming that place.
struct Damage {
    const char* name;
    // Changes the parsed graph in place; the test then writes it out and reads it as a file.
    std::function<void(nrbf::Document&)> apply;
    // A part of the expected message, long enough to show the path to the damaged place.
    const char* message;
};

nrbf::ClassObject& rootOf(nrbf::Document& d) {
    return static_cast<nrbf::ClassObject&>(*d.root);
}
// Returns a reference, so a case can assign to it. The name has to be one the class's layout
// lists, since the index is used as found.
nrbf::Value& member(nrbf::ClassObject& c, const char* name) {
    return c.members[c.layout->memberIndex(name)];
}
// Declares a member as holding any object, so that a value of another kind can be written into it.
void loosen(nrbf::ClassObject& c, const char* name) {
    // A copy, as in without(), so that only this object's declaration changes.
    auto layout = std::make_shared<nrbf::ClassLayout>(*c.layout);
    layout->memberTypes[layout->memberIndex(name)] = nrbf::TypeInfo::object();
    c.layout = layout;
}
// Follows the member's reference to the list object, whose own members _items and _size the cases
// change. The member must still hold a list at that point.
nrbf::ClassObject& listOf(nrbf::Document& d, const char* name) {
    return static_cast<nrbf::ClassObject&>(*member(rootOf(d), name).object());
}

TEST(SaveFormat, MembersOfTheWrongKindNameTheirPlace) {
    const Damage cases[] = {
        {"int where a bool is",
         [](nrbf::Document& d) {
             // A member declared as Boolean is written as a bare value without its kind, so an
             // Int32 there would not be seen as one. Declared as object, it is written together
             // with its kind.
             loosen(rootOf(d), "IsPc");
             member(rootOf(d), "IsPc") = nrbf::Primitive::int32(1);
         },
         "PlayData.IsPc (offset 87) holds an Int32; expected a Boolean"},
        {"string where a list is",
         [](nrbf::Document& d) { member(rootOf(d), "newObjList") = d.addString("x"); },
         "PlayData.newObjList"},
        {"list of the other element type",
         [](nrbf::Document& d) { member(rootOf(d), "newObjList") = member(rootOf(d), "NoteItemList"); },
         "expected a list of System.Int32"},
        {"size beyond the backing array",
         [](nrbf::Document& d) { member(listOf(d, "newObjList"), "_size") = nrbf::Primitive::int32(5); },
         "PlayData.newObjList (offset 793) counts 5 elements but its _items holds 4"},
        {"negative size",
         [](nrbf::Document& d) { member(listOf(d, "NoteItemList"), "_size") = nrbf::Primitive::int32(-1); },
         "counts -1 elements"},
        {"journal entry of another class",
         [](nrbf::Document& d) {
             auto& items =
                 static_cast<nrbf::ArrayObject&>(*member(listOf(d, "NoteItemList"), "_items").object());
             // The root is a valid object, only of the wrong class, so the file stays readable as
             // a graph and it is the record mapping that must refuse it. The offset 87 in the
             // message is the root's own.
             items.elements[1] = d.root;
         },
         "PlayData.NoteItemList[1] (offset 87) is a PlayData object; expected NoteItem"},
        {"number where a journal key is",
         [](nrbf::Document& d) {
             auto& items =
                 static_cast<nrbf::ArrayObject&>(*member(listOf(d, "NoteItemList"), "_items").object());
             auto& entry = static_cast<nrbf::ClassObject&>(*items.elements[0].object());
             // Member 0 of an entry is its ItemName, as the expected path shows.
             entry.members[0] = nrbf::Primitive::int32(3);
         },
         "PlayData.NoteItemList[0].ItemName"},
        {"string in the int list's array",
         [](nrbf::Document& d) {
             auto& items =
                 static_cast<nrbf::ArrayObject&>(*member(listOf(d, "newObjList"), "_items").object());
             // An Int32 array is written as plain numbers with no room for a string. As an array
             // of objects it can hold one among its numbers.
             items.elementType = nrbf::TypeInfo::object();
             // Slot 2 is the last of the three elements in use, so the damage lies within the
             // count.
             items.elements[2] = d.addString("12");
         },
         "PlayData.newObjList._items[2]"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed again for every case, so that damage does not add up.
        nrbf::Document doc = nrbf::read(fixtures::bytes("playdata_progress"));
        c.apply(doc);
        // Goes through real bytes, so the offsets in the messages are positions in the damaged
        // file and not in the fixture.
        std::vector<std::uint8_t> bytes = nrbf::write(doc);
        try {
            ReadSaveRecord<PlayData>(bytes);
            ADD_FAILURE() << "read a damaged record";
        } catch (const SaveFormatError& e) {
            // On a mismatch the full message is printed, which shows the place the reader named
            // instead.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
