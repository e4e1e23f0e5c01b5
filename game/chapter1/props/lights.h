// The chapter-1 lights: corridor lamps that leapfrog ahead of the player (three lamps, moved one at a time
// to the next place 15 units further on), a flicker around a light's own intensity, and a corner light that
// comes on as the player draws near (its animation ends by handing over to the flicker). None of them
// touches the story or the saves.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/registry.h"
#include "engine/render/light2d.h"

class LightLoop : public engine::Component {
  public:
    static constexpr float kSpacing = 15;  // between two places of a lamp
    static constexpr float kReach = 16;    // how far behind the player a lamp may fall before it moves

    std::vector<engine::Handle<engine::GameObject>> Lights;  // the three lamps, cycled
    std::vector<engine::Vec3> StartPoint;                    // a start point per part of the corridor
    std::vector<int> LightNumber;                            // the places of each part
    bool Un = false;                                         // the player walks up; else down
    engine::Handle<engine::GameObject> player;               // the scene's object named "Player"
    int CurrentNumber = 2;
    int Part = 0;
    int CurrentLight = 0;

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<LightLoop>& t);

  private:
    // Whether the lamps and the places the next move needs are there; says once what is missing.
    bool usable(size_t part);
    bool said_ = false;
};

class LightTwinking : public engine::Component {
  public:
    float TwinkingRange = 0;  // the largest change of the intensity
    float Frequency = 0;      // changes a second
    engine::Handle<engine::Light2D> selfLight;
    float LightIntensity = 0;  // the intensity the light started with
    float Timer = 0;

    void start() override;
    void fixedUpdate() override;
    static void reflect(engine::TypeBuilder<LightTwinking>& t);
};

class CornerLight : public engine::Component {
  public:
    static constexpr float kNear = 17;  // the player's distance that wakes the light

    engine::Handle<engine::GameObject> player;
    engine::Handle<engine::Animator> anim;
    engine::Handle<LightTwinking> lightTwinking;
    bool Trigger = false;  // the light has come on

    // The animation's event: the flicker takes over, the animator and this component go.
    void AnimatorEvent();

    void start() override;
    void update() override;
    static void reflect(engine::TypeBuilder<CornerLight>& t);
};
