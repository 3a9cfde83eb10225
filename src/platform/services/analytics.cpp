/*
 * Records custom events in memory and, when a file is set, appends each one to it as a JSON line.
 * CustomEvent stores the event first, then passes it through ToJsonLine to Append, so a failed
 * write cannot lose the stored copy. The path, the event list and the flag that limits failure
 * logging share one static state.
 */
#include "platform/services/analytics.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace pf {
namespace {

using json = nlohmann::json;

struct AnalyticsState {
    std::filesystem::path file;
    bool failureLogged = false;
    std::vector<AnalyticsEvent> events;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

json ValueJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            // The check is made at compile time because isfinite applies only to the double
            // alternative; text could not be passed to it.
            if constexpr (std::is_same_v<T, double>) {
                return std::isfinite(v) ? json(v) : json(nullptr);
            } else {
                return json(v);
            }
        },
        value.Get());
}

// Opens and closes the file on every call, so no handle is held between events. Binary mode keeps
// the line ending a single '\n' on every platform.
void Append(const std::string& line) {
    AnalyticsState& s = State();
    std::ofstream out(s.file, std::ios::app | std::ios::binary);
    if (out) {
        out << line << '\n';
        // Flushing before the test below lets a write error show in the stream state; otherwise it
        // could surface only when the file closes, after the check.
        out.flush();
    }
    if (!out && !s.failureLogged) {
        s.failureLogged = true;
        Log("Analytics: cannot append to \"" + s.file.string() + "\"; events are kept in memory only");
    }
}

}  // namespace

// Changes only where later events go: events already in memory stay there and are not written to
// the new file.
void Analytics::SetDataDir(const std::filesystem::path& dataDir) {
    AnalyticsState& s = State();
    s.file = dataDir.empty() ? std::filesystem::path() : dataDir / "analytics.jsonl";
    s.failureLogged = false;
    if (!dataDir.empty()) {
        std::error_code ignored;  // a directory that cannot be made shows up as a failed write
        std::filesystem::create_directories(dataDir, ignored);
    }
}

std::filesystem::path Analytics::FilePath() {
    return State().file;
}

Status Analytics::CustomEvent(std::string_view name, const AnalyticsValues& values) {
    if (name.empty()) {
        Log("Analytics: CustomEvent: the event name is empty; event dropped");
        return {false, "the event name is empty"};
    }
    AnalyticsState& s = State();
    s.events.push_back({std::string(name), values, Time::RealTime()});
    if (!s.file.empty()) {
        Append(ToJsonLine(s.events.back()));
    }
    return {};
}

// The list can reallocate when an event is added, so references to single events should not be
// kept across CustomEvent or ClearEvents.
const std::vector<AnalyticsEvent>& Analytics::Events() {
    return State().events;
}

void Analytics::ClearEvents() {
    State().events.clear();
}

// An indent of -1 puts the whole object on one line, and a line break inside a text is escaped, so
// one event always takes exactly one line.
std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
    json values = json::object();
    for (const auto& [key, value] : event.values) {
        values[key] = ValueJson(value);
    }
    // Invalid UTF-8 in names or texts is replaced rather than failing the line.
    return json{{"event", event.name}, {"time", event.realTime}, {"values", values}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

}  // namespace pf
