// Trigger and collision messages: which pairs of colliders touch, when the messages arrive, who receives
// them, the layer matrix, and how contacts end when a collider leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "support/folders.h"

using namespace engine;

namespace {

// Journals every contact message its object receives as "receiver:message:other".
struct ContactProbe : Component {
    // One list serves every probe in the process and outlives each test, so the fixture's
    // constructor empties it, and so does each row of the table test. Tests also clear it midway
    // to look at a single event.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    // Set on collision enter and left alone by stay and exit, so a test can still read the first
    // touch after the bodies have settled or parted.
    std::vector<ContactPoint2D> lastContacts;
    Vec2 lastRelativeVelocity;
    bool stepping = false;  // the last message came inside a physics step

    // The receiver comes first, so the two sides of one contact leave different entries:
    // "zone:triggerEnter:mover" and "mover:triggerEnter:zone". The physics-step flag is read while
    // the message is being handled, because by the time a test looks the step is over.
    void note(const char* what, const GameObject& other) {
        journal().push_back(gameObject().name + ":" + what + ":" + other.name);
        stepping = Engine::current().time().inPhysicsStep;
    }
    // The marker puts the physics step into the same list as the messages, so their order can be
    // compared. messages() filters it out again.
    void fixedUpdate() override { journal().push_back(gameObject().name + ":fixed"); }
    void onTriggerEnter2D(Collider2D& o) override { note("triggerEnter", o.gameObject()); }
    void onTriggerStay2D(Collider2D& o) override { note("triggerStay", o.gameObject()); }
    void onTriggerExit2D(Collider2D& o) override { note("triggerExit", o.gameObject()); }
    void onCollisionEnter2D(const Collision2D& c) override {
        note("collisionEnter", *c.gameObject);
        lastContacts = c.contacts;
        lastRelativeVelocity = c.relativeVelocity;
    }
    void onCollisionStay2D(const Collision2D& c) override { note("collisionStay", *c.gameObject); }
    void onCollisionExit2D(const Collision2D& c) override { note("collisionExit", *c.gameObject); }
};

struct ContactsTest : ::testing::Test {
    // Members are built before this body runs, so the journal is emptied once the harness is
    // already up.
    ContactsTest() { journal().clear(); }
    test::Harness h;

    static std::vector<std::string>& journal() { return ContactProbe::journal(); }
    // Compares whole entries, so both the receiver and the other object must match, and a count of
    // 0 also covers a message that reached the wrong side.
    static int count(const std::string& entry) {
        return int(std::count(journal().begin(), journal().end(), entry));
    }
    // Journal entries other than the physics-step markers.
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (auto& e : journal())
            if (!e.ends_with(":fixed")) out.push_back(e);
        return out;
    }

    // The position is set in world space even under a parent. A test that wants an offset from the
    // parent sets the local position afterwards.
    GameObject* object(const char* name, Vec2 at, Transform* parent = nullptr) {
        GameObject* o = h.engine().createObject(name, parent);
        o->transform().setPosition(at);
        o->addComponent<ContactProbe>();
        return o;
    }
    static BoxCollider2D* box(GameObject* o, Vec2 size, bool trigger = false) {
        auto* b = o->addComponent<BoxCollider2D>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // Gravity is off unless asked for, so a dynamic body moves only by the velocity a test gives
    // it.
    static Rigidbody2D* body(GameObject* o, RigidbodyType2D type, float gravityScale = 0) {
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->gravityScale = gravityScale;
        return rb;
    }
};

// Velocity is set once and physics carries the body on; StepTransform shifts the object 0.1 before
// each frame; Teleport jumps into the zone before frame 10 and out before frame 20.
enum class Motion { Velocity, StepTransform, Teleport };

// One row of the pair table. The last field is the expected outcome: true means exactly one enter
// and one exit on each side, false means no trigger message at all.
struct PairCase {
    const char* name;
    std::optional<RigidbodyType2D> moverBody;  // none: the mover is a collider without a body
    bool moverIsTrigger;
    std::optional<RigidbodyType2D> zoneBody;
    bool zoneIsTrigger;
    Motion motion;
    bool touches;
};

}  // namespace

// The mover passes through the zone (or is teleported into it and out again); a trigger contact exists when
// one of the two is a trigger and one has a dynamic or kinematic body.
TEST_F(ContactsTest, TriggerContactsBeginAndEndForEveryMovingPair) {
    // The first eight rows meet both conditions. Of the last four, three have a trigger but no
    // dynamic or kinematic body, and the final one has two kinematic bodies but no trigger.
    const PairCase cases[] = {
        {"dynamic body into a static trigger",
         RigidbodyType2D::Dynamic,
         false,
         {},
         true,
         Motion::Velocity,
         true},
        {"dynamic trigger over a static collider",
         RigidbodyType2D::Dynamic,
         true,
         {},
         false,
         Motion::Velocity,
         true},
        {"kinematic body moved by velocity",
         RigidbodyType2D::Kinematic,
         false,
         {},
         true,
         Motion::Velocity,
         true},
        {"kinematic body moved by its transform",
         RigidbodyType2D::Kinematic,
         false,
         {},
         true,
         Motion::StepTransform,
         true},
        {"kinematic body teleported in and out",
         RigidbodyType2D::Kinematic,
         false,
         {},
         true,
         Motion::Teleport,
         true},
        {"kinematic trigger teleported onto a static collider",
         RigidbodyType2D::Kinematic,
         true,
         {},
         false,
         Motion::Teleport,
         true},
        {"static trigger teleported onto a kinematic body",
         {},
         true,
         RigidbodyType2D::Kinematic,
         false,
         Motion::Teleport,
         true},
        {"kinematic body into a kinematic trigger", RigidbodyType2D::Kinematic, false,
         RigidbodyType2D::Kinematic, true, Motion::StepTransform, true},
        {"static collider moved into a static trigger", {}, false, {}, true, Motion::StepTransform, false},
        {"static trigger teleported onto a static collider", {}, true, {}, false, Motion::Teleport, false},
        {"static body type counts as static",
         RigidbodyType2D::Static,
         false,
         {},
         true,
         Motion::Teleport,
         false},
        {"two kinematic colliders, neither a trigger", RigidbodyType2D::Kinematic, false,
         RigidbodyType2D::Kinematic, false, Motion::Teleport, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        // Each row gets a world of its own, so nothing left by one row can touch the next. Objects
        // must therefore come from this engine and not from the fixture's object(), which creates
        // them in the fixture's harness.
        test::Harness local;
        // A missing type leaves the object with a bare collider, which counts as static. The
        // static helpers body() and box() can be reused here because they work on the object they
        // are given.
        auto make = [&](const char* name, Vec2 at, Vec2 size, std::optional<RigidbodyType2D> type,
                        bool trigger) {
            GameObject* o = local.engine().createObject(name);
            o->transform().setPosition(at);
            o->addComponent<ContactProbe>();
            if (type) body(o, *type);
            box(o, size, trigger);
            return o;
        };
        GameObject* zone = make("zone", {0, 0}, {1, 1}, c.zoneBody, c.zoneIsTrigger);
        GameObject* mover = make("mover", {-3, 0}, {0.5f, 0.5f}, c.moverBody, c.moverIsTrigger);
        int insideFrames = 0;
        // Sixty frames cover the whole passage: a speed of 5 over a 0.02 s step is 0.1 per frame,
        // the same as StepTransform, so the mover goes from -3 to about 3.
        for (int frame = 0; frame < 60; ++frame) {
            // The velocity goes through the mover's body, so a row with this motion has to give
            // the mover one.
            if (c.motion == Motion::Velocity && frame == 0)
                mover->getComponent<Rigidbody2D>()->setVelocity({5, 0});
            if (c.motion == Motion::StepTransform) mover->transform().translate({0.1f, 0});
            if (c.motion == Motion::Teleport && frame == 10) mover->transform().setPosition({0.2f, 0.1f});
            if (c.motion == Motion::Teleport && frame == 20) mover->transform().setPosition({4, 0});
            local.frame();
            float x = mover->transform().position().x;
            // The shapes overlap while the centres are less than 0.75 apart: half the zone's
            // width, 0.5, plus half the mover's, 0.25. Walking through takes about 15 frames, a
            // teleported mover stays for 10.
            insideFrames += x > -0.75f && x < 0.75f;
        }
        // Without this check the rows that expect no contact would also pass if the mover had
        // missed the zone altogether.
        ASSERT_GT(insideFrames, 3);  // the mover did pass through
        // Enter and exit must come once per side although the overlap lasts many frames. Stay is
        // only tested for being present, since its count depends on the kind of motion.
        int expected = c.touches ? 1 : 0;
        EXPECT_EQ(count("zone:triggerEnter:mover"), expected);
        EXPECT_EQ(count("mover:triggerEnter:zone"), expected);
        EXPECT_EQ(count("zone:triggerExit:mover"), expected);
        EXPECT_EQ(count("mover:triggerExit:zone"), expected);
        EXPECT_EQ(count("zone:triggerStay:mover") > 0, c.touches);
        EXPECT_EQ(count("zone:collisionEnter:mover"), 0);
        // Gives the end of the journal when the entry is absent, so the order is compared only for
        // rows where both entries are expected.
        auto at = [&](const std::string& e) { return std::find(journal().begin(), journal().end(), e); };
        if (c.touches) {
            EXPECT_LT(at("zone:triggerEnter:mover"), at("zone:triggerExit:mover"));
        }
        (void)zone;
    }
}

TEST_F(ContactsTest, MessagesArriveAfterTheStepAndReachTheBodysObject) {
    GameObject* zone = object("zone", {0, 0});
    box(zone, {2, 2}, true);
    // The carrier has the body but no collider, its child the collider but no body. This separates
    // the object that owns the shape from the one that owns the body.
    GameObject* carrier = object("carrier", {-3, 0});
    body(carrier, RigidbodyType2D::Kinematic);
    GameObject* part = object("part", {0, 0}, &carrier->transform());
    part->transform().setLocalPosition({0.5f, 0});
    box(part, {0.5f, 0.5f});
    // The part starts at x = -2.5, clear of the zone's edge at -1. After this frame the journal is
    // cleared, so what follows comes from one frame alone.
    h.frame();
    journal().clear();
    // Moves the part to x = 0, inside the zone: -0.5 for the carrier plus the local 0.5.
    carrier->transform().setPosition({-0.5f, 0});
    h.frame();
    // The zone hears of the part, whose collider touched it, and not of the carrier. The carrier
    // gets a message of its own after the part, so code on a body's root object learns of contacts
    // made by its children.
    EXPECT_EQ(messages(), (std::vector<std::string>{"zone:triggerEnter:part", "part:triggerEnter:zone",
                                                    "carrier:triggerEnter:zone"}));
    // every behaviour's physics step ran before the messages, and the messages still came inside the step
    ASSERT_FALSE(journal().empty());
    EXPECT_TRUE(journal().front().ends_with(":fixed"));
    EXPECT_TRUE(zone->getComponent<ContactProbe>()->stepping);
}

TEST_F(ContactsTest, CollisionsReportContactsAndEndWhenBodiesPart) {
    GameObject* ground = object("ground", {0, 0});
    box(ground, {10, 1});
    GameObject* crate = object("crate", {0, 2});
    box(crate, {1, 1});
    Rigidbody2D* rb = body(crate, RigidbodyType2D::Dynamic, 1);
    // The crate's underside starts at 1.5 and the ground's top is at 0.5, so it falls one unit in
    // about 0.45 s, well inside the limit.
    ASSERT_TRUE(h.runUntil([&] { return count("crate:collisionEnter:ground") > 0; }, 2));
    EXPECT_EQ(count("ground:collisionEnter:crate"), 1);
    auto* probe = crate->getComponent<ContactProbe>();
    ASSERT_FALSE(probe->lastContacts.empty());
    // Each receiver gets the normal pointing towards itself, so the crate sees +1 and the ground
    // -1 for the same touch. The contact points lie at the ground's top, y = 0.5.
    for (auto& p : probe->lastContacts) {
        EXPECT_NEAR(p.normal.x, 0, 1e-4);
        EXPECT_NEAR(p.normal.y, 1, 1e-4);  // from the ground towards the crate
        EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
    }
    // the ground's velocity minus the crate's as it met the ground, after a fall of one unit
    EXPECT_NEAR(probe->lastRelativeVelocity.y, std::sqrt(2 * 9.81f), 0.3f);
    EXPECT_NEAR(probe->lastRelativeVelocity.x, 0, 1e-4);
    auto* groundProbe = ground->getComponent<ContactProbe>();
    EXPECT_NEAR(groundProbe->lastContacts.at(0).normal.y, -1, 1e-4);
    h.frames(10);
    // The lower bound leaves some slack over the ten frames, while the enter count must stay at
    // exactly one: a resting crate may not start its contact anew.
    EXPECT_GT(count("crate:collisionStay:ground"), 5);
    EXPECT_EQ(count("crate:collisionEnter:ground"), 1);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.03f);  // resting on the ground
    // As a kinematic body the crate ignores gravity, so it stays at the height it is put at. One
    // frame is then enough for both sides to get a single exit.
    rb->bodyType = RigidbodyType2D::Kinematic;
    crate->transform().setPosition({0, 5});
    h.frame();
    EXPECT_EQ(count("crate:collisionExit:ground"), 1);
    EXPECT_EQ(count("ground:collisionExit:crate"), 1);
}

TEST_F(ContactsTest, IgnoredLayersNeitherCollideNorTrigger) {
    GameObject* ground = object("ground", {0, 0});
    ground->layer = 8;
    box(ground, {10, 1});
    GameObject* zone = object("zone", {0, -3});
    zone->layer = 8;
    box(zone, {10, 1}, true);
    GameObject* ghost = object("ghost", {0, 2});
    ghost->layer = 3;
    box(ghost, {1, 1});
    body(ghost, RigidbodyType2D::Dynamic, 1);
    // Set after the colliders exist but before the first step. The pair has no order: it is
    // written as 3 and 8 and read back as 8 and 3.
    Physics2D::ignoreLayerCollision(3, 8);
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(8, 3));
    // Free fall for 1.5 s covers about 11 units, so an unhindered ghost ends near y = -9, far
    // below the trigger at -3.
    h.runFor(1.5);
    EXPECT_LT(ghost->transform().position().y, -4);  // fell through both
    // The filtered list is needed here because the probes write a marker to the raw journal in
    // every physics step.
    EXPECT_TRUE(messages().empty());
    // Allowed again: the next crate lands.
    Physics2D::ignoreLayerCollision(3, 8, false);
    GameObject* crate = object("crate", {0, 2});
    crate->layer = 3;
    box(crate, {1, 1});
    body(crate, RigidbodyType2D::Dynamic, 1);
    // The fall takes less than half a second; the remaining time lets the crate come to rest with
    // its centre at 0.5 + 0.5 = 1.
    h.runFor(1.5);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.03f);
    EXPECT_EQ(count("crate:collisionEnter:ground"), 1);
}

TEST_F(ContactsTest, TheProjectFileKeepsItsLayerPairsApart) {
    // tests/engine/data/project.json: "physicsIgnore": [["Ghost", "Wall"]]
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(9, 10));
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(10, 9));
    // Listing a pair must not spill over to a neighbouring layer number, and a layer keeps
    // colliding with itself unless told otherwise.
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(0, 0));
}

TEST_F(ContactsTest, AMalformedIgnoreListNamesTheFileAndTheEntry) {
    // The pairs are compared even in rows with an error, since a bad entry costs only itself and
    // the good ones around it are still returned.
    struct Case {
        const char* text;
        const char* error;  // empty: none
        std::vector<std::pair<int, int>> pairs;
    };
    // In the first row "Ghost" becomes 9 through the layer table, while "Default" is 0 without
    // being listed. The reported column, 78, is where the bad name starts, counted from 1. In the
    // third row [0, 31] survives between two bad entries, as 31 is the highest layer. The last row
    // shows that a comment in the file and an absent list are both accepted.
    const Case cases[] = {
        {R"({"layers": {"9": "Ghost"}, "physicsIgnore": [["Ghost", "Default"], ["Ghost", "Nowhere"]]})",
         "tessaloom-physics-project.json:1:78: physicsIgnore[1]: \"Nowhere\" is not a layer",
         {{9, 0}}},
        {R"({"physicsIgnore": {"Ghost": "Wall"}})", "json:1:19: (top): \"physicsIgnore\" must be an array", {}},
        {R"({"physicsIgnore": [["Default"], [0, 31], [0, 32]]})",
         "json:1:20: physicsIgnore[0]: expected a pair",
         {{0, 31}}},
        {R"({"physicsIgnore": [[0, 32]]})", "json:1:24: physicsIgnore[0]: 32 is not a layer", {}},
        {R"({ "physicsIgnore": [ )", "tessaloom-physics-project.json:1:22: parse error", {}},
        {R"({"layers": {}} // no list at all)", "", {}},
    };
    auto file = support::scratchFolder() / "tessaloom-physics-project.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reader opens the file. Each row overwrites the one before.
        std::ofstream(file) << c.text;
        // Captures the log for this row alone, so an error from an earlier row cannot satisfy or
        // spoil the checks.
        LogCapture log;
        EXPECT_EQ(readPhysicsIgnore(file.string()), c.pairs);
        if (*c.error) {
            EXPECT_TRUE(log.contains(LogLevel::Error, c.error));
            EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
        } else {
            EXPECT_EQ(log.count(LogLevel::Error), 0);
        }
    }
    std::filesystem::remove(file);
}

TEST_F(ContactsTest, ALeavingColliderEndsItsContactsAtOnce) {
    GameObject* zone = object("zone", {0, 0});
    box(zone, {2, 2}, true);
    GameObject* mover = object("mover", {0, 0});
    body(mover, RigidbodyType2D::Kinematic);
    BoxCollider2D* moverBox = box(mover, {0.5f, 0.5f});
    // The two objects overlap from the start, and the first frame reports that as an ordinary
    // enter.
    h.frame();
    ASSERT_EQ(count("zone:triggerEnter:mover"), 1);

    journal().clear();
    moverBox->setEnabled(false);  // both sides hear of it inside the call
    // The whole journal is compared, physics-step markers included, which proves that no step ran
    // in between.
    EXPECT_EQ(journal(), (std::vector<std::string>{"zone:triggerExit:mover", "mover:triggerExit:zone"}));
    journal().clear();
    // The exit must not be repeated by the next step, nor may the disabled collider enter again.
    h.frame();
    EXPECT_TRUE(messages().empty());
    moverBox->setEnabled(true);
    h.frame();
    EXPECT_EQ(count("zone:triggerEnter:mover"), 1);

    journal().clear();
    // Deactivating the object ends its contacts inside the call just as disabling the collider
    // does, and reactivating it brings a fresh enter in the next step.
    mover->setActive(false);
    EXPECT_EQ(count("zone:triggerExit:mover"), 1);
    mover->setActive(true);
    h.frame();
    EXPECT_EQ(count("zone:triggerEnter:mover"), 1);

    journal().clear();
    h.engine().destroy(zone);  // at the end of the frame; the object on its way out hears nothing more
    // This frame's step still runs with the zone in place and gives the single stay counted below;
    // the zone goes afterwards and the mover gets its exit.
    h.frame();
    EXPECT_EQ(count("mover:triggerExit:zone"), 1);
    EXPECT_EQ(count("zone:triggerExit:mover"), 0);
    h.frame();
    EXPECT_EQ(count("mover:triggerStay:zone"), 1);  // only from the frame before the zone went
}

TEST_F(ContactsTest, AMessageThatDestroysAnotherColliderDropsItsPendingMessages) {
    // The zone's handler destroys "second" at once while the step's other messages still wait.
    struct Destroyer : Component {
        void onTriggerEnter2D(Collider2D& other) override {
            // Once "second" is gone the lookup finds nothing, so a later enter on the zone does no
            // harm.
            if (GameObject* second = Engine::current().find("second"))
                Engine::current().destroyImmediate(second);
        }
    };
    GameObject* zone = object("zone", {0, 0});
    box(zone, {4, 4}, true);
    zone->addComponent<Destroyer>();
    GameObject* first = object("first", {-10, 0});
    body(first, RigidbodyType2D::Kinematic);
    box(first, {0.5f, 0.5f});
    GameObject* second = object("second", {10, 0});
    body(second, RigidbodyType2D::Kinematic);
    box(second, {0.5f, 0.5f});
    h.frame();
    // Both objects enter the zone in the same step, so the messages about "second" are already
    // waiting when the handler for "first" destroys it.
    first->transform().setPosition({-1, 0});
    second->transform().setPosition({1, 0});
    h.frame();
    // Neither side of the second pair is heard of: no enter for the zone and none for the
    // destroyed object.
    EXPECT_EQ(messages(), (std::vector<std::string>{"zone:triggerEnter:first", "first:triggerEnter:zone"}));
    h.frames(3);
    // The surviving pair goes on as usual, one stay per frame. The zone was told of no enter for
    // "second", so it must get no exit for it either.
    EXPECT_EQ(count("zone:triggerStay:first"), 3);
    EXPECT_EQ(count("zone:triggerExit:second"), 0);
}
