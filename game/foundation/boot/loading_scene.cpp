// The loading screen.
#include "game/foundation/boot/loading_scene.h"

#include "engine/render/screen.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "game/foundation/boot/fade.h"
#include "game/foundation/util/misc.h"

// Shows a walking figure while the scene named in the static members loads. Starting picks the
// figure for the chapter, fits its wrap-around point to the screen's shape and launches the
// loading routine; from then on the per-frame update moves the figure independently of the load.
// The target travels in statics because they outlive the scene change that brings this component
// up.
void LoadingScene::SetLoadingScreen(const std::string& nextSceneName, Chapter chooseChapter) {
    NextSceneName = nextSceneName;
    ChooseChapter = chooseChapter;
}

// Labels are compared as exact text, spaces included: "4 : 3" gives 7.15, while "4:3" falls
// through to the given value.
float LoadingScene::ResetPosFor(const std::string& aspectLabel, float otherwise) {
    static const std::pair<const char*, float> table[] = {
        {"16 : 9", 9.35f}, {"16 : 10", 8.5f}, {"3 : 2", 8.0f},
        {"4 : 3", 7.15f},  {"5 : 4", 6.75f},  {"19.5 : 9", 11.3f},
    };
    for (auto& [label, x] : table)
        if (aspectLabel == label) return x;
    return otherwise;
}

void LoadingScene::start() {
    engine::Handle<engine::GameObject> walker;
    switch (ChooseChapter) {
        case Chapter::One:
            walker = YuMing_Kindergarten;
            break;
        case Chapter::Two:
            walker = YuMing_MidSchool;
            break;
        case Chapter::Three:
            walker = YuMing_Adult;
            break;
    }
    // When no figure is assigned for the chapter, currentYuMingTrans keeps what the scene gave it,
    // and that object walks instead.
    if (walker) {
        walker->setActive(true);
        currentYuMingTrans = walker;
    }
    if (currentYuMingTrans) {
        engine::Transform& t = currentYuMingTrans->transform();
        t.setLocalScale(t.localScale() + engine::Vec3(0.2f, 0.2f, 0));
    }
    resetPosX = ResetPosFor(
        Orvanne::Miscellaneous::Misc::aspectRatio(engine::Screen::width(), engine::Screen::height()),
        resetPosX);
    startRoutine(Loading());
}

void LoadingScene::update() {
    if (!currentYuMingTrans) return;
    engine::Transform& t = currentYuMingTrans->transform();
    engine::Vec3 p = t.position();
    p.x += YuMingWalkSpeed * engine::Engine::current().time().deltaTime();
    // The figure jumps from the right limit to its mirror on the left, for example from 9.35 to
    // -9.35.
    if (p.x >= resetPosX) p.x = -resetPosX;
    t.setPosition(p);
}

engine::Routine LoadingScene::Loading() {
    engine::Handle<Fade> fade = Fade::instance();
    // The opening fade has to end first, because the FadeOut below would be dropped while another
    // fade runs.
    co_await Fade::physicsStepsWhileFading(fade);
    co_await engine::seconds(1);
    auto load = engine::Engine::current().scenes().loadSceneAsync(NextSceneName);
    // Held back before the routine first waits on the load, so the new scene cannot take over
    // before the screen has faded out.
    load->allowSceneActivation = false;
    for (;;) {
        if (load->isDone) co_return;
        // A held-back load counts as ready from 0.9; the routine does not wait for isDone here, as
        // activation is still withheld.
        if (load->progress >= 0.9f) {
            co_await engine::seconds(1);
            if (fade) {
                fade->FadeOut(0.5f);
                co_await Fade::physicsStepsWhileFading(fade);
            }
            load->allowSceneActivation = true;
        }
        co_await engine::nextFrame();
    }
}

void LoadingScene::reflect(engine::TypeBuilder<LoadingScene>& t) {
    t.field("YuMing_Kindergarten", &LoadingScene::YuMing_Kindergarten)
        .field("YuMing_MidSchool", &LoadingScene::YuMing_MidSchool)
        .field("YuMing_Adult", &LoadingScene::YuMing_Adult)
        .field("YuMingWalkSpeed", &LoadingScene::YuMingWalkSpeed)
        .field("currentYuMingTrans", &LoadingScene::currentYuMingTrans)
        .field("resetPosX", &LoadingScene::resetPosX);
}

ENGINE_REGISTER_COMPONENT(LoadingScene)
