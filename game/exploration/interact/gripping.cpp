// The chapter-1 player's gripping half, written beside the children it grips: the walk to a grab point and
// the grip, letting go, the keys and the finger while a child is gripped, and the push or pull step with
// its lane scan.
#include <cmath>

#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/interact/grip_axes.h"
#include "game/exploration/interact/sleep_child.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/save/data_manager.h"

using engine::Vec3;

namespace {

// The gripped object and where it stands: when it is gripped, after each push or pull step, and when it is
// let go.
const engine::TraceEvent<3> kGripped{"grip", {"object", "x", "y"}};
const engine::TraceEvent<3> kDragged{"drag", {"object", "x", "y"}};
const engine::TraceEvent<3> kLetGo{"let-go", {"object", "x", "y"}};

void report(const engine::TraceEvent<3>& kind, const engine::GameObject& object) {
    if (!engine::trace::active()) return;
    const Vec3 at = object.transform().position();
    auto thousandths = [](float v) { return std::round(v * 1000.0) / 1000.0; };
    kind.emit(object.name, thousandths(at.x), thousandths(at.y));
}

bool keyboardScheme() {
    return DataManager::playData.IsPc;
}

bool pointerHeld() {
    return engine::Input::getMouseButton(0);
}

void followAgain() {
    if (PlayerCamera* camera = PlayerCamera::onMainCamera(); camera && camera->stopTracking)
        camera->stopTracking = false;
}

SleepChild* sleepChildOf(engine::GameObject* object) {
    return object ? object->getComponent<SleepChild>() : nullptr;
}

// Frees an object the player held: arrows closed, tagged "PushObj", back at the scene's root.
void release(engine::GameObject& object) {
    if (SleepChild* child = sleepChildOf(&object)) child->CloseArrow();
    object.tag = "PushObj";
    object.transform().setParent(nullptr, true);
    report(kLetGo, object);
}

}  // namespace

engine::Routine Player_n::MoveToDrag(engine::Handle<engine::GameObject> sleepChild, Vec3 GoalPosition,
                                     NodePath path) {
    if (path.empty()) co_return;
    ToDraging = true;
    if (Moving) {
        Stop = true;
        co_await engine::physicsStepsWhile([this] { return Moving; });
    }
    const bool pc = keyboardScheme();
    Moving = true;
    AnimStatePlay("Move");
    if (!AnimPlaying && !pc && ClickTip) {
        ClickTip->transform().setPosition(Correction(GoalPosition) + Vec3{0, 0, 10});
        ClickTip->setTrigger("Trigger");
    }
    Path = std::move(path);
    const bool there = Path.size() == 1 || engine::nearlyEqual(Correction(position()), Path.back()->position);
    while (!there && !Path.empty() && !Stop) {
        const NodeRef goal = Path.front();
        DirectionSet(goal->position);
        walking::markPlayerCell(position(), goal->position);
        while (!walking::reached(transform(), goal->position)) {
            co_await engine::nextPhysicsStep();
            transform().setPosition(walking::stepTowards(position(), goal->position, MoveSpeed));
            FinalGridPosition = goal->position;
        }
        if (!Path.empty()) Path.erase(Path.begin());
        co_await engine::nextPhysicsStep();
        if (Stop) AnimStatePlay("Idle");
    }
    // The last bit, to the grab point beside the object, only while the finger stays down.
    while (!walking::reached(transform(), GoalPosition) && !Stop && (pc || pointerHeld())) {
        if (sleepChild) {
            const engine::Transform& object = sleepChild->transform();
            DirectionSet(object.position());
            if (grip::isWide(*sleepChild) && std::abs(grip::viewRotation(object) - 270) <= 1 && Anim())
                Anim()->setInt(
                    "Direction",
                    static_cast<int>(std::abs(grip::sign(object.position().x - position().x) - 1)));
        }
        co_await engine::nextPhysicsStep();
        transform().setPosition(walking::stepTowards(position(), GoalPosition, MoveSpeed));
    }
    SleepChild* child = sleepChildOf(sleepChild.get());
    if (!Stop && (pc || pointerHeld()) && sleepChild) {
        if (!pc)
            if (PlayerCamera* camera = PlayerCamera::onMainCamera()) camera->stopTracking = true;
        DraggedChild = sleepChild;
        holding_ = true;
        sleepChild->transform().setParent(&transform(), true);
        sleepChild->tag = "PlayerObj";
        IsDragging = true;
        AnimStatePlay("Drag");
        if (Anim()) Anim()->speed = 0;
        if (child) {
            child->OpenArrow();
            if (!grip::isFatBoy(*sleepChild)) {
                const grip::Axes axes = grip::axesOf(position(), *sleepChild);
                child->HideBlockedArrows(axes.d, axes.e);
            }
        }
        report(kGripped, *sleepChild);
    } else {
        // No grip: the walk was stopped or the finger lifted. The arrows close in every case, so that the
        // offset the selection gave the near one never adds up over several tries.
        if (child) child->CloseArrow();
        if (!pointerHeld() && !engine::nearlyEqual(position(), Correction(position())))
            startRoutine(BackOrigin());
        else
            AnimStatePlay("Idle");
    }
    Stop = false;
    ToDraging = false;
    Moving = false;
}

void Player_n::PutDownChild() {
    // A gripped object destroyed meanwhile is let go all the same, so that the player walks again.
    if (!DraggedChild && !holding_) return;
    holding_ = false;
    IsDragging = false;
    if (engine::GameObject* child = DraggedChild.get()) release(*child);
    DraggedChild.reset();
    AnimStatePlay("Idle");
    if (Anim()) Anim()->speed = 1;
    Moving = false;
    if (!keyboardScheme()) followAgain();
}

engine::Routine Player_n::PutChild_PC() {
    if (!DraggedChild && !holding_) co_return;
    co_await engine::physicsStepsWhile([this] { return Moving; });
    holding_ = false;
    IsDragging = false;
    if (engine::GameObject* child = DraggedChild.get()) release(*child);
    DraggedChild.reset();
    if (!keyboardScheme()) followAgain();
    AnimPlaying = true;
    if (Anim()) Anim()->speed = 1;
    AnimStatePlay("Move");
    while (!walking::reached(transform(), Correction(position())) && !Moving) {
        co_await engine::nextPhysicsStep();
        if (!Moving)
            transform().setPosition(walking::stepTowards(position(), Correction(position()), MoveSpeed));
    }
    AnimPlaying = false;
    AnimStatePlay("Idle");
    if (Anim()) Anim()->speed = 1;
}

void Player_n::DragControl_Standalone(int h, int v) {
    engine::GameObject* object = DraggedChild.get();
    if (!object) {
        PutDownChild();
        return;
    }
    const grip::Axes a = grip::axesOf(position(), *object);
    if (a.d.x != 0) {
        LockVertical_ForPC = true;
        LockHorizontal_ForPC = false;
    } else if (a.d.y != 0) {
        LockVertical_ForPC = false;
        LockHorizontal_ForPC = true;
    }
    const float k = grip::isWide(*object) ? 3.0f : 2.0f;
    // A key across the axis lets go; along it, towards the object pushes (aiming at the cell where the far
    // end will lie), away from it pulls.
    auto letGo = [this](engine::GameObject* gripped) {
        if (SleepChild* child = sleepChildOf(gripped)) {
            child->Select();
        } else {
            PutDownChild();
            startRoutine(BackOrigin());
        }
    };
    if (h != 0) {
        if (LockHorizontal_ForPC) {
            letGo(object);
        } else {
            const Vec3 w = h == a.d.x ? Vec3{k * h, 0, 0} : Vec3{};
            startRoutine(DragMove(Correction(position() + Vec3{static_cast<float>(h), 0, 0} + w)));
        }
    }
    if (v != 0) {
        if (LockVertical_ForPC) {
            letGo(DraggedChild.get());
        } else {
            const Vec3 w = v == a.d.y ? Vec3{0, k * v, 0} : Vec3{};
            startRoutine(DragMove(Correction(position() + Vec3{0, static_cast<float>(v), 0} + w)));
        }
    }
}

void Player_n::DragControl_Mobile() {
    if (!IsDragging || Moving) return;
    engine::GameObject* object = DraggedChild.get();
    if (!object || !pointerHeld()) {
        PutDownChild();
        startRoutine(BackOrigin());
        followAgain();
        return;
    }
    const Vec3 p = position(), at = object->transform().position();
    Vec3 reference;
    if (grip::isWide(*object)) {
        const Vec3 t = at + (Correction(p) - at) * 0.05f;
        reference = {std::nearbyint(t.x), std::nearbyint(t.y), 0};  // halves to the even one
    } else {
        reference = Correction((at + Correction(p)) / 2);
    }
    const std::optional<Vec3> finger = walking::pointerWorldPoint();
    if (!finger) return;
    // Near the middle of the grip along the axis the finger does nothing.
    if (grip::unrotated(object->transform()) ? std::abs(finger->y - reference.y) < 0.6f
                                             : std::abs(finger->x - reference.x) < 0.6f)
        return;
    const grip::Axes a = grip::axesOf(p, *object);
    const Vec3 m = grip::unitBetween(at, *finger);
    const float l = grip::sign(m.x) * std::abs(a.d.x), n = grip::sign(m.y) * std::abs(a.d.y);
    const float K = grip::isWide(*object) ? 3.5f : 2.5f;
    const Vec3 target = engine::nearlyEqual(a.d, {l, n, 0}) ? p + a.d * ((l + a.d.y) * K * (a.d.x + a.d.y))
                                                            : p + Vec3{l, n, 0};
    startRoutine(DragMove(target));
}

engine::Routine Player_n::DragMove(Vec3 TargetPosition) {
    const engine::Handle<engine::GameObject> object = DraggedChild;
    if (!IsDragging || !object || Moving) co_return;
    const engine::Handle<NodeManager> grid = NodeManager::instance();
    if (keyboardScheme()) {
        if (!grid || !walking::insideKeyBounds(TargetPosition, *grid)) co_return;
        if (grip::isFatBoy(*object) && engine::Input::getAxisRaw("Vertical") < 0) co_return;
    }
    Moving = true;
    const Vec3 p = position();
    if (grip::isFatBoy(*object)) {
        // He only goes up, away from a player below him, and only while the two cells above his top edge
        // are free.
        const Vec3 at = object->transform().position();
        if (p.y < at.y && !grip::solidAt(at + Vec3{0.5f, 1.5f, 0}) &&
            !grip::solidAt(at + Vec3{-0.5f, 1.5f, 0})) {
            const Vec3 up = p + Vec3{0, 1, 0};
            while (!walking::reached(transform(), up)) {
                co_await engine::nextPhysicsStep();
                transform().setPosition(walking::stepTowards(position(), up, MoveSpeed));
                if (Anim()) Anim()->speed = 1;
            }
        }
    } else {
        const grip::Axes a = grip::axesOf(p, *object);
        Vec3 NP = Correction(TargetPosition);
        Vec3 SD = grip::unitBetween(p, NP);
        const Vec3 A = grip::unitBetween(p + a.e, NP);
        if (std::abs(a.d.x) == std::abs(A.x) || std::abs(a.d.y) == std::abs(A.y)) {
            NP = NP - a.e;
            SD = grip::unitBetween(p, NP);
        } else if (std::abs(std::abs(a.d.x) - std::abs(SD.x)) > 0.1f ||
                   std::abs(std::abs(a.d.y) - std::abs(SD.y)) > 0.1f) {
            // Off the object's axis: let go, and walk to the finger's cell when it can be reached.
            Moving = false;
            const std::optional<Vec3> finger = walking::pointerWorldPoint();
            PutDownChild();
            if (finger && AStar::PathCount(p, *finger) != AStar::kNoPath)
                startRoutine(MoveToPosition(*finger, false));
            else
                startRoutine(BackOrigin());
            co_return;
        }
        // A script's target that passed only through the tolerance is taken to the object's line: the
        // step goes along the axis, as far as the target's cell lies along it.
        if (!engine::nearlyEqual(SD, a.d) && !engine::nearlyEqual(SD, -a.d)) {
            const Vec3 own = Correction(p), offset = NP - own;
            NP = own + a.d * std::round(offset.x * a.d.x + offset.y * a.d.y);
            SD = grip::unitBetween(p, NP);
        }
        // Lane 0 walks the player's line of cells, lane 1 the object's line one cell ahead (for "2x3Boy"
        // its other column). A push stops on the last free cell before the first blocked one; a pull that
        // meets a blocked cell behind the player stays on the player's own cell. However oblique a
        // script's target, a lane ends within the grid's size.
        const bool push = engine::nearlyEqual(SD, a.d);
        const int limit = grid ? grid->numOfColumns + grid->numOfRows : 0;
        for (int i = 0; i < 2; ++i) {
            Vec3 cell = Correction(p);
            for (int steps = 0; steps < limit && !engine::nearlyEqual(cell, NP + SD); ++steps) {
                if (grip::solidAt(cell + (a.d + a.e) * static_cast<float>(i), {"PlayerObj", "Player"})) {
                    NP = push ? cell - a.d * static_cast<float>(1 - i) : cell + a.d;
                    break;
                }
                cell += SD;
            }
        }
        Goal = NP + a.d * 0.335f - (push ? a.d * (2 * a.c - 1) : Vec3{});
        while (!walking::reached(transform(), Goal) && !AnimPlaying) {
            co_await engine::nextPhysicsStep();
            transform().setPosition(walking::stepTowards(position(), Goal, MoveSpeed));
            if (Anim()) Anim()->speed = 1;
        }
        if (SleepChild* child = sleepChildOf(DraggedChild.get()); child && IsDragging) {
            child->OpenArrow();
            child->HideBlockedArrows(a.d, a.e);
        }
    }
    Moving = false;
    if (Anim()) Anim()->speed = 0;
    AStar::ReSetNode();
    if (object && object == DraggedChild) report(kDragged, *object);
}
