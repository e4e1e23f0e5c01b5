// Particle systems: emission, motion under gravity, collision planes, and drawing in one batch.
#include "engine/render/particle_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/color32.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {
// Runs particles from birth to death and draws the living ones as one batch of squares. Each frame
// update() passes the game's delta to simulate(), which ages, moves and bounces the particles,
// removes the dead, and only then emits new ones. Emitting and playing are separate states:
// emission can end while the last particles live on, and playing ends with them.
constexpr float kGravity = 9.81f;
}

void ParticleSystem::play() {
    // Seeded only once, so a later play() continues the random sequence instead of repeating it.
    if (!seeded_) {
        random_.seed(static_cast<std::uint32_t>(randomSeed));
        seeded_ = true;
    }
    // A call while already emitting leaves the running cycle alone; only a restart begins a new
    // one.
    if (!emitting_) {
        cycleTime_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::emit(int count) {
    if (!seeded_) {
        random_.seed(static_cast<std::uint32_t>(randomSeed));
        seeded_ = true;
    }
    for (int i = 0; i < count; ++i) spawn();
    // A burst plays without emitting, so simulate() clears the flag once its last particle dies.
    if (!particles_.empty()) playing_ = true;
}

void ParticleSystem::spawn() {
    // At the limit the new particle is dropped; no living one is replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> spread(-0.5f, 0.5f);
    // Angles count from the x axis, so 90 turns them to the up direction. The spread is the full
    // width of the fan: 25 at rotation 0 gives 77.5 to 102.5 degrees.
    float angle = (transform().rotation() + 90 + spread(random_) * spreadAngle) * kDeg2Rad;
    Particle p;
    p.position = transform().position().xy();
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * startSpeed;
    p.lifetime = startLifetime;
    particles_.push_back(p);
}

void ParticleSystem::setCollisionPlane(int index, Transform* plane) {
    if (index < 0) return;
    // Slots skipped by the growth stay empty, and simulate() passes over them.
    if (static_cast<int>(collisionPlanes.size()) <= index) collisionPlanes.resize(index + 1);
    collisionPlanes[index] = plane ? &plane->gameObject() : nullptr;
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    struct Plane {
        Vec2 point, normal;
    };
    // Planes are resolved once per step, and handles without a live object are left out.
    std::vector<Plane> planes;
    for (auto& h : collisionPlanes)
        if (GameObject* o = h.get())
            planes.push_back({o->transform().position().xy(), o->transform().up().xy().normalized()});

    const Vec2 gravity{0, -kGravity * gravityModifier};
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the step already moves with the new speed.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        for (const Plane& plane : planes) {
            float depth = Vec2::dot(p.position - plane.point, plane.normal);
            if (depth >= 0) continue;
            // Depth is negative here, so this pushes the particle out along the normal. At depth
            // -0.2, bounce 1 puts it 0.2 in front of the plane and bounce 0 exactly on it.
            p.position -= plane.normal * (depth * (1 + collisionBounce));
            float into = Vec2::dot(p.velocity, plane.normal);
            // Only motion into the plane is turned round; a particle already leaving keeps its
            // speed. With into -3 and bounce 0.5, 4.5 is added along the normal, leaving 1.5
            // outwards.
            if (into < 0) p.velocity -= plane.normal * (into * (1 + collisionBounce));
            p.age += collisionLifetimeLoss * p.lifetime;
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Particles born in this step start at the emitter, unaged.
    if (emitting_) {
        float emitTime = dt;
        // The last step of a single cycle emits only for the time left: at 4.9 of 5 seconds, a
        // step of 0.2 emits for 0.1.
        if (!looping) emitTime = std::min(dt, std::max(0.0f, duration - cycleTime_));
        cycleTime_ += dt;
        // Fractions carry over between steps: 10 per second at 0.016 seconds adds 0.16, so the
        // first particle comes on the seventh step.
        emitDebt_ += emissionRate * emitTime;
        while (emitDebt_ >= 1) {
            spawn();
            // Paid even when spawn() hits the limit, so no backlog bursts out later.
            emitDebt_ -= 1;
        }
        if (cycleTime_ >= duration) {
            // The remainder carries into the next cycle. A duration of 0 cannot be wrapped, so it
            // ends emission even when looping.
            if (looping && duration > 0)
                cycleTime_ = std::fmod(cycleTime_, duration);
            else
                emitting_ = false;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    simulate(Engine::current().time().deltaTime());
}

void ParticleSystem::draw(const DrawContext& context) {
    if (particles_.empty()) return;
    const Rgba8 c = toRgba8(startColor);
    const SDL_Color color{c.r, c.g, c.b, c.a};
    const float half = startSize * 0.5f * context.pixelsPerUnit;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        Vec2 c = context.toPixel(p.position);
        int base = static_cast<int>(vertices.size());
        vertices.push_back({{c.x - half, c.y - half}, color, {0, 0}});
        vertices.push_back({{c.x + half, c.y - half}, color, {1, 0}});
        vertices.push_back({{c.x + half, c.y + half}, color, {1, 1}});
        vertices.push_back({{c.x - half, c.y + half}, color, {0, 1}});
        // Two triangles share the diagonal from corner 0 to corner 2.
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    SDL_SetRenderDrawBlendMode(context.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(context.renderer, sprite ? sprite->texture(context.renderer) : nullptr,
                       vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.base<Renderable>();
    t.field("duration", &ParticleSystem::duration);
    t.field("looping", &ParticleSystem::looping);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("emissionRate", &ParticleSystem::emissionRate);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("gravityModifier", &ParticleSystem::gravityModifier);
    t.field("spreadAngle", &ParticleSystem::spreadAngle);
    t.field("maxParticles", &ParticleSystem::maxParticles);
    t.field("sprite", &ParticleSystem::sprite);
    t.field("collisionPlanes", &ParticleSystem::collisionPlanes);
    t.field("collisionBounce", &ParticleSystem::collisionBounce);
    t.field("collisionLifetimeLoss", &ParticleSystem::collisionLifetimeLoss);
    t.field("randomSeed", &ParticleSystem::randomSeed);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::ParticleSystem, "ParticleSystem")
