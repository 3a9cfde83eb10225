/*
 * Runs shell commands through popen, collecting their output and exit code, and builds headless
 * level runs on top. A level run goes from HeadlessLevelLog, which supplies a temporary data
 * directory, through HeadlessLevelLogIn and RunPondhop to RunShell. The text it returns comes from
 * the log file; the captured output serves as the failure message.
 */
#include "run_pondhop.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/scenario.h"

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
    // A child ended by a signal has no exit code and reports -1, the same value the default leaves
    // when popen fails.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string HeadlessLevelLog(const std::string& scene, const std::string& input, int seconds,
                             const std::string& extraArguments) {
    TempContent data;
    // The log is read into the returned string before `data` goes out of scope and deletes the
    // directory.
    return HeadlessLevelLogIn(data.Dir(), scene, input, seconds, extraArguments);
}

std::string HeadlessLevelLogIn(const std::string& dataDir, const std::string& scene, const std::string& input,
                               int seconds, const std::string& extraArguments) {
    const std::string logFile = dataDir + "/pondhop.log";
    const RunResult r =
        RunPondhop("--headless --seconds " + std::to_string(seconds) + " --scene " + scene + " --input " +
                   input + " --data-dir " + dataDir + " --log " + logFile + " " + extraArguments);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string log = ReadTextFile(logFile);
    const size_t summary = log.find("headless: ");
    return summary == std::string::npos ? log : log.substr(0, summary);
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace pondhop::test
