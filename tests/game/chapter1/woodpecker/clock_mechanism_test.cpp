// The stone button's counting of presses and releases, the keyhole's showing of each state with the big
// clock's pointer, and the fat boy who weighs the button down: on bare objects of the woodpecker class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/chapter1/woodpecker/clock_mechanism.h"
#include "game/exploration/interact/sleep_child.h"
#include "game/exploration/player_world.h"
#include "game/foundation/save/fresh_records.h"

namespace {

using engine::Vec3;

// The clock events of the run, as "status/pointer".
struct Clocks : engine::TraceSink {
    // Collects the events in the order they arrive. The constructor makes this object the trace
    // sink and the destructor takes it out again, so the engine is not left with a pointer to a
    // dead object.
    std::vector<std::string> shown;
    Clocks() { engine::trace::setSink(this); }
    ~Clocks() override { engine::trace::setSink(nullptr); }
    // Other kinds of event are ignored. The status is read from the first field and the pointer
    // from the second, so this depends on the order in which the clock event lists them.
    void record(std::string_view kind, std::span<const engine::TraceField> fields) override {
        if (kind != "clock") return;
        shown.push_back(fields[0].value.plain() + "/" + fields[1].value.plain());
    }
};

// Turns the current state on layer 0 into its name, so a failed check prints something readable. A
// state missing from this list comes out as (other), so a new state in the controllers has to be
// added here before a test can expect it.
std::string stateOf(const engine::Animator* a) {
    if (!a) return "(none)";
    for (const char* name : {"Rest", "Down", "Up", "Sunk", "HalfUp", "HalfDown", "Stopped", "Half",
                             "HalfToZero", "FatBoy", "Shut", "Open"})
        if (a->currentStateInfo(0).isName(name)) return name;
    return "(other)";
}

// A keyhole with the big clock, a stone button wired to it, and a player whose feet are a child collider.
struct Mechanism {
    // Declared before the harness, so the records are set up first and, as members are destroyed
    // in reverse order, outlive the engine that uses them.
    FreshRecords records;
    engine::test::Harness h;
    KeyHole* keyhole = nullptr;
    StoneButton* button = nullptr;
    engine::Animator* clock = nullptr;
    engine::GameObject* player = nullptr;
    engine::Collider2D* playerBody = nullptr;
    engine::Collider2D* feet = nullptr;

    Mechanism() {
        engine::GameObject* clockObject = h.engine().createObject("Clock");
        h.engine().createObject("Sprite", &clockObject->transform())->addComponent<engine::SpriteRenderer>();
        clock = clockObject->addComponent<engine::Animator>();
        clock->setController("Chapter1/Woodpecker/Clock");

        engine::GameObject* k = h.engine().createObject("Keyhole");
        k->transform().setPosition({6, 17.3f, 0});
        k->addComponent<engine::SpriteRenderer>();
        k->addComponent<engine::Animator>()->setController("Chapter1/Woodpecker/Keyhole");
        // Silent at the start, so that a playing source later means a new state was shown.
        k->addComponent<engine::AudioSource>()->playOnAwake = false;
        k->addComponent<engine::BoxCollider2D>()->isTrigger = true;
        keyhole = k->addComponent<KeyHole>();
        keyhole->Clock = clock;
        keyhole->Center = {6, 17.4f};
        auto& resources = h.engine().resources();
        keyhole->PointerTurn = resources.load<engine::AudioClip>("Sound/Pointer Turn Sound");
        keyhole->FatEffect = resources.load<engine::AudioClip>("Sound/Fat Effect Sound");

        player = h.engine().createObject("Player");
        player->tag = "Player";
        playerBody = player->addComponent<engine::BoxCollider2D>();
        // Created before the feet, which makes it child 0 of the player; the facing test below
        // reads the animator through that index.
        engine::GameObject* sprite = h.engine().createObject("Sprite", &player->transform());
        sprite->addComponent<engine::Animator>()->setController("Player CH1/Player CH1");
        engine::GameObject* f = h.engine().createObject("Feet", &player->transform());
        // The feet carry the same tag as the body, so the tag alone cannot tell the two apart, and
        // the button has to leave the feet out in some other way.
        f->tag = "Player";
        feet = f->addComponent<engine::BoxCollider2D>();

        engine::GameObject* b = h.engine().createObject("Stone Button");
        b->transform().setPosition({6, 16.7f, 0});
        h.engine().createObject("Sprite", &b->transform())->addComponent<engine::SpriteRenderer>();
        b->addComponent<engine::Animator>()->setController("Chapter1/Woodpecker/Stone Button");
        auto* source = b->addComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = resources.load<engine::AudioClip>("Sound/Stone Button Sound");
        button = b->addComponent<StoneButton>();
        button->KeyHole = keyhole;
        button->player = player;
        h.frame();
    }

    // Makes a bare collider that differs from the others only by name and tag, the two things the
    // button tells contacts apart by. The contact itself is sent by calling the trigger methods
    // directly, so where the object lies does not matter.
    engine::Collider2D* other(const std::string& name, const std::string& tag) {
        engine::GameObject* o = h.engine().createObject(name);
        o->tag = tag;
        return o->addComponent<engine::BoxCollider2D>();
    }
    engine::Collider2D* keyholeCollider() { return keyhole->getComponent<engine::BoxCollider2D>(); }
    // Says whether the sound is running now. It cannot tell one click from several, only that some
    // step of the case made one.
    bool clicked() { return button->getComponent<engine::AudioSource>()->isPlaying(); }
    std::string buttonState() { return stateOf(button->getComponent<engine::Animator>()); }
};

TEST(StoneButton, CountsPressesAndReleasesByTagAndArmsOnTheFirstContact) {
    enum Who { Body, Feet, PushObj, Obj, FatBoyAsPlayer, Gripped, Untagged, LeftOutTag, LeftOutName, Itself };
    struct Step {
        bool enters;
        Who who;
    };
    struct Case {
        const char* what;
        Status before;
        std::vector<Step> steps;
        Status after;
        // Both cover the whole case: armed is First after the last step, clicks is whether any
        // step started the sound.
        bool armed, clicks;
        const char* state;  // the button's animator state after the last step
    };
    // An entry has to arm the button before another can count, but a release needs no arming. With
    // Start and the steps Itself, Body, the first only sets First and the second moves the status
    // to HalfUp, clicks and goes Down. A single release by Untagged from Start already gives
    // HalfDown, with First still false. Releases from Up give Down, and Down stays Down.
    const Case cases[] = {
        {"the first contact only arms", Status::Start, {{true, Body}}, Status::Start, true, false, "Rest"},
        {"any first contact arms, the next press counts",
         Status::Start,
         {{true, Itself}, {true, Body}},
         Status::HalfUp,
         true,
         true,
         "Down"},
        {"a lying child presses",
         Status::Start,
         {{true, Untagged}, {true, PushObj}},
         Status::HalfUp,
         true,
         true,
         "Down"},
        {"the fat boy's name keeps the player test from counting",
         Status::Start,
         {{true, Untagged}, {true, FatBoyAsPlayer}},
         Status::Start,
         true,
         true,
         "Down"},
        {"\"Obj\" clicks without a half press",
         Status::HalfDown,
         {{true, Untagged}, {true, Obj}},
         Status::HalfDown,
         true,
         true,
         "Down"},
        {"a gripped child neither presses nor clicks",
         Status::Start,
         {{true, Untagged}, {true, Gripped}},
         Status::Start,
         true,
         false,
         "Rest"},
        {"a press after a half release",
         Status::HalfDown,
         {{true, Untagged}, {true, Body}},
         Status::HalfUp,
         true,
         true,
         "Down"},
        {"a press after a full release",
         Status::Down,
         {{true, Untagged}, {true, PushObj}},
         Status::HalfUp,
         true,
         true,
         "Down"},
        {"a left-out tag does not arm",
         Status::Start,
         {{true, LeftOutTag}},
         Status::Start,
         false,
         false,
         "Rest"},
        {"a left-out name does not arm",
         Status::Start,
         {{true, LeftOutName}},
         Status::Start,
         false,
         false,
         "Rest"},
        {"the player's feet are not a second player",
         Status::Start,
         {{true, Feet}, {false, Feet}},
         Status::Start,
         false,
         false,
         "Rest"},
        {"a release counts before any arming",
         Status::Start,
         {{false, Untagged}},
         Status::HalfDown,
         false,
         false,
         "Rest"},
        {"a counted release clicks and comes up",
         Status::HalfUp,
         {{false, Body}},
         Status::HalfDown,
         false,
         true,
         "Up"},
        {"the keyhole's own collider never releases",
         Status::HalfUp,
         {{false, Itself}},
         Status::HalfUp,
         false,
         false,
         "Rest"},
        {"a release after the fat boy", Status::Up, {{false, PushObj}}, Status::Down, false, true, "Up"},
        {"released stays released", Status::Down, {{false, Body}}, Status::Down, false, true, "Up"},
        {"half released stays half released",
         Status::HalfDown,
         {{false, Untagged}},
         Status::HalfDown,
         false,
         false,
         "Rest"},
    };
    for (const Case& c : cases) {
        Mechanism m;
        // The state is set directly rather than reached by earlier contacts, so First is still
        // false whatever status the case begins with. That is why the pressing cases begin with a
        // contact that only arms.
        m.keyhole->status = c.before;
        for (const Step& s : c.steps) {
            engine::Collider2D* collider = nullptr;
            switch (s.who) {
                case Body:
                    collider = m.playerBody;
                    break;
                case Feet:
                    collider = m.feet;
                    break;
                case PushObj:
                    collider = m.other("Sleeping Child", "PushObj");
                    break;
                case Obj:
                    collider = m.other("Toy", "Obj");
                    break;
                case FatBoyAsPlayer:
                    // Tagged as the player but named as the fat boy: the button clicks and goes
                    // down, yet the status stays as it was.
                    collider = m.other("FatBoy", "Player");
                    break;
                case Gripped:
                    // A child in the player's grip is tagged PlayerObj instead of PushObj, and
                    // that alone keeps it from pressing.
                    collider = m.other("Sleeping Child", "PlayerObj");
                    break;
                case Untagged:
                    collider = m.other("Wall", "Untagged");
                    break;
                case LeftOutTag:
                    collider = m.other("Sensor", "PlayerTrigger");
                    break;
                case LeftOutName:
                    collider = m.other("WoodFixPlayerPosition", "Player");
                    break;
                case Itself:
                    collider = m.keyholeCollider();
                    break;
            }
            if (s.enters)
                m.button->onTriggerEnter2D(*collider);
            else
                m.button->onTriggerExit2D(*collider);
        }
        // The contacts change the status at once, but the animator needs a frame to reach its new
        // state.
        m.h.frame();
        EXPECT_EQ(m.keyhole->status, c.after) << c.what;
        EXPECT_EQ(m.button->First, c.armed) << c.what;
        EXPECT_EQ(m.clicked(), c.clicks) << c.what;
        EXPECT_EQ(m.buttonState(), c.state) << c.what;
    }
}

TEST(StoneButton, OnceTheMechanismWorksNoContactChangesItAndTheButtonIsGone) {
    Mechanism m;
    // Arms the button first; otherwise the later entry could be passed over merely as the first
    // contact, and the test would prove nothing.
    m.button->onTriggerEnter2D(*m.keyholeCollider());
    m.button->MechanismStartWorking();
    EXPECT_EQ(m.keyhole->status, Status::Up);
    EXPECT_TRUE(m.clicked());
    EXPECT_EQ(m.buttonState(), "Down");
    // Within the same frame the fat boy let go ends his contact and begins it again.
    m.button->onTriggerExit2D(*m.other("FatBoy", "PlayerObj"));
    // The status is checked before the next frame because the button component still exists until
    // then and still receives contacts. An exit that counted would turn Up into Down.
    m.button->onTriggerEnter2D(*m.other("FatBoy", "PushObj"));
    EXPECT_EQ(m.keyhole->status, Status::Up);
    m.h.frame();
    // The object stays and only its component goes, so it is looked up again by name; m.button
    // must not be used after this frame.
    EXPECT_EQ(m.h.find("Stone Button")->getComponent<StoneButton>(), nullptr);
}

TEST(StoneButton, ThePlayerComesInFacingUp) {
    Mechanism m;
    EXPECT_EQ(
        m.player->transform().child(0)->gameObject().getComponent<engine::Animator>()->getInt("Direction"),
        1);
}

TEST(KeyHole, ShowsEachNewStateOnceAndTheClockFollowsUntilItBreaks) {
    struct Case {
        const char* what;
        // The keyhole notices a change when a frame runs, so every status in the list needs its
        // own frame to be shown.
        std::vector<Status> states;  // set one after another, a frame apart
        std::vector<std::string> shown;
        const char* keyhole;
        const char* clock;
        bool broken;
    };
    // Up, or Down without an Up before it, breaks the clock. From then on the keyhole still shows
    // each new state, but the pointer is reported as none. In the case with Up, Down, HalfUp,
    // HalfDown the keyhole therefore ends in HalfDown while the clock is still in FatBoy.
    const Case cases[] = {
        {"nothing before the first press", {Status::Start, Status::First}, {}, "Sunk", "Stopped", false},
        {"a half press", {Status::HalfUp}, {"HalfUp/Half"}, "HalfUp", "Half", false},
        {"the same state twice is shown once",
         {Status::HalfUp, Status::HalfUp},
         {"HalfUp/Half"},
         "HalfUp",
         "Half",
         false},
        {"a half release",
         {Status::HalfUp, Status::HalfDown},
         {"HalfUp/Half", "HalfDown/HalfToZero"},
         "HalfDown",
         "HalfToZero",
         false},
        {"a release before any press",
         {Status::HalfDown},
         {"HalfDown/HalfToZero"},
         "HalfDown",
         "HalfToZero",
         false},
        {"the fat boy breaks the clock",
         {Status::HalfUp, Status::Up},
         {"HalfUp/Half", "Up/FatBoy"},
         "Up",
         "FatBoy",
         true},
        {"a broken clock follows no more",
         {Status::Up, Status::Down, Status::HalfUp, Status::HalfDown},
         {"Up/FatBoy", "Down/none", "HalfUp/none", "HalfDown/none"},
         "HalfDown",
         "FatBoy",
         true},
        {"a release from the top breaks it too", {Status::Down}, {"Down/FatBoy"}, "Down", "FatBoy", true},
    };
    for (const Case& c : cases) {
        Mechanism m;
        // Created after the mechanism, so it records only what the listed states cause, and it is
        // removed before the engine is torn down.
        Clocks clocks;
        for (Status s : c.states) {
            m.keyhole->status = s;
            m.h.frame();
        }
        EXPECT_EQ(clocks.shown, c.shown) << c.what;
        EXPECT_EQ(stateOf(m.keyhole->anim.get()), c.keyhole) << c.what;
        EXPECT_EQ(stateOf(m.clock), c.clock) << c.what;
        EXPECT_EQ(m.keyhole->ClockBreak, c.broken) << c.what;
        // A sound goes with showing a state, so the source stays silent exactly where no event is
        // expected.
        EXPECT_EQ(m.keyhole->getComponent<engine::AudioSource>()->isPlaying(), !c.shown.empty()) << c.what;
    }
}

TEST(KeyHole, IsDrawnBeforeThePlayerOnlyWhenRisenAndThePlayerIsBehindIt) {
    struct Case {
        float keyholeY, playerY;
        int order;
    };
    // Order 20 needs both conditions. With the keyhole at 17.7, a player at 18.5 is behind it and
    // gives 20, while one at 16.61 is in front and gives 1. At 17.6 the keyhole does not yet count
    // as risen, so the same player at 18.5 gives 1.
    const Case cases[] = {{17.7f, 18.5f, 20}, {17.7f, 16.61f, 1}, {17.6f, 18.5f, 1}, {17.3f, 18.5f, 1}};
    for (const Case& c : cases) {
        Mechanism m;
        m.keyhole->anim->setEnabled(false);  // the clips would put it back in the floor
        Player_n* controller = m.player->addComponent<Player_n>();
        m.keyhole->player = controller;
        m.keyhole->transform().setLocalPosition({6, c.keyholeY, 0});
        m.player->transform().setLocalPosition({6, c.playerY, 0});
        m.keyhole->onTriggerStay2D(*m.feet);
        m.h.frame();
        EXPECT_EQ(m.keyhole->getComponent<engine::SpriteRenderer>()->sortingOrder, c.order)
            << c.keyholeY << " " << c.playerY;
        // Sent with the body although the stay came from the feet: the body leaving is enough to
        // put the order back to 1.
        m.keyhole->onTriggerExit2D(*m.playerBody);
        m.h.frame();
        EXPECT_EQ(m.keyhole->getComponent<engine::SpriteRenderer>()->sortingOrder, 1);
    }
}

// The fat boy on a walk grid with the button, and a player who pushes him.
struct FatBoyRoom {
    FreshRecords records;
    engine::test::Harness h;
    Player_n* player = nullptr;
    KeyHole* keyhole = nullptr;
    StoneButton* button = nullptr;
    TriggerFatBoy* fatBoy = nullptr;
    engine::Collider2D* buttonCollider = nullptr;

    explicit FatBoyRoom(float fatBoyY) {
        DataManager::playData.IsPc = true;
        engine::GameObject* k = h.engine().createObject("Keyhole");
        // This keyhole has no clock, animator or sound; the fat boy's tests only read its status.
        keyhole = k->addComponent<KeyHole>();
        engine::GameObject* b = h.engine().createObject("Stone Button");
        buttonCollider = b->addComponent<engine::BoxCollider2D>();
        buttonCollider->isTrigger = true;
        button = b->addComponent<StoneButton>();
        button->KeyHole = keyhole;
        grid_world::build(h, std::vector<std::string>(8, std::string(8, '.')));
        player = player_world::chapterOne(h, grid_world::cell(1, 1), 4);
        engine::GameObject* f = h.engine().createObject("FatBoy");
        f->transform().setPosition({6, fatBoyY, 0});
        f->tag = "PushObj";
        // The part that lets the player grip him. TriggerFatBoy takes it away later, when the
        // player is released.
        f->addComponent<SleepChild>();
        fatBoy = f->addComponent<TriggerFatBoy>();
        fatBoy->player = player;
        fatBoy->stoneButton = button;
        h.frame();
    }
};

TEST(TriggerFatBoy, StartsTheMechanismOnceWhenHeLiesFarEnoughOnTheButton) {
    struct Case {
        float y;
        const char* touching;
        bool starts;
    };
    // The limit lies between 15.36 and 15.37. The last case lies well above it but touches the
    // keyhole, so height without the button starts nothing.
    const Case cases[] = {{15.36f, "Stone Button", false},
                          {15.37f, "Stone Button", true},
                          {16, "Stone Button", true},
                          {16, "Keyhole", false}};
    for (const Case& c : cases) {
        FatBoyRoom room(c.y);
        // Compared as a string, since comparing two const char pointers would compare addresses
        // and not the text.
        engine::Collider2D* other = c.touching == std::string("Keyhole")
                                        ? room.keyhole->gameObject().addComponent<engine::BoxCollider2D>()
                                        : room.buttonCollider;
        room.fatBoy->onTriggerEnter2D(*other);
        room.fatBoy->onTriggerStay2D(*other);
        room.h.frame();
        EXPECT_EQ(room.fatBoy->isTrigger, c.starts) << c.y;
        EXPECT_EQ(room.keyhole->status, c.starts ? Status::Up : Status::Start) << c.y;
        EXPECT_EQ(room.player->AnimPlaying, c.starts) << c.y;
        // The button's component disappears exactly when the mechanism starts; in the other cases
        // it must still be there for later contacts.
        EXPECT_EQ(room.h.find("Stone Button")->getComponent<StoneButton>() == nullptr, c.starts) << c.y;
    }
}

TEST(TriggerFatBoy, TheWalkHeCutsShortLeavesThePlayerFreeToWalkOnceReleased) {
    FatBoyRoom room(15.5f);
    // Five cells up from (1, 1), long enough that the player is still on the way after 0.3 s.
    room.player->Move(grid_world::cell(1, 6));
    room.h.runFor(0.3);
    ASSERT_TRUE(room.player->P_Moving());
    // Only the stay is sent here, without an entry before it, so the stay alone must be able to
    // start the mechanism.
    room.fatBoy->onTriggerStay2D(*room.buttonCollider);
    room.h.frame();
    EXPECT_FALSE(room.player->P_Moving()) << "the stopped walk no longer counts as running";
    EXPECT_TRUE(room.player->AnimPlaying);
    const Vec3 stopped = room.player->transform().position();
    // The hold lasts about two seconds. After 1.9 s the player is still locked and the fat boy
    // still has his SleepChild; the further 0.2 s passes the end, where both change together.
    room.h.runFor(1.9);
    EXPECT_TRUE(room.player->AnimPlaying);
    EXPECT_EQ(room.player->transform().position(), stopped) << "nothing moves the player while it is held";
    EXPECT_NE(room.fatBoy->getComponent<SleepChild>(), nullptr);
    room.h.runFor(0.2);
    EXPECT_FALSE(room.player->AnimPlaying);
    EXPECT_EQ(room.fatBoy->getComponent<SleepChild>(), nullptr) << "he can no longer be gripped";
    // Released, the player walks as before, the whole way.
    room.player->Move(grid_world::cell(3, 1));
    // The walk begins wherever the cut one stopped, so arriving at (3, 1) shows that neither the
    // old path nor a leftover moving flag stands in its way.
    ASSERT_TRUE(room.h.runUntil([&] { return !room.player->P_Moving(); }, 3));
    EXPECT_EQ(room.player->transform().position(), grid_world::cell(3, 1));
}

}  // namespace
