// BossBattleManager: the hall debate against the rival Gao, fought as a duel. After an opening exchange the
// rounds alternate. In the player's round the player states an opinion and both fire beams: presses push
// the point where they meet towards the rival while it drifts back by itself; reaching the rival's end
// costs the rival a point, letting it reach the player's end costs the player one. In the rival's round the
// rival states an opinion and fires a volley of light balls (BossBattle_Enemy); a volley without a single
// hit lets the player answer and costs the rival a point. Each result is followed by a line and a cheer
// that sets the audience shaking. At the rival's last point the hall director takes over; when the
// player's health is gone the hall reloads.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "game/battle/duel/health_icons.h"

class BossBattle_Player;
class BossBattle_Enemy;
class AudioPlayer;

// The next opinion of a side that has `count` of them (1 to count): none repeats until all have been used,
// then the list starts afresh.
int DrawOpinion(std::vector<int>& used, int count);
// The beams' meeting point after one physics step of drift, within 0 to 1: the whole range takes
// `attackSpeed` seconds, and after 3 s of live beams `timeCache` / 10000 more is pulled every step.
float BeamDrift(float attackFloat, float stepDuration, float attackSpeed, float timeCache);
// Whether a meeting point ends the player's round (beyond 0.95 or below 0.05).
bool BeamRoundOver(float attackFloat);
// Whether the player won the beams that ended at this point (at 0.3 or more).
bool BeamRoundWon(float attackFloat);

class BossBattleManager : public engine::Component {
  public:
    engine::Handle<BossBattle_Player> player;
    engine::Handle<BossBattle_Enemy> enemy;
    engine::Handle<engine::GameObject> plot_Hall;  // the hall director's object
    bool isPlayerRound = false;
    engine::Handle<engine::Image> AtkImage, DefImage;  // the attack and defence buttons
    float AttackFloat = 0;  // the beams' meeting point: 0 at the player's end, 1 at the rival's
    float AttackSpeed = 5;
    float SpeedCache = 0;
    bool AttackAction = false;
    int PoliticalOpinionNumber = 0;
    bool Trigger = false;
    bool PlayerRoundEnd = false;
    std::vector<int> usedPoliticalOpinionList_Player, usedPoliticalOpinionList_BOSS;
    engine::Handle<engine::GameObject> PlayerPoint, EnemyPoint;  // the beams, drawn by their scales
    engine::Handle<engine::SpriteRenderer> HitPoint;             // the spark where the beams meet
    engine::TemplateRef playerHpUI, enemyHpUI;                   // the health icons
    engine::Handle<engine::GameObject> playerHpUIRow, enemyHpUIRow;
    IconList playerHpUIList, enemyHpUIList;
    bool PlayerUIStuffing = false, EnemyUIStuffing = false;
    float PlayerHp = 0, playerOriHP = 0;
    float EnemyHp = 5;
    float TimeCache = 0;
    bool initialized = false;
    std::vector<engine::Handle<engine::GameObject>> People;  // the hall's spectators
    engine::Handle<AudioPlayer> globalAudioPlayer;

    engine::Routine Init();
    void TurnToPlayerRound();
    void TurnToEnemyRound();
    engine::Routine PoliticalOpinionPublished(std::string RoundMaster);
    engine::Routine Settlement();
    engine::Routine AudienceRandomShake();
    engine::Routine PlayerUIStuff();
    engine::Routine EnemyUIStuff();
    void ConclusionAfterWinning();

    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<BossBattleManager>& t);

  private:
    void showButton(const engine::Handle<engine::Image>& button, bool shown);
    void setBeams(float attackFloat);
    void stopBeams();
    void cheer();
    // The rival's health falls by a point, on his icons and to the listeners.
    void rivalLosesAPoint();
    void win();
    engine::Animator* sparkAnimator() const;
    engine::Routine BeamsFinish(bool playerWon);
};
