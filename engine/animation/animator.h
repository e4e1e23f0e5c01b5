// The Animator component: plays an animator controller from data/anim/ on its object, and the engine system
// that advances every enabled animator once per frame (after routines, before late steps).
//
// Each frame, per layer in order: the current state advances by the frame time times the animator's speed
// and the state's speed; the first transition whose conditions hold (any-state transitions first) switches
// state, consuming the triggers it tested; the state's curves are applied (a state left this frame applies
// its last pose first); then the events passed over are called, in time order, on every component of the
// animator's object.
//
// Timing rules the game relies on:
// - An event fires once each time playback passes over it, whatever the speed: at speed 3 several may fire in
//   one frame; at speed 0.01 one fires in exactly one frame; a looping clip fires it once per loop; at speed
//   0 nothing advances and nothing fires. An event exactly where a state was entered fires in the first
//   frame that advances it.
// - play() shows the state at exactly the given normalised time in the next frame, without advancing it;
//   it advances from the frame after. Playing the current state again restarts it, so replaying it every
//   physics step holds it on that frame.
// - Exit times: on a looping state an exit time below 1 is reached each loop as playback passes over it;
//   otherwise it is reached once the normalised time is at or past it, and stays reached.
// - A disabled animator (or one on an inactive object) stands still: its targets keep the values it last
//   applied, and when enabled again it carries on from where it stopped.
// - A controller that fails to load leaves the animator idle: no states, nothing applied, queries empty.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_data.h"
#include "engine/core/registry.h"
#include "engine/runtime/engine_system.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;       // empty when the animator is idle
    int shortNameHash = 0;  // Animator::stringToHash(name)
    int fullPathHash = 0;   // Animator::stringToHash("<layer name>.<state name>")
    float length = 0;  // seconds the state takes at animator speed 1 (clip length over the state's speed)
    float normalizedTime = 0;  // 0 at the start, 1 at the end of the first pass, counting on through loops
    bool loop = false;

    // True for the state's own name or its full "<layer>.<state>" name.
    bool isName(std::string_view n) const;
};

class Animator : public Component {
  public:
    float speed = 1;
    bool updateInRealTime = false;  // advance on real (unscaled) time, so it runs while the time scale is 0

    // FNV-1a (32 bit) of the text, as a signed number: the hashes of state names.
    static int stringToHash(std::string_view text);

    // Loads a controller by path under data/anim/ ("" clears it) and starts every layer in its default
    // state with the parameters at their defaults. A controller that fails to load logs why and leaves the
    // animator idle.
    void setController(std::string_view path);
    const std::string& controllerName() const;  // "" when idle

    void setFloat(std::string_view name, float value);
    void setInt(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    // A trigger stays set until a transition that tests it is taken, or until it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInt(std::string_view name) const;
    bool getBool(std::string_view name) const;  // bools and triggers

    // Plays a state (by name, short hash or full path hash) on a layer (-1: the first layer that has it)
    // from a normalised time. An unknown state or layer logs an error and changes nothing.
    void play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    void play(int stateHash, int layer = -1, float normalizedTime = 0);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Whether some layer of the current controller has a state of that name (false without a controller).
    bool hasState(std::string_view stateName) const;
    AnimatorStateInfo currentStateInfo(int layer) const;
    // The current controller's clip of that name (the last one when several share it), or nullptr when
    // there is no controller or no such clip; logs nothing.
    const AnimationClip* findClip(std::string_view clipName) const;
    // Length in seconds of that clip; an error and 0 when there is none.
    float clipLength(std::string_view clipName) const;

    // Advances by dt seconds of game time (or real time, per updateInRealTime); the animation system calls
    // it.
    void advance(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Animator>& t);

  private:
    struct Parameter {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerPlayback {
        int state = 0;
        double time = 0;           // seconds into the state's clip, counting on through loops
        bool holdOnce = true;      // entered by play(): shown where it starts, not advanced in the next frame
        bool includeStart = true;  // an event exactly at the entry time still fires on the first advance
    };
    struct Binding {
        const AnimationCurve* curve;
        Handle<GameObject> object;
        Handle<Component> component;
    };

    Parameter* parameter(std::string_view name, ParameterType type, const char* what);
    const Parameter* parameter(std::string_view name, ParameterType type, const char* what) const;
    void playMatching(int layer, float normalizedTime, const std::function<bool(const AnimatorState&)>& match,
                      const std::string& what);
    void playState(int layer, int state, float normalizedTime);
    const AnimatorTransition* chooseTransition(const AnimatorLayer& layer, const LayerPlayback& run,
                                               double prev) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    float stateSpeed(const AnimatorState& s) const;
    void collectEvents(const AnimationClip& clip, bool loop, double from, double to, bool includeStart);
    const std::vector<Binding>& bindings(int clip);
    void applyCurves(const AnimatorLayer& layer, const AnimatorState& state, double time);
    void fireEvents();
    std::string who() const;

    std::string controllerPath_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    std::vector<LayerPlayback> layers_;
    std::vector<std::vector<Binding>> bindings_;  // per clip of the controller, made on first use
    std::vector<char> bound_;
    std::vector<const AnimationEvent*> pending_;  // events passed over this frame, in order
};

// Advances every enabled animator on an active object, in the order they were enabled.
class AnimatorSystem : public EngineSystem {
  public:
    void animate(float dt) override;
    void add(Animator& a);
    void remove(Animator& a);

  private:
    std::vector<Handle<Animator>> animators_;  // emptied where removed while animating
    bool animating_ = false;
};

}  // namespace engine
