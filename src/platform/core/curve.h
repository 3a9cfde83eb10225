#pragma once
// A 1D animation curve: value over time through keys, cubic Hermite between
// neighbouring keys. Used for tuning data (jump heights over time, speed
// ramps, fades) loaded from content JSON.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace pf {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope (value per unit of time) arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
    // False: both slopes come from the auto-smooth rule and the two fields
    // above are ignored. Interior keys take the slope of the line through
    // their neighbours (Catmull-Rom style); the first and last key, and keys
    // on either side of a step (two keys at one time), are flat.
    bool hasTangents = false;
};

class Curve {
public:
    Curve() = default;  // no keys: evaluates to 0 everywhere
    // Keys are sorted by time; keys sharing a time make a step (the later one
    // wins from that time on).
    explicit Curve(std::vector<CurveKey> keys);

    static Curve Linear01();   // 0 at time 0 to 1 at time 1, a straight line
    static Curve Constant1();  // 1 everywhere

    // Accepts {"keys": [[t, v], [t, v, inTangent, outTangent], ...]} with
    // strictly increasing times and an optional "wrap": "clamp", or one of
    // the names "linear01" and "constant1". On success `error` is cleared;
    // otherwise it names what was wrong (for example "keys[2][0]: expected a
    // number") and an empty curve is returned. Does not log: the caller knows
    // the file and key and logs the full line.
    static Curve FromJson(const nlohmann::json& json, std::string& error);

    // Inserts after any key with the same time. The first form uses the
    // auto-smooth slopes, the second the given ones.
    void AddKey(float time, float value);
    void AddKey(float time, float value, float inTangent, float outTangent);

    // Value at `time`. Before the first key and after the last the end key's
    // value holds; one key is a constant; no keys give 0. NaN reads the first key.
    float Evaluate(float time) const;
    float Length() const;  // time of the last key; 0 without keys
    int KeyCount() const { return static_cast<int>(keys.size()); }
    const std::vector<CurveKey>& Keys() const { return keys; }

private:
    void Insert(const CurveKey& key);
    float InSlope(size_t index) const;
    float OutSlope(size_t index) const;
    float AutoSlope(size_t index) const;

    std::vector<CurveKey> keys;  // sorted by time
};

}  // namespace pf
