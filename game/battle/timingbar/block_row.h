// BlockRow: a row of 20 blocks in the scene, as the timing bar, the second bar and the ring each have one:
// every block object with its tile (its first child), the tile's sprite and the block's animator, listed on
// first use; and the tile the row's pointer last entered, so that a tile that changes kind under the pointer
// changes what the next press meets.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/timingbar/bar_layout.h"

class BlockRow {
  public:
    struct Block {
        engine::Handle<engine::GameObject> block;
        engine::Handle<engine::GameObject> tile;
        engine::Handle<engine::SpriteRenderer> sprite;
        engine::Handle<engine::Animator> animator;
    };

    // The row of the owner's totalArea; a row with fewer than 20 blocks is logged once, naming the owner.
    BlockRow(const engine::Component& owner, const engine::Handle<engine::GameObject>& totalArea)
        : owner_(owner), totalArea_(totalArea) {}

    const std::vector<Block>& blocks();
    // Block i's tile, or nullptr outside the row or where the scene lacks it.
    engine::GameObject* tile(int i);
    bool isPlayer(int i);
    // Tags block i's tile "<Type>Area" and shows its picture; true when the pointer stands on that tile.
    // Block numbers outside the row are ignored.
    bool set(int i, const std::string& Type, const engine::SpriteRef& playerSprite,
             const engine::SpriteRef& enemySprite);
    // The pointer entered a tile: whether it is a player block.
    bool enter(engine::GameObject& tile);

  private:
    const engine::Component& owner_;
    const engine::Handle<engine::GameObject>& totalArea_;
    std::vector<Block> blocks_;
    engine::Handle<engine::GameObject> entered_;
};

// Shows a drawn layout through a row's SetBlock: every block an enemy block, then the player areas.
template <class SetBlock>
void ShowLayout(const BarLayout& layout, SetBlock&& setBlock) {
    for (int i = 0; i < kBarBlocks; ++i) setBlock(i, "Enemy");
    for (int i = 0; i < kBarBlocks; ++i)
        if (layout.player[i]) setBlock(i, "Player");
}
