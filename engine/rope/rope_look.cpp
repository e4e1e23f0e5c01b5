// The look of a rope's links.
#include "engine/rope/rope_look.h"

#include "engine/physics/physics.h"
#include "engine/physics/rope.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/engine.h"

namespace engine {

// Checks the links every frame, so one that appears later still gets its picture. The child named
// "Picture" is also the mark that a link is done: renaming it in one place only would add a new
// picture each frame.
void RopeLook::lateUpdate() {
    auto* rope = gameObject().getComponent<Rope>();
    if (!rope || !linkSprite) return;
    Vec2 min, max;
    spriteLocalRect(*linkSprite, min, max);
    const float drawn = max.y - min.y;
    for (int i = 0; i < rope->linkCount; ++i) {
        GameObject* link = rope->link(i);
        if (!link || link->transform().find("Picture")) continue;
        auto* box = link->getComponent<BoxCollider2D>();
        const float length = box ? box->size.y : drawn;
        GameObject* picture = Engine::current().createObject("Picture", &link->transform());
        picture->layer = link->layer;
        // The picture's top sits half a length above the link's centre. With a length of 0.5 and a
        // sprite 2 high, it is placed at y 0.25 and scaled by 0.25.
        picture->transform().setLocalPosition({0, length / 2, 0});
        picture->transform().setLocalScale({1, drawn > 0 ? length / drawn : 1, 1});
        auto* sprite = picture->addComponent<SpriteRenderer>();
        sprite->sprite = linkSprite;
        sprite->sortingOrder = sortingOrder;
    }
}

void RopeLook::reflect(TypeBuilder<RopeLook>& t) {
    t.field("linkSprite", &RopeLook::linkSprite).field("sortingOrder", &RopeLook::sortingOrder);
}

ENGINE_REGISTER_COMPONENT(RopeLook)

}  // namespace engine
