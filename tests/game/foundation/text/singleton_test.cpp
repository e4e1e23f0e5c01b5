// Singleton<T>: finding the scene's one instance, making a kept one when there is none.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "game/foundation/text/singleton.h"

namespace {
struct Keeper : Singleton<Keeper> {
    static void reflect(engine::TypeBuilder<Keeper>&) {}
};
}  // namespace
ENGINE_REGISTER_COMPONENT(Keeper)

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
