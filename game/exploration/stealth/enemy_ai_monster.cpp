// The patrolling monsters: the loop, the walk, the notice, the chase into battle, and the vision child.
#include "game/exploration/stealth/enemy_ai_monster.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/player/player_second.h"
#include "game/exploration/player/walking.h"
#include "game/exploration/stealth/battle_hooks.h"
#include "game/exploration/stealth/view_system.h"
#include "game/foundation/audio/audio_player.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_wait.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/random.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

const char* MonsterRaceTypeName(MonsterRaceType type) {
    const auto names = enumNames(type);
    const auto at = static_cast<size_t>(type);
    return at < names.size() ? names[at] : "an unknown kind";
}

namespace {
const std::string kTeaching = "Teaching Monster";
const std::string kInLove = "Cupid Monster_In Love";
const std::string kBeShoot = "Cupid Monster_Be Shoot";
}  // namespace

engine::GameObject* enemyAI_Monster::See() {
    // Child 0 is the vision when it carries the sight; any other child there is no vision.
    if (!_See && transform().childCount() > 0) {
        engine::GameObject& first = transform().child(0)->gameObject();
        if (first.getComponent<MonsterSee>()) _See = &first;
    }
    return _See.get();
}

AudioPlayer* enemyAI_Monster::audioPlayer() {
    if (!audioLooked_) {
        audioLooked_ = true;
        if (engine::Transform* child = transform().find("Audio Player"))
            _audioPlayer = child->gameObject().getComponent<AudioPlayer>();
    }
    return _audioPlayer.get();
}

void enemyAI_Monster::start() {
    oriPos = position();
    anim = getComponent<engine::Animator>();
    if (!anim) {
        engine::log::error("{0}: the monster has no animator; it stands still", where(*this));
        broken_ = true;
    }
    if (!See()) {
        engine::log::error("{0}: the monster has no vision child; it stands still", where(*this));
        broken_ = true;
    }
    for (size_t i = 0; i < patrolCheck.size(); ++i) {
        if (patrolCheck[i]) continue;
        engine::log::error("{0}: waypoint {1} of the monster is not set; it stands still", where(*this), i);
        broken_ = true;
    }
    if (!audioPlayer())
        engine::log::warning("{0}: the monster has no \"Audio Player\" child; it is silent", where(*this));
    if (anim) anim->setFloat("Type", raceType == MonsterRaceType::CrowMan ? 0.0f : 1.0f);
    face(Direction);
    if (BattleManager) BattleManager->setEnabled(true);
    partolBool = !patrolCheck.empty();
    if (!partolBool) {
        if (anim) anim->speed = 0;
        if (TwoWay) invokeRepeating("TurnDirection", TurnTime, TurnTime);
    }
    if (specialEvent == kBeShoot) invokeRepeating("CupidTurnDirection", TurnTime, TurnTime);
}

void enemyAI_Monster::onDestroy() {
    cell_.release();
    if (engine::GameObject* see = See())
        if (ViewSystem* cone = see->getComponent<ViewSystem>()) cone->DestoryMesh();
}

void enemyAI_Monster::face(int code) {
    guard::showFacing(code, anim.get(), See());
}

void enemyAI_Monster::TurnDirection() {
    Direction = guard::opposite(Direction);
    face(Direction);
}

void enemyAI_Monster::CupidTurnDirection() {
    Direction = Direction == guard::kLeft ? guard::kDown : guard::kLeft;
    if (engine::GameObject* see = See())
        see->transform().setLocalRotation(static_cast<float>(Direction) * 90.0f);
    if (gameObject().activeInHierarchy() && anim) anim->setInt("Direction", Direction);
}

void enemyAI_Monster::DirectionSet(Vec3 Goal) {
    const std::optional<int> f = guard::monsterFacing(position(), Goal);
    Direction = f ? *f : (anim ? anim->getInt("Direction") : Direction);
    face(Direction);
}

void enemyAI_Monster::StartMoving() {
    if (movable) return;
    movable = true;
    if (!partolBool) return;
    if (anim) anim->speed = 1;
    state2 = 2;
    startRoutine(Move(stopTarget()));
}

void enemyAI_Monster::StopMoving(bool allow) {
    if (specialEvent == kInLove) return;
    movable = allow;
    if (!allow) stopAllRoutines();
    cancelInvoke("TurnDirection");
    cancelInvoke("CupidTurnDirection");
    if (!partolBool) return;
    MoveSpeed = 0;
    if (anim && anim->speed != 0) {
        anim->speed = 0;
        guard::restartState(anim.get());
    }
}

Vec3 enemyAI_Monster::stopTarget() {
    return guard::stopPoint(patrolCheck, PatrolCount, oriPos);
}

engine::Routine enemyAI_Monster::Move(Vec3 TargetPosition) {
    if (movable && !broken_) {
        const guard::WalkCount live(busy_);
        co_await walk(TargetPosition);
    }
    carryCatchOn();
}

engine::Routine enemyAI_Monster::walk(Vec3 target) {
    if (Path.empty()) Path = AStar::GetPathWithoutDolls(position(), target, false);
    Moving = true;
    const float step = engine::Engine::current().time().fixedDeltaTime();
    auto blocked = [](const Node& n) { return n.isDolls || n.isPlayer; };
    for (;;) {
        if (Path.empty()) {
            Moving = false;
            co_return;
        }
        const NodeRef goal = Path.front();
        const Vec3 at = goal->position, from = walking::correction(position());
        cell_.step(position(), at);
        guard::showFacing(guard::stepFacing(position(), at), anim.get(), See());
        while (!walking::reached(transform(), at) && !blocked(*goal)) {
            if (Restarting) {
                Moving = false;
                co_return;
            }
            transform().setPosition(engine::moveTowards(position(), at, MoveSpeed * step));
            DirectionSet(at);
            co_await engine::nextPhysicsStep();
        }
        if (!engine::nearlyEqual(position(), at)) {
            // The cell ahead filled up mid-step: back to the centre of the cell the step began in, so that
            // the monster never stops between cells.
            cell_.hold(from);
            while (!walking::reached(transform(), from)) {
                if (Restarting) {
                    Moving = false;
                    co_return;
                }
                transform().setPosition(engine::moveTowards(position(), from, MoveSpeed * step));
                co_await engine::nextPhysicsStep();
            }
        }
        if (Restarting) {
            Moving = false;
            co_return;
        }
        if (!Path.empty() && Path.front() == goal) Path.erase(Path.begin());
        while (!Path.empty() && blocked(*Path.front())) Path.erase(Path.begin());
        if (state2 == 2 && Path.empty()) {
            PatrolCount = guard::nextStop(PatrolCount, static_cast<int>(patrolCheck.size()));
            startRoutine(Delay());
            co_return;  // Moving stays set through the pause
        }
        if (state2 == 1 && !Trigger) {
            startRoutine(MoveToPlayer());
            Trigger = true;
        }
    }
}

engine::Routine enemyAI_Monster::Delay() {
    {
        const guard::WalkCount live(busy_);
        co_await pause();
    }
    carryCatchOn();
}

engine::Routine enemyAI_Monster::pause() {
    const float remembered = MoveSpeed;
    MoveSpeed = 0;
    if (anim) {
        anim->speed = 0;
        guard::restartState(anim.get());
    }
    const float step = engine::Engine::current().time().fixedDeltaTime();
    for (float counter = 0; counter <= DelayTime;) {
        counter += step;
        co_await engine::nextPhysicsStep();
        if (Restarting) {
            Moving = false;
            co_return;
        }
    }
    if (remembered == 0) co_return;
    MoveSpeed = remembered;
    if (anim) anim->speed = 1;
    startRoutine(Move(stopTarget()));
}

void enemyAI_Monster::FoundPlayer(Vec3) {
    if (specialEvent == kInLove || _foundPlayer) return;
    _foundPlayer = true;
    guard::kGuardNotice.emit(name(), "monster");
    if (player) {
        player->AnimPlaying = true;
        player->ChangeTargerPosition(Player_Second::Correction(player->transform().position()));
    }
    if (NoteButton* journal = NoteButton::current()) journal->DiaNoteClose(true);
    PlayAudio("Found Player Sound");
    if (engine::GameObject* see = See())
        if (auto* sight = see->getComponent<MonsterSee>()) sight->trigger = true;
    state2 = 1;
    if (MoveSpeed == 0) {
        MoveSpeed = 4;
        if (anim) anim->speed = 1;
    }
    cancelInvoke("TurnDirection");
    cancelInvoke("CupidTurnDirection");
    if (!partolBool && player) startRoutine(Move(Player_Second::Correction(player->transform().position())));
    if (specialEvent != kTeaching) {
        ++DataManager::achievementData.monster_foundPlayerNum;
        DataManager::SaveData();
    }
    carryCatchOn();
}

void enemyAI_Monster::carryCatchOn() {
    if (state2 != 1 || Trigger || busy_ > 0) return;
    Trigger = true;
    startRoutine(MoveToPlayer());
}

std::string enemyAI_Monster::tauntKey() {
    return "辦公室小弟1-" + std::to_string(Random::Range(1, 6));
}

std::string enemyAI_Monster::battleEntryKey(MonsterRaceType type, const std::string& special) {
    if (special == kTeaching) return "辦公室戰鬥教學前遭遇_好小弟";
    const int n = type == MonsterRaceType::CrowMan ? Random::Range(1, 5) : Random::Range(3, 7);
    return "辦公室小弟2-" + std::to_string(n);
}

engine::Routine enemyAI_Monster::MoveToPlayer() {
    if (player) {
        guard::restartState(player->anim());
        Path = AStar::GetPathWithoutDolls(position(),
                                          Player_Second::Correction(player->transform().position()), false);
        if (player->anim()) player->anim()->speed = 0;
    }
    MoveSpeed = 0;
    if (anim) anim->speed = 0;
    if (specialEvent != kTeaching) {
        if (GameMain* hub = GameMain::instance()) hub->ObjDialogSet(tauntKey());
        co_await waitForDialogue();
    }
    if (anim) {
        anim->setFloat("Run", 1);
        anim->speed = 1;
    }
    MoveSpeed = 4;
    // A walk left standing by a stop of the monster's routines carries nothing: only a walk under way is
    // waited for.
    co_await engine::physicsStepsWhile([this] { return Moving && busy_ > 0; });
    if (anim) anim->setFloat("Run", 0);
    guard::restartState(anim.get());
    startRoutine(IntoBattle());
}

engine::Routine enemyAI_Monster::IntoBattle() {
    if (anim) anim->speed = 0;
    if (player) DirectionSet(player->transform().position());
    if (GameMain* hub = GameMain::instance()) hub->ObjDialogSet(battleEntryKey(raceType, specialEvent));
    co_await waitForDialogue();
    guard::kPlayerCaught.emit(name(), "monster");
    if (!BattleHooks::intoBattle || !BattleHooks::intoBattle(BattleManager.get(), raceType, *this))
        endCatchWithoutDuel();
}

void enemyAI_Monster::endCatchWithoutDuel() {
    engine::log::warning("{0}: no battle hub takes the duel against {1}; the catch ends as a won duel would",
                         where(*this), MonsterRaceTypeName(raceType));
    if (player) {
        player->AnimPlaying = false;
        if (player->anim()) player->anim()->speed = 1;
    }
    if (NoteButton* journal = NoteButton::current()) journal->DiaNoteFadeIn();
    GlobalParametersReset();
    if (raceType == MonsterRaceType::CrowMan || raceType == MonsterRaceType::MoonMoon)
        engine::Engine::current().destroy(&gameObject());
}

void enemyAI_Monster::PlayAudio(const std::string& audioName) {
    AudioPlayer* sounds = audioPlayer();
    if (!sounds) return;
    if (audioName == "Walking Sound")
        sounds->PlayAudio(audioName + " " + std::to_string(Random::Range(1, 3)));
    else
        sounds->PlayAudio(audioName);
}

void enemyAI_Monster::ChangeTargerPosition(Vec3 TargetPosition, int state) {
    Path = AStar::GetPath(position(), TargetPosition, true);
    state2 = state;
}

void enemyAI_Monster::ResetFoundPlayerNum() {
    DataManager::achievementData.monster_foundPlayerNum = 0;
    DataManager::SaveData();
}

void enemyAI_Monster::reflect(engine::TypeBuilder<enemyAI_Monster>& t) {
    t.field("raceType", &enemyAI_Monster::raceType)
        .field("MoveSpeed", &enemyAI_Monster::MoveSpeed)
        .field("DelayTime", &enemyAI_Monster::DelayTime)
        .field("patrolCheck", &enemyAI_Monster::patrolCheck)
        .field("TwoWay", &enemyAI_Monster::TwoWay)
        .field("Direction", &enemyAI_Monster::Direction)
        .field("TurnTime", &enemyAI_Monster::TurnTime)
        .field("player", &enemyAI_Monster::player)
        .field("BattleManager", &enemyAI_Monster::BattleManager)
        .field("Trigger", &enemyAI_Monster::Trigger)
        .field("Restarting", &enemyAI_Monster::Restarting)
        .field("Moving", &enemyAI_Monster::Moving)
        .field("specialEvent", &enemyAI_Monster::specialEvent)
        .method("StartMoving", &enemyAI_Monster::StartMoving)
        .method("TurnDirection", &enemyAI_Monster::TurnDirection)
        .method("CupidTurnDirection", &enemyAI_Monster::CupidTurnDirection)
        .method("PlayAudio", &enemyAI_Monster::PlayAudio);
}

ENGINE_REGISTER_COMPONENT(enemyAI_Monster)

// ---- The vision child ------------------------------------------------------------------------------------

void MonsterSee::start() {
    if (engine::Transform* parent = transform().parent())
        MonsterAI = parent->gameObject().getComponent<enemyAI_Monster>();
    if (!MonsterAI)
        engine::log::error("{0}: the vision child's parent carries no monster (enemyAI_Monster)",
                           where(*this));
    else
        player = MonsterAI->player;
}

void MonsterSee::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) inSee = true;
}

void MonsterSee::onTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) inSee = false;
}

void MonsterSee::fixedUpdate() {
    if (trigger || !inSee || !player || !MonsterAI) return;
    const Vec3 at = player->transform().position();
    if (guard::hiddenInDolls(player->inDolls, at)) return;
    if (guard::sightBlocked(transform().position(), at, {"Monster", "Player", "VisionIgnore"})) return;
    MonsterAI->StopMoving(true);
    MonsterAI->DirectionSet(at);
    if (enemyAI_Monster::foundPlayer()) return;
    MonsterAI->FoundPlayer(player->PositionCache);
    trigger = true;
}

void MonsterSee::reflect(engine::TypeBuilder<MonsterSee>& t) {
    t.field("MonsterAI", &MonsterSee::MonsterAI).field("player", &MonsterSee::player);
}

ENGINE_REGISTER_COMPONENT(MonsterSee)
