// The journal built from its template: collecting entries (saved, marked as new, the collect-all
// achievement), opening and closing, paging by keys and pointer, second pages, locks, fades and the way back
// to the menu.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/system/achievements.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/foundation/journal/journal_hooks.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/journal/note_dia.h"
#include "game/foundation/journal/note_image.h"
#include "game/foundation/journal/note_image_text.h"
#include "game/foundation/journal/note_list.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_hooks.h"
#include "game/foundation/text/text_tables.h"

using engine::InputInjector;
using engine::KeyCode;

namespace {

// Builds the journal from its template and drives it by direct calls, injected keys and pointer
// clicks, then checks the book state, the animator, the play data and the save file. The fixture
// resets play data, language and achievements before the scene loads; makeJournal() instantiates
// the template and fetches its three parts after one frame, and open() waits out the opening clip.
// Entries are numbered from 0 with three to a page, and that number links the key list, the
// pictures and the new marks. Saved items, language and the computer flag have to be set before
// makeJournal() where a test depends on them.
const std::string kAchievement = "Tessaloom.CollectAll_NoteObjects";
constexpr int kBookLayer = 1;  // layer 0 holds "Normal", which collecting restarts

// An achievement that is not in the list counts as not achieved, and so does one with progress
// below 100.
bool achieved() {
    for (const auto& r : engine::AchievementService::list())
        if (r.id == kAchievement && r.progress == 100) return true;
    return false;
}

struct JournalTest : ::testing::Test {
    engine::test::Harness h;
    // These three stay null until makeJournal() has run, and they point into objects owned by the
    // scene.
    NoteButton* journal = nullptr;
    NoteImageText* pages = nullptr;
    NoteDia* tabs = nullptr;
    // Taken before a test can replace the hook. The destructor puts it back, since the hook is
    // static and would otherwise leak into the next test.
    bool (*battling)() = JournalHooks::battling;

    JournalTest() {
        DataManager::playData = PlayData{};
        DataManager::settingData.language = static_cast<int>(Language::TranditionalChinese);
        engine::AchievementService::resetAll();
        EXPECT_TRUE(h.loadScene("Placeholder"));
    }
    ~JournalTest() override {
        // Injected input is shared between tests, so a key or button still held here would act in
        // the next one.
        InputInjector::releaseAll();
        DataManager::playData = PlayData{};
        DataManager::settingData.language = -999;
        JournalHooks::battling = battling;
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the pointers may
    // still be null when the test goes on.
    void makeJournal() {
        ASSERT_NE(h.engine().instantiate("Journal"), nullptr);
        h.frame();  // starts
        journal = NoteButton::current();
        pages = NoteImageText::instance();
        ASSERT_NE(journal, nullptr);
        ASSERT_NE(pages, nullptr);
        tabs = journal->ND.get();
    }
    NoteImage& entry(int e) { return *pages->noteImage[e]; }
    engine::Animator& anim() { return *journal->anim(); }
    void tap(KeyCode key) {
        InputInjector::tapKey(key);
        h.frames(2);
    }
    void open() {
        // Click sets isOpen at once, while isClose stays true until the opening clip has played.
        // Between the two both flags are true, and code that needs a usable book must wait for
        // isClose to turn false.
        journal->Click();
        ASSERT_TRUE(h.runUntil([&] { return !journal->isClose; }, 2)) << "the opening clip calls Opened";
    }
    // Pages count from 1 and entries on a page from 0, so entry e is shown as page e / 3 + 1,
    // position e % 3. Entry 13 gives 5 and 1.
    std::pair<int, int> shown() const { return {pages->nowPage, pages->detalPage}; }
    // Index 0 is the arrow to the previous entry and 1 the one to the next; an alpha of 0 means
    // hidden.
    float arrow(int i) const { return journal->detalButtons[i]->alpha; }
    std::string noteText(const std::string& key) {
        return textTable<NoteAndObjects>()->GetDataContent_NoteScript(key);
    }
};

}  // namespace

TEST_F(JournalTest, CollectingRecordsSavesAndMarksTheEntry) {
    makeJournal();
    // The second entry on page 2, which is number (2 - 1) * 3 + 1 = 4.
    pages->GetObject("星火不熄(二)");
    EXPECT_TRUE(entry(4).findObj);
    EXPECT_FALSE(entry(3).findObj);
    EXPECT_EQ(entry(4).image->sprite, entry(4).objSprite[1]) << "the found picture";
    EXPECT_EQ(DataManager::playData.newObjList.ToArray(), std::vector<int>{4});
    EXPECT_FLOAT_EQ(anim().getFloat("HaveNewObj"), 1);

    auto saved = DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->NoteItemList.Count(), 1);
    EXPECT_EQ(saved->NoteItemList[0], (NoteItem{"星火不熄(二)", true}));
    EXPECT_EQ(saved->newObjList.ToArray(), std::vector<int>{4});

    pages->GetObject("no such entry");
    EXPECT_EQ(DataManager::playData.NoteItemList.Count(), 1) << "an unknown key records nothing";

    // Both lists are plain logs that keep duplicates, so code that needs the number of different
    // entries cannot use their length.
    pages->GetObject("星火不熄(二)");
    EXPECT_EQ(DataManager::playData.NoteItemList.Count(), 2) << "a second collection appends again";
    EXPECT_EQ(DataManager::playData.newObjList.ToArray(), (std::vector<int>{4, 4}));

    pages->GetObject_Test("星火不熄(三)");
    EXPECT_TRUE(entry(5).findObj);
    // Read from disk again: the test collection marks the entry in the book, but the file still
    // has the two earlier items.
    saved = DataManager::LoadData<PlayData>(DataManager::PlayDataFile);
    EXPECT_EQ(saved->NoteItemList.Count(), 2) << "the proofreading collection is not saved";
}

// Collecting while the book is open (a proofreader's Submit, a pick-up behind the open book) leaves the open
// book showing, with the entry: X closes it, a click reopens it, and a cutscene's close and the fade-in after
// it leave it closed for good.
TEST_F(JournalTest, CollectingWithTheBookOpenLeavesItOpenAndClosable) {
    makeJournal();
    auto* book = h.findAny("Book")->getComponent<engine::CanvasGroup>();
    open();
    pages->GetObject(NoteImageText::kEntryKeys[4]);
    // Collecting restarts a state on the animator's first layer, so the book gets half a second in
    // which it could wrongly close or vanish.
    h.runFor(0.5);
    EXPECT_TRUE(journal->isOpen);
    EXPECT_FALSE(journal->isClose);
    EXPECT_EQ(book->alpha, 1) << "the book still shows";
    EXPECT_TRUE(entry(4).findObj);

    tap(KeyCode::X);
    ASSERT_TRUE(h.runUntil([&] { return !journal->isOpen; }, 2)) << "X closes it";
    h.runFor(0.3);
    EXPECT_EQ(book->alpha, 0);
    open();
    EXPECT_EQ(book->alpha, 1) << "a click opens it again";

    pages->GetObject(NoteImageText::kEntryKeys[5]);
    // The close comes straight after a collection, with no frame between them. Neither the
    // collection's animation nor the later fade-in may bring the book back.
    journal->DiaNoteClose(true);
    h.runFor(1);
    journal->DiaNoteFadeIn();
    h.runFor(2);
    EXPECT_FALSE(journal->isOpen);
    EXPECT_TRUE(journal->isClose);
    EXPECT_FALSE(anim().getBool("isOpen"));
    EXPECT_EQ(book->alpha, 0) << "closed, and not reopened by itself";
}

TEST_F(JournalTest, TheAchievementComesWithTheTwentyFourthDistinctEntry) {
    makeJournal();
    // After this loop 46 items have been collected but only 23 different ones. Counting items
    // would have given the achievement about halfway through.
    for (int e = 0; e < 23; ++e) {
        pages->GetObject(NoteImageText::kEntryKeys[e]);
        pages->GetObject(NoteImageText::kEntryKeys[0]);  // repeats do not count as new entries
    }
    EXPECT_FALSE(achieved()) << "23 distinct entries";
    pages->GetObject(NoteImageText::kEntryKeys[23]);
    EXPECT_TRUE(achieved());
}

TEST_F(JournalTest, EntriesFoundInTheSaveShowAsFoundInANewScene) {
    // Added before the journal exists, because it takes over the found entries from the play data
    // when it starts.
    DataManager::playData.NoteItemList.Add(NoteItem{"霸者正義(三)", true});
    DataManager::playData.NoteItemList.Add(NoteItem{"霸者正義(一)", false});
    makeJournal();
    EXPECT_TRUE(entry(17).findObj);
    EXPECT_FALSE(entry(15).findObj) << "only items marked found count";
    EXPECT_EQ(shown(), std::make_pair(1, 0));
}

TEST_F(JournalTest, OpeningGoesToTheLastNewEntryAndTurningClearsTheOthers) {
    makeJournal();
    pages->GetObject(NoteImageText::kEntryKeys[4]);
    pages->GetObject(NoteImageText::kEntryKeys[13]);
    open();
    // The last collected entry, 13, is shown as page 5, position 1. Opening removes its mark
    // alone, so 4 stays in the list and the icon keeps its signal.
    EXPECT_EQ(shown(), std::make_pair(5, 1));
    EXPECT_EQ(tabs->clickButtonPage, 5);
    EXPECT_TRUE(anim().currentStateInfo(kBookLayer).isName("noteBringBring"));
    EXPECT_EQ(DataManager::playData.newObjList.ToArray(), std::vector<int>{4});
    EXPECT_FLOAT_EQ(anim().getFloat("HaveNewObj"), 1);
    EXPECT_EQ(entry(13).objDia->text(), noteText(NoteImageText::kEntryKeys[13]));
    EXPECT_EQ(entry(12).objDia->text(), "") << "only the shown entry has its text";

    tabs->NoteButton(2);
    EXPECT_EQ(DataManager::playData.newObjList.Count(), 1) << "tabs do not clear marks";
    // Turning by arrow empties the list of marks, which the tab click before it did not, and the
    // empty list is saved as well.
    pages->detalDown();
    EXPECT_EQ(shown(), std::make_pair(2, 1));
    // The page-turn animator sits on the parent of the pages and is not the one that anim()
    // returns.
    auto* book = pages->transform().parent()->gameObject().getComponent<engine::Animator>();
    EXPECT_TRUE(book->getBool("Bring"));
    EXPECT_EQ(DataManager::playData.newObjList.Count(), 0);
    EXPECT_FLOAT_EQ(anim().getFloat("HaveNewObj"), 0);
    EXPECT_EQ(DataManager::LoadData<PlayData>(DataManager::PlayDataFile)->newObjList.Count(), 0);
}

TEST_F(JournalTest, EnglishSecondPagesTurnBothWays) {
    DataManager::settingData.language = static_cast<int>(Language::English);
    // Entries 1 and 2 are found but not marked as new, so the book opens at page 1, entry 0, where
    // the steps below begin.
    DataManager::playData.NoteItemList.Add(NoteItem{"百年不輟(二)", true});
    DataManager::playData.NoteItemList.Add(NoteItem{"百年不輟(三)", true});
    makeJournal();
    open();
    const std::string first = noteText("百年不輟(二)"), second = noteText("百年不輟(二)_2");
    ASSERT_NE(first, second);
    // A missing text comes back as "###", which would also differ from the first page, so it is
    // ruled out separately.
    ASSERT_NE(second, "###");
    struct Step {
        bool down;
        int detal;
        bool secondPage;
    };
    // Going down, entry 1 shows its first and then its second page before entry 2. Going back up
    // from entry 2 lands on the second page of entry 1, not on its first.
    const Step steps[] = {
        {true, 1, false}, {true, 1, true}, {true, 2, false}, {false, 1, true}, {false, 1, false}};
    for (const Step& s : steps) {
        s.down ? pages->detalDown() : pages->detalUp();
        EXPECT_EQ(shown(), std::make_pair(1, s.detal));
        EXPECT_EQ(pages->isSecondPage, s.secondPage);
        if (s.detal == 1) {
            EXPECT_EQ(entry(1).objDia->text(), s.secondPage ? second : first);
        }
    }
}

TEST_F(JournalTest, ArrowsHideAtBothEndsAndTheKeysStayInTheBook) {
    makeJournal();
    open();
    EXPECT_EQ(arrow(0), 0) << "no previous entry on page 1, entry 0";
    EXPECT_EQ(arrow(1), 1);
    tap(KeyCode::A);  // the hidden arrow does not turn
    EXPECT_EQ(shown(), std::make_pair(1, 0));
    // W goes one page back, and on page 1 there is none, so the tab stays at 1.
    tap(KeyCode::W);
    EXPECT_EQ(tabs->clickButtonPage, 1);

    tap(KeyCode::D);
    EXPECT_EQ(shown(), std::make_pair(1, 1));
    EXPECT_EQ(arrow(0), 1);
    EXPECT_NE(journal->detalButtonImages[1]->color, engine::Color::white()) << "the arrow flashes";
    h.runFor(0.25);
    EXPECT_EQ(journal->detalButtonImages[1]->color, engine::Color::white());

    // S goes one page on and starts at its first entry; seven taps lead from page 1 to page 8.
    for (int p = 2; p <= 8; ++p) tap(KeyCode::S);
    EXPECT_EQ(shown(), std::make_pair(8, 0));
    tap(KeyCode::S);
    EXPECT_EQ(shown(), std::make_pair(8, 0)) << "S on page 8 re-shows its first entry";
    tap(KeyCode::RightArrow);
    tap(KeyCode::RightArrow);
    EXPECT_EQ(shown(), std::make_pair(8, 2));
    EXPECT_EQ(arrow(1), 0);
    // A direct call passes by the hidden arrow, so detalDown itself has to stop at the last entry,
    // number 23.
    pages->detalDown();  // from code, past the last entry
    EXPECT_EQ(shown(), std::make_pair(8, 2));
    tap(KeyCode::UpArrow);
    EXPECT_EQ(shown(), std::make_pair(7, 0));
    // From the first entry of page 7, number 18, one step back is number 17, the last entry of
    // page 6.
    tap(KeyCode::LeftArrow);
    EXPECT_EQ(shown(), std::make_pair(6, 2)) << "back over a page boundary";
}

TEST_F(JournalTest, TabsMoveBetweenTheHolders) {
    makeJournal();
    open();
    // Tabs are numbered from 1 in this call and from 0 in the arrays, so tab 4 is index 3.
    tabs->NoteButton(4);
    auto holder = [&](int t) { return tabs->pageButton[t]->transform().parent(); };
    // Tabs of earlier pages are on the left, and the selected tab and those after it are on the
    // right.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(holder(t), &(t < 3 ? tabs->leftSide : tabs->righetSide)->transform()) << "tab " << t;
    EXPECT_EQ(tabs->pageButton[3]->image->sprite, tabs->selectPic[3]);
    EXPECT_EQ(tabs->pageButton[0]->image->sprite, tabs->pageButton[0]->noteSpriteL);
    EXPECT_EQ(tabs->pageButton[0]->rectTransform->anchoredPosition, tabs->LeftTransform[0]);
    EXPECT_EQ(tabs->NoteListCanvasGroup[3]->alpha, 1);
    EXPECT_EQ(tabs->NoteListCanvasGroup[0]->alpha, 0);
    pages->detalDown();  // past the page's first entry its own tab goes left as well
    EXPECT_EQ(holder(3), &tabs->leftSide->transform());
    EXPECT_EQ(tabs->pageButton[3]->image->sprite, tabs->pageButton[3]->noteSpriteL);
}

TEST_F(JournalTest, EscapeOpensThenWarnsAndCancelPicksThenPressesTheLeftButton) {
    makeJournal();
    tap(KeyCode::Escape);
    EXPECT_TRUE(journal->isOpen);
    ASSERT_TRUE(h.runUntil([&] { return !journal->isClose; }, 2));
    // What Escape does depends on the state: shut, it opens the book; open, it brings up the
    // warning with button 1 selected; in the warning it first moves to button 0, and the next
    // press activates that button.
    tap(KeyCode::Escape);
    EXPECT_TRUE(journal->warningOpen);
    EXPECT_EQ(journal->currentButton, journal->YNButton[1]);
    EXPECT_EQ(journal->backWarning->alpha, 1);
    tap(KeyCode::Escape);
    EXPECT_EQ(journal->currentButton, journal->YNButton[0]);
    EXPECT_TRUE(journal->warningOpen);
    tap(KeyCode::Escape);  // presses "stay"
    EXPECT_FALSE(journal->warningOpen);
    EXPECT_EQ(journal->backWarning->alpha, 0);
    EXPECT_TRUE(journal->isOpen) << "staying keeps the book open";
    EXPECT_EQ(h.activeScene()->name(), "Placeholder");

    tap(KeyCode::X);
    ASSERT_TRUE(h.runUntil([&] { return !journal->isOpen; }, 2)) << "X closes through the closing clip";
    EXPECT_TRUE(journal->isClose);
    EXPECT_FALSE(anim().getBool("isOpen"));
}

TEST_F(JournalTest, PointerOpensTheIconAndTurnsByTabsAndArrows) {
    makeJournal();
    auto clickAt = [&](engine::GameObject& o) {
        // Aims 5 units inside the lower corner of the element, then steps a frame so that the
        // pointer position is taken in before the click.
        InputInjector::mouseMove(engine::RectTransform::of(o).screenRect().min() + engine::Vec2{5, 5});
        h.frame();
        h.click();
    };
    clickAt(journal->smallNote->gameObject());
    ASSERT_TRUE(h.runUntil([&] { return !journal->isClose; }, 2));
    clickAt(tabs->pageButton[5]->rectTransform->gameObject());
    EXPECT_EQ(shown(), std::make_pair(6, 0));
    clickAt(journal->detalButtons[1]->gameObject());
    EXPECT_EQ(shown(), std::make_pair(6, 1));
    clickAt(journal->backButton->gameObject());
    EXPECT_TRUE(h.runUntil([&] { return !journal->isOpen; }, 2)) << "the book's close button";
}

TEST_F(JournalTest, LocksKeepTheBookShutUnlessFirstTypeOverIsSetButLetAnOpenBookClose) {
    makeJournal();
    // Stands in for the game's own check. The hook is a plain function pointer, so the lambda
    // cannot capture anything.
    JournalHooks::battling = [] { return true; };
    journal->Click();
    EXPECT_FALSE(journal->isOpen) << "a higher area holds it shut";
    // Lets one click through the lock. Click uses it up, so a later opening under the lock would
    // need it set again.
    anim().setBool("firstTypeOver", true);
    journal->Click();
    EXPECT_TRUE(journal->isOpen);
    EXPECT_FALSE(anim().getBool("firstTypeOver")) << "Click clears it";
    // A book opened so, still under the lock, closes again: nothing could open it to close it later.
    ASSERT_TRUE(h.runUntil([&] { return !journal->isClose; }, 2));
    journal->Click();
    EXPECT_TRUE(h.runUntil([&] { return !anim().getBool("isOpen"); }, 2)) << "closed under the lock";
    journal->Click();
    h.frames(3);
    EXPECT_FALSE(journal->isOpen) << "and shut, it stays shut";
}

TEST_F(JournalTest, ClosingForACutsceneFadesTheIconAndTheHubClosesTheBook) {
    makeJournal();
    auto* icon = journal->smallNote->getComponent<engine::CanvasGroup>();
    h.runFor(0.6);
    EXPECT_EQ(icon->alpha, 1) << "faded in at start";

    open();
    // An empty hook cannot be called, so its presence is asserted first.
    ASSERT_TRUE(DialogueHooks::closeJournal);
    DialogueHooks::closeJournal();
    EXPECT_FALSE(journal->isOpen);
    h.runFor(0.5);
    EXPECT_FALSE(anim().getBool("isOpen"));
    EXPECT_EQ(icon->alpha, 1) << "the hub closes the book and leaves the icon";

    open();
    journal->DiaNoteClose(true);
    // An open book has to finish closing before the icon starts to fade, so this takes longer than
    // the 0.6 s that suffice further down for a shut book.
    h.runFor(1.0);
    EXPECT_FALSE(journal->isOpen);
    EXPECT_EQ(icon->alpha, 0) << "the icon fades out once the book has closed";
    EXPECT_FALSE(icon->blocksRaycasts);

    journal->DiaNoteFadeIn();
    h.runFor(0.6);
    EXPECT_EQ(icon->alpha, 1);
    journal->DiaNoteClose(true);  // a closed book: the icon fades at once
    h.runFor(0.6);
    EXPECT_EQ(icon->alpha, 0);
}

TEST_F(JournalTest, BackToTheMenuSavesClosesAndLoadsTheMenu) {
    ASSERT_NE(h.engine().instantiate("Fade Overlay"), nullptr);
    makeJournal();
    // A fade request is dropped while another fade runs, so choosing the menu before the fade-in
    // has ended would not load it.
    h.runFor(2.1);  // the overlay's fade-in
    // Set to true so that the false found in the file later must have been written on the way to
    // the menu.
    DataManager::playData.sceneToHere = true;
    open();
    journal->BackToMenu();
    EXPECT_TRUE(journal->warningOpen);
    // Choice 1 leaves for the menu; button 0 is the one that stays in the book.
    journal->BackToMenuSelect(1);
    EXPECT_FALSE(journal->warningOpen);
    EXPECT_FALSE(DataManager::LoadData<PlayData>(DataManager::PlayDataFile)->sceneToHere);
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene()->name() == "Menu"; }, 3));
}

TEST_F(JournalTest, OnPcTheIconIsHiddenOutsideTheJournalTutorial) {
    // Set before the journal is built, so the flag is already there when the icon's visibility is
    // decided.
    DataManager::playData.IsPc = true;
    makeJournal();
    EXPECT_FALSE(journal->smallNote->gameObject().activeSelf());
}
