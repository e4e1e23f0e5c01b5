// The office's props: the dolls and the chicken answer only the player's shadow, the chicken's flop makes
// its cell a doll pile, the dolls' clips call their sounds, and the mask over the hidden corner fades out
// and back from wherever its fade had come.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "game/chapter1/office/office_props.h"
#include "game/exploration/grid_world.h"
#include "game/exploration/path/astar.h"
#include "game/exploration/player_world.h"

using grid_world::cell;

namespace {

// The player here has two colliders, his own and one on a child named Shadow. The tests hand one
// or the other to a prop's trigger handlers, so no physics contact is needed, and the same event
// can be sent from both to show which one a prop answers.
struct Props : ::testing::Test {
    engine::test::Harness h;
    engine::BoxCollider2D* shadow = nullptr;
    engine::BoxCollider2D* feet = nullptr;

    void SetUp() override {
        engine::GameObject* player = h.engine().createObject("Player");
        player->tag = "Player";
        feet = player->addComponent<engine::BoxCollider2D>();
        shadow =
            h.engine().createObject("Shadow", &player->transform())->addComponent<engine::BoxCollider2D>();
    }
    // The prop's own component goes on last, after the animator, the source and the collider, and
    // the object wakes only then, so whatever it looks up on itself is already there. A solid prop
    // gets a collider that is not a trigger, as the chicken needs to block its cell.
    template <class Prop>
    Prop* prop(const char* name, const char* controller, engine::Vec3 at, bool solid = false) {
        engine::GameObject* o = player_world::asleep(h, name, at);
        player_world::sprite(*o);
        o->addComponent<engine::Animator>()->setController(controller);
        o->addComponent<engine::AudioSource>()->playOnAwake = false;
        o->addComponent<engine::BoxCollider2D>()->isTrigger = !solid;
        auto* p = o->addComponent<Prop>();
        o->setActive(true);
        h.frame();
        return p;
    }
    static bool in(const engine::Animator& anim, const char* state) {
        return anim.currentStateInfo(0).isName(state);
    }
};

}  // namespace

TEST_F(Props, TheDollsAndTheChickenTurnAtTheShadowOnly) {
    auto* doll = prop<DollsAnim>("Doll", "Chapter1/Office/Cat Doll", {3, 3, 0});
    auto* chicken = prop<Checken>("Chicken", "Chapter1/Office/Rubber Chicken", {6, 3, 0}, true);
    // Each case fills just one of the two pointers, and the conditionals below pick the handler by
    // whether doll is null. The idle name is kept per case because the two controllers name their
    // states differently.
    struct Case {
        DollsAnim* doll;
        Checken* chicken;
        const char *in, *out, *idle;
    };
    for (const Case& c : {Case{doll, nullptr, "PlayerIn", "PlayerOut", "Idle"},
                          Case{nullptr, chicken, "C_PlayerIn", "C_PlayerOut", "C_Idle"}}) {
        engine::Component& p = c.doll ? static_cast<engine::Component&>(*c.doll) : *c.chicken;
        engine::Animator& anim = *p.getComponent<engine::Animator>();
        c.doll ? c.doll->onTriggerEnter2D(*feet) : c.chicken->onTriggerEnter2D(*feet);
        h.frame();
        // Checked before the shadow enters, while the prop is still idle; after that the state
        // would no longer tell which collider had caused it.
        EXPECT_TRUE(in(anim, c.idle)) << "the player's own box is not his shadow";
        c.doll ? c.doll->onTriggerEnter2D(*shadow) : c.chicken->onTriggerEnter2D(*shadow);
        h.frame();
        EXPECT_TRUE(in(anim, c.in)) << c.in;
        c.doll ? c.doll->onTriggerExit2D(*shadow) : c.chicken->onTriggerExit2D(*shadow);
        h.frame();
        EXPECT_TRUE(in(anim, c.out)) << c.out;
    }
}

TEST_F(Props, TheChickensFlopTurnsItsCellIntoADollPile) {
    NodeManager* grid = grid_world::build(h, {"......", "......", "......", "......"});
    auto* chicken = prop<Checken>("Chicken", "Chapter1/Office/Rubber Chicken", cell(2, 1), true);
    // The grid was built before the chicken existed, so its nodes are worked out again now that
    // the collider stands on the cell.
    AStar::ReSetNode();
    Node* node = grid->GetNode(cell(2, 1));
    // Without this the later check that the cell is free could pass on a cell that had never been
    // blocked.
    ASSERT_TRUE(node->isObstacle) << "the chicken sits on its cell";
    chicken->onTriggerEnter2D(*shadow);
    h.runFor(0.7);  // the squeak's clip calls WorkingAgain at its end
    EXPECT_EQ(chicken->gameObject().tag, "Dolls");
    EXPECT_TRUE(chicken->getComponent<engine::BoxCollider2D>()->isTrigger);
    EXPECT_FALSE(node->isObstacle);
    EXPECT_TRUE(node->isDolls);
    EXPECT_FALSE(grid->GetNode(cell(3, 1))->isDolls) << "only its own cell";
}

TEST_F(Props, ADollTakesItsEndingSoundWhenItWakes) {
    auto* doll = prop<DollsAnim>("Doll", "Chapter1/Office/Dog Doll", {3, 3, 0});
    doll->EndDoll = engine::Engine::current().resources().load<engine::AudioClip>("Sound/Chapter1/Doll Wake");
    ASSERT_TRUE(doll->EndDoll);
    auto* source = doll->getComponent<engine::AudioSource>();
    EXPECT_FALSE(source->clip);
    // The state is played directly, and the frames after it let the clip reach its event. The
    // source had no clip before, so the one found afterwards must come from that event.
    doll->anim->play("End");
    h.frames(2);
    EXPECT_EQ(source->clip, doll->EndDoll) << "the clip's first event";
}

TEST_F(Props, TheMaskFadesOutInsideAndBackFromWhereverItsFadeHadComeWhenLeft) {
    engine::GameObject* o = player_world::asleep(h, "Hidden Corner", {3, 3, 0});
    o->addComponent<engine::BoxCollider2D>()->isTrigger = true;
    auto* egg = o->addComponent<EggMask>();
    egg->mask = player_world::sprite(*h.engine().createObject("Mask"));
    o->setActive(true);
    h.frame();
    // A reference, not a copy: each read below sees the mask's alpha as it is at that frame.
    float& alpha = egg->mask->color.a;

    egg->onTriggerEnter2D(*shadow);  // only the player's own box counts
    h.runFor(0.3);
    // Exact equality, because a fade that had started would have lowered the alpha within 0.3 s.
    EXPECT_EQ(alpha, 1);
    egg->onTriggerEnter2D(*feet);
    h.frames(3);  // the fade towards the new alpha by the share of time passed, from where it is, is quick
    const float halfway = alpha;
    // These bounds make sure the exit below interrupts a fade that is really partway. From a
    // finished fade, the way back would say nothing about where it starts.
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.95f);
    egg->onTriggerExit2D(*feet);
    // Starting from the halfway value makes the first frame count too: a fade back that restarted
    // from 0 would drop below it and fail at once.
    float last = halfway;
    for (int i = 0; i < 30; ++i) {
        h.frame();
        EXPECT_GE(alpha, last) << "back up from where it was, at frame " << i;
        last = alpha;
    }
    EXPECT_GT(alpha, 0.95f);
    // A second entry fades the mask again, so the effect is not spent after one visit.
    egg->onTriggerEnter2D(*feet);
    h.runFor(1);
    EXPECT_LT(alpha, 0.05f);
}
