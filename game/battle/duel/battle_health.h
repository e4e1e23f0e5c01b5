// The battle health, the number of health points with which the player enters every chapter-2 duel, and
// PlayerAddHpTip, the small notice that shows it when it has just grown: another script fires the notice's
// animator (trigger "Trigger") and raises its alpha, the clip writes the number (UpdatePlayerHpText) and
// plays the coin sound (PlayAudio_CoinFilp), and the notice fades out 3 s after the last write.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

// 2 + PlayData.NewSquareStudnet_AddHp + PlayData.Cupid_IncreasedHealth + PlayData.TeachEnemyAI_TeachClear,
// read afresh at each call and not clamped.
int BattleHealth();

class PlayerAddHpTip : public engine::Component {
  public:
    engine::Handle<engine::Text> PlayerHpText;
    engine::Handle<engine::CanvasGroup>
        alpha;            // the group on the text's parent, found when the notice starts
    float TimeCache = 0;  // game time at which the notice starts to fade
    bool close = false;   // the fade-out runs
    bool t = false;       // a fade-out is pending
    bool inT = false;     // keep the text's own value until the first write
    bool twice = false;   // show the health before the last rise first

    engine::AudioSource* audioSource();

    void UpdatePlayerHpText();
    void PlayAudio_CoinFilp();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<PlayerAddHpTip>& t);

  private:
    engine::Sibling<engine::AudioSource> _audioSource{this};
};
