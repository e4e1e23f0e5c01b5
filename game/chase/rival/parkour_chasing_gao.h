// The chase after the rival (chapter 3): the camera scrolls up, the runner is knocked back by obstacles,
// and Gao runs ahead, fading into the nearest free lane whenever an obstacle lies ahead in his. The third hit
// loses (the scene "3-3(UnSpider)" loads again); the ending area wins (a run-off, then "3-3(Teacher)").
// Nothing is saved.
#pragma once

#include <array>

#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "game/chase/framework/chase_trigger_area.h"
#include "game/chase/framework/obstacle_instantiate.h"
#include "game/chase/framework/parkour_camera.h"
#include "game/chase/framework/parkour_enemy.h"
#include "game/chase/framework/parkour_game_manager.h"
#include "game/chase/framework/parkour_player.h"
#include "game/chase/framework/scene_singleton.h"

class ParkourGameManager_ChasingGao : public ParkourGameManager,
                                      public SceneSingleton<ParkourGameManager_ChasingGao> {
  public:
    engine::Routine StartGame() override;
    engine::Routine Restart() override;
    engine::Routine Complete() override;
    // Moves an object's local x and y toward a point by at most moveSpeed each physics step (its local z
    // stays); MoveTowradToPos starts it.
    void MoveTowradToPos(engine::GameObject& object, engine::Vec2 pos, float moveSpeed);
    engine::Routine MoveTowradToPos_IEnumerator(engine::Handle<engine::GameObject> object, engine::Vec2 pos,
                                                float moveSpeed);

    void awake() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ParkourGameManager_ChasingGao>& t);

  private:
    engine::Handle<ParkourPlayer> subscribedRunner_;
};

class ParkourPlayer_ChasingGao : public ParkourPlayer, public SceneSingleton<ParkourPlayer_ChasingGao> {
  public:
    float knockbackPos = 0.2f;  // how far a hit pushes the runner down

    using ParkourPlayer::AniDirection;
    void AniDirection(AniMoveDirection value) override;
    // "Idle" 2 and "Direction" 1 on the animator: running up.
    void StartRunningAni();
    engine::Routine HurtEffect() override;
    void DeadProcess() override;
    engine::Routine DeadProcess_IEnumerator();
    void PlayAudio(const std::string& audioName);

    void awake() override;
    void start() override;
    static void reflect(engine::TypeBuilder<ParkourPlayer_ChasingGao>& t);
};

class ParkourEnemy_ChasingGao : public ParkourEnemy, public SceneSingleton<ParkourEnemy_ChasingGao> {
  public:
    static constexpr int kLanes = 7;

    bool isTeloport = false;
    std::array<bool, kLanes> haveObstacleRoad{};
    int teleportedPos = 3;
    int dodgedLayerMask = 0;

    engine::SpriteRenderer* SpriteRenderer();
    engine::SpriteRenderer* ShadowRenderer();

    // Every frame: a ray ahead in each lane; right after a ray, a blocked own lane starts the lane choice.
    void DetectTeleport();
    // The nearest free lane (the lower one at equal distance) becomes Gao's, and the fade starts.
    void GetTeleportPos();
    // Every physics step: fade out, jump to the chosen lane, fade in.
    void Teleport();
    void PlayAudio(const std::string& audioName);

    // The offsets from Gao's lane in the order the lane choice tries them: 0, -1, +1, ..., -13, +13, -14.
    static const std::array<int, 28>& TeleportOffsets();

    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    void onTriggerExit2D(engine::Collider2D& other) override;
    static void reflect(engine::TypeBuilder<ParkourEnemy_ChasingGao>& t);

  private:
    engine::Sibling<engine::SpriteRenderer> _spriteRenderer{this};
    engine::Handle<engine::SpriteRenderer> _shadowRenderer;
    // Gao found no free lane and has not been in a free one since: the sound of a failed choice is not
    // repeated.
    bool stuck_ = false;
};

class ParkourCamera_ChasingGao : public ParkourCamera, public SceneSingleton<ParkourCamera_ChasingGao> {
  public:
    float camMoveSpeed = 10;

    void awake() override;
    void start() override;
    void onDestroy() override;
    static void reflect(engine::TypeBuilder<ParkourCamera_ChasingGao>& t);

  private:
    engine::Handle<ParkourPlayer> subscribedRunner_;
};

// The ending area: the runner's arrival completes the chase.
class ParkourEndingTriggerArea_ChasingGao : public ChaseTriggerArea {
  public:
    static void reflect(engine::TypeBuilder<ParkourEndingTriggerArea_ChasingGao>& t) {
        t.base<ChaseTriggerArea>();
    }

  protected:
    void Fire() override;
};
