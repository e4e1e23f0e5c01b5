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
//       {"path": "Body", "property": "SpriteRenderer.color.a", "keys": [[0, 1, "step"], [0.4, 0]]},
//       {"path": "Spark", "property": "SpriteRenderer.sprite", "keys": [[0, "Spark/glow"], [0.2, null]]}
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
// "active", "enabled" and the other fields (int, bool, string, sprite ...) always hold; a sprite key of null
// leaves the renderer without a sprite. After the last key a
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

#include "engine/animation/animation_data.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/files/files.h"
#include "engine/resources/data_file.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

constexpr std::string_view kClipExtension = ".clip.json";
constexpr std::string_view kControllerExtension = ".controller.json";

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string member(const std::string& place, std::string_view key) {
    return memberPlace(place, key);
}

std::string element(const std::string& place, size_t index) {
    return elementPlace(place, index);
}

// A number that the animation takes as a float; it must be finite (the reader sees to that).
float number(const DataNode& j, const std::string& place) {
    return static_cast<float>(j.number(place));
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

// Reads and parses a file under data/anim/; nullopt (and the reason logged) when it cannot be.
std::optional<DataDocument> readAnimationFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::path file = animationRoot() / std::filesystem::path(path);
    if (!std::filesystem::is_regular_file(file, ec)) {
        log::error("{0}: file not found in {1}", path, animationRoot().string());
        return std::nullopt;
    }
    try {
        return readData(file, path);
    } catch (const DataError& e) {
        log::error(e.what());
        return std::nullopt;
    }
}

// ---- Clips ------------------------------------------------------------------------------------------------

void readProperty(AnimationCurve& curve, const DataNode& at, const std::string& place) {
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
        at.fail(place,
                "unknown property " + inQuotes(p) +
                    " (expected position, localPosition, rotation, scale, active or <Component>.<field>)");
    curve.componentType = p.substr(0, dot);
    const TypeInfo* type = Registry::instance().byName(curve.componentType);
    if (!type)
        at.fail(place, "unknown property " + inQuotes(p) + " (no transform property, and no component type " +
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
    if (!curve.field) at.fail(place, curve.componentType + " has no field " + inQuotes(fieldName));
    const std::string& kind = curve.field->kind;
    if (!channel.empty()) {
        static constexpr std::string_view kChannels[] = {"r", "g", "b", "a"};
        auto it = std::find(std::begin(kChannels), std::end(kChannels), channel);
        if (kind != "color" || it == std::end(kChannels))
            at.fail(place, "unknown property " + inQuotes(p) +
                               " (channels r, g, b and a exist on colour fields only)");
        curve.target = CurveTarget::ColorChannel;
        curve.channel = static_cast<int>(it - std::begin(kChannels));
        return;
    }
    if (kind == "color")
        at.fail(place, "a colour is animated one channel at a time: " + inQuotes(p + ".r") + " ...");
    if (kind == "list" || kind == "object" || kind == "component" || kind == "record" || kind == "vector2" ||
        kind == "vector3")
        at.fail(place, "field " + inQuotes(p) + " of kind " + kind + " cannot be animated");
    curve.target = CurveTarget::Field;
    curve.numeric = kind == "float";
}

// The value of one key, checked against what the property takes.
void readKeyValue(AnimationCurve& curve, Keyframe& key, const DataNode& v, const std::string& place) {
    switch (curve.target) {
        case CurveTarget::Active:
        case CurveTarget::Enabled:
            key.value = v.boolean(place) ? 1.0f : 0.0f;
            key.step = true;
            return;
        case CurveTarget::Field:
            if (curve.numeric) break;
            key.step = true;
            if (curve.field->kind == "int" || curve.field->kind == "enum") {
                curve.values.emplace_back(v.whole(place));
            } else if (curve.field->kind == "bool") {
                curve.values.emplace_back(v.boolean(place));
            } else if (v.isNull() && curve.field->kind == "sprite") {
                curve.values.emplace_back();  // no sprite: the renderer draws nothing
            } else {
                curve.values.emplace_back(v.text(place));
            }
            return;
        default:
            break;
    }
    key.value = number(v, place);
}

AnimationCurve readCurve(const DataNode& j, const std::string& place, float length) {
    j.expectOnly({"path", "property", "keys"}, place);
    AnimationCurve curve;
    if (const DataNode* p = j.find("path")) curve.path = p->text(member(place, "path"));
    const DataNode& property = j.at("property", place);
    curve.property = property.text(member(place, "property"));
    readProperty(curve, property, member(place, "property"));
    std::string keysPlace = member(place, "keys");
    const DataNode::Items& keys = j.at("keys", place).items(keysPlace);
    if (keys.empty()) j.at("keys", place).fail(keysPlace, "a curve needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string at = element(keysPlace, i);
        const DataNode& k = keys[i];
        if (!k.isArray() || k.items(at).size() < 2 || k.items(at).size() > 3)
            k.fail(at, "expected [time, value] or [time, value, \"step\"]");
        const DataNode::Items& parts = k.items(at);
        Keyframe key;
        key.time = number(parts[0], at + "[0]");
        if (key.time < 0 || key.time > length)
            parts[0].fail(at, "key time " + parts[0].dump() + " lies outside the clip (0 to length)");
        if (!curve.keys.empty() && key.time <= curve.keys.back().time)
            parts[0].fail(at, "key times must rise");
        readKeyValue(curve, key, parts[1], at + "[1]");
        if (parts.size() == 3) {
            if (!parts[2].isString() || parts[2].text(at) != "step")
                parts[2].fail(at + "[2]", "expected \"step\"");
            key.step = true;
        }
        curve.keys.push_back(key);
    }
    return curve;
}

AnimationEvent readEvent(const DataNode& j, const std::string& place, float length) {
    j.expectOnly({"time", "method", "int", "float", "string", "object"}, place);
    AnimationEvent e;
    e.time = number(j.at("time", place), member(place, "time"));
    if (e.time < 0 || e.time > length)
        j.at("time", place).fail(member(place, "time"), "the event lies outside the clip (0 to length)");
    e.method = j.at("method", place).text(member(place, "method"));
    if (e.method.empty()) j.at("method", place).fail(member(place, "method"), "empty method name");
    int arguments = 0;
    if (const DataNode* v = j.find("int")) e.arg.intValue = v->whole(member(place, "int")), ++arguments;
    if (const DataNode* v = j.find("float"))
        e.arg.floatValue = number(*v, member(place, "float")), ++arguments;
    if (const DataNode* v = j.find("string"))
        e.arg.stringValue = v->text(member(place, "string")), ++arguments;
    if (const DataNode* v = j.find("object")) {
        e.objectPath = v->text(member(place, "object"));
        e.hasObject = true;
        ++arguments;
    }
    if (arguments > 1) j.fail(place, "an event takes at most one argument");
    return e;
}

std::shared_ptr<AnimationClip> parseClip(const std::string& path, const DataNode& doc) {
    doc.expectOnly({"length", "loop", "curves", "events"}, "(top)");
    auto clip = std::make_shared<AnimationClip>();
    clip->path = path;
    clip->name = stem(path, kClipExtension);
    clip->length = number(doc.at("length", "(top)"), "length");
    if (clip->length <= 0) doc.at("length", "(top)").fail("length", "the length must be above 0");
    if (const DataNode* loop = doc.find("loop")) clip->loop = loop->boolean("loop");
    if (const DataNode* curves = doc.find("curves")) {
        const DataNode::Items& curvesList = curves->items("curves");
        for (size_t i = 0; i < curvesList.size(); ++i)
            clip->curves.push_back(readCurve(curvesList[i], element("curves", i), clip->length));
    }
    if (const DataNode* events = doc.find("events")) {
        const DataNode::Items& eventsList = events->items("events");
        for (size_t i = 0; i < eventsList.size(); ++i)
            clip->events.push_back(readEvent(eventsList[i], element("events", i), clip->length));
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

// ---- Controllers ------------------------------------------------------------------------------------------

AnimatorParameter readParameter(const DataNode& j, const std::string& place) {
    j.expectOnly({"name", "type", "default"}, place);
    AnimatorParameter p;
    p.name = j.at("name", place).text(member(place, "name"));
    std::string type = j.at("type", place).text(member(place, "type"));
    const DataNode* def = j.find("default");
    std::string defPlace = member(place, "default");
    if (type == "float") {
        p.type = ParameterType::Float;
        if (def) p.floatValue = number(*def, defPlace);
    } else if (type == "int") {
        p.type = ParameterType::Int;
        if (def) p.intValue = def->whole(defPlace);
    } else if (type == "bool") {
        p.type = ParameterType::Bool;
        if (def) p.boolValue = def->boolean(defPlace);
    } else if (type == "trigger") {
        p.type = ParameterType::Trigger;
        if (def) def->fail(defPlace, "a trigger has no default");
    } else {
        j.at("type", place)
            .fail(member(place, "type"),
                  "unknown parameter type " + inQuotes(type) + " (float, int, bool or trigger)");
    }
    return p;
}

AnimatorCondition readCondition(const DataNode& j, const std::string& place, const AnimatorController& c) {
    j.expectOnly({"parameter", "mode", "threshold"}, place);
    AnimatorCondition cond;
    std::string name = j.at("parameter", place).text(member(place, "parameter"));
    cond.parameter = c.parameterIndex(name);
    if (cond.parameter < 0) j.at("parameter", place).fail(place, "unknown parameter " + inQuotes(name));
    ParameterType type = c.parameters[cond.parameter].type;
    std::string mode = j.at("mode", place).text(member(place, "mode"));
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
        j.at("mode", place)
            .fail(member(place, "mode"), "mode " + inQuotes(mode) + " does not apply to the " +
                                             std::string(kTypeNames[static_cast<int>(type)]) + " parameter " +
                                             inQuotes(name));
    cond.mode = found->mode;
    const DataNode* threshold = j.find("threshold");
    std::string thresholdPlace = member(place, "threshold");
    if (type == ParameterType::Float) {
        cond.threshold = number(threshold ? *threshold : j.at("threshold", place), thresholdPlace);
    } else if (type == ParameterType::Int) {
        cond.intThreshold = (threshold ? *threshold : j.at("threshold", place)).whole(thresholdPlace);
    } else if (threshold) {
        threshold->fail(thresholdPlace, "mode " + inQuotes(mode) + " takes no threshold");
    }
    return cond;
}

AnimatorTransition readTransition(const DataNode& j, const std::string& place, const AnimatorController& c,
                                  const std::vector<AnimatorState>& states) {
    j.expectOnly({"to", "conditions", "hasExitTime", "exitTime"}, place);
    AnimatorTransition t;
    std::string to = j.at("to", place).text(member(place, "to"));
    t.target = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == to) t.target = static_cast<int>(i);
    if (t.target < 0) j.at("to", place).fail(member(place, "to"), "unknown state " + inQuotes(to));
    if (const DataNode* conditions = j.find("conditions")) {
        std::string at = member(place, "conditions");
        const DataNode::Items& conditionsList = conditions->items(at);
        for (size_t i = 0; i < conditionsList.size(); ++i)
            t.conditions.push_back(readCondition(conditionsList[i], element(at, i), c));
    }
    if (const DataNode* v = j.find("hasExitTime")) t.hasExitTime = v->boolean(member(place, "hasExitTime"));
    if (const DataNode* v = j.find("exitTime")) {
        t.exitTime = number(*v, member(place, "exitTime"));
        if (t.exitTime < 0) v->fail(member(place, "exitTime"), "the exit time must not be negative");
        if (!t.hasExitTime) v->fail(member(place, "exitTime"), "an exit time needs \"hasExitTime\": true");
    }
    if (t.conditions.empty() && !t.hasExitTime)
        j.fail(place, "a transition needs conditions or an exit time (otherwise it would fire every frame)");
    return t;
}

int clipIndex(AnimatorController& c, const DataNode& j, const std::string& place) {
    std::string path = clipPath(j.text(place));
    std::shared_ptr<AnimationClip> clip = Engine::current().resources().load<AnimationClip>(path);
    if (!clip) j.fail(place, "clip " + inQuotes(path) + " could not be loaded");
    for (size_t i = 0; i < c.clips.size(); ++i)
        if (c.clips[i] == clip) return static_cast<int>(i);
    c.clips.push_back(clip);
    return static_cast<int>(c.clips.size() - 1);
}

AnimatorLayer readLayer(const DataNode& j, const std::string& place, AnimatorController& c) {
    j.expectOnly({"name", "weight", "defaultState", "states", "anyState"}, place);
    AnimatorLayer layer;
    layer.name = j.at("name", place).text(member(place, "name"));
    if (const DataNode* w = j.find("weight")) {
        layer.weight = number(*w, member(place, "weight"));
        if (layer.weight < 0 || layer.weight > 1)
            w->fail(member(place, "weight"), "the weight must lie from 0 to 1");
    }
    std::string statesPlace = member(place, "states");
    const DataNode::Items& states = j.at("states", place).items(statesPlace);
    if (states.empty()) j.at("states", place).fail(statesPlace, "a layer needs at least one state");
    // Names first, so that transitions can point at states further down.
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = element(statesPlace, i);
        states[i].expectOnly({"name", "clip", "speed", "speedParameter", "loop", "transitions"}, at);
        AnimatorState s;
        s.name = states[i].at("name", at).text(member(at, "name"));
        for (const AnimatorState& other : layer.states)
            if (other.name == s.name)
                states[i].at("name", at).fail(member(at, "name"), "a second state named " + inQuotes(s.name));
        s.shortHash = Animator::stringToHash(s.name);
        s.fullHash = Animator::stringToHash(layer.name + "." + s.name);
        layer.states.push_back(std::move(s));
    }
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = element(statesPlace, i);
        const DataNode& sj = states[i];
        AnimatorState& s = layer.states[i];
        s.clip = clipIndex(c, sj.at("clip", at), member(at, "clip"));
        s.loop = c.clips[s.clip]->loop;
        if (const DataNode* v = sj.find("loop")) s.loop = v->boolean(member(at, "loop"));
        if (const DataNode* v = sj.find("speed")) s.speed = number(*v, member(at, "speed"));
        if (const DataNode* v = sj.find("speedParameter")) {
            std::string name = v->text(member(at, "speedParameter"));
            s.speedParameter = c.parameterIndex(name);
            if (s.speedParameter < 0)
                v->fail(member(at, "speedParameter"), "unknown parameter " + inQuotes(name));
            if (c.parameters[s.speedParameter].type != ParameterType::Float)
                v->fail(member(at, "speedParameter"),
                        "the speed parameter " + inQuotes(name) + " must be a float");
        }
        if (const DataNode* ts = sj.find("transitions")) {
            std::string tp = member(at, "transitions");
            const DataNode::Items& tsList = ts->items(tp);
            for (size_t k = 0; k < tsList.size(); ++k)
                s.transitions.push_back(readTransition(tsList[k], element(tp, k), c, layer.states));
        }
    }
    if (const DataNode* any = j.find("anyState")) {
        std::string ap = member(place, "anyState");
        const DataNode::Items& anyList = any->items(ap);
        for (size_t k = 0; k < anyList.size(); ++k)
            layer.anyState.push_back(readTransition(anyList[k], element(ap, k), c, layer.states));
    }
    std::string def = j.at("defaultState", place).text(member(place, "defaultState"));
    auto it = std::find_if(layer.states.begin(), layer.states.end(),
                           [&](const AnimatorState& s) { return s.name == def; });
    if (it == layer.states.end())
        j.at("defaultState", place).fail(member(place, "defaultState"), "unknown state " + inQuotes(def));
    layer.defaultState = static_cast<int>(it - layer.states.begin());
    return layer;
}

std::shared_ptr<AnimatorController> parseController(const std::string& path, const DataNode& doc) {
    doc.expectOnly({"parameters", "layers"}, "(top)");
    auto c = std::make_shared<AnimatorController>();
    c->name = stem(path, kControllerExtension);
    if (const DataNode* params = doc.find("parameters")) {
        const DataNode::Items& paramsList = params->items("parameters");
        for (size_t i = 0; i < paramsList.size(); ++i) {
            AnimatorParameter p = readParameter(paramsList[i], element("parameters", i));
            if (c->parameterIndex(p.name) >= 0)
                paramsList[i].fail(element("parameters", i), "a second parameter named " + inQuotes(p.name));
            c->parameters.push_back(std::move(p));
        }
    }
    const DataNode::Items& layers = doc.at("layers", "(top)").items("layers");
    if (layers.empty()) doc.at("layers", "(top)").fail("layers", "a controller needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i)
        c->layers.push_back(readLayer(layers[i], element("layers", i), *c));
    return c;
}

template <class T>
std::shared_ptr<T> loadFile(const std::string& path,
                            std::shared_ptr<T> (*parse)(const std::string&, const DataNode&)) {
    std::optional<DataDocument> doc = readAnimationFile(path);
    if (!doc) return nullptr;
    try {
        return parse(path, doc->root);
    } catch (const DataError& e) {
        log::error(e.what());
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

bool AnimatorController::hasState(std::string_view n) const {
    for (const AnimatorLayer& layer : layers)
        for (const AnimatorState& state : layer.states)
            if (state.name == n) return true;
    return false;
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
