// The television picker and its channels.
#include "game/frontend/tv_picker.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace {

// Channel choice passes through one shared number, CHButton::BulbsNumber: a release of the button
// steps it, update redraws the bulbs and number pictures from it, and TVLight::ClickDown reads it
// to pick a scene. Note and TVLight are the two ends of a pause, one setting the time scale to 0
// and the other back to 1. What the power button does depends on how many scenes are loaded, so
// the picker can lie over a level or stand alone. ChannelLight works separately, on its own label
// and screen picture.
engine::Engine& engineNow() {
    return engine::Engine::current();
}

// The scenes loaded besides the one that lives across loads.
int loadedLevels() {
    // The picker itself counts: 2 means it lies over a level, 1 that it stands alone.
    auto& scenes = engineNow().scenes();
    int count = 0;
    for (engine::Scene* scene : scenes.loadedScenes())
        if (scene != &scenes.persistentScene()) ++count;
    return count;
}

}  // namespace

// ---- Note
// ---------------------------------------------------------------------------------------------------

void Note::ClickDown() {
    auto& scenes = engineNow().scenes();
    // A second click would otherwise stack another copy of the picker, while the power button asks
    // for only one unload.
    if (scenes.sceneByName(kPickerScene)) return;  // already open
    scenes.loadScene(kPickerScene, engine::LoadMode::Additive);
    engineNow().time().timeScale = 0;
}

void Note::reflect(engine::TypeBuilder<Note>& t) {
    t.method("ClickDown", &Note::ClickDown);
}

// ---- TVLight
// ------------------------------------------------------------------------------------------------

std::string TVLight::SceneOfChannel(int channel) {
    switch (channel) {
        case 0:
            return "1-1(Tree)";
        case 1:
            return "1-3(Woodpecker)";
        case 3:
            return "1-Corridor";
        default:
            return "";
    }
}

void TVLight::ClickDown() {
    // Runs before either branch, so time also runs again when the channel has no level and the
    // picker stays.
    engineNow().time().timeScale = 1;
    auto& scenes = engineNow().scenes();
    if (loadedLevels() > 1) {
        scenes.unloadScene(Note::kPickerScene);
        return;
    }
    // Without a button the channel is -1, which gets the empty name, as channel 2 does, and
    // nothing is loaded.
    const std::string level = SceneOfChannel(CH_Button ? CH_Button->BulbsNumber : -1);
    if (!level.empty()) scenes.loadScene(level);
}

void TVLight::DrawerClick() {
    if (!Drawer) return;
    Drawer->color = Drawer->color.a == 1 ? engine::Color{1, 1, 1, 0} : engine::Color::white();
}

void TVLight::onPointerDown(engine::PointerEventData& data) {
    if (data.button == 0) ClickDown();
}

void TVLight::reflect(engine::TypeBuilder<TVLight>& t) {
    t.field("Drawer", &TVLight::Drawer).field("CH_Button", &TVLight::CH_Button);
    t.method("ClickDown", &TVLight::ClickDown).method("DrawerClick", &TVLight::DrawerClick);
}

// ---- CHButton
// -----------------------------------------------------------------------------------------------

void CHButton::show(int bulb, bool shown) {
    if (bulb >= 0 && bulb < static_cast<int>(CH_Bulbs.size()) && CH_Bulbs[bulb])
        CH_Bulbs[bulb]->setEnabled(shown);
}

void CHButton::start() {
    if (!image) image = getComponent<engine::Image>();
    // Both bulbs of each offered channel go on here; update then leaves one of each pair showing.
    for (int j = 0; j <= Level; ++j) {
        show(2 * j, true);
        show(2 * j + 1, true);
    }
}

void CHButton::update() {
    // While CanNotChange runs, this return keeps the bulbs it has set and holds the timer.
    if (CanNotChanging) return;
    const engine::Color colour = !Numbers.empty() && Numbers[0] ? Numbers[0]->color : engine::Color::white();
    // With Level 3 and BulbsNumber 1, bulbs 2, 1, 5 and 7 show and 3, 0, 4 and 6 are hidden. Bulbs
    // above Level are left alone.
    for (int j = 0; j <= Level; ++j) {
        show(2 * j, j == BulbsNumber);
        show(2 * j + 1, j != BulbsNumber);
    }
    for (int j = 0; j < static_cast<int>(Numbers.size()); ++j)
        if (Numbers[j]) {
            Numbers[j]->setEnabled(j == BulbsNumber && j <= Level);
            Numbers[j]->color = colour;
        }
    if (!isAlpha) return;
    // Real time: the picker lies over a level whose game time stands still.
    timer += engineNow().time().unscaledDeltaTime();
    if (timer >= kNumberShown) {
        isAlpha = false;
        timer = 0;
        // Takes an opaque number to alpha 0. Only the first picture changes here; the colour copy
        // above carries it to the others on the next update.
        if (!Numbers.empty() && Numbers[0]) Numbers[0]->color.a -= 1;
    }
}

void CHButton::ClickDown() {
    if (image) image->setEnabled(false);  // the pressed look
    if (engine::AudioSource* click = _audio.get()) {
        // ClickUp disables the source, so each press has to enable it before playing.
        click->setEnabled(true);
        click->play();
    }
}

void CHButton::ClickUp() {
    if (image) image->setEnabled(true);
    // With Level 2 the releases give 1, 2, 0, 1. With Level 0 there is nothing to step to, and the
    // last branch answers instead.
    if (BulbsNumber < Level)
        ++BulbsNumber;
    else if (BulbsNumber == Level && BulbsNumber != 0)
        BulbsNumber = 0;
    else if (Level == 0)
        startRoutine(CanNotChange());
    // Undoes the fade, and the timer restarts so the new number gets its full time.
    for (int j = 0; j < 3 && j < static_cast<int>(Numbers.size()); ++j)
        if (Numbers[j]) Numbers[j]->color = engine::Color::white();
    timer = 0;
    isAlpha = true;
    if (engine::AudioSource* click = _audio.get()) click->setEnabled(false);
}

void CHButton::moveNumbers(engine::Vec2 by) {
    for (int j = 0; j < 3 && j < static_cast<int>(Numbers.size()); ++j)
        if (Numbers[j]) Numbers[j]->rectTransform().anchoredPosition += by;
}

// The flag goes up first, or update would undo the flash. Each shift of -50 is matched by one of
// +50, so overlapping runs still bring the numbers back to their place. Bulb 2 belongs to channel
// 1, which update skips at Level 0, so it has to be hidden here.
engine::Routine CHButton::CanNotChange() {
    CanNotChanging = true;
    moveNumbers({-50, -50});
    show(0, false);
    show(2, true);
    co_await engine::realSeconds(0.01);
    CanNotChanging = false;
    moveNumbers({50, 50});
    show(0, true);
    show(2, false);
}

void CHButton::onPointerDown(engine::PointerEventData& data) {
    if (data.button == 0) ClickDown();
}

void CHButton::onPointerUp(engine::PointerEventData& data) {
    if (data.button == 0) ClickUp();
}

void CHButton::reflect(engine::TypeBuilder<CHButton>& t) {
    // BulbsNumber and the timer are not registered here; they start from their defaults in the
    // class.
    t.field("CH_Bulbs", &CHButton::CH_Bulbs)
        .field("Numbers", &CHButton::Numbers)
        .field("image", &CHButton::image)
        .field("Level", &CHButton::Level);
    t.method("ClickDown", &CHButton::ClickDown).method("ClickUp", &CHButton::ClickUp);
}

// ---- ChannelLight
// -------------------------------------------------------------------------------------------

void ChannelLight::start() {
    ani = getComponent<engine::Animator>();
    nowCH = 0;
    if (ani && !ani->controllerName().empty()) ani->setBool("textMove", true);
}

void ChannelLight::textChange() {
    if (CHText) CHText->setText("0" + std::to_string(nowCH));
    if (Screen) Screen->rectTransform().anchoredPosition = {530, 30};
    // A change during a jolt moves the screen again but starts no second routine; the one under
    // way brings it back.
    if (!Acting) startRoutine(Act(engineNow().time().realtime));
}

engine::Routine ChannelLight::Act(double startedAt) {
    Acting = true;
    // The wait is in real time, so the screen returns even at time scale 0.
    if (engineNow().time().realtime < startedAt + 0.1)
        co_await engine::realSeconds(engine::Time::kPhysicsStep);
    if (Screen) Screen->rectTransform().anchoredPosition = {567, 72};
    Acting = false;
}

void ChannelLight::reflect(engine::TypeBuilder<ChannelLight>& t) {
    t.field("Screen", &ChannelLight::Screen).field("CHText", &ChannelLight::CHText);
    t.method("changeCH", &ChannelLight::changeCH)
        .method("backCH", &ChannelLight::backCH)
        .method("sameLight", &ChannelLight::sameLight)
        .method("textChange", &ChannelLight::textChange);
}

ENGINE_REGISTER_COMPONENT(Note)
ENGINE_REGISTER_COMPONENT(TVLight)
ENGINE_REGISTER_COMPONENT(CHButton)
ENGINE_REGISTER_COMPONENT(ChannelLight)
