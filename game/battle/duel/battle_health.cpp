// The battle health and its notice.
#include "game/battle/duel/battle_health.h"

#include <string>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/where.h"

// Adds three saved bonuses to a base of 2, so bonuses of 1, 0 and 1 give 4, and drives the notice
// that displays the sum. A write of the number sets a deadline on the game clock; update watches
// for it and then lowers the alpha of the group found in start. Waiting and fading are separate
// flags, so a write during a fade arms a new deadline without halting the fade.
int BattleHealth() {
    const PlayData& data = DataManager::playData;
    return 2 + data.NewSquareStudnet_AddHp + data.Cupid_IncreasedHealth + data.TeachEnemyAI_TeachClear;
}

engine::AudioSource* PlayerAddHpTip::audioSource() {
    return _audioSource.get();
}

void PlayerAddHpTip::start() {
    if (!PlayerHpText) {
        engine::log::error("{0}: the notice has no text (PlayerHpText)", where(*this));
        return;
    }
    if (engine::Transform* parent = PlayerHpText->transform().parent())
        alpha = parent->gameObject().getComponent<engine::CanvasGroup>();
    if (!inT) PlayerHpText->setText(std::to_string(BattleHealth()));
}

void PlayerAddHpTip::UpdatePlayerHpText() {
    const int health = BattleHealth();
    if (PlayerHpText) PlayerHpText->setText(std::to_string(health));
    TimeCache = static_cast<float>(engine::Engine::current().time().time) + 3;
    t = true;
    // With a health of 4 this shows 3, and the repeat half a second later shows 4. The cleared
    // flag keeps that repeat out of this branch, and the repeat also moves the deadline to 3 s
    // after itself.
    if (twice) {
        if (PlayerHpText) PlayerHpText->setText(std::to_string(health - 1));
        invoke("UpdatePlayerHpText", 0.5f);
        twice = false;
    }
}

void PlayerAddHpTip::PlayAudio_CoinFilp() {
    if (engine::AudioSource* source = audioSource()) source->play();
}

void PlayerAddHpTip::update() {
    if (engine::Engine::current().time().time >= TimeCache && t) {
        close = true;
        t = false;
    }
    if (!close) return;
    if (alpha && alpha->alpha > 0) {
        // A step per update, not per second: from 1 the fade takes about 20 updates. The last step
        // may land slightly below 0, which the other branch then corrects.
        alpha->alpha -= 0.05f;
    } else {
        if (alpha) alpha->alpha = 0;
        close = false;
    }
}

void PlayerAddHpTip::reflect(engine::TypeBuilder<PlayerAddHpTip>& t) {
    t.field("PlayerHpText", &PlayerAddHpTip::PlayerHpText)
        .field("inT", &PlayerAddHpTip::inT)
        .field("twice", &PlayerAddHpTip::twice)
        .method("UpdatePlayerHpText", &PlayerAddHpTip::UpdatePlayerHpText)
        .method("PlayAudio_CoinFilp", &PlayerAddHpTip::PlayAudio_CoinFilp);
}

ENGINE_REGISTER_COMPONENT(PlayerAddHpTip)
