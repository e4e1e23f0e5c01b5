// Loading animator controllers and clips from data/anim/.
//
// Both are JSON files (comments allowed), named by their path under data/anim/; the extension may be left
// out wherever a path is written. Unknown keys are errors, so a misspelt key never goes unnoticed.
//
// A clip, "<Folder>/<Name>.clip.json" (its name is <Name>):
//   {
//     "length": 0.5,   // seconds, above 0
//     "loop": true,    // default false
//     "curves": [
//       {"path": "", "property": "position.x", "keys": [[0, 0], [0.25, 1], [0.5, 0]]},
//       {"path": "Body", "property": "SpriteRenderer.sprite",
//        "keys": [[0, "Hero/walk_0"], [0.25, "Hero/walk_1"]]},
//       {"path": "Body", "property": "SpriteRenderer.color.a", "keys": [[0, 1, "step"], [0.4, 0]]}
//     ],
//     "events": [
//       {"time": 0.25, "method": "Footstep"},
//       {"time": 0.3, "method": "Hit", "float": 2.5}   // or "int": 3, "string": "x", "object": "Child/Path"
//     ]
//   }
// "path" is a child object path relative to the animator's object ("" or left out: the object itself).
// Properties: "position.x|y|z" (world), "localPosition.x|y|z", "rotation" (local z, degrees),
// "scale.x|y|z", "active" (the object's active flag), "<Component>.enabled", "<Component>.<field>" for a
// registered field, and "<Component>.<colour field>.r|g|b|a" for one channel of a colour. Keys are
// [time, value] with times rising, from 0 to the length. Numeric values (positions, rotation, scale, float
// fields, colour channels) interpolate linearly, or hold until the next key when the key ends in "step";
// "active", "enabled" and the other fields (int, bool, string, sprite ...) always hold. After the last key a
// curve keeps the last key's value exactly. An event calls its method, with its argument if it has one, on
// every component of the animator's object; an "object" argument is a path like "path" above.
//
// A controller, "<Folder>/<Name>.controller.json" (its name is <Name>):
//   {
//     "parameters": [
//       {"name": "Speed", "type": "float", "default": 0},   // types: float, int, bool, trigger
//       {"name": "Attack", "type": "trigger"}
//     ],
//     "layers": [
//       {
//         "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//         "states": [
//           {"name": "Idle", "clip": "Hero/Idle"},
//           {"name": "Run", "clip": "Hero/Run", "speed": 1.5, "speedParameter": "Speed", "loop": true,
//            "transitions": [
//              {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]}
//            ]},
//           {"name": "Swing", "clip": "Hero/Swing",
//            "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}
//         ],
//         "anyState": [{"to": "Swing", "conditions": [{"parameter": "Attack", "mode": "trigger"}]}]
//       }
//     ]
//   }
// Condition modes: float "greater"/"less" with a "threshold"; int "equals"/"notEquals"/"greater"/"less"
// with a whole-number "threshold"; bool "true"/"false"; trigger "trigger". All conditions of a transition
// must hold; a transition needs conditions, an exit time, or both ("exitTime" is a normalised time of the
// state it leaves, default 1; animator.h says when it counts as reached). Transitions are instant: there is
// no blending. "loop" on a state overrides its clip's flag; "speedParameter" names a float parameter that
// multiplies "speed". Layers apply in order; a layer's "weight" (0 to 1, default 1) moves numeric values
// that far from what the layers below left towards its own, and its stepped values apply whenever the
// weight is above 0. Clip paths are relative to data/anim/.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_data.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/resources/json_file.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

using json = nlohmann::json;

constexpr std::string_view kClipExtension = ".clip.json";
constexpr std::string_view kControllerExtension = ".controller.json";

// A fault in a data file: the place (a path into the JSON document) and what is wrong there.
struct LoadError {
    std::string place;
    std::string message;
};

[[noreturn]] void fail(const std::string& place, std::string message) {
    throw LoadError{place, std::move(message)};
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string member(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

std::string element(const std::string& place, size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

void expectObject(const json& j, const std::string& place, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) fail(place, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            fail(place, "unknown key " + inQuotes(it.key()));
}

const json* optional(const json& j, std::string_view key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

const json& required(const json& j, std::string_view key, const std::string& place) {
    const json* v = optional(j, key);
    if (!v) fail(place, "missing " + inQuotes(key));
    return *v;
}

float number(const json& j, const std::string& place) {
    if (!j.is_number()) fail(place, "expected a number");
    double d = j.get<double>();
    if (!std::isfinite(d)) fail(place, "expected a finite number");
    return static_cast<float>(d);
}

int wholeNumber(const json& j, const std::string& place) {
    if (!j.is_number_integer()) fail(place, "expected a whole number");
    return j.get<int>();
}

bool boolean(const json& j, const std::string& place) {
    if (!j.is_boolean()) fail(place, "expected true or false");
    return j.get<bool>();
}

std::string text(const json& j, const std::string& place) {
    if (!j.is_string()) fail(place, "expected a string");
    return j.get<std::string>();
}

const json& array(const json& j, const std::string& place) {
    if (!j.is_array()) fail(place, "expected an array");
    return j;
}

std::string withExtension(std::string_view path, std::string_view extension) {
    std::string p(path);
    if (p.size() < extension.size() ||
        p.compare(p.size() - extension.size(), extension.size(), extension) != 0)
        p += extension;
    return p;
}

std::string stem(const std::string& path, std::string_view extension) {
    std::string file = std::filesystem::path(path).filename().string();
    return file.substr(0, file.size() - extension.size());
}

std::filesystem::path animationRoot() {
    return files::dataPath() / "anim";
}

std::string clipPath(std::string_view path) {
    return withExtension(path, kClipExtension);
}

// Reads and parses a file under data/anim/; a parse error carries its line and column.
std::optional<json> readJson(const std::string& path) {
    std::error_code ec;
    std::filesystem::path file = animationRoot() / std::filesystem::path(path);
    if (!std::filesystem::is_regular_file(file, ec)) {
        log::error("{0}: file not found in {1}", path, animationRoot().string());
        return std::nullopt;
    }
    std::optional<std::string> contents = files::readFile(file);
    if (!contents) {
        log::error("{0}: the file could not be read", path);
        return std::nullopt;
    }
    std::string error;
    std::optional<json> parsed = parseJson(*contents, path, error);
    if (!parsed) log::error(error);
    return parsed;
}

// ---- Clips ------------------------------------------------------------------------------------------------

void readProperty(AnimationCurve& curve, const std::string& place) {
    const std::string& p = curve.property;
    struct Named {
        std::string_view name;
        CurveTarget target;
    };
    static constexpr Named kTransform[] = {
        {"position.x", CurveTarget::PositionX},
        {"position.y", CurveTarget::PositionY},
        {"position.z", CurveTarget::PositionZ},
        {"localPosition.x", CurveTarget::LocalPositionX},
        {"localPosition.y", CurveTarget::LocalPositionY},
        {"localPosition.z", CurveTarget::LocalPositionZ},
        {"rotation", CurveTarget::Rotation},
        {"scale.x", CurveTarget::ScaleX},
        {"scale.y", CurveTarget::ScaleY},
        {"scale.z", CurveTarget::ScaleZ},
    };
    for (const Named& n : kTransform) {
        if (p == n.name) {
            curve.target = n.target;
            return;
        }
    }
    if (p == "active") {
        curve.target = CurveTarget::Active;
        return;
    }
    size_t dot = p.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == p.size())
        fail(place,
             "unknown property " + inQuotes(p) +
                 " (expected position, localPosition, rotation, scale, active or <Component>.<field>)");
    curve.componentType = p.substr(0, dot);
    const TypeInfo* type = Registry::instance().byName(curve.componentType);
    if (!type)
        fail(place, "unknown property " + inQuotes(p) + " (no transform property, and no component type " +
                        inQuotes(curve.componentType) + ")");
    std::string rest = p.substr(dot + 1);
    if (rest == "enabled") {
        curve.target = CurveTarget::Enabled;
        return;
    }
    std::string fieldName = rest;
    std::string channel;
    if (size_t second = rest.find('.'); second != std::string::npos) {
        fieldName = rest.substr(0, second);
        channel = rest.substr(second + 1);
    }
    curve.field = type->field(fieldName);
    if (!curve.field) fail(place, curve.componentType + " has no field " + inQuotes(fieldName));
    const std::string& kind = curve.field->kind;
    if (!channel.empty()) {
        static constexpr std::string_view kChannels[] = {"r", "g", "b", "a"};
        auto it = std::find(std::begin(kChannels), std::end(kChannels), channel);
        if (kind != "color" || it == std::end(kChannels))
            fail(place,
                 "unknown property " + inQuotes(p) + " (channels r, g, b and a exist on colour fields only)");
        curve.target = CurveTarget::ColorChannel;
        curve.channel = static_cast<int>(it - std::begin(kChannels));
        return;
    }
    if (kind == "color")
        fail(place, "a colour is animated one channel at a time: " + inQuotes(p + ".r") + " ...");
    if (kind == "list" || kind == "object" || kind == "component" || kind == "record" || kind == "vector2" ||
        kind == "vector3")
        fail(place, "field " + inQuotes(p) + " of kind " + kind + " cannot be animated");
    curve.target = CurveTarget::Field;
    curve.numeric = kind == "float";
}

// The value of one key, checked against what the property takes.
void readKeyValue(AnimationCurve& curve, Keyframe& key, const json& v, const std::string& place) {
    switch (curve.target) {
        case CurveTarget::Active:
        case CurveTarget::Enabled:
            key.value = boolean(v, place) ? 1.0f : 0.0f;
            key.step = true;
            return;
        case CurveTarget::Field:
            if (curve.numeric) break;
            key.step = true;
            if (curve.field->kind == "int" || curve.field->kind == "enum") {
                curve.values.emplace_back(wholeNumber(v, place));
            } else if (curve.field->kind == "bool") {
                curve.values.emplace_back(boolean(v, place));
            } else {
                curve.values.emplace_back(text(v, place));
            }
            return;
        default:
            break;
    }
    key.value = number(v, place);
}

AnimationCurve readCurve(const json& j, const std::string& place, float length) {
    expectObject(j, place, {"path", "property", "keys"});
    AnimationCurve curve;
    if (const json* p = optional(j, "path")) curve.path = text(*p, member(place, "path"));
    curve.property = text(required(j, "property", place), member(place, "property"));
    readProperty(curve, member(place, "property"));
    std::string keysPlace = member(place, "keys");
    const json& keys = array(required(j, "keys", place), keysPlace);
    if (keys.empty()) fail(keysPlace, "a curve needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string at = element(keysPlace, i);
        const json& k = keys[i];
        if (!k.is_array() || k.size() < 2 || k.size() > 3)
            fail(at, "expected [time, value] or [time, value, \"step\"]");
        Keyframe key;
        key.time = number(k[0], at + "[0]");
        if (key.time < 0 || key.time > length)
            fail(at, "key time " + json(key.time).dump() + " lies outside the clip (0 to length)");
        if (!curve.keys.empty() && key.time <= curve.keys.back().time) fail(at, "key times must rise");
        readKeyValue(curve, key, k[1], at + "[1]");
        if (k.size() == 3) {
            if (!k[2].is_string() || k[2].get<std::string>() != "step") fail(at + "[2]", "expected \"step\"");
            key.step = true;
        }
        curve.keys.push_back(key);
    }
    return curve;
}

AnimationEvent readEvent(const json& j, const std::string& place, float length) {
    expectObject(j, place, {"time", "method", "int", "float", "string", "object"});
    AnimationEvent e;
    e.time = number(required(j, "time", place), member(place, "time"));
    if (e.time < 0 || e.time > length)
        fail(member(place, "time"), "the event lies outside the clip (0 to length)");
    e.method = text(required(j, "method", place), member(place, "method"));
    if (e.method.empty()) fail(member(place, "method"), "empty method name");
    int arguments = 0;
    if (const json* v = optional(j, "int"))
        e.arg.intValue = wholeNumber(*v, member(place, "int")), ++arguments;
    if (const json* v = optional(j, "float"))
        e.arg.floatValue = number(*v, member(place, "float")), ++arguments;
    if (const json* v = optional(j, "string"))
        e.arg.stringValue = text(*v, member(place, "string")), ++arguments;
    if (const json* v = optional(j, "object")) {
        e.objectPath = text(*v, member(place, "object"));
        e.hasObject = true;
        ++arguments;
    }
    if (arguments > 1) fail(place, "an event takes at most one argument");
    return e;
}

std::shared_ptr<AnimationClip> parseClip(const std::string& path, const json& doc) {
    expectObject(doc, "", {"length", "loop", "curves", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->path = path;
    clip->name = stem(path, kClipExtension);
    clip->length = number(required(doc, "length", ""), "length");
    if (clip->length <= 0) fail("length", "the length must be above 0");
    if (const json* loop = optional(doc, "loop")) clip->loop = boolean(*loop, "loop");
    if (const json* curves = optional(doc, "curves")) {
        array(*curves, "curves");
        for (size_t i = 0; i < curves->size(); ++i)
            clip->curves.push_back(readCurve((*curves)[i], element("curves", i), clip->length));
    }
    if (const json* events = optional(doc, "events")) {
        array(*events, "events");
        for (size_t i = 0; i < events->size(); ++i)
            clip->events.push_back(readEvent((*events)[i], element("events", i), clip->length));
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

// ---- Controllers ------------------------------------------------------------------------------------------

AnimatorParameter readParameter(const json& j, const std::string& place) {
    expectObject(j, place, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = text(required(j, "name", place), member(place, "name"));
    std::string type = text(required(j, "type", place), member(place, "type"));
    const json* def = optional(j, "default");
    std::string defPlace = member(place, "default");
    if (type == "float") {
        p.type = ParameterType::Float;
        if (def) p.floatValue = number(*def, defPlace);
    } else if (type == "int") {
        p.type = ParameterType::Int;
        if (def) p.intValue = wholeNumber(*def, defPlace);
    } else if (type == "bool") {
        p.type = ParameterType::Bool;
        if (def) p.boolValue = boolean(*def, defPlace);
    } else if (type == "trigger") {
        p.type = ParameterType::Trigger;
        if (def) fail(defPlace, "a trigger has no default");
    } else {
        fail(member(place, "type"),
             "unknown parameter type " + inQuotes(type) + " (float, int, bool or trigger)");
    }
    return p;
}

AnimatorCondition readCondition(const json& j, const std::string& place, const AnimatorController& c) {
    expectObject(j, place, {"parameter", "mode", "threshold"});
    AnimatorCondition cond;
    std::string name = text(required(j, "parameter", place), member(place, "parameter"));
    cond.parameter = c.parameterIndex(name);
    if (cond.parameter < 0) fail(place, "unknown parameter " + inQuotes(name));
    ParameterType type = c.parameters[cond.parameter].type;
    std::string mode = text(required(j, "mode", place), member(place, "mode"));
    struct Mode {
        std::string_view name;
        ConditionMode mode;
        ParameterType type;
    };
    static constexpr Mode kModes[] = {
        {"greater", ConditionMode::Greater, ParameterType::Float},
        {"less", ConditionMode::Less, ParameterType::Float},
        {"greater", ConditionMode::Greater, ParameterType::Int},
        {"less", ConditionMode::Less, ParameterType::Int},
        {"equals", ConditionMode::Equals, ParameterType::Int},
        {"notEquals", ConditionMode::NotEquals, ParameterType::Int},
        {"true", ConditionMode::True, ParameterType::Bool},
        {"false", ConditionMode::False, ParameterType::Bool},
        {"trigger", ConditionMode::Trigger, ParameterType::Trigger},
    };
    const Mode* found = nullptr;
    for (const Mode& m : kModes)
        if (m.name == mode && m.type == type) found = &m;
    static constexpr std::string_view kTypeNames[] = {"float", "int", "bool", "trigger"};
    if (!found)
        fail(member(place, "mode"), "mode " + inQuotes(mode) + " does not apply to the " +
                                        std::string(kTypeNames[static_cast<int>(type)]) + " parameter " +
                                        inQuotes(name));
    cond.mode = found->mode;
    const json* threshold = optional(j, "threshold");
    std::string thresholdPlace = member(place, "threshold");
    if (type == ParameterType::Float) {
        cond.threshold = number(threshold ? *threshold : required(j, "threshold", place), thresholdPlace);
    } else if (type == ParameterType::Int) {
        cond.intThreshold =
            wholeNumber(threshold ? *threshold : required(j, "threshold", place), thresholdPlace);
    } else if (threshold) {
        fail(thresholdPlace, "mode " + inQuotes(mode) + " takes no threshold");
    }
    return cond;
}

AnimatorTransition readTransition(const json& j, const std::string& place, const AnimatorController& c,
                                  const std::vector<AnimatorState>& states) {
    expectObject(j, place, {"to", "conditions", "hasExitTime", "exitTime"});
    AnimatorTransition t;
    std::string to = text(required(j, "to", place), member(place, "to"));
    t.target = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == to) t.target = static_cast<int>(i);
    if (t.target < 0) fail(member(place, "to"), "unknown state " + inQuotes(to));
    if (const json* conditions = optional(j, "conditions")) {
        std::string at = member(place, "conditions");
        array(*conditions, at);
        for (size_t i = 0; i < conditions->size(); ++i)
            t.conditions.push_back(readCondition((*conditions)[i], element(at, i), c));
    }
    if (const json* v = optional(j, "hasExitTime")) t.hasExitTime = boolean(*v, member(place, "hasExitTime"));
    if (const json* v = optional(j, "exitTime")) {
        t.exitTime = number(*v, member(place, "exitTime"));
        if (t.exitTime < 0) fail(member(place, "exitTime"), "the exit time must not be negative");
        if (!t.hasExitTime) fail(member(place, "exitTime"), "an exit time needs \"hasExitTime\": true");
    }
    if (t.conditions.empty() && !t.hasExitTime)
        fail(place, "a transition needs conditions or an exit time (otherwise it would fire every frame)");
    return t;
}

int clipIndex(AnimatorController& c, const json& j, const std::string& place) {
    std::string path = clipPath(text(j, place));
    std::shared_ptr<AnimationClip> clip = Engine::current().resources().load<AnimationClip>(path);
    if (!clip) fail(place, "clip " + inQuotes(path) + " could not be loaded");
    for (size_t i = 0; i < c.clips.size(); ++i)
        if (c.clips[i] == clip) return static_cast<int>(i);
    c.clips.push_back(clip);
    return static_cast<int>(c.clips.size() - 1);
}

AnimatorLayer readLayer(const json& j, const std::string& place, AnimatorController& c) {
    expectObject(j, place, {"name", "weight", "defaultState", "states", "anyState"});
    AnimatorLayer layer;
    layer.name = text(required(j, "name", place), member(place, "name"));
    if (const json* w = optional(j, "weight")) {
        layer.weight = number(*w, member(place, "weight"));
        if (layer.weight < 0 || layer.weight > 1)
            fail(member(place, "weight"), "the weight must lie from 0 to 1");
    }
    std::string statesPlace = member(place, "states");
    const json& states = array(required(j, "states", place), statesPlace);
    if (states.empty()) fail(statesPlace, "a layer needs at least one state");
    // Names first, so that transitions can point at states further down.
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = element(statesPlace, i);
        expectObject(states[i], at, {"name", "clip", "speed", "speedParameter", "loop", "transitions"});
        AnimatorState s;
        s.name = text(required(states[i], "name", at), member(at, "name"));
        for (const AnimatorState& other : layer.states)
            if (other.name == s.name) fail(member(at, "name"), "a second state named " + inQuotes(s.name));
        s.shortHash = Animator::stringToHash(s.name);
        s.fullHash = Animator::stringToHash(layer.name + "." + s.name);
        layer.states.push_back(std::move(s));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = element(statesPlace, i);
        const json& sj = states[i];
        AnimatorState& s = layer.states[i];
        s.clip = clipIndex(c, required(sj, "clip", at), member(at, "clip"));
        s.loop = c.clips[s.clip]->loop;
        if (const json* v = optional(sj, "loop")) s.loop = boolean(*v, member(at, "loop"));
        if (const json* v = optional(sj, "speed")) s.speed = number(*v, member(at, "speed"));
        if (const json* v = optional(sj, "speedParameter")) {
            std::string name = text(*v, member(at, "speedParameter"));
            s.speedParameter = c.parameterIndex(name);
            if (s.speedParameter < 0)
                fail(member(at, "speedParameter"), "unknown parameter " + inQuotes(name));
            if (c.parameters[s.speedParameter].type != ParameterType::Float)
                fail(member(at, "speedParameter"),
                     "the speed parameter " + inQuotes(name) + " must be a float");
        }
        if (const json* ts = optional(sj, "transitions")) {
            std::string tp = member(at, "transitions");
            array(*ts, tp);
            for (size_t k = 0; k < ts->size(); ++k)
                s.transitions.push_back(readTransition((*ts)[k], element(tp, k), c, layer.states));
        }
    }
    if (const json* any = optional(j, "anyState")) {
        std::string ap = member(place, "anyState");
        array(*any, ap);
        for (size_t k = 0; k < any->size(); ++k)
            layer.anyState.push_back(readTransition((*any)[k], element(ap, k), c, layer.states));
    }
    std::string def = text(required(j, "defaultState", place), member(place, "defaultState"));
    auto it = std::find_if(layer.states.begin(), layer.states.end(),
                           [&](const AnimatorState& s) { return s.name == def; });
    if (it == layer.states.end()) fail(member(place, "defaultState"), "unknown state " + inQuotes(def));
    layer.defaultState = static_cast<int>(it - layer.states.begin());
    return layer;
}

std::shared_ptr<AnimatorController> parseController(const std::string& path, const json& doc) {
    expectObject(doc, "", {"parameters", "layers"});
    auto c = std::make_shared<AnimatorController>();
    c->name = stem(path, kControllerExtension);
    if (const json* params = optional(doc, "parameters")) {
        array(*params, "parameters");
        for (size_t i = 0; i < params->size(); ++i) {
            AnimatorParameter p = readParameter((*params)[i], element("parameters", i));
            if (c->parameterIndex(p.name) >= 0)
                fail(element("parameters", i), "a second parameter named " + inQuotes(p.name));
            c->parameters.push_back(std::move(p));
        }
    }
    const json& layers = array(required(doc, "layers", ""), "layers");
    if (layers.empty()) fail("layers", "a controller needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i)
        c->layers.push_back(readLayer(layers[i], element("layers", i), *c));
    return c;
}

template <class T>
std::shared_ptr<T> loadFile(const std::string& path,
                            std::shared_ptr<T> (*parse)(const std::string&, const json&)) {
    std::optional<json> doc = readJson(path);
    if (!doc) return nullptr;
    try {
        return parse(path, *doc);
    } catch (const LoadError& e) {
        log::error("{0}: {1}: {2}", path, e.place.empty() ? "(top)" : e.place, e.message);
    } catch (const json::exception& e) {
        log::error("{0}: {1}", path, e.what());
    }
    return nullptr;
}

}  // namespace

std::string controllerPath(std::string_view path) {
    return withExtension(path, kControllerExtension);
}

int AnimatorController::parameterIndex(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

size_t AnimationCurve::keyAt(float t) const {
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
}

float AnimationCurve::sample(float t) const {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = keyAt(t);
    const Keyframe& a = keys[i];
    if (a.step) return a.value;
    const Keyframe& b = keys[i + 1];
    return lerp(a.value, b.value, (t - a.time) / (b.time - a.time));
}

std::shared_ptr<AnimationClip> ResourceLoader<AnimationClip>::load(const std::string& path) {
    return loadFile<AnimationClip>(clipPath(path), parseClip);
}

std::shared_ptr<AnimatorController> ResourceLoader<AnimatorController>::load(const std::string& path) {
    return loadFile<AnimatorController>(controllerPath(path), parseController);
}

}  // namespace engine
