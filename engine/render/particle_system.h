// Particle systems: particles emitted from the object's position along its up direction (within a spread
// angle), moving under gravity, living for a while, drawn as squares of their size (or the sprite, if
// set) in the world sort. Collision planes (transforms: through the position, facing their up direction)
// bounce particles back, losing a share of their lifetime on each hit (all of it: they die).
// The simulation runs in game time, with a seeded random source, so runs are repeatable.
#pragma once

#include <random>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleSystem : public Renderable {
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
    };

    // Editor values.
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 0.1f;  // world units
    Color startColor = Color::white();
    float gravityModifier = 0;  // times 9.81 world units per second squared, downwards
    float spreadAngle = 25;     // degrees around the up direction
    int maxParticles = 1000;
    SpriteRef sprite;
    std::vector<Handle<GameObject>> collisionPlanes;
    float collisionBounce = 1;        // share of the speed into the plane kept (0 stops, 1 mirrors)
    float collisionLifetimeLoss = 0;  // share of the lifetime lost per hit (1 kills)
    int randomSeed = 1;

    void play();
    // Stops emitting; with clear, the living particles go too.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits count particles at once.
    void emit(int count);
    // From play() until it has stopped emitting (stopped, or a cycle that does not loop has ended) and its
    // last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Makes the transform collision plane number index (the list grows as needed).
    void setCollisionPlane(int index, Transform* plane);
    // Advances the simulation by dt seconds (the engine calls it every frame with the game's delta).
    void simulate(float dt);

    void awake() override;
    void update() override;
    void draw(const DrawContext& context) override;

    static void reflect(TypeBuilder<ParticleSystem>& t);

  private:
    void spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    std::mt19937 random_;
    bool seeded_ = false;
};

}  // namespace engine
