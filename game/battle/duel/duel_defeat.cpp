// The end of a lost monster duel.
#include "game/battle/duel/duel_defeat.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/battle/duel/duel_dialogue.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/save/data_manager.h"

// Plays out a lost duel as routines that the caller awaits: the monster path is split into a fade,
// a volume reset and a line with a reload, while the debate does its line and reload in one. Both
// wait out a running fade before asking for another.
engine::Routine FadeOutForDefeat() {
    engine::Handle<Fade> fade = Fade::instance();
    if (!fade) co_return;
    co_await Fade::physicsStepsWhileFading(fade);
    // The handle is tested again, since the object may have gone during the wait.
    if (fade) fade->FadeOut(engine::Color::black(), 2);
    co_await Fade::physicsStepsWhileFading(fade);
    co_await engine::seconds(0.75);
}

engine::Routine DebateDefeat() {
    auto line = sayAndWait("禮堂_玩家失敗");
    co_await std::move(line);
    engine::Handle<Fade> fade = Fade::instance();
    co_await Fade::physicsStepsWhileFading(fade);
    if (fade) fade->FadeOutToSameLevel(0.25f);
}

void RestoreMasterVolume() {
    // A muted game is left alone, as the stored volume would make it audible.
    if (!DataManager::settingData.Mute)
        engine::AudioListener::setVolume(DataManager::settingData.AudioListener_volume);
}

engine::Routine DefeatLineAndReload(MonsterRaceType kind) {
    const bool lion = kind == MonsterRaceType::Lion;
    auto line = lion ? sayAndWait("教室_主角失敗") : sayAndWait("主角戰鬥死亡");
    co_await std::move(line);
    co_await engine::seconds(0.5);
    auto& scenes = engine::Engine::current().scenes();
    if (lion)
        scenes.loadScene(kLionDefeatScene);
    else if (engine::Scene* active = scenes.activeScene())
        scenes.loadScene(active->name());
}
