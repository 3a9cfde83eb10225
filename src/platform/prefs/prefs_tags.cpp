/*
 * Computes the HMAC-SHA256 tags that bind stored preference values to a secret, and the text forms
 * those tags are taken over. A tag starts with a header naming the application, the format version
 * and the use, then takes its fields in a fixed order. Changing that order, a header string or the
 * text form of a value changes the tags, so those stored earlier would no longer match. SameTag
 * checks a computed tag against stored bytes, and XorInto folds marks into a running digest.
 */
#include "platform/prefs/internal/prefs_tags.h"

#include "platform/core/application.h"

#include <sodium.h>

#include <charconv>
#include <system_error>

namespace pf::detail {
namespace {

static_assert(sizeof(Secret) == crypto_auth_hmacsha256_KEYBYTES);
// Final() has libsodium write this many bytes into a Tag without passing a size, so a smaller Tag
// would be overrun.
static_assert(sizeof(Tag) == crypto_auth_hmacsha256_BYTES);

class Hmac {
public:
    explicit Hmac(const Secret& secret) { crypto_auth_hmacsha256_init(&state, secret.data(), secret.size()); }

    // An 8-byte little-endian length before each field keeps fields from
    // running into each other ("ab"+"c" never tags like "a"+"bc").
    Hmac& Field(std::string_view field) {
        std::array<unsigned char, 8> length{};
        uint64_t size = field.size();
        for (auto& byte : length) {
            byte = static_cast<unsigned char>(size & 0xff);
            size >>= 8;
        }
        crypto_auth_hmacsha256_update(&state, length.data(), length.size());
        crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(field.data()),
                                      field.size());
        return *this;
    }
    Hmac& Number(int64_t number) { return Field(std::to_string(number)); }

    Tag Final() {
        Tag tag{};
        crypto_auth_hmacsha256_final(&state, tag.data());
        return tag;
    }

private:
    crypto_auth_hmacsha256_state state{};
};

// Domain separation: a tag of one application, or of one use, never verifies
// as another.
Hmac Start(const Secret& secret, std::string_view use) {
    Hmac hmac(secret);
    hmac.Field(CurrentApplication().name + "-prefs-v2").Field(use);
    return hmac;
}

}  // namespace

// Without a precision, to_chars writes the shortest text that reads back as the same float,
// whatever the locale: 0.1f gives "0.1". 32 characters hold the longest such text.
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Takes the whole text or nothing: "1.5x", "" and a number outside float's range all give nullopt.
std::optional<float> ParseFloatText(std::string_view text) {
    float value = 0.f;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string ValueText(const Value& value) {
    switch (value.type) {
        case PrefType::Int:
            return std::to_string(value.intValue);
        case PrefType::Float:
            return FloatText(value.floatValue);
        case PrefType::String:
            return value.stringValue;
    }
    return {};
}

std::optional<PrefType> ParseType(std::string_view name) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String}) {
        if (name == PrefTypeName(type)) {
            return type;
        }
    }
    return std::nullopt;
}

// Covers no counter, and its "v1" header sets it apart from RowTag for the same row.
Tag LegacyRowTag(const Secret& secret, std::string_view key, const Value& value) {
    Hmac hmac(secret);
    hmac.Field(CurrentApplication().name + "-prefs-v1").Field("secure").Field(key);
    return hmac.Field(PrefTypeName(value.type)).Field(ValueText(value)).Final();
}

Tag RowTag(const Secret& secret, std::string_view key, const Value& value, int64_t counter) {
    return Start(secret, "row")
        .Field(key)
        .Field(PrefTypeName(value.type))
        .Field(ValueText(value))
        .Number(counter)
        .Final();
}

Tag CounterMark(const Secret& secret, std::string_view key, int64_t counter) {
    return Start(secret, "counter").Field(key).Number(counter).Final();
}

Tag StateTag(const Secret& secret, std::string_view storeId, int64_t generation, const Tag& digest) {
    return Start(secret, "state")
        .Field(storeId)
        .Number(generation)
        .Field(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()))
        .Final();
}

std::string SecretId(const Secret& secret) {
    Tag tag = Start(secret, "secret-id").Final();
    std::string hex;
    for (size_t i = 0; i < 16; ++i) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[tag[i] >> 4];
        hex += kDigits[tag[i] & 0xf];
    }
    return hex;
}

// XOR ignores order and undoes itself, so one row's old mark can be folded out and its new one
// folded in without visiting the other rows.
void XorInto(Tag& digest, const Tag& mark) {
    for (size_t i = 0; i < digest.size(); ++i) {
        digest[i] ^= mark[i];
    }
}

// The size check comes first so that sodium_memcmp, whose time does not depend on where the bytes
// differ, reads no further than the stored blob.
bool SameTag(const Tag& tag, const void* stored, int storedSize) {
    return stored && storedSize == static_cast<int>(tag.size()) &&
           sodium_memcmp(tag.data(), stored, tag.size()) == 0;
}

}  // namespace pf::detail
