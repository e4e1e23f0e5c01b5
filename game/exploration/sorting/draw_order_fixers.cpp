// The draw-order fixers' rules.
#include "game/exploration/sorting/draw_order_fixers.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "game/exploration/sorting/sorting_layers.h"
#include "game/foundation/util/where.h"

using sorting::childSprite;
using sorting::siblingSprite;
using sorting::spriteOf;

namespace {
// World height, unlike FixedLayer_Teacher, which compares local heights.
float yOf(const engine::Collider2D& c) {
    return c.transform().position().y;
}
}  // namespace

// ---- LayerCheck ---------------------------------------------------------------------------------------

void LayerCheck::onTriggerEnter2D(engine::Collider2D& other) {
    // Runs once per entry and changes the order alone, so it shows only while both sprites share a
    // sorting layer. An obstacle of order 7 standing higher than this object gives it order 8; at
    // equal or lower height nothing changes.
    if (other.gameObject().tag != "SpiderObstacle") return;
    engine::SpriteRenderer* obstacle = spriteOf(&other.gameObject());
    engine::SpriteRenderer* own = spriteOf(&gameObject());
    if (obstacle && own && transform().position().y < yOf(other))
        own->sortingOrder = obstacle->sortingOrder + 1;
}

// Decided again on each stay callback, so it overrides the entry rule while the player is inside.
// With the parent at y 1.5, a player at y 2 gives 20 and one at y 1.5 or lower gives 3.
void LayerCheck::onTriggerStay2D(engine::Collider2D& other) {
    if (other.gameObject().tag != "Player") return;
    engine::SpriteRenderer* own = spriteOf(&gameObject());
    const engine::Transform* parent = transform().parent();
    if (own && parent) own->sortingOrder = yOf(other) > parent->position().y ? 20 : 3;
}

void LayerCheck::reflect(engine::TypeBuilder<LayerCheck>&) {}

ENGINE_REGISTER_COMPONENT(LayerCheck)

// ---- Level2FixLayer -----------------------------------------------------------------------------------

namespace {
// Both sprites of a later-chapter player or a monster: its own and its shadow's (first child).
struct Pair {
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* shadow = nullptr;
    explicit operator bool() const { return body && shadow; }
};

// Either pointer is null when the object lacks that sprite; put dereferences both, so test the
// pair first.
Pair pairOf(engine::Collider2D& other) {
    return {spriteOf(&other.gameObject()), childSprite(&other.gameObject(), 0)};
}

void put(Pair p, const char* layer) {
    sorting::setLayer(*p.body, layer);
    sorting::setLayer(*p.shadow, layer);
}

void put(Pair p, const char* layer, int bodyOrder, int shadowOrder) {
    put(p, layer);
    p.body->sortingOrder = bodyOrder;
    p.shadow->sortingOrder = shadowOrder;
}
}  // namespace

void Level2FixLayer::onTriggerEnter2D(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    const bool isPlayer = tag == "Player";
    // A monster counts by its other colliders, never by its body's box.
    const bool isMonster =
        tag == "Monster" && other.gameObject().getComponent<engine::BoxCollider2D>() != &other;
    const Pair p = pairOf(other);
    if (!(isPlayer || isMonster) || !p) return;
    // Type 0 moves the layer and keeps the orders; the other types overwrite both, without
    // remembering what was there.
    switch (Type) {
        case 0:
            put(p, "Fix");
            break;
        case 1:
            put(p, "Fix", 52, 51);
            break;
        case 2:
            put(p, "Defaulf", -2, -3);
            // Moves the object the scene names in player, not the collider's, and a monster's
            // entry can't trigger it.
            if (isPlayer && sp && player) player->transform().setParent(nullptr, true);
            break;
        case 3:
            if (isPlayer) put(p, "Fix", 99, 98);
            break;
        default:
            break;
    }
}

void Level2FixLayer::onTriggerExit2D(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    const bool isPlayer = tag == "Player";
    const Pair p = pairOf(other);
    if (!(isPlayer || tag == "Monster") || !p) return;
    // Type 0 changed no orders on entry, so only the layer is written here. The other types write
    // fixed orders, whatever the sprites had before entering.
    if (Type == 0) {
        put(p, "Defaulf");
    } else if (Type >= 1 && Type <= 3) {
        put(p, "Defaulf", 11, 9);
        if (isPlayer && sp && player)
            player->transform().setParent(parent ? &parent->transform() : nullptr, true);
    }
}

void Level2FixLayer::reflect(engine::TypeBuilder<Level2FixLayer>& t) {
    t.field("Type", &Level2FixLayer::Type)
        .field("sp", &Level2FixLayer::sp)
        .field("parent", &Level2FixLayer::parent)
        .field("player", &Level2FixLayer::player);
}

ENGINE_REGISTER_COMPONENT(Level2FixLayer)

// ---- FixOrderInLayer ----------------------------------------------------------------------------------

void FixOrderInLayer::update() {
    auto set = [](engine::SpriteRenderer* s, const char* layer, int order) {
        if (!s) return;
        sorting::setLayer(*s, layer);
        s->sortingOrder = order;
    };
    // Written every frame from Behindthis, so the trigger callbacks need only keep that flag
    // right, and an order given to these sprites elsewhere is soon overwritten. Both branches
    // stack them alike, self lowest, then small, then shadow.
    if (Behindthis) {
        set(self.get(), "Fix", 20);
        set(shadow.get(), "Fix", 24);
        set(small.get(), "Fix", 22);
    } else {
        set(self.get(), "Default", 10);
        set(shadow.get(), "Default", 13);
        set(small.get(), "Default", 12);
    }
}

void FixOrderInLayer::onTriggerStay2D(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    // Center.y counts downwards: at y 5 with Center.y 1.5 the line lies at 3.5, so a player at 4
    // is behind it and one at exactly 3.5 is not.
    const float line = transform().position().y - Center.y;
    if (tag == "Player") {
        Behindthis = yOf(other) > line;
    } else if (tag == "PushObj") {
        // 9 and 11 sit on either side of self's order 10. The layer isn't touched, so the child
        // has to share self's layer for this to show.
        if (engine::SpriteRenderer* s = childSprite(&other.gameObject(), 0))
            s->sortingOrder = yOf(other) > line ? 9 : 11;
    }
}

void FixOrderInLayer::onTriggerExit2D(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag != "Player" && tag != "PushObj") return;
    // A dragged child leaving clears the flag even while the player is still inside; the player's
    // next stay callback sets it again.
    Behindthis = false;
    if (tag == "PushObj")
        if (engine::SpriteRenderer* s = childSprite(&other.gameObject(), 0)) s->sortingOrder = 9;
}

void FixOrderInLayer::reflect(engine::TypeBuilder<FixOrderInLayer>& t) {
    t.field("Center", &FixOrderInLayer::Center)
        .field("Behindthis", &FixOrderInLayer::Behindthis)
        .field("self", &FixOrderInLayer::self)
        .field("shadow", &FixOrderInLayer::shadow)
        .field("small", &FixOrderInLayer::small);
}

ENGINE_REGISTER_COMPONENT(FixOrderInLayer)

// ---- FixStoneBottonLayer ------------------------------------------------------------------------------

void FixStoneBottonLayer::start() {
    if (!keyHole) engine::log::error("{0}: no clock mechanism (keyHole) is set", where(*this));
}

// Entering and leaving both come through here, so the same conditions guard both. The two sprites
// belong to the player, not the button: one on the first child of the collider's parent, one on
// the collider's own object. If either is missing, neither order changes.
void FixStoneBottonLayer::order(engine::Collider2D& other, int playerOrder, int ownOrder) {
    if (other.gameObject().tag != "Player" || !keyHole || keyHole->status == Status::Up) return;
    engine::SpriteRenderer* playerSprite = siblingSprite(other.gameObject(), 0);
    engine::SpriteRenderer* own = spriteOf(&other.gameObject());
    if (!playerSprite || !own) return;
    playerSprite->sortingOrder = playerOrder;
    own->sortingOrder = ownOrder;
}

// Low orders while inside the area, with the sibling sprite one above the collider's own.
void FixStoneBottonLayer::onTriggerEnter2D(engine::Collider2D& other) {
    order(other, 3, 2);
}

void FixStoneBottonLayer::onTriggerExit2D(engine::Collider2D& other) {
    order(other, 11, 9);
}

void FixStoneBottonLayer::reflect(engine::TypeBuilder<FixStoneBottonLayer>& t) {
    t.field("keyHole", &FixStoneBottonLayer::keyHole);
}

ENGINE_REGISTER_COMPONENT(FixStoneBottonLayer)

// ---- FixedLayer_Teacher -------------------------------------------------------------------------------

void FixedLayer_Teacher::start() {
    _transform = &transform();
    // Only these two flags take the base order from the sprite, replacing the scene's value. With
    // NoSprite, or with neither flag, the scene's OrderInLayer stands and orderAround works from
    // that.
    if ((Special || TeacherFix) && !NoSprite) {
        if (engine::SpriteRenderer* own = spriteOf(&gameObject()))
            OrderInLayer = own->sortingOrder;
        else
            engine::log::error("{0}: it has no sprite to take its order from", where(*this));
    }
}

// Each local y is measured from that object's own parent, so the parents must line up for the
// comparison to hold. With a base of 10, a collider at local y 1 against this object at 2 gets 11,
// drawn in front; at 2 or higher it gets 9.
int FixedLayer_Teacher::orderAround(const engine::Collider2D& other) const {
    return other.transform().localPosition().y < transform().localPosition().y ? OrderInLayer + 1
                                                                               : OrderInLayer - 1;
}

// Modes are tried in a fixed order and the first match ends the chain, so for the player a Special
// object ignores its other flags.
void FixedLayer_Teacher::onTriggerEnter2D(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    engine::SpriteRenderer* playerSprite = siblingSprite(other.gameObject(), 0);
    engine::SpriteRenderer* own = spriteOf(&gameObject());
    if (tag == "Player") {
        if (!Special && !UpDollFix && !SFix && !TeacherFix && !SpUpDollFix) {
            if (playerSprite)
                sorting::setLayer(
                    *playerSprite,
                    other.transform().localPosition().y < transform().localPosition().y ? "Fix" : "Default");
        } else if (Special) {
            if (playerSprite) playerSprite->sortingOrder = orderAround(other);
        } else if (UpDollFix) {
            if (playerSprite) {
                sorting::setLayer(*playerSprite, "Default");
                playerSprite->sortingOrder = orderAround(other);
            }
        } else if (SFix) {
            if (playerSprite) {
                sorting::setLayer(*playerSprite, "Foreground");
                playerSprite->sortingOrder = 0;
            }
        } else if (TeacherFix && playerSprite) {
            if (own) {
                // The layers must match before an order one above or below this sprite's means
                // anything.
                playerSprite->sortingLayerName = own->sortingLayerName;
                playerSprite->sortingOrder = orderAround(other);
            }
        } else if (TeacherFix2) {
            if (engine::SpriteRenderer* collider = spriteOf(&other.gameObject()); collider && own) {
                collider->sortingLayerName = own->sortingLayerName;
                collider->sortingOrder = orderAround(other);
            }
        } else if (SpUpDollFix) {
            engine::SpriteRenderer* second = siblingSprite(other.gameObject(), 1);
            // Both sprites must exist, so the pair can't end up half changed; -1 over -2 keeps
            // their stacking.
            if (playerSprite && second) {
                sorting::setLayer(*playerSprite, "Default");
                playerSprite->sortingOrder = -1;
                second->sortingOrder = -2;
            }
        }
    } else if (tag == "Teacher" && SpUpDollFix) {
        // Teachers carry their sprites as children of the collider's object, hence childSprite
        // here and not siblingSprite.
        engine::SpriteRenderer* first = childSprite(&other.gameObject(), 0);
        engine::SpriteRenderer* third = childSprite(&other.gameObject(), 2);
        if (first && third) {
            sorting::setLayer(*first, "Default");
            first->sortingOrder = -1;
            third->sortingOrder = -2;
        }
    }
}

void FixedLayer_Teacher::onTriggerExit2D(engine::Collider2D& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Player") {
        engine::SpriteRenderer* playerSprite = siblingSprite(other.gameObject(), 0);
        if (!playerSprite) return;
        // Unlike on entry, these tests are independent and run in turn, so several flags can apply
        // to one exit. The orders are constants, not the values held before entry.
        if (ExitReset) sorting::setLayer(*playerSprite, "Default");
        if (Special) playerSprite->sortingOrder = 11;
        if (UpDollFix || SFix) {
            sorting::setLayer(*playerSprite, "Default");
            playerSprite->sortingOrder = 11;
        }
        if (SpUpDollFix) {
            // Without the second sprite neither order is put back, matching the entry, which
            // changed neither.
            if (engine::SpriteRenderer* second = siblingSprite(other.gameObject(), 1)) {
                playerSprite->sortingOrder = 11;
                second->sortingOrder = 9;
            }
        }
    } else if (tag == "Teacher" && SpUpDollFix) {
        engine::SpriteRenderer* first = childSprite(&other.gameObject(), 0);
        engine::SpriteRenderer* third = childSprite(&other.gameObject(), 2);
        if (first && third) {
            sorting::setLayer(*first, "Foreground");
            first->sortingOrder = 0;
            third->sortingOrder = 9;
        }
    }
}

void FixedLayer_Teacher::reflect(engine::TypeBuilder<FixedLayer_Teacher>& t) {
    t.field("ExitReset", &FixedLayer_Teacher::ExitReset)
        .field("Special", &FixedLayer_Teacher::Special)
        .field("UpDollFix", &FixedLayer_Teacher::UpDollFix)
        .field("SFix", &FixedLayer_Teacher::SFix)
        .field("TeacherFix", &FixedLayer_Teacher::TeacherFix)
        .field("TeacherFix2", &FixedLayer_Teacher::TeacherFix2)
        .field("NoSprite", &FixedLayer_Teacher::NoSprite)
        .field("SpUpDollFix", &FixedLayer_Teacher::SpUpDollFix)
        .field("OrderInLayer", &FixedLayer_Teacher::OrderInLayer);
}

ENGINE_REGISTER_COMPONENT(FixedLayer_Teacher)
