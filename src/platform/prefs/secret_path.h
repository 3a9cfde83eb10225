#pragma once
// Where a secret file named on the command line may be made. The store makes
// missing folders for it, so a path given by hand must not make folders all
// over the disk: the file's folder must exist already or lie inside the data
// directory (which the store makes anyway).

#include <filesystem>

#include "platform/core/status.h"

namespace pf {

// Success when `secretFile`'s folder exists or lies inside `dataDir` (both
// made absolute, "." and ".." and the links of existing parts resolved);
// otherwise a failure naming the folder and the data directory.
Status CheckSecretFileFolder(const std::filesystem::path& dataDir, const std::filesystem::path& secretFile);

}  // namespace pf
