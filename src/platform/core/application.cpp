/*
 * Holds the process's one application record in a function-local static; a later `SetApplication`
 * also changes what references already handed out show.
 */
#include "platform/core/application.h"

namespace pf {

namespace {
Application& Installed() {
    static Application application;
    return application;
}
}  // namespace

const Application& CurrentApplication() {
    return Installed();
}

void SetApplication(Application application) {
    Installed() = std::move(application);
}

std::string FileFormat(std::string_view kind) {
    return CurrentApplication().name + "-" + std::string(kind) + "/1";
}

}  // namespace pf
