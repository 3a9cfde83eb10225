#pragma once
// The outcome of an engine operation that can be refused or fail: loading a
// scene, writing a preference, baking a navigation mesh, reading a sound,
// a store request, an analytics event, a scripted click.

#include <string>

namespace pf {

struct Status {
    bool ok = true;
    std::string reason;  // what was wrong, for a log line; empty when ok
    int detail = 0;      // an operation's own code for the failure; 0 when it has none

    explicit operator bool() const { return ok; }
    static Status Success() { return {}; }
    static Status Failure(std::string why, int detail = 0) { return {false, std::move(why), detail}; }
};

}  // namespace pf
