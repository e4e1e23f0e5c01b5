// The footstep and chicken rings of both players.
#include "game/exploration/stealth/player_sound.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/player_second.h"
#include "game/exploration/player/walking.h"
#include "game/exploration/stealth/enemy_ai.h"
#include "game/exploration/stealth/enemy_ai_monster.h"
#include "game/foundation/util/where.h"

using engine::Vec3;

namespace {

// Physics steps watch the player for a new cell centre and start a footstep ring there, while
// frame updates and the trigger callbacks start chicken rings. Both kinds run through ring(), a
// routine that makes the ring object and casts its growing rays once per physics step until that
// object is gone. The Ears argument decides who listens, what blocks and when the player is
// locked; a locked player stops the routines. CurrentPosition remembers the last cell that rang,
// so that standing still rings once.
constexpr float kStartDistance = 0.3f;  // a ring starts as the walking player comes this close to a centre
constexpr float kRayTurn = 22.5f;       // degrees between two rays
constexpr int kRotorChild = 16;
constexpr float kFootstepCap = 2.25f, kDollCap = 1.25f, kChickenCap = 3.5f;
constexpr float kDollRingLife = 0.37f;
constexpr float kChickenPeriod = 0.5f;

bool solidNotTagged(const engine::RaycastHit2D& hit, std::initializer_list<std::string_view> tags) {
    if (!hit.collider || hit.isTrigger()) return false;
    const std::string& tag = hit.collider->gameObject().tag;
    for (std::string_view t : tags)
        if (tag == t) return false;
    return true;
}

}  // namespace

bool ChapterOneEars::inDolls(Player_n& p) {
    return p.P_IsInDolls();
}
bool ChapterOneEars::locked(const Player_n& p) {
    return p.AnimPlaying;
}
bool ChapterOneEars::listens(const engine::GameObject& o) {
    return o.compareTag("Teacher");
}
void ChapterOneEars::hear(engine::GameObject& listener, Player_n& p) {
    // A listener with the right tag but without the component is passed over.
    if (auto* teacher = listener.getComponent<enemyAI>()) teacher->FoundPlayer(p.P_FinalGridPosition());
}
bool ChapterOneEars::blocks(const engine::RaycastHit2D& hit) {
    return solidNotTagged(hit, {"Player"});
}

bool LaterChapterEars::inDolls(Player_Second& p) {
    return p.inDolls;
}
bool LaterChapterEars::locked(const Player_Second& p) {
    return p.AnimPlaying;
}
bool LaterChapterEars::listens(const engine::GameObject& o) {
    return o.compareTag("Monster");
}
void LaterChapterEars::hear(engine::GameObject& listener, Player_Second& p) {
    if (auto* monster = listener.getComponent<enemyAI_Monster>()) monster->FoundPlayer(p.PositionCache);
}
bool LaterChapterEars::blocks(const engine::RaycastHit2D& hit) {
    return solidNotTagged(hit, {"Player", "VisionIgnore"});
}

// Finds the player on the parent and takes the cell it stands in as already rung, so that the
// starting cell makes no noise until the player has rung another one.
template <class Ears>
void NoiseRings<Ears>::start() {
    engine::Transform* parent = transform().parent();
    if (parent) player = parent->gameObject().getComponent<Player>();
    // Alone (a template looked at by itself) the rings merely wait to be put under a player; under anything
    // else they are misplaced.
    if (!parent)
        engine::log::warning("{0}: the noise rings stand under no player; no ring starts", where(*this));
    else if (!player)
        engine::log::error("{0}: the noise rings' parent carries no player controller; no ring starts",
                           where(*this));
    else
        CurrentPosition = walking::correction(player->transform().position());
    if (!Sound)
        engine::log::error("{0}: the noise rings have no ring template (Sound); no ring starts",
                           where(*this));
}

template <class Ears>
void NoiseRings<Ears>::fixedUpdate() {
    if (!player) return;
    const Vec3 at = player->transform().position(), centre = walking::correction(at);
    if (Ears::locked(*player)) {
        // The cell keeps up with a locked player, so that a move made under the lock sets off no
        // ring once it ends.
        CurrentPosition = centre;
        // This ends the rays at once; the ring objects still vanish by the timed destroy that
        // ring() gave them.
        stopAllRoutines();
        return;
    }
    // Both tests are needed: the first keeps a player resting on a centre from ringing at every
    // step, the second holds the ring back until the walk is nearly there (0.4 away is silent,
    // 0.29 rings). As one centre is remembered, stepping back to the previous cell rings again.
    if (!engine::nearlyEqual(centre, CurrentPosition) &&
        engine::Vec2::distance(at.xy(), centre.xy()) < kStartDistance) {
        CurrentPosition = centre;
        startRoutine(InsSound(centre));
    }
}

template <class Ears>
void NoiseRings<Ears>::update() {
    if (!player) return;
    if (Ears::locked(*player)) {
        stopAllRoutines();
        return;
    }
    // A dialogue holds the timer where it is and does not reset it.
    if (!OnChicken || (Ears::chickenWaitsForDialogue && walking::dialogueRuns())) return;
    timer += engine::Engine::current().time().deltaTime();
    if (timer >= kChickenPeriod) {
        startRoutine(InsCkeckenSound(ChickenPos));
        // The excess is dropped: with frames of 0.2 s the ring comes at 0.6 s and counting
        // restarts from 0, not from 0.1.
        timer = 0;
    }
}

// The first ring comes on contact; leaving zeroes the timer, so the next visit counts its half
// second from the start.
template <class Ears>
void NoiseRings<Ears>::onTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().name != "ScreamChicken") return;
    ChickenPos = other.transform().position();
    OnChicken = true;
    startRoutine(InsCkeckenSound(ChickenPos));
}

template <class Ears>
void NoiseRings<Ears>::onTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject().name != "ScreamChicken") return;
    timer = 0;
    OnChicken = false;
}

template <class Ears>
engine::Routine NoiseRings<Ears>::InsSound(Vec3 InsPosition) {
    // The kind is settled as the ring starts and fixes its look and life, even if the player
    // leaves the dolls meanwhile.
    return ring(InsPosition, player && Ears::inDolls(*player) ? Kind::DollFootstep : Kind::Footstep);
}

template <class Ears>
engine::Routine NoiseRings<Ears>::InsCkeckenSound(Vec3 InsPosition) {
    return ring(InsPosition, Kind::Chicken);
}

template <class Ears>
engine::Routine NoiseRings<Ears>::ring(Vec3 centre, Kind kind) {
    if (!Sound) co_return;
    engine::Engine& engine = engine::Engine::current();
    const engine::Handle<engine::GameObject> made = engine.instantiate(Sound.name, centre, 0);
    if (!made) co_return;
    engine::Animator* look = made->getComponent<engine::Animator>();
    const bool chicken = kind == Kind::Chicken;
    if (kind == Kind::Footstep) {
        // The lifetime is set before the rays begin and is what ends the loop below. At the
        // default speed of 4.5 a footstep ring reaches its cap of 2.25 after about 0.5 s and
        // stands for the rest of its 0.6 s.
        engine.destroy(made.get(), SoundLifeTime);
    } else {
        if (look) look->play(chicken ? "Sound3-3" : "Sound3-2");
        engine.destroy(made.get(), chicken ? ChickenSoundLifeTime : kDollRingLife);
    }
    engine::Transform& ringTransform = made->transform();
    // The rotor's index is 16, so the template needs at least 17 children.
    if (ringTransform.childCount() <= kRotorChild) {
        engine::log::error("the ring template \"{0}\" has no rotor (child {1}); its rings reach nobody",
                           Sound.name, kRotorChild);
        co_return;
    }
    engine::Transform& rotor = *ringTransform.child(kRotorChild);
    const float speed = chicken ? ChickenSoundSpeed : SoundSpeed;
    const float step = engine.time().fixedDeltaTime();
    // Each ray has its own length, as a blocked one stops while the others grow. A negative
    // LineCount would turn into a huge unsigned size, hence the max.
    std::vector<float> lengths(static_cast<size_t>(std::max(LineCount, 0)), 0.0f);
    float radius = 0;
    std::vector<engine::Handle<engine::GameObject>> heard;
    // The handle goes empty once the timed destroy has taken the ring.
    while (made) {
        heard.clear();
        {
            // All rays against the world as it stands; the listeners hear once the rays are done, since a
            // notice may move guards and the player.
            const engine::PhysicsQueryBatch rays;
            for (int i = 0; i < LineCount; ++i) {
                // Set afresh for every ray, so that ray i always points i × 22.5 degrees round, whatever the
                // count.
                rotor.setLocalRotation(kRayTurn * static_cast<float>(i));
                const engine::Vec2 direction = rotor.right().xy();
                bool blocked = false;
                for (const engine::RaycastHit2D& hit :
                     engine::Physics2D::raycastAll(centre.xy(), direction, lengths[i])) {
                    if (!hit.collider) continue;
                    engine::GameObject& hitObject = hit.collider->gameObject();
                    if (Ears::listens(hitObject)) {
                        // A guard is listed again for each further ray that meets it, and hear()
                        // runs once per entry.
                        heard.emplace_back(&hitObject);
                        if (chicken || !Ears::examinesPastListener) break;
                    }
                    if (Ears::blocks(hit)) blocked = true;
                }
                bool hide = blocked;
                // The probe has the full 3.5 from the first step, so the line goes out before the
                // ray gets there. It decides the line alone: the ray's length still follows
                // blocked.
                if (chicken && Ears::chickenLineProbes) {
                    hide = false;
                    for (const engine::RaycastHit2D& hit :
                         engine::Physics2D::raycastAll(centre.xy(), direction, kChickenCap))
                        hide = hide || Ears::blocks(hit);
                }
                if (hide && i < ringTransform.childCount()) {
                    engine::GameObject& line = ringTransform.child(i)->gameObject();
                    // A line that is out stays out for this ring, and this test lets the chicken
                    // line's child be destroyed just once.
                    if (line.activeSelf()) {
                        line.setActive(false);
                        if (chicken && line.transform().childCount() > 0)
                            engine.destroy(&line.transform().child(0)->gameObject());
                    }
                }
                // A blocked ray keeps the length at which it met the blocker and is tested again
                // at that length in the next step. If the way is clear by then, it jumps straight
                // to the current radius.
                if (!blocked) lengths[i] = radius;
            }
        }
        // The handles are tested at each turn because an earlier notice may have removed a
        // listener or the player.
        for (const engine::Handle<engine::GameObject>& listener : heard)
            if (listener && player) Ears::hear(*listener, *player);
        const float cap =
            chicken ? kChickenCap : (player && Ears::inDolls(*player) ? kDollCap : kFootstepCap);
        // The cap follows the player's present state, not the ring's kind. The radius may pass it
        // by less than one step's growth.
        if (radius < cap) radius += step * speed;
        co_await engine::nextPhysicsStep();
    }
}

// The member bodies are in this file and the header declares these instances extern, so another
// Ears variant needs its own line here.
template class NoiseRings<ChapterOneEars>;
template class NoiseRings<LaterChapterEars>;

ENGINE_REGISTER_COMPONENT(PlayerSound)
ENGINE_REGISTER_COMPONENT(PlayerSound_Second)
