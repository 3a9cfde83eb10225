#pragma once
// Values of the preference stores and the HMAC-SHA256 tags that make the
// secure store tamper- and rollback-evident.
//
// A secure row's tag covers its key, type, value and write counter. The
// store-wide generation counts secure writes; every secure write gives its row
// the next generation as counter and records it in the `counters` table. The
// digest of that table (the XOR of one mark per key and counter) and the
// generation are bound by the state tag, so a row or a counter taken from an
// older copy of the database no longer matches.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/prefs.h"

namespace pf::detail {

using Secret = std::array<unsigned char, 32>;
using Tag = std::array<unsigned char, 32>;

struct Value {
    PrefType type = PrefType::String;
    int32_t intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

// The shortest text that reads back to the same float (NaN and infinities
// included).
std::string FloatText(float value);
std::optional<float> ParseFloatText(std::string_view text);
std::string ValueText(const Value& value);
std::optional<PrefType> ParseType(std::string_view name);

// The tag secure rows had before write counters existed; read once to carry
// such rows over.
Tag LegacyRowTag(const Secret& secret, std::string_view key, const Value& value);
Tag RowTag(const Secret& secret, std::string_view key, const Value& value, int64_t counter);
// One key's share of the counters digest.
Tag CounterMark(const Secret& secret, std::string_view key, int64_t counter);
Tag StateTag(const Secret& secret, std::string_view storeId, int64_t generation, const Tag& digest);

// A name for the secret that reveals nothing of it (hex).
std::string SecretId(const Secret& secret);

void XorInto(Tag& digest, const Tag& mark);
// Constant-time comparison of a stored blob with a tag.
bool SameTag(const Tag& tag, const void* stored, int storedSize);

}  // namespace pf::detail
