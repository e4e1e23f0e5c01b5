// The journal stays shut while a dialogue runs, while either player controller is held still and while a
// duel runs; the areas above the journal tell it so through its hooks.
#include <gtest/gtest.h>

#include <functional>

#include "engine/testing/harness.h"
#include "game/battle/duel/battle_scene_manager.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/player_second.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/story/game_main.h"

namespace {

struct Lock {
    const char* what;
    std::function<void(engine::test::Harness&)> hold;  // empty: nothing holds the book
};

}  // namespace

TEST(JournalLock, EachLockKeepsTheBookShutAndWithoutOneItOpens) {
    const Lock locks[] = {
        {"nothing", {}},
        {"a dialogue",
         [](auto& h) { h.engine().createObject("Hub")->template addComponent<GameMain>()->charting = true; }},
        {"the first chapter's player",
         [](auto& h) {
             h.engine().createObject("Player")->template addComponent<Player_n>()->AnimPlaying = true;
         }},
        {"the later chapters' player",
         [](auto& h) {
             h.engine().createObject("Player")->template addComponent<Player_Second>()->AnimPlaying = true;
         }},
        {"a duel", [](auto&) { BattleSceneManager::isBattling = true; }},
    };
    for (const Lock& lock : locks) {
        engine::test::Harness h;
        ASSERT_TRUE(h.loadScene("Placeholder"));
        ASSERT_NE(h.engine().instantiate("Journal"), nullptr);
        h.frame();
        engine::Handle<NoteButton> journal = NoteButton::current();
        ASSERT_TRUE(journal);
        if (lock.hold) lock.hold(h);
        journal->Click();
        EXPECT_EQ(journal->isOpen, !lock.hold) << lock.what;
        BattleSceneManager::isBattling = false;
    }
}
