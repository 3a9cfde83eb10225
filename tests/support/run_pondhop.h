#pragma once
// Runs the pondhop executable of this build (or any command line), as a user
// would from a shell.

#include <string>

namespace pondhop::test {

struct RunResult {
    int exitCode = -1;   // -1 when it could not run or did not exit normally
    std::string output;  // stdout and stderr together
};

// `arguments` are appended to the executable's path as shell words.
RunResult RunPondhop(const std::string& arguments);
// Runs a shell command line (stderr merged into the output).
RunResult RunShell(const std::string& command);

// The log of a headless run of `scene` for `seconds` with the input timeline
// at `input`, on a fresh data directory, without the closing summary line
// (its wall time varies). A non-zero exit code fails the calling test.
// `extraArguments` (shell words such as "--device phone") go on the command line.
std::string HeadlessLevelLog(const std::string& scene, const std::string& input, int seconds,
                             const std::string& extraArguments = "");
// The same on the data directory `dataDir`, which outlives the run, so a test
// can read what the run stored (the log goes to `dataDir`/pondhop.log).
std::string HeadlessLevelLogIn(const std::string& dataDir, const std::string& scene, const std::string& input,
                               int seconds, const std::string& extraArguments = "");
// The whole text of the file at `path` ("" when it cannot be read).
std::string ReadTextFile(const std::string& path);

}  // namespace pondhop::test
