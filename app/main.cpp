#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "options.h"
#include "platform/core/application.h"
#include "platform/prefs/prefs_cli.h"
#include "platform/scene/project.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = pondhop::ParseOptions(args, error);
    if (!options) {
        std::cerr << "pondhop: " << error << "\n" << pondhop::UsageText();
        return 2;
    }
    if (options->contentDir.empty()) {
        options->contentDir = PONDHOP_CONTENT_DIR;
    }
    pondhop::RegisterAllTypes();
    // The project names the application: the data directory, the file
    // formats and the window title follow it. Every command reports a
    // project it cannot read in its own way; the preference commands need the
    // name for the default data directory, so they stop here.
    std::vector<std::string> projectErrors;
    if (auto project = pf::Project::Load(options->contentDir, projectErrors)) {
        pf::SetApplication(project->application);
    } else if (options->command == pondhop::Options::Command::Prefs) {
        for (const auto& e : projectErrors) {
            std::cerr << e << "\n";
        }
        return 1;
    }
    switch (options->command) {
        case pondhop::Options::Command::Help:
            std::cout << pondhop::UsageText();
            return 0;
        case pondhop::Options::Command::Window:
            return pondhop::RunWindow(*options);
        case pondhop::Options::Command::Headless:
            return pondhop::RunHeadless(*options);
        case pondhop::Options::Command::CheckScenes:
            return pondhop::RunCheckScenes(*options);
        case pondhop::Options::Command::Schema:
            return pondhop::RunSchema(*options);
        case pondhop::Options::Command::Prefs:
            return pf::RunPrefsCommand(options->prefsArgs, std::cout, std::cerr);
    }
    return 2;
}
