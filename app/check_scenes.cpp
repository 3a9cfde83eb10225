#include <filesystem>
#include <iostream>

#include "commands.h"
#include "levels/kontrola_levelu.h"
#include "platform/scene/project.h"
#include "platform/scene/scene_file.h"
#include "platform/core/type_registry.h"

namespace pondhop {

int RunCheckScenes(const Options& o) {
    std::vector<std::string> errors;
    auto project = pf::Project::Load(o.contentDir, errors);
    if (!project) {
        for (const auto& e : errors) {
            std::cerr << e << "\n";
        }
        return 1;
    }
    pf::SetCurrentProject(&*project);
    int failed = 0;
    KontrolaLevelu levely;
    for (size_t i = 0; i < project->buildList.size(); ++i) {
        const auto& entry = project->buildList[i];
        auto build = pf::BuildSceneFile(*project, entry.file, entry.name, static_cast<int>(i));
        if (!build.scene) {
            ++failed;
            for (const auto& e : build.errors) {
                std::cerr << e << "\n";
            }
        } else {
            levely.Pridej(*build.scene);
        }
    }
    std::vector<std::string> levelChyby;
    std::vector<std::string> levelVarovani;
    levely.Vyhodnot([&](const std::string& jmeno) { return project->BuildIndex(jmeno) >= 0; }, levelChyby,
                    levelVarovani);
    failed += static_cast<int>(levelChyby.size());
    for (const auto& e : levelChyby) {
        std::cerr << e << "\n";
    }
    for (const auto& w : levelVarovani) {
        std::cout << w << "\n";
    }
    // Templates no scene uses yet are checked too.
    std::error_code ec;
    const std::filesystem::path templates = project->PathOf("templates");
    if (std::filesystem::is_directory(templates, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& f : std::filesystem::directory_iterator(templates, ec)) {
            if (f.path().extension() == ".json") {
                files.push_back(f.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            const std::string shown = "templates/" + f.filename().string();
            std::vector<std::string> fileErrors;
            auto json = pf::ReadJsonFile(f.string(), shown, fileErrors);
            if (json && (!json->is_object() || json->value("format", "") != "pondhop-template/1" ||
                         !json->contains("object"))) {
                fileErrors.push_back("scene error: " + shown +
                                     ": expected {\"format\": \"pondhop-template/1\", \"object\": {…}}");
            } else if (json) {
                pf::Template t{f.stem().string(), (*json)["object"], shown};
                pf::BuildTemplateCopy(t, fileErrors);
            }
            if (!fileErrors.empty()) {
                ++failed;
                for (const auto& e : fileErrors) {
                    std::cerr << e << "\n";
                }
            }
        }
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
