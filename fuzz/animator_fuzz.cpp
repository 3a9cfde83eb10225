// Animator controllers: a controller that reads without errors must only hold
// indices and times the animator can follow without checking them again.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"

namespace {
// With a count of 0 no index passes, so an empty list also fails here. The sign is tested before
// the cast, which would turn a negative index into a huge one.
bool Index(int i, size_t count) {
    return i >= 0 && static_cast<size_t>(i) < count;
}

// A template because the key lists hold different key types; all it needs is a time member. An
// empty list passes.
template <class Keys>
bool KeysInState(const Keys& keys, float length) {
    float last = -1.f;
    for (const auto& key : keys) {
        // Times may repeat but not go back: with length 1, the times 0, 0.5, 0.5, 1 pass and 0.5,
        // 0.4 fail. The finite test is needed because NaN would slip through each of the
        // comparisons.
        if (!std::isfinite(key.time) || key.time < 0.f || key.time > length || key.time < last) {
            return false;
        }
        last = key.time;
    }
    return true;
}

bool Followable(const pf::AnimatorController& c) {
    for (const pf::AnimatorLayer& layer : c.layers) {
        if (layer.states.empty() || !Index(layer.defaultState, layer.states.size())) {
            return false;
        }
        for (const pf::AnimatorState& s : layer.states) {
            // The length must be above zero, while the speed need only be finite, so zero and
            // negative speeds pass.
            if (!std::isfinite(s.length) || s.length <= 0.f || !std::isfinite(s.speed)) {
                return false;
            }
            if (!KeysInState(s.position, s.length) || !KeysInState(s.rotation, s.length) ||
                !KeysInState(s.scale, s.length) || !KeysInState(s.visible, s.length) ||
                !KeysInState(s.color, s.length) || !KeysInState(s.events, s.length)) {
                return false;
            }
        }
        for (const pf::AnimatorTransition& t : layer.transitions) {
            // -1 is accepted as a source but not as a target, which must be a real state of the
            // same layer.
            if ((t.from != -1 && !Index(t.from, layer.states.size())) || !Index(t.to, layer.states.size())) {
                return false;
            }
            for (const pf::AnimatorCondition& condition : t.conditions) {
                // Parameters belong to the whole controller, so the index is checked against
                // c.parameters and not against the layer.
                if (!Index(condition.parameter, c.parameters.size())) {
                    return false;
                }
            }
        }
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pf::LogCapture quiet;
    std::vector<std::string> errors;
    std::optional<nlohmann::json> json =
        pf::ParseJsonText(pondhop::fuzz::AsText(data, size), "fuzz.json", errors, "animator");
    // Input that is not JSON is an ordinary rejection, not a finding.
    if (!json) {
        return 0;
    }
    pf::AnimatorController controller = pf::AnimatorController::FromJson(*json, errors);
    if (errors.empty() && !Followable(controller)) {
        std::abort();
    }
    if (!errors.empty() && (!controller.layers.empty() || !controller.parameters.empty())) {
        std::abort();  // with any error the result holds nothing
    }
    return 0;
}
