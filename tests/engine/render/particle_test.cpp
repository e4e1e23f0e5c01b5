// Particle systems: emission and lifetime, direction and gravity, play / stop / is playing, a cycle that
// does not loop, collision planes that bounce or kill, and particles drawn in the world.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// The tests configure a particle system by hand, start it with play() or emit(), and mostly
// advance it with simulate() in fixed steps, so that counts, positions and velocities can be
// worked out exactly. Two of them run engine frames instead, to cover game time and drawing. A new
// system already plays when it is added, so the helper stops and clears it before a test sets its
// values, and removes the spread so that particles leave straight along the up direction.
struct ParticleTest : test::RenderFixture {
    ParticleSystem* system(Vec3 position = {}, float rotation = 0) {
        GameObject* o = h.engine().createObject("Particles");
        o->transform().setPosition(position);
        o->transform().setRotation(rotation);
        auto* p = o->addComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->stop(true);
        p->spreadAngle = 0;
        return p;
    }
    // The plane's up direction is the side it pushes particles to: rotation 0 makes a floor, 90 a
    // wall facing left.
    Transform* plane(Vec3 position, float rotation) {
        GameObject* o = h.engine().createObject("Plane");
        o->transform().setPosition(position);
        o->transform().setRotation(rotation);
        return &o->transform();
    }
};

}  // namespace

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    ParticleSystem* p = system();
    p->emissionRate = 4;
    p->startLifetime = 1;
    p->play();
    EXPECT_TRUE(p->isPlaying());
    // A quarter second at four a second is exactly one particle per step.
    p->simulate(0.25f);
    EXPECT_EQ(p->particleCount(), 1);
    p->simulate(0.25f);
    p->simulate(0.25f);
    EXPECT_EQ(p->particleCount(), 3);
    // Eleven steps have emitted eleven particles by now, but those a second old are gone, which
    // leaves four.
    for (int i = 0; i < 8; ++i) p->simulate(0.25f);
    EXPECT_EQ(p->particleCount(), 4) << "four a second, each living a second";
    p->maxParticles = 2;
    // Clearing first matters: the four live particles would already exceed the new cap of two.
    p->stop(true);
    p->play();
    for (int i = 0; i < 3; ++i) p->simulate(0.25f);
    EXPECT_EQ(p->particleCount(), 2) << "capped";
}

TEST_F(ParticleTest, StartsAlongTheUpDirectionAndFallsUnderGravity) {
    struct Case {
        float rotation;
        Vec2 velocity;
    } cases[] = {{0, {0, 2}}, {-90, {2, 0}}, {180, {0, -2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        ParticleSystem* p = system({1, 1, 0}, c.rotation);
        p->startSpeed = 2;
        p->emit(1);
        ASSERT_EQ(p->particleCount(), 1);
        EXPECT_NEAR(p->particles()[0].velocity.x, c.velocity.x, 1e-5);
        EXPECT_NEAR(p->particles()[0].velocity.y, c.velocity.y, 1e-5);
        // No time has been simulated since emit(), so the particle is still at its system's
        // position.
        EXPECT_EQ(p->particles()[0].position, Vec2(1, 1));
    }
    ParticleSystem* falling = system();
    falling->startSpeed = 0;
    falling->gravityModifier = 1;
    falling->emit(1);
    falling->simulate(0.5f);
    EXPECT_NEAR(falling->particles()[0].velocity.y, -9.81f * 0.5f, 1e-4);
    // Velocity is updated before position: -4.905 after the step, times 0.5 s gives -2.4525.
    // Moving with the average velocity would give half of that.
    EXPECT_NEAR(falling->particles()[0].position.y, -9.81f * 0.25f, 1e-4);
}

TEST_F(ParticleTest, StopEndsEmissionAndPlayingLastsWhileParticlesLive) {
    ParticleSystem* p = system();
    p->emissionRate = 4;
    p->startLifetime = 1;
    p->play();
    p->simulate(0.5f);
    p->stop();
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying()) << "its particles still live";
    p->simulate(0.5f);
    EXPECT_EQ(p->particleCount(), 2) << "no new ones";
    // The two particles came from the first 0.5 s step, so after 1.1 s in all both are past their
    // lifetime of 1.
    p->simulate(0.6f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());

    p->play();
    p->simulate(0.5f);
    p->stop(true);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying()) << "stopped and cleared at once";
}

TEST_F(ParticleTest, ACycleThatDoesNotLoopEndsByItself) {
    ParticleSystem* p = system();
    p->looping = false;
    p->duration = 1;
    p->emissionRate = 4;
    p->startLifetime = 0.5f;
    p->play();
    for (int i = 0; i < 4; ++i) p->simulate(0.25f);
    EXPECT_FALSE(p->isEmitting());
    // The cycle is over after 1 s, but particles from its last half second are still alive and
    // keep the system playing.
    EXPECT_TRUE(p->isPlaying());
    for (int i = 0; i < 4; ++i) p->simulate(0.25f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, PlaysOnAwakeAndRunsInGameTime) {
    // Built without the helper, which would turn off the automatic start tested here.
    GameObject* o = h.engine().createObject("Fountain");
    auto* p = o->addComponent<ParticleSystem>();
    p->emissionRate = 50;
    EXPECT_TRUE(p->isPlaying());
    h.frames(10);  // 0.2 s
    // Ten frames of 0.02 s at 50 a second emit one particle each.
    EXPECT_EQ(p->particleCount(), 10);
    h.time().timeScale = 0;
    h.frames(10);
    EXPECT_EQ(p->particleCount(), 10) << "paused with the game";
}

TEST_F(ParticleTest, CollisionPlanesBounceOrKill) {
    // In one 0.5 s step a speed of 2 covers 1 unit, so a particle from y = -0.5 would end at -1.5,
    // 0.5 below the floor at -1. The bounce scales both that depth and the speed away from the
    // plane: 1 gives y = -0.5 and speed 2, 0.5 gives -0.75 and 1, 0 leaves it on the floor. Speed
    // along the plane is kept. A lifetime loss of 1 kills on contact, and has no effect when the
    // plane is not reached.
    struct Case {
        const char* what;
        float planeRotation;
        Vec2 planePoint, start, velocity;
        float bounce, lifetimeLoss;
        bool survives;
        Vec2 position, velocityAfter;
    } cases[] = {
        {"floor, mirrored", 0, {0, -1}, {0, -0.5f}, {0, -2}, 1, 0, true, {0, -0.5f}, {0, 2}},
        {"floor, stopped on it", 0, {0, -1}, {0, -0.5f}, {0, -2}, 0, 0, true, {0, -1}, {0, 0}},
        {"floor, half the speed", 0, {0, -1}, {0, -0.5f}, {1, -2}, 0.5f, 0, true, {0.5f, -0.75f}, {1, 1}},
        {"floor, killed", 0, {0, -1}, {0, -0.5f}, {0, -2}, 1, 1, false, {}, {}},
        {"wall facing left", 90, {2, 0}, {1.5f, 0}, {2, 0}, 1, 0, true, {1.5f, 0}, {-2, 0}},
        {"floor, not reached", 0, {0, -2}, {0, -0.5f}, {0, -2}, 1, 1, true, {0, -1.5f}, {0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emitted along the system's up direction: turn the system so that it is the wanted velocity.
        ParticleSystem* p = system(c.start, std::atan2(c.velocity.y, c.velocity.x) * kRad2Deg - 90);
        p->setCollisionPlane(0, plane(c.planePoint, c.planeRotation));
        p->collisionBounce = c.bounce;
        p->collisionLifetimeLoss = c.lifetimeLoss;
        p->startSpeed = c.velocity.magnitude();
        p->emit(1);
        ASSERT_EQ(p->particleCount(), 1);
        p->simulate(0.5f);
        ASSERT_EQ(p->particleCount(), c.survives ? 1 : 0);
        // A killed particle leaves the list empty, so there is no element 0 to read.
        if (!c.survives) continue;
        const auto& q = p->particles()[0];
        EXPECT_NEAR(q.position.x, c.position.x, 1e-4);
        EXPECT_NEAR(q.position.y, c.position.y, 1e-4);
        EXPECT_NEAR(q.velocity.x, c.velocityAfter.x, 1e-4);
        EXPECT_NEAR(q.velocity.y, c.velocityAfter.y, 1e-4);
    }
}

TEST_F(ParticleTest, ParticlesAreDrawnInTheirColourAndSize) {
    makeCamera();
    ParticleSystem* p = system({2, 1, 0});
    p->startSpeed = 0;
    p->startSize = 1;
    p->startColor = {1, 0.5f, 0, 1};
    p->emit(1);
    Picture frame = (h.frame(), render.capture());
    // The particle spans x 1.5 to 2.5 and y 0.5 to 1.5. This point lies near a corner, outside a
    // circle of that width, so it also shows that the full square is filled. Green 0.5 becomes
    // 128.
    EXPECT_EQ(pixelAt(frame, {2.4f, 1.4f}), (Rgba8{255, 128, 0, 255}));
    EXPECT_EQ(pixelAt(frame, {2.6f, 1}), (Rgba8{0, 0, 0, 255}));
}
