// Animation data as loaded from data/anim/: clips (curves and events) and animator controllers (parameters,
// layers, states, transitions). Both are shared, read-only resources; the Animator keeps the per-object
// state. The file formats are described at the top of animation_loader.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/resources/resources.h"

namespace engine {

// What a curve writes to.
enum class CurveTarget {
    PositionX,
    PositionY,
    PositionZ,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    Rotation,  // local z rotation, degrees
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,        // the target object's active flag
    Enabled,       // a component's enabled flag
    Field,         // a registered component field
    ColorChannel,  // one channel of a registered colour field
};

struct Keyframe {
    float time = 0;
    float value = 0;    // numeric curves; 0 or 1 for active and enabled
    bool step = false;  // hold this value until the next key instead of interpolating
};

struct AnimationCurve {
    std::string path;      // child object path relative to the animator's object; "" for the object itself
    std::string property;  // as written in the file, for messages
    CurveTarget target = CurveTarget::PositionX;
    std::string componentType;         // Enabled, Field, ColorChannel
    const FieldInfo* field = nullptr;  // Field, ColorChannel
    int channel = 0;                   // ColorChannel: 0 r, 1 g, 2 b, 3 a
    bool numeric = true;  // false: a field set by step from `values` (int, bool, string, sprite ...)
    std::vector<Keyframe> keys;
    std::vector<Value> values;  // the value of each key of a non-numeric curve

    // Index of the last key at or before t (0 before the first key).
    size_t keyAt(float t) const;
    // The numeric value at t: the first key's value before it, the last key's value exactly after it.
    float sample(float t) const;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    CallArg arg;             // intValue, floatValue and stringValue as written
    std::string objectPath;  // an object argument: path relative to the animator's object
    bool hasObject = false;
};

struct AnimationClip {
    std::string name;  // file name without ".clip.json"
    std::string path;  // path under data/anim/, with extension
    float length = 0;  // seconds, above 0
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time, file order among equal times
};

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;  // bools and triggers
};

enum class ConditionMode { Greater, Less, Equals, NotEquals, True, False, Trigger };

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0;   // float parameters
    int intThreshold = 0;  // int parameters
};

struct AnimatorTransition {
    int target = 0;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
};

struct AnimatorState {
    std::string name;
    int shortHash = 0;  // hash of the name
    int fullHash = 0;   // hash of "<layer name>.<state name>"
    int clip = 0;       // index into AnimatorController::clips
    float speed = 1;
    int speedParameter = -1;  // a float parameter that multiplies the speed, or -1
    bool loop = false;        // the clip's loop flag unless the state overrides it
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // checked before the current state's own transitions
};

struct AnimatorController {
    std::string name;  // file name without ".controller.json"
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<std::shared_ptr<const AnimationClip>> clips;  // in the order the states first name them

    int parameterIndex(std::string_view name) const;
    // Whether some layer has a state of that name.
    bool hasState(std::string_view name) const;
};

// A controller path with its extension added when it was left out ("Player/Player" ->
// "Player/Player.controller.json"), so that both spellings share one cache entry.
std::string controllerPath(std::string_view path);

// Loaded through Engine::current().resources(); nullptr (and an error naming the file and the place) for a
// missing or malformed file.
template <>
struct ResourceLoader<AnimationClip> {
    static std::shared_ptr<AnimationClip> load(const std::string& path);
};
template <>
struct ResourceLoader<AnimatorController> {
    static std::shared_ptr<AnimatorController> load(const std::string& path);
};

}  // namespace engine
