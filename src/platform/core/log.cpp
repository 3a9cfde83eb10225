/*
 * Hands each entry to the innermost live capture, if there is one, and then to the log file or
 * stderr unless that capture holds it back. The file and the current capture are plain globals
 * without a lock, and captures link to each other through `outer`, so they must end in reverse
 * order of creation.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace pf {
namespace {
FILE* logFile = nullptr;
LogCapture* capture = nullptr;

void WriteToSink(std::string_view line) {
    FILE* out = logFile ? logFile : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
}  // namespace

void Log(std::string_view line) {
    if (capture) {
        capture->lines.emplace_back(line);
        if (!capture->passThrough) {
            return;
        }
    }
    WriteToSink(line);
}

bool SetLogFile(const std::string& path) {
    // Closing first means a failed open leaves logFile null, so later entries go to stderr.
    if (logFile) {
        std::fclose(logFile);
        logFile = nullptr;
    }
    if (path.empty()) {
        return true;
    }
    logFile = std::fopen(path.c_str(), "w");
    if (!logFile) {
        std::fprintf(stderr, "log: cannot open \"%s\" for writing\n", path.c_str());
        return false;
    }
    return true;
}

LogCapture::LogCapture(bool passThrough) : passThrough(passThrough), outer(capture) {
    capture = this;
}

LogCapture::~LogCapture() {
    capture = outer;
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines) {
        if (l.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

}  // namespace pf
