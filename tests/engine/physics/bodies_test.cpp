// Rigid bodies: forces and impulses against mass, drag, gravity scale, body types, moving to a point, frozen
// rotation, and the pose going back and forth between the objects and the physics world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

struct BodiesTest : ::testing::Test {
    test::Harness h;

    Rigidbody2D* crate(Vec2 at, float mass = 1, float gravityScale = 0) {
        GameObject* o = h.engine().createObject("crate");
        o->transform().setPosition(at);
        o->addComponent<BoxCollider2D>();
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->mass = mass;
        rb->gravityScale = gravityScale;
        return rb;
    }
};

// Pushes its body with a constant force in every physics step.
struct Thruster : Component {
    Vec2 force;
    void fixedUpdate() override { getComponent<Rigidbody2D>()->addForce(force); }
};

}  // namespace

TEST_F(BodiesTest, ForcesAndImpulsesChangeVelocityByMass) {
    struct Case {
        ForceMode2D mode;
        Vec2 push;
        float mass;
        Vec2 before, after;  // velocity right after the call and after one step
    };
    const Case cases[] = {
        {ForceMode2D::Force, {10, 0}, 2, {0, 0}, {0.1f, 0}},  // F / m * 0.02 s
        {ForceMode2D::Force, {0, 10}, 0.5f, {0, 0}, {0, 0.4f}},
        {ForceMode2D::Impulse, {4, 0}, 2, {2, 0}, {2, 0}},  // at once: J / m
        {ForceMode2D::Impulse, {0, -3}, 3, {0, -1}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        Rigidbody2D* rb = crate({0, 0}, c.mass);
        rb->addForce(c.push, c.mode);
        EXPECT_NEAR(rb->velocity().x, c.before.x, 1e-5);
        EXPECT_NEAR(rb->velocity().y, c.before.y, 1e-5);
        h.frame();
        EXPECT_NEAR(rb->velocity().x, c.after.x, 1e-5);
        EXPECT_NEAR(rb->velocity().y, c.after.y, 1e-5);
        h.frame();  // a force lasts one step only
        EXPECT_NEAR(rb->velocity().x, c.after.x, 1e-5);
        h.engine().destroyImmediate(&rb->gameObject());
    }
}

TEST_F(BodiesTest, AForceKeptUpAcceleratesSteadily) {
    Rigidbody2D* rb = crate({0, 0}, 2);
    rb->gameObject().addComponent<Thruster>()->force = {4, 0};
    h.frame();  // the thruster starts
    float x0 = rb->transform().position().x;
    h.frames(50);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4);  // a = 2 for one second
    // semi-implicit Euler: x = sum of v_i dt for v_i = 0.04 i
    EXPECT_NEAR(rb->transform().position().x - x0, 0.02f * 0.04f * (50 * 51 / 2), 1e-3);
}

TEST_F(BodiesTest, DragSlowsABodyDown) {
    for (float drag : {0.f, 1.f, 5.f}) {
        SCOPED_TRACE(drag);
        Rigidbody2D* rb = crate({0, 0});
        rb->linearDrag = drag;
        rb->setVelocity({10, 0});
        h.frames(50);
        EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / (1 + 0.02f * drag), 50.f), 1e-3);
        h.engine().destroyImmediate(&rb->gameObject());
    }
    Rigidbody2D* spinner = crate({0, 0});
    spinner->angularDrag = 2;
    spinner->setAngularVelocity(90);
    h.frames(50);
    EXPECT_NEAR(spinner->angularVelocity(), 90 * std::pow(1 / (1 + 0.02f * 2), 50.f), 1e-2);
}

TEST_F(BodiesTest, GravityScalesButIgnoresMass) {
    struct Case {
        float gravityScale, mass;
    };
    for (const Case c : {Case{1, 1}, Case{1, 5}, Case{0.5f, 1}, Case{0.03f, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.gravityScale);
        Rigidbody2D* rb = crate({0, 0}, c.mass, c.gravityScale);
        h.frames(50);
        EXPECT_NEAR(rb->velocity().y, -9.81f * c.gravityScale, 1e-3);
        h.engine().destroyImmediate(&rb->gameObject());
    }
    Physics2D::setGravity({0, -1});
    Rigidbody2D* rb = crate({0, 0}, 1, 1);
    h.frames(50);
    EXPECT_NEAR(rb->velocity().y, -1, 1e-4);
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -1}));
}

TEST_F(BodiesTest, KinematicAndStaticBodiesIgnoreGravityAndForces) {
    Rigidbody2D* kinematic = crate({0, 0}, 1, 1);
    kinematic->bodyType = RigidbodyType2D::Kinematic;
    kinematic->setVelocity({1, 0});
    kinematic->addForce({100, 100}, ForceMode2D::Impulse);
    Rigidbody2D* fixed = crate({0, 5}, 1, 1);
    fixed->bodyType = RigidbodyType2D::Static;
    h.frames(50);
    EXPECT_NEAR(kinematic->transform().position().x, 1, 1e-4);
    EXPECT_NEAR(kinematic->transform().position().y, 0, 1e-6);
    EXPECT_EQ(fixed->transform().position(), (Vec3{0, 5, 0}));
    // Turned dynamic at run time, it starts to fall.
    fixed->bodyType = RigidbodyType2D::Dynamic;
    h.frames(10);
    EXPECT_LT(fixed->transform().position().y, 4.9f);
}

TEST_F(BodiesTest, MovePositionArrivesExactlyAndPushesWhatIsInTheWay) {
    Rigidbody2D* pusher = crate({0, 0});
    pusher->bodyType = RigidbodyType2D::Kinematic;
    Rigidbody2D* ball = crate({2, 0});
    for (int i = 1; i <= 20; ++i) {
        pusher->movePosition({0.2f * i, 0});
        h.frame();
        EXPECT_EQ(pusher->transform().position(), (Vec3{0.2f * i, 0, 0}));
    }
    EXPECT_GT(ball->transform().position().x, 4.5f);  // shoved ahead of the pusher
    h.frames(5);
    EXPECT_EQ(pusher->velocity(), (Vec2{0, 0}));  // only the moving step had a velocity
    EXPECT_EQ(pusher->transform().position(), (Vec3{4, 0, 0}));
}

TEST_F(BodiesTest, PosesGoBothWaysBetweenObjectsAndBodies) {
    Rigidbody2D* rb = crate({0, 10}, 1, 1);
    rb->transform().setPosition({0, 10, 3});
    h.frames(10);
    Vec3 fallen = rb->transform().position();
    EXPECT_LT(fallen.y, 9.9f);
    EXPECT_EQ(fallen.z, 3);  // depth is the object's own
    // Teleported by code: the body goes on from there, and keeps its velocity.
    float speed = rb->velocity().y;
    rb->transform().setPosition({5, 20, 3});
    h.frame();
    EXPECT_EQ(rb->transform().position().x, 5);
    EXPECT_NEAR(rb->transform().position().y, 20 + (speed - 9.81f * 0.02f) * 0.02f, 1e-4);
    // A collider on a child of the body goes along with it.
    GameObject* wing = h.engine().createObject("wing", &rb->transform());
    wing->transform().setLocalPosition({2, 0, 0});
    wing->addComponent<CircleCollider2D>();
    h.frames(10);
    Vec2 at = wing->transform().position().xy();
    Collider2D* found = Physics2D::overlapPoint(at);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->attachedRigidbody(), rb);
}

TEST_F(BodiesTest, FrozenRotationHoldsTheAngle) {
    for (bool freeze : {false, true}) {
        SCOPED_TRACE(freeze);
        Rigidbody2D* rb = crate({0, 0});
        rb->angularDrag = 0;
        rb->freezeRotation = freeze;
        rb->transform().setRotation(10);
        rb->setAngularVelocity(90);
        h.frames(50);
        EXPECT_NEAR(rb->transform().rotation(), freeze ? 10 : 100, 0.01);
        h.engine().destroyImmediate(&rb->gameObject());
    }
}
