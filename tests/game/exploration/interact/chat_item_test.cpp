// Examine objects: the bubble by the player's distance, the press and its refusals, the action table, the
// walk to the walk point, the scene events and the unlock, the collider's world size, the easter egg found
// before, and objects or scenes that lack a part.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/dialogue/say_dialog.h"
#include "game/exploration/interact/chat_item.h"
#include "game/exploration/player_world.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/language/language.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"

using engine::Vec3;
using grid_world::cell;

namespace {

// Six rows of eight cells, '.' being a free cell. Every position the tests use fits: the player at
// (1, 1), the object at (4, 1), walk targets such as (1, 4) and (4, 0).
const std::vector<std::string> kRoom(6, "........");
constexpr const char* kDialogue = "Grip Demo-Music Box";
// Journal keys, compared by text with the items of the save. A test that should collect nothing
// must see neither of them marked as found.
constexpr const char* kEntry = "百年不輟(一)";
constexpr const char* kEgg = "星火不熄(二)";

// Having the item in the list is not enough: an entry with isFind false counts as not collected.
bool collected(const std::string& key) {
    const auto& items = DataManager::playData.NoteItemList;
    return std::any_of(items.begin(), items.end(),
                       [&](const NoteItem& item) { return item.ItemName == key && item.isFind; });
}

// A story room: the dialogue hub, the journal and the popup, a grid, the chapter-1 player at (1, 1) and an
// object at (4, 1) that it reaches from there.
struct ExamineTest : ::testing::Test {
    // Declared before the harness, so it is constructed first and destroyed after the engine has
    // gone.
    FreshRecords records;
    engine::test::Harness h;
    // Stays null after scene(false), so whatever uses it has to check first.
    GameMain* hub = nullptr;
    Player_n* player = nullptr;
    ChatItem* item = nullptr;
    // Set by object() only when it adds the parts, and it always means the latest object's bubble.
    engine::GameObject* bubble = nullptr;
    bool story = true;

    // The order matters: settings are saved before the scene loads, the hub and the grid exist
    // before the player, and the hub's instance is read only after a frame has run.
    void scene(bool withHub = true) {
        DataManager::settingData.language = static_cast<int>(Language::English);
        DataManager::SaveData();  // the scene's fade overlay reloads the files
        ASSERT_TRUE(h.loadScene("Placeholder"));
        if (withHub) {
            h.engine().instantiate("Dialogue Hub");
            h.engine().instantiate("Journal");
            h.engine().instantiate("Object Popup");
        }
        grid_world::build(h, kRoom);
        player = player_world::chapterOne(h, cell(1, 1), 5);
        h.frame();
        hub = GameMain::instance();
        if (hub) hub->SayDialogObj->getComponent<engine::Writer>()->writingSpeed = 0;
    }
    // The object, before it starts; `parts` false leaves out its animator and bubble.
    ChatItem* object(const std::string& name = "Music Box", bool parts = true) {
        // Made inactive, so that a test can still set fields before begin() wakes it up. The
        // object's centre is (4.5, 1.5), three cells from the player's (1.5, 1.5).
        engine::GameObject* o = player_world::asleep(h, name.c_str(), cell(4, 1));
        o->addComponent<engine::BoxCollider2D>();
        if (parts) {
            // The bubble has to be the first child of the object; the last test shows the error
            // logged when there is none.
            bubble = h.engine().createObject("Bubble", &o->transform());
            player_world::sprite(*bubble);
            o->addComponent<engine::Animator>()->setController("Chat Bubble/Chat Bubble");
        }
        item = o->addComponent<ChatItem>();
        item->player = player;
        // Reach in cells: from (1, 1) the object is 3 away and can be examined, from (0, 1) it is
        // 4 away and cannot.
        item->Distance = 3.5f;
        item->Say = kDialogue;
        // The object names itself as the item, so a removal shows as the object itself being
        // destroyed.
        item->Item = o;
        return item;
    }
    // Values read at the start, such as the walk point and the collider's size, must be set before
    // this call; later changes to them come too late.
    void begin() {
        item->gameObject().setActive(true);
        h.frame();
    }
    // Reads the animator, so it only suits objects made with their parts.
    bool near() { return item->anim()->getBool("Near"); }
    // Presses the object and runs its sequence to the unlock, going through every line; true when a
    // dialogue showed.
    bool examine() {
        // Calls the handler directly, with no pointer or ray involved. If the press is refused the
        // player is never locked, so the wait below ends at once and the result is false.
        item->onMouseDown();
        bool talked = false;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(h.runUntil(
            [&] {
                // Remembered here, since the dialogue is already over by the time the player is
                // unlocked. Each poll with a dialogue open clicks once to move it on.
                if (hub && hub->charting) {
                    talked = true;
                    h.click();
                }
                return !player->AnimPlaying;
            },
            20));
        // Two more frames after the unlock, so that the removal and the popup are settled when the
        // caller checks them.
        h.frames(2);
        return talked;
    }
};

}  // namespace

TEST_F(ExamineTest, TheBubbleRisesPerSecondWithinReachAndHidesOutOfItOrWhileThePlayerIsLocked) {
    scene();
    object();
    // Speed is per sixtieth of a second: 0.01 * 60 = 0.6 a second. Half a second gives 0.3, and
    // the further two seconds would reach about 1.5 without the limit of 1.
    item->Yrange = 1;
    item->speed = 0.01f;  // 0.6 a second
    begin();
    EXPECT_TRUE(near());
    h.runFor(0.5);
    EXPECT_NEAR(bubble->transform().localPosition().y, 0.3f, 0.02f)
        << "0.5 s at 0.6 a second, whatever the frames";
    h.runFor(2);
    EXPECT_FLOAT_EQ(bubble->transform().localPosition().y, 1) << "no higher than Yrange";

    struct Case {
        const char* what;
        Vec3 player;
        bool locked, dontDisplay, isShowed;
        bool near;
    };
    // The second row stands at x = 1, exactly 3.5 from the object's 4.5, so the edge counts as
    // within reach. The last three rows stand one cell away, where only the flag can hide the
    // bubble.
    const Case cases[] = {
        {"within reach", cell(1, 1), false, false, false, true},
        {"on the edge of reach", {1, 1.5f, 0}, false, false, false, true},
        {"out of reach", cell(0, 1), false, false, false, false},
        {"locked", cell(3, 1), true, false, false, false},
        {"never displayed", cell(3, 1), false, true, false, false},
        {"shown already", cell(3, 1), false, false, true, false},
    };
    for (const Case& c : cases) {
        player->transform().setPosition(c.player);
        player->AnimPlaying = c.locked;
        item->dontDisplay = c.dontDisplay;
        item->isShowed = c.isShowed;
        h.frame();
        EXPECT_EQ(near(), c.near) << c.what;
    }
    // A busy object leaves its bubble as it is.
    player->AnimPlaying = false;
    // The last row left Near false. With every other condition for showing it now met, a value
    // that stays false can only come from Trigger.
    item->dontDisplay = item->isShowed = false;
    item->Trigger = true;
    player->transform().setPosition(cell(3, 1));
    h.frame();
    EXPECT_FALSE(near());
}

TEST_F(ExamineTest, TheActionTableDecidesBetweenDialogueJournalEntryAndRemoval) {
    struct Case {
        bool isEasterEgg, dontSayDialogue, DestroyItem;
        bool dialogue;
        const char* entry;  // collected and shown by the popup, or nullptr
        bool removed;
    };
    // Without an easter egg, dontSayDialogue wins over DestroyItem: row 2 neither collects nor
    // removes. Row 3 collects Say as a journal entry in place of a dialogue. With an easter egg
    // the entry is collected in every row, and the two flags independently decide the dialogue and
    // the removal.
    const Case cases[] = {
        {false, true, false, false, nullptr, false}, {false, true, true, false, nullptr, false},
        {false, false, true, false, kEntry, true},   {false, false, false, true, nullptr, false},
        {true, true, false, false, kEgg, false},     {true, true, true, false, kEgg, true},
        {true, false, false, true, kEgg, false},     {true, false, true, true, kEgg, true},
    };
    scene();
    int row = 0;
    for (const Case& c : cases) {
        const std::string what = "row " + std::to_string(++row);
        // The found entries and the popup's text outlive the object, so a previous row's result
        // would otherwise pass for this one's.
        DataManager::playData.NoteItemList = {};
        ObjGetDia::instance()->ObjDiaLV.clear();
        object("Object " + std::to_string(row));
        item->isEasterEgg = c.isEasterEgg;
        item->dontSayDialogue = c.dontSayDialogue;
        item->DestroyItem = c.DestroyItem;
        item->EasterEggSay = kEgg;
        // Covers rows 2 and 3. In row 3 the key is collected; in row 2 it must not be, although it
        // is a valid entry.
        if (!c.isEasterEgg && c.DestroyItem) item->Say = kEntry;
        int atStart = 0, atEnd = 0;
        item->triggerEventWhenClick.addListener([&] { ++atStart; });
        item->triggerEvent.addListener([&] { ++atEnd; });
        begin();
        // The handle turns empty when the object is destroyed, whereas `item` would dangle. After
        // examine() only the handle may be asked whether the object still exists.
        engine::Handle<engine::GameObject> o = &item->gameObject();
        EXPECT_EQ(examine(), c.dialogue) << what;
        EXPECT_EQ(ObjGetDia::instance()->ObjDiaLV, c.entry ? c.entry : "") << what;
        // This compares pointers, not text. It works because the table uses the same constants; a
        // row with a literal of its own would not be sure to match.
        EXPECT_EQ(collected(kEntry), c.entry == kEntry) << what;
        EXPECT_EQ(collected(kEgg), c.entry == kEgg) << what;
        EXPECT_EQ(!o, c.removed) << what;
        EXPECT_EQ(atStart, 1) << what;
        EXPECT_EQ(atEnd, 1) << what;
        EXPECT_FALSE(player->AnimPlaying) << what << ": unlocked at the end";
        // Rows that keep their object remove it here, and the frame lets that finish, so the next
        // row's object is alone on the cell.
        if (o) h.engine().destroy(o.get());
        h.frame();
    }
}

TEST_F(ExamineTest, AWalkInProgressEndsAtItsNextCellThenThePlayerWalksToTheWalkPointAndFacesTheObject) {
    scene();
    object();
    item->ChatPos = cell(4, 0);
    item->canLoop = true;
    item->dontSayDialogue = true;
    begin();
    // Three frames at 5 cells a second cover about 0.3 of a cell, so the player is still between
    // (1, 1) and (1, 2) when the object is pressed.
    player->Move(cell(1, 4));
    h.frames(3);
    ASSERT_TRUE(player->P_Moving());
    item->ChatPos = cell(0, 0);  // too late: the walk point was taken when the object started
    item->onMouseDown();
    EXPECT_TRUE(player->AnimPlaying);
    EXPECT_TRUE(item->Trigger);
    bool passed = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            // Sampled at every poll, as the player only passes through this cell. The exact
            // comparison holds because a walk lands on the centre of each node.
            passed |= player->transform().position() == cell(1, 2);
            return !player->AnimPlaying;
        },
        20));
    EXPECT_TRUE(passed) << "the walk went on to its next cell first";
    EXPECT_EQ(player->transform().position(), cell(4, 0));
    EXPECT_EQ(player->Anim()->getInt("Direction"), 1) << "facing the object above it";
    EXPECT_FALSE(item->Trigger) << "it can be examined again";
}

TEST_F(ExamineTest, APressIsRefusedOutOfReachWhileBusyLockedOrTalkingAndAnObjectThatDoesNotLoopStaysBusy) {
    scene();
    object();
    begin();
    struct Case {
        const char* what;
        Vec3 player;
        bool locked, busy, talking;
    };
    // The first row is 5 away from the object: 4 columns and 3 rows. The others are 2 away, so the
    // flag alone has to refuse the press.
    const Case cases[] = {
        {"out of reach", cell(0, 4), false, false, false},
        {"locked", cell(2, 1), true, false, false},
        {"busy", cell(2, 1), false, true, false},
        {"talking", cell(2, 1), false, false, true},
    };
    for (const Case& c : cases) {
        player->transform().setPosition(c.player);
        player->AnimPlaying = c.locked;
        item->Trigger = c.busy;
        hub->charting = c.talking;
        item->onMouseDown();
        // Long enough for a sequence started by mistake to show itself in the lock or in Trigger.
        h.frames(10);
        EXPECT_EQ(player->AnimPlaying, c.locked) << c.what;
        EXPECT_EQ(item->Trigger, c.busy) << c.what;
        player->AnimPlaying = item->Trigger = hub->charting = false;
    }
    player->transform().setPosition(cell(2, 1));
    EXPECT_TRUE(examine());
    // canLoop was left unset, so Trigger stays true after the sequence, and that blocks both the
    // bubble and the next press.
    EXPECT_TRUE(item->Trigger) << "examined once for good";
    h.frame();
    EXPECT_FALSE(near());
    EXPECT_FALSE(examine()) << "a second press does nothing";
}

TEST_F(ExamineTest, ACutsceneAfterItKeepsThePlayerLockedAndTheLaterChaptersPlayerIsUnlocked) {
    scene();
    object();
    item->nextEventIsAnimationPlot = true;
    item->dontSayDialogue = true;
    begin();
    item->onMouseDown();
    // A fixed time, since there is no unlock to wait for: the lock is left for the cutscene to
    // lift.
    h.runFor(1);
    EXPECT_TRUE(item->Trigger);
    EXPECT_TRUE(player->AnimPlaying);

    // The later chapters' controller.
    player->AnimPlaying = false;
    Player_Second* second = player_world::laterChapter(h, cell(5, 2), 5);
    object("Poster");
    // Leaves player_s as the only controller. examine() cannot be used here because it waits for
    // the chapter-1 player.
    item->player.reset();
    item->player_s = second;
    item->dontSayDialogue = true;
    begin();
    item->onMouseDown();
    EXPECT_TRUE(second->AnimPlaying);
    ASSERT_TRUE(h.runUntil([&] { return !second->AnimPlaying; }, 5));
}

TEST_F(ExamineTest, TheClickableAreaKeepsItsWorldSizeAndAScaleOfZeroKeepsTheLastSize) {
    scene();
    object();
    // Set before the start at scale 1, so {1, 0.5} is the world size to be kept.
    item->gameObject().getComponent<engine::BoxCollider2D>()->size = {1, 0.5f};
    begin();
    auto* box = item->gameObject().getComponent<engine::BoxCollider2D>();
    // The order of the scales matters: 0.5 leaves the size at {2, 1}, and that is what the scale
    // of 0 must keep, as dividing by it gives no usable size.
    for (const float scale : {2.0f, 0.5f, 0.0f}) {
        item->transform().setLocalScale({scale, scale, 1});
        h.frame();
        const engine::Vec2 expected = scale == 0 ? engine::Vec2{2, 1} : engine::Vec2{1 / scale, 0.5f / scale};
        EXPECT_FLOAT_EQ(box->size.x, expected.x) << scale;
        EXPECT_FLOAT_EQ(box->size.y, expected.y) << scale;
    }
}

TEST_F(ExamineTest, AnEasterEggFoundBeforeIsRemovedWhenTheSceneStarts) {
    scene();
    // The entry appears twice with another between them, so a duplicate must neither hide the
    // match nor cause an error.
    DataManager::playData.NoteItemList = {{kEgg, true}, {kEntry, true}, {kEgg, true}};
    object();
    item->isEasterEgg = true;
    item->EasterEggSay = kEgg;
    engine::Handle<engine::GameObject> o = &item->gameObject();
    begin();
    h.frame();
    EXPECT_FALSE(o);
    EXPECT_FALSE(h.log().contains(engine::LogLevel::Error, "Music Box"));

    // The same key, but not found: the isFind flag decides, not the presence of the entry.
    DataManager::playData.NoteItemList = {{kEgg, false}};
    object("Not Found Yet");
    item->isEasterEgg = true;
    item->EasterEggSay = kEgg;
    o = &item->gameObject();
    begin();
    h.frame();
    EXPECT_TRUE(o) << "an entry not found keeps it";
}

TEST_F(ExamineTest, AnObjectWithoutItsPartsOrASceneWithoutAHubIsReportedAndNeverLeavesThePlayerLocked) {
    scene(false);
    object("Bare Box", false);
    begin();
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error,
                                 "ChatItem on \"Bare Box\" in scene \"Placeholder\": it has no animator"));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "no bubble as its first child"));
    player->transform().setPosition(cell(2, 1));
    h.frame();
    item->onMouseDown();
    // This would also pass if the press had been refused. The missing hub's error below proves
    // that the sequence ran as far as the dialogue.
    ASSERT_TRUE(h.runUntil([&] { return !player->AnimPlaying; }, 5));
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "no dialogue hub to say \"Grip Demo-Music Box\""));

    object("Nobody's");
    // Neither controller is set now, so there is nobody to measure the distance from or to lock,
    // and the press must leave Trigger alone.
    item->player.reset();
    begin();
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Error, "\"Nobody's\" in scene \"Placeholder\": no player"));
    item->onMouseDown();
    EXPECT_FALSE(item->Trigger);
}
