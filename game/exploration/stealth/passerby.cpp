// The passer-by's loop.
#include "game/exploration/stealth/passerby.h"

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/stealth/guard.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

// The patrol is a chain of routines: start() launches Move() for the first stop, Move() hands over
// to Delay() at the end of a leg, and Delay() starts the next Move(). They share Path, PatrolCount
// and MoveSpeed. ChangeTargerPosition() swaps Path under a running Move(), which therefore reads
// it afresh at every node. awake() has to run before start(), since it finds the animator and the
// home point.
void Passerby_A::awake() {
    if (!_transform) {
        engine::log::error("{0}: the passer-by's _transform is not set; its own object stands in",
                           where(*this));
        _transform = &gameObject();
    }
    anim = _transform->getComponent<engine::Animator>();
    EnemyPos = _transform->transform().localPosition();
}

void Passerby_A::start() {
    // From here on _transform is the walker itself, while anim and EnemyPos keep what awake()
    // read.
    _transform = &gameObject();
    if (anim) anim->setInt("Direction", Direction);
    if (patrolCheck.empty()) {
        if (anim) anim->speed = 0;
        return;
    }
    startRoutine(Move(guard::stopPoint(patrolCheck, PatrolCount, EnemyPos, true), 0));
}

engine::Routine Passerby_A::Move(Vec3 TargetPosition, int SkipAmount) {
    auto setMove = [this](float v) {
        if (anim) anim->setFloat("Move", v);
    };
    Path = AStar::GetPathWithoutDolls(local(), TargetPosition, false);
    Moving = true;
    setMove(1);
    const float step = engine::Engine::current().time().fixedDeltaTime();
    for (;;) {
        // An empty Path at the start, or after the last node when state2 is not 0, ends the walk
        // with no further leg.
        if (Path.empty()) {
            setMove(0);
            Moving = false;
            co_return;
        }
        const NodeRef goal = Path.front();
        const Vec3 at = goal->position;
        if (anim) anim->setInt("Direction", guard::stepFacing(local(), at));
        while (!engine::nearlyEqual(local(), at) && !goal->isDolls) {
            transform().setLocalPosition(engine::moveTowards(local(), at, MoveSpeed * step));
            DirectionSet(at);
            co_await engine::nextPhysicsStep();
        }
        if (Restarting) {
            Moving = false;
            co_return;
        }
        // ChangeTargerPosition() may have put in another Path during the walk to this node, so the
        // first node goes only if it is still the one just reached.
        if (!Path.empty() && Path.front() == goal) Path.erase(Path.begin());
        while (!Path.empty() && Path.front()->isDolls) Path.erase(Path.begin());
        // With SkipAmount 2 and five nodes free of dolls, the walk ends on the third, as two
        // remain.
        if (static_cast<int>(Path.size()) <= SkipAmount) Path.clear();
        if (state2 == 0 && Path.empty()) {
            PatrolCount = guard::nextStop(PatrolCount, static_cast<int>(patrolCheck.size()));
            startRoutine(Delay());
            co_return;  // Moving stays set through the pause
        }
    }
}

engine::Routine Passerby_A::Delay() {
    MoveSpeed2 = MoveSpeed;
    MoveSpeed = 0;
    if (anim) {
        anim->speed = 0;
        anim->setFloat("Move", 0);
    }
    const float step = engine::Engine::current().time().fixedDeltaTime();
    // The limit is included, so even a DelayTime of 0 waits one physics step.
    for (float counter = 0; counter <= DelayTime; counter += step) co_await engine::nextPhysicsStep();
    if (MoveSpeed2 == 0) co_return;
    MoveSpeed = MoveSpeed2;
    if (anim) anim->speed = 1;
    startRoutine(Move(guard::stopPoint(patrolCheck, PatrolCount, EnemyPos, true), 0));
}

void Passerby_A::DirectionSet(Vec3 Goal) {
    const std::optional<int> f = guard::monsterFacing(local(), Goal);
    // Without a clear facing the field takes over what the animator shows, which Move() set from
    // stepFacing() at the start of the step.
    Direction = f ? *f : (anim ? anim->getInt("Direction") : Direction);
    if (anim) anim->setInt("Direction", Direction);
}

// Starts no walk: a running Move() turns to the new Path after its current node, while a Move()
// begun later overwrites it.
void Passerby_A::ChangeTargerPosition(Vec3 TargetPosition, int state) {
    Path = AStar::GetPath(local(), TargetPosition, true);
    state2 = state;
}

void Passerby_A::reflect(engine::TypeBuilder<Passerby_A>& t) {
    t.field("MoveSpeed", &Passerby_A::MoveSpeed)
        .field("DelayTime", &Passerby_A::DelayTime)
        .field("patrolCheck", &Passerby_A::patrolCheck)
        .field("Direction", &Passerby_A::Direction)
        .field("state2", &Passerby_A::state2)
        .field("Restarting", &Passerby_A::Restarting)
        .field("Moving", &Passerby_A::Moving)
        .field("_transform", &Passerby_A::_transform);
}

ENGINE_REGISTER_COMPONENT(Passerby_A)
