#include "platform/core/json_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace pf {

namespace {

std::string LineColumn(std::string_view text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The offset of the quote that closes the string opened at `open` (escapes
// skipped), or the text's size when it is never closed.
size_t StringEnd(std::string_view text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i;
        }
    }
    return text.size();
}

// The byte offset where the nesting of arrays and objects first goes deeper
// than kMaxJsonDepth, or npos. Brackets inside strings do not count; text
// that is not JSON is left to the parser to report.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i);
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The first number outside strings too large for a double (1e999), as the
// parser refuses it without saying where: its offset and its text, cut to 60
// bytes; npos when there is none.
std::pair<size_t, std::string> OverflowingNumber(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const size_t end = std::min(text.find_first_not_of("+-.eE0123456789", i), text.size());
            const std::string number(text.substr(i, end - i));
            if (std::isinf(std::strtod(number.c_str(), nullptr))) {
                return {i, number.size() > 60 ? number.substr(0, 60) + "\u2026" : number};
            }
            i = end - 1;
        }
    }
    return {std::string_view::npos, {}};
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& shownName,
                                            std::vector<std::string>& errors, const char* kind) {
    const std::string prefix = std::string(kind) + " error: " + shownName + ":";
    // Checked before parsing: a deep value would make every later walk of it
    // (dumping, destroying, building) recurse that deep.
    if (const size_t at = TooDeepAt(text); at != std::string_view::npos) {
        errors.push_back(prefix + LineColumn(text, at) + ": nested deeper than " +
                         std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        const std::string what = e.what();
        const size_t syntax = what.find("syntax error");
        errors.push_back(prefix + LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                         (syntax == std::string::npos ? what : what.substr(syntax)));
    } catch (const nlohmann::json::out_of_range&) {
        // The one other refusal of the parser: a number beyond a double's range.
        const auto [at, number] = OverflowingNumber(text);
        errors.push_back(prefix + LineColumn(text, at == std::string_view::npos ? 0 : at) +
                         ": number out of range: " + number);
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const std::string& shownName,
                                           std::vector<std::string>& errors, const char* kind) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(std::string(kind) + " error: " + shownName + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseJsonText(buffer.str(), shownName, errors, kind);
}

bool IsCommentKey(std::string_view key) {
    return !key.empty() && key.front() == '_';
}

std::string QuoteJson(const nlohmann::json& value) {
    constexpr size_t kMaxQuoted = 60;
    // Parsed values nest at most kMaxJsonDepth deep, so dumping is bounded.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxQuoted) {
        size_t cut = kMaxQuoted;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;  // never split a UTF-8 sequence
        }
        text = text.substr(0, cut) + "…";
    }
    return text;
}

std::string StringOr(const nlohmann::json& object, std::string_view key, std::string fallback) {
    if (!object.is_object()) {
        return fallback;
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace pf
