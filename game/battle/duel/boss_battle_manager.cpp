// The debate's rounds: the opening, the opinion rounds, the beams' tug-of-war, the round results, the
// audience's cheer and the win.
#include "game/battle/duel/boss_battle_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/battle/duel/battle_health.h"
#include "game/battle/duel/boss_battle_fighters.h"
#include "game/battle/duel/chapter2_hooks.h"
#include "game/battle/duel/clip_wait.h"
#include "game/battle/duel/duel_defeat.h"
#include "game/battle/duel/duel_dialogue.h"
#include "game/battle/duel/duel_events.h"
#include "game/battle/duel/player_battle.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/trace/game_events.h"
#include "game/foundation/util/random.h"

namespace {

// Runs the debate as a chain of routines in which each round starts the next. Init sets up the
// health and the first PoliticalOpinionPublished, which speaks an opinion and opens the round.
// Settlement closes a round and calls TurnToPlayerRound or TurnToEnemyRound for the next opinion,
// until win or DebateDefeat breaks the chain. Meanwhile fixedUpdate moves and draws the beams.
// Both sides work through shared flags: isPlayerRound, AttackAction and Trigger decide whether the
// beams drift, PlayerRoundEnd whether they are redrawn.
constexpr const char* kCheering = "Audience Cheering Sound";

float stepDuration() {
    return engine::Engine::current().time().fixedDeltaTime();
}

void setScale(const engine::Handle<engine::GameObject>& beam, engine::Vec3 scale) {
    if (beam) beam->transform().setLocalScale(scale);
}

// A missing beam counts as height 0 here and as the origin in positionOf, so the beam code can do
// its sums without testing the handles.
float scaleY(const engine::Handle<engine::GameObject>& beam) {
    return beam ? beam->transform().localScale().y : 0;
}

engine::Vec3 positionOf(const engine::Handle<engine::GameObject>& o) {
    return o ? o->transform().position() : engine::Vec3{};
}

}  // namespace

int DrawOpinion(std::vector<int>& used, int count) {
    // Emptying a full list before the draw leaves a free number, so the loop below can end; this
    // needs `used` to hold only numbers from 1 to count. With 8 of 8 used, the new cycle may open
    // with the number drawn last.
    if (static_cast<int>(used.size()) >= count) used.clear();
    int opinion = Random::Range(1, count + 1);
    while (std::find(used.begin(), used.end(), opinion) != used.end()) opinion = Random::Range(1, count + 1);
    used.push_back(opinion);
    return opinion;
}

// With a 0.02 s step and attackSpeed 5 each step takes 0.004, so beams left alone at 0.5 fall
// below 0.05 after about 2.3 s. At timeCache 4 the extra pull is 0.0004 a step, and it keeps
// growing with the round.
float BeamDrift(float attackFloat, float stepDuration, float attackSpeed, float timeCache) {
    const float pull = timeCache > 3 ? timeCache * 0.0001f : 0;
    return engine::clamp01(attackFloat - stepDuration / attackSpeed - pull);
}

bool BeamRoundOver(float attackFloat) {
    return attackFloat > 0.95f || attackFloat < 0.05f;
}

// Rounds end above 0.95 or below 0.05, so 0.3 only has to tell the two ends apart: 0.96 is won,
// 0.04 is lost.
bool BeamRoundWon(float attackFloat) {
    return attackFloat >= 0.3f;
}

engine::Animator* BossBattleManager::sparkAnimator() const {
    return HitPoint ? HitPoint->getComponent<engine::Animator>() : nullptr;
}

void BossBattleManager::showButton(const engine::Handle<engine::Image>& button, bool shown) {
    if (!button) return;
    button->gameObject().setActive(shown);
    if (!shown) return;
    for (engine::Animator* a : button->gameObject().getComponentsInChildren<engine::Animator>())
        a->setEnabled(true);
}

engine::Routine BossBattleManager::Init() {
    co_await engine::seconds(1);
    PlayerHp = static_cast<float>(BattleHealth());
    // Kept unchanged for ConclusionAfterWinning, which compares it with the health left at the
    // end.
    playerOriHP = PlayerHp;
    playerHpUIList = HealthIcons::list(*this, playerHpUIRow, playerHpUI, PlayerHp);
    enemyHpUIList = HealthIcons::list(*this, enemyHpUIRow, enemyHpUI, EnemyHp);
    kDuelHealth.emit("player", PlayerHp);
    kDuelHealth.emit("rival", EnemyHp);
    // Both icon intros run alongside the opening line; PoliticalOpinionPublished holds the first
    // opinion back while either of their flags is set.
    startRoutine(PlayerUIStuff());
    startRoutine(EnemyUIStuff());
    auto opening = sayAndWait("開場對嗆");
    co_await std::move(opening);
    startRoutine(PoliticalOpinionPublished("Player"));
    if (enemy) enemy->initialized = true;
    if (player) player->initialized = true;
    // Until this is set fixedUpdate returns at once, so no beam is moved or drawn during the
    // opening.
    initialized = true;
}

// The routine receives pointers to this manager's own members, valid only while the manager lives,
// and a handle to it beside them.
engine::Routine BossBattleManager::PlayerUIStuff() {
    return HealthIcons::intro(engine::Handle<engine::Component>(this), &playerHpUIList, &PlayerUIStuffing);
}

engine::Routine BossBattleManager::EnemyUIStuff() {
    return HealthIcons::intro(engine::Handle<engine::Component>(this), &enemyHpUIList, &EnemyUIStuffing);
}

void BossBattleManager::TurnToPlayerRound() {
    PlayerRoundEnd = false;
    startRoutine(PoliticalOpinionPublished("Player"));
}

void BossBattleManager::TurnToEnemyRound() {
    isPlayerRound = false;
    // Settlement reads this count after the volley, so it has to start from zero in each of the
    // rival's rounds.
    if (player) player->HurtCount = 0;
    startRoutine(PoliticalOpinionPublished("Enemy"));
}

// RoundMaster is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the first wait.
engine::Routine BossBattleManager::PoliticalOpinionPublished(std::string RoundMaster) {
    engine::Handle<BossBattleManager> self = this;
    // Captures the handle instead of `this`: if the manager goes away during the intros, the
    // condition turns false and the wait ends.
    auto intros = [self] { return self && (self->PlayerUIStuffing || self->EnemyUIStuffing); };
    co_await engine::physicsStepsWhile(intros);
    if (!self) co_return;
    // A defeat is acted on here and not in Settlement, which goes on to a new opinion even after
    // the player's last hit.
    if (player && player->die) {
        kBattleEnded.emit("debate", "lost");
        auto end = DebateDefeat();
        co_await std::move(end);
        co_return;
    }
    const bool playerRound = RoundMaster == "Player";
    if (!playerRound && RoundMaster != "Enemy") {
        engine::log::error("BossBattleManager: no opinion round for \"{0}\"", RoundMaster);
        co_return;
    }
    PoliticalOpinionNumber = playerRound ? DrawOpinion(usedPoliticalOpinionList_Player, 8)
                                         : DrawOpinion(usedPoliticalOpinionList_BOSS, 7);
    auto line =
        sayAndWait((playerRound ? "主角攻擊-" : "高雲生攻擊-") + std::to_string(PoliticalOpinionNumber));
    co_await std::move(line);
    if (!self) co_return;
    if (!playerRound) {
        showButton(DefImage, true);
        if (enemy) enemy->AttackStart();
        // The beams' clock is cleared in the rival's round, so the next player's round begins
        // without the extra pull of BeamDrift.
        TimeCache = 0;
        Trigger = false;
        kDebateRound.emit("rival", PoliticalOpinionNumber);
        co_return;
    }
    // Must come before isPlayerRound is set: the old value, 0 at first or past an end after a
    // settled round, would count as a finished round in fixedUpdate.
    AttackFloat = 0.5f;
    showButton(AtkImage, true);
    if (engine::Animator* a = player ? player->anim() : nullptr) a->setBool("Attack", true);
    if (engine::Animator* a = enemy ? enemy->anim() : nullptr) a->setBool("Lazer", true);
    engine::Animator* spark = sparkAnimator();
    if (spark) spark->setBool("Play", true);
    isPlayerRound = true;
    engine::Handle<engine::SpriteRenderer> hit = HitPoint;
    // Without a spark the condition holds at once, so the round does not wait for a sprite that
    // cannot appear.
    auto sparkShown = [hit] { return !hit || static_cast<bool>(hit->sprite); };
    auto wait = untilOrClipEnds(sparkShown, spark, "Play", "The beams wait for the spark between them");
    co_await std::move(wait);
    if (!self) co_return;
    // The drift starts only now, once the wait for the spark is over.
    AttackAction = true;
    Trigger = false;
    kDebateRound.emit("player", PoliticalOpinionNumber);
}

// At 0.5 the player's beam is scaled to 0.45 by 0.825 and the rival's to 0.225 by 0.6, with the
// spark about halfway between them. The random upper limits and the offset of up to 0.015 are
// drawn anew on each call, so the spark trembles, and so do the beam lengths near the rival's end.
void BossBattleManager::setBeams(float attackFloat) {
    const float top = Random::Range(0.95f, 1.0f);
    const float reach = engine::clamp(attackFloat, 0.05f, top);
    setScale(PlayerPoint, {reach * 0.9f, engine::lerp(1, 0.65f, attackFloat), 1});
    setScale(EnemyPoint,
             {(1 - engine::clamp(attackFloat, 0.05f, Random::Range(0.95f, 1.0f))) * 0.45f, 0.6f, 1});
    if (!HitPoint) return;
    const float at =
        engine::clamp(attackFloat + Random::Range(-0.015f, 0.015f), 0.05f, Random::Range(0.95f, 1.0f));
    const engine::Vec3 from = positionOf(PlayerPoint), to = positionOf(EnemyPoint);
    HitPoint->transform().setPosition(from + (to - from) * at);
}

void BossBattleManager::fixedUpdate() {
    if (!initialized) return;
    if (BeamRoundOver(AttackFloat) && !Trigger && isPlayerRound) startRoutine(Settlement());
    if (isPlayerRound && !Trigger && AttackAction) {
        AttackFloat = BeamDrift(AttackFloat, stepDuration(), AttackSpeed, TimeCache);
        TimeCache += stepDuration();
    }
    // Stops while PlayerRoundEnd is set, or it would overwrite the scales that BeamsFinish gives
    // the beams.
    if (!PlayerRoundEnd) setBeams(AttackFloat);
    const float timeScale = engine::Engine::current().time().timeScale;
    if (timeScale > SpeedCache) {
        SpeedCache = timeScale + 2;
        AttackSpeed = static_cast<float>(Random::Range(5, 7));
    }
}

void BossBattleManager::stopBeams() {
    if (engine::Animator* a = player ? player->anim() : nullptr) a->setBool("Attack", false);
    if (engine::Animator* a = enemy ? enemy->anim() : nullptr) a->setBool("Lazer", false);
}

void BossBattleManager::cheer() {
    if (globalAudioPlayer) globalAudioPlayer->PlayAudio(kCheering);
    startRoutine(AudienceRandomShake());
}

// Carries AttackFloat past its usual 0 to 1 range so the winning beam overshoots. With a 0.02 s
// step it moves 0.12 at a time: from 0.96 through 1.08, 1.20, 1.32 and 1.44 to 1.45. The last step
// lands exactly on `end`, which the loop's != test relies on.
engine::Routine BossBattleManager::BeamsFinish(bool playerWon) {
    engine::Handle<BossBattleManager> self = this;
    const float end = playerWon ? 1.45f : -0.25f;
    while (self && AttackFloat != end) {
        const float step = 6 * stepDuration();
        AttackFloat =
            std::abs(end - AttackFloat) <= step ? end : AttackFloat + (end > AttackFloat ? step : -step);
        const engine::Vec3 p = positionOf(PlayerPoint), e = positionOf(EnemyPoint);
        if (playerWon) {
            // The height is multiplied into its own previous value by a factor below 1, about 0.7
            // at 1.45, so the beam thins as it lengthens.
            setScale(PlayerPoint,
                     {AttackFloat * 0.9f, (AttackFloat - 0.15f) * 0.45f * 1.2f * scaleY(PlayerPoint), 1});
            setScale(EnemyPoint, {0, 0, 0});
            if (HitPoint) HitPoint->transform().setPosition(e + p * (1 - AttackFloat));
        } else {
            setScale(PlayerPoint, {0, 0, 0});
            setScale(EnemyPoint,
                     {(1 - AttackFloat) * 0.45f, (1 - AttackFloat) * 0.225f * 1.2f * scaleY(EnemyPoint), 1});
            if (HitPoint) HitPoint->transform().setPosition(p + e * AttackFloat);
        }
        co_await engine::nextPhysicsStep();
    }
}

engine::Routine BossBattleManager::Settlement() {
    engine::Handle<BossBattleManager> self = this;
    // Set before the first wait, so that later physics steps neither drift the beams nor start a
    // second Settlement.
    Trigger = true;
    PlayerRoundEnd = true;
    showButton(AtkImage, false);
    showButton(DefImage, false);
    engine::Animator* spark = sparkAnimator();
    if (isPlayerRound) {
        const bool won = BeamRoundWon(AttackFloat);
        auto finish = BeamsFinish(won);
        co_await std::move(finish);
        if (!self) co_return;
        // Fetched again because the spark may have been destroyed while BeamsFinish was waiting,
        // which would leave the earlier pointer dangling.
        spark = sparkAnimator();
        if (!won) {
            if (player) player->Hurt(1);
            stopBeams();
            if (spark) spark->setBool("Play", false);
            auto line = sayAndWait("高雲生反擊-" + std::to_string(PoliticalOpinionNumber));
            co_await std::move(line);
            if (!self) co_return;
            cheer();
            co_await engine::seconds(1);
            AttackAction = false;
            stopBeams();
            TurnToEnemyRound();
            co_return;
        }
        if (engine::Animator* a = player ? player->anim() : nullptr) a->setBool("Attack", false);
        if (enemy) enemy->PlayAudio("Boss Hit by Laser Sound");
        if (engine::Animator* a = enemy ? enemy->anim() : nullptr) a->setBool("Lazer", false);
        if (enemy) enemy->Hurt();
        if (spark) spark->setBool("Play", false);
        rivalLosesAPoint();
        co_await engine::seconds(1);
        auto line = sayAndWait("高雲生無言");
        co_await std::move(line);
        if (!self) co_return;
        // Tested after the line, so the rival's last point still gets its reaction. Trigger stays
        // set after win, which keeps fixedUpdate from settling the round again.
        if (EnemyHp <= 0) {
            win();
            co_return;
        }
        AttackAction = false;
        stopBeams();
        TurnToEnemyRound();
        co_return;
    }
    // One hit is enough to lose the reply: the rival keeps his health, but the next round is the
    // player's either way.
    if (player && player->HurtCount > 0) {
        co_await engine::seconds(1);
        auto line = sayAndWait("主角無言");
        co_await std::move(line);
        if (!self) co_return;
        stopBeams();
        TurnToPlayerRound();
        co_return;
    }
    auto line = sayAndWait("主角反擊-" + std::to_string(PoliticalOpinionNumber));
    co_await std::move(line);
    if (!self) co_return;
    cheer();
    co_await engine::seconds(0.75);
    if (!self) co_return;
    if (enemy) enemy->Hurt();
    rivalLosesAPoint();
    co_await engine::seconds(0.75);
    if (!self) co_return;
    if (EnemyHp <= 0) {
        win();
        co_return;
    }
    stopBeams();
    TurnToPlayerRound();
}

void BossBattleManager::rivalLosesAPoint() {
    EnemyHp -= 1;
    HealthIcons::update(enemyHpUIList, EnemyHp);
    kDuelHealth.emit("rival", EnemyHp);
}

void BossBattleManager::win() {
    kBattleEnded.emit("debate", "won");
    if (plot_Hall)
        startRoutine(Chapter2Hooks::HallBattleFinished(*plot_Hall));
    else
        engine::log::error(
            "BossBattleManager on \"{0}\": the debate is won, but no hall director (plot_Hall) "
            "takes over",
            name());
    // Runs whether or not a hall director was found, so the achievements do not depend on it.
    ConclusionAfterWinning();
}

void BossBattleManager::ConclusionAfterWinning() {
    // Starting and ending at 3 with the school boss flag set reports both achievements; starting
    // and ending at 5 reports only the first.
    if (PlayerHp != playerOriHP) return;
    AchievementController::ReportAchievement("Tessaloom.BeatCH2Gao_WithoutDamage", 100);
    if (playerOriHP != 3 || !PlayerBattle::beatSchoolBoss_WithoutDamageAtLowestSupport) return;
    engine::log::info("Beat School Boss & Gao - Without Damage at Lowest Support !!");
    AchievementController::ReportAchievement("Tessaloom.BeatThroughCH2_WithoutDamage", 100);
}

engine::Routine BossBattleManager::AudienceRandomShake() {
    const float length = globalAudioPlayer ? globalAudioPlayer->AudioLength(kCheering) : 0;
    // The list is copied and the manager is not touched after this point, so the shaking can go on
    // even if the manager is destroyed meanwhile.
    const std::vector<engine::Handle<engine::GameObject>> people = People;
    auto& engine = engine::Engine::current();
    for (const auto& spectator : people) {
        // Each delay counts from the moment the previous spectator was done, so the shake spreads
        // through the hall instead of starting everywhere at once.
        const double moment = engine.gameTimeNow() + Random::Range(0.0f, 0.02f);
        while (engine.gameTimeNow() < moment) co_await engine::endOfFrame();
        if (spectator) Chapter2Hooks::AudienceShake(*spectator, length);
    }
}

void BossBattleManager::reflect(engine::TypeBuilder<BossBattleManager>& t) {
    using M = BossBattleManager;
    t.field("player", &M::player)
        .field("enemy", &M::enemy)
        .field("plot_Hall", &M::plot_Hall)
        .field("AtkImage", &M::AtkImage)
        .field("DefImage", &M::DefImage)
        .field("PlayerPoint", &M::PlayerPoint)
        .field("EnemyPoint", &M::EnemyPoint)
        .field("HitPoint", &M::HitPoint)
        .field("playerHpUI", &M::playerHpUI)
        .field("enemyHpUI", &M::enemyHpUI)
        .field("playerHpUIRow", &M::playerHpUIRow)
        .field("enemyHpUIRow", &M::enemyHpUIRow)
        .field("EnemyHp", &M::EnemyHp)
        .field("People", &M::People)
        .field("globalAudioPlayer", &M::globalAudioPlayer)
        .method("Init", &M::Init)
        .method("TurnToPlayerRound", &M::TurnToPlayerRound)
        .method("TurnToEnemyRound", &M::TurnToEnemyRound)
        .method("ConclusionAfterWinning", &M::ConclusionAfterWinning);
}

ENGINE_REGISTER_COMPONENT(BossBattleManager)
