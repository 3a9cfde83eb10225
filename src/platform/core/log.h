#pragma once
// The one sink for every diagnostic of the game and the engine layer.
// A call writes one entry (an entry may hold "\n"); the text is kept verbatim,
// rich-text wrappers such as "<color=red>" included.

#include <string>
#include <string_view>
#include <vector>

namespace pf {

void Log(std::string_view line);

// Sends entries to a file instead of stderr. An empty path goes back to stderr.
// Returns false (and logs to stderr) when the file cannot be opened.
bool SetLogFile(const std::string& path);

// Collects every entry written while it lives; entries still reach the sink
// only when `passThrough` is true. Captures nest: the innermost one collects.
class LogCapture {
public:
    explicit LogCapture(bool passThrough = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;  // any entry holding the fragment
    int Count(std::string_view fragment) const;      // entries holding the fragment
    void Clear() { lines.clear(); }

private:
    friend void Log(std::string_view line);
    std::vector<std::string> lines;
    bool passThrough;
    LogCapture* outer;
};

}  // namespace pf
