#pragma once
// Custom analytics events. Each event is kept in memory (for tests) and, when a data
// directory is set, appended as one JSON line to `<dataDir>/analytics.jsonl`:
//   {"event": "Level Manager", "time": 12.5, "values": {"level": 3, "won": true}}
// "time" is real (unscaled) seconds since start; values keep their type (string, integer,
// float, bool); keys are sorted. Non-finite floats are written as null.
// A file that cannot be written is logged once per path; events are still kept in memory.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/status.h"

namespace pf {

// One named value; built from text, an integer, a float or a bool.
class AnalyticsValue {
public:
    using Storage = std::variant<std::string, int64_t, double, bool>;

    AnalyticsValue(const char* text) : value(std::string(text)) {}
    AnalyticsValue(std::string_view text) : value(std::string(text)) {}
    AnalyticsValue(std::string text) : value(std::move(text)) {}
    AnalyticsValue(int number) : value(int64_t{number}) {}
    AnalyticsValue(int64_t number) : value(number) {}
    AnalyticsValue(float number) : value(double{number}) {}
    AnalyticsValue(double number) : value(number) {}
    AnalyticsValue(bool flag) : value(flag) {}

    const Storage& Get() const { return value; }
    friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

private:
    Storage value;
};

using AnalyticsValues = std::map<std::string, AnalyticsValue, std::less<>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsValues values;
    double realTime = 0;  // seconds since start, unscaled
};

class Analytics {
public:
    // The runner sets the data directory (created when missing); an empty path keeps
    // events in memory only.
    // Setting it again re-arms the once-per-path failure log.
    static void SetDataDir(const std::filesystem::path& dataDir);
    static std::filesystem::path FilePath();  // "" while memory only

    // An empty name is refused. A failed file write still records the event and reports
    // ok: analytics never stops the game.
    static Status CustomEvent(std::string_view name, const AnalyticsValues& values = {});

    static const std::vector<AnalyticsEvent>& Events();  // in the order sent
    static void ClearEvents();

    // The JSON line of an event (no trailing newline).
    static std::string ToJsonLine(const AnalyticsEvent& event);
};

}  // namespace pf
