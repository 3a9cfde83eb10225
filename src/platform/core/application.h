#pragma once
// The application the engine runs. The engine spells no application name of
// its own: the project file names it, and the file formats, the data
// directory, the web user agent and the window title follow that name.

#include <string>
#include <string_view>

namespace pf {

struct Application {
    std::string name;   // lower-case identifier ([a-z0-9_-], 1…64 characters)
    std::string title;  // shown to people: the window title
};

// The installed application; empty names until the project is read.
const Application& CurrentApplication();
void SetApplication(Application application);

// The format tag of one kind of file: "<name>-<kind>/1" ("pondhop-scene/1").
std::string FileFormat(std::string_view kind);

}  // namespace pf
