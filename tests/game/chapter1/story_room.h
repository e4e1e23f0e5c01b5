// A story room for the tests of the chapter-1 scripts: the placeholder scene in English with the dialogue
// hub, the journal and the object popup, a walk grid from a picture (grid_world.h), the chapter-1 player and
// a main camera that sees the room; a record of the dialogue keys shown and the questions asked, in order;
// and the player's hand on the dialogue box and on the answers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "engine/dialogue/flowchart.h"
#include "engine/dialogue/say_dialog.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/exploration/camera/player_camera.h"
#include "game/exploration/player_world.h"
#include "game/foundation/language/language.h"
#include "game/foundation/save/fresh_records.h"
#include "game/foundation/story/game_main.h"

namespace story_room {

// Records the keys of the dialogues whose lines show (once per dialogue) and of the questions asked, as
// "question:KEY".
struct Said : engine::TraceSink {
    std::vector<std::string> keys;
    Said() { engine::trace::setSink(this); }
    ~Said() override { engine::trace::setSink(nullptr); }
    bool lineOpen = false;  // a dialogue's first line has been recorded, and it has not ended
    int ended = 0;          // dialogues that have ended
    void record(std::string_view kind, std::span<const engine::TraceField> fields) override {
        std::string key;
        for (const engine::TraceField& f : fields)
            if (f.name == "key") key = f.value.plain();
        if (kind == "question") keys.push_back("question:" + key);
        if (kind == "line" && !lineOpen) keys.push_back(key);
        if (kind == "line") lineOpen = true;
        if (kind == "dialogue-end") {
            lineOpen = false;
            ++ended;
        }
    }
};

// A script component for a test to own routines with.
struct Host : engine::Component {};

struct Room {
    FreshRecords records;
    engine::test::Harness h;
    Said said;
    GameMain* hub = nullptr;
    Player_n* player = nullptr;

    // The room, with the player at `start`; the camera looks at `look` with the orthographic size given.
    // `furnish` lays out what must stand before the grid probes its cells.
    void open(const std::vector<std::string>& picture, engine::Vec3 start, engine::Vec3 look = {4, 4, -10},
              float size = 6, const std::function<void()>& furnish = {}) {
        DataManager::settingData.language = static_cast<int>(Language::English);
        DataManager::SaveData();  // the scene's fade overlay reloads the files
        ASSERT_TRUE(h.loadScene("Placeholder"));
        if (engine::GameObject* camera = h.find("Main Camera")) {
            camera->transform().setPosition(look);
            camera->getComponent<engine::Camera>()->orthographicSize = size;
        }
        for (const char* part : {"Fade Overlay", "Dialogue Hub", "Journal", "Object Popup"})
            h.engine().instantiate(part);
        if (furnish) furnish();
        grid_world::build(h, picture);
        player = player_world::chapterOne(h, start, 5);
        h.frame();
        hub = GameMain::instance();
        hub->SayDialogObj->getComponent<engine::Writer>()->writingSpeed = 0;
        h.runFor(2.1);  // the fade-in
    }

    engine::Flowchart& flow() { return *hub->flowchartTest; }
    // Clicks through the dialogue that runs (or starts within the time) until it has ended.
    bool advance(double seconds = 10) {
        auto talking = [&] {
            return hub->charting && !flow().getBooleanVariable("Charting") && hub->nowD > 0;
        };
        if (!h.runUntil(talking, seconds)) return false;
        const int before = said.ended;
        return h.runUntil(
            [&] {
                if (said.ended == before) h.click();
                return said.ended > before;
            },
            seconds);
    }
    // Waits for the question, then presses its yes or no button.
    bool answer(bool yes) {
        engine::MenuDialog* menu = flow().activeMenuDialog();
        if (!h.runUntil([&] { return menu->showing(); }, 3)) return false;
        h.frame();
        engine::Button* button = menu->buttons[yes ? 0 : 1].get();
        const engine::Vec2 at =
            button->gameObject().getComponent<engine::RectTransform>()->screenRect().min() +
            engine::Vec2{20, 20};
        engine::InputInjector::mouseMove(at);
        h.click();
        return !flow().getBooleanVariable("Charting");
    }
    // Runs until the player's lock is released; false when it is not within the time.
    bool released(double seconds = 10) {
        return h.runUntil([&] { return !player->AnimPlaying; }, seconds);
    }
    // Puts a follow camera, without edges, on the main camera, following the player.
    PlayerCamera* followCamera() {
        auto* follow = h.find("Main Camera")->addComponent<PlayerCamera>();
        follow->Min = {-100, -100};
        follow->Max = {100, 100};
        follow->Player = &player->gameObject();
        return follow;
    }
    engine::Vec3 at() const { return player->transform().position(); }
    int facing() { return player->Anim()->getInt("Direction"); }
};

}  // namespace story_room
