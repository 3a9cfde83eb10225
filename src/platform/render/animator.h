#pragma once
// Animation controllers: named parameters driving a small state machine per
// layer, with simple tracks (transform offsets, visibility, colour) and timed
// events that call bindable methods of the components on the animator's object.
//
// The controller is a JSON asset (format in content/README.md, "Animator
// controllers"). The Animator advances on OnUpdate by Time::DeltaTime() ×
// speed, so animations freeze while the game is paused; transitions whose
// conditions hold are still taken at once then (their blend waits for time).

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pf {

template <class T>
class Methods;

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.f;  // bools and triggers: 0 or 1; ints: a whole number
};

// Keys of a track: times in seconds of state time (0…length), increasing.
// Vectors and colours interpolate linearly; visibility steps.
template <class V>
struct TrackKey {
    float time = 0.f;
    V value{};
};

struct AnimationEvent {
    float time = 0.f;  // seconds into the state, 0…length
    std::string method;
    Json arg;  // null = no argument; else a string, number or bool
};

struct AnimatorState {
    std::string name;
    float length = 1.f;  // (s) of state time; > 0
    bool loop = true;
    float speed = 1.f;                        // multiplies the animator's speed in this state
    std::vector<TrackKey<Vector3>> position;  // offset added to the local position (m)
    std::vector<TrackKey<Vector3>> rotation;  // Euler offset applied after the local rotation (degrees)
    std::vector<TrackKey<Vector3>> scale;     // offset added to the local scale
    std::vector<TrackKey<bool>> visible;      // shows / hides the object's renderers
    std::vector<TrackKey<Color>> color;       // tints the object's renderers
    std::vector<AnimationEvent> events;       // in time order
};

enum class ConditionOp { TriggerSet, Is, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionOp op = ConditionOp::TriggerSet;
    float value = 0.f;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 = from any state (never to the current state itself)
    int to = 0;
    float duration = 0.f;                       // (s) blend of the tracks from the old state
    float exitTime = -1.f;                      // normalised time the old state must reach first; < 0 = none
    std::vector<AnimatorCondition> conditions;  // all must hold
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.f;  // initial weight 0…1
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // tried in file order
};

struct AnimatorController {
    std::string name;  // the asset path
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    bool animatesTransform = false;  // any state has a position, rotation or scale track

    int FindParameter(std::string_view name) const;  // -1 when unknown

    // Reads the asset format. Every problem is one entry in `errors`
    // ("layers[0].states[1].length: expected a number > 0"); with any error
    // the result holds nothing.
    static AnimatorController FromJson(const Json& json, std::vector<std::string>& errors);
    // The cached controller of an asset path; a missing or bad file logs its
    // problems (with the file name) and gives an empty controller.
    static std::shared_ptr<const AnimatorController> Load(std::string_view assetPath);
};

// One parameter write, as recorded for tests. ResetTrigger records a trigger
// write of 0. `accepted` is false for unknown names and wrong types.
struct ParameterWrite {
    std::string name;
    ParameterType type = ParameterType::Float;
    float value = 0.f;
    bool accepted = false;
};

class Animator : public Component {
public:
    AssetRef controller;  // "asset:assets/animators/frog.json"; empty = parameters unknown
    float speed = 1.f;    // playback speed, >= 0; 0 freezes

    // Parameters. Unknown names and writes of the wrong type are logged once
    // per name and ignored; reads of them give 0 / false. A trigger stays set
    // until a transition whose conditions use it is taken, or ResetTrigger.
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Layers by index (0 = base). Bad indices are logged once and ignored.
    int LayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // clamped to 0…1

    // Enters `state` on `layer` at normalised time t (0 = start, 1 = end of
    // one pass), cancelling a running transition. Events at or after t fire
    // as time passes them. Unknown states are logged once and ignored.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.f);
    // Restarts the current state of `layer` at normalised time t.
    void Restart(int layer, float normalizedTime);
    // "" when the layer has no states.
    std::string CurrentStateName(int layer = 0) const;
    // State time / length: 0…1 over one pass, above 1 after it (loops count on).
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    // The last writes (oldest first; at most kWriteLogSize are kept).
    static constexpr size_t kWriteLogSize = 1024;
    const std::deque<ParameterWrite>& ParameterWrites() const { return writes; }
    void ClearParameterWrites() { writes.clear(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    static void Reflect(Fields<Animator>& f);
    static void Bind(Methods<Animator>& m);

private:
    struct Pose {
        Vector3 position, rotation, scale;
        bool hasVisible = false;
        bool visible = true;
        bool hasColor = false;
        Color color;
    };
    struct LayerState {
        int state = -1;
        float time = 0.f;          // seconds into the state (not wrapped)
        bool includeStart = true;  // an event exactly at the entry time fires on the next advance
        float weight = 1.f;
        int entries = 0;  // counts state entries, so events stop once a handler switches state
        float blendTime = 0.f;
        float blendDuration = 0.f;  // > 0 while a transition blends
        Pose from;
    };

    // Scene-bindable forms of the setters (bound methods take std::string).
    void BoundSetTrigger(std::string name) { SetTrigger(name); }
    void BoundResetTrigger(std::string name) { ResetTrigger(name); }
    void BoundSetBool(std::string name, bool value) { SetBool(name, value); }
    void BoundSetFloat(std::string name, float value) { SetFloat(name, value); }
    void BoundSetInt(std::string name, int value) { SetInt(name, value); }
    void ResetState();
    int Param(std::string_view name, ParameterType type, bool write) const;
    void Write(std::string_view name, ParameterType type, float value);
    bool LayerOk(int layer) const;
    void Enter(LayerState& layer, int state, float time);
    void Advance(size_t layerIndex, float dt);
    void TryTransitions(size_t layerIndex);
    bool ConditionsHold(const AnimatorTransition& t) const;
    Pose Sample(const AnimatorState& state, float time) const;
    Pose LayerPose(size_t layerIndex) const;  // blended while in transition
    void ApplyPose();
    void FireEvent(const AnimatorState& state, const AnimationEvent& e);
    void ReportOnce(const std::string& key, const std::string& line) const;

    std::shared_ptr<const AnimatorController> asset;
    std::vector<float> values;  // per parameter; ints whole, bools and triggers 0 / 1
    std::vector<LayerState> layers;
    std::deque<ParameterWrite> writes;
    mutable std::set<std::string, std::less<>> reported;
    Pose applied;  // what the tracks last wrote
    bool enabledBefore = false;
};

}  // namespace pf
