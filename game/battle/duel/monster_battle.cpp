// The monster side of the duel: the kinds, the attack timer, the lion's patterns, the blows' events, the
// tutorial and the win sequence.
#include "game/battle/duel/monster_battle.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/engine.h"
#include "game/battle/duel/battle_scene_manager.h"
#include "game/battle/duel/clip_wait.h"
#include "game/battle/duel/duel_dialogue.h"
#include "game/battle/duel/duel_events.h"
#include "game/battle/duel/player_battle.h"
#include "game/battle/platform_controller.h"
#include "game/exploration/camera/player_camera.h"
#include "game/foundation/popup/obj_get_dia.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/random.h"

namespace {

// Runs the monster's half of a duel between Init and Exit. fixedUpdate counts the timer up to
// `range` and starts a blow, which sets animator parameters; the check methods then settle whether
// it hits or is blocked, and AttackAnimEnd frees the monster for the next one. AttackCold spans
// that whole course. Damage to the monster comes in through Hurt, and ExitBattle plays the win and
// closes the duel through the hub. The lion differs in that each blow's pattern and cooldown are
// drawn from a memory of its earlier ones.
constexpr engine::Color kHurtTint{1, 0.5f, 0.5f, 1};
// The roar's name in the monster's own table of sounds (PlayAudio), not a sound player's.
constexpr const char* kLionRoar = "LionRoa";

}  // namespace

// Gao has no values here, so callers must deal with an empty result; Init falls back to zeros.
std::optional<MonsterKindData> MonsterKind(MonsterRaceType type) {
    switch (type) {
        case MonsterRaceType::CrowMan:
            return MonsterKindData{4, 0.7f, 3.2f, 0};
        case MonsterRaceType::MoonMoon:
            return MonsterKindData{4, 0.25f, 2.3f, -0.21f};
        case MonsterRaceType::Lion:
            return MonsterKindData{10, 0.1f, 1, -0.21f};
        case MonsterRaceType::Gao:
            break;
    }
    return std::nullopt;
}

// Picks the lion's next blow and updates the memory `m` that shapes later picks. Above 5 HP it
// switches between a plain blow and a roar; the first pick at 5 or less enters stage 2, and later
// picks use the round numbers.
LionPatternChoice ChooseLionPattern(LionPatternMemory& m, float HP) {
    LionPatternChoice choice;
    if (HP > 5 || (m.FireTrigger && m.normalCount >= 2)) {
        choice.normalCold = Random::Range(1.0f, 2.0f);
        m.RoundCache = Random::Range(0, 2);
        // Trigger1 bars pattern 1 from coming twice running: after it the next pick here is a
        // roar, which clears the mark.
        if (m.RoundCache == 1 && !m.Trigger1) {
            choice.lionAttack = 1;
            m.Trigger1 = true;
        } else {
            choice.roar = true;
            choice.lionAttack = 0;
            m.Trigger1 = false;
        }
        return choice;
    }
    // Happens once per memory: a lion at 5 HP gets pattern 2 with no cooldown, and both caches
    // start from 2.
    if (!m.FireTrigger) {
        m.FireTrigger = true;
        choice.normalCold = 0;
        m.RoundCache = m.RoundCache2 = 2;
        choice.enterStage2 = true;
        choice.lionAttack = 2;
        return choice;
    }
    choice.normalCold = Random::Range(0.5f, 1.5f);
    // Kept because RoundCache is overwritten below, and the count of repeated 0 rounds needs the
    // old value.
    const int previous = m.RoundCache;
    // After round 1 the draw gives 0 or 2, so 1 does not follow itself: a draw of -1 becomes 0,
    // the others 2.
    if (m.RoundCache2 == 1 && !m.Trigger1) {
        m.RoundCache2 = (Random::Range(-1, 2) < 0 ? -1 : 1) + 1;
        m.Trigger1 = true;
    } else if (m.RoundCache2 == 2 && !m.Trigger2) {
        m.RoundCache2 = Random::Range(0, 2);
        m.Trigger2 = true;
    } else {
        // The free draw clears both marks, so the narrower draws after 1 and 2 can apply again.
        m.RoundCache2 = Random::Range(0, 4);
        m.Trigger1 = m.Trigger2 = false;
    }
    // Counts 0 rounds that follow a 0 round. Other rounds in between do not reset the count.
    if (m.RoundCache2 == 0 && previous == 0) ++m.normalCount;
    // With three 0 rounds in a row the count reaches 2 at the third, which is then redrawn from 1
    // upwards before it is used.
    if (m.normalCount >= 2) {
        m.normalCount = 0;
        m.RoundCache2 = Random::Range(1, 3);
    }
    m.RoundCache = m.RoundCache2;
    // Round 0 is a roar followed by pattern 3 or 0; any other round number is the pattern itself.
    if (m.RoundCache == 0) {
        choice.roar = true;
        choice.lionAttack = Random::Range(0, 10) < 5 ? 3 : 0;
    } else {
        choice.lionAttack = m.RoundCache;
    }
    return choice;
}

engine::Animator* MonsterBattle::anim() {
    return _anim.get();
}

engine::AudioSource* MonsterBattle::audioSource() {
    return _audioSource.get();
}

engine::AudioSource* MonsterBattle::fireAudioSource() {
    return _fireAudioSource.get();
}

void MonsterBattle::start() {
    playerCam = PlayerCamera::onMainCamera();
    // The fire has its own source on the first child, so the roar's pitch changes do not touch it.
    if (transform().childCount() > 0)
        _fireAudioSource = transform().child(0)->gameObject().getComponent<engine::AudioSource>();
    if (engine::Animator* a = anim()) {
        // Nothing animates until Init switches the animator on.
        a->setEnabled(false);
        a->setController(PlatformController(AnimController_Mobil, AnimController_Pc));
    }
}

// Resets the duel's state for a kind, then, in the tutorial only, waits 1 s and opens the first
// dialogue.
engine::Routine MonsterBattle::Init(MonsterRaceType Type) {
    initialized = true;
    // Holds the attack timer back until the icons' intro has finished.
    UIStuffing = true;
    if (engine::Animator* a = anim()) a->setEnabled(true);
    monsterType = Type;
    // The tutorial marks are only ever cleared here, so a later save point or the lion ends the
    // lessons.
    if (DataManager::playData.SavePoint > 0 || Type == MonsterRaceType::Lion) Teach = Teach2 = false;
    DontAttack = false;
    if (engine::Animator* a = anim()) {
        a->setBool("Attack", false);
        a->setFloat("Type", static_cast<float>(static_cast<int>(Type)));
    }
    timer = 0;
    AttackCold = Defense = false;
    // A kind without values fights with 0 HP and no delays.
    const MonsterKindData kind = MonsterKind(Type).value_or(MonsterKindData{0, 0, 0, 0});
    HP = kind.HP;
    StartCold = kind.StartCold;
    NormalCold = kind.NormalCold;
    // Only the height depends on the kind; x stays where it was placed.
    transform().setPosition({transform().position().x, kind.bodyY, 0});
    // The first blow waits for StartCold; fixedUpdate changes to NormalCold after it.
    range = StartCold;
    HpUIList = HealthIcons::list(*this, HpUIRow, HpUI, HP);
    if (!Teach) co_return;
    co_await engine::seconds(1);
    if (GameMain* hub = GameMain::instance()) hub->ObjDialogSet("戰鬥初始");
}

void MonsterBattle::fixedUpdate() {
    // The timer stands still, without being reset, while a dialogue runs or either side's icons
    // are still coming in.
    if (!initialized || dialogueRunning() || UIStuffing || (playerBattle && playerBattle->UIStuffing)) return;
    if (DontAttack) {
        // Held at 0, so a full `range` passes after the hold ends.
        timer = 0;
    } else if (timer <= range) {
        timer += engine::Engine::current().time().fixedDeltaTime();
    } else {
        timer = 0;
        // Read before AttackStart, so a cooldown the lion draws for this blow takes effect when
        // the timer next runs out.
        range = NormalCold;
        AttackStart();
    }
}

void MonsterBattle::AttackStart() {
    // A timer that runs out during a blow is dropped, not queued; the next try comes a full
    // `range` later.
    if (AttackCold) return;
    AttackCold = true;
    if (monsterType == MonsterRaceType::Lion) {
        startRoutine(LionAttackStart());
        return;
    }
    if (engine::Animator* a = anim()) a->setBool("Attack", true);
    // Counts the hits of this one blow, from which AttackEndRoutine judges the tutorial.
    TeachAttackCount = 0;
    // The timer runs on through the death clip, whose state takes no blow.
    if (HP > 0) kDuelAttack.emit(MonsterRaceTypeName(monsterType), 0);
}

// Waits for the idle state before choosing, so the pattern does not change under a clip still
// playing.
engine::Routine MonsterBattle::LionAttackStart() {
    engine::Handle<engine::Animator> a = anim();
    auto notIdle = [a] { return a && !a->currentStateInfo(0).isName("MonsterBattleIdle"); };
    co_await engine::physicsStepsWhile(notIdle);
    // A duel that ended meanwhile takes no blow into the next one.
    if (!initialized || !a) co_return;
    a->setBool("Attack", true);
    TeachAttackCount = 0;
    lionPatternChoice();
}

// Turns one pick into animator parameters, the next cooldown and, for a roar, a delayed start.
void MonsterBattle::lionPatternChoice() {
    const LionPatternChoice choice = ChooseLionPattern(lion, HP);
    NormalCold = choice.normalCold;
    engine::Animator* a = anim();
    if (choice.enterStage2 && a) a->setFloat("Stage", 1);
    // LionAttackStart has just set Attack; a roar takes it back, and RoarEnd sets it again after
    // 0.3 s, by when LionAttack holds the pattern.
    if (choice.roar) {
        if (a) a->setBool("Attack", false);
        PlayAudio(kLionRoar);
        invoke("RoarEnd", 0.3f);
    }
    if (a) a->setFloat("LionAttack", static_cast<float>(choice.lionAttack));
    if (HP > 0) kDuelAttack.emit(MonsterRaceTypeName(monsterType), choice.lionAttack);
}

void MonsterBattle::RoarEnd() {
    if (engine::Animator* a = anim()) a->setBool("Attack", true);
}

// Shared by the light and heavy blows. A defended blow costs no health and leaves TeachAttackCount
// alone, which is what the tutorial counts as success.
void MonsterBattle::strike(float damage, int defenseSuccess) {
    if (!playerBattle) return;
    if (playerBattle->Defense) {
        // The number, 1 for a light blow and 2 for a heavy one, lets the player's animator tell
        // them apart.
        if (engine::Animator* a = playerBattle->anim()) a->setInt("DefenseSuccess", defenseSuccess);
        kDuelBlock.emit("player");
        return;
    }
    playerBattle->Hurt(damage);
    ++TeachAttackCount;
}

void MonsterBattle::AttackCheck() {
    strike(0.5f, 1);
}

void MonsterBattle::HeavyAttackCheck() {
    strike(1, 2);
}

// Does not go through strike, so neither the Defense test nor the tutorial count happens here.
void MonsterBattle::GoatAttack() {
    if (playerBattle) playerBattle->GoatHurt();
}

void MonsterBattle::SnakeFire() {
    // Set whether or not the fire is blocked; FireEnd takes it back.
    FireAttacking = true;
    if (!playerBattle) return;
    if (playerBattle->Defense) {
        playerBattle->DefFire();
        kDuelBlock.emit("player");
    } else {
        // Started on the monster, so this method returns while the fire's damage runs on.
        startRoutine(playerBattle->HurtFire());
    }
}

// The fire's start; nothing reads the mark.
void MonsterBattle::Ffffire() {}

void MonsterBattle::FireEnd() {
    FireAttacking = false;
}

void MonsterBattle::AttackAnimEnd() {
    startRoutine(AttackEndRoutine());
}

engine::Routine MonsterBattle::AttackEndRoutine() {
    // Opens the way for the next AttackStart.
    AttackCold = false;
    if (engine::Animator* a = anim()) a->setBool("Attack", false);
    if (Teach) {
        if (GameMain* hub = GameMain::instance()) {
            // One hit is enough to fail the lesson; the monster then attacks again and the lesson
            // is judged anew.
            if (TeachAttackCount > 0) {
                hub->ObjDialogSet("戰鬥教學結算_失敗");
            } else {
                hub->ObjDialogSet("戰鬥教學結算_成功");
                // Holds the monster back while the player learns to strike; Hurt releases it.
                DontAttack = true;
                startRoutine(AttackButtonLesson());
            }
        }
    }
    co_await engine::endOfFrame();
}

// Waits out the praise, enables the attack button and holds the lesson open until the player
// attacks.
engine::Routine MonsterBattle::AttackButtonLesson() {
    auto lesson = waitDialogue();
    co_await std::move(lesson);
    if (!playerBattle) co_return;
    if (engine::Animator* button = playerBattle->attackButton()) button->setEnabled(true);
    engine::Handle<PlayerBattle> player = playerBattle;
    auto notYet = [player] { return player && !player->Attack; };
    co_await engine::physicsStepsWhile(notYet);
    // Later blows are no longer judged. Teach2 stays set for the reply in Hurt and the tutorial's
    // win.
    Teach = false;
    timer = 0;
    // Makes the next blow come about half a second after DontAttack is lifted.
    range = 0.5f;
}

void MonsterBattle::DefenseStart() {
    Defense = true;
}

void MonsterBattle::DefenseEnd() {
    Defense = false;
}

void MonsterBattle::setSpriteColor(engine::Color color) {
    // The kinds' bodies are the monster's children; the one shown takes the tint.
    for (engine::SpriteRenderer* s : gameObject().getComponentsInChildren<engine::SpriteRenderer>())
        s->color = color;
}

void MonsterBattle::BackColor() {
    setSpriteColor(engine::Color::white());
}

// Takes the damage unless the monster defends; a block changes neither health nor icons.
void MonsterBattle::Hurt(float damage) {
    engine::Animator* a = anim();
    if (Defense) {
        if (a) a->play("Lion_DefenseSuccessful");
        kDuelBlock.emit("monster");
        return;
    }
    HP -= damage;
    HealthIcons::update(HpUIList, HP);
    if (HP > 0) {
        // A hit it survives tints the monster for 0.17 s; a fatal one goes straight to the death
        // clip.
        setSpriteColor(kHurtTint);
        if (playerCam) playerCam->CameraShake(0.2f, 0.025f);
        invoke("BackColor", 0.17f);
    } else if (a) {
        a->play("MonsterBattleDie");
    }
    kDuelHealth.emit("monster", HP);
    // The tutorial's monster starts with 4, so this is its health after half a point. Halves are
    // exact in floating point, so the equality holds.
    if (Teach2 && HP == 3.5f) {
        if (GameMain* hub = GameMain::instance()) hub->ObjDialogSet("正式來");
        DontAttack = false;
    }
}

engine::Routine MonsterBattle::HpUIStuff() {
    // Both pointers name members of this component, so it passes itself as the owner whose loss
    // ends the intro.
    return HealthIcons::intro(engine::Handle<engine::Component>(this), &HpUIList, &UIStuffing);
}

void MonsterBattle::ExitBattle() {
    startRoutine(WinSequence());
}

// Plays the winning line for the kind and closes the duel through the hub. Only the tutorial goes
// on from there, to bring up a canvas group and a popup.
engine::Routine MonsterBattle::WinSequence() {
    co_await engine::seconds(0.5);
    if (playerBattle) {
        playerBattle->UIControl_Atk_Def(false);
        playerBattle->ConclusionAfterWinning(monsterType);
    }
    // Read before the long waits and kept, since Teach2 itself is cleared further down.
    const bool tutorial = Teach2;
    if (monsterType == MonsterRaceType::Lion) {
        auto line = sayAndWait("教室_主角勝利");
        co_await std::move(line);
    } else if (tutorial) {
        auto line = sayAndWait("戰鬥教學_好小弟");
        co_await std::move(line);
        DataManager::playData.TeachEnemyAI_TeachClear = 1;
        // Saved before the duel closes, so the cleared tutorial is on record by then.
        DataManager::SaveData();
    } else {
        // One of several numbered lines is picked by adding the drawn number to the key.
        auto line = sayAndWait("小弟戰鬥死亡" + std::to_string(Random::Range(1, 4)));
        co_await std::move(line);
    }
    co_await engine::seconds(0.5);
    engine::Handle<BattleSceneManager> hub = BattleManager;
    if (hub) hub->ExitBattle();
    if (!tutorial) co_return;

    Teach2 = false;
    co_await engine::seconds(0.1);
    if (hub) {
        engine::Handle<engine::Image> image = hub->transitionImage();
        // A missing image counts as covering the screen, so it cannot hold the sequence up.
        auto covered = [image] { return !image || image->color.a >= 1; };
        auto wait = untilOrClipEnds(covered, hub->battleTransitionsAni(), "ExitBattle",
                                    "The tutorial's win waits for the exit transition to cover the screen");
        co_await std::move(wait);
    }
    if (playerLike) playerLike->setTrigger("Trigger");
    auto notShown = [group = alpha] { return group && group->alpha < 1; };
    while (notShown()) {
        // Rises by 0.1 per physics step, so from 0 it takes about ten steps; the minimum stops it
        // at exactly 1, where the loop ends.
        alpha->alpha = std::min(1.0f, alpha->alpha + 0.1f);
        co_await engine::nextPhysicsStep();
    }
    co_await engine::seconds(1.5);
    if (engine::Handle<ObjGetDia> popup = ObjGetDia::instance()) popup->toDo("幸運幣");
}

void MonsterBattle::Exit() {
    // Stops fixedUpdate, and makes a LionAttackStart still waiting for idle give up.
    initialized = false;
    // Drops the handles only; the icons stay under their row, where the next Init finds them.
    HpUIList.clear();
    if (engine::Animator* a = anim()) {
        a->play("MonsterBattleIdle");
        a->setEnabled(false);
        a->setBool("Defense", false);
        a->setBool("Attack", false);
    }
}

// Looks the name up in a fixed table and plays its clip once; an unknown name plays nothing.
void MonsterBattle::PlayAudio(std::string name) {
    struct Sound {
        const char* name;
        // A pointer to a member, so the one static table serves each monster's own clips.
        engine::AudioClipRef MonsterBattle::*clip;
        bool fire;
    };
    static const Sound sounds[] = {
        {"CrowAtk", &MonsterBattle::CrowAttack, false},
        {"MoomAtk", &MonsterBattle::MoomAttack, false},
        {"LionAtk", &MonsterBattle::Boss_LionAtk, false},
        {kLionRoar, &MonsterBattle::Boss_LionRoar, false},
        {"GoatAtk", &MonsterBattle::Boss_GoatAtk, false},
        {"GoatRoa", &MonsterBattle::Boss_GoatRoar, false},
        {"SnakeAtk", &MonsterBattle::Boss_SnakeAtk, true},
        {"SnakeRoa", &MonsterBattle::Boss_SnakeRoar, false},
    };
    engine::AudioSource* own = audioSource();
    // Undoes the pitch an earlier roar left on this source.
    if (own) own->setPitch(1);
    for (const Sound& sound : sounds) {
        if (name != sound.name) continue;
        engine::AudioSource* source = sound.fire ? fireAudioSource() : own;
        if (!source) return;
        if (name == kLionRoar) source->setPitch(Random::Range(0.8f, 1.0f));
        source->playOneShot(this->*sound.clip);
        return;
    }
}

// The strings are lookup names: RoarEnd and BackColor are invoked by them above, so a rename must
// change both places.
void MonsterBattle::reflect(engine::TypeBuilder<MonsterBattle>& t) {
    t.field("AnimController_Mobil", &MonsterBattle::AnimController_Mobil)
        .field("AnimController_Pc", &MonsterBattle::AnimController_Pc)
        .field("playerBattle", &MonsterBattle::playerBattle)
        .field("BattleManager", &MonsterBattle::BattleManager)
        .field("HpUI", &MonsterBattle::HpUI)
        .field("HpUIRow", &MonsterBattle::HpUIRow)
        .field("alpha", &MonsterBattle::alpha)
        .field("playerLike", &MonsterBattle::playerLike)
        .field("CrowAttack", &MonsterBattle::CrowAttack)
        .field("MoomAttack", &MonsterBattle::MoomAttack)
        .field("Boss_LionAtk", &MonsterBattle::Boss_LionAtk)
        .field("Boss_LionRoar", &MonsterBattle::Boss_LionRoar)
        .field("Boss_GoatAtk", &MonsterBattle::Boss_GoatAtk)
        .field("Boss_GoatRoar", &MonsterBattle::Boss_GoatRoar)
        .field("Boss_SnakeAtk", &MonsterBattle::Boss_SnakeAtk)
        .field("Boss_SnakeRoar", &MonsterBattle::Boss_SnakeRoar)
        .method("Hurt", &MonsterBattle::Hurt)
        .method("Exit", &MonsterBattle::Exit)
        .method("PlayAudio", &MonsterBattle::PlayAudio)
        .method("AttackCheck", &MonsterBattle::AttackCheck)
        .method("HeavyAttackCheck", &MonsterBattle::HeavyAttackCheck)
        .method("GoatAttack", &MonsterBattle::GoatAttack)
        .method("SnakeFire", &MonsterBattle::SnakeFire)
        .method("Ffffire", &MonsterBattle::Ffffire)
        .method("FireEnd", &MonsterBattle::FireEnd)
        .method("AttackAnimEnd", &MonsterBattle::AttackAnimEnd)
        .method("DefenseStart", &MonsterBattle::DefenseStart)
        .method("DefenseEnd", &MonsterBattle::DefenseEnd)
        .method("ExitBattle", &MonsterBattle::ExitBattle)
        .method("RoarEnd", &MonsterBattle::RoarEnd)
        .method("BackColor", &MonsterBattle::BackColor);
}

ENGINE_REGISTER_COMPONENT(MonsterBattle)
