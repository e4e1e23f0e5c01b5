// The guards of the stealth tests on a grid built from a picture (grid_world.h): teachers and crow men made
// from their scene templates (with their vision child, cone and sounds), waypoints at cells, both players
// (player_world.h), and a collector of the run's trace events.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/exploration/grid_world.h"
#include "game/exploration/player_world.h"
#include "game/exploration/stealth/battle_hooks.h"
#include "game/exploration/stealth/enemy_ai.h"
#include "game/exploration/stealth/enemy_ai_monster.h"
#include "game/foundation/save/data_manager.h"

namespace stealth_world {

using engine::Vec3;
using grid_world::cell;

// Waypoint objects at these points.
inline std::vector<engine::Handle<engine::GameObject>> waypoints(engine::test::Harness& h,
                                                                 std::initializer_list<Vec3> at) {
    std::vector<engine::Handle<engine::GameObject>> out;
    for (Vec3 p : at) {
        engine::GameObject* o = h.engine().createObject("Waypoint");
        o->transform().setPosition(p);
        out.emplace_back(o);
    }
    return out;
}

// A teacher from its template, woken at the point (it starts with the next frame).
inline enemyAI* teacher(engine::test::Harness& h, Vec3 at, engine::Transform* parent = nullptr,
                        const char* name = "Teacher") {
    engine::GameObject* o = h.engine().instantiate("Teacher", at, 0, parent);
    EXPECT_NE(o, nullptr);
    o->name = name;
    return o->getComponent<enemyAI>();
}

// A crow man from its template, watching the player.
inline enemyAI_Monster* crowMan(engine::test::Harness& h, Vec3 at, Player_Second* player,
                                const char* name = "Crow Man") {
    engine::GameObject* o = h.engine().instantiate("Crow Man", at, 0);
    EXPECT_NE(o, nullptr);
    o->name = name;
    auto* monster = o->getComponent<enemyAI_Monster>();
    monster->player = player;
    return monster;
}

// A solid box (a wall unless tagged otherwise) on the "Wall" layer, which the cones see.
inline engine::GameObject* wall(engine::test::Harness& h, Vec3 at, const std::string& tag = "Untagged",
                                engine::Vec2 size = {1, 1}) {
    engine::GameObject* o = grid_world::box(h, "Wall", tag, at, false);
    o->layer = 8;
    o->getComponent<engine::BoxCollider2D>()->size = size;
    return o;
}

// The trace events of one kind that the run reports while it lives, as their first field's value.
struct Events : engine::TraceSink {
    std::string kind;
    std::vector<std::string> seen;
    explicit Events(std::string k) : kind(std::move(k)) { engine::trace::setSink(this); }
    ~Events() override { engine::trace::setSink(nullptr); }
    void record(std::string_view k, std::span<const engine::TraceField> fields) override {
        if (k == kind && !fields.empty()) seen.push_back(fields[0].value.plain());
    }
};

// The duels that monsters' catches ask the battle hook for ("CrowMan Rogue") while it lives; taken, the
// monster stays where its chase ended, refused, the catch ends as a won duel would.
struct HeldDuels {
    static inline std::vector<std::string> asked;
    static inline bool takes = true;
    static bool intoBattle(engine::Component*, MonsterRaceType type, enemyAI_Monster& monster) {
        asked.push_back(std::string(MonsterRaceTypeName(type)) + " " + monster.name());
        return takes;
    }
    explicit HeldDuels(bool take = true) {
        asked.clear();
        takes = take;
        BattleHooks::intoBattle = intoBattle;
    }
    ~HeldDuels() { BattleHooks::intoBattle = nullptr; }
};

// The records back as they were after a test, and the flags of the catch cleared as a scene load clears
// them.
struct FreshRecords {
    FreshRecords() { reset(); }
    ~FreshRecords() { reset(); }
    static void reset() {
        engine::SceneStatics::resetAll();
        DataManager::playData = PlayData{};
        DataManager::achievementData = AchievementData{};
        engine::InputInjector::releaseAll();
    }
};

}  // namespace stealth_world
