// DeveloperManual: the developers' panel (its object's children are its buttons). It exists only in developer
// mode (`--developer`); in a player's game it removes itself and its frame counter at once. N or a
// four-finger touch shows and hides it; its buttons jump to any scene, preset the battle health, unlock the
// journal, switch the chapter-3 battle's cheat, reset the records and achievements, restart the game and show
// the frame rate, all at once and without asking.
#pragma once

#include <array>
#include <string>

#include "engine/core/registry.h"

namespace engine {
class Text;
}

class DeveloperManual : public engine::Component {
  public:
    // The journal keys in the order they are collected.
    static const std::array<std::string, 24>& JournalKeys();

    void SwitchDeveloperManual();
    // The scene jumps Lv_1_1 ... Lv_3_7 and Lv_Menu, bound by those names: one per row of kJumps.
    struct Jump {
        const char* operation;
        const char* scene;
    };
    static constexpr Jump kJumps[] = {
        {"Lv_1_1", "1-1(Tree)"},       {"Lv_1_2", "1-2(Rainbow)"},      {"Lv_1_3", "1-3(Woodpecker)"},
        {"Lv_1_4", "1-4(Teacher)"},    {"Lv_1_5", "1-5(Spider)"},       {"Lv_2_1", "2-1(Toilet)"},
        {"Lv_2_2", "2-2(Corridor)"},   {"Lv_2_3", "2-3(Polling)"},      {"Lv_2_4", "2-4(Square)"},
        {"Lv_2_5", "2-5(Corridor)"},   {"Lv_2_6", "2-6(Hall)"},         {"Lv_3_1", "3-1(BedRoom)"},
        {"Lv_3_2", "3-2(RealSquare)"}, {"Lv_3_3", "3-3(Kindergarten)"}, {"Lv_3_4", "3-4(Tree)"},
        {"Lv_3_5", "3-5(LivingRoom)"}, {"Lv_3_6", "3-6(RealStreet)"},   {"Lv_3_7", "3-7(Ending)"},
        {"Lv_Menu", "Menu"},
    };
    template <size_t Row>
    void JumpTo() {
        load(kJumps[Row].scene);
    }
    void NextLvl();
    void SetHPtoMin();
    void SetHPtoMax();
    void UnlockAllNoteCollections();
    void GodOfFight();
    void ResetPlayingData();
    void ResetSettingData();
    void RestartGame();
    void ShowAchievements();
    void ResetAllAchievements();
    void SwitchFPS();

    void awake() override;
    void update() override;
    static void reflect(engine::TypeBuilder<DeveloperManual>& t);

  private:
    static void load(const char* scene);
};

// A frame-rate display: the frames of the last half second of real time, on its text.
class FPSCounter : public engine::Component {
  public:
    static constexpr float kPeriod = 0.5f;

    void update() override;
    static void reflect(engine::TypeBuilder<FPSCounter>&) {}

  private:
    engine::Sibling<engine::Text> _text{this};
    float elapsed_ = 0;
    int frames_ = 0;
};
