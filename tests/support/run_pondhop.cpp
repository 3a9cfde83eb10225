#include "run_pondhop.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace pondhop::test {

RunResult RunPondhop(const std::string& arguments) {
    return RunShell(std::string(PONDHOP_EXECUTABLE) + " " + arguments);
}

RunResult RunShell(const std::string& command) {
    RunResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return r;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace pondhop::test
