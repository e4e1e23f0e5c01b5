// The draw-order fixers and the area trigger, called as the physics calls them on entry, stay and exit:
// FixedLayer_Teacher's entry table (first row wins) against its exit table (every row applies), the later
// chapters' zone types, the dividing line of FixOrderInLayer, the stone button by the clock's state, the
// spider-chase check, the area trigger's mask and single shot, whatever enters in another shape, and a
// sorting layer the project lacks.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/exploration/sorting/area_trigger.h"
#include "game/exploration/sorting/draw_order_fixers.h"
#include "game/exploration/sorting/sorting_layers.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec3;

namespace {

// The defaults matter to the expectations: "Default" with order 10 is what a sprite shows when no
// fixer has touched it, unless a test gives it something else.
SpriteRenderer* sprite(GameObject& o, const char* layer = "Default", int order = 10) {
    auto* s = o.addComponent<SpriteRenderer>();
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return s;
}

// The defaulted comparison takes the layer and the order together, so a fixer that changes one and
// should have left the other is caught.
struct Look {
    std::string layer;
    int order;
    bool operator==(const Look&) const = default;
};
// GoogleTest finds this operator for its failure messages, which then show the layer and order
// instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Look& l) {
    return o << l.layer << " " << l.order;
}
// Returns a copy of both values, so a look taken earlier doesn't follow later changes to the
// sprite.
Look look(const SpriteRenderer* s) {
    return {s->sortingLayerName, s->sortingOrder};
}

// The chapter-1 player: the sprite as child 0, a second sprite as child 1, and the entering collider (tagged
// "Player") on child 2 at local y -0.25.
struct Player {
    GameObject* root;
    SpriteRenderer *body, *second;
    engine::BoxCollider2D* feet;
    // The order in which the children are made fixes their indexes, on which the fixers rely. The
    // collider sits on a child, and a fixer has to go up to the parent to find the sprites.
    explicit Player(engine::test::Harness& h, Vec3 at = {}) {
        root = h.engine().createObject("Player");
        root->transform().setPosition(at);
        body = sprite(*h.engine().createObject("Sprite", &root->transform()));
        second = sprite(*h.engine().createObject("Shadow", &root->transform()), "Default", 9);
        GameObject* f = h.engine().createObject("Feet", &root->transform());
        f->tag = "Player";
        // The fixers compare this collider's height and not the root's. With the root at y 0 it
        // lies below a zone at 1 and above one at -1.
        f->transform().setLocalPosition({0, -0.25f, 0});
        feet = f->addComponent<engine::BoxCollider2D>();
        feet->isTrigger = true;
    }
};

// A teacher: the collider on its root, sprites on its first and third children.
struct Teacher {
    engine::BoxCollider2D* collider;
    SpriteRenderer *first, *third;
    explicit Teacher(engine::test::Harness& h) {
        GameObject* root = h.engine().createObject("Teacher");
        root->tag = "Teacher";
        collider = root->addComponent<engine::BoxCollider2D>();
        // "Foreground" with 0 and "Default" with 9 are also what the exit writes, so after going
        // in and out a teacher looks as it began.
        first = sprite(*h.engine().createObject("Body", &root->transform()), "Foreground", 0);
        // Has no sprite and serves to hold the second place, so that the hat comes third.
        h.engine().createObject("Eyes", &root->transform());
        third = sprite(*h.engine().createObject("Hat", &root->transform()), "Default", 9);
    }
};

// All flags start as false, so a case names just the ones it sets. Designated initializers must
// follow the order of the members here.
struct Flags {
    bool ExitReset = false, Special = false, UpDollFix = false, SFix = false, TeacherFix = false,
         TeacherFix2 = false, SpUpDollFix = false;
};

// The object stays inactive until its flags are set, so the zone wakes and starts with them in
// place.
FixedLayer_Teacher* zone(engine::test::Harness& h, Flags f, float localY) {
    GameObject* o = h.engine().createObject("Shelf");
    o->setActive(false);
    o->transform().setLocalPosition({0, localY, 0});
    // The order 30 lies far from the player's 10, so a result of 31 or 29 can only come from the
    // zone's own order plus or minus one.
    sprite(*o, "Fix", 30);
    auto* z = o->addComponent<FixedLayer_Teacher>();
    z->ExitReset = f.ExitReset;
    z->Special = f.Special;
    z->UpDollFix = f.UpDollFix;
    z->SFix = f.SFix;
    z->TeacherFix = f.TeacherFix;
    z->TeacherFix2 = f.TeacherFix2;
    z->SpUpDollFix = f.SpUpDollFix;
    o->setActive(true);
    h.frame();  // starts: takes its own order for Special and TeacherFix
    return z;
}

}  // namespace

// The handlers are called directly, without a physics step deciding on the contact. An entry looks
// for the first fitting row and stops there; an exit goes through the whole table, so two flags
// can both leave their trace.
TEST(FixedLayerTeacher, OnEntryTheFirstMatchingRowAppliesAndOnExitEveryMatchingRow) {
    struct Case {
        const char* what;
        Flags flags;
        float zoneY;  // the zone's local y; the player's collider stands at local y -0.25
        Look body, second;
    };
    // The player's sprite comes in on "Foreground" with order 10, its second sprite on "Default" with 9.
    const Case entries[] = {
        {"no flag, the collider below", {}, 1, {"Fix", 10}, {"Default", 9}},
        {"no flag, the collider above", {}, -1, {"Default", 10}, {"Default", 9}},
        {"TeacherFix2 alone counts as none", {.TeacherFix2 = true}, 1, {"Fix", 10}, {"Default", 9}},
        {"Special: one above its order", {.Special = true}, 1, {"Foreground", 31}, {"Default", 9}},
        {"Special: one below its order", {.Special = true}, -1, {"Foreground", 29}, {"Default", 9}},
        {"Special wins over UpDollFix",
         {.Special = true, .UpDollFix = true},
         1,
         {"Foreground", 31},
         {"Default", 9}},
        {"UpDollFix, around a base order of 0", {.UpDollFix = true}, 1, {"Default", 1}, {"Default", 9}},
        {"SFix wins over TeacherFix2",
         {.SFix = true, .TeacherFix2 = true},
         1,
         {"Foreground", 0},
         {"Default", 9}},
        {"TeacherFix: its own layer", {.TeacherFix = true}, -1, {"Fix", 29}, {"Default", 9}},
        {"SpUpDollFix", {.SpUpDollFix = true}, 1, {"Default", -1}, {"Default", -2}},
    };
    // A new harness for each case keeps the zones and players of earlier ones out of it.
    for (const Case& c : entries) {
        engine::test::Harness h;
        Player p(h);
        // A layer that differs from both "Default" and the zone's "Fix", so an untouched layer can
        // be told from a written one: Special changes the order alone, while a zone without flags
        // changes the layer alone.
        p.body->sortingLayerName = "Foreground";
        // In the first case the collider at -0.25 is below the zone at 1, and the player takes the
        // layer "Fix" but keeps its order 10. With Special the order becomes 30 + 1 = 31; at a
        // zone height of -1 it becomes 30 - 1 = 29.
        zone(h, c.flags, c.zoneY)->onTriggerEnter2D(*p.feet);
        EXPECT_EQ(look(p.body), c.body) << c.what;
        EXPECT_EQ(look(p.second), c.second) << c.what;
    }

    struct Exit {
        const char* what;
        Flags flags;
        Look body, second;
    };
    // The player comes out on "Fix" with order 50, its second sprite with 40.
    const Exit exits[] = {
        {"no flag", {}, {"Fix", 50}, {"Fix", 40}},
        {"ExitReset and Special: both rows",
         {.ExitReset = true, .Special = true},
         {"Default", 11},
         {"Fix", 40}},
        {"SFix", {.SFix = true}, {"Default", 11}, {"Fix", 40}},
        {"UpDollFix and SpUpDollFix: both rows",
         {.UpDollFix = true, .SpUpDollFix = true},
         {"Default", 11},
         {"Fix", 9}},
        {"ExitReset alone", {.ExitReset = true}, {"Default", 50}, {"Fix", 40}},
    };
    // ExitReset alone sets the layer and leaves the order at 50; with Special added the order
    // becomes 11 as well. UpDollFix and SpUpDollFix share the work the same way: the first resets
    // the body, the second gives the other sprite its 9.
    for (const Exit& c : exits) {
        engine::test::Harness h;
        Player p(h);
        FixedLayer_Teacher* z = zone(h, c.flags, 1);
        // Written after the zone has started and without an entry before. The exit works from
        // fixed values and not from anything remembered on the way in, so it can be called on its
        // own.
        p.body->sortingLayerName = p.second->sortingLayerName = "Fix";
        p.body->sortingOrder = 50;
        p.second->sortingOrder = 40;
        z->onTriggerExit2D(*p.feet);
        EXPECT_EQ(look(p.body), c.body) << c.what;
        EXPECT_EQ(look(p.second), c.second) << c.what;
    }

    // A teacher, with SpUpDollFix: its first and third children, in and out.
    engine::test::Harness h;
    Teacher t(h);
    FixedLayer_Teacher* z = zone(h, {.SpUpDollFix = true}, 1);
    // The negative orders are fixed too and do not come from the zone's own 30: the first child
    // gets -1 and the third -2. The collider is on the teacher's root, so its children are looked
    // up directly and not through a parent.
    z->onTriggerEnter2D(*t.collider);
    EXPECT_EQ(look(t.first), (Look{"Default", -1}));
    EXPECT_EQ(look(t.third), (Look{"Default", -2}));
    z->onTriggerExit2D(*t.collider);
    EXPECT_EQ(look(t.first), (Look{"Foreground", 0}));
    EXPECT_EQ(look(t.third), (Look{"Default", 9}));
}

TEST(DrawOrderShapes, WhateverEntersInAnotherShapeIsLeftAlone) {
    engine::test::Harness h;
    // A "Player" collider on a root without children, and one whose parent has no sprite child.
    GameObject* lone = h.engine().createObject("Stray");
    // A player's tag on an object without a parent: going up from the collider finds nothing. It
    // carries a sprite of its own, which gives the test something to compare at the end.
    lone->tag = "Player";
    auto* loneCollider = lone->addComponent<engine::BoxCollider2D>();
    SpriteRenderer* loneSprite = sprite(*lone, "Default", 7);
    GameObject* parent = h.engine().createObject("Empty Parent");
    GameObject* child = h.engine().createObject("Child", &parent->transform());
    // Here the parent exists, but its first child is this very object, which has no sprite.
    child->tag = "Player";
    auto* childCollider = child->addComponent<engine::BoxCollider2D>();
    GameObject* teacher = h.engine().createObject("Teacher");
    teacher->tag = "Teacher";
    auto* teacherCollider = teacher->addComponent<engine::BoxCollider2D>();

    // Three odd shapes go through all the handlers, in and out. Apart from the stray's sprite
    // there is nothing to compare; for the other two the point is that no handler follows a
    // missing parent, child or sprite.
    for (engine::BoxCollider2D* c : {loneCollider, childCollider, teacherCollider}) {
        // The sets reach different rows of the tables: no flag, one flag each for three of the
        // ways to sort, and two flags together, where the first match decides on entry.
        for (Flags f : {Flags{}, Flags{.Special = true}, Flags{.SFix = true}, Flags{.SpUpDollFix = true},
                        Flags{.SFix = true, .TeacherFix2 = true}}) {
            FixedLayer_Teacher* z = zone(h, f, 1);
            z->onTriggerEnter2D(*c);
            z->onTriggerExit2D(*c);
        }
        for (int type = 0; type < 4; ++type) {
            GameObject* o = h.engine().createObject("Zone");
            auto* l = o->addComponent<Level2FixLayer>();
            l->Type = type;
            l->onTriggerEnter2D(*c);
            l->onTriggerExit2D(*c);
        }
        auto* stone = h.engine().createObject("Stone")->addComponent<FixStoneBottonLayer>();
        // A clock as made stands at Start, a state in which the button does sort the player.
        // Without it the calls might not get as far as looking for the sprites.
        stone->keyHole = h.engine().createObject("Clock")->addComponent<KeyHoleStatus>();
        stone->onTriggerEnter2D(*c);
        stone->onTriggerExit2D(*c);
    }
    // Level2FixLayer sorts a sprite on the collider's own object, but this one has no shadow child
    // beside it, so the pair is incomplete and the order 7 must stay.
    EXPECT_EQ(look(loneSprite), (Look{"Default", 7}));
}

TEST(Level2FixLayer, EachTypeSortsThePlayerAndTheMonstersOnEntryAndExit) {
    struct Case {
        const char* what;
        int type;
        bool monster;
        // The layer is shared by both sprites and the orders are not, so the shadow's two orders
        // stand apart. Body and shadow start on "Default" with 5 and 4.
        Look entered, left;  // the body; the shadow gets the same layer and the order given below
        int shadowIn, shadowOut;
    };
    // Type 0 changes just the layer, so the orders 5 and 4 come through unchanged. The other types
    // write fixed orders, and leaving them gives 11 and 9 whatever was there before. A monster
    // entering type 3 is passed over and still gets the reset on its way out.
    const Case cases[] = {
        {"type 0, the player", 0, false, {"Fix", 5}, {"Defaulf", 5}, 4, 4},
        {"type 0, a monster", 0, true, {"Fix", 5}, {"Defaulf", 5}, 4, 4},
        {"type 1", 1, false, {"Fix", 52}, {"Defaulf", 11}, 51, 9},
        {"type 2, the player", 2, false, {"Defaulf", -2}, {"Defaulf", 11}, -3, 9},
        {"type 2, a monster", 2, true, {"Defaulf", -2}, {"Defaulf", 11}, -3, 9},
        {"type 3, the player", 3, false, {"Fix", 99}, {"Defaulf", 11}, 98, 9},
        {"type 3, a monster: nothing in, reset out", 3, true, {"Default", 5}, {"Defaulf", 11}, 4, 9},
    };
    for (const Case& c : cases) {
        engine::test::Harness h;
        GameObject* walker = h.engine().createObject(c.monster ? "Monster" : "Player");
        walker->tag = c.monster ? "Monster" : "Player";
        SpriteRenderer* body = sprite(*walker, "Default", 5);
        SpriteRenderer* shadow =
            sprite(*h.engine().createObject("Shadow", &walker->transform()), "Default", 4);
        // A circle, because a monster is sorted on entry by its circle and not by its box, as the
        // second half of this test shows.
        auto* sight = walker->addComponent<engine::CircleCollider2D>();
        auto* zoneObject = h.engine().createObject("Zone");
        auto* z = zoneObject->addComponent<Level2FixLayer>();
        z->Type = c.type;
        z->onTriggerEnter2D(*sight);
        EXPECT_EQ(look(body), c.entered) << c.what;
        EXPECT_EQ(look(shadow), (Look{c.entered.layer, c.shadowIn})) << c.what;
        // The same zone and sprites go on from the entry, so the exit of type 0 meets the layer
        // "Fix" and turns it into "Defaulf" without touching the orders.
        z->onTriggerExit2D(*sight);
        EXPECT_EQ(look(body), c.left) << c.what;
        EXPECT_EQ(look(shadow), (Look{c.left.layer, c.shadowOut})) << c.what;
    }

    // A monster's body box is ignored on entry, but its exit resets all the same.
    engine::test::Harness h;
    GameObject* monster = h.engine().createObject("Monster");
    monster->tag = "Monster";
    SpriteRenderer* body = sprite(*monster, "Default", 5);
    sprite(*h.engine().createObject("Shadow", &monster->transform()), "Default", 4);
    auto* box = monster->addComponent<engine::BoxCollider2D>();
    auto* z = h.engine().createObject("Zone")->addComponent<Level2FixLayer>();
    z->Type = 1;
    // The entry looks at the kind of collider and the exit does not. A monster whose circle never
    // came in is therefore reset to 11 all the same once its box leaves.
    z->onTriggerEnter2D(*box);
    EXPECT_EQ(look(body), (Look{"Default", 5}));
    z->onTriggerExit2D(*box);
    EXPECT_EQ(look(body), (Look{"Defaulf", 11}));
}

TEST(Level2FixLayer, TypeTwoWithSpTakesThePlayerOutOfItsParentAndPutsItBackOnLeaving) {
    engine::test::Harness h;
    // The player starts under one object while the zone names another, so the test can tell which
    // of them it is put under on leaving.
    GameObject* holder = h.engine().createObject("Bus");
    GameObject* other = h.engine().createObject("Street");
    GameObject* player = h.engine().createObject("Player", &holder->transform());
    player->tag = "Player";
    sprite(*player);
    sprite(*h.engine().createObject("Shadow", &player->transform()));
    auto* collider = player->addComponent<engine::BoxCollider2D>();
    auto* z = h.engine().createObject("Zone")->addComponent<Level2FixLayer>();
    z->Type = 2;
    z->sp = true;
    z->player = player;
    z->parent = other;
    z->onTriggerEnter2D(*collider);
    // A null parent means the player now stands at the root of the scene.
    EXPECT_EQ(player->transform().parent(), nullptr);
    z->onTriggerExit2D(*collider);
    // Putting back means the object in the zone's parent field, not the one the player came from:
    // the zone does not remember the first parent.
    EXPECT_EQ(player->transform().parent(), &other->transform());
}

TEST(FixOrderInLayer, TheDividingLineDecidesAndItsSpritesAreRewrittenEveryFrame) {
    engine::test::Harness h;
    GameObject* cot = h.engine().createObject("Cot");
    cot->transform().setPosition({5, 5, 0});
    auto* fix = cot->addComponent<FixOrderInLayer>();
    // The offset is subtracted from the object's height, 5 - 0.5 = 4.5. A collider above that line
    // is behind the object, and one below it is in front.
    fix->Center = {0, 0.5f};  // the line at y 4.5
    fix->self = sprite(*cot);
    fix->shadow = sprite(*h.engine().createObject("Cot Shadow"));
    fix->small = sprite(*h.engine().createObject("Cot Toy"));
    Player p(h, {5, 4.9f, 0});  // its collider at 4.65, behind the line
    h.frame();
    // The stay call settles the side and keeps it in Behindthis; the sprites follow in the next
    // frame. Checking them before that frame would still find the old orders.
    fix->onTriggerStay2D(*p.feet);
    h.frame();
    EXPECT_TRUE(fix->Behindthis);
    EXPECT_EQ(look(fix->self.get()), (Look{"Fix", 20}));
    EXPECT_EQ(look(fix->shadow.get()), (Look{"Fix", 24}));
    EXPECT_EQ(look(fix->small.get()), (Look{"Fix", 22}));
    // The orders are written again each frame even when the side hasn't changed, so a value set
    // from elsewhere cannot last. Whoever wants another order has to change it in the fixer.
    fix->self->sortingOrder = 3;  // another script's change lasts one frame
    h.frame();
    EXPECT_EQ(fix->self->sortingOrder, 20);
    // The collider hangs 0.25 below the root, so it is now at 4.25 and under the line, although
    // the root itself stands exactly on it.
    p.root->transform().setPosition({5, 4.5f, 0});
    fix->onTriggerStay2D(*p.feet);
    h.frame();
    EXPECT_EQ(look(fix->self.get()), (Look{"Default", 10}));
    EXPECT_EQ(look(fix->shadow.get()), (Look{"Default", 13}));
    EXPECT_EQ(look(fix->small.get()), (Look{"Default", 12}));

    // A dragged child: its first child's order by the same line; 9 once it leaves.
    GameObject* child = h.engine().createObject("Sleeping Child");
    child->tag = "PushObj";
    SpriteRenderer* childSprite = sprite(*h.engine().createObject("Sprite", &child->transform()));
    auto* childCollider = child->addComponent<engine::BoxCollider2D>();
    // The line at 4.5 decides again: at y 4 the child is in front and gets 11, at y 5 it is behind
    // and gets 9. Its order is written inside the call, with no frame needed, unlike the fixer's
    // own sprites.
    for (const auto& [y, order] : {std::pair{4.0f, 11}, std::pair{5.0f, 9}}) {
        child->transform().setPosition({5, y, 0});
        fix->onTriggerStay2D(*childCollider);
        EXPECT_EQ(childSprite->sortingOrder, order) << y;
    }
    // Both values are set by hand to what the exit must change, so the checks cannot pass on
    // something left over from the loop.
    fix->Behindthis = true;
    childSprite->sortingOrder = 11;
    fix->onTriggerExit2D(*childCollider);
    EXPECT_EQ(childSprite->sortingOrder, 9);
    EXPECT_FALSE(fix->Behindthis);
}

TEST(FixStoneBottonLayer, ThePlayerPassesUnderTheButtonUntilTheClockStandsUp) {
    struct Case {
        Status status;
        Look bodyIn, feetIn, bodyOut, feetOut;
    };
    // While the clock is at Start or HalfUp the player goes in with 3 and 2 and comes out with 11
    // and 9. At Up neither call writes anything, so the 10 and 5 the sprites were made with
    // remain.
    const Case cases[] = {
        {Status::Start, {"Default", 3}, {"Default", 2}, {"Default", 11}, {"Default", 9}},
        {Status::HalfUp, {"Default", 3}, {"Default", 2}, {"Default", 11}, {"Default", 9}},
        {Status::Up, {"Default", 10}, {"Default", 5}, {"Default", 10}, {"Default", 5}},
    };
    for (const Case& c : cases) {
        engine::test::Harness h;
        Player p(h);
        // The second sprite this fixer sorts is the one on the collider's own object and not the
        // player's child 1. Its order 5 is none of the values the fixer writes.
        SpriteRenderer* feet = sprite(p.feet->gameObject(), "Default", 5);
        auto* clock = h.engine().createObject("Clock")->addComponent<KeyHoleStatus>();
        EXPECT_EQ(clock->status, Status::Start) << "as made";
        clock->status = c.status;
        auto* stone = h.engine().createObject("Stone Button")->addComponent<FixStoneBottonLayer>();
        stone->keyHole = clock;
        stone->onTriggerEnter2D(*p.feet);
        EXPECT_EQ(look(p.body), c.bodyIn) << static_cast<int>(c.status);
        EXPECT_EQ(look(feet), c.feetIn) << static_cast<int>(c.status);
        stone->onTriggerExit2D(*p.feet);
        EXPECT_EQ(look(p.body), c.bodyOut) << static_cast<int>(c.status);
        EXPECT_EQ(look(feet), c.feetOut) << static_cast<int>(c.status);
    }
    engine::test::Harness h;
    // With no clock set the fixer reports it when it starts, so one frame is enough and no
    // collider has to enter.
    h.engine().createObject("Loose Stone")->addComponent<FixStoneBottonLayer>();
    h.frame();
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "no clock mechanism (keyHole) is set"));
}

TEST(LayerCheck, AnObstacleAboveDrawsBehindAndThePlayerSideOfTheParentDecides) {
    engine::test::Harness h;
    GameObject* parent = h.engine().createObject("Desk");
    parent->transform().setPosition({0, 2, 0});
    // Placed on its parent without an offset, so both are at height 2 and the heights below can be
    // read against either.
    GameObject* self = h.engine().createObject("Desk Top", &parent->transform());
    SpriteRenderer* own = sprite(*self, "Default", 5);
    auto* check = self->addComponent<LayerCheck>();
    GameObject* obstacle = h.engine().createObject("Rock");
    obstacle->tag = "SpiderObstacle";
    sprite(*obstacle, "Default", 14);
    auto* rock = obstacle->addComponent<engine::BoxCollider2D>();
    // The obstacle below comes first, while the order is still the 5 the sprite was made with. The
    // one above has order 14 and lifts the sprite to 14 + 1 = 15, just in front of it.
    for (const auto& [y, order] : {std::pair{1.0f, 5}, std::pair{3.0f, 15}}) {
        obstacle->transform().setPosition({0, y, 0});
        check->onTriggerEnter2D(*rock);
        EXPECT_EQ(own->sortingOrder, order) << y;
    }
    GameObject* player = h.engine().createObject("Player");
    player->tag = "Player";
    auto* feet = player->addComponent<engine::BoxCollider2D>();
    // The player gives fixed orders, 20 when it is above the parent and 3 when below. The call is
    // repeated as long as the player stays, so crossing the parent's height switches the order
    // without a new entry.
    for (const auto& [y, order] : {std::pair{2.5f, 20}, std::pair{1.5f, 3}}) {
        player->transform().setPosition({0, y, 0});
        check->onTriggerStay2D(*feet);
        EXPECT_EQ(own->sortingOrder, order) << y;
    }
}

TEST(AreaTrigger, FiresOnceForTheFirstObjectOfItsLayers) {
    engine::test::Harness h;
    auto* area = h.engine().createObject("Doorway")->addComponent<AreaTrigger>();
    // A mask with one bit for each layer: bit 8 is set, so an object on layer 8 counts and others
    // do not.
    area->entererLayer = 1 << 8;
    int fired = 0;
    area->triggerEvent.addListener([&] { ++fired; });
    GameObject* stranger = h.engine().createObject("Cat");
    auto* strangerCollider = stranger->addComponent<engine::BoxCollider2D>();
    GameObject* walker = h.engine().createObject("Player");
    walker->layer = 8;
    auto* walkerCollider = walker->addComponent<engine::BoxCollider2D>();
    // Comes first on purpose: an object outside the mask must not use up the single shot, so
    // isTriggered has to stay false.
    area->onTriggerEnter2D(*strangerCollider);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(area->isTriggered);
    area->onTriggerEnter2D(*walkerCollider);
    // The second entry of the same walker finds isTriggered set, and the listener is not called
    // again.
    area->onTriggerEnter2D(*walkerCollider);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(area->isTriggered);
}

TEST(SortingLayers, ANameTheProjectLacksFallsBackToDefaultWithOneWarning) {
    // Made before the first lookup, so that its warning is caught.
    engine::LogCapture log;
    const std::vector<std::string> defined = {"Default", "Fix", "Foreground"};
    // layerIn checks against the list it is given, which lets the test leave a name out. The
    // missing one is asked for twice: both calls must fall back to "Default", but the second must
    // stay silent, since fixers may ask again and again.
    EXPECT_EQ(sorting::layerIn("Fix", defined), "Fix");
    EXPECT_EQ(sorting::layerIn("Defaulf", defined), "Default");
    EXPECT_EQ(sorting::layerIn("Defaulf", defined), "Default");
    int warnings = 0;
    // Counts just warnings that name the missing layer in quotes, so other messages cannot disturb
    // the result.
    for (const auto& e : log.entries())
        if (e.level == engine::LogLevel::Warning && e.text.find("\"Defaulf\"") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    // The plain call looks at the project's own layers, where this name exists, so it comes back
    // unchanged. That is why the fixer tests above can expect it as a layer.
    EXPECT_EQ(sorting::layer("Defaulf"), "Defaulf") << "the project has it";
}
