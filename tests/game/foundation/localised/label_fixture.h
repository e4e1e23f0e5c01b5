// A scene with a canvas to put per-language labels on, and the language to show them in.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/foundation/localised/language_components.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"

struct LanguageComponentsTest : ::testing::Test {
    FreshRecords records;
    engine::test::Harness h;
    engine::GameObject* canvas = nullptr;
    LanguageComponentsTest() {
        EXPECT_TRUE(h.loadScene("Placeholder"));
        canvas = h.engine().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
    }

    // A label with an authored text, font and sizes, and its (not yet started) component of type C.
    template <class C>
    std::pair<engine::Text*, C*> label(const char* authored = "authored") {
        auto* o = h.engine().createObject("Label", &canvas->transform());
        auto* text = o->addComponent<engine::Text>();
        text->setText(authored);
        text->font = engine::Font::get("NotoSansCJK-TC");
        text->fontSize = 30;
        text->resizeTextMinSize = 20;
        text->resizeTextMaxSize = 32;
        return {text, o->addComponent<C>()};
    }
    void use(Language l) { DataManager::settingData.language = static_cast<int>(l); }
};
