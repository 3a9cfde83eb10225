#pragma once
// A small level scene for the level-play tests, written into a TempContent:
// the control object (Engine, PanelManager, NejlepsiSkoreManager,
// LevelSpousteniIngame), the HUD texts, four panels, the platform manager
// (@pm), the frog on a capsule at the origin (@zabka) standing on a wide
// ground box (top at y = -0.5), the goal at x = 10,
// the frog family, the music trigger, one tutorial per slot and one VR
// steering override per mode.

#include <string>

#include "support/scenario.h"

namespace pondhop::test {

struct UrovenNastaveni {
    std::string aktivace = "Aktivni";  // PlatformManager.nastaveni.aktivace
    std::string mod = "Platform";      // EngineLevel.mod
    bool vrNastaveni = true;           // put a VR_Nastaveni first in the file
    bool hudba = true;                 // put a HudbaSpoustec in the scene
    std::string pmNastaveni;           // extra PlatformManager settings, each followed by ","
    std::string engineNastaveni;       // extra Engine settings, each followed by ","
    std::string levelNastaveni;        // extra EngineLevel settings, e.g. "\"autospousteniNepratel\": true"
    std::string objekty;               // extra objects, each followed by ","
};

// The JSON array of the scene's objects.
std::string UrovenObjekty(const UrovenNastaveni& u);

// Writes project.json ("Init", "Level") and both scenes.
void ZapisUroven(const TempContent& content, const UrovenNastaveni& u);

}  // namespace pondhop::test
