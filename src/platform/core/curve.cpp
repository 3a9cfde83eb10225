/*
 * Builds curves from code or JSON and evaluates them. The key list stays sorted by time, which the
 * binary searches in `Insert` and `Evaluate` depend on. `Evaluate` finds the segment around a time
 * and blends its two keys, taking slopes from the keys or from `AutoSlope`. The JSON reader checks
 * everything before a curve is built and reports the first problem through `error`.
 */
#include "platform/core/curve.h"

#include "platform/core/format.h"
#include "platform/core/json_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace pf {

Curve::Curve(std::vector<CurveKey> keysIn) : keys(std::move(keysIn)) {
    // Stable, so keys sharing a time keep their given order, which decides the two sides of a
    // step.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear01() {
    // The slopes are given because automatic ones would be flat at both end keys and bend the line
    // into an S shape.
    return Curve({{0.0f, 0.0f, 1.0f, 1.0f, true}, {1.0f, 1.0f, 1.0f, 1.0f, true}});
}

Curve Curve::Constant1() {
    return Curve({{0.0f, 1.0f, 0.0f, 0.0f, true}});
}

void Curve::AddKey(float time, float value) {
    Insert({time, value, 0.0f, 0.0f, false});
}

void Curve::AddKey(float time, float value, float inTangent, float outTangent) {
    Insert({time, value, inTangent, outTangent, true});
}

void Curve::Insert(const CurveKey& key) {
    // `upper_bound` lands behind keys of equal time, so a key added later becomes the later side
    // of the step.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float time, const CurveKey& k) { return time < k.time; });
    keys.insert(at, key);
}

float Curve::Length() const {
    return keys.empty() ? 0.0f : keys.back().time;
}

float Curve::AutoSlope(size_t index) const {
    // Covers the first key, the last key and a lone key, none of which has two neighbours.
    if (index == 0 || index + 1 >= keys.size()) {
        return 0.0f;
    }
    const CurveKey& before = keys[index - 1];
    const CurveKey& after = keys[index + 1];
    // A key on either side of a step ends a smooth piece, so it is flat too.
    if (before.time == keys[index].time || after.time == keys[index].time) {
        return 0.0f;
    }
    // For keys (0, 0), (1, 2) and (4, 3) the middle slope is (3 - 0) / (4 - 0) = 0.75. The step
    // check above also keeps the divisor from being zero.
    return (after.value - before.value) / (after.time - before.time);
}

float Curve::InSlope(size_t index) const {
    return keys[index].hasTangents ? keys[index].inTangent : AutoSlope(index);
}

float Curve::OutSlope(size_t index) const {
    return keys[index].hasTangents ? keys[index].outTangent : AutoSlope(index);
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    // Written as a negated comparison so that NaN, which compares false with everything, ends here
    // instead of reaching the search.
    if (!(time > keys.front().time)) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // First key strictly after `time`; the one before it is at or before
    // `time`, so the segment has a positive duration.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const CurveKey& k) { return t < k.time; });
    // The end checks above guarantee a key on both sides, so `i1` is at least 1 and below the key
    // count. With keys at 0, 1, 1 and 2, time 1 gives `i1` = 3 and `i0` = 2, the later key of the
    // step.
    size_t i1 = static_cast<size_t>(after - keys.begin());
    size_t i0 = i1 - 1;
    const CurveKey& k0 = keys[i0];
    const CurveKey& k1 = keys[i1];
    float duration = k1.time - k0.time;
    float s = (time - k0.time) / duration;
    float s2 = s * s;
    float s3 = s2 * s;
    // Hermite weights: `h00` and `h01` for the two values, `h10` and `h11` for the two slopes. At
    // s = 0 only `h00` is 1 and at s = 1 only `h01`, so the curve passes through its keys.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Slopes are per unit of time while `s` runs from 0 to 1, hence the factor `duration`.
    // `Linear01` at 0.5 gives 0.125 + 0.5 - 0.125 = 0.5.
    return h00 * k0.value + h10 * duration * OutSlope(i0) + h01 * k1.value + h11 * duration * InSlope(i1);
}

namespace {

// Reads one number of a key; returns false with `error` set when it is not a
// number or does not fit a float.
bool ReadNumber(const nlohmann::json& item, const std::string& where, float& out, std::string& error) {
    if (!item.is_number()) {
        error = where + ": expected a number, got " + item.type_name();
        return false;
    }
    double value = item.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        error = where + ": " + DoubleToText(value) + " does not fit a float";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ReadKey(const nlohmann::json& item, size_t index, CurveKey& key, std::string& error) {
    std::string where = "keys[" + std::to_string(index) + "]";
    if (!item.is_array() || (item.size() != 2 && item.size() != 4)) {
        error = where + ": expected [time, value] or [time, value, inTangent, outTangent]";
        return false;
    }
    // Entries a two-number key does not fill stay 0; `hasTangents` is then false, so they are not
    // used as slopes.
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < item.size(); ++i) {
        if (!ReadNumber(item[i], where + "[" + std::to_string(i) + "]", numbers[i], error)) {
            return false;
        }
    }
    key = {numbers[0], numbers[1], numbers[2], numbers[3], item.size() == 4};
    return true;
}

}  // namespace

Curve Curve::FromJson(const nlohmann::json& json, std::string& error) {
    error.clear();
    if (json.is_string()) {
        const std::string& name = json.get_ref<const std::string&>();
        if (name == "linear01") {
            return Linear01();
        }
        if (name == "constant1") {
            return Constant1();
        }
        error = "unknown curve name \"" + name + "\" (expected \"linear01\" or \"constant1\")";
        return {};
    }
    if (!json.is_object()) {
        error = std::string("expected an object with \"keys\" or a curve name, got ") + json.type_name();
        return {};
    }
    // Field names are checked before `keys` is looked up, so {"key": []} is reported as an unknown
    // field rather than as missing "keys".
    for (const auto& [field, value] : json.items()) {
        if (field == "wrap") {
            if (!value.is_string() || value.get_ref<const std::string&>() != "clamp") {
                error = "wrap: only \"clamp\" is supported, got " + QuoteJson(value);
                return {};
            }
        } else if (field != "keys") {
            error = "unknown field \"" + field + "\" (expected \"keys\" or \"wrap\")";
            return {};
        }
    }
    auto keysField = json.find("keys");
    if (keysField == json.end()) {
        error = "missing \"keys\"";
        return {};
    }
    if (!keysField->is_array()) {
        error = std::string("keys: expected an array, got ") + keysField->type_name();
        return {};
    }
    // An empty array is accepted and gives a curve without keys, the same value a failure returns;
    // only `error` tells the two apart.
    std::vector<CurveKey> keys;
    keys.reserve(keysField->size());
    for (size_t i = 0; i < keysField->size(); ++i) {
        CurveKey key;
        if (!ReadKey((*keysField)[i], i, key, error)) {
            return {};
        }
        // Compares the times after conversion to float, so 1.0 and 1.00000001 count as equal and
        // are refused. Steps can therefore come from code but not from JSON.
        if (!keys.empty() && !(key.time > keys.back().time)) {
            error = "keys[" + std::to_string(i) + "]: time " + FloatToText(key.time) +
                    " is not after the previous key's time " + FloatToText(keys.back().time);
            return {};
        }
        keys.push_back(key);
    }
    return Curve(std::move(keys));
}

}  // namespace pf
