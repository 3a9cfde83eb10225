#pragma once

#include "options.h"

namespace pondhop {

int RunHeadless(const Options& options);
int RunCheckScenes(const Options& options);
int RunSchema(const Options& options);

// Registers every component type of the game with the engine layer's registry.
void RegisterAllTypes();

}  // namespace pondhop
