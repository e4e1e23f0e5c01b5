// BattleSceneManager: the battle hub of a chapter-2 scene. It starts and ends the side-view battles: the
// monster duels against CrowMan, MoonMoon and Lion and the debate against Gao. A full-screen transition
// plays and its clip events do the work: once the screen is covered ("Into") they mark the game as
// battling, start the battle music, move the main camera to the arena of the kind and start the fighters,
// then the health icons; once the exit transition ("ExitBattle") has covered the screen after a won monster
// duel they give the camera and the player back to exploration in the same scene. It also counts the rogue
// monsters beaten in the scene.
//
// The hub's object carries the transition's animator, its full-screen image (whose colour the clips
// animate) and the transition sound.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/curve.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "game/exploration/stealth/monster_race_type.h"

class PlayerCamera;
class Player_Second;
class PlayerBattle;
class MonsterBattle;
class BossBattleManager;
class enemyAI_Monster;

class BattleSceneManager : public engine::Component {
  public:
    // True from the moment the arena is set up until the return to exploration; cleared by every scene load.
    static inline engine::SceneStatic<bool> isBattling{false};
    // Rogue monsters beaten in this scene.
    static inline engine::SceneStatic<int> beatMonsterNum{0};

    std::string AnimController_Mobil, AnimController_Pc;
    engine::Handle<PlayerCamera> sceneCamera;
    engine::Handle<Player_Second> player;
    engine::Handle<engine::AudioSource> battleMusic;
    MonsterRaceType Type = MonsterRaceType::CrowMan;
    engine::Handle<PlayerBattle> Battle_Player;
    engine::Handle<MonsterBattle> Battle_Monster;
    engine::Handle<engine::GameObject> cupiEvent;  // the Cupid quest's object, where the scene has one
    engine::Handle<enemyAI_Monster> monster;       // the monster that started the running duel
    engine::Curve monsterCameraAspectRatioCurve_PosY, monsterCameraAspectRatioCurve_OrthoSize;
    engine::Handle<BossBattleManager> bossBattleManager;
    engine::Curve gaoCameraAspectRatioCurve_PosX, gaoCameraAspectRatioCurve_PosY,
        gaoCameraAspectRatioCurve_OrthoSize;
    engine::Handle<engine::GameObject> lionBattle;  // the classroom's lead-in object, where the scene has one
    engine::Curve lionCameraAspectRatioCurve_PosY, lionCameraAspectRatioCurve_OrthoSize;
    // The rogue monsters of the scene: "Tessaloom.Beat_All_Rogues" is reported when as many are beaten (0:
    // the scene has none to count).
    int rogueMonsters = 0;

    // The scene's hub, or nullptr.
    static engine::Handle<BattleSceneManager> instance();

    engine::AudioSource* audioSource();
    engine::Animator* battleTransitionsAni();
    // The full-screen transition image on the hub's object.
    engine::Image* transitionImage();
    // The special-event tag of the monster of the last duel, kept when the monster's object goes.
    const std::string& monsterSpecialEvent() const { return monsterSpecialEvent_; }

    void IntoBattle(MonsterRaceType type);
    void IntoBattle(MonsterRaceType type, enemyAI_Monster* monster);
    // Events of the transition clips.
    void ChangeToBattleScene();
    void CallUI();
    void ChangeToNormalScene();
    // The exit of a won monster duel, from the monster side's win sequence.
    void ExitBattle();
    void StopBattleMusic();
    static void CheckMonsterNumbers(int beatPlus);
    // Places the arena camera for the stored Type.
    void SetCameraSetting();

    void start() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<BattleSceneManager>& t);

  private:
    // What keeps a duel of the stored Type from being fought, or "" when nothing does.
    std::string missingPart() const;
    // Logs why the duel of the stored Type cannot be fought; refuse also starts its loss at once.
    void reportRefusal(const std::string& missing) const;
    void refuse(const std::string& missing);
    engine::Routine RefusedBattle();
    void switchListeners(bool toCamera);

    engine::Sibling<engine::AudioSource> _audioSource{this};
    engine::Sibling<engine::Animator> _battleTransitionsAni{this};
    engine::Sibling<engine::Image> _transitionImage{this};
    std::string monsterSpecialEvent_;
    bool refused_ = false;  // the duel being entered cannot be fought; its entry ends as a loss
};
