// The rainbow class's door.
#include "game/chapter1/tree/rainbow_door.h"

#include "game/chapter1/steps/scene_steps.h"
#include "game/exploration/player/player_n.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/story/dialogue_steps.h"

// A press that is not refused starts one routine, which marks the door busy through trigger, locks
// the player and then waits on the walk, the dialogues and the answer in turn. Only a no undoes
// both marks; after a yes they stay set while the fade leads to the next scene.
void NextLevel::start() {
    if (Player) Player->setInt("Direction", 1);
}

void NextLevel::onMouseDown() {
    // Gripping a child does not matter here: the corridor has none.
    if (ch1::clickRefused(player.get(), trigger, false)) return;
    startRoutine(nextLevel());
}

engine::Routine NextLevel::nextLevel() {
    trigger = true;
    const engine::Handle<Player_n> p = player;
    if (p) p->AnimPlaying = true;
    if (!inputz && p) {
        // The walk in progress has to end before the one to the door step begins, or two walks
        // would move the player together.
        p->ChangeToCurrentPos();
        co_await ch1::untilStill(p);
        co_await ch1::walkTo(p, kDoorStep);
        if (p) p->DirectionSet(transform().position());
    }
    co_await story::playDialogue("彩虹門");
    co_await story::askQuestion("進入彩虹班");
    if (!story::answer()) {
        co_await story::playDialogue("彩虹門N");
        trigger = false;
        if (p) p->AnimPlaying = false;
        co_return;
    }
    co_await story::playDialogue("彩虹門Y");
    co_await engine::seconds(0.25);
    if (const engine::Handle<Fade> fade = Fade::instance()) fade->FadeOutToNextLevel(0.25f);
}

void NextLevel::reflect(engine::TypeBuilder<NextLevel>& t) {
    t.field("Player", &NextLevel::Player)
        .field("player", &NextLevel::player)
        .field("inputz", &NextLevel::inputz);
}

ENGINE_REGISTER_COMPONENT(NextLevel)
