// A player for the battle demo scenes: it watches the timing bar and presses Z when the hand (or the ring's
// pointer) is well inside a player area, as a sharp-eyed player would, or, playing to lose, never presses.
#pragma once

#include <cmath>

#include "engine/input/input.h"
#include "game/battle/timingbar/bar_variants.h"
#include "game/battle/timingbar/new_movebar.h"

class BattleBot {
  public:
    explicit BattleBot(bool playToWin) : win_(playToWin) {}

    // Looks at the bar once a frame and presses when the moment is right.
    void look(NewMovebar& bar) {
        if (!win_) return;
        if (bar.type == BarMode::FatherThrow) {
            if (bar.bar3 && bar.bar3->canMove && bar.bar3->Speed >= 360 && ringOnPlayerArea(*bar.bar3))
                press();
            return;
        }
        if (!bar.canMove || bar.type == BarMode::GaoCounter) return;
        const float x = bar.tran().localPosition().x;
        const float ahead = bar.isToturn ? 1.2f : -1.2f;
        if (!handOnPlayerArea(bar, x) || !handOnPlayerArea(bar, x + ahead)) return;
        press();
    }

    int presses() const { return presses_; }

  private:
    static int blockAt(float localX) { return static_cast<int>(std::floor((localX + 20) / 2)); }

    static bool handOnPlayerArea(NewMovebar& bar, float localX) {
        const int i = blockAt(localX);
        if (!bar.IsPlayerBlock(i)) return false;
        // During Gao's split the second row must agree.
        if (bar.type == BarMode::GaoSplit) return bar.bar2 && bar.bar2->IsPlayerBlock(i);
        return true;
    }

    // The pointer turns counter-clockwise; block i covers the angles 18 i ± 9.
    static bool ringOnPlayerArea(Bar3& ring) {
        const float angle = ring.tran()->localRotation();
        auto blockAtAngle = [](float a) {
            const int i = static_cast<int>(std::floor((std::fmod(a, 360.f) + 369.f) / 18.f)) % 20;
            return i;
        };
        return ring.IsPlayerBlock(blockAtAngle(angle)) && ring.IsPlayerBlock(blockAtAngle(angle + 10));
    }

    void press() {
        if (pressedLastFrame_) {
            pressedLastFrame_ = false;
            return;
        }
        engine::InputInjector::tapKey(engine::KeyCode::Z);
        pressedLastFrame_ = true;
        ++presses_;
    }

    bool win_;
    bool pressedLastFrame_ = false;
    int presses_ = 0;
};
