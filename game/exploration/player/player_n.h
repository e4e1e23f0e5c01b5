// Player_n: the chapter-1 player controller (also the trial walk's). It turns an arrow key (keyboard scheme,
// PlayData.IsPc) or a tap (touch scheme) into a walk along an A* path over the scene's grid, one cell
// centre after another; marks the player's cell on the grid; slows down and hides in doll piles; drives the
// sprite's animator (child 0: int "Direction", bools "Idle", "Move", "Drag", trigger "Jump"); shows the tap
// marker; and offers the operations with which scene scripts, examine objects and the patrolling teachers
// lock, move, stop and turn the player. The same class grips, pushes and pulls the sleeping children
// (DraggedChild, IsDragging, ToDraging, Goal and the lock flags belong to that half); that half is written
// beside the children it grips, in interact/gripping.cpp.
//
// The player object: this component and the player's colliders (tagged "Player") on the root, the sprite
// with its animator as child 0, the shadow sprite as child 1.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/exploration/path/node.h"

class Player_n : public engine::Component {
  public:
    float MoveSpeed = 0;  // cells per second
    bool Moving = false;  // a walk or drag routine runs
    bool Stop = false;    // the walk in progress ends at its next node; cleared when a walk ends
    // The cell the walk heads for, written on every step of a walk; the player's own cell while no walk
    // runs, so that a guard never walks to a stale cell.
    engine::Vec3 FinalGridPosition{};
    NodePath Path;
    engine::Vec3 Goal{};  // the player's target of a push or pull step
    bool LockHorizontal_ForPC = false;
    bool LockVertical_ForPC = false;
    engine::Handle<engine::Animator> ClickTip;  // the tap marker: trigger "Trigger"
    engine::Handle<engine::Animator> ZTip;      // the keyboard prompt: bool "Appear"
    engine::Handle<engine::GameObject>
        DraggedChild;  // the gripped object (SleepChild), parented to the player
    bool ToDraging = false;
    bool IsDragging = false;
    bool AnimPlaying = false;  // locked: no input is taken (script walks still run)
    bool IsInDolls = false;    // the node the walk heads for is a doll pile
    bool LastGridIsInDolls = false;
    bool special = false;  // the next horizontal key first nudges the player by 0.005 cells

    float P_MoveSpeed() const { return MoveSpeed; }
    bool P_Moving() const { return Moving; }
    engine::Vec3 P_FinalGridPosition() const { return FinalGridPosition; }
    bool P_LockHorizontal_ForPC() const { return LockHorizontal_ForPC; }
    bool P_LockVertical_ForPC() const { return LockVertical_ForPC; }
    engine::GameObject* P_DraggedChild() const { return DraggedChild.get(); }
    bool P_ToDraging() const { return ToDraging; }
    bool P_IsDragging() const { return IsDragging; }
    bool P_IsInDolls() const { return IsInDolls; }
    // The sprite's animator and renderer (child 0) and the shadow (child 1); nullptr when missing.
    engine::Animator* Anim();
    engine::SpriteRenderer* SelfSpriteRender();
    engine::SpriteRenderer* Shadow();

    static engine::Vec3 Correction(engine::Vec3 position);

    void Move(engine::Vec3 TargetPosition) { Move(TargetPosition, false); }
    void Move(engine::Vec3 TargetPosition, bool IsPrecisePos);
    // The walk: refused while a child is gripped, for the zero vector, for a target off the grid and, on
    // the keyboard, beyond the grid's bounds. Its first part runs inside the start call.
    engine::Routine MoveToPosition(engine::Vec3 targetPosition, bool isPrecisePos);
    // A new path for the walk in progress, taken at its next arrival (no obstacle re-probe).
    void ChangeTargerPosition(engine::Vec3 TargetPosition);
    // Ends a walk in progress at the node it is heading for.
    void ChangeToCurrentPos();
    void StopAction() { Stop = true; }
    void ResumeAction() { Stop = false; }
    // Stops at the next node, then walks to the pointer's cell.
    engine::Routine StopActionAndMoveToAnotherPos_IEnumerator();
    void StopActionAndMoveToAnotherPos();
    void DirectionSet(engine::Vec3 Goal);
    bool CheckDirection(engine::Vec3 Goal);
    // "Idle", "Move" or "Drag": that bool true, the other two false; any other name does nothing.
    void AnimStatePlay(const std::string& stateName);
    engine::Routine PlayJumpAnim();
    // Locks the player, walks it back to its cell's centre and unlocks it.
    engine::Routine BackOrigin();
    void CrossFadeAlpha(float fadeToValue, float fadeTime);
    void CrossFade_Alpha(engine::SpriteRenderer* renderer, float to, float fadetime);

    // Walks to a grab point of the object and grips it: it becomes a child of the player, tagged
    // "PlayerObj", with its arrows shown. In the touch scheme the finger must stay down until the grip.
    engine::Routine MoveToDrag(engine::Handle<engine::GameObject> sleepChild, engine::Vec3 GoalPosition,
                               NodePath path);
    // Lets go of the gripped object at once (nothing when none is gripped).
    void PutDownChild();
    // Waits for a push or pull to end, lets go and walks back to the cell centre.
    engine::Routine PutChild_PC();
    // One push or pull of the gripped object towards the cell of the target; refused while a walk or a
    // step runs, and on the keyboard for a target off the grid.
    engine::Routine DragMove(engine::Vec3 TargetPosition);

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<Player_n>& t);

  private:
    void UpdateControl_Standalone_Console();
    void UpdateControl_Mobile();
    // The keys and the finger while a child is gripped: push, pull or let go.
    void DragControl_Standalone(int h, int v);
    void DragControl_Mobile();
    engine::Vec3 position() const { return transform().position(); }
    void setRenderers(bool shown);

    engine::Handle<engine::Animator> _anim;
    engine::Handle<engine::SpriteRenderer> _SelfSpriteRender;
    engine::Handle<engine::SpriteRenderer> _Shadow;
    bool holding_ = false;       // an object was gripped and not let go since (it may have been destroyed)
    bool pathReplaced_ = false;  // Path was replaced since the walk's last arrival
    int reportedCell_ = -1;      // the cell last told to the run's trace
};
