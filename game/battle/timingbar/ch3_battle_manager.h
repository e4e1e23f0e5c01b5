// CH3_BattleManager: the one entry to a chapter-3 timing-bar battle. A scene script asks it for a battle
// against one opponent and joins its exit event; the intro animation's events switch the view to the battle
// rig; when a fighter's health is gone the battle asks it to end: it fades the picture out, resets the bar,
// hides the rig, gives the main camera back and raises the event once with the outcome. The picture stays
// faded out: what follows is the listener's business.
//
// IntoBattleAnimEvent relays the intro clip's two events to the scene's manager.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "game/battle/timingbar/ch3_battle_types.h"

class NewMovebar;

class CH3_BattleManager : public engine::Component {
  public:
    using ExitBattleEventHandler = ExitBattleEventList::Handler;

    // The manager of the current scene; empty when none woke or its scene is gone.
    static engine::Handle<CH3_BattleManager> instance();

    ExitBattleEventList ExitBattleEvent;

    engine::Handle<engine::Camera> mainCamera;
    engine::Handle<engine::Camera> battleCamera;
    engine::Handle<NewMovebar> newMovebar;
    engine::Handle<engine::GameObject> battleGameobject;
    engine::Handle<engine::Animator> inToBattleAnim;
    engine::Handle<engine::Animator> BarAnim;
    engine::Handle<engine::Animator> playerAnimator;
    std::string PlayerAnimController_Mobil, PlayerAnimController_Pc;
    engine::Handle<engine::Animator> enemyAnimator;
    std::string EnemyAnimController_Mobil, EnemyAnimController_Pc;
    engine::Handle<engine::Animator> spiltAnimator;
    std::string SplitAnimController_Mobil, SplitAnimController_Pc;

    // Starts the intro of a battle. Ignored (and logged) while a battle runs; an opponent outside the
    // enumeration or a rig without its intro, bar or fighters is logged and ends at once as a lost battle.
    void IntoBattle(CH3_EmenyType enemyType);
    // Ends the battle: only playerWin and fadeOutTime matter; a call while an exit runs is ignored.
    void ExitBattle(bool playerWin, CH3_EmenyType enemyType, float currentPlayerHP, float fadeOutTime);
    // The intro's two steps: the rig in view (its bar still), then the bar's own animation under way.
    void ChangeToBattleScene();
    void BarAnimSetting();
    // Developer switch: every later layout gives each player area 10 blocks, and the combo jumps to 100.
    void GodOfFight();

    // True from IntoBattle until the exit event has been raised.
    bool battling() const { return state_ != State::Idle; }

    void awake() override;
    void start() override;
    static void reflect(engine::TypeBuilder<CH3_BattleManager>& t);

  private:
    enum class State { Idle, Intro, Battle, Exiting };

    // What the rig lacks for a battle against this opponent; empty when it is complete. Before the rig has
    // woken only the presence of its animators can be told.
    std::string missingPart(CH3_EmenyType enemyType, bool rigAwake) const;
    // Logs why no battle can be fought and ends it at once as a lost one.
    void refuse(CH3_EmenyType enemyType, const std::string& missing);
    engine::Routine ExitRoutine(bool playerWin, float fadeOutTime);

    State state_ = State::Idle;
    engine::RoutineHandle exitRoutine_;
};

class IntoBattleAnimEvent : public engine::Component {
  public:
    std::string AnimController_Mobil, AnimController_Pc;

    void Change();
    void barAnim_1();

    void start() override;
    static void reflect(engine::TypeBuilder<IntoBattleAnimEvent>& t);
};
