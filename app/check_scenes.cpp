/*
 * Checks the game's content without playing it: builds each scene of the project's build list,
 * then reads the template and animator files, printing the errors to stderr. KontrolaSceny gathers
 * the scenes that could be built and judges them together after the loop. The running count in
 * failed decides the exit code, so a bad scene does not stop the later checks, while a project
 * that cannot be loaded ends the run at once. The schema command only prints.
 */
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "commands.h"
#include "levels/kontrola_sceny.h"
#include "platform/core/json_file.h"
#include "platform/core/type_registry.h"
#include "platform/navigation/navigation_world.h"
#include "platform/render/animator.h"
#include "platform/scene/project.h"
#include "platform/scene/scene_file.h"

namespace pondhop {

namespace {

// The .json files of a content folder, sorted; none when it does not exist.
std::vector<std::filesystem::path> JsonFilesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        for (const auto& f : std::filesystem::directory_iterator(folder, ec)) {
            if (f.path().extension() == ".json") {
                files.push_back(f.path());
            }
        }
    }
    // directory_iterator promises no order; sorting keeps the messages in the same order from run
    // to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Prints a file's errors; 1 when it has any (a file with errors), else 0.
int Report(const std::vector<std::string>& errors) {
    for (const auto& e : errors) {
        std::cerr << e << "\n";
    }
    return errors.empty() ? 0 : 1;
}

}  // namespace

int RunCheckScenes(const Options& o) {
    std::vector<std::string> errors;
    auto project = pf::Project::Load(o.contentDir, errors);
    if (!project) {
        for (const auto& e : errors) {
            std::cerr << e << "\n";
        }
        return 1;
    }
    // This global points at the function's own project, so it has to be cleared again before that
    // project goes out of scope.
    pf::SetCurrentProject(&*project);
    int failed = 0;
    KontrolaSceny krizove;
    std::vector<std::string> sestava;
    for (size_t i = 0; i < project->buildList.size(); ++i) {
        const auto& entry = project->buildList[i];
        // The name is recorded before the build is tried, so a scene that fails to build is still
        // in the list given to Vyhodnot.
        sestava.push_back(entry.name);
        auto build = pf::BuildSceneFile(*project, entry.file, entry.name, static_cast<int>(i));
        if (!build.scene) {
            ++failed;
            for (const auto& e : build.errors) {
                std::cerr << e << "\n";
            }
            continue;
        }
        krizove.Pridej(*build.scene, entry.file);
        // The navigation the scene would bake: links must land on its mesh.
        const std::vector<std::string> navigation = pf::CheckNavigation(build.scene->roots);
        // A scene adds one here however many messages it has: three bad links still make one
        // failure.
        if (!navigation.empty()) {
            ++failed;
            for (const auto& e : navigation) {
                std::cerr << "scene error: " << entry.file << ": " << e << "\n";
            }
        }
    }
    // Checks across the scenes: level records, launchers, music, panels and loader targets.
    std::vector<std::string> krizoveChyby;
    std::vector<std::string> krizovaVarovani;
    krizove.Vyhodnot(sestava, krizoveChyby, krizovaVarovani);
    Report(krizoveChyby);
    failed += static_cast<int>(krizoveChyby.size());
    // Warnings go to stdout and leave failed alone, so they do not change the exit code.
    for (const auto& w : krizovaVarovani) {
        std::cout << w << "\n";
    }
    // Templates no scene uses yet are checked too, and every animator
    // controller (a scene only names them; they are read when first played).
    for (const std::filesystem::path& f : JsonFilesIn(project->PathOf("templates"))) {
        const std::string shown = "templates/" + f.filename().string();
        std::vector<std::string> fileErrors;
        // A template that can be read is also built once. Both steps append to the same list, so a
        // file with errors in either adds just one to failed.
        if (auto t = pf::ReadTemplateFile(f.string(), f.stem().string(), shown, fileErrors)) {
            pf::BuildTemplateCopy(*t, fileErrors);
        }
        failed += Report(fileErrors);
    }
    for (const std::filesystem::path& f : JsonFilesIn(project->PathOf("assets/animators"))) {
        const std::string shown = "assets/animators/" + f.filename().string();
        std::vector<std::string> fileErrors;
        if (auto json = pf::ReadJsonFile(f.string(), shown, fileErrors, "animator")) {
            std::vector<std::string> controllerErrors;
            pf::AnimatorController::FromJson(*json, controllerErrors);
            // FromJson is not told which file it reads, so the path is put in front of its
            // messages here.
            for (const std::string& e : controllerErrors) {
                fileErrors.push_back("animator error: " + shown + ": " + e);
            }
        }
        failed += Report(fileErrors);
    }
    pf::SetCurrentProject(nullptr);
    std::cout << "check-scenes: " << project->buildList.size() << " scene(s) in the build, " << failed
              << " file(s) with errors\n";
    return failed == 0 ? 0 : 1;
}

int RunSchema(const Options&) {
    std::cout << pf::SceneSchema().dump(2) << "\n";
    return 0;
}

}  // namespace pondhop
