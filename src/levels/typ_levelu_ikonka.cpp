/*
 * Colours an image once, at start, by searching the level's scene name for a mode word. The name
 * comes from the launcher above the object and the colours from the menu singleton, so both must
 * exist by then; otherwise a line is logged and the image keeps its colour.
 */
#include "levels/typ_levelu_ikonka.h"

#include <string>

#include "core/engine_menu.h"
#include "levels/level_spousteni.h"
#include "platform/core/log.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

void TypLeveluIkonka::OnStart() {
    const LevelSpousteni* spousteni = GetGameObject().GetComponentInParent<LevelSpousteni>();
    pf::RawImage* obrazek = GetComponent<pf::RawImage>();
    const EngineMenu* menu = EngineMenu::instance.Get();
    if (!spousteni || !obrazek || !menu) {
        pf::Log("<color=red>TypLeveluIkonka: " + Name() +
                " potrebuje LevelSpousteni nad sebou, RawImage a EngineMenu</color>");
        return;
    }
    const std::string jmeno = spousteni->LevelSystemJmeno();
    const EngineMenu::BarvyModu& b = menu->barvyModu;
    // Order decides when a name holds two words: "VorRun" takes the colour of "Vor". The search is
    // case-sensitive, and a name without a match leaves the image as it is.
    const std::pair<const char*, const pf::Color*> mody[] = {{"Auticko", &b.auticko},
                                                             {"Vor", &b.vor},
                                                             {"Bludiste", &b.bludiste},
                                                             {"Run", &b.run},
                                                             {"Platform", &b.platform}};
    for (const auto& [mod, barva] : mody) {
        if (jmeno.find(mod) != std::string::npos) {
            obrazek->color = *barva;
            return;
        }
    }
}

}  // namespace pondhop
