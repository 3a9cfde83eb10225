#pragma once
// Command-line parsing of the pondhop executable.

#include <optional>
#include <string>
#include <vector>

namespace pondhop {

struct Options {
    enum class Command { Window, Headless, CheckScenes, Prefs, Schema, Help };
    Command command = Command::Window;
    std::string contentDir;
    std::string scene;  // "" = the build list's first
    int frames = -1;    // -1: from seconds or the default
    double seconds = -1;
    std::string inputFile;
    std::string recordFile;  // write the run's input here as an input timeline ("" = no recording)
    std::string screenshot;  // window runs: write the last frame here as a PNG and exit
    int quality = -1;        // window runs: start at this graphics quality level (-1 = as the settings say)
    int antiAliasing = -1;   // window runs: start with these samples, 0, 2, 4 or 8 (-1 = as the settings say)
    std::string dataDir;     // "" = the user's data directory
    std::string secretFile;  // "" = <dataDir>/secret.key
    std::string device = "headset";
    std::string language;  // "" = from the environment
    uint32_t seed = 0;
    std::string logFile;
    bool editor = false;
    std::string deepLink;                // the headset store's launch message ("" = a normal launch)
    std::vector<std::string> prefsArgs;  // everything after "prefs"
};

// Returns nullopt and fills `error` on an unknown or malformed option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace pondhop
