// The chapter-1 player controller: keys and taps, the grid walk, the doll-pile jump, the walk back to the
// cell centre and the fades.
#include "game/exploration/player/player_n.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/path/node_manager.h"
#include "game/exploration/player/walking.h"
#include "game/foundation/journal/note_button.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

// Walks the player over the grid on orders from keys, taps and scripts. Each frame update picks
// the key or the touch handler unless a lock, dialogue or the open journal blocks it, and both
// lead to MoveToPosition, which follows Path from node to node. Moving marks that walk as running;
// Stop and a replaced Path steer it from outside and take effect when it reaches a node.
// BackOrigin moves without a path, under the AnimPlaying lock.
engine::Animator* Player_n::Anim() {
    return walking::childComponent(*this, 0, _anim);
}

engine::SpriteRenderer* Player_n::SelfSpriteRender() {
    return walking::childComponent(*this, 0, _SelfSpriteRender);
}

engine::SpriteRenderer* Player_n::Shadow() {
    return walking::childComponent(*this, 1, _Shadow);
}

Vec3 Player_n::Correction(Vec3 position) {
    return walking::correction(position);
}

void Player_n::awake() {
    FinalGridPosition = Correction(position());
}

void Player_n::start() {
    if (!Anim())
        engine::log::error("{0}: the player has no sprite with an animator as its first child", where(*this));
    if (!Shadow())
        engine::log::error("{0}: the player has no shadow sprite as its second child", where(*this));
}

void Player_n::update() {
    // Comes before the early returns, so the cell is reported while the player is locked too.
    walking::reportCell(position(), reportedCell_);
    const bool pc = DataManager::playData.IsPc;
    if (AnimPlaying || walking::dialogueRuns()) {
        if (pc && ZTip) ZTip->setBool("Appear", false);
        return;
    }
    if (NoteButton* journal = NoteButton::current(); journal && journal->isOpen) return;
    if (pc)
        UpdateControl_Standalone_Console();
    else
        UpdateControl_Mobile();
}

void Player_n::fixedUpdate() {
    // A scene that places the player moves its cell too.
    if (!Moving) FinalGridPosition = Correction(position());
}

void Player_n::UpdateControl_Standalone_Console() {
    // Keys wait until the walk ends, so a held key moves the player cell by cell.
    if (Moving) return;
    // Truncation ignores a partly tilted axis: 0.7 becomes 0 and only a full 1 or -1 counts.
    const int h = static_cast<int>(std::trunc(engine::Input::getAxisRaw("Horizontal")));
    const int v = static_cast<int>(std::trunc(engine::Input::getAxisRaw("Vertical")));
    if (IsDragging) {
        DragControl_Standalone(h, v);
        return;
    }
    LockHorizontal_ForPC = LockVertical_ForPC = false;
    Vec3 target;
    int facing;
    // Horizontal wins when both axes are pressed, so a key step is never diagonal.
    if (h != 0) {
        if (special) {
            transform().translate({0.005f * h, 0, 0});
            special = false;
        }
        // From a corrected position of (2.5, 3.5), h = -1 gives the target (1.5, 3.5) and facing
        // 2.
        target = Correction(position()) + Vec3{static_cast<float>(h), 0, 0};
        facing = h == 1 ? 0 : 2;
    } else if (v != 0) {
        target = Correction(position()) + Vec3{0, static_cast<float>(v), 0};
        facing = v == 1 ? 1 : 3;
    } else {
        return;
    }
    startRoutine(MoveToPosition(target, false));
    // Set even when MoveToPosition refuses the target, so the player still turns towards an edge
    // it cannot cross.
    if (engine::Animator* a = Anim()) a->setInt("Direction", facing);
}

void Player_n::UpdateControl_Mobile() {
    if (engine::Input::getMouseButtonDown(0)) {
        const std::optional<Vec3> p = walking::pointerWorldPoint();
        NodeManager* grid = NodeManager::instance();
        // A press outside the grid is no tap, but the gripped child's rules below still run.
        if (p && grid && walking::insideTapBounds(*p, *grid)) {
            // This return also skips the drag handling below for the frame.
            if (walking::pointerOverJournal() || !walking::tapAllowed(Correction(*p))) return;
            // Starting MoveToPosition during a walk would leave two routines moving the player
            // along the same Path, so the running one is stopped first.
            if (Moving)
                startRoutine(StopActionAndMoveToAnotherPos_IEnumerator());
            else
                startRoutine(MoveToPosition(*p, false));
        }
    }
    DragControl_Mobile();
}

void Player_n::Move(Vec3 TargetPosition, bool IsPrecisePos) {
    startRoutine(MoveToPosition(TargetPosition, IsPrecisePos));
}

engine::Routine Player_n::MoveToPosition(Vec3 targetPosition, bool isPrecisePos) {
    if (IsDragging || engine::nearlyEqual(targetPosition, {})) co_return;
    const bool pc = DataManager::playData.IsPc;
    const engine::Handle<NodeManager> grid = NodeManager::instance();
    if (!grid || !grid->GetNode(targetPosition) || (pc && !walking::insideKeyBounds(targetPosition, *grid)))
        co_return;
    Moving = true;
    pathReplaced_ = false;
    Path = isPrecisePos ? AStar::GetPath_PrecisePosition(position(), targetPosition, false)
                        : AStar::GetPath(position(), targetPosition, false);
    // With no path found, the walk falls through to the clean-up below, which clears Moving again.
    if (!Path.empty()) {
        AnimStatePlay("Move");
        if (!AnimPlaying && !pc && ClickTip) {
            const Vec3 at = isPrecisePos ? targetPosition : Correction(targetPosition);
            ClickTip->transform().setPosition(at + Vec3{0, 0, 10});
            ClickTip->setTrigger("Trigger");
        }
        while (!Path.empty()) {
            // A copy of the reference, because Path can be replaced while the loop below waits for
            // a physics step.
            const NodeRef goal = Path.front();
            walking::markPlayerCell(position(), goal->position);
            DirectionSet(goal->position);
            // The old value must be saved before the new one is set: PlayJumpAnim reads it to tell
            // a jump out from a jump in.
            LastGridIsInDolls = IsInDolls;
            // The pile is looked up for the node ahead, not the present cell; a node at (2.5, 3.5)
            // is asked for as (2, 3).
            IsInDolls = walking::inDollPile({std::trunc(goal->position.x), std::trunc(goal->position.y), 0});
            // Runs beside the walk, so the player keeps moving during the jump.
            if (IsInDolls != LastGridIsInDolls) startRoutine(PlayJumpAnim());
            while (!walking::reached(transform(), goal->position)) {
                co_await engine::nextPhysicsStep();
                // In a pile, a MoveSpeed of 3 becomes 2.1.
                transform().setPosition(
                    walking::stepTowards(position(), goal->position, MoveSpeed * (IsInDolls ? 0.7f : 1)));
                FinalGridPosition = goal->position;
            }
            // After a replacement the front of Path belongs to the new path and is not the node
            // just reached, so it must not simply be erased.
            if (pathReplaced_) {
                pathReplaced_ = false;
                walking::joinReplacedPath(Path, goal->position);
            } else if (!Path.empty()) {
                Path.erase(Path.begin());
            }
            // Tested only on arrival, so a stopped player stands on a node and not between two.
            if (Stop) break;
        }
    }
    AnimStatePlay("Idle");
    // Cleared at the end and not at the start, so a Stop set while idle, unless resumed, ends the
    // next walk after its first node.
    Stop = false;
    Moving = false;
}

void Player_n::ChangeTargerPosition(Vec3 TargetPosition) {
    Path = AStar::GetPath(position(), TargetPosition, false);
    // Only a running walk has to join the new path; when idle the flag stays false, and the next
    // MoveToPosition computes Path afresh.
    pathReplaced_ = Moving;
}

void Player_n::ChangeToCurrentPos() {
    ChangeTargerPosition(Correction(position()));
}

engine::Routine Player_n::StopActionAndMoveToAnotherPos_IEnumerator() {
    return walking::stopThenWalkToPointer(this,
                                          [this](Vec3 point) { startRoutine(MoveToPosition(point, false)); });
}

void Player_n::StopActionAndMoveToAnotherPos() {
    startRoutine(StopActionAndMoveToAnotherPos_IEnumerator());
}

void Player_n::DirectionSet(Vec3 Goal) {
    const std::optional<int> f = walking::facing(position(), Goal);
    if (f && Anim()) Anim()->setInt("Direction", *f);
}

bool Player_n::CheckDirection(Vec3 Goal) {
    const std::optional<int> f = walking::facing(position(), Goal);
    // A goal that gives no facing counts as faced, while a missing animator counts as not faced if
    // there is one.
    return !f || (Anim() && Anim()->getInt("Direction") == *f);
}

void Player_n::AnimStatePlay(const std::string& stateName) {
    engine::Animator* a = Anim();
    if (!a || (stateName != "Idle" && stateName != "Move" && stateName != "Drag")) return;
    for (const char* name : {"Idle", "Move", "Drag"}) a->setBool(name, stateName == name);
}

void Player_n::setRenderers(bool shown) {
    if (engine::SpriteRenderer* s = SelfSpriteRender()) s->setEnabled(shown);
    if (engine::SpriteRenderer* s = Shadow()) s->setEnabled(shown);
}

engine::Routine Player_n::PlayJumpAnim() {
    // Leaving a pile, the sprite is shown before the jump so that the jump can be seen; entering
    // one, it is hidden only 0.25 s after the jump begins.
    if (LastGridIsInDolls) {
        setRenderers(true);
        if (engine::Animator* a = Anim()) a->setTrigger("Jump");
        co_return;
    }
    if (engine::Animator* a = Anim()) a->setTrigger("Jump");
    co_await walking::afterPhysicsSeconds(0.25f, [this] { setRenderers(false); });
}

engine::Routine Player_n::BackOrigin() {
    AnimPlaying = true;
    if (engine::Animator* a = Anim()) a->speed = 1;
    AnimStatePlay("Move");
    // The centre is worked out anew from the present position on every step, and stays the same
    // while the player remains in its cell.
    while (!walking::reached(transform(), Correction(position()))) {
        co_await engine::nextPhysicsStep();
        transform().setPosition(walking::stepTowards(position(), Correction(position()), MoveSpeed));
    }
    AnimPlaying = false;
    AnimStatePlay("Idle");
    if (engine::Animator* a = Anim()) a->speed = 1;
    FinalGridPosition = Correction(position());
}

void Player_n::CrossFadeAlpha(float fadeToValue, float fadeTime) {
    // Sprite and shadow fade in separate routines started together, so they keep the same pace.
    CrossFade_Alpha(SelfSpriteRender(), fadeToValue, fadeTime);
    CrossFade_Alpha(Shadow(), fadeToValue, fadeTime);
}

void Player_n::CrossFade_Alpha(engine::SpriteRenderer* renderer, float to, float fadetime) {
    startRoutine(walking::fadeAlpha(renderer, to, fadetime, false));
}

void Player_n::reflect(engine::TypeBuilder<Player_n>& t) {
    t.field("MoveSpeed", &Player_n::MoveSpeed)
        .field("ClickTip", &Player_n::ClickTip)
        .field("ZTip", &Player_n::ZTip)
        .field("special", &Player_n::special)
        .field("AnimPlaying", &Player_n::AnimPlaying)
        .method("StopAction", &Player_n::StopAction)
        .method("ResumeAction", &Player_n::ResumeAction)
        .method("ChangeToCurrentPos", &Player_n::ChangeToCurrentPos)
        .method("StopActionAndMoveToAnotherPos", &Player_n::StopActionAndMoveToAnotherPos)
        .method("AnimStatePlay", &Player_n::AnimStatePlay)
        .method("BackOrigin", &Player_n::BackOrigin)
        .method("PutDownChild", &Player_n::PutDownChild)
        .method("PutChild_PC", &Player_n::PutChild_PC);
}

ENGINE_REGISTER_COMPONENT(Player_n)
