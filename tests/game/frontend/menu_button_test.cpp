// The main menu's controller on small menus built in code: the set-up, the cursor and its clamp, group
// changes with the remembered cursors, chapter select's resets, new game, continue, language, window mode and
// resolutions; and its labels, which register with it and restore their authored text, font and sizes when
// the language goes back to the one the scene was authored in.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/system/system.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/language/language.h"
#include "game/foundation/localised/label_fixture.h"
#include "game/foundation/save/data_manager.h"
#include "game/frontend/menu_button.h"

using engine::InputInjector;
using engine::KeyCode;

namespace {

// Frames of five physics steps, where only the outcome of a fade matters.
constexpr double kLongFrame = 0.1;

// Builds a canvas, a cursor image and a menu controller that stays inactive. A test fills in
// groups and labels first and then lets startWith activate the controller.
struct MenuTest : ::testing::Test {
    engine::test::Harness h;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* holder = nullptr;
    MenuButton* menu = nullptr;

    MenuTest() {
        h.engine().system<engine::RenderSystem>()->setDrawOnDemand(true);  // no pictures are looked at
        DataManager::ClearData_PlayData();
        DataManager::ClearData_SettingData();
        EXPECT_TRUE(h.loadScene("Placeholder"));
        // The overlay supplies the Fade instance that startWith polls and that scene changes run
        // through.
        h.engine().instantiate("Fade Overlay");
        canvas = h.engine().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        holder = h.engine().createObject("Menu");
        // The holder is inactive before the controller is added, so the set-up waits until the
        // test has named a current group.
        holder->setActive(false);
        menu = holder->addComponent<MenuButton>();
        auto* cursor = h.engine().createObject("Cursor", &canvas->transform());
        menu->currentButtonImage = cursor->addComponent<engine::CanvasGroup>();
        cursor->addComponent<engine::Image>();
    }
    // Saves, settings and injected keys outlive a harness, so they are cleared for the tests that
    // follow.
    ~MenuTest() override {
        InputInjector::releaseAll();
        DataManager::ClearData_PlayData();
        DataManager::ClearData_SettingData();
    }

    // A group of buttons named by `names` (an entry starting with '-' is an inactive button).
    engine::CanvasGroup* group(const std::string& name, std::vector<std::string> names) {
        // The digit that opens a group's name is its level, as in "0 Main" or "1 Options". The
        // cursor is remembered by that level, so a new group needs the right number.
        auto* g = h.engine().createObject(name, &canvas->transform());
        auto* cg = g->addComponent<engine::CanvasGroup>();
        // A group begins hidden, which is the state that a group change fades in from.
        cg->alpha = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            bool inactive = names[i][0] == '-';
            auto* b = h.engine().createObject(inactive ? names[i].substr(1) : names[i], &g->transform());
            auto& rect = engine::RectTransform::of(*b);
            // Buttons are stacked 50 units apart going down, so the third one, index 2, sits at
            // -100.
            rect.anchoredPosition = {0, -50.0f * static_cast<float>(i)};
            b->addComponent<engine::Image>();
            // The name is copied into the listener, because the names vector is gone once this
            // function returns. Each click adds its name to pressed, in click order.
            b->addComponent<engine::Button>()->onClick.addListener(
                [this, n = names[i]] { pressed.push_back(n); });
            if (inactive) b->setActive(false);
        }
        return cg;
    }
    // Starts the controller on the given group and waits for its set-up and the fade-in. It must
    // come after a test has set the save values and the menu's fields, since the set-up reads
    // them.
    void startWith(engine::CanvasGroup* root) {
        menu->currentGroup = root;
        holder->setActive(true);
        h.frames(3);  // the set-up takes two frame ends
        EXPECT_TRUE(h.runUntil([] { return !Fade::instance()->fading(); }, 3, kLongFrame))
            << "the scene's fade-in";
        // The root is put into its final shown state by hand, so a test can begin at once, without
        // depending on how the opening animation ends.
        root->alpha = 1;
        root->blocksRaycasts = true;
        menu->turning = false;
    }
    std::string current() const { return menu->currentButton ? menu->currentButton->name() : ""; }
    // The second frame gives the menu time to act on the key before the test looks at the result.
    void tap(KeyCode key) {
        InputInjector::tapKey(key);
        h.frames(2);
    }
    // Starts a group change and waits until turning goes back to false, that is, until both the
    // fade out and the fade in are done.
    void changeTo(engine::CanvasGroup* g) {
        menu->ButtonEvent_ChangeGroups(&g->gameObject());
        ASSERT_TRUE(h.runUntil([&] { return !menu->turning; }, 2));
    }
    // Waits up to three seconds for the scene with this build index. Long frames keep the wait
    // short, since only the destination matters.
    bool leftFor(int index) {
        return h.runUntil([&] { return h.activeScene()->buildIndex() == index; }, 3, kLongFrame);
    }

    std::vector<std::string> pressed;
};

}  // namespace

TEST(MenuResets, ChapterSelectClearsTheChosenScenesFlagsAndEveryLaterOnesByThreshold) {
    // Columns: the checkpoint is always cleared; the rest say whether a flag group is cleared.
    struct Case {
        int index;
        bool spider, teach, square, lion, hall, squareChat, rabbit, livingRoom;
    };
    // The rows sit on both sides of each limit. A group is cleared up to and including this index:
    // spider 13, teach 18, square 19, lion 22, hall 23, squareChat 26, rabbit 29, livingRoom 32.
    // From 33 on only the checkpoint is cleared. Index 20, for example, keeps spider, teach and
    // square and clears the other five.
    const Case cases[] = {
        {3, true, true, true, true, true, true, true, true},
        {13, true, true, true, true, true, true, true, true},
        {14, false, true, true, true, true, true, true, true},
        {18, false, true, true, true, true, true, true, true},
        {19, false, false, true, true, true, true, true, true},
        {20, false, false, false, true, true, true, true, true},
        {22, false, false, false, true, true, true, true, true},
        {23, false, false, false, false, true, true, true, true},
        {24, false, false, false, false, false, true, true, true},
        {26, false, false, false, false, false, true, true, true},
        {27, false, false, false, false, false, false, true, true},
        {29, false, false, false, false, false, false, true, true},
        {30, false, false, false, false, false, false, false, true},
        {32, false, false, false, false, false, false, false, true},
        {33, false, false, false, false, false, false, false, false},
        {37, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each row starts from a record with all the tested flags and counters set, so a value
        // that was cleared can be told from one that was left alone.
        PlayData p;
        p.SavePoint = 4;
        p.SpiderSetPoint = true;
        p.TeachEnemyAI_TeachClear = 1;
        p.Cupid_IncreasedHealth = 2;
        p.NewSquareStudnet_AddHp = 5;
        p.NewSquareStudent_GetNote = true;
        p.LinoBattle_ClassroomSkip = p.CPlot_Hall_HallSkip = p.SquareChat_ChatSkip = true;
        p.Teacher_BeatSecretRabbit = p.LivingRoom_FirstBattleFinish = true;
        p.FinishAtkTeach = p.FinishDefTeach = true;
        // The function works on the record it is given, so the test needs neither a scene nor the
        // global save.
        MenuButton::ResetProgressFrom(p, c.index);
        SCOPED_TRACE(c.index);
        EXPECT_EQ(p.SavePoint, 0);
        EXPECT_EQ(p.SpiderSetPoint, !c.spider);
        // Teach and Cupid share one limit: both bonuses go back to 0 together or keep their 1 and
        // 2.
        EXPECT_EQ(p.TeachEnemyAI_TeachClear, c.teach ? 0 : 1);
        EXPECT_EQ(p.Cupid_IncreasedHealth, c.teach ? 0 : 2);
        EXPECT_EQ(p.NewSquareStudnet_AddHp, c.square ? 0 : 5);
        EXPECT_EQ(p.NewSquareStudent_GetNote, !c.square);
        EXPECT_EQ(p.LinoBattle_ClassroomSkip, !c.lion);
        EXPECT_EQ(p.CPlot_Hall_HallSkip, !c.hall);
        EXPECT_EQ(p.SquareChat_ChatSkip, !c.squareChat);
        EXPECT_EQ(p.Teacher_BeatSecretRabbit, !c.rabbit);
        EXPECT_EQ(p.LivingRoom_FirstBattleFinish, !c.livingRoom);
        EXPECT_TRUE(p.FinishAtkTeach && p.FinishDefTeach) << "the teaching's own flags are never reset";
    }
}

TEST(MenuResolutions, TheTenSizesAndTheirLabelNames) {
    const std::vector<std::pair<int, int>> expected{{1024, 768},  {1280, 1024}, {1366, 768},  {1440, 900},
                                                    {1600, 900},  {1680, 1050}, {1920, 1080}, {1920, 1200},
                                                    {2560, 1080}, {2560, 1440}};
    // The sizes are compared with an ASSERT, because the loop indexes both lists and would run
    // past the end of a shorter one.
    ASSERT_EQ(MenuButton::Resolutions().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(MenuButton::Resolutions()[i].width, expected[i].first);
        EXPECT_EQ(MenuButton::Resolutions()[i].height, expected[i].second);
    }
    // The highlighting of the resolution labels depends on this name, so the labels in a scene
    // have to follow the same "width x height" pattern without spaces.
    EXPECT_EQ(MenuButton::ResolutionLabelName(1920, 1080), "1920x1080 Text");
}

TEST_F(MenuTest, AFreshSaveLosesContinueChaptersAndStoriesAndTheCursorStartsOnTheFirstLeft) {
    auto* root = group("0 Main", {"Continue", "New Game", "Chapters", "Stories", "Options", "Exit"});
    startWith(root);
    // Three of the six entries are removed from the list, not just hidden, which leaves New Game,
    // Options and Exit. The cursor index counts in this shortened list.
    ASSERT_EQ(menu->currentGroupsButton.size(), 3u);
    EXPECT_EQ(menu->currentGroupsButton[0]->name(), "New Game");
    EXPECT_EQ(menu->currentGroupsButton[1]->name(), "Options");
    for (const char* gone : {"Continue", "Chapters", "Stories"})
        EXPECT_FALSE(h.findAny(gone)->activeSelf()) << gone;
    EXPECT_EQ(current(), "New Game");
    EXPECT_EQ(menu->currentButtonInt, 0);
    EXPECT_FALSE(menu->currentButtonImage->getComponent<engine::Image>()->enabled())
        << "the marker box goes dark";
}

TEST_F(MenuTest, AStartedGameKeepsEveryEntryAndAShortGroupIsSafe) {
    // A highest level above the fresh value is what marks a started game for the set-up, so no
    // entry is taken away. Many tests below set it for this reason.
    DataManager::playData.HighestLevel = 5;
    auto* root = group("0 Main", {"New Game", "Exit"});
    startWith(root);
    EXPECT_EQ(menu->currentGroupsButton.size(), 2u);
    EXPECT_EQ(current(), "New Game");
}

TEST_F(MenuTest, TheSetUpStartsOnAShownButtonAndRaisesTheHighestLevel) {
    DataManager::playData.HighestLevel = 4;
    DataManager::playData.CurrentLevel = 9;
    // A button that was already inactive stays in the list, so the first shown button is at index
    // 1. This differs from the entries a fresh save removes.
    auto* root = group("0 Main", {"-Hidden", "New Game", "Exit"});
    startWith(root);
    EXPECT_EQ(current(), "New Game");
    EXPECT_EQ(menu->currentButtonInt, 1) << "index and button agree";
    EXPECT_EQ(DataManager::playData.HighestLevel, 9);
    // The raised level must reach the file too, since the next session reads it from there.
    EXPECT_EQ(DataManager::LoadData<PlayData>(DataManager::PlayDataFile)->HighestLevel, 9);
}

TEST_F(MenuTest, InFrenchTheBackStoryEntryIsHiddenWhenTheMenuNamesIt) {
    DataManager::settingData.language = static_cast<int>(Language::French);
    DataManager::playData.HighestLevel = 5;
    auto* root = group("0 Main", {"New Game", "Stories", "Exit"});
    // The entry is recognised by this reference and not by its name or place, so it has to be set
    // before startWith runs the set-up.
    menu->behindTheStory = root->transform().child(1)->gameObject().getComponent<engine::Button>();
    startWith(root);
    EXPECT_FALSE(h.findAny("Stories")->activeSelf());
    EXPECT_TRUE(h.findAny("New Game")->activeSelf());
}

TEST_F(MenuTest, TheCursorClampsAndSkipsAtMostOneHiddenButton) {
    DataManager::playData.HighestLevel = 5;
    struct Case {
        std::vector<std::string> buttons;
        int from, direction;
        int storedIndex;
        const char* cursorOn;
    };
    // With A, -b, C the cursor goes from 0 past the hidden 1 to 2. With A, -b, -c, D it also stops
    // at index 2, but that button is hidden, so the cursor stays on A while the stored index is 2.
    const Case cases[] = {
        {{"A", "B", "C"}, 0, -1, 0, "A"},         // up on the first
        {{"A", "B", "C"}, 2, +1, 2, "C"},         // down on the last
        {{"A", "B", "C"}, 0, +1, 1, "B"},         // one step
        {{"A", "-b", "C"}, 0, +1, 2, "C"},        // one hidden button is skipped
        {{"A", "-b", "C"}, 2, -1, 0, "A"},        // also upwards
        {{"A", "-b", "-c", "D"}, 0, +1, 2, "A"},  // two in a row stop the cursor; the index moves on
        {{"A", "B", "-c"}, 1, +1, 2, "B"},        // a hidden last button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        auto* g = group("0 G", c.buttons);
        // The list is filled directly, hidden buttons included, and the set-up is not run.
        // ChangeButton needs just the list, the index and the current button.
        menu->currentGroupsButton.clear();
        for (engine::Transform* t : g->transform().children())
            menu->currentGroupsButton.emplace_back(t->gameObject().getComponent<engine::Button>());
        // Index and button are set together, because a move starts from the index and leaves the
        // button as it was when it finds no shown one.
        menu->currentButtonInt = c.from;
        menu->currentButton = menu->currentGroupsButton[c.from];
        menu->ChangeButton(c.direction);
        EXPECT_EQ(menu->currentButtonInt, c.storedIndex);
        EXPECT_EQ(current(), c.cursorOn);
    }
}

TEST_F(MenuTest, KeysMoveConfirmAndGoBackButEscapeNeverQuits) {
    DataManager::playData.HighestLevel = 5;
    auto* root = group("0 Main", {"First", "Second", "Exit"});
    startWith(root);
    tap(KeyCode::S);
    EXPECT_EQ(current(), "Second");
    tap(KeyCode::DownArrow);
    EXPECT_EQ(current(), "Exit");
    // W moves up from Exit to Second, so the confirm key presses a button that is neither the
    // first nor the last.
    tap(KeyCode::W);
    tap(KeyCode::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"Second"});
    tap(KeyCode::Escape);
    // Back normally presses the last button of a group. At level 0 that button would quit the
    // game, so the size of pressed must stay at 1.
    EXPECT_EQ(pressed.size(), 1u) << "the root's last button is Exit: back does nothing";
    EXPECT_FALSE(engine::system::quitRequested());

    // The same key is tried one level deeper, where the last button leads back and may be pressed.
    auto* sub = group("1 Sub", {"One", "Back"});
    changeTo(sub);
    tap(KeyCode::Escape);
    EXPECT_EQ(pressed.back(), "Back") << "a sub-group's back presses its last button";
    EXPECT_FALSE(engine::system::quitRequested());
}

TEST_F(MenuTest, KeysAreIgnoredWhileTurningOrWhileThePanelIsOpen) {
    DataManager::playData.HighestLevel = 5;
    auto* root = group("0 Main", {"First", "Second", "Exit"});
    startWith(root);
    // The two blocks are tried one at a time. Turning is cleared before the panel flag is set, so
    // each has to stop the key by itself.
    menu->turning = true;
    tap(KeyCode::S);
    menu->turning = false;
    menu->isDisplayingCredits = true;
    tap(KeyCode::S);
    EXPECT_EQ(current(), "First");
}

TEST_F(MenuTest, GroupLevelsRememberTheCursorGoingBackAndStartAtTheTopGoingDeeper) {
    DataManager::playData.HighestLevel = 5;
    auto* root = group("0 Main", {"A", "B", "C", "Exit"});
    auto* one = group("1 Options", {"P", "Q", "R", "Back"});
    auto* two = group("2 Language", {"X", "Y", "Back"});
    startWith(root);
    // Two steps leave level 0 on C, index 2. That position has to survive the visits to levels 1
    // and 2 below.
    menu->ChangeButton(+1);
    menu->ChangeButton(+1);
    changeTo(one);
    EXPECT_EQ(current(), "P") << "deeper starts at the first button";
    EXPECT_FLOAT_EQ(one->alpha, 1);
    EXPECT_FLOAT_EQ(root->alpha, 0);
    EXPECT_TRUE(one->blocksRaycasts);
    EXPECT_FALSE(root->blocksRaycasts);
    menu->ChangeButton(+1);
    // Level 1 is left on Q for level 2, and coming back restores Q. Going down again starts at X
    // although Y was the last position there, because a deeper group begins at its first button.
    changeTo(two);
    menu->ChangeButton(+1);
    changeTo(one);
    EXPECT_EQ(current(), "Q") << "back restores the level-1 cursor";
    changeTo(two);
    EXPECT_EQ(current(), "X") << "a second visit starts at the top again";
    // This goes back two levels at once, from 2 to 0, and still finds C, so the memory is kept per
    // level and not just for the last group.
    changeTo(root);
    EXPECT_EQ(current(), "C");
}

TEST_F(MenuTest, AGroupChangeTakesTwoTenthsOfASecondEachWayAndBlocksTheKeys) {
    DataManager::playData.HighestLevel = 5;
    auto* root = group("0 Main", {"A", "Exit"});
    auto* one = group("1 Sub", {"B", "Back"});
    startWith(root);
    // The cursor starts fully visible, so its fade can be measured against that of the group.
    menu->currentButtonImage->alpha = 1;
    const double start = h.time().time;
    menu->ButtonEvent_ChangeGroups(&one->gameObject());
    EXPECT_TRUE(menu->turning);
    // Five frames of 0.02 s are 0.1 s, half of the 0.2 s fade, so both alphas should be at 0.5.
    h.frames(5);
    EXPECT_NEAR(root->alpha, 0.5f, 1e-4);
    EXPECT_NEAR(menu->currentButtonImage->alpha, 0.5f, 1e-4) << "the cursor fades with the group";
    // Clicks are already blocked during the fade; otherwise a button of the leaving group could
    // still be pressed.
    EXPECT_FALSE(root->blocksRaycasts);
    h.frames(5);
    EXPECT_NEAR(root->alpha, 0, 1e-5);
    // The wait covers the second half, the fade in of the new group, after which the keys work
    // again.
    ASSERT_TRUE(h.runUntil([&] { return !menu->turning; }, 1));
    EXPECT_NEAR(h.time().time - start, 0.4, 0.05) << "0.2 s out, 0.2 s in";
    EXPECT_TRUE(one->blocksRaycasts);
}

TEST_F(MenuTest, ACachedCursorBeyondAShorterListIsClamped) {
    DataManager::playData.HighestLevel = 5;
    auto* root = group("0 Main", {"A", "Exit"});
    auto* one = group("1 Sub", {"B", "Back"});
    startWith(root);
    changeTo(one);
    // Index 7 does not exist in a group of two buttons. On return it is limited to the last one,
    // index 1, so that the list is not read past its end.
    menu->cache_GroupLevel[0] = 7;
    changeTo(root);
    EXPECT_EQ(current(), "Exit");
    EXPECT_EQ(menu->currentButtonInt, 1);
}

TEST_F(MenuTest, NewGameWithoutAStartedGameGoesStraightToTheFirstSceneLeavingTheRecords) {
    // A high level alone does not bring up the warning. The question in the next test depends on
    // firstInGame, which is not set here.
    DataManager::playData.HighestLevel = 9;
    DataManager::playData.SavePoint = 2;
    DataManager::SaveData();
    startWith(group("0 Main", {"New Game", "Exit"}));
    menu->ButtonEvent_NewGame();
    EXPECT_FALSE(menu->warning);
    ASSERT_TRUE(leftFor(3));
    // The save point on file is still 2, so going to the first scene this way does not start a new
    // record.
    EXPECT_EQ(DataManager::LoadData<PlayData>(DataManager::PlayDataFile)->SavePoint, 2);
}

TEST_F(MenuTest, NewGameAfterAStartedGameAsksFirstNoKeepsYesStartsOver) {
    // With firstInGame set, New Game opens a question instead of leaving. The level 12 and the
    // spider flag are there to show whether the record was replaced.
    DataManager::playData.firstInGame = true;
    DataManager::playData.HighestLevel = 12;
    DataManager::playData.SpiderSetPoint = true;
    auto* warning =
        h.engine().createObject("Warning", &canvas->transform())->addComponent<engine::CanvasGroup>();
    warning->alpha = 0;
    menu->restartWarning = warning;
    startWith(group("0 Main", {"New Game", "Exit"}));
    menu->ButtonEvent_NewGame();
    EXPECT_TRUE(menu->warning);
    EXPECT_FLOAT_EQ(warning->alpha, 1);
    // While the warning is open, the arrow key must not close it or move the menu behind it.
    tap(KeyCode::DownArrow);
    EXPECT_TRUE(menu->warning) << "the warning takes the keys";
    // Escape counts as No: the warning closes and the progress is still there.
    tap(KeyCode::Escape);
    EXPECT_FALSE(menu->warning);
    EXPECT_FLOAT_EQ(warning->alpha, 0);
    EXPECT_TRUE(DataManager::playData.SpiderSetPoint);

    menu->ButtonEvent_NewGame();
    EXPECT_FALSE(menu->warningAgree) << "the warning opens on the answer it last had";
    // A and the left arrow choose Yes, D chooses No. Both directions are tried before the final
    // Yes is confirmed with Z.
    tap(KeyCode::A);
    EXPECT_TRUE(menu->warningAgree);
    tap(KeyCode::D);
    EXPECT_FALSE(menu->warningAgree);
    tap(KeyCode::LeftArrow);
    tap(KeyCode::Z);
    ASSERT_TRUE(leftFor(3));
    // The old level 12 is gone, and the value 3 equals the build index of the scene just entered.
    EXPECT_EQ(DataManager::playData.HighestLevel, 3) << "a new record, then the first scene's bookkeeping";
    EXPECT_FALSE(DataManager::playData.SpiderSetPoint);
}

TEST_F(MenuTest, ContinueGoesToTheSavedLevelOrToTheFirstSceneWhenTheSaveIsOutsideTheList) {
    struct Case {
        int current, highest, expected;
        bool warned;
    };
    // The first row is a normal save and goes to its level 7. The others fail on the current level
    // (99), the highest level (120) and a negative level (-1), and each goes to scene 3 with a
    // warning.
    const Case cases[] = {{7, 9, 7, false}, {99, 9, 3, true}, {5, 120, 3, true}, {-1, 4, 3, true}};
    startWith(group("0 Main", {"Continue", "Exit"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        DataManager::playData.CurrentLevel = c.current;
        DataManager::playData.HighestLevel = c.highest;
        // The capture is new for each row, so the warning of one row cannot satisfy another.
        engine::LogCapture log;
        menu->ButtonEvent_Continue();
        // The fallback changes where the player goes but not the record: 99 stays 99 after the
        // jump to scene 3.
        EXPECT_EQ(DataManager::playData.CurrentLevel, c.current) << "nothing else is changed";
        EXPECT_EQ(DataManager::playData.HighestLevel, c.highest);
        ASSERT_TRUE(leftFor(c.expected));
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "not in the build list"), c.warned);
        // Continue has left the scene that held the menu, so the next row gets a new scene,
        // overlay and controller, and waits for the fade-in before it presses anything.
        ASSERT_TRUE(h.loadScene("Placeholder"));
        h.engine().instantiate("Fade Overlay");
        holder = h.engine().createObject("Menu");
        menu = holder->addComponent<MenuButton>();
        ASSERT_TRUE(h.runUntil([] { return !Fade::instance()->fading(); }, 3, kLongFrame));
    }
}

TEST_F(MenuTest, ALanguageNameSetsTheLanguageAndReloadsTheSceneForTheShortOpening) {
    struct Case {
        const char* name;
        int expected;
    };
    // The names map to the indexes 0 to 5. German is not among the five names before French and
    // ends at 5 as well, so 5 also serves as the result for a name without its own index.
    const Case cases[] = {{"TranditionalChinese", 0},
                          {"SimplifiedChinese", 1},
                          {"English", 2},
                          {"Japanese", 3},
                          {"Korean", 4},
                          {"French", 5},
                          {"German", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of the build list that stays put long enough: a slot.
        ASSERT_TRUE(h.loadScene("1-1(Tree)"));
        auto* host = h.engine().createObject("Menu")->addComponent<MenuButton>();
        ASSERT_TRUE(h.runUntil([] { return !Fade::instance()->fading(); }, 3, kLongFrame));
        // The flag is set to true first, so that the false expected after the reload shows that
        // choosing a language cleared it.
        DataManager::playData.sceneToHere = true;
        // The reloaded scene has the same name, so the change is recognised by the scene object
        // and not by its name.
        engine::Scene* before = h.activeScene();
        host->ButtonEvent_SetLanguge(c.name);
        EXPECT_TRUE(host->turning);
        ASSERT_TRUE(h.runUntil([&] { return h.activeScene() != before; }, 2, kLongFrame))
            << "the scene reloads";
        EXPECT_EQ(h.activeScene()->name(), "1-1(Tree)");
        EXPECT_EQ(DataManager::settingData.language, c.expected);
        EXPECT_FALSE(DataManager::playData.sceneToHere);
    }
}

TEST_F(MenuTest, ALanguageReloadRefusedByARunningFadeGivesTheMenuBack) {
    DataManager::playData.HighestLevel = 5;
    auto* root = group("0 Main", {"A", "Exit"});
    startWith(root);
    // This fade lasts five seconds and the wait below at most two, so it is still running when the
    // language change asks for its own.
    Fade::instance()->FadeOut(5);
    menu->ButtonEvent_SetLanguge("English");
    ASSERT_TRUE(h.runUntil([&] { return !menu->turning; }, 2)) << "turning does not stay set";
    EXPECT_FLOAT_EQ(root->alpha, 1);
    // The language is kept even though the reload did not happen, and the scene is still the one
    // the test began in.
    EXPECT_EQ(DataManager::settingData.language, 2);
    EXPECT_EQ(h.activeScene()->name(), "Placeholder");
}

TEST_F(MenuTest, ResolutionsAndFullScreenSetTheScreenTheLabelsAndTheSave) {
    std::vector<engine::Text*> labels;
    // Labels are found by their names, so these two follow the pattern that ResolutionLabelName
    // produces.
    for (const char* n : {"1024x768 Text", "1920x1080 Text"}) {
        auto* t = h.engine().createObject(n, &canvas->transform())->addComponent<engine::Text>();
        labels.push_back(t);
        menu->resolutionSetText.emplace_back(t);
    }
    // Index 0 is the label for full screen and index 1 the one for windowed, the reverse of the
    // argument, where 1 means full screen and 0 windowed.
    for (int i = 0; i < 2; ++i)
        menu->windowsSetText[i] =
            h.engine().createObject("Mode", &canvas->transform())->addComponent<engine::Text>();
    // The labels are handed over before the start, because the set-up already highlights the mode
    // in use.
    startWith(group("0 Main", {"A", "Exit"}));
    EXPECT_EQ(menu->windowsSetText[1]->color, MenuButton::kHighlighted) << "headless runs windowed";

    menu->ButtonEvent_ResolutionSet(1024, 768);
    EXPECT_EQ(engine::Screen::width(), 1024);
    EXPECT_EQ(engine::Screen::height(), 768);
    // Choosing a size lights its label and dims the other, so exactly one of the two is
    // highlighted.
    EXPECT_EQ(labels[0]->color, MenuButton::kHighlighted);
    EXPECT_EQ(labels[1]->color, MenuButton::kDimmed);
    // The chosen size is read back from the settings file, which shows that it was saved and not
    // just applied to the screen.
    auto saved = DataManager::LoadData<SettingData>(DataManager::SettingDataFile);
    EXPECT_EQ(saved->currentResolution_x, 1024);
    EXPECT_EQ(saved->currentResolution_y, 768);

    menu->ButtonEvent_WindowsModSet(1);
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_EQ(menu->windowsSetText[0]->color, MenuButton::kHighlighted);
    EXPECT_EQ(menu->windowsSetText[1]->color, MenuButton::kDimmed);
    // The desktop size depends on the machine, so it is queried and checked to be above zero
    // instead of being written as a number.
    const engine::Resolution desktop = engine::Screen::currentResolution();
    EXPECT_GT(desktop.width, 0);
    EXPECT_EQ(DataManager::settingData.currentResolution_x, desktop.width)
        << "full screen takes the desktop's size";
    EXPECT_EQ(DataManager::settingData.originalResolution_x, desktop.width);
    EXPECT_EQ(DataManager::settingData.originalResolution_y, desktop.height);
    menu->ButtonEvent_WindowsModSet(0);
    EXPECT_FALSE(engine::Screen::fullScreen());
    EXPECT_EQ(menu->windowsSetText[1]->color, MenuButton::kHighlighted);
}

TEST_F(LanguageComponentsTest, LabelInTheMenuRegistersAndRestoresItsAuthoredText) {
    // The menu exists before the label does, since the label registers with the controller that
    // script() returns.
    h.engine().createObject("Menu")->addComponent<MenuButton>();
    use(Language::Korean);
    auto [text, lang] = label<TextLanguage>("原文");
    // The Korean text and its format flag are set before the first frame, because the label
    // applies its language during that frame.
    lang->koreanText = "한국어";
    lang->adjustKoreanTextFormat = true;
    h.frame();
    // Exactly one entry also shows that the label does not register twice.
    EXPECT_EQ(MenuButton::script()->totalTextLanguge.size(), 1u);
    EXPECT_EQ(text->text(), "한국어");
    EXPECT_EQ(text->font, engine::Font::get("Arial.ttf"));
    EXPECT_EQ(text->fontSize, 14);
    EXPECT_FLOAT_EQ(text->lineSpacing, 1.15f);

    // Going back to the authored language must undo the text, the font and the sizes that Korean
    // changed. The label keeps no Korean value: 14 becomes 30 again.
    use(Language::TranditionalChinese);
    // A change of language does not have to reach the label by itself here; the test calls the
    // switch directly, as no scene is reloaded.
    lang->TextSwitch();
    EXPECT_EQ(text->text(), "原文");
    EXPECT_EQ(text->font, engine::Font::get("NotoSansCJK-TC"));
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_EQ(text->resizeTextMaxSize, 32);
}
