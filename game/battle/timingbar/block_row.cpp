// A row of blocks of a timing bar.
#include "game/battle/timingbar/block_row.h"

#include <algorithm>

#include "engine/core/log.h"

namespace {
// Lists the row's 20 blocks on first use and answers every later question from that list. A tile's
// tag is the record of its kind: set writes it, isPlayer and enter read it, and the sprite merely
// follows. enter also remembers the tile, which lets a later set report that the tile under the
// pointer was rewritten.
constexpr const char* kPlayerArea = "PlayerArea";
}

const std::vector<BlockRow::Block>& BlockRow::blocks() {
    if (blocks_.empty()) {
        // Sized to 20 even when children are lacking, so the list is not built or logged again;
        // missing blocks keep empty handles.
        blocks_.resize(kBarBlocks);
        engine::Transform* area = totalArea_ ? &totalArea_->transform() : nullptr;
        const int found = area ? std::min(area->childCount(), kBarBlocks) : 0;
        if (found < kBarBlocks)
            engine::log::error("{0} on \"{1}\": the row has {2} of its {3} blocks (totalArea)",
                               owner_.typeName(), owner_.name(), found, kBarBlocks);
        for (int i = 0; i < found; ++i) {
            engine::Transform* block = area->child(i);
            Block& b = blocks_[i];
            b.block = &block->gameObject();
            b.animator = block->gameObject().getComponent<engine::Animator>();
            if (block->childCount() > 0) {
                b.tile = &block->child(0)->gameObject();
                b.sprite = b.tile->getComponent<engine::SpriteRenderer>();
            }
        }
    }
    return blocks_;
}

engine::GameObject* BlockRow::tile(int i) {
    if (i < 0 || i >= kBarBlocks) return nullptr;
    return blocks()[i].tile.get();
}

bool BlockRow::isPlayer(int i) {
    engine::GameObject* t = tile(i);
    return t && t->compareTag(kPlayerArea);
}

bool BlockRow::set(int i, const std::string& Type, const engine::SpriteRef& playerSprite,
                   const engine::SpriteRef& enemySprite) {
    engine::GameObject* t = tile(i);
    if (!t) return false;
    // "Player" gives "PlayerArea", the tag isPlayer looks for.
    t->tag = Type + "Area";
    if (engine::SpriteRenderer* s = blocks()[i].sprite.get())
        s->sprite = Type == "Player" ? playerSprite : enemySprite;
    // t is not null here, so before the first enter this is false.
    return t == entered_.get();
}

bool BlockRow::enter(engine::GameObject& tile) {
    entered_ = &tile;
    return tile.compareTag(kPlayerArea);
}
