// The timing bar's companions: Bar2, the second row of Gao's split, whose hand follows the main hand so that
// one press is judged against both rows; Bar3, the ring of the father's bottle throw, a pointer circling 20
// blocks that the player stops with a press; Bar3AnimEvent, the ring clip's events.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/timingbar/bar_layout.h"
#include "game/battle/timingbar/block_row.h"

class NewMovebar;

// What the second bar and the ring share: a row of 20 blocks with its own bag and layout values, and the
// pointer whose last entered tile tells whether it is over a player block.
class BarRow : public engine::Component {
  public:
    engine::Handle<NewMovebar> bar;
    engine::Handle<engine::GameObject> totalArea;
    int playerPartMinCount = 1, playerPartMaxCount = 3;
    int playerMinPart = 1, playerMaxPart = 2;

    RandomBag bag;
    bool isInPlayerArea = false;

    int random_(int min, int max) const { return bag.random_(min, max); }
    void RandomRandomArray() { bag.RandomRandomArray(); }
    // Tag and picture of one block; block numbers outside the row are ignored.
    void SetBlock(int count, const std::string& Type);
    bool IsPlayerBlock(int i);
    engine::GameObject* tile(int i);

    void onTriggerEnter2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<BarRow>& t);

  protected:
    // Draws and shows a layout by the row's rules.
    void drawRow(const LayoutRules& rules);
    virtual engine::SpriteRef playerSprite() = 0;
    virtual engine::SpriteRef enemySprite() = 0;

  private:
    BlockRow row_{*this, totalArea};
};

class Bar2 : public BarRow {
  public:
    // Refills and shuffles the bag (each split starts with a fresh bag).
    void Awake_();
    // A layout, then the shared-block fix-up: rows that share at most one player block get one more each.
    void RandomParts();

    static void reflect(engine::TypeBuilder<Bar2>& t);

  protected:
    engine::SpriteRef playerSprite() override;
    engine::SpriteRef enemySprite() override;
};

class Bar3 : public BarRow {
  public:
    engine::SpriteRef PlayerAreaSprite, EnemyAreaSprite;
    bool canMove = false;      // the ring turns
    bool AnimPlaying = false;  // a quick-time event of the ring is under way
    bool Accelerate = false;   // the ring spins up
    float Speed = 0;           // degrees per second
    static constexpr float kRadius = 8.185301f;

    // The ring that turns (the pointer's parent) and its animator (on the pointer's grandparent).
    engine::Transform* tran();
    engine::Animator* barAnim();

    void QTEStart();
    void RandomParts();
    // One acceleration step: one turn a second is reached within 0.2 s.
    void Acc();

    void start() override;
    void update() override;
    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<Bar3>& t);

  protected:
    engine::SpriteRef playerSprite() override { return PlayerAreaSprite; }
    engine::SpriteRef enemySprite() override { return EnemyAreaSprite; }

  private:
    engine::Handle<engine::Animator> _barAnim;
};

class Bar3AnimEvent : public engine::Component {
  public:
    engine::Handle<NewMovebar> moveBar;
    engine::Handle<Bar3> bar3;

    void StartMove();
    void ResetAnimSpeed();
    void Bar3StopMove();

    static void reflect(engine::TypeBuilder<Bar3AnimEvent>& t);
};
