/*
 * Reads animator controllers from JSON and plays them on a game object. ControllerReader checks a
 * file and gathers errors with their paths; FromJson hands back a filled controller only when
 * there were none, which lets the playing code use state and parameter indices unchecked. OnCreate
 * loads the asset and sets up the layers. Each OnUpdate then advances the layers, fires the events
 * passed, tries transitions, and sums the layer poses into one that replaces the pose applied
 * before. Parameters of every type are kept as floats in `values`, in the order of
 * asset->parameters.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <unordered_map>

#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/render/render.h"
#include "platform/scene/assets.h"

namespace pf {

// ---- controller asset ----

namespace {

const char* ParameterTypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Collects problems with their JSON path while reading one controller file.
class ControllerReader {
public:
    explicit ControllerReader(std::vector<std::string>& errors) : errors(errors), first(errors.size()) {}

    // A broken file of thousands of entries says so in a bounded number of lines.
    static constexpr size_t kMaxErrors = 50;
    // The limit counts from `first`: with 3 errors already in the list it may grow to 53 lines,
    // and the next error is just counted. The list has grown by then, so FromJson still sees that
    // the file is bad.
    void Error(const std::string& path, const std::string& what) {
        if (errors.size() - first < kMaxErrors) {
            errors.push_back(path + ": " + what);
        } else {
            ++suppressed;
        }
    }
    // The line that counts the errors not shown; call once at the end.
    void Summarise() {
        if (suppressed > 0) {
            errors.push_back("controller: " + std::to_string(suppressed) + " more error(s) not shown");
        }
    }

    // False just when `v` is no object, which tells the caller to skip the entry. An unknown key
    // is reported but reading goes on, so that one run shows as many problems as it can; the error
    // still makes FromJson refuse the whole file.
    bool Object(const Json& v, const std::string& path, std::initializer_list<const char*> keys) {
        if (!v.is_object()) {
            Error(path, "expected an object");
            return false;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            if (IsCommentKey(k)) {
                continue;
            }
            if (std::none_of(keys.begin(), keys.end(), [&](const char* allowed) { return k == allowed; })) {
                Error(path, "unknown key \"" + k + "\"");
            }
        }
        return true;
    }

    // Lists are optional: a missing key gives nullptr without an error, a value of another type
    // gives nullptr with one. The result points into `obj`, so it must not outlive it.
    const Json* List(const Json& obj, const char* key, const std::string& path) {
        if (!obj.contains(key)) {
            return nullptr;
        }
        const Json& v = obj[key];
        if (!v.is_array()) {
            Error(path + "." + key, "expected a list");
            return nullptr;
        }
        return &v;
    }

    // A missing key or a wrong type leaves `out` as it was, so the initial value of the caller's
    // field serves as the default.
    void Number(const Json& obj, const char* key, const std::string& path, float& out) {
        if (!obj.contains(key)) {
            return;
        }
        if (!obj[key].is_number()) {
            Error(path + "." + key, "expected a number, got " + QuoteJson(obj[key]));
            return;
        }
        out = obj[key].get<float>();
    }

    void Bool(const Json& obj, const char* key, const std::string& path, bool& out) {
        if (!obj.contains(key)) {
            return;
        }
        if (!obj[key].is_boolean()) {
            Error(path + "." + key, "expected true or false, got " + QuoteJson(obj[key]));
            return;
        }
        out = obj[key].get<bool>();
    }

    bool Name(const Json& obj, const std::string& path, std::string& out) {
        if (!obj.contains("name") || !obj["name"].is_string() || obj["name"].get<std::string>().empty()) {
            Error(path + ".name", "expected a non-empty name");
            return false;
        }
        out = obj["name"].get<std::string>();
        return true;
    }

    // The Value overloads let Track read each kind of track with the same code. They return false
    // without reporting, because the caller knows the path of the entry.
    bool Value(const Json& v, Vector3& out) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            return false;
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }
    bool Value(const Json& v, bool& out) {
        if (!v.is_boolean()) {
            return false;
        }
        out = v.get<bool>();
        return true;
    }
    bool Value(const Json& v, Color& out) {
        if (v.is_string()) {
            auto c = Color::Parse(v.get<std::string>());
            if (c) {
                out = *c;
            }
            return c.has_value();
        }
        if (!v.is_array() || v.size() != 4) {
            return false;
        }
        for (const auto& x : v) {
            if (!x.is_number()) {
                return false;
            }
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        return true;
    }

    // Reads [time, value] pairs into keys with strictly increasing times. SampleTrack depends on
    // that order and divides by the gap between neighbours, so two keys at the same time would
    // mean a division by zero.
    template <class V>
    void Track(const Json& state, const char* key, const std::string& path, float length,
               std::vector<TrackKey<V>>& out) {
        const Json* list = List(state, key, path);
        if (!list) {
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = path + "." + key + "[" + std::to_string(i) + "]";
            const Json& k = (*list)[i];
            TrackKey<V> key{};
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !Value(k[1], key.value)) {
                Error(at, "expected [time, value], got " + QuoteJson(k));
                continue;
            }
            key.time = k[0].get<float>();
            // The time is compared with the last accepted key, as refused ones are not added: with
            // length 2, the times 0, 5, 1 give one error, for 5.
            if (key.time < 0.f || key.time > length || (!out.empty() && key.time <= out.back().time)) {
                Error(at, "times must increase within 0…length (" + std::to_string(length) + ")");
                continue;
            }
            out.push_back(key);
        }
    }

    void State(const Json& j, const std::string& path, AnimatorState& out) {
        if (!Object(j, path,
                    {"name", "length", "loop", "speed", "position", "rotation", "scale", "visible", "color",
                     "events"})) {
            return;
        }
        Name(j, path, out.name);
        Number(j, "length", path, out.length);
        // Written as !(x > 0) so that NaN is refused too. The length must be positive because
        // playing divides by it. Going on with 1 lets the tracks and events still be checked,
        // though the file is already refused.
        if (!(out.length > 0.f) || !std::isfinite(out.length)) {
            Error(path + ".length", "expected a number > 0");
            out.length = 1.f;
        }
        Bool(j, "loop", path, out.loop);
        Number(j, "speed", path, out.speed);
        Track(j, "position", path, out.length, out.position);
        Track(j, "rotation", path, out.length, out.rotation);
        Track(j, "scale", path, out.length, out.scale);
        Track(j, "visible", path, out.length, out.visible);
        Track(j, "color", path, out.length, out.color);
        if (const Json* events = List(j, "events", path)) {
            for (size_t i = 0; i < events->size(); ++i) {
                const std::string at = path + ".events[" + std::to_string(i) + "]";
                const Json& e = (*events)[i];
                if (!Object(e, at, {"time", "method", "arg"})) {
                    continue;
                }
                AnimationEvent ev;
                Number(e, "time", at, ev.time);
                if (ev.time < 0.f || ev.time > out.length) {
                    Error(at + ".time", "expected a time within 0…length");
                }
                if (!e.contains("method") || !e["method"].is_string() ||
                    e["method"].get<std::string>().empty()) {
                    Error(at + ".method", "expected a method name");
                    continue;
                }
                ev.method = e["method"].get<std::string>();
                // A missing argument becomes null, which FireEvent passes as a default-made
                // ArgValue to a method with one parameter.
                ev.arg = e.value("arg", Json());
                if (!ev.arg.is_null() && !ev.arg.is_string() && !ev.arg.is_number() && !ev.arg.is_boolean()) {
                    Error(at + ".arg", "expected a string, number or bool");
                }
                out.events.push_back(std::move(ev));
            }
            // Advance fires events in list order, so the list must be sorted by time. The stable
            // sort keeps the file order of events that share a time: A and B, both at 0.5, fire as
            // A, then B.
            std::stable_sort(
                out.events.begin(), out.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
    }

    // A state of the layer being read, by name; -1 for "any" where allowed, -2 when unknown.
    int StateIndex(const Json& v, const std::string& path, bool allowAny) {
        if (!v.is_string()) {
            Error(path, "expected a state name");
            return -2;
        }
        const std::string name = v.get<std::string>();
        // Tested before the lookup, so in "from" the word means any state even if the layer has a
        // state of that name.
        if (allowAny && name == "any") {
            return -1;
        }
        if (auto it = stateIndex.find(name); it != stateIndex.end()) {
            return it->second;
        }
        Error(path, "unknown state \"" + name + "\"");
        return -2;
    }

    void Condition(const AnimatorController& c, const Json& j, const std::string& path,
                   AnimatorCondition& out) {
        if (!Object(j, path, {"parameter", "is", "greater", "less", "equals", "notEquals"})) {
            return;
        }
        // The name is turned into an index here, once, so that playing needs no lookup by name. A
        // trigger condition sets no operator below and keeps the one an AnimatorCondition starts
        // with.
        const std::string name = StringOr(j, "parameter");
        out.parameter = c.FindParameter(name);
        if (out.parameter < 0) {
            Error(path + ".parameter", "unknown parameter \"" + name + "\"");
            return;
        }
        const ParameterType type = c.parameters[static_cast<size_t>(out.parameter)].type;
        struct Op {
            const char* key;
            ConditionOp op;
            bool forFloat, forInt, forBool;
        };
        // The flags stand for float, int and bool, in that order: "greater" fits the first two,
        // "is" just the last. A trigger fits none of them, so an operator on a trigger is always
        // an error.
        static constexpr Op kOps[] = {{"is", ConditionOp::Is, false, false, true},
                                      {"greater", ConditionOp::Greater, true, true, false},
                                      {"less", ConditionOp::Less, true, true, false},
                                      {"equals", ConditionOp::Equals, false, true, false},
                                      {"notEquals", ConditionOp::NotEquals, false, true, false}};
        int found = 0;
        for (const Op& op : kOps) {
            if (!j.contains(op.key)) {
                continue;
            }
            ++found;
            const bool fits = (type == ParameterType::Float && op.forFloat) ||
                              (type == ParameterType::Int && op.forInt) ||
                              (type == ParameterType::Bool && op.forBool);
            const Json& v = j[op.key];
            if (!fits) {
                Error(path + "." + op.key,
                      std::string("does not apply to a ") + ParameterTypeName(type) + " parameter");
            } else if (type == ParameterType::Bool
                           ? !v.is_boolean()
                           : (type == ParameterType::Int ? !v.is_number_integer() : !v.is_number())) {
                Error(path + "." + op.key, "bad value " + QuoteJson(v));
            } else {
                out.op = op.op;
                // A bool becomes 1 or 0, the same form SetBool stores, so ConditionsHold can
                // compare plain floats for every type.
                out.value = type == ParameterType::Bool ? (v.get<bool>() ? 1.f : 0.f) : v.get<float>();
            }
        }
        if (type == ParameterType::Trigger ? found != 0 : found != 1) {
            Error(path, type == ParameterType::Trigger
                            ? "a trigger condition takes no operator"
                            : "expected exactly one of is / greater / less / equals / notEquals");
        }
    }

    void Layer(const AnimatorController& c, const Json& j, const std::string& path, AnimatorLayer& out) {
        if (!Object(j, path, {"name", "weight", "defaultState", "states", "transitions"})) {
            return;
        }
        Name(j, path, out.name);
        Number(j, "weight", path, out.weight);
        // Out-of-range weights are brought into range without an error: 1.5 is read as 1.
        out.weight = std::clamp(out.weight, 0.f, 1.f);
        // State names belong to one layer. Left uncleared, a name from the layer read before could
        // resolve to an index that means another state here, or none.
        stateIndex.clear();
        if (const Json* states = List(j, "states", path)) {
            // Sized up front so that the position in the file, in out.states and in stateIndex
            // stays the same, even for a state that had errors.
            out.states.resize(states->size());
            for (size_t i = 0; i < states->size(); ++i) {
                State((*states)[i], path + ".states[" + std::to_string(i) + "]", out.states[i]);
                if (!stateIndex.emplace(out.states[i].name, static_cast<int>(i)).second) {
                    Error(path + ".states[" + std::to_string(i) + "]",
                          "duplicate state \"" + out.states[i].name + "\"");
                }
            }
        }
        // The default state and the transitions look names up in stateIndex, so both have to come
        // after the states.
        if (j.contains("defaultState")) {
            out.defaultState = StateIndex(j["defaultState"], path + ".defaultState", false);
        }
        if (const Json* list = List(j, "transitions", path)) {
            for (size_t i = 0; i < list->size(); ++i) {
                const std::string at = path + ".transitions[" + std::to_string(i) + "]";
                const Json& t = (*list)[i];
                if (!Object(t, at, {"from", "to", "duration", "exitTime", "conditions"})) {
                    continue;
                }
                AnimatorTransition tr;
                tr.from = StateIndex(t.value("from", Json()), at + ".from", true);
                tr.to = StateIndex(t.value("to", Json()), at + ".to", false);
                Number(t, "duration", at, tr.duration);
                Number(t, "exitTime", at, tr.exitTime);
                if (const Json* conds = List(t, "conditions", at)) {
                    tr.conditions.resize(conds->size());
                    for (size_t k = 0; k < conds->size(); ++k) {
                        Condition(c, (*conds)[k], at + ".conditions[" + std::to_string(k) + "]",
                                  tr.conditions[k]);
                    }
                }
                // A transition with neither would be taken the first time it is tried. A negative
                // exitTime counts as none, as in TryTransitions.
                if (tr.conditions.empty() && tr.exitTime < 0.f) {
                    Error(at, "needs conditions or an exitTime");
                }
                out.transitions.push_back(std::move(tr));
            }
        }
    }

private:
    std::vector<std::string>& errors;
    size_t first;  // errors of other files before this one
    size_t suppressed = 0;
    std::unordered_map<std::string, int> stateIndex;  // of the layer being read
};

}  // namespace

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

AnimatorController AnimatorController::FromJson(const Json& json, std::vector<std::string>& errors) {
    AnimatorController c;
    ControllerReader r(errors);
    const size_t before = errors.size();
    if (!r.Object(json, "controller", {"parameters", "layers"})) {
        return c;
    }
    if (const Json* params = r.List(json, "parameters", "controller")) {
        for (size_t i = 0; i < params->size(); ++i) {
            const std::string at = "parameters[" + std::to_string(i) + "]";
            const Json& p = (*params)[i];
            if (!r.Object(p, at, {"name", "type", "default"})) {
                continue;
            }
            AnimatorParameter param;
            r.Name(p, at, param.name);
            const std::string type = StringOr(p, "type");
            static const std::map<std::string, ParameterType, std::less<>> kTypes = {
                {"float", ParameterType::Float},
                {"int", ParameterType::Int},
                {"bool", ParameterType::Bool},
                {"trigger", ParameterType::Trigger}};
            // With an unknown type the parameter keeps its initial type and is still added, so
            // conditions that use its name do not each report it as unknown.
            if (auto it = kTypes.find(type); it != kTypes.end()) {
                param.type = it->second;
            } else {
                r.Error(at + ".type", "expected float, int, bool or trigger");
            }
            // No branch accepts a trigger, so giving one a default is an error. An int parameter
            // takes whole numbers only: a default of 2 passes, 2.5 does not.
            if (p.contains("default")) {
                const Json& d = p["default"];
                if (param.type == ParameterType::Bool && d.is_boolean()) {
                    param.defaultValue = d.get<bool>() ? 1.f : 0.f;
                } else if ((param.type == ParameterType::Float && d.is_number()) ||
                           (param.type == ParameterType::Int && d.is_number_integer())) {
                    param.defaultValue = d.get<float>();
                } else {
                    r.Error(at + ".default", std::string("bad default for a ") +
                                                 ParameterTypeName(param.type) + ": " + QuoteJson(d));
                }
            }
            // Has to come before the push_back, or the parameter would find itself.
            if (c.FindParameter(param.name) >= 0) {
                r.Error(at, "duplicate parameter \"" + param.name + "\"");
            }
            c.parameters.push_back(std::move(param));
        }
    }
    // Layers come after the parameters because their conditions are resolved against c.parameters.
    if (const Json* layers = r.List(json, "layers", "controller")) {
        c.layers.resize(layers->size());
        for (size_t i = 0; i < layers->size(); ++i) {
            r.Layer(c, (*layers)[i], "layers[" + std::to_string(i) + "]", c.layers[i]);
        }
    }
    r.Summarise();
    // Compared with the count on entry, since the list may already hold errors of other files. One
    // error empties the whole result: a partly read controller could hold -1 or -2 where the
    // playing code expects an index.
    if (errors.size() != before) {
        return AnimatorController{};
    }
    for (const auto& layer : c.layers) {
        for (const auto& s : layer.states) {
            // Tells ApplyPose whether the transform needs touching at all; a controller with just
            // visibility, colour or events leaves it alone.
            c.animatesTransform |= !s.position.empty() || !s.rotation.empty() || !s.scale.empty();
        }
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view assetPath) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    // The key holds both the resolved path and the path as asked for. If the same asset path later
    // resolves elsewhere it gets a new entry, and two spellings of one file each keep their own
    // name.
    const std::string key = Assets::FullPath(assetPath) + "|" + std::string(assetPath);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    auto controller = std::make_shared<AnimatorController>();
    if (const Json* json = Assets::Json(assetPath)) {
        std::vector<std::string> errors;
        *controller = FromJson(*json, errors);
        for (const auto& e : errors) {
            Log("animator controller \"" + std::string(assetPath) + "\": " + e);
        }
    }
    // A missing or broken file ends up here too, with no layers and no parameters. It is cached
    // like a good one, so its errors are logged once per key, and callers get a controller and not
    // null.
    controller->name = std::string(assetPath);
    cache.emplace(key, controller);
    return controller;
}

// ---- animator ----

void Animator::Reflect(Fields<Animator>& f) {
    f.Add("controller", &Animator::controller).Add("speed", &Animator::speed);
}

void Animator::Bind(Methods<Animator>& m) {
    m.Add("SetTrigger", &Animator::BoundSetTrigger)
        .Add("ResetTrigger", &Animator::BoundResetTrigger)
        .Add("SetBool", &Animator::BoundSetBool)
        .Add("SetFloat", &Animator::BoundSetFloat)
        .Add("SetInt", &Animator::BoundSetInt);
}

// insert() reports true just the first time a key is seen, so a bad call made every frame logs one
// line. The prefix keeps different problems with the same name apart, as in "p:speed" for an
// unknown parameter and "t:speed" for a wrong type.
void Animator::ReportOnce(const std::string& key, const std::string& line) const {
    if (reported.insert(key).second) {
        Log("Animator on \"" + Name() + "\": " + line);
    }
}

void Animator::OnCreate() {
    // Without a controller the asset is an empty one, not null, so ResetState can follow the
    // pointer; with no layers, OnUpdate then changes nothing.
    asset = controller ? AnimatorController::Load(controller.path) : std::make_shared<AnimatorController>();
    ResetState();
}

// Like engines do by default, re-enabling starts the controller over:
// default states at time 0 and parameters at their defaults.
void Animator::OnEnable() {
    // The first enable is left out so that calls made since OnCreate, such as SetBool or Play, are
    // not undone.
    if (enabledBefore) {
        ResetState();
    }
    enabledBefore = true;
}

void Animator::ResetState() {
    values.clear();
    for (const auto& p : asset->parameters) {
        values.push_back(p.defaultValue);
    }
    // The runtime layers match asset->layers one to one, and the other methods use one index for
    // both. `applied` is deliberately outside this reset: the transform still contains that pose,
    // and the next ApplyPose has to take it out.
    layers.assign(asset->layers.size(), LayerState{});
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i].weight = asset->layers[i].weight;
        if (!asset->layers[i].states.empty()) {
            Enter(layers[i], asset->layers[i].defaultState, 0.f);
        }
    }
}

// Gives the index only when the name exists and the type matches exactly; nothing is converted, so
// SetInt on a float parameter is ignored. Reads and writes share the "t:" key, so whichever comes
// first with the wrong type is the one logged.
int Animator::Param(std::string_view name, ParameterType type, bool write) const {
    const int index = asset ? asset->FindParameter(name) : -1;
    if (index < 0) {
        ReportOnce("p:" + std::string(name), "unknown parameter \"" + std::string(name) + "\" (ignored)");
        return -1;
    }
    const ParameterType actual = asset->parameters[static_cast<size_t>(index)].type;
    if (actual != type) {
        ReportOnce("t:" + std::string(name), std::string(write ? "write" : "read") + " of parameter \"" +
                                                 std::string(name) + "\" as " + ParameterTypeName(type) +
                                                 ", it is a " + ParameterTypeName(actual) + " (ignored)");
        return -1;
    }
    return index;
}

void Animator::Write(std::string_view name, ParameterType type, float value) {
    const int index = Param(name, type, true);
    if (index >= 0) {
        // The value changes at once, but it acts on the layers only when TryTransitions next looks
        // at it. A trigger set and reset before then starts nothing.
        values[static_cast<size_t>(index)] = value;
    }
    // Ignored writes are recorded as well, with false in the last field. The oldest entry goes
    // once the log is longer than kWriteLogSize.
    writes.push_back({std::string(name), type, value, index >= 0});
    if (writes.size() > kWriteLogSize) {
        writes.pop_front();
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    Write(name, ParameterType::Float, value);
}
void Animator::SetInt(std::string_view name, int value) {
    // A float holds whole numbers exactly up to 16777216 in either direction, which is the range
    // in which GetInt gives back just what was set.
    Write(name, ParameterType::Int, static_cast<float>(value));
}
void Animator::SetBool(std::string_view name, bool value) {
    Write(name, ParameterType::Bool, value ? 1.f : 0.f);
}
void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that asks for it is taken, or until ResetTrigger or
    // ResetState clears it; it does not run out at the end of a frame.
    Write(name, ParameterType::Trigger, 1.f);
}
void Animator::ResetTrigger(std::string_view name) {
    Write(name, ParameterType::Trigger, 0.f);
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, ParameterType::Float, false);
    return i < 0 ? 0.f : values[static_cast<size_t>(i)];
}

int Animator::GetInt(std::string_view name) const {
    const int i = Param(name, ParameterType::Int, false);
    return i < 0 ? 0 : static_cast<int>(values[static_cast<size_t>(i)]);
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, ParameterType::Bool, false);
    return i >= 0 && values[static_cast<size_t>(i)] != 0.f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Param(name, ParameterType::Trigger, false);
    return i >= 0 && values[static_cast<size_t>(i)] != 0.f;
}

bool Animator::HasParameter(std::string_view name) const {
    return asset && asset->FindParameter(name) >= 0;
}

int Animator::LayerCount() const {
    return static_cast<int>(layers.size());
}

bool Animator::LayerOk(int layer) const {
    if (layer >= 0 && layer < LayerCount()) {
        return true;
    }
    ReportOnce("l:" + std::to_string(layer), "no layer " + std::to_string(layer) + " (the controller has " +
                                                 std::to_string(LayerCount()) + ")");
    return false;
}

float Animator::GetLayerWeight(int layer) const {
    return LayerOk(layer) ? layers[static_cast<size_t>(layer)].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerOk(layer)) {
        // NaN and infinity turn the layer off. std::clamp would let NaN through, and ApplyPose
        // would carry it into the transform.
        layers[static_cast<size_t>(layer)].weight =
            std::isfinite(weight) ? std::clamp(weight, 0.f, 1.f) : 0.f;
    }
}

// Starts a state with no blend, so a caller that wants one must set it up afterwards, as
// TryTransitions does. includeStart lets an event lying exactly on the start time fire in the
// first step. `entries` goes up even when the same state is entered again, which is how Advance
// notices a change made by an event handler.
void Animator::Enter(LayerState& layer, int state, float time) {
    layer.state = state;
    layer.time = time;
    layer.includeStart = true;
    layer.blendDuration = 0.f;
    layer.blendTime = 0.f;
    ++layer.entries;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!LayerOk(layer)) {
        return;
    }
    const AnimatorLayer& def = asset->layers[static_cast<size_t>(layer)];
    for (size_t i = 0; i < def.states.size(); ++i) {
        if (def.states[i].name == state) {
            // The time is counted in lengths of the state: 0.5 in a state of 4 seconds starts at 2
            // seconds, and 1.5 starts at 6, halfway through the second pass of a loop. Negative,
            // NaN and infinite values start at 0.
            const float t = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.f) : 0.f;
            Enter(layers[static_cast<size_t>(layer)], static_cast<int>(i), t * def.states[i].length);
            return;
        }
    }
    ReportOnce("s:" + std::to_string(layer) + ":" + std::string(state),
               "no state \"" + std::string(state) + "\" on layer " + std::to_string(layer) + " (ignored)");
}

void Animator::Restart(int layer, float normalizedTime) {
    if (LayerOk(layer) && layers[static_cast<size_t>(layer)].state >= 0) {
        // Play finds the same state again because FromJson refuses duplicate names within a layer.
        // The temporary string lives until Play returns, which its string_view parameter needs.
        Play(CurrentStateName(layer), layer, normalizedTime);
    }
}

std::string Animator::CurrentStateName(int layer) const {
    if (!LayerOk(layer) || layers[static_cast<size_t>(layer)].state < 0) {
        return "";
    }
    return asset->layers[static_cast<size_t>(layer)]
        .states[static_cast<size_t>(layers[static_cast<size_t>(layer)].state)]
        .name;
}

float Animator::NormalizedTime(int layer) const {
    if (!LayerOk(layer) || layers[static_cast<size_t>(layer)].state < 0) {
        return 0.f;
    }
    const LayerState& l = layers[static_cast<size_t>(layer)];
    // Not wrapped: a loop of 2 seconds that has run for 5 gives 2.5, two full passes and a half.
    // The time of a non-looping state runs on past its end as well, so 1 or more means it has
    // finished.
    return l.time / asset->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)].length;
}

bool Animator::IsInTransition(int layer) const {
    return LayerOk(layer) && layers[static_cast<size_t>(layer)].blendDuration > 0.f;
}

void Animator::OnUpdate() {
    // A negative speed stops the animator; it does not play backwards.
    const float dt = pf::Time::DeltaTime() * std::max(speed, 0.f);
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].state < 0) {
            continue;
        }
        // At zero dt nothing moves and no event fires, but transitions are still tried, so a
        // trigger set while time stands still can take effect. The pose is applied once, after the
        // loop, because it is the sum of all layers.
        if (dt > 0.f) {
            Advance(i, dt);
        }
        TryTransitions(i);
    }
    ApplyPose();
}

void Animator::Advance(size_t layerIndex, float dt) {
    LayerState& layer = layers[layerIndex];
    const AnimatorState& state = asset->layers[layerIndex].states[static_cast<size_t>(layer.state)];
    // The blend runs on the animator's time, untouched by the speed of the state. A blendDuration
    // of 0 means that no blend is running, which is how LayerPose and TryTransitions learn that it
    // is over.
    if (layer.blendDuration > 0.f) {
        layer.blendTime += dt;
        if (layer.blendTime >= layer.blendDuration) {
            layer.blendDuration = 0.f;
        }
    }
    const float from = layer.time;
    const float to = from + dt * std::max(state.speed, 0.f);
    const bool includeStart = layer.includeStart;
    // Stored before any event fires. A handler that calls Play then has the last word on the time,
    // and one that asks for NormalizedTime sees where this step ends.
    layer.time = to;
    layer.includeStart = false;
    if (state.events.empty() || to == from) {
        return;
    }
    // Each pass over the state (one for a non-looping state) may fire each event once.
    const float length = state.length;
    const float firstPass = state.loop ? std::floor(from / length) : 0.f;
    // With length 2 and an event at 0.5, a step from 1.9 to 4.6 covers passes 0 to 2. The event
    // falls at 0.5, 2.5 and 4.5, and the last two fire. The limit of 1000 further passes bounds
    // the work when a step is huge or the state very short; events beyond it are dropped.
    const float lastPass = state.loop ? std::min(std::floor(to / length), firstPass + 1000.f) : 0.f;
    const int entries = layer.entries;
    for (float pass = firstPass; pass <= lastPass; pass += 1.f) {
        for (const AnimationEvent& e : state.events) {
            const float at = pass * length + e.time;
            // The step takes in its end but not its start, so an event exactly on the border of
            // two steps fires once, in the earlier one. Just after Enter no earlier step exists,
            // so includeStart adds the start and an event at time 0 is not lost.
            if ((at > from || (includeStart && at == from)) && at <= to) {
                FireEvent(state, e);
                // Comparing `entries` and not the state index also catches a restart of the same
                // state. Going on would fire events of a run that has already ended.
                if (layers[layerIndex].entries != entries) {
                    return;  // a handler switched the state
                }
            }
        }
    }
}

void Animator::FireEvent(const AnimatorState& state, const AnimationEvent& e) {
    // Targets are collected before the first call because a handler may add or remove components,
    // which would upset a walk over Components(). The check after Get() skips a target that is
    // gone by its turn.
    std::vector<Ref<Component>> targets;
    for (const auto& c : GetGameObject().Components()) {
        if (c->Type() && c->Type()->FindMethod(e.method)) {
            targets.emplace_back(c.get());
        }
    }
    if (targets.empty()) {
        ReportOnce("e:" + e.method, "no component has a bindable method \"" + e.method +
                                        "\" for the event of state \"" + state.name + "\"");
        return;
    }
    for (const auto& ref : targets) {
        Component* target = ref.Get();
        // A disabled component is passed over in silence. It still counts as a target, so the
        // message that no component has the method is not logged for it.
        if (!target || !target->IsActiveAndEnabled()) {
            continue;
        }
        const BindableMethod* method = target->Type()->FindMethod(e.method);
        std::vector<ArgValue> args;
        // A method without parameters is called with none, even when the event carries an
        // argument.
        if (method->params.size() == 1) {
            if (e.arg.is_null()) {
                args.emplace_back();
            } else if (std::optional<ArgValue> arg = ArgFromJson(e.arg, method->params[0])) {
                args.push_back(std::move(*arg));
            } else {
                ReportOnce("a:" + e.method, "event argument " + QuoteJson(e.arg) + " does not fit method \"" +
                                                e.method + "\"");
                continue;
            }
        } else if (method->params.size() > 1) {
            ReportOnce("a:" + e.method,
                       "method \"" + e.method + "\" takes more than one argument; events pass one");
            continue;
        }
        method->call(*target, args);
    }
}

// All conditions must hold. An empty list holds too, which lets a transition with just an exitTime
// go through.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values[static_cast<size_t>(c.parameter)];
        bool holds = false;
        switch (c.op) {
            case ConditionOp::TriggerSet:
                holds = v != 0.f;
                break;
            case ConditionOp::Is:
                holds = v == c.value;
                break;
            case ConditionOp::Greater:
                holds = v > c.value;
                break;
            case ConditionOp::Less:
                holds = v < c.value;
                break;
            case ConditionOp::Equals:
                holds = v == c.value;
                break;
            case ConditionOp::NotEquals:
                holds = v != c.value;
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::TryTransitions(size_t layerIndex) {
    LayerState& layer = layers[layerIndex];
    if (layer.blendDuration > 0.f) {
        return;  // a running transition is not interrupted
    }
    const AnimatorLayer& def = asset->layers[layerIndex];
    // Counts full passes like NormalizedTime. In a loop, an exitTime of 0.75 is met from three
    // quarters of the first pass onwards and stays met in later passes, while 1.5 waits for the
    // middle of the second.
    const float normalized = layer.time / def.states[static_cast<size_t>(layer.state)].length;
    // "any" transitions first, then the current state's, each in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : def.transitions) {
            const bool fromAny = t.from == -1;
            // An "any" transition into the state already playing is skipped, since it would
            // otherwise start that state over each time its conditions hold. A transition that
            // names the same state as source and target is allowed and does restart it.
            if ((pass == 0) != fromAny || (fromAny ? t.to == layer.state : t.from != layer.state)) {
                continue;
            }
            if ((t.exitTime >= 0.f && normalized < t.exitTime) || !ConditionsHold(t)) {
                continue;
            }
            // Triggers are cleared only after the whole transition has passed. Clearing them while
            // testing would lose a trigger whose transition fails on another condition. Layers
            // share the parameters and are tried in order, so a trigger used up here is already
            // gone for the layers after this one.
            for (const AnimatorCondition& c : t.conditions) {
                if (c.op == ConditionOp::TriggerSet) {
                    values[static_cast<size_t>(c.parameter)] = 0.f;  // consumed
                }
            }
            // Taken before Enter, which overwrites the state and time that LayerPose reads.
            const Pose from = LayerPose(layerIndex);
            Enter(layer, t.to, 0.f);
            // A duration of 0 or less cuts straight to the new state. Otherwise the blend starts
            // from a frozen pose: the old state does not play on and fires no more events.
            if (t.duration > 0.f) {
                layer.from = from;
                layer.blendDuration = t.duration;
            }
            // One transition per layer and update: going from A through B to C takes two updates
            // even when both sets of conditions hold.
            return;
        }
    }
}

namespace {
// Needs at least one key, which Sample checks before each call. Outside the keys the nearest value
// is held. With 10 at time 1 and 20 at time 3, t = 2.5 lies 1.5 into a span of 2, so k is 0.75 and
// the result 17.5; t = 0 gives 10.
template <class V, class Lerp>
V SampleTrack(const std::vector<TrackKey<V>>& keys, float t, Lerp lerp) {
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return lerp(keys[i - 1].value, keys[i].value, (t - keys[i - 1].time) / span);
        }
    }
    return keys.back().value;
}
}  // namespace

Animator::Pose Animator::Sample(const AnimatorState& state, float time) const {
    // Time itself is not limited, so it is brought into the state here: with length 2, time 5
    // samples at 1 in a loop and at 2, the held end, otherwise.
    const float t = state.loop ? Mathf::Repeat(time, state.length) : std::min(time, state.length);
    // No clamping is needed, as SampleTrack passes a factor from 0 to below 1.
    const auto lerp3 = [](Vector3 a, Vector3 b, float k) { return Vector3::LerpUnclamped(a, b, k); };
    // Position, rotation and scale without a track keep the values a Pose starts with. Visibility
    // and colour have flags instead, so that ApplyPose can tell "no track" from a value.
    Pose p;
    if (!state.position.empty()) {
        p.position = SampleTrack(state.position, t, lerp3);
    }
    if (!state.rotation.empty()) {
        p.rotation = SampleTrack(state.rotation, t, lerp3);
    }
    if (!state.scale.empty()) {
        p.scale = SampleTrack(state.scale, t, lerp3);
    }
    if (!state.visible.empty()) {
        p.hasVisible = true;
        // Ignores the factor and keeps the earlier key, so visibility changes in a step: with true
        // at 0 and false at 1, the object shows until t reaches 1.
        p.visible = SampleTrack(state.visible, t, [](bool a, bool, float) { return a; });
    }
    if (!state.color.empty()) {
        p.hasColor = true;
        p.color = SampleTrack(state.color, t, [](Color a, Color b, float k) { return Color::Lerp(a, b, k); });
    }
    return p;
}

Animator::Pose Animator::LayerPose(size_t layerIndex) const {
    const LayerState& layer = layers[layerIndex];
    Pose p = Sample(asset->layers[layerIndex].states[static_cast<size_t>(layer.state)], layer.time);
    if (layer.blendDuration > 0.f) {
        // blendTime starts at 0 and Advance ends the blend once it reaches blendDuration, so k
        // stays below 1 and the divisor is above 0. At 0.1 of 0.4 seconds k is 0.25: a quarter new
        // state, three quarters frozen pose.
        const float k = layer.blendTime / layer.blendDuration;
        p.position = Vector3::Lerp(layer.from.position, p.position, k);
        // Angles are mixed as plain numbers, axis by axis: from 350 to 10 the blend passes through
        // 180, not through 0.
        p.rotation = Vector3::Lerp(layer.from.rotation, p.rotation, k);
        p.scale = Vector3::Lerp(layer.from.scale, p.scale, k);
        // Colour fades only when both sides have one. Otherwise the new state's colour, if it has
        // one, counts in full from the start, and so does its visibility.
        if (p.hasColor && layer.from.hasColor) {
            p.color = Color::Lerp(layer.from.color, p.color, k);
        }
    }
    return p;
}

void Animator::ApplyPose() {
    if (layers.empty()) {
        return;
    }
    Pose total;
    for (size_t i = 0; i < layers.size(); ++i) {
        const LayerState& layer = layers[i];
        // The weight test matters beyond saving work: visibility and colour are not scaled by
        // weight, so a layer at 0 would still override the ones below it.
        if (layer.state < 0 || layer.weight <= 0.f) {
            continue;
        }
        const Pose p = LayerPose(i);
        // Weights are not normalised, the layers simply add up: x offsets of 2 at weight 1 and 2
        // at weight 0.5 give 3.
        total.position += p.position * layer.weight;
        total.rotation += p.rotation * layer.weight;
        total.scale += p.scale * layer.weight;
        // Higher layers override visibility and colour.
        if (p.hasVisible) {
            total.hasVisible = true;
            total.visible = p.visible;
        }
        if (p.hasColor) {
            total.hasColor = true;
            total.color = p.color;
        }
    }
    if (asset->animatesTransform) {
        Transform& t = GetTransform();
        if (!(total.position == applied.position)) {
            // The pose is an offset on top of wherever the transform is now. With 2 applied and a
            // new total of 3, an object at 10 goes to 11, and one that other code has moved to 15
            // goes to 16, so outside movement is kept.
            t.SetLocalPosition(t.LocalPosition() - applied.position + total.position);
        }
        if (!(total.rotation == applied.rotation)) {
            // The local rotation is base * applied, so the inverse has to be multiplied on the
            // right to get the base back. Quaternion products depend on order; on the left it
            // would leave a wrong base.
            const Quaternion base =
                t.LocalRotation() * Quaternion::Inverse(Quaternion::Euler(applied.rotation));
            t.SetLocalRotation(base * Quaternion::Euler(total.rotation));
        }
        if (!(total.scale == applied.scale)) {
            // Scale is added like position and is not a factor: an offset of 0.5 takes a local
            // scale of 1 to 1.5.
            t.SetLocalScale(t.LocalScale() - applied.scale + total.scale);
        }
        // Has to match what the transform now contains. The next call subtracts exactly this, and
        // a difference would build up as drift.
        applied.position = total.position;
        applied.rotation = total.rotation;
        applied.scale = total.scale;
    }
    // Renderers are touched only when the value differs from the last one applied, so a change
    // made by other code stays until the track's value changes. When no layer has such a track any
    // more, the last value remains; nothing here restores an earlier one.
    if (total.hasVisible && (!applied.hasVisible || applied.visible != total.visible)) {
        SetRenderersVisible(GetGameObject(), total.visible);
        applied.hasVisible = true;
        applied.visible = total.visible;
    }
    if (total.hasColor && (!applied.hasColor || !(applied.color == total.color))) {
        SetRenderersColor(GetGameObject(), total.color);
        applied.hasColor = true;
        applied.color = total.color;
    }
}

}  // namespace pf
