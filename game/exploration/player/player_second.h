// Player_Second: the player controller of the chapter-2 and chapter-3 scenes. It turns a tap (touch scheme)
// or an arrow key (keyboard scheme, PlayData.IsPc) into a walk along an A* path over the scene's grid, one
// cell centre after another; marks the player's cell; slows down and hides in doll piles; drives the
// player's animator (floats "Direction", "Idle": 0 standing, 1 walking, 2 running or jumping, and "Type");
// and offers the operations with which scene scripts, examine objects, the monsters and the battle hub
// lock, move, turn and fade the player.
//
// The player object: this component, the sprite and its animator on the root; the shadow sprite as child 0;
// a third child's sprite, when there is one, keeps the player's draw order (JumpSprite).
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/exploration/path/node.h"

class AudioPlayer;
class Player_n;

class Player_Second : public engine::Component {
  public:
    float MoveSpeed = 0;  // cells per second
    bool LockHorizontal_ForPC = false;
    bool LockVertical_ForPC = false;
    // The cell the player walks to, written on every step of a walk; the player's own cell while no walk
    // runs. The monsters and the noise rings take it as the player's place.
    engine::Vec3 PositionCache{};
    bool Moving = false;
    bool AnimPlaying = false;  // locked: no input is taken (script walks still run)
    bool Stop = false;         // the walk in progress ends at its next cell; cleared when a walk ends
    bool inDolls = false;      // the cell the player walks to is a doll pile
    bool LastInDolls = false;
    bool Run = false;         // walking shows the running look
    bool NoClickTip = false;  // the next walk shows no tap marker
    NodePath Path;
    engine::Handle<engine::SpriteRenderer> JumpSprite;
    bool Jumping = false;
    engine::Handle<engine::Animator> ClickTip;  // the tap marker: trigger "Trigger"
    engine::Handle<engine::Animator> ZTip;      // the keyboard prompt: bool "Appear"
    engine::Handle<AudioPlayer> audioPlayer;

    // The player's animator and sprite (on this object) and the shadow (child 0); nullptr when missing.
    engine::Animator* anim();
    engine::SpriteRenderer* SelfSpriteRender();
    engine::SpriteRenderer* Shadow();

    static engine::Vec3 Correction(engine::Vec3 Position);

    // The walk: refused while walking, for the zero vector, for a target off the grid and, on the keyboard,
    // beyond the grid's bounds; drops up to SkipAmount leading nodes. Its first part runs inside the start.
    engine::Routine Move(engine::Vec3 TargetPosition, int SkipAmount);
    void Move(engine::Vec3 targetPosition);
    // A new path for the walk in progress, obstacles re-probed, taken at its next arrival.
    void ChangeTargerPosition(engine::Vec3 TargetPosition);
    // Ends a walk in progress at the cell it is heading for.
    void ChangeToCurrentPos();
    // Stops every routine of the controller, ends the walk state and walks to the target.
    void ChangeTargerPosition2(engine::Vec3 TargetPosition);
    // Stops at the next cell, then walks to the pointer's cell.
    engine::Routine StopAction2();
    void StopAction2_Direct();
    void DirectionSet(engine::Vec3 Goal);
    bool CheckDirection(engine::Vec3 Goal);
    void ChangeType(int type);
    engine::Routine PlayJumpAnim();
    // The end of the doll-pile jump animation.
    void JumpAnimEnd();
    // The player's animations name their sounds; footsteps are silent in a doll pile.
    void PlayAudio(std::string name);
    void FadeOutAudio(const std::string& name, float reachTime);
    void CrossFadeAlpha(float fadeToValue, float fadeTime);
    void CrossFade_Alpha(engine::SpriteRenderer* renderer, float to, float fadetime);
    // A walk on the student search that leaves the last SkipAmount nodes unwalked (touch scheme only).
    engine::Routine SquareMove(engine::Vec3 TargetPosition, int SkipAmount);
    // A grid walk to the first target that ends SpikAmount nodes early, then a straight walk to the second
    // (touch scheme only).
    engine::Routine TwoPointMove(engine::Vec3 FirstTargetPosition, engine::Vec3 SecondTargetPosition,
                                 int SpikAmount);

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<Player_Second>& t);

  private:
    engine::Vec3 position() const { return transform().position(); }
    float idle();
    void setIdle(float value);
    void setRenderers(bool shown);
    // Steps 6 to 8 of a walk: node after node until the path runs out or Stop is set.
    engine::Routine walkNodes(int skipAmount, bool square);
    void arrive(engine::Vec3 reached);

    engine::Sibling<engine::Animator> _anim{this};
    engine::Sibling<engine::SpriteRenderer> _SelfSpriteRender{this};
    engine::Handle<engine::SpriteRenderer> _Shadow;
    bool pathReplaced_ = false;
    int reportedCell_ = -1;  // the cell last told to the run's trace
};

// The two player controllers of a scene, for the scene editor's references.
class PlayerTrigger : public engine::Component {
  public:
    engine::Handle<Player_n> player;
    engine::Handle<Player_Second> player_s;

    static void reflect(engine::TypeBuilder<PlayerTrigger>& t);
};
