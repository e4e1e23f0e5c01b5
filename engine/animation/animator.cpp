// The Animator component and the animation system that advances animators each frame.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {

// Curves only ever write plain values, which never name other objects.
class NoReferences : public FieldContext {
  public:
    // Throwing FieldError lets applyCurves turn a curve that tries to set a reference into a
    // warning, so the remaining curves still run.
    GameObject* object(const std::string&) override {
        throw FieldError("animation curves cannot set references");
    }
    Component* component(const std::string&) override {
        throw FieldError("animation curves cannot set references");
    }
};

// Rounding in normalised-time arithmetic must not make an event at the entry time look earlier than it.
constexpr double kTimeEpsilon = 1e-6;

// Maps unbounded playback time into the clip. With length 2, a looping time of 5 gives 1, while a
// non-looping 5 stays at the end, 2.
double clipTime(double time, const AnimationClip& clip, bool loop) {
    double length = clip.length;
    if (loop) {
        double t = std::fmod(time, length);
        // fmod keeps the sign of its first operand, so backward playback needs a shift: -0.5 in a
        // clip of length 2 becomes 1.5.
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0, length);
}

// Returns a reference into v, so writing through the result changes the caller's vector. Indexes
// other than 0 and 1 select z.
float& axis(Vec3& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Full weight returns the target itself rather than a rounded sum. Otherwise it interpolates: from
// 2 towards 10 at weight 0.25 gives 4.
float blend(float current, float target, float weight) {
    return weight >= 1 ? target : current + (target - current) * weight;
}

}  // namespace

// ---- Queries
// --------------------------------------------------------------------------------------------------

int Animator::stringToHash(std::string_view text) {
    // 32-bit FNV-1a: xor first, then multiply, with unsigned wraparound as part of the algorithm.
    // The result must agree with the shortHash and fullHash values it is compared against.
    uint32_t h = 2166136261u;
    // Reading as unsigned char keeps bytes of 0x80 and above from being sign-extended before the
    // xor.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorStateInfo::isName(std::string_view n) const {
    // An empty name marks the default info returned when there was no controller or no such layer,
    // and it must match nothing.
    if (name.empty()) return false;
    int h = Animator::stringToHash(n);
    return h == shortNameHash || h == fullPathHash;
}

std::string Animator::who() const {
    return "Animator on \"" + gameObject().name + "\"";
}

const std::string& Animator::controllerName() const {
    static const std::string none;
    return controller_ ? controller_->name : none;
}

// Errors yield a default-constructed info, which isName never matches. A missing controller does
// so silently, while a bad layer index is also logged.
AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_) return info;
    if (layer < 0 || layer >= layerCount()) {
        log::error("{0}: no layer {1} in controller {2}", who(), layer, controller_->name);
        return info;
    }
    const AnimatorState& s = controller_->layers[layer].states[layers_[layer].state];
    const AnimationClip& clip = *controller_->clips[s.clip];
    info.name = s.name;
    info.shortNameHash = s.shortHash;
    info.fullPathHash = s.fullHash;
    // The sign is dropped because backward playback takes just as long. A 2 second clip at rate -2
    // reports length 1, and a rate of 0 falls back to the clip's own length instead of dividing by
    // zero. The animator-wide speed is not included.
    float stateRate = std::fabs(stateSpeed(s));
    info.length = stateRate > 0 ? clip.length / stateRate : clip.length;
    // Not wrapped for loops: time 5 in a clip of length 2 reports 2.5, meaning two full passes and
    // half of the third.
    info.normalizedTime = static_cast<float>(layers_[layer].time / clip.length);
    info.loop = s.loop;
    return info;
}

// The search does not stop at a hit, so the last clip wins when names repeat. The pointer is owned
// by the controller and is valid only while that controller is alive.
const AnimationClip* Animator::findClip(std::string_view clipName) const {
    const AnimationClip* found = nullptr;
    if (controller_)
        for (const auto& clip : controller_->clips)
            if (clip->name == clipName) found = clip.get();
    return found;
}

float Animator::clipLength(std::string_view clipName) const {
    if (!controller_) {
        log::error("{0}: no controller, so no clip \"{1}\"", who(), clipName);
        return 0;
    }
    const AnimationClip* found = findClip(clipName);
    if (!found) {
        log::error("{0}: controller {1} has no clip \"{2}\"", who(), controller_->name, clipName);
        return 0;
    }
    return found->length;
}

// ---- Controller and parameters ---------------------------------------------------------------------------

void Animator::setController(std::string_view requested) {
    // Copy first: the caller may pass a view of controllerPath_ itself.
    const std::string path(requested);
    // The path is kept even when loading fails, so awake can try again while controller_ is still
    // null.
    controllerPath_ = path;
    controller_.reset();
    parameters_.clear();
    layers_.clear();
    // Bindings hold pointers to curves inside the old controller's clips, so they must be dropped
    // together with it.
    bindings_.clear();
    bound_.clear();
    if (path.empty()) return;
    std::shared_ptr<const AnimatorController> c =
        Engine::current().resources().load<AnimatorController>(engine::controllerPath(path));
    if (!c) {
        log::error("{0}: controller \"{1}\" could not be loaded; the animator stays idle", who(), path);
        return;
    }
    controller_ = std::move(c);
    // Values are stored in the controller's parameter order, because conditions and speed
    // parameters address both lists by the same index.
    for (const AnimatorParameter& p : controller_->parameters)
        parameters_.push_back({p.floatValue, p.intValue, p.boolValue});
    // Each layer starts in its default state. layers_ runs parallel to controller_->layers.
    for (const AnimatorLayer& layer : controller_->layers) layers_.push_back({layer.defaultState});
    // One slot per clip, filled by bindings() when a clip is first applied.
    bindings_.resize(controller_->clips.size());
    bound_.assign(controller_->clips.size(), 0);
}

// Finds a runtime value by name after checking its declared type, and warns and returns null on a
// mismatch. The pointer refers into parameters_, so it must not be kept across setController.
const Animator::Parameter* Animator::parameter(std::string_view name, ParameterType type,
                                               const char* what) const {
    if (!controller_) {
        log::warning("{0}: no controller, so no parameter \"{1}\"", who(), name);
        return nullptr;
    }
    int i = controller_->parameterIndex(name);
    if (i < 0) {
        log::warning("{0}: controller {1} has no parameter \"{2}\"", who(), controller_->name, name);
        return nullptr;
    }
    ParameterType actual = controller_->parameters[i].type;
    // A trigger is stored in the same bool, so it may be read as one. The reverse does not hold:
    // asking for a Trigger and finding a Bool fails.
    bool boolLike = type == ParameterType::Bool && actual == ParameterType::Trigger;
    if (actual != type && !boolLike) {
        log::warning("{0}: parameter \"{1}\" of controller {2} is not a {3}", who(), name, controller_->name,
                     what);
        return nullptr;
    }
    return &parameters_[i];
}

Animator::Parameter* Animator::parameter(std::string_view name, ParameterType type, const char* what) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting the const away is valid because this animator is itself non-const.
    return const_cast<Parameter*>(std::as_const(*this).parameter(name, type, what));
}

void Animator::setFloat(std::string_view name, float value) {
    if (Parameter* p = parameter(name, ParameterType::Float, "float")) p->f = value;
}
void Animator::setInt(std::string_view name, int value) {
    if (Parameter* p = parameter(name, ParameterType::Int, "int")) p->i = value;
}
void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = parameter(name, ParameterType::Bool, "bool")) {
        // The lookup lets triggers through for getBool, so writing needs this second check on the
        // declared type.
        if (controller_->parameters[controller_->parameterIndex(name)].type == ParameterType::Bool)
            p->b = value;
        else
            log::warning("{0}: parameter \"{1}\" is a trigger: use setTrigger", who(), name);
    }
}
void Animator::setTrigger(std::string_view name) {
    // The flag stays up until a transition with a Trigger condition on it is taken in advance, or
    // resetTrigger clears it.
    if (Parameter* p = parameter(name, ParameterType::Trigger, "trigger")) p->b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = parameter(name, ParameterType::Trigger, "trigger")) p->b = false;
}
float Animator::getFloat(std::string_view name) const {
    const Parameter* p = parameter(name, ParameterType::Float, "float");
    return p ? p->f : 0;
}
int Animator::getInt(std::string_view name) const {
    const Parameter* p = parameter(name, ParameterType::Int, "int");
    return p ? p->i : 0;
}
bool Animator::getBool(std::string_view name) const {
    const Parameter* p = parameter(name, ParameterType::Bool, "bool");
    return p && p->b;
}

// ---- Playing ----------------------------------------------------------------------------------------------

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    // The predicate compares the short name only; the hash overload also accepts the hash of the
    // full path.
    playMatching(
        layer, normalizedTime, [&](const AnimatorState& s) { return s.name == stateName; },
        "\"" + std::string(stateName) + "\"");
}

void Animator::play(int stateHash, int layer, float normalizedTime) {
    playMatching(
        layer, normalizedTime,
        [&](const AnimatorState& s) { return s.shortHash == stateHash || s.fullHash == stateHash; },
        "with hash " + std::to_string(stateHash));
}

bool Animator::hasState(std::string_view stateName) const {
    return controller_ && controller_->hasState(stateName);
}

// Layer -1 searches the layers in order and plays only the first match, leaving the other layers
// as they were. Any other value restricts the search to that layer.
void Animator::playMatching(int layer, float normalizedTime,
                            const std::function<bool(const AnimatorState&)>& match, const std::string& what) {
    if (!controller_) {
        log::error("{0}: cannot play the state {1} without a controller", who(), what);
        return;
    }
    if (layer < -1 || layer >= layerCount()) {
        log::error("{0}: cannot play the state {1}: no layer {2} in controller {3}", who(), what, layer,
                   controller_->name);
        return;
    }
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? layerCount() - 1 : layer;
    for (int li = first; li <= last; ++li) {
        const auto& states = controller_->layers[li].states;
        for (size_t si = 0; si < states.size(); ++si) {
            if (match(states[si])) {
                playState(li, static_cast<int>(si), normalizedTime);
                return;
            }
        }
    }
    log::error("{0}: controller {1} has no state {2}{3}", who(), controller_->name, what,
               layer < 0 ? std::string() : " in layer " + std::to_string(layer));
}

// Both indexes must already be valid. The time is not limited to the clip, so a normalizedTime
// above 1 is kept.
void Animator::playState(int layer, int state, float normalizedTime) {
    LayerPlayback& run = layers_[layer];
    run.state = state;
    const AnimatorState& s = controller_->layers[layer].states[state];
    // Playback time is kept in clip seconds: 0.5 in a clip of length 2 starts at 1.0.
    run.time = static_cast<double>(normalizedTime) * controller_->clips[s.clip]->length;
    // The next advance shows the starting pose without moving time. includeStart survives that
    // held frame, so an event exactly at the start is collected on the first frame that moves
    // forward.
    run.holdOnce = true;
    run.includeStart = true;
}

// A negative speedParameter means there is none. Otherwise the parameter multiplies the fixed
// speed, so its value can pause the state with 0 or reverse it.
float Animator::stateSpeed(const AnimatorState& s) const {
    return s.speedParameter < 0 ? s.speed : s.speed * parameters_[s.speedParameter].f;
}

// All conditions must hold, and an empty list holds at once, leaving only the exit time to gate
// the transition. Nothing is changed here; triggers are consumed in advance, once a transition has
// been chosen.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter& p = parameters_[c.parameter];
        bool isFloat = controller_->parameters[c.parameter].type == ParameterType::Float;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::Greater:
                // Int parameters compare against the separate integer threshold, so no value
                // passes through float.
                holds = isFloat ? p.f > c.threshold : p.i > c.intThreshold;
                break;
            case ConditionMode::Less:
                holds = isFloat ? p.f < c.threshold : p.i < c.intThreshold;
                break;
            case ConditionMode::Equals:
                holds = p.i == c.intThreshold;
                break;
            case ConditionMode::NotEquals:
                holds = p.i != c.intThreshold;
                break;
            case ConditionMode::True:
            case ConditionMode::Trigger:
                holds = p.b;
                break;
            case ConditionMode::False:
                holds = !p.b;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Returns the first ready transition, with the any-state ones tried before the state's own, so
// order in the lists is priority. Null means stay. The interval from prev to run.time is what this
// frame played.
const AnimatorTransition* Animator::chooseTransition(const AnimatorLayer& layer, const LayerPlayback& run,
                                                     double prev) const {
    const AnimatorState& s = layer.states[run.state];
    double length = controller_->clips[s.clip]->length;
    // Both ends are in clip lengths, the unit of exitTime, and keep counting up across loops.
    double from = prev / length, to = run.time / length;
    auto ready = [&](const AnimatorTransition& t) {
        if (t.hasExitTime) {
            // In a looping state an exit time below 1 comes round on every pass, so it counts only
            // in the frame that crosses it. A held, paused or reversed frame crosses nothing.
            if (s.loop && t.exitTime < 1) {
                if (to <= from) return false;
                // Finds the first pass whose exit point lies after from. With exitTime 0.75, from
                // 2.7 and to 2.8, floor(1.95) + 1 gives pass 2, and 2.75 is inside the frame.
                // Starting at exactly 2.75 gives pass 3, so one crossing is not used twice. The
                // max keeps passes before the start out.
                double loop = std::max(0.0, std::floor(from - t.exitTime) + 1);
                // Rounding in the subtraction can still land on or before from; moving one pass on
                // keeps the crossing strictly after it.
                if (loop + t.exitTime <= from) loop += 1;
                if (loop + t.exitTime > to) return false;
            } else if (to < t.exitTime) {
                return false;
            }
        }
        return conditionsHold(t);
    };
    for (const AnimatorTransition& t : layer.anyState)
        if (ready(t)) return &t;
    for (const AnimatorTransition& t : s.transitions)
        if (ready(t)) return &t;
    return nullptr;
}

// ---- Advancing
// ------------------------------------------------------------------------------------------------

void Animator::collectEvents(const AnimationClip& clip, bool loop, double from, double to,
                             bool includeStart) {
    if (clip.events.empty()) return;
    auto passed = [&](double at) {
        // includeStart closes the lower end for a state just entered, with a small tolerance for
        // rounding.
        return (at > from || (includeStart && at >= from - kTimeEpsilon)) && at <= to;
    };
    if (!loop) {
        for (const AnimationEvent& e : clip.events)
            if (passed(e.time)) pending_.push_back(&e);
        return;
    }
    double length = clip.length;
    // Each pass shifts the events by a whole clip length, so a long frame can fire one event
    // several times. With length 2, from 1.9 to 4.1 covers passes 0 to 2: an event at 0.5 fires
    // once, at 2.5, and one at 0 fires twice, at 2 and 4.
    for (double pass = std::floor(from / length); pass <= std::floor(to / length); pass += 1)
        for (const AnimationEvent& e : clip.events)
            if (passed(pass * length + e.time)) pending_.push_back(&e);
}

// Resolves a clip's curves to objects and components on first use and caches the result until
// setController. Curves that find no target are left out, and objects added later are not picked
// up.
const std::vector<Animator::Binding>& Animator::bindings(int clipIndex) {
    std::vector<Binding>& out = bindings_[clipIndex];
    if (bound_[clipIndex]) return out;
    // Marked separately because an empty list is a valid result; testing for emptiness would
    // repeat the search and its warnings each frame.
    bound_[clipIndex] = 1;
    const AnimationClip& clip = *controller_->clips[clipIndex];
    for (const AnimationCurve& curve : clip.curves) {
        // An empty path means the animator's own object.
        GameObject* target = &gameObject();
        if (!curve.path.empty()) {
            Transform* t = transform().find(curve.path);
            if (!t) {
                log::warning("{0}: clip {1} animates \"{2}\" but there is no object \"{3}\" below it", who(),
                             clip.path, curve.property, curve.path);
                continue;
            }
            target = &t->gameObject();
        }
        Component* component = nullptr;
        if (!curve.componentType.empty()) {
            component = target->componentByTypeName(curve.componentType);
            if (!component) {
                log::warning("{0}: clip {1} animates \"{2}\" but \"{3}\" has no {4}", who(), clip.path,
                             curve.property, target->name, curve.componentType);
                continue;
            }
        }
        out.push_back({&curve, target, component});
    }
    return out;
}

// Writes one state's pose at the given time. Partial weights blend with the value currently on the
// target, so layers must be applied in order: a later one mixes over what an earlier one wrote
// this frame.
void Animator::applyCurves(const AnimatorLayer& layer, const AnimatorState& state, double time) {
    if (layer.weight <= 0) return;
    static NoReferences noReferences;
    const AnimationClip& clip = *controller_->clips[state.clip];
    const float t = static_cast<float>(clipTime(time, clip, state.loop));
    const float w = layer.weight;
    for (const Binding& b : bindings(state.clip)) {
        GameObject* o = b.object.get();
        // The cached target may have been destroyed since it was bound.
        if (!o) continue;
        const AnimationCurve& c = *b.curve;
        Transform& tr = o->transform();
        switch (c.target) {
            case CurveTarget::PositionX:
            case CurveTarget::PositionY:
            case CurveTarget::PositionZ: {
                Vec3 p = tr.position();
                // The subtraction yields 0, 1 or 2 and relies on the X, Y and Z enumerators being
                // consecutive. The whole vector is read and written back, so the other two axes
                // keep their values.
                float& v = axis(p, static_cast<int>(c.target) - static_cast<int>(CurveTarget::PositionX));
                v = blend(v, c.sample(t), w);
                tr.setPosition(p);
                break;
            }
            case CurveTarget::LocalPositionX:
            case CurveTarget::LocalPositionY:
            case CurveTarget::LocalPositionZ: {
                Vec3 p = tr.localPosition();
                float& v =
                    axis(p, static_cast<int>(c.target) - static_cast<int>(CurveTarget::LocalPositionX));
                v = blend(v, c.sample(t), w);
                tr.setLocalPosition(p);
                break;
            }
            case CurveTarget::Rotation:
                tr.setLocalRotation(blend(tr.localRotation(), c.sample(t), w));
                break;
            case CurveTarget::ScaleX:
            case CurveTarget::ScaleY:
            case CurveTarget::ScaleZ: {
                Vec3 s = tr.localScale();
                float& v = axis(s, static_cast<int>(c.target) - static_cast<int>(CurveTarget::ScaleX));
                v = blend(v, c.sample(t), w);
                tr.setLocalScale(s);
                break;
            }
            case CurveTarget::Active:
                // On/off values cannot be blended, so a sample of 0.5 or more means on, whatever
                // the layer weight.
                o->setActive(c.sample(t) >= 0.5f);
                break;
            case CurveTarget::Enabled:
                if (Component* comp = b.component.get()) comp->setEnabled(c.sample(t) >= 0.5f);
                break;
            case CurveTarget::Field:
            case CurveTarget::ColorChannel: {
                Component* comp = b.component.get();
                if (!comp) break;
                try {
                    if (c.target == CurveTarget::ColorChannel) {
                        // The field is set as a whole, so the current colour is fetched, one
                        // channel replaced and the array written back. Several channel curves on
                        // one field therefore build on each other.
                        Value::Array rgba = c.field->get(*comp).asArray();
                        float channel = static_cast<float>(rgba[c.channel].asNumber());
                        rgba[c.channel] = Value(blend(channel, c.sample(t), w));
                        c.field->read(*comp, Value(std::move(rgba)), noReferences);
                    } else if (c.numeric) {
                        float v = c.sample(t);
                        // The current value is read only when it contributes to the blend.
                        if (w < 1) v = blend(static_cast<float>(c.field->get(*comp).asNumber()), v, w);
                        c.field->read(*comp, Value(v), noReferences);
                    } else {
                        // Non-numeric values step from key to key and ignore partial weights.
                        c.field->read(*comp, c.values[c.keyAt(t)], noReferences);
                    }
                } catch (const FieldError& e) {
                    // A failing field costs only its own curve; the loop goes on with the next
                    // one.
                    log::warning("{0}: clip {1} cannot set \"{2}\": {3}", who(), clip.path, c.property,
                                 e.what());
                }
                break;
            }
        }
    }
}

// Per layer: move time, collect events, take at most one transition, write the pose. Events are
// fired after all layers are done, because a handler may call play or setController and change the
// layers_ being walked.
void Animator::advance(float dt) {
    if (!controller_) return;
    // An event may swap the controller; the data this frame walks must outlive that.
    std::shared_ptr<const AnimatorController> keep = controller_;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayer& layer = keep->layers[li];
        LayerPlayback& run = layers_[li];
        const AnimatorState* state = &layer.states[run.state];
        // The time before the move is needed twice, as the lower end for events and for exit
        // times.
        const double prev = run.time;
        if (run.holdOnce)
            run.holdOnce = false;
        else
            run.time += static_cast<double>(dt) * speed * stateSpeed(*state);
        // Only forward movement collects events, so paused and backward playback fire none.
        // Collecting before the transition is chosen lets the old state's events up to this moment
        // still fire.
        if (run.time > prev) {
            collectEvents(*keep->clips[state->clip], state->loop, prev, run.time, run.includeStart);
            run.includeStart = false;
        }
        if (const AnimatorTransition* t = chooseTransition(layer, run, prev)) {
            // Only the transition actually taken uses up its triggers. This happens inside the
            // layer loop, so a later layer waiting on the same trigger no longer sees it this
            // frame.
            for (const AnimatorCondition& c : t->conditions)
                if (c.mode == ConditionMode::Trigger) parameters_[c.parameter].b = false;
            // The old state's last pose is written before switching, so properties the new clip
            // does not animate are left at the point reached. The new state's pose then goes on
            // top.
            applyCurves(layer, *state, run.time);
            run.state = t->target;
            // The new state starts at its beginning; time the old state ran past its exit point is
            // not carried over.
            run.time = 0;
            run.includeStart = true;
            state = &layer.states[run.state];
        }
        applyCurves(layer, *state, run.time);
    }
    fireEvents();
}

// Handlers can run arbitrary code, including destroying this animator or its object, so the
// function works from locals and handles and rechecks them as it goes.
void Animator::fireEvents() {
    if (pending_.empty()) return;
    std::vector<const AnimationEvent*> events;
    // Taking the list out first means handlers that queue new events cannot disturb the loop.
    events.swap(pending_);
    Handle<Component> self(this);
    Handle<GameObject> owner(&gameObject());
    std::vector<Handle<Component>> receivers;
    // A snapshot of the components: ones added by a handler get no events from this batch, and
    // destroyed ones turn into empty handles.
    for (auto& c : gameObject().components()) receivers.emplace_back(c.get());
    for (const AnimationEvent* e : events) {
        GameObject* o = owner.get();
        // With the owner gone, the remaining events have nobody to receive them.
        if (!o) return;
        CallArg withObject;
        if (e->hasObject) {
            withObject = e->arg;
            // An empty path names the animator's own object. When nothing is found the event is
            // still sent, with the object value copied from its argument.
            Transform* t = e->objectPath.empty() ? &o->transform() : o->transform().find(e->objectPath);
            if (t)
                withObject.objectValue = &t->gameObject();
            else
                log::warning("Animator on \"{0}\": event {1} names no object \"{2}\"", o->name, e->method,
                             e->objectPath);
        }
        bool received = false;
        for (auto& h : receivers)
            if (Component* c = h.get())
                received |= Registry::instance().call(*c, e->method, e->hasObject ? withObject : e->arg);
        if (!received)
            log::warning("Animator on \"{0}\": no component has a method {1} for the event", o->name,
                         e->method);
    }
    // self must be tested first, since pending_ is a member and may no longer exist. If a handler
    // queued new events, they are kept and the old buffer is dropped.
    if (self && pending_.empty()) {
        events.clear();
        pending_.swap(events);  // keeps the buffer for the next frame
    }
}

// ---- Lifecycle
// ------------------------------------------------------------------------------------------------

void Animator::awake() {
    // Loads the path filled in through reflection, but leaves a controller set earlier alone,
    // along with its parameters and playback state.
    if (!controllerPath_.empty() && !controller_) setController(controllerPath_);
}

void Animator::onEnable() {
    if (auto* system = Engine::current().system<AnimatorSystem>()) system->add(*this);
}

void Animator::onDisable() {
    if (auto* system = Engine::current().system<AnimatorSystem>()) system->remove(*this);
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    // The path is exposed rather than the loaded controller; writing the field loads nothing until
    // awake or setController runs.
    t.field("controller", &Animator::controllerPath_)
        .field("speed", &Animator::speed)
        .field("updateInRealTime", &Animator::updateInRealTime);
}

// ---- The system
// -----------------------------------------------------------------------------------------------

void AnimatorSystem::animate(float dt) {
    const float realDt = engine().time().unscaledDeltaTime();
    animating_ = true;
    // Indexing up to a fixed count also stays valid if add makes the vector reallocate during the
    // loop.
    const size_t count = animators_.size();  // animators enabled by an event start next frame
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i].get()) a->advance(a->updateInRealTime ? realDt : dt);
    animating_ = false;
    // Clears the slots emptied by remove during the loop, and those of animators destroyed without
    // being removed.
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
}

// Does not look for an existing entry, so calls must be paired with remove; a second entry would
// advance the animator twice per frame.
void AnimatorSystem::add(Animator& a) {
    animators_.emplace_back(&a);
}

void AnimatorSystem::remove(Animator& a) {
    auto it = std::find_if(animators_.begin(), animators_.end(),
                           [&](const Handle<Animator>& h) { return h.get() == &a; });
    if (it == animators_.end()) return;
    // Erasing during animate would shift later entries and skip one. If the first of three
    // disables the second, its slot is only emptied and the third is still reached at index 2.
    if (animating_)
        it->reset();
    else
        animators_.erase(it);
}

namespace {
RegisterSystem<AnimatorSystem> registerAnimatorSystem;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::Animator, "Animator")
