// The rainbow class's scripts around its puzzle: the entrance through the door at the top (StartMove), the
// room tour the first time the player steps into its zone (StartSpeck), the hint near the gap in the floor
// (CloseGapChat), the keyboard's push of a child onto its mat (RainbowPositionFix) and the tunnel out
// (Tunnel). The six children and the statue are watched by ChildCheck (child_check.h), the small box by the
// box game (box_game.h).
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"

class GameMain;
class PlayerCamera;
class Player_n;

// On the player's object: walks the player down through the door, shuts it and says the first line.
class StartMove : public engine::Component {
  public:
    engine::Handle<Player_n> playern;
    engine::Handle<engine::Animator> Door;                  // state "DoorDown"
    engine::Handle<engine::Animator> SelfAnim;              // the player's sprite: bools "Idle" and "Move"
    engine::Handle<engine::SpriteRenderer> Player, Shadow;  // masked by the door frame until inside

    void start() override;
    static void reflect(engine::TypeBuilder<StartMove>& t);

  private:
    engine::Routine Enter();
};

// The tour's zone: the camera looks round the room (the middle, its right and left edges) with a line at
// each stop; the zone then goes.
class StartSpeck : public engine::Component {
  public:
    engine::Handle<Player_n> player;
    engine::Handle<GameMain> gameMain;  // its object's follow camera, else the main camera's

    void start() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<StartSpeck>& t);

  private:
    engine::Routine Speak();
    PlayerCamera* camera();

    engine::Handle<PlayerCamera> playerCamera;
    bool speaking_ = false;  // the tour runs: a second entry meanwhile starts no second tour
};

// Near the gap: a line the player says in passing, until the first child lies in place (ChildCheck removes
// the zone then).
class CloseGapChat : public engine::Component {
  public:
    engine::Handle<Player_n> player;

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<CloseGapChat>& t);

  private:
    engine::Routine GapTip();
    bool hinting_ = false;  // the hint runs: the player's second collider entering starts no second one
};

// With the keyboard, a child pushed along its length into the zone is pushed on until its leading end lies
// on FixPosition (the mat's far cell), and let go.
class RainbowPositionFix : public engine::Component {
  public:
    engine::Handle<Player_n> player;
    engine::Vec3 FixPosition{};

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<RainbowPositionFix>& t);

  private:
    engine::Routine Fix();
    bool fixing_ = false;  // a fix runs: the child's second collider entering starts no second one
};

// The tunnel behind the small box: once the box game has opened it, a press walks the player to the
// nearest cell in front of it and asks whether to crawl in; yes leaves for the next scene.
class Tunnel : public engine::Component {
  public:
    engine::Handle<Player_n> player;
    engine::Handle<engine::GameObject> Statue;  // the tunnel opens once the statue has moved up (y > 7)
    bool Trigger = false;

    void start() override;
    void onMouseDown() override;
    static void reflect(engine::TypeBuilder<Tunnel>& t);

  private:
    engine::Routine NextLevel(engine::Vec3 cell);
};
