// The player's footstep noise rings. Each time the walking player comes within 0.3 of a new cell's centre, a
// ring spreads from that centre: its rays grow step by step, stop at blockers, and every guard a ray reaches
// notices the player as if it had seen them. In a doll pile the ring is smaller and dies sooner. Standing
// next to a screaming chicken (a trigger named "ScreamChicken") sets off a bigger ring every 0.5 s. The ring
// object shows one line per ray; the lines of blocked rays go out.
//
// PlayerSound serves the chapter-1 player (Player_n; the teachers hear it), PlayerSound_Second the later one
// (Player_Second; the monsters hear it). Either sits on a child of the player with a trigger collider (for
// the chicken). The ring template (`Sound`) has an animator with the states "Sound3-2" (the doll ring) and
// "Sound3-3" (the chicken ring) besides its default one, a line child per ray (children 0 ... LineCount - 1,
// ray i pointing i × 22.5 degrees counter-clockwise from the right) and the rotor as child 16, whose right
// is the direction of the ray being tested.
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/physics/physics.h"

class Player_n;
class Player_Second;

// What tells the two variants apart: the player, its listeners and what blocks their rays.
struct ChapterOneEars {
    using Player = Player_n;
    static bool inDolls(Player_n& p);
    static bool locked(const Player_n& p);
    // A teacher: its enemyAI notices the player.
    static bool listens(const engine::GameObject& o);
    static void hear(engine::GameObject& listener, Player_n& p);
    // A solid collider not tagged "Player".
    static bool blocks(const engine::RaycastHit2D& hit);
    // After a teacher a footstep ray's other hits are skipped.
    static constexpr bool examinesPastListener = false;
    // The chicken's timer waits while a dialogue runs.
    static constexpr bool chickenWaitsForDialogue = true;
    // A chicken ray's line goes out when a full-length probe meets a blocker within the chicken's reach.
    static constexpr bool chickenLineProbes = true;
};

struct LaterChapterEars {
    using Player = Player_Second;
    static bool inDolls(Player_Second& p);
    static bool locked(const Player_Second& p);
    // A monster: its enemyAI_Monster notices the player.
    static bool listens(const engine::GameObject& o);
    static void hear(engine::GameObject& listener, Player_Second& p);
    // A solid collider tagged neither "Player" nor "VisionIgnore".
    static bool blocks(const engine::RaycastHit2D& hit);
    // A footstep ray goes on past a monster, whose own collider then blocks it.
    static constexpr bool examinesPastListener = true;
    static constexpr bool chickenWaitsForDialogue = false;
    // A chicken ray's line goes out when the ray is blocked as it grows.
    static constexpr bool chickenLineProbes = false;
};

template <class Ears>
class NoiseRings : public engine::Component {
  public:
    using Player = typename Ears::Player;

    engine::TemplateRef Sound;   // the ring object made for every ring
    int LineCount = 16;          // rays per ring
    float SoundLifeTime = 0.6f;  // seconds a footstep ring lives
    float SoundSpeed = 4.5f;     // growth of a footstep ring's radius, units per second
    float ChickenSoundLifeTime = 1;
    float ChickenSoundSpeed = 5;
    engine::Handle<Player> player;   // the parent's controller
    engine::Vec3 CurrentPosition{};  // the centre of the cell where the last footstep ring began
    engine::Vec3 ChickenPos{};
    bool OnChicken = false;
    float timer = 0;  // seconds since the last chicken ring

    // The two rings, from their centre.
    engine::Routine InsSound(engine::Vec3 InsPosition);
    engine::Routine InsCkeckenSound(engine::Vec3 InsPosition);

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;

  protected:
    // The scene fields, for the variants' registrations.
    template <class Self>
    static void fields(engine::TypeBuilder<Self>& t);

  private:
    enum class Kind { Footstep, DollFootstep, Chicken };
    engine::Routine ring(engine::Vec3 centre, Kind kind);
};

template <class Ears>
template <class Self>
void NoiseRings<Ears>::fields(engine::TypeBuilder<Self>& t) {
    t.field("Sound", static_cast<engine::TemplateRef Self::*>(&NoiseRings::Sound))
        .names(engine::NameKind::Template)
        .field("LineCount", static_cast<int Self::*>(&NoiseRings::LineCount))
        .field("SoundLifeTime", static_cast<float Self::*>(&NoiseRings::SoundLifeTime))
        .field("SoundSpeed", static_cast<float Self::*>(&NoiseRings::SoundSpeed))
        .field("ChickenSoundLifeTime", static_cast<float Self::*>(&NoiseRings::ChickenSoundLifeTime))
        .field("ChickenSoundSpeed", static_cast<float Self::*>(&NoiseRings::ChickenSoundSpeed));
}

extern template class NoiseRings<ChapterOneEars>;
extern template class NoiseRings<LaterChapterEars>;

class PlayerSound final : public NoiseRings<ChapterOneEars> {
  public:
    static void reflect(engine::TypeBuilder<PlayerSound>& t) { fields(t); }
};

class PlayerSound_Second final : public NoiseRings<LaterChapterEars> {
  public:
    static void reflect(engine::TypeBuilder<PlayerSound_Second>& t) { fields(t); }
};
