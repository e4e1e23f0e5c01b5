// The patrolling teachers: the loop of waypoints, the walk, the notice and the catch, and the vision child.
#include "game/exploration/stealth/enemy_ai.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/scene_instance.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/achievements/achievement_controller.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/story/dialogue_wait.h"
#include "game/foundation/story/game_main.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {

engine::Handle<Player_n> scenePlayer() {
    static engine::SceneInstance<Player_n> lookup;
    return lookup.get();
}

void say(const std::string& key) {
    if (GameMain* hub = GameMain::instance()) hub->ObjDialogSet(key);
}

}  // namespace

// Looks again on each call until a player is found, so callers must cope with null.
Player_n* enemyAI::playerController() {
    if (!_player) _player = scenePlayer();
    return _player.get();
}

// The checks don't stop at the first gap, so each missing piece is logged. A missing animator,
// vision child or waypoint sets broken_, which keeps Move from walking. The patrol isn't launched
// here: that takes a call to StartMoving.
void enemyAI::start() {
    if (Player_n* p = playerController()) player = &p->gameObject();
    isPatrolling = !patrolCheck.empty();
    oriPos = position();
    if (!anim) {
        engine::log::error("{0}: the teacher has no animator (anim); it stands still", where(*this));
        broken_ = true;
    }
    if (!seeArea) {
        engine::log::error("{0}: the teacher has no vision child (seeArea); it stands still", where(*this));
        broken_ = true;
    }
    for (size_t i = 0; i < patrolCheck.size(); ++i) {
        if (patrolCheck[i]) continue;
        engine::log::error("{0}: waypoint {1} of the teacher is not set; it stands still", where(*this), i);
        broken_ = true;
    }
    if (!getComponent<engine::AudioSource>())
        engine::log::warning("{0}: the teacher has no audio source; its notice is silent", where(*this));
    face(direction);
    if (anim) anim->setFloat("Sex", sex == Sex::Male ? 0.0f : 1.0f);
    if (!isPatrolling && anim) anim->speed = 0;
    // Repeats by name: FoundPlayer cancels it with the same string, and reflect registers the
    // method under it.
    if (patrolTwoDirection) invokeRepeating("PatrolTwoDirection", turnTime, turnTime);
}

void enemyAI::onDestroy() {
    cell_.release();
}

void enemyAI::face(int code) {
    guard::showFacing(code, anim.get(), seeArea.get());
}

void enemyAI::StartMoving() {
    if (patrolCheck.empty()) {
        if (anim) anim->speed = 0;
        return;
    }
    state = 2;
    startRoutine(Move(stopTarget()));
}

Vec3 enemyAI::stopTarget() {
    return guard::stopPoint(patrolCheck, patrolCount, oriPos);
}

engine::Routine enemyAI::Move(Vec3 targetPosition) {
    if (movable && !broken_) {
        // Raises busy_ for the length of the walk. The scope ends before carryCatchOn, which
        // returns while busy_ is above zero. A teacher that may not walk still gets there, so it
        // can carry on a catch standing.
        const guard::WalkCount live(busy_);
        co_await walk(targetPosition);
    }
    carryCatchOn();
}

// Follows Path node by node. State 2 is the patrol, which ends each leg in a pause; state 1 is the
// catch, noticed at the next node reached, where MoveToPlayer swaps in a path to the player and
// this same loop goes on along it. A Path already filled is used as it stands, whatever the
// target.
engine::Routine enemyAI::walk(Vec3 targetPosition) {
    if (Path.empty()) Path = AStar::GetPathWithoutDolls(position(), targetPosition, false);
    Moving = true;
    const float step = engine::Engine::current().time().fixedDeltaTime();
    for (;;) {
        if (Path.empty()) {
            Moving = false;
            co_return;
        }
        const NodeRef goal = Path.front();
        const Vec3 at = goal->position;
        cell_.step(position(), at);
        guard::showFacing(guard::stepFacing(position(), at), anim.get(), seeArea.get());
        // Doll nodes are dropped, not walked to: on a path of A, doll, doll, B the teacher reaches
        // A and then heads straight for B.
        if (goal->isDolls) {
            while (!Path.empty() && Path.front()->isDolls) Path.erase(Path.begin());
            cell_.hold(position());  // the pile is skipped, so the teacher keeps its own cell
        } else {
            while (!walking::reached(transform(), at)) {
                // MoveSpeed is read afresh each step, so other routines can slow or stop a walk
                // under way. At a step of 0.02 s, speed 4 covers 0.08 units.
                transform().setPosition(engine::moveTowards(position(), at, MoveSpeed * step));
                co_await engine::nextPhysicsStep();
            }
            // Other routines can replace or clear Path during the waits above, so the node is
            // removed only if it is still in front.
            if (!Path.empty() && Path.front() == goal) Path.erase(Path.begin());
        }
        if (state == 2 && Path.empty()) {
            startRoutine(CheckNextPatrolPosition());
            co_return;  // Moving stays set through the pause
        }
        if (state == 1) {
            Player_n* p = playerController();
            if (p) p->ChangeTargerPosition(Player_n::Correction(p->transform().position()));
            if (!Trigger) {
                startRoutine(MoveToPlayer());
                Trigger = true;
            } else if (Path.empty() && !spoken_) {
                co_await engine::physicsStepsWhile(walking::dialogueRuns);
                guard::restartState(anim.get());
                if (Player_n* now = playerController()) DirectionSet(now->transform().position());
                startRoutine(SpeakToPlayer());
            }
        }
    }
}

engine::Routine enemyAI::CheckNextPatrolPosition() {
    {
        // As in Move, the count must drop before carryCatchOn. If pause has started a new walk,
        // that one's count keeps the call idle.
        const guard::WalkCount live(busy_);
        co_await pause();
    }
    carryCatchOn();
}

engine::Routine enemyAI::pause() {
    Path.clear();
    const float remembered = MoveSpeed;
    MoveSpeed = 0;
    if (anim) {
        anim->speed = 0;
        guard::restartState(anim.get());
    }
    co_await engine::seconds(delayTime);
    // A speed of zero before the pause means the teacher was already halted, so the patrol ends
    // instead of going on.
    if (remembered == 0) co_return;
    MoveSpeed = remembered;
    if (anim) anim->speed = 1;
    patrolCount = guard::nextStop(patrolCount, static_cast<int>(patrolCheck.size()));
    startRoutine(Move(stopTarget()));
}

void enemyAI::FoundPlayer(Vec3) {
    // Shared by the whole class, so the first sighting wins and those of other teachers are
    // ignored.
    if (foundPlayer) return;
    foundPlayer = true;
    guard::kGuardNotice.emit(name(), "teacher");
    if (NoteButton* journal = NoteButton::current()) journal->DiaNoteClose(true);
    Player_n* p = playerController();
    if (p) {
        p->AnimPlaying = true;
        p->ChangeTargerPosition(p->transform().position());
    }
    if (auto* audio = getComponent<engine::AudioSource>(); audio && findPlayer)
        audio->playOneShot(findPlayer);
    // Must come before the calls below: a running walk, a new Move and carryCatchOn each act on
    // state 1.
    state = 1;
    cancelInvoke("PatrolTwoDirection");
    // A teacher without waypoints has no patrol walk to bring it over, so one starts here.
    if (patrolCheck.empty() && p) startRoutine(Move(p->transform().position()));
    ++DataManager::achievementData.teacher_foundPlayerNum;
    DataManager::SaveData();
    if (specialEvent == "Tutorial Teacher")
        AchievementController::ReportAchievement("Tessaloom.TalkToTeacher_AfterTutorial", 100);
    // Does nothing while a walk or pause runs, since that takes up the catch later; a standing
    // teacher starts at once.
    carryCatchOn();
}

// Drives the catch when no walk is there to do it. A first call starts MoveToPlayer; once its
// dialogue has set approachTalked_, the next starts SpeakToPlayer. After that spoken_ blocks it.
void enemyAI::carryCatchOn() {
    if (state != 1 || spoken_ || busy_ > 0) return;
    if (!Trigger) {
        Trigger = true;
        startRoutine(MoveToPlayer());
    } else if (approachTalked_) {
        if (Player_n* p = playerController()) DirectionSet(p->transform().position());
        startRoutine(SpeakToPlayer());
    }
}

// Covers active teachers directly under the same parent. Stopping their routines drops a walk or
// pause midway, so no pending pause restores the zeroed speed.
void enemyAI::freezeOtherTeachers() {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    for (engine::Transform* child : std::vector<engine::Transform*>(parent->children())) {
        engine::GameObject& o = child->gameObject();
        enemyAI* other = o.getComponent<enemyAI>();
        if (&o == &gameObject() || !o.activeInHierarchy() || !other) continue;
        other->MoveSpeed = 0;
        if (other->anim) {
            other->anim->speed = 0;
            guard::restartState(other->anim.get());
        }
        other->stopAllRoutines();
    }
}

engine::Routine enemyAI::MoveToPlayer() {
    say("巡邏的老師們");
    Player_n* p = playerController();
    if (p) guard::restartState(p->Anim());
    freezeOtherTeachers();
    if (p) Path = AStar::GetPathWithoutDolls(position(), p->P_FinalGridPosition(), false);
    // Path is shared with a walk under way, which creeps along it at 0.01 until the dialogue
    // closes and speed 4 takes over.
    MoveSpeed = 0.01f;
    if (p && p->Anim()) p->Anim()->speed = 0;
    if (anim) anim->speed = 0;
    co_await waitForDialogue();
    MoveSpeed = 4;
    if (anim) anim->speed = 2;
    // Set first because carryCatchOn tests it. If a walk is still running the call does nothing,
    // and that walk starts the speech on arrival.
    approachTalked_ = true;
    carryCatchOn();
}

engine::Routine enemyAI::SpeakToPlayer() {
    // Set before the first wait, so neither walk nor carryCatchOn starts the speech again.
    spoken_ = true;
    say("巡邏的老師們2");
    if (anim) anim->speed = 0;
    co_await waitForDialogue();
    co_await engine::seconds(0.25);
    guard::kPlayerCaught.emit(name(), "teacher");
    const engine::Handle<Fade> fade = Fade::instance();
    if (fade) {
        fade->FadeOut(0.25f);
        co_await Fade::physicsStepsWhileFading(fade);
    }
    guard::reloadActiveScene();
}

void enemyAI::DirectionSet(Vec3 Goal) {
    if (!gameObject().activeInHierarchy()) return;
    // When no facing comes back, the animator's current Direction is kept, or the stored one if
    // there is no animator.
    const std::optional<int> f = guard::teacherFacing(position(), Goal);
    direction = f ? *f : (anim ? anim->getInt("Direction") : direction);
    face(direction);
}

void enemyAI::PatrolTwoDirection() {
    // The cancelInvoke in FoundPlayer reaches only the teacher that made the catch; this test
    // stops the others turning.
    if (foundPlayer) return;
    direction = guard::opposite(direction);
    face(direction);
}

void enemyAI::ResetFoundPlayerNum() {
    DataManager::achievementData.teacher_foundPlayerNum = 0;
    DataManager::SaveData();
}

void enemyAI::reflect(engine::TypeBuilder<enemyAI>& t) {
    t.field("sex", &enemyAI::sex)
        .field("MoveSpeed", &enemyAI::MoveSpeed)
        .field("patrolCheck", &enemyAI::patrolCheck)
        .field("seeArea", &enemyAI::seeArea)
        .field("anim", &enemyAI::anim)
        .field("findPlayer", &enemyAI::findPlayer)
        .field("patrolTwoDirection", &enemyAI::patrolTwoDirection)
        .field("turnTime", &enemyAI::turnTime)
        .field("delayTime", &enemyAI::delayTime)
        .field("direction", &enemyAI::direction)
        .field("specialEvent", &enemyAI::specialEvent)
        .method("StartMoving", &enemyAI::StartMoving)
        .method("PatrolTwoDirection", &enemyAI::PatrolTwoDirection);
}

ENGINE_REGISTER_COMPONENT(enemyAI)

// ---- The vision child ------------------------------------------------------------------------------------

void TeacherSee::start() {
    if (engine::Transform* parent = transform().parent()) T_AI = parent->gameObject().getComponent<enemyAI>();
    if (!T_AI)
        engine::log::error("{0}: the vision child's parent carries no teacher (enemyAI)", where(*this));
    player = scenePlayer();
}

void TeacherSee::onTriggerEnter2D(engine::Collider2D& other) {
    // Entering just records presence. fixedUpdate repeats the sight test, so a player who comes
    // out of hiding while inside is still noticed.
    if (other.gameObject().compareTag("Player")) inSee = true;
}

void TeacherSee::onTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) inSee = false;
}

void TeacherSee::fixedUpdate() {
    if (enemyAI::foundPlayer || !player || trigger || !inSee || !T_AI) return;
    const Vec3 at = player->transform().position();
    if (guard::hiddenInDolls(player->P_IsInDolls(), at)) return;
    if (guard::sightBlocked(transform().position(), at, {"Teacher", "Player"})) return;
    player->ChangeTargerPosition(Player_n::Correction(at));
    player->AnimPlaying = true;
    // FoundPlayer ignores the position it is given and looks the player up itself. trigger then
    // keeps this vision child from reporting again.
    T_AI->FoundPlayer(player->P_FinalGridPosition());
    trigger = true;
}

void TeacherSee::reflect(engine::TypeBuilder<TeacherSee>& t) {
    t.field("T_AI", &TeacherSee::T_AI).field("player", &TeacherSee::player);
}

ENGINE_REGISTER_COMPONENT(TeacherSee)
