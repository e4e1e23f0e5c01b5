// The second bar of Gao's split, the bottle ring and the ring's clip events.
#include "game/battle/timingbar/bar_variants.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "game/battle/timingbar/new_movebar.h"

// ---- BarRow
// ------------------------------------------------------------------------------------------------------

engine::GameObject* BarRow::tile(int i) {
    return row_.tile(i);
}

// Goes by the tile's tag, so a block number outside the row, or a block without a tile, counts as
// no player block.
bool BarRow::IsPlayerBlock(int i) {
    return row_.isPlayer(i);
}

void BarRow::SetBlock(int count, const std::string& Type) {
    // The tile under the pointer changing kind changes what the press meets: it is judged by what the row
    // shows.
    if (row_.set(count, Type, playerSprite(), enemySprite())) isInPlayerArea = Type == "Player";
}

// DrawLayout works on plain arrays and ShowLayout then writes the result, so the old layout is
// wiped before the new player blocks appear. The draw leaves the bag advanced, and a random_ call
// right after it reads an entry the layout has not just used.
void BarRow::drawRow(const LayoutRules& rules) {
    ShowLayout(DrawLayout(bag, {playerMinPart, playerMaxPart, playerPartMinCount, playerPartMaxCount}, rules),
               [this](int i, const char* Type) { SetBlock(i, Type); });
}

// Only entering counts: between two tiles the flag keeps the kind of the last one entered.
void BarRow::onTriggerEnter2D(engine::Collider2D& other) {
    isInPlayerArea = row_.enter(other.gameObject());
}

void BarRow::reflect(engine::TypeBuilder<BarRow>& t) {
    t.field("bar", &BarRow::bar)
        .field("totalArea", &BarRow::totalArea)
        .field("playerPartMinCount", &BarRow::playerPartMinCount)
        .field("playerPartMaxCount", &BarRow::playerPartMaxCount)
        .field("playerMinPart", &BarRow::playerMinPart)
        .field("playerMaxPart", &BarRow::playerMaxPart);
}

ENGINE_REGISTER_COMPONENT(BarRow)

// ---- Bar2
// --------------------------------------------------------------------------------------------------------

void Bar2::Awake_() {
    // Refill keeps the read position, so a new split goes on from the same index in a freshly
    // shuffled bag.
    bag.Refill();
}

engine::SpriteRef Bar2::playerSprite() {
    return bar ? bar->playerArea_Sprite : nullptr;
}

engine::SpriteRef Bar2::enemySprite() {
    return bar ? bar->enemyArea_Sprite : nullptr;
}

// The fix-up reads the main bar's tiles and may change one, so the main bar must already show its
// layout for this split; a later redraw there would undo the match.
void Bar2::RandomParts() {
    drawRow(LayoutRules::secondBar());
    if (!bar) return;
    // Only a block that is a player block on both rows gives the double hit: rows that share at most one get
    // a main-bar player block under one of this row's, and one of this row's under a main-bar one.
    int shared = 0;
    for (int i = 0; i < kBarBlocks; ++i)
        if (IsPlayerBlock(i) && bar->IsPlayerBlock(i)) ++shared;
    if (shared > 1) return;
    // For 20 blocks random_ steps by 100 / 20 = 5, so each block owns five of the bag's entries:
    // an entry of 37 picks block 7, 99 picks block 19. The attempt limit ends the search when no
    // block qualifies, and the rows then stay as they are.
    for (int attempt = 0; attempt < 99 - shared; ++attempt) {
        const int a = random_(0, kBarBlocks - 1);
        if (IsPlayerBlock(a) && !bar->IsPlayerBlock(a)) {
            bar->SetBlock(a, "Player");
            break;
        }
        // Without this step the next attempt would read the same entry and pick the same block
        // again. A hit leaves the loop without advancing, so the second search first meets the
        // block just matched, refuses it and moves on.
        bag.Advance();
    }
    for (int attempt = 0; attempt < 99; ++attempt) {
        const int a = random_(0, kBarBlocks - 1);
        // The mirror case: an enemy block here under a player block of the main bar. Going through
        // SetBlock keeps isInPlayerArea right if the pointer stands on that tile.
        if (!IsPlayerBlock(a) && bar->IsPlayerBlock(a)) {
            SetBlock(a, "Player");
            break;
        }
        bag.Advance();
    }
}

void Bar2::reflect(engine::TypeBuilder<Bar2>& t) {
    t.base<BarRow>().method("Awake_", &Bar2::Awake_).method("RandomParts", &Bar2::RandomParts);
}

ENGINE_REGISTER_COMPONENT(Bar2)

// ---- Bar3
// --------------------------------------------------------------------------------------------------------

engine::Transform* Bar3::tran() {
    return transform().parent();
}

// Kept once found; until then each call looks again, and callers must be ready for nullptr.
engine::Animator* Bar3::barAnim() {
    if (!_barAnim)
        if (engine::Transform* ring = tran(); ring && ring->parent())
            _barAnim = ring->parent()->gameObject().getComponent<engine::Animator>();
    return _barAnim.get();
}

void Bar3::start() {
    // Must come before the first draw: an unfilled bag holds only zeros, and every draw would give
    // its minimum.
    bag.Refill();
    RandomParts();
}

void Bar3::update() {
    // Pins the pointer at the ring's radius every frame, so that it circles only through its
    // parent's rotation.
    transform().setLocalPosition({0, kRadius, 0});
}

void Bar3::fixedUpdate() {
    const float step = engine::Engine::current().time().fixedDeltaTime();
    // The turn uses the speed from before this step's acceleration. At full speed a step of 0.02 s
    // turns the ring by 7.2 degrees.
    if (canMove)
        if (engine::Transform* ring = tran()) ring->setLocalRotation(ring->localRotation() + step * Speed);
    if (Accelerate) Acc();
}

void Bar3::Acc() {
    // 360 / 0.2 is a gain of 1800 degrees per second each second: a 0.02 s step adds 36, so full
    // speed takes about ten steps. The second test is no else branch, so an overshoot is cut in
    // the same step.
    if (Speed < 360) Speed += engine::Engine::current().time().fixedDeltaTime() * 360 / 0.2f;
    if (Speed >= 360) {
        Speed = 360;
        Accelerate = false;
    }
}

void Bar3::QTEStart() {
    // Bar3StopMove counts the finished events; once the count reaches three no further one starts.
    if (bar && bar->FatherThrow_QTECount > 2) return;
    if (engine::Transform* ring = tran()) ring->setLocalRotation(0);
    if (engine::Animator* a = barAnim()) {
        a->setTrigger("Trigger");
        a->speed = 1;
    }
    // This only permits turning. With Speed at 0 the ring stands still until the clip's StartMove
    // event sets Accelerate.
    canMove = true;
    AnimPlaying = true;
}

void Bar3::RandomParts() {
    drawRow(LayoutRules::ring());
}

void Bar3::reflect(engine::TypeBuilder<Bar3>& t) {
    t.base<BarRow>()
        .field("PlayerAreaSprite", &Bar3::PlayerAreaSprite)
        .field("EnemyAreaSprite", &Bar3::EnemyAreaSprite)
        .method("QTEStart", &Bar3::QTEStart)
        .method("RandomParts", &Bar3::RandomParts);
}

ENGINE_REGISTER_COMPONENT(Bar3)

// ---- Bar3AnimEvent
// ---------------------------------------------------------------------------------------------

void Bar3AnimEvent::StartMove() {
    if (bar3) bar3->Accelerate = true;
}

void Bar3AnimEvent::ResetAnimSpeed() {
    if (bar3)
        if (engine::Animator* a = bar3->barAnim()) a->speed = 1;
}

void Bar3AnimEvent::Bar3StopMove() {
    if (bar3) {
        bar3->Speed = 0;
        bar3->canMove = false;
        bar3->AnimPlaying = false;
    }
    if (moveBar) moveBar->FatherThrow_QTECount += 1;
}

void Bar3AnimEvent::reflect(engine::TypeBuilder<Bar3AnimEvent>& t) {
    t.field("moveBar", &Bar3AnimEvent::moveBar)
        .field("bar3", &Bar3AnimEvent::bar3)
        .method("StartMove", &Bar3AnimEvent::StartMove)
        .method("ResetAnimSpeed", &Bar3AnimEvent::ResetAnimSpeed)
        .method("Bar3StopMove", &Bar3AnimEvent::Bar3StopMove);
}

ENGINE_REGISTER_COMPONENT(Bar3AnimEvent)
