// PlayerCamera: the follow camera on a scene's main camera. Each physics step it eases towards the followed
// object plus a bias, inside the box that the scene's camera edges allow; after each frame it clamps the
// camera into that box (z always -10). Scene scripts, the battles and the player controllers stop the
// following, move the camera to a point, zoom, shake it, change the bias or the easing speed over time and
// snap it back to the player. Moves and zooms run on real time, so they finish while the game is paused;
// the bias and speed fades run on game time.
#pragma once

#include <functional>

#include "engine/core/registry.h"
#include "engine/render/camera.h"

class PlayerCamera : public engine::Component {
  public:
    engine::Handle<engine::GameObject> Player;  // the followed object
    engine::Vec2 Max{};                         // the box of the camera centre, from the edges when the scene
    engine::Vec2 Min{};                         // has an edge set
    engine::Vec2 Dis{};                         // bias added to the followed position
    float cameraSpeed = 0.2f;                   // with 0.2 the camera covers 8 % of the way per step
    bool stopTracking = false;                  // set, the camera does not follow

    // The follow camera on the scene's main camera; nullptr without one.
    static PlayerCamera* onMainCamera();

    float oriOrthographicSize() const { return _oriOrthographicSize; }
    bool shaking() const { return _shaking; }
    engine::Camera* cam();

    // Jitters the camera around its position on every physics step for ShakeTime seconds; with moveToPos
    // (not the zero vector) the centre glides there by 0.05 per step after the first second. A shake
    // started during another shares its centre, and the camera ends on that centre when the last one ends.
    void CameraShake(float ShakeTime, float ShakeLevel);
    void CameraShake(float ShakeTime, float ShakeLevel, engine::Vec3 moveToPos);
    // Timed changes, linear from the present value; a reach time of zero or less changes nothing.
    void MoveCameraPosition(engine::Vec3 to, float reachTime);
    engine::Routine MoveCameraPosition_Coroutine(engine::Vec3 to, float reachTime);
    void ControlOrthographicSize(float to, float reachTime) { ControlOrthographicSize(to, reachTime, false); }
    void ControlOrthographicSize(float to, float reachTime, bool resetEdge);
    engine::Routine ControlOrthographicSize_Coroutine(float to, float reachTime, bool resetEdge);
    void CrossFadeCameraBiasDistance(engine::Vec2 to, float reachTime);
    void CrossFadeCameraMoveSpeed(float to, float reachTime);
    // Puts the camera at once on the followed position in the box; nothing without a followed object.
    void ImmediatelyBackToPlayerPosition();
    void SetToOriOrthographicSize();
    // Ends every timed change and shake running on the camera; a shaken camera is put back on its centre.
    void StopMoves();
    // Min and Max afresh from the scene's edge set, if there is one.
    void ReDetectEdge();

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    static void reflect(engine::TypeBuilder<PlayerCamera>& t);

  private:
    engine::Routine shake(float shakeTime, float shakeLevel, engine::Vec3 moveToPos);
    template <class T>
    engine::Routine timed(T from, T to, float reachTime, bool realTime, std::function<void(const T&)> apply);
    engine::Vec3 clamped(engine::Vec2 point) const;
    // Tells the run's trace when the camera comes to a side of its box.
    void reportEdges();

    float _oriOrthographicSize = 0;
    bool _shaking = false;
    engine::Sibling<engine::Camera> _cam{this};
    int shakes_ = 0;              // shakes running
    engine::Vec3 shakeCentre_{};  // the true place of the shaken camera
    bool atEdge_[4] = {};         // at the box's left, right, upper and lower side, as last told
};
