#pragma once

#include "options.h"

namespace pondhop {

int RunHeadless(const Options& options);
// Opens the window and plays there; without a display it says so in one line
// and runs headless. With --screenshot it draws --frames frames on the
// headless clock, writes the last one as a PNG and exits.
int RunWindow(const Options& options);
int RunCheckScenes(const Options& options);
int RunSchema(const Options& options);

// Registers every component type of the game with the engine layer's registry.
void RegisterAllTypes();

}  // namespace pondhop
