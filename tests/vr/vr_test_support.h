#pragma once
// Shared set-up of the VR tests: a clean run (preferences, class-wide VR
// state, screen, XR state for the installed device profile).

#include <string>

namespace pondhop::test {

// Installs the device preset `zarizeni` ("headset", "phone", "tv", "desktop")
// and the XR state it implies, and clears every run-wide VR value.
void NovyBehVR(const std::string& zarizeni = "headset");

}  // namespace pondhop::test
