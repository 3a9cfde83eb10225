#pragma once
// One way to read the JSON files of the content (scenes, includes,
// templates, the project, animator controllers, input timelines, assets):
// files anyone may have edited, so nothing here throws or recurses without
// bound, and error lines quote values only in part.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pf {

// The deepest nesting of arrays and objects a file may have. A scene object
// costs two levels (its "children" list and itself), so about 60 levels of
// hierarchy fit.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text`. On failure: nullopt and one line in `errors`,
// "<kind> error: <shownName>:<line>:<column>: <what>", for a syntax error or
// nesting deeper than kMaxJsonDepth.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& shownName,
                                            std::vector<std::string>& errors, const char* kind);
// As ParseJsonText on the file's bytes; "cannot be read" when it cannot.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const std::string& shownName,
                                           std::vector<std::string>& errors, const char* kind);

// The rule for keys no reader knows: a key that starts with '_' is a comment.
bool IsCommentKey(std::string_view key);

// A value as an error line quotes it: compact JSON of at most 60 bytes, cut
// with "…" (a line must stay readable when the value is a megabyte).
std::string QuoteJson(const nlohmann::json& value);

// The string at `key` of an object; `fallback` when the key is missing, the
// value is not a string or `object` is not an object.
std::string StringOr(const nlohmann::json& object, std::string_view key, std::string fallback = "");

}  // namespace pf
