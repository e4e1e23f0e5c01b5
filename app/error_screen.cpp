// The error screen: a camera that clears to a dark grey and a canvas with the message, made in code, since
// the data that would describe them may be what failed.
#include "app/error_screen.h"

#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

// The game's default font when its font map can be read, else the system's sans serif (the data folder
// may be the thing that is missing).
engine::FontRef messageFont() {
    if (engine::FontRef font = engine::Font::defaultFont()) return font;
    return engine::Font::open({"Error Screen", {}, 0, "Liberation Sans", "Regular"}, engine::FontMap::game());
}

}  // namespace

ErrorScreen* ErrorScreen::watch(engine::Engine& engine) {
    engine::GameObject* object = engine.createObject("Error Screen");
    engine.dontDestroyOnLoad(object);
    return object->addComponent<ErrorScreen>();
}

void ErrorScreen::update() {
    const std::string& failure = engine::Engine::current().scenes().loadFailure();
    if (message_.empty() && !failure.empty()) show(failure);
}

void ErrorScreen::show(const std::string& message) {
    if (!message_.empty()) return;
    message_ = message;
    engine::Engine& e = engine::Engine::current();
    for (engine::Scene* scene : e.scenes().loadedScenes())
        if (scene != &e.scenes().persistentScene()) e.scenes().unloadScene(scene->name());

    auto* camera = e.createObject("Error Camera", &transform())->addComponent<engine::Camera>();
    camera->backgroundColor = {0.09f, 0.09f, 0.11f, 1};
    camera->depth = 1000;  // over any camera still drawing in this frame

    engine::GameObject* canvas = e.createObject("Error Canvas", &transform());
    canvas->addComponent<engine::Canvas>()->sortingOrder = 32767;
    engine::GameObject* label = e.createObject("Error Message", &canvas->transform());
    auto* rect = label->addComponent<engine::RectTransform>();
    rect->anchorMin = {0.1f, 0.1f};
    rect->anchorMax = {0.9f, 0.9f};
    rect->sizeDelta = {0, 0};
    auto* text = label->addComponent<engine::Text>();
    text->font = messageFont();
    text->fontSize = 24;
    text->lineSpacing = 1.2f;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = {0.92f, 0.92f, 0.92f, 1};
    text->setText("The game cannot go on.\n\n" + message + "\n\nClose the window to quit.");
}

ENGINE_REGISTER_COMPONENT(ErrorScreen)
