// Ray casts and point queries: hit order and distances, colliders around the origin, triggers, layer masks,
// the shapes in their objects' frames, refused input, and colliders found while a scene wakes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// Queries physics from its awake, before the rest of its scene has woken.
struct AwakeProbe : Component {
    // Static because the probe is created by the scene loader and has already run by the time the
    // test gets control back. The test clears it before loading.
    static std::vector<std::string>& seen() {
        static std::vector<std::string> s;
        return s;
    }
    void awake() override {
        // Records the trigger flag along with the name, which shows that the colliders had their
        // scene values, not just their existence, when awake ran.
        for (Collider2D* c : Physics2D::overlapPointAll({2, 0}))
            seen().push_back(c->gameObject().name + (c->isTrigger ? " (trigger)" : ""));
    }
    static void reflect(TypeBuilder<AwakeProbe>&) {}
};

struct QueriesTest : ::testing::Test {
    test::Harness h;

    // Takes a depth as well, since z decides the order in which point queries return their
    // results.
    GameObject* object(const char* name, Vec3 at, int layer = 0) {
        GameObject* o = h.engine().createObject(name);
        o->transform().setPosition(at);
        o->layer = layer;
        return o;
    }
    BoxCollider2D* box(const char* name, Vec3 at, Vec2 size, int layer = 0, bool trigger = false) {
        auto* b = object(name, at, layer)->addComponent<BoxCollider2D>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // Both overloads keep the order of the results, so comparing names checks the sorting too.
    static std::vector<std::string> names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& hit : hits) out.push_back(hit.collider->gameObject().name);
        return out;
    }
    static std::vector<std::string> names(const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (auto* c : found) out.push_back(c->gameObject().name);
        return out;
    }
};

}  // namespace

// The scene test gets its probe from a scene file and not from addComponent, so the type has to be
// registered.
ENGINE_REGISTER_COMPONENT(AwakeProbe)

TEST_F(QueriesTest, AllHitsComeNearestFirstWithTheStartInsideColliderAtZero) {
    // The colliders are created roughly from far to near, so the expected order can come only from
    // sorting by distance.
    box("Far", {9, 0, 0}, {1, 1}, 8);
    auto* sensor = object("Sensor", {6, 0, 0})->addComponent<CircleCollider2D>();
    sensor->isTrigger = true;
    box("Near", {3, 0, 0}, {1, 1});
    box("Start", {0, 0, 0}, {2, 2});

    // Distances stay in world units although the direction has length 2: the near box is reported
    // at 2.5, not at 1.25.
    auto hits = Physics2D::raycastAll({0, 0}, {2, 0}, 20);  // the direction need not be a unit vector
    ASSERT_EQ(names(hits), (std::vector<std::string>{"Start", "Near", "Sensor", "Far"}));
    // Each value is the centre minus the half width: 3 - 0.5, 6 - 0.5 for the circle's default
    // radius, and 9 - 0.5. The ray starts inside the first box, hence 0.
    const float distances[] = {0, 2.5f, 5.5f, 8.5f};
    for (size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-4);
        EXPECT_NEAR(hits[i].point.x, distances[i], 1e-4);
        // Holds for the collider around the origin as well: with no surface crossed, its normal is
        // the reverse of the ray's direction.
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-4);
        // A share of the length asked for, not of the direction vector: 2.5 / 20 = 0.125 for the
        // near box.
        EXPECT_NEAR(hits[i].fraction, distances[i] / 20, 1e-5);
    }
    EXPECT_TRUE(hits[2].isTrigger());
    EXPECT_FALSE(hits[1].isTrigger());
    EXPECT_EQ(hits[3].collider->gameObject().layer, 8);

    // A length of 6 reaches the sensor at 5.5 and ends before the far box at 8.5.
    EXPECT_EQ(names(Physics2D::raycastAll({0, 0}, {1, 0}, 6)),
              (std::vector<std::string>{"Start", "Near", "Sensor"}));
    EXPECT_EQ(names(Physics2D::raycastAll({0, 0}, {1, 0}, 20, ~ProjectSettings::get().mask({"Obstacle"}))),
              (std::vector<std::string>{"Start", "Near", "Sensor"}));
    EXPECT_EQ(names(Physics2D::raycastAll({0, 0}, {1, 0}, 20, ProjectSettings::get().mask({"Obstacle"}))),
              (std::vector<std::string>{"Far"}));

    RaycastHit2D first = Physics2D::raycast({0, 0}, {1, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->gameObject().name, "Start");
    // Starts past the first box, which ends at x = 1, so the near box at 2.5 is the first hit, one
    // unit on.
    first = Physics2D::raycast({1.5f, 0}, {1, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->gameObject().name, "Near");
    EXPECT_NEAR(first.distance, 1, 1e-4);
    EXPECT_FALSE(Physics2D::raycast({0, 5}, {1, 0}));
    EXPECT_FALSE(Physics2D::raycast({-1.5f, 0}, {-1, 0}));  // pointing away
}

TEST_F(QueriesTest, ARayOfNoLengthIsAPointQuery) {
    box("Near", {3, 0, 0}, {1, 1});
    auto* sensor = object("Sensor", {6, 0, 0})->addComponent<CircleCollider2D>();
    sensor->isTrigger = true;
    // A ray can lack length in two ways, by a zero distance or by a zero direction with a distance
    // of 10. Both must give the same result.
    for (auto [direction, distance] : {std::pair{Vec2{1, 0}, 0.f}, std::pair{Vec2{0, 0}, 10.f}}) {
        auto hits = Physics2D::raycastAll({3.2f, 0.1f}, direction, distance);
        ASSERT_EQ(names(hits), std::vector<std::string>{"Near"});
        EXPECT_EQ(hits[0].distance, 0);
        // With nowhere to travel, the hit point is the origin itself and not a spot on the
        // collider's outline.
        EXPECT_EQ(hits[0].point, (Vec2{3.2f, 0.1f}));
    }
    auto hits = Physics2D::raycastAll({6, 0.2f}, {0, 0});
    ASSERT_EQ(names(hits), std::vector<std::string>{"Sensor"});
    EXPECT_TRUE(hits[0].isTrigger());
    // This point lies in the gap between the box, which ends at 3.5, and the circle, which begins
    // at 5.5.
    EXPECT_TRUE(Physics2D::raycastAll({4.5f, 0}, {0, 0}).empty());
}

TEST(PhysicsShapes, ShapesLieInTheirObjectsFrames) {
    // Creates objects in the current engine, which is the harness built for each row, so a row's
    // build function may run only after that harness exists.
    auto make = [](const char* name, Vec3 at) {
        GameObject* o = Engine::current().createObject(name);
        o->transform().setPosition(at);
        return o;
    };
    struct Case {
        const char* name;
        std::function<void()> build;
        Vec2 origin, direction;
        float distance;
        Vec2 normal;
    };
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"box turned 45 degrees",
         [&] {
             // A square with sides of √2 turned by 45 degrees is a diamond reaching 1 from its
             // centre. At y = 0.2 its left edge is at x = -0.8, so the ray from -5 travels 4.2 and
             // meets the upper left side, whose normal is (-r, r).
             GameObject* o = make("shape", {0, 0, 0});
             o->addComponent<BoxCollider2D>()->size = {std::sqrt(2.f), std::sqrt(2.f)};
             o->transform().setRotation(45);
         },
         {-5, 0.2f},
         {1, 0},
         4.2f,
         {-r, r}},
        {"box on a scaled object",
         [&] {
             GameObject* o = make("shape", {0, 0, 0});
             o->addComponent<BoxCollider2D>();
             // The default box is one unit wide, so a scale of 4 puts its left side at -2 and the
             // distance is 5 - 2 = 3.
             o->transform().setLocalScale({4, 1, 1});
         },
         {-5, 0},
         {1, 0},
         3,
         {-1, 0}},
        {"box with an offset",
         [&] {
             make("shape", {0, 0, 0})->addComponent<BoxCollider2D>()->offset = {0, 2};
         },
         {-5, 2},
         {1, 0},
         4.5f,
         {-1, 0}},
        {"circle with an offset",
         [&] {
             make("shape", {0, 0, 0})->addComponent<CircleCollider2D>()->offset = {0, 1};
         },
         {-5, 1},
         {1, 0},
         4.5f,
         {-1, 0}},
        {"circle on a scaled object takes the larger scale",
         [&] {
             GameObject* o = make("shape", {0, 0, 0});
             o->addComponent<CircleCollider2D>();
             // A circle stays round under uneven scale: 0.5 times the larger factor 3 gives a
             // radius of 1.5, and 5 - 1.5 = 3.5.
             o->transform().setLocalScale({1, 3, 1});
         },
         {-5, 0},
         {1, 0},
         3.5f,
         {-1, 0}},
        {"concave outline: the ray goes down its notch",
         [&] {
             // At x = 1.5 the outline's top is at y = 1, a distance of 4. If the notch were closed
             // by a convex hull, the ray would stop at y = 1.5, after 3.5.
             make("shape", {0, 0, 0})->addComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {2, 1},
                                                                                    {1, 1}, {1, 2}, {0, 2}};
         },
         {1.5f, 5},
         {0, -1},
         4,
         {0, 1}},
        {"outline given clockwise",
         [&] {
             // The winding must not turn the shape inside out: the normal of the top side still
             // points up.
             make("shape", {0, 0, 0})->addComponent<PolygonCollider2D>()->points = {
                 {0, 0}, {0, 1}, {1, 1}, {1, 0}};
         },
         {0.5f, 5},
         {0, -1},
         4,
         {0, 1}},
        {"edge hit from above",
         [&] {
             make("shape", {0, 0, 0})->addComponent<EdgeCollider2D>();
         },
         {0, 5},
         {0, -1},
         5,
         {0, 1}},
        {"edge hit from below",
         [&] {
             // An edge has no inside, so it can be hit from either side, and the normal faces the
             // side the ray came from.
             make("shape", {0, 0, 0})->addComponent<EdgeCollider2D>();
         },
         {0, -5},
         {0, 1},
         5,
         {0, -1}},
        {"child collider under a moved parent",
         [&] {
             GameObject* parent = make("parent", {10, 0, 0});
             GameObject* child = Engine::current().createObject("shape", &parent->transform());
             // The parent's 10 plus the local 1 puts the centre at 11, so the left side is at
             // 10.5.
             child->transform().setLocalPosition({1, 0, 0});
             child->addComponent<BoxCollider2D>();
         },
         {0, 0},
         {1, 0},
         10.5f,
         {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Harness h;
        c.build();
        RaycastHit2D hit = Physics2D::raycast(c.origin, c.direction);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name, "shape");
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3);
    }
}

TEST_F(QueriesTest, TheNotchOfAConcaveOutlineIsEmpty) {
    object("L", {0, 0, 0})->addComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {2, 1},
                                                                         {1, 1}, {1, 2}, {0, 2}};
    // The empty corner must not count as inside, while the next two points, one in each arm of the
    // L, must.
    EXPECT_EQ(Physics2D::overlapPoint({1.5f, 1.5f}), nullptr);
    EXPECT_NE(Physics2D::overlapPoint({0.5f, 1.5f}), nullptr);
    EXPECT_NE(Physics2D::overlapPoint({1.5f, 0.5f}), nullptr);
}

TEST_F(QueriesTest, PointQueriesReportTriggersLowestZFirstAndHonourMasks) {
    // Created first but deepest, so an order by creation would put it at the front of the results
    // instead of the end.
    BoxCollider2D* behind = box("Behind", {0, 0, 1}, {2, 2}, 0, true);
    behind->gameObject().tag = "Teacher";
    box("Front", {0, 0, -1}, {2, 2}, 8);
    box("Middle", {0.5f, 0, 0}, {1, 1});
    box("Hidden", {0, 0, -5}, {2, 2}, 2);  // "Ignore Raycast": left out unless asked for

    auto all = Physics2D::overlapPointAll({0.2f, 0});
    ASSERT_EQ(names(all), (std::vector<std::string>{"Front", "Middle", "Behind"}));
    EXPECT_FALSE(all[0]->isTrigger);
    EXPECT_TRUE(all[2]->isTrigger);
    EXPECT_EQ(all[2]->gameObject().tag, "Teacher");
    EXPECT_EQ(all[0]->gameObject().layer, 8);
    // The single query returns the same collider that leads the full list.
    EXPECT_EQ(Physics2D::overlapPoint({0.2f, 0}), all[0]);

    struct MaskCase {
        int mask;
        std::vector<std::string> found;
    };
    // With all layers asked for, "Hidden" appears and comes first because of its z of -5. An empty
    // mask finds nothing.
    const MaskCase masks[] = {
        {Physics2D::kAllLayers, {"Hidden", "Front", "Middle", "Behind"}},
        {ProjectSettings::get().mask({"Default"}), {"Middle", "Behind"}},
        {ProjectSettings::get().mask({"Obstacle"}), {"Front"}},
        {0, {}},
    };
    for (auto& m : masks) EXPECT_EQ(names(Physics2D::overlapPointAll({0.2f, 0}, m.mask)), m.found) << m.mask;
    // The middle box spans x from 0 to 1, so it drops out here while the two wider ones remain.
    EXPECT_EQ(names(Physics2D::overlapPointAll({-0.8f, 0})), (std::vector<std::string>{"Front", "Behind"}));
    EXPECT_TRUE(Physics2D::overlapPointAll({5, 5}).empty());
    EXPECT_EQ(Physics2D::overlapPoint({5, 5}), nullptr);
}

TEST_F(QueriesTest, QueriesSeeWhatCodeChangedWithoutAStep) {
    BoxCollider2D* b = box("Crate", {0, 0, 0}, {1, 1});
    // From here on no frame is run: each change made by code has to show in the very next query.
    EXPECT_NE(Physics2D::overlapPoint({0, 0}), nullptr);
    b->transform().setPosition({5, 0});
    EXPECT_EQ(Physics2D::overlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}), b);
    b->size = {4, 1};
    // With a width of 4 around x = 5 the box reaches from 3 to 7; the old width would have ended
    // at 5.5.
    EXPECT_EQ(Physics2D::overlapPoint({6.5f, 0}), b);
    b->gameObject().layer = 8;
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}, ProjectSettings::get().mask({"Default"})), nullptr);
    b->setEnabled(false);
    // Asking for all layers rules out the layer change above as the reason for finding nothing.
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}, Physics2D::kAllLayers), nullptr);
    b->setEnabled(true);
    h.engine().destroyImmediate(&b->gameObject());
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}, Physics2D::kAllLayers), nullptr);
}

TEST_F(QueriesTest, ABatchQueriesTheWorldAsItStoodWhenTheBatchOpened) {
    BoxCollider2D* b = box("Crate", {0, 0, 0}, {1, 1});
    {
        // While a batch is open, changes made by code stay unseen by queries, so the move below
        // has no effect on them yet.
        PhysicsQueryBatch outer;
        b->transform().setPosition({5, 0});
        {
            // A nested batch neither brings the world up to date when it opens nor ends the outer
            // one when it closes.
            PhysicsQueryBatch inner;
            EXPECT_EQ(Physics2D::overlapPoint({0, 0}), b);
        }
        EXPECT_EQ(Physics2D::overlapPoint({0, 0}), b) << "still inside the outer batch";
        EXPECT_EQ(Physics2D::overlapPoint({5, 0}), nullptr);
    }
    // Closing the outermost batch lets the next query pick up the move.
    EXPECT_EQ(Physics2D::overlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint({5, 0}), b);
}

TEST_F(QueriesTest, BadRaysAndEmptyShapesAreRefusedWithAWarning) {
    box("Crate", {0, 0, 0}, {1, 1});
    const float nan = std::nanf("");
    EXPECT_TRUE(Physics2D::raycastAll({-5, 0}, {nan, 0}).empty());
    EXPECT_FALSE(Physics2D::raycast({-5, 0}, {1, nan}));
    EXPECT_FALSE(Physics2D::raycast({nan, 0}, {1, 0}));
    EXPECT_TRUE(Physics2D::overlapPointAll({nan, nan}).empty());
    // Each of the four refused calls warns once, whether the bad number is in the origin, the
    // direction or the point.
    EXPECT_EQ(h.log().count(LogLevel::Warning), 4);
    EXPECT_TRUE(h.log().contains(LogLevel::Warning, "is not a number"));

    struct Empty {
        const char* name;
        std::function<Collider2D*(GameObject*)> add;
        const char* warning;
    };
    const Empty empties[] = {
        {"Flat",
         [](GameObject* o) {
             auto* b = o->addComponent<BoxCollider2D>();
             b->size = {1, 0};
             return b;
         },
         "BoxCollider2D on \"Flat\" has a zero size"},
        {"Dot",
         [](GameObject* o) {
             auto* c = o->addComponent<CircleCollider2D>();
             c->radius = 0;
             return c;
         },
         "CircleCollider2D on \"Dot\" has a zero radius"},
        {"Line",
         [](GameObject* o) {
             auto* p = o->addComponent<PolygonCollider2D>();
             p->points = {{0, 0}, {1, 0}, {2, 0}};
             return p;
         },
         "PolygonCollider2D on \"Line\" has no area"},
        {"Point",
         [](GameObject* o) {
             auto* e = o->addComponent<EdgeCollider2D>();
             e->points = {{1, 1}, {1, 1}};
             return e;
         },
         "EdgeCollider2D on \"Point\" has no length"},
        {"Squashed",
         [](GameObject* o) {
             // The size is judged after scaling: a box of normal size on an object with a zero
             // scale in y gives the same warning as a flat one.
             o->transform().setLocalScale({1, 0, 1});
             return o->addComponent<BoxCollider2D>();
         },
         "BoxCollider2D on \"Squashed\" has a zero size"},
        {"Lost",
         [](GameObject* o) {
             auto* b = o->addComponent<BoxCollider2D>();
             b->offset = {std::nanf(""), 0};
             return b;
         },
         "BoxCollider2D on \"Lost\" has a position that is not a number"},
    };
    for (const Empty& e : empties) {
        SCOPED_TRACE(e.name);
        LogCapture log;
        // Placed ten units from the crate, so the rays aimed at this spot can hit nothing else,
        // and the ray at the crate ends at x = 5.
        GameObject* o = object(e.name, {10, 0, 0});
        Collider2D* c = e.add(o);
        h.frames(3);
        EXPECT_TRUE(log.contains(LogLevel::Warning, e.warning));
        EXPECT_EQ(log.count(LogLevel::Warning), 1);  // once, not every step
        EXPECT_TRUE(Physics2D::raycastAll({10, 5}, {0, -1}, 10).empty());
        EXPECT_TRUE(Physics2D::raycastAll({5, 0}, {1, 0}, 10).empty());
        // A refused shape must not disturb the queries for its neighbours.
        EXPECT_EQ(names(Physics2D::raycastAll({-5, 0}, {1, 0}, 10)), std::vector<std::string>{"Crate"});
        h.engine().destroyImmediate(o);
        (void)c;
    }
    // Given a size, the collider joins the world.
    auto* fixed = box("Fixed", {10, 0, 0}, {0, 0});
    EXPECT_FALSE(Physics2D::raycast({5, 0}, {1, 0}));
    // The earlier refusal is not final: the new size counts in the next query without a step, and
    // the left side at 9.5 is 4.5 from the origin of the ray.
    fixed->size = {1, 1};
    EXPECT_NEAR(Physics2D::raycast({5, 0}, {1, 0}).distance, 4.5f, 1e-4);
}

TEST_F(QueriesTest, ASceneCountsItsCollidersBeforeItsObjectsWake) {
    AwakeProbe::seen().clear();
    ASSERT_TRUE(h.loadScene("physics_probe"));
    // The body of the scene was already in the physics world when the probe's awake ran. The crate
    // comes second because of its z of 1.
    EXPECT_EQ(AwakeProbe::seen(), (std::vector<std::string>{"Wall", "Crate (trigger)"}));
    // The bounds-checked access makes the test fail cleanly if fewer than two colliders are found.
    Collider2D* crate = Physics2D::overlapPointAll({2, 0}).at(1);
    ASSERT_NE(crate->attachedRigidbody(), nullptr);
    EXPECT_EQ(crate->attachedRigidbody()->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(crate->attachedRigidbody()->mass, 3);
    h.frames(5);  // kinematic: it stays where the scene put it
    EXPECT_EQ(crate->transform().position(), (Vec3{2, 0, 1}));
}

TEST_F(QueriesTest, AnUnknownBodyTypeInASceneNamesTheFileAndThePlace) {
    // A wrong body type makes the whole load fail instead of falling back to a default. The log
    // has to name the file, the field, the accepted values and the one it got.
    EXPECT_FALSE(h.loadScene("physics_bad_body"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "physics_bad_body.json"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "bodyType"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error,
                                 "expected one of \"Dynamic\", \"Kinematic\", \"Static\", got \"Floating\""));
}
