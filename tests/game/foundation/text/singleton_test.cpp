// Singleton<T>: finding the scene's one instance, making a kept one when there is none.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/testing/harness.h"
#include "game/foundation/text/singleton.h"

namespace {
struct Keeper : Singleton<Keeper> {
    static void reflect(engine::TypeBuilder<Keeper>&) {}
};
// Reads Current while it wakes, as a holder does that fills itself through the scene's one instance.
struct SelfReader : Singleton<SelfReader> {
    SelfReader* seen = nullptr;
    void awake() override { seen = Current(); }
    static void reflect(engine::TypeBuilder<SelfReader>&) {}
};
}  // namespace
ENGINE_REGISTER_COMPONENT(Keeper)
ENGINE_REGISTER_COMPONENT(SelfReader)

TEST(Singleton, FindsTheScenesInstance) {
    engine::test::Harness h;
    auto* placed = h.engine().createObject("placed")->addComponent<Keeper>();
    EXPECT_EQ(Keeper::Current(), placed);
    h.engine().createObject("second")->addComponent<Keeper>();
    h.engine().destroy(&placed->gameObject());
    h.frame();
    EXPECT_NE(Keeper::Current(), nullptr) << "a destroyed instance is looked up again";
    EXPECT_EQ(Keeper::Current()->gameObject().name, "second");
}

TEST(Singleton, MakesOneKeptAcrossSceneLoadsWhenThereIsNone) {
    engine::test::Harness h;
    ASSERT_TRUE(h.loadScene("Placeholder"));
    Keeper* made = Keeper::Current();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "(singleton) Keeper");
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Info, "(singleton) Keeper"));
    h.engine().scenes().loadScene("Placeholder");
    h.frame();
    EXPECT_EQ(Keeper::Current(), made);
    EXPECT_EQ(h.find("(singleton) Keeper"), &made->gameObject());
}

TEST(Singleton, MoreThanOneIsAnError) {
    engine::test::Harness h;
    h.engine().createObject("a")->addComponent<Keeper>();
    h.engine().createObject("b")->addComponent<Keeper>();
    EXPECT_NE(Keeper::Current(), nullptr);
    EXPECT_TRUE(h.log().contains(engine::LogLevel::Error, "there should never be more than 1 singleton"));
}

// The lock is re-entrant: reading Current inside the making of the instance gets that instance. (Run on a
// thread of its own so that a lock that deadlocks fails the test instead of hanging the run.)
TEST(Singleton, AnInstanceThatReadsCurrentWhileItWakesGetsItself) {
    engine::test::Harness h;
    for (bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "placed in the scene" : "made by Current");
        if (placed) h.engine().createObject("placed")->addComponent<SelfReader>();
        std::promise<SelfReader*> made;
        std::future<SelfReader*> result = made.get_future();
        std::thread([&made] { made.set_value(SelfReader::Current()); }).detach();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "Current deadlocked";
        SelfReader* current = result.get();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->seen, current);
        EXPECT_EQ(h.engine().findObjectsOfType<SelfReader>().size(), 1u);
        h.engine().destroyImmediate(&current->gameObject());
    }
}
