// The footstep noise rings: how far a ring reaches (2.25, 1.25 in a doll pile, 3.5 for the chicken) in both
// chapters, what blocks its rays in each, one ring per cell walked into, ray directions that stay put for
// any number of rays, the chicken's timer, and a frozen player whose rings stop.
#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/engine.h"
#include "game/exploration/player/player_n.h"
#include "game/exploration/player/player_second.h"
#include "game/exploration/stealth/player_sound.h"
#include "game/exploration/stealth_world.h"
#include "game/foundation/story/game_main.h"

namespace {

using engine::Vec3;
using stealth_world::cell;

const std::vector<std::string> kWideRoom(6, std::string(12, '.'));

// A room with the player on the left at (1, 2), its rings on a child, and a listener to the right.
struct Ears {
    engine::test::Harness h;
    stealth_world::FreshRecords records;
    stealth_world::HeldDuels duels;
    bool chapterOne;
    Player_n* first = nullptr;
    Player_Second* later = nullptr;
    engine::Component* rings = nullptr;
    engine::GameObject* listener = nullptr;

    explicit Ears(bool one) : chapterOne(one) {
        grid_world::build(h, kWideRoom);
        engine::Transform* at;
        if (one) {
            first = player_world::chapterOne(h, cell(1, 2), 3);
            at = &first->transform();
        } else {
            later = player_world::laterChapter(h, cell(1, 2), 3);
            at = &later->transform();
        }
        engine::GameObject* ears =
            h.engine().instantiate(one ? "Footsteps CH1" : "Footsteps CH2", cell(1, 2), 0, at);
        rings = one ? static_cast<engine::Component*>(ears->getComponent<PlayerSound>())
                    : static_cast<engine::Component*>(ears->getComponent<PlayerSound_Second>());
    }
    // A listener whose near face lies this far to the right of the player's centre; it faces down, so it
    // never sees the player.
    void listenerAt(float nearFace) {
        const Vec3 at = cell(1, 2) + Vec3{nearFace + 0.35f, 0, 0};
        listener = chapterOne ? &stealth_world::teacher(h, at)->gameObject()
                              : &stealth_world::crowMan(h, at, later)->gameObject();
    }
    bool heard() const {
        if (chapterOne) return listener->getComponent<enemyAI>()->state == 1;
        return listener->getComponent<enemyAI_Monster>()->state2 == 1;
    }
    void inDolls(bool on) {
        if (chapterOne)
            first->IsInDolls = on;
        else
            later->inDolls = on;
    }
    void ring(bool chicken) {
        const Vec3 centre = cell(1, 2);
        if (chapterOne) {
            auto* r = static_cast<PlayerSound*>(rings);
            r->startRoutine(chicken ? r->InsCkeckenSound(centre) : r->InsSound(centre));
        } else {
            auto* r = static_cast<PlayerSound_Second*>(rings);
            r->startRoutine(chicken ? r->InsCkeckenSound(centre) : r->InsSound(centre));
        }
    }
    void freeze() {
        if (chapterOne)
            first->AnimPlaying = true;
        else
            later->AnimPlaying = true;
    }
};

// The rings made so far, counted by their objects (one that is gone never counts again); only the
// chicken's, when asked.
struct RingCount {
    bool chickenOnly = false;
    std::vector<engine::Handle<engine::GameObject>> seen;
    void look(engine::test::Harness& h) {
        h.engine().forEachObject([&](engine::GameObject& o) {
            if (o.name != "Noise Ring") return;
            auto* look = o.getComponent<engine::Animator>();
            if (chickenOnly && (!look || !look->currentStateInfo(0).isName("Sound3-3"))) return;
            for (const auto& s : seen)
                if (s.get() == &o) return;
            seen.emplace_back(&o);
        });
    }
};

}  // namespace

TEST(NoiseRings, ARingReachesAsFarAsItsCapInEachChapter) {
    struct Case {
        const char* what;
        bool dolls, chicken;
        float nearFace;
        bool reached;
    };
    const Case cases[] = {
        {"a footstep", false, false, 2.0f, true}, {"a footstep", false, false, 2.6f, false},
        {"in dolls", true, false, 1.1f, true},    {"in dolls", true, false, 1.5f, false},
        {"the chicken", false, true, 3.3f, true}, {"the chicken", false, true, 3.8f, false},
    };
    for (bool chapterOne : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (chapterOne ? "chapter 1, " : "chapter 2, ") << c.what << " at " << c.nearFace);
            Ears e(chapterOne);
            e.listenerAt(c.nearFace);
            e.h.frame();
            e.inDolls(c.dolls);
            e.ring(c.chicken);
            e.h.runFor(1.2);
            EXPECT_EQ(e.heard(), c.reached);
        }
    }
}

TEST(NoiseRings, WhatBlocksARingInEachChapter) {
    struct Case {
        const char* what;
        const char* tag;
        bool trigger;
        bool chapterOneHears, laterHears;
    };
    const Case cases[] = {
        {"open floor", nullptr, false, true, true},
        {"a wall", "Untagged", false, false, false},
        {"a trigger", "Untagged", true, true, true},
        {"the player's own collider", "Player", false, true, true},
        {"a collider tagged VisionIgnore", "VisionIgnore", false, false, true},
    };
    for (bool chapterOne : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (chapterOne ? "chapter 1, " : "chapter 2, ") << c.what);
            Ears e(chapterOne);
            if (c.tag) grid_world::box(e.h, "Between", c.tag, cell(2, 2), c.trigger);
            e.listenerAt(1.8f);
            e.h.frame();
            e.ring(false);
            e.h.runFor(1);
            EXPECT_EQ(e.heard(), chapterOne ? c.chapterOneHears : c.laterHears);
        }
    }
}

TEST(NoiseRings, AWalkingPlayerStartsOneRingPerCellAndAStoppedOneNone) {
    Ears e(true);
    e.h.frame();
    RingCount rings;
    e.first->Move(cell(4, 2));
    ASSERT_TRUE(e.h.runUntil(
        [&] {
            rings.look(e.h);
            return !e.first->Moving;
        },
        5));
    EXPECT_EQ(rings.seen.size(), 3u);
    // Stopped between two cells: no ring until the next centre comes within 0.3.
    e.first->transform().setPosition(cell(4, 2) + Vec3{0.4f, 0, 0});
    e.h.runFor(1);
    rings.look(e.h);
    EXPECT_EQ(rings.seen.size(), 3u);
    e.first->transform().setPosition(cell(5, 2) + Vec3{-0.25f, 0, 0});
    e.h.frame();
    rings.look(e.h);
    EXPECT_EQ(rings.seen.size(), 4u);
}

// The lines of a ring that are out, by their index.
std::set<int> linesOut(engine::test::Harness& h) {
    std::set<int> out;
    engine::GameObject* made = h.find("Noise Ring");
    if (!made) return {-1};
    for (int i = 0; i < 16; ++i)
        if (!made->transform().child(i)->gameObject().activeSelf()) out.insert(i);
    return out;
}

TEST(NoiseRings, TheLinesOfBlockedRaysGoOutAndKeepTheirDirectionsWhateverTheNumberOfRays) {
    // A low wall just right of the player blocks the rays at 0 and +-22.5 degrees.
    struct Case {
        bool chapterOne, chicken;
        int rays;
        std::set<int> out;
    };
    const Case cases[] = {{true, false, 16, {0, 1, 15}},
                          {true, false, 12, {0, 1}},
                          {true, false, 5, {0, 1}},
                          {false, true, 16, {0, 1, 15}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rays << " rays" << (c.chicken ? ", the chicken's ring" : ""));
        Ears e(c.chapterOne);
        stealth_world::wall(e.h, cell(2, 2), "Untagged", {1, 0.6f});
        if (c.chapterOne)
            static_cast<PlayerSound*>(e.rings)->LineCount = c.rays;
        else
            static_cast<PlayerSound_Second*>(e.rings)->LineCount = c.rays;
        e.h.frame();
        e.ring(c.chicken);
        if (c.chicken) {
            // A chicken's ring takes the first child of each line it puts out: with none left, the line goes
            // out all the same.
            engine::GameObject* made = e.h.find("Noise Ring");
            ASSERT_NE(made, nullptr);
            for (int i = 0; i < 16; ++i)
                e.h.engine().destroyImmediate(&made->transform().child(i)->child(0)->gameObject());
        }
        e.h.runFor(0.5);
        EXPECT_EQ(linesOut(e.h), c.out);
    }
}

TEST(NoiseRings, AFrozenPlayersRingsReachNobodyMore) {
    for (bool chapterOne : {true, false}) {
        SCOPED_TRACE(chapterOne ? "chapter 1" : "chapter 2");
        Ears e(chapterOne);
        e.listenerAt(2.0f);
        e.h.frame();
        e.ring(false);
        e.h.runFor(0.2);  // the ring is under way, still short of the listener
        e.freeze();
        e.h.runFor(1);
        EXPECT_FALSE(e.heard());
    }
}

TEST(NoiseRings, TheChickenScreamsEveryHalfSecondAndInChapterOneNotDuringADialogue) {
    for (bool chapterOne : {true, false}) {
        SCOPED_TRACE(chapterOne ? "chapter 1" : "chapter 2");
        Ears e(chapterOne);
        engine::GameObject* hubObject = e.h.engine().createObject("Dialogue Hub");
        GameMain* hub = hubObject->addComponent<GameMain>();
        engine::GameObject* chicken = e.h.engine().instantiate("Screaming Chicken", cell(8, 2), 0);
        e.h.frame();
        RingCount rings;
        rings.chickenOnly = true;
        const engine::Transform& player = chapterOne ? e.first->transform() : e.later->transform();
        const_cast<engine::Transform&>(player).setPosition(cell(7, 2));  // next to it
        e.h.frames(2);
        rings.look(e.h);
        ASSERT_EQ(rings.seen.size(), 1u);  // at once, on entering
        e.h.runFor(1.01);
        rings.look(e.h);
        EXPECT_EQ(rings.seen.size(), 3u);
        hub->charting = true;
        e.h.runFor(1.01);
        rings.look(e.h);
        EXPECT_EQ(rings.seen.size(), chapterOne ? 3u : 5u);
        hub->charting = false;
        const_cast<engine::Transform&>(player).setPosition(cell(3, 2));  // away: the timer is cleared
        e.h.runFor(1.01);
        size_t before = rings.seen.size();
        rings.look(e.h);
        EXPECT_EQ(rings.seen.size(), before);
        EXPECT_TRUE(chicken->activeSelf());
    }
}
