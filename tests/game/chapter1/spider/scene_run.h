// A real chapter-1 scene played headless for the tests of its script: the scene loaded in English with a
// fresh save, the dialogue box writing at once, a record of the run's events (each as its kind and its first
// naming field: a dialogue's key, a scene's name, an achievement's id) and a hand that clicks through a
// dialogue.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/testing/harness.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/data_manager.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"

namespace scene_run {

struct Events : engine::TraceSink {
    std::vector<std::string> seen;   // "line:KEY", "dialogue-end:KEY", "scene:NAME", "achievement:ID", ...
    std::vector<std::string> texts;  // the text of every line shown, in order
    Events() { engine::trace::setSink(this); }
    ~Events() override { engine::trace::setSink(nullptr); }
    void record(std::string_view kind, std::span<const engine::TraceField> fields) override {
        for (const engine::TraceField& f : fields)
            if (f.name == "key" || f.name == "name" || f.name == "id") {
                seen.push_back(std::string(kind) + ":" + f.value.plain());
                break;
            }
        if (kind == "line")
            for (const engine::TraceField& f : fields)
                if (f.name == "text") texts.push_back(f.value.plain());
    }
    int count(const std::string& event) const { return static_cast<int>(std::ranges::count(seen, event)); }
    // The place of the first such event, or -1.
    int at(const std::string& event) const {
        auto it = std::ranges::find(seen, event);
        return it == seen.end() ? -1 : static_cast<int>(it - seen.begin());
    }
};

struct Run {
    FreshRecords records;
    engine::test::Harness h;
    Events events;
    GameMain* hub = nullptr;

    // Loads the scene with the records as `prepare` leaves them (saved first: the scene reloads them).
    bool open(const std::string& scene, const std::function<void()>& prepare = {}) {
        DataManager::settingData.language = static_cast<int>(Language::English);
        if (prepare) prepare();
        DataManager::SaveData();
        if (!h.loadScene(scene)) return false;
        h.frame();
        hub = GameMain::instance();
        if (hub) hub->SayDialogObj->getComponent<engine::Writer>()->writingSpeed = 0;
        return true;
    }
    // Waits for the dialogue of the key, then clicks until it has ended (the next may follow in that frame).
    bool clickThrough(const std::string& key, double seconds = 5) {
        if (!hub || !h.runUntil([&] { return events.at("line:" + key) >= 0; }, seconds)) return false;
        return h.runUntil(
            [&] {
                if (events.at("dialogue-end:" + key) >= 0) return true;
                h.click();
                return false;
            },
            seconds);
    }
    std::string sceneName() const { return h.activeScene() ? h.activeScene()->name() : ""; }
};

}  // namespace scene_run
