// The dialogue hub: splitting cells, the mended cells, a dialogue and a question through the real hub
// template and its flowchart, and PrefabDialog's starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_hooks.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/story/prefab_dialog.h"

namespace {

// One parsed dialogue line as the tests compare it. The defaulted equality lets whole vectors be
// checked with a single EXPECT_EQ, so a wrong count, order, portrait or side fails the same check.
struct Line {
    std::string text;
    int pic, side;
    bool operator==(const Line&) const = default;
};

// Joins the hub's three parallel arrays by index. FlowchartText sets the length, so picNumber and
// picDirNumber must hold an entry for each text; nothing here checks that.
std::vector<Line> linesOf(const GameMain& g) {
    std::vector<Line> out;
    for (size_t i = 0; i < g.FlowchartText.size(); ++i)
        out.push_back({g.FlowchartText[i], g.picNumber[i], g.picDirNumber[i]});
    return out;
}

// Lets GoogleTest print a readable line when a comparison fails. It has to stay in the namespace
// of Line to be found.
std::ostream& operator<<(std::ostream& o, const Line& l) {
    return o << "{" << l.text << ", " << l.pic << ", " << l.side << "}";
}

// Builds a real scene with the hub in it. The raw pointers are borrowed from objects that live in
// the harness, so they hold only while h does; h is declared first and is therefore destroyed
// last.
struct HubTest : ::testing::Test {
    engine::test::Harness h;
    GameMain* hub = nullptr;
    engine::Flowchart* flow = nullptr;
    engine::SayDialog* say = nullptr;
    engine::MenuDialog* menu = nullptr;

    HubTest() {
        // The expected texts below are English. The language must be set and saved before the
        // scene loads, or the reload would bring back whatever the files held.
        DataManager::settingData.language = static_cast<int>(Language::English);
        DataManager::SaveData();  // the fade overlay of the scene reloads the files
        EXPECT_TRUE(h.loadScene("Placeholder"));
        // The hub has to be instantiated before instance() is asked for, and the other pointers
        // are reached through it in turn.
        h.engine().instantiate("Dialogue Hub");
        hub = GameMain::instance();
        flow = hub->flowchartTest.get();
        say = hub->SayDialogObj->getComponent<engine::SayDialog>();
        menu = flow->activeMenuDialog();
        // The tests read a whole line one frame after it starts. The typing test sets a speed of
        // its own.
        say->getComponent<engine::Writer>()->writingSpeed = 0;
    }
    // Settings and hooks are static and outlive the fixture. The journal hook captures a local
    // counter of a test by reference, so leaving it set would let a later dialogue write to a dead
    // variable.
    ~HubTest() override {
        DataManager::settingData = SettingData{};
        DialogueHooks::closeJournal = nullptr;
    }

    std::string shown() { return say->storyText->text(); }
    bool active(const engine::Handle<engine::GameObject>& o) { return o->activeSelf(); }
    // Needs an image that already has a sprite, since the sprite is dereferenced without a check.
    std::string portraitIn(const engine::Handle<engine::GameObject>& o) {
        return o->getComponent<engine::Image>()->sprite->path();
    }
    void click() { h.click(); }
};

}  // namespace

TEST(DialogueCell, SplitsIntoLinesWithPortraitAndSide) {
    struct Case {
        const char* what;
        std::string cell;
        std::vector<Line> lines;
    };
    // Each segment is a three-character marker, the side digit at index 3, then text from index 4
    // up to the tag. The portrait is the tag's index in picSearch, where "()" is the last, 46. In
    // the two-tag case index 1 comes before 20, so the Dog line comes first and its text runs over
    // the Bird tag: "T(CH2_Bird_Love)", then "T".
    const Case cases[] = {
        {"two segments", "(x)1A(CH1_Doll_Cat)(x)2B()", {{"A", 0, 1}, {"B", 46, 2}}},
        {"two tags: one line per tag in tag order, each running to its tag",
         "(x)0T(CH2_Bird_Love)(CH1_Doll_Dog)",
         {{"T(CH2_Bird_Love)", 1, 0}, {"T", 20, 0}}},
        {"text after the tag never shows",
         "(x)1Hi(CH1_Doll_Cat) trailing words\n(x)2Yo()",
         {{"Hi", 0, 1}, {"Yo", 46, 2}}},
        {"a tag at character 4 gives an empty line", "(x)2(CH3_QiangCry)", {{"", 37, 2}}},
        {"a tag twice counts once", "(x)1A(CH1_Doll_Cat)B(CH1_Doll_Cat)", {{"A", 0, 1}}},
        {"leading text of four characters without a tag adds nothing",
         "Note(x)1A(CH1_Qiang-Yawn)",
         {{"A", 5, 1}}},
        {"side digit 5 is kept", "(x)5A(CH2_Punk_Normal)", {{"A", 32, 5}}},
        {"Chinese text is cut by characters", "(x)1你好。(CH1_Player_Normal)", {{"你好。", 6, 1}}},
        {"segments without a tag yield nothing", "(x)1no tag here", {}},
    };
    for (const Case& c : cases) {
        // A new hub for each case keeps one cell's lines out of the next. Parsing works on a bare
        // GameMain, with no harness or scene.
        GameMain g;
        // An empty result means no format fault. It does not promise any lines: the last case
        // succeeds with none.
        EXPECT_EQ(g.filter(c.cell), std::nullopt) << c.what;
        EXPECT_EQ(linesOf(g), c.lines) << c.what;
    }
    GameMain g;
    g.filter("(x)1A(CH1_Doll_Cat)\n(x)2B()");
    // The split keeps the markers and tags, and a line break stays at the end of the segment
    // before it.
    EXPECT_EQ(g.filterFst, (std::vector<std::string>{"(x)1A(CH1_Doll_Cat)\n", "(x)2B()"}));
    EXPECT_EQ(g.picSearch.size(), 47u);
}

// Parsing stops at the first faulty segment but does not undo earlier ones. For
// "(x)1A(CH1_Doll_Cat)(x)" the first segment gives line A, then the bare "(x)" has three
// characters, one short of a side digit, so the call reports an error with one line kept.
TEST(DialogueCell, ACellOffTheFormatReportsWhatIsWrongAndKeepsTheLinesBefore) {
    struct Case {
        std::string cell, error;
        size_t linesKept;
    };
    const Case cases[] = {
        {"###", "the segment \"###\" is shorter than four characters", 0},
        {"", "the segment \"\" is shorter than four characters", 0},
        {"ab(x)1A()", "the segment \"ab\" is shorter than four characters", 0},
        {"(x)1A(CH1_Doll_Cat)(x)", "the segment \"(x)\" is shorter than four characters", 1},
        {"(x)aA(CH1_Doll_Cat)", "the side \"a\" of the segment \"(x)aA(CH1_Doll_Cat)\" is not a digit", 0},
        {"(x)2B()(x)中文字(CH1_Doll_Cat)", "the side \"中\" of the segment", 1},
    };
    for (const Case& c : cases) {
        GameMain g;
        auto error = g.filter(c.cell);
        ASSERT_TRUE(error) << c.cell;
        // A part of the message is enough, so a case may give just its start. The case with "中"
        // also shows that the whole character is quoted, not its first byte.
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        EXPECT_EQ(g.FlowchartText.size(), c.linesKept) << c.cell;
    }
}

TEST_F(HubTest, WakesWithNoLineAndNothingRunning) {
    EXPECT_EQ(hub->nowD, 0);
    EXPECT_FALSE(hub->charting);
    EXPECT_FALSE(flow->hasExecutingBlocks());
    EXPECT_FALSE(say->visible());
}

// nowD counts from 1 while a dialogue runs, so the line on screen is at index nowD - 1, and 0
// means idle. The three lines cover left portrait, right portrait and no portrait.
TEST_F(HubTest, ADialogueShowsEachLineWithItsPortraitAndSideUntilTheLastClick) {
    int closed = 0;
    DialogueHooks::closeJournal = [&] { ++closed; };
    hub->ObjDialogSet("Dialogue Demo-1");
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(hub->charting);
    EXPECT_EQ(hub->nowD, 1);
    // Starting sets charting and nowD at once; the text is read after a frame has run.
    h.frame();
    EXPECT_EQ(shown(), "This music box... I feel I've seen it before.");
    EXPECT_TRUE(active(hub->ImageL));
    EXPECT_EQ(portraitIn(hub->ImageL), "Art/Portraits/CH1_Player_Normal");
    EXPECT_FALSE(active(hub->ImageR));

    click();
    EXPECT_EQ(hub->nowD, 2);
    EXPECT_EQ(shown(), "You're finally here. We've waited so long for you.");
    EXPECT_TRUE(active(hub->ImageR));
    EXPECT_EQ(portraitIn(hub->ImageR), "Art/Portraits/CH1_Doll_Cat");
    EXPECT_FALSE(active(hub->ImageL));

    click();
    EXPECT_EQ(hub->nowD, 3);
    EXPECT_EQ(shown(), "A soft chime rings somewhere far away.");
    EXPECT_FALSE(active(hub->ImageL));
    EXPECT_FALSE(active(hub->ImageR));
    // Thirty idle frames show that the dialogue does not close by itself.
    h.frames(30);
    EXPECT_TRUE(hub->charting) << "the last line waits for the player";

    click();
    EXPECT_EQ(hub->nowD, 0);
    EXPECT_FALSE(hub->charting);
    EXPECT_FALSE(flow->hasExecutingBlocks());
    // The dialogue counts as ended on the click itself, while the box needs some more frames to
    // fade out.
    h.frames(15);
    EXPECT_FALSE(say->visible());
}

TEST_F(HubTest, SideDigitFiveChangesThePortraitAndLeavesTheSideImages) {
    // Feeds a cell straight in instead of looking up a key, then starts the block by hand. Line A
    // has side 1 and line B side 5: after the click ImageL is still on, but its picture has
    // changed from the cat to the dog.
    ASSERT_TRUE(hub->prepareLines("test", "(x)1A(CH1_Doll_Cat)(x)5B(CH1_Doll_Dog)"));
    flow->executeBlock("OnlyOne");
    h.frame();
    click();
    EXPECT_EQ(hub->nowD, 2);
    EXPECT_TRUE(active(hub->ImageL));
    EXPECT_EQ(portraitIn(hub->ImageL), "Art/Portraits/CH1_Doll_Dog");
}

// The lines before the fault show as they are; the rest as plain text, without markers and tags.
TEST_F(HubTest, ACellThatCannotBeShownIsLoggedAndShownAsFarAsItParsesThenPlain) {
    struct Case {
        std::string cell;
        std::vector<Line> lines;
    };
    // Plain lines get portrait 46 and side 0. In the long case A and B parse, then "C" is no
    // digit, so all that follows turns plain: "Cé after" loses its tag, and even the well-formed D
    // loses portrait 20 and side 1. An empty cell still gives one empty line.
    const Case cases[] = {
        {"###", {{"###", 46, 0}}},
        {"", {{"", 46, 0}}},
        {"(x)1A", {{"A", 46, 0}}},
        {"(x)1only words, no tag", {{"only words, no tag", 46, 0}}},
        {"(x)xA(CH1_Doll_Cat)", {{"xA", 46, 0}}},
        {"(x)1A(CH1_Doll_Cat)(x)", {{"A", 0, 1}}},
        {"(x)1A(CH1_Doll_Cat)(x)2B()\n(x)Cé(CH1_Doll_Dog) after\n(x)1D(CH2_Bird_Love)",
         {{"A", 0, 1}, {"B", 46, 2}, {"Cé after", 46, 0}, {"D", 46, 0}}},
        {"(x)2B()(x)中文字(CH1_Doll_Cat)", {{"B", 46, 2}, {"中文字", 46, 0}}},
    };
    for (const Case& c : cases) {
        // False means the cell was faulty, yet the lines are ready to show. All cases share one
        // hub, so each call must also replace the lines of the one before.
        EXPECT_FALSE(hub->prepareLines("broken key", c.cell)) << c.cell;
        EXPECT_EQ(linesOf(*hub), c.lines) << c.cell;
    }
    // This fault comes from cells such as "(x)1A", which filter accepts without an error although
    // they give no line.
    EXPECT_TRUE(h.log().contains(
        engine::LogLevel::Error,
        "Dialogue \"broken key\" cannot be shown as given: no segment holds a portrait tag"));

    // A key that is not found still runs as a dialogue with one line, "###", and one click ends
    // it. Code that waits for charting to fall is therefore not left hanging.
    hub->ObjDialogSet("No Such Key");
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Error, "Dialogue \"No Such Key\" cannot be shown as given"));
    EXPECT_TRUE(hub->charting);
    h.frame();
    EXPECT_EQ(shown(), "###");
    EXPECT_FALSE(active(hub->ImageL));
    EXPECT_FALSE(active(hub->ImageR));
    click();
    EXPECT_FALSE(hub->charting) << "whoever waits on charting goes on";
    EXPECT_EQ(hub->nowD, 0);
}

TEST_F(HubTest, AQuestionIsAnsweredBothWaysThroughTheMenu) {
    for (int choice : {0, 1}) {
        int closed = 0;
        DialogueHooks::closeJournal = [&] { ++closed; };
        // Turned on beforehand so that the check below proves the question hides it.
        hub->ImageL->setActive(true);
        hub->systemDialogSet("Dialogue Demo-Question");
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(active(hub->ImageL)) << "questions have no portrait";
        EXPECT_TRUE(hub->charting);
        // There are two flags: the flowchart's Charting falls as soon as an answer is given, the
        // hub's charting later, when the box has faded.
        EXPECT_TRUE(flow->getBooleanVariable("Charting"));
        h.frames(2);
        EXPECT_EQ(shown(), "Open the music box?");
        ASSERT_TRUE(menu->showing());
        // Button 0 is Yes and sets SystemBool to true; button 1 is No and sets it to false.
        auto* button = menu->buttons[choice].get();
        EXPECT_EQ(button->gameObject().getComponentInChildren<engine::Text>()->text(),
                  choice == 0 ? "Yes" : "No");

        // A real press on the button, through the event system.
        h.frame();
        // A point 20 units in from the corner of the button's screen rectangle, so that the press
        // lands on the button and not on its edge.
        engine::Vec2 at = button->gameObject().getComponent<engine::RectTransform>()->screenRect().min() +
                          engine::Vec2{20, 20};
        engine::InputInjector::mouseMove(at);
        click();
        EXPECT_EQ(flow->getBooleanVariable("SystemBool"), choice == 0);
        EXPECT_FALSE(flow->getBooleanVariable("Charting"));
        EXPECT_TRUE(hub->charting) << "until the say dialog has faded";
        // The second round asks a new question on the same hub, so the first must have ended
        // completely.
        ASSERT_TRUE(h.runUntil([&] { return !hub->charting; }, 1));
        EXPECT_FALSE(say->visible());
        EXPECT_EQ(hub->nowD, 0);
    }
}

// A second dialogue asked for while one runs is refused; the first goes on line by line to its end.
TEST_F(HubTest, ASecondDialogueWhileOneRunsIsRefused) {
    hub->ObjDialogSet("Dialogue Demo-1");
    h.frame();
    // A copy taken before the second request, to show that the refusal leaves the prepared lines
    // untouched.
    const std::vector<Line> lines = linesOf(*hub);
    ASSERT_EQ(lines.size(), 3u);
    hub->ObjDialogSet("Proofreading_BadSide");
    EXPECT_TRUE(h.log().contains(
        engine::LogLevel::Warning,
        "Dialogue \"Proofreading_BadSide\" is refused: \"Dialogue Demo-1\" is still running"));
    EXPECT_EQ(linesOf(*hub), lines);
    EXPECT_EQ(hub->nowD, 1);
    EXPECT_EQ(shown(), lines[0].text);
    for (size_t i = 1; i < lines.size(); ++i) {
        click();
        EXPECT_EQ(hub->nowD, static_cast<int>(i + 1));
        EXPECT_EQ(shown(), lines[i].text);
    }
    click();
    EXPECT_FALSE(hub->charting);
    EXPECT_EQ(hub->nowD, 0);

    // Once it has ended, the next one plays.
    hub->ObjDialogSet("Dialogue Demo-1");
    EXPECT_TRUE(hub->charting);
    EXPECT_EQ(hub->nowD, 1);
}

// On the desktop a question is answered by keys alone: the first answer is selected and marked, Left/A and
// Right/D move the selection, Submit, Return or Z answers. A touch device's question takes no keys.
TEST_F(HubTest, OnTheDesktopAQuestionIsAnsweredByKeys) {
    struct Case {
        std::vector<engine::KeyCode> keys;
        bool yes;
    };
    using K = engine::KeyCode;
    // The selection stops at both ends and does not wrap: Right twice stays on No, and Left from
    // the first answer stays on Yes. D then A goes from 0 to 1 and back to 0.
    const Case cases[] = {
        {{K::Return}, true},
        {{K::RightArrow, K::Z}, false},
        {{K::D, K::A, K::Space}, true},  // Space is a key of "Submit"
        {{K::RightArrow, K::RightArrow, K::Return}, false},
        {{K::LeftArrow, K::Z}, true},
    };
    ASSERT_TRUE(DataManager::playData.IsPc) << "the desktop game's progress record";
    auto* marker = menu->marker.get();
    ASSERT_NE(marker, nullptr);
    for (const Case& c : cases) {
        hub->systemDialogSet("Dialogue Demo-Question");
        h.frames(2);
        ASSERT_TRUE(menu->showing());
        EXPECT_EQ(menu->selected(), 0);
        EXPECT_TRUE(marker->gameObject().activeSelf());
        // Frames pass after each tap so that the keys arrive as separate presses, in order.
        for (engine::KeyCode key : c.keys) {
            engine::InputInjector::tapKey(key);
            h.frames(2);
        }
        EXPECT_FALSE(menu->showing());
        EXPECT_EQ(flow->getBooleanVariable("SystemBool"), c.yes);
        EXPECT_FALSE(marker->gameObject().activeSelf());
        ASSERT_TRUE(h.runUntil([&] { return !hub->charting; }, 1));
    }

    // Changed between questions on the same menu, so the device kind must be looked at when a
    // question opens. A selection of -1 means that no answer is marked.
    DataManager::playData.IsPc = false;
    hub->systemDialogSet("Dialogue Demo-Question");
    h.frames(2);
    EXPECT_EQ(menu->selected(), -1);
    EXPECT_FALSE(marker->gameObject().activeSelf());
    engine::InputInjector::tapKey(K::Return);
    h.frames(2);
    EXPECT_TRUE(menu->showing()) << "a touch device answers by touch";
}

// The hub's writer clicks as it types, at its writing speed, and keeps quiet when the game is muted.
TEST_F(HubTest, TheWriterClicksAsItTypesUnlessMuted) {
    auto* writer = say->getComponent<engine::Writer>();
    writer->writingSpeed = 40;
    ASSERT_TRUE(writer->typingSound);
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "muted" : "sound on");
        DataManager::settingData.Mute = mute;
        hub->ObjDialogSet("Dialogue Demo-1");
        // Collects voice ids, so a click that sounds over several frames counts once. Voices
        // without gain are left out, as a muted game may still have them.
        std::set<std::uint64_t> heard;
        for (int frame = 0; frame < 30; ++frame) {  // 0.6 s: 24 characters of the first line
            h.frame();
            std::vector<engine::AudioVoice> voices;
            writer->typingSound->collectVoices({}, voices);
            for (const auto& v : voices)
                if (v.gain > 0) heard.insert(v.id);
        }
        if (mute)
            EXPECT_TRUE(heard.empty());
        else
            EXPECT_GE(heard.size(), 18u) << "a click for most of the 24 characters typed (not the spaces)";
        // The dialogue must end before the next round, or its start would be refused. The limit of
        // 20 clicks keeps a stuck dialogue from looping forever.
        for (int i = 0; i < 20 && hub->charting; ++i) click();
    }
}

TEST_F(HubTest, TheDialogueInputIsSwitchedFromTheHub) {
    hub->EnableDialogInput(false);
    hub->ObjDialogSet("Dialogue Demo-1");
    h.frame();
    click();
    EXPECT_EQ(hub->nowD, 1);
    hub->EnableDialogInput(true);
    click();
    EXPECT_EQ(hub->nowD, 2);
}

TEST_F(HubTest, PrefabDialogPlayOnAwakeWaitsForTimeToRunAndStartsOnce) {
    auto* o = h.engine().createObject("Opening");
    auto* p = o->addComponent<PrefabDialog>();
    p->dialogLV = "Dialogue Demo-1";
    p->status = PrefabDialog::Status::PlayOnAwake;
    // Time is stopped before the first frame, so the component is held back from the start. One
    // stays true until the dialogue has begun, and then keeps it from starting again.
    h.time().timeScale = 0;
    h.frames(5);
    EXPECT_FALSE(hub->charting);
    EXPECT_TRUE(p->One);
    h.time().timeScale = 1;
    h.frame();
    EXPECT_TRUE(hub->charting);
    EXPECT_FALSE(p->One);
    for (int i = 0; i < 3; ++i) click();
    EXPECT_FALSE(hub->charting);
    h.frames(5);
    EXPECT_FALSE(hub->charting) << "it starts once";
}

TEST_F(HubTest, PrefabDialogOnTriggerEnterStartsOnceForThePlayer) {
    auto* area = h.engine().createObject("Area");
    area->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    auto* p = area->addComponent<PrefabDialog>();
    p->dialogLV = "Dialogue Demo-1";
    p->status = PrefabDialog::Status::OnTriggerEnter;
    auto* walker = h.engine().createObject("Walker");
    // Starts well away from the area at the origin, so that each move to the origin is a new
    // entry.
    walker->transform().setPosition({5, 0, 0});
    auto* body = walker->addComponent<engine::Rigidbody2D>();
    body->bodyType = engine::RigidbodyType2D::Kinematic;
    walker->addComponent<engine::BoxCollider2D>();

    walker->transform().setPosition({0, 0, 0});  // not the player: nothing
    h.frames(3);
    EXPECT_FALSE(hub->charting);
    // The walker leaves before it gets the tag, so the start below comes from an entry as the
    // player and not from a contact already under way.
    walker->transform().setPosition({5, 0, 0});
    h.frames(3);

    walker->tag = "Player";
    // Nothing is clicked between the visits, so the dialogue is still on its first line when the
    // player enters again.
    for (int visit = 0; visit < 2; ++visit) {
        walker->transform().setPosition({0, 0, 0});
        h.frames(3);
        EXPECT_TRUE(hub->charting) << "visit " << visit;
        EXPECT_EQ(hub->nowD, 1) << "visit " << visit << ": started once";
        walker->transform().setPosition({5, 0, 0});
        h.frames(3);
    }
}

TEST_F(HubTest, PrefabDialogOnMouseDownStartsOnEveryPressAndOnlyOnceDestroys) {
    auto* o = h.engine().createObject("Box");
    auto* p = o->addComponent<PrefabDialog>();
    p->dialogLV = "Dialogue Demo-1";
    p->status = PrefabDialog::Status::OnMouseDown;
    // Called directly, without a collider or a pointer. Three clicks then play the dialogue to its
    // end, and a second press starts it again.
    p->onMouseDown();
    EXPECT_TRUE(hub->charting);
    for (int i = 0; i < 3; ++i) click();
    EXPECT_FALSE(hub->charting);
    p->onMouseDown();
    EXPECT_TRUE(hub->charting) << "a press does not look at One";

    // Held by a handle because the object is destroyed during the test: the handle then tests
    // false, while the raw pointer q must not be used after the frame. The box's dialogue is still
    // running at this press, and the object goes all the same.
    engine::Handle<engine::GameObject> once = h.engine().createObject("Once");
    auto* q = once->addComponent<PrefabDialog>();
    q->status = PrefabDialog::Status::OnMouseDown;
    q->OnlyOnce = true;
    q->dialogLV = "Dialogue Demo-1";
    q->onMouseDown();
    h.frame();
    EXPECT_FALSE(once);
}
