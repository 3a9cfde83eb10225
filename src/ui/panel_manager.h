#pragma once
// The scene's panels, one shown at a time. A panel is a scene object; its
// object name is the panel's name. Switching shows one listed panel and hides
// the others, remembers the current and the previous entry (no history: two
// returns in a row swap two panels), pauses or resumes the game through the
// time scale (the scale survives scene loads), selects the panel's button for
// gamepad and key navigation, plays the selection sound, switches the pointer,
// the VR gaze cursor and the menu placement, and shows or hides the panel's
// object sets. The back key ("Cancel", or the VR back button) runs the
// current panel's escape action unless a dialog window is open.
//
// Delays are real time, so a delayed switch fires while the game is paused; a
// newer show request cancels a pending delayed one.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levels/metody_manager.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/render/audio.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class PanelManager : public pf::Component, public pf::Singleton<PanelManager> {
public:
    // What showing a panel does to the game's time scale.
    enum class Pauza : int32_t { Vypnuto = 0, Aktivace = 1, Deaktivace = 2 };

    // Buttons to select for navigation. `vyberExit` (and its substitute) is a
    // button of the panel the player returns to when leaving this one.
    struct VyberGUI {
        pf::Ref<pf::Button> vyber;
        pf::Ref<pf::Button> vyberNahradni;
        pf::Ref<pf::Button> vyberExit;
        pf::Ref<pf::Button> vyberExitNahradni;
        static void Reflect(pf::Fields<VyberGUI>& f);
    };
    // Selection sounds (WAV clips) replacing the manager's defaults.
    struct ZvukPanelu {
        bool deaktivace = false;  // no selection sound on this panel
        pf::AssetRef vyber;
        pf::AssetRef vyberExit;
        static void Reflect(pf::Fields<ZvukPanelu>& f);
    };
    struct VRGUI {
        bool schovejKurzor = false;           // hide the gaze cursor on this panel
        bool tlacitkoJeEscapeButton = false;  // the phone viewer's button is the back key here
        std::string GUITransformace;          // menu-canvas placement to apply; "" = leave it
        static void Reflect(pf::Fields<VRGUI>& f);
    };
    struct ZobrazSchovej {
        std::vector<pf::Ref<pf::GameObject>> zobraz;   // shown with this panel
        std::vector<pf::Ref<pf::GameObject>> schovej;  // hidden with it
        bool ostatniSchovej = false;  // first hide the `zobraz` and `schovej` objects of every other panel
        static void Reflect(pf::Fields<ZobrazSchovej>& f);
    };
    struct Panely {
        std::string popis;              // designer's label
        pf::Ref<pf::GameObject> panel;  // the panel itself
        Pauza pauza = Pauza::Vypnuto;
        bool schovejKurzor = false;           // hide and lock the mouse pointer while shown
        pf::Ref<pf::Button> escapeButton;     // its click action runs on the back key
        pf::Ref<MetodyManager> escapeMetody;  // its actions run on the back key
        VyberGUI GUIVyber;
        ZvukPanelu zvuk;
        VRGUI VR;
        ZobrazSchovej zobrazSchovej;
        pf::SceneEvent metody;            // run each time the panel is shown
        pf::Callbacks metodaZobrazPanel;  // run each time the panel is shown (set by code)
        static void Reflect(pf::Fields<Panely>& f);
    };
    // Default selection sounds, played on `source`.
    struct Audio {
        pf::Ref<pf::AudioSource> source;
        pf::AssetRef highlight;      // entering a panel
        pf::AssetRef highlightExit;  // returning to a panel
        static void Reflect(pf::Fields<Audio>& f);
    };

    pf::Ref<pf::GameObject> prvniPanel;  // shown when the scene starts
    std::vector<Panely> panely;          // the scene's panels in a fixed order
    Audio audio;

    // Called when a shown panel pauses / resumes the game.
    pf::Callbacks metodaPauzaAktivace;
    pf::Callbacks metodaPauzaDeaktivace;

    // Shows `panel` now (every other listed panel is hidden). A panel that is
    // missing is logged; one not in the list only hides the listed ones.
    void ZobrazPanel(pf::GameObject* panel);
    // Shows `panel` after `zaJakDlouhoZobrazit` seconds of real time (at the
    // end of this frame for 0).
    void ZobrazPanel(pf::GameObject* panel, float zaJakDlouhoZobrazit);
    void ZobrazPanel(const std::string& jmeno);
    void ZobrazPanel(const std::string& jmeno, float zaJakDlouhoZobrazit);
    // The same as a return: the previous panel's return button is selected.
    void ZobrazPanelExit(pf::GameObject* panel);
    void ZobrazPanelExit(pf::GameObject* panel, float zaJakDlouhoZobrazit);
    // Shows the panel before the current one (a return when `highlightExit`).
    void ZobrazMinulyPanel(bool highlightExit);
    // Shows `prvniPanel` without sound when nothing is shown yet or `vynut`.
    void ZobrazPrvniPanel(bool vynut);
    // The back action: the current panel's escape button click, then its
    // escape actions; nothing while a dialog window is open.
    void ZobrazEscapePanel();
    // Hides every listed panel; the current and previous entries stay.
    void SchovejPanely();
    // Leaves VR: quits when the build is Daydream-only, else stores the flat
    // mode under "VRSystem" and reloads the active scene.
    void UkonciVRRezim();

    // The current entry; nullptr before the first switch.
    Panely* VratSoucasnyPanel();
    // The first listed panel with that object name, or nullptr (logged).
    pf::GameObject* NajdiPanelPodleJmena(const std::string& jmeno) const;
    // pridejMetodu true appends `metoda` to the show handlers, false replaces them.
    void NastavMetoduPriZobrazeni(const std::function<void()>& metoda, bool pridejMetodu);
    void NastavMetoduPriZobrazeni(const std::string& jmenoPanelu, const std::function<void()>& metoda,
                                  bool pridejMetodu);
    void NastavMetoduPriZobrazeni(pf::GameObject* panel, const std::function<void()>& metoda,
                                  bool pridejMetodu);

    // No value until the first panel has been shown, then true.
    std::optional<bool> PrvniPanelZobrazen() const { return prvniPanelZobrazen; }
    void SetPrvniPanelZobrazen(std::optional<bool> value) { prvniPanelZobrazen = value; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<PanelManager>& f);
    static void Bind(pf::Methods<PanelManager>& m);

private:
    void ZacniZobrazeni(bool exit);
    pf::Routine ZobrazPanelCekej(pf::Ref<pf::GameObject> panel, float zpozdeni);
    void ProvedZobrazeniPanelu(pf::GameObject* panel, bool zvuk);
    void ZobrazVybranyPanel(size_t index, bool zvuk);
    void VyberAZvuk(size_t index, bool zvuk);
    void HighlightTlacitka(const Panely& entry, bool exit);
    void ZrusVyber();
    void Zahraj(const pf::AssetRef& klip, const pf::AssetRef& vychozi);
    void ZobrazSchovejObjekty(size_t index);
    void TestEscape();

    int soucasnyPanel = -1;  // index into panely, -1 = none yet
    int minulyPanel = -1;
    bool highlightExit = false;  // the current switch is a return
    std::optional<bool> prvniPanelZobrazen;
    pf::RoutineHandle cekajiciZobrazeni;
};

inline constexpr pf::EnumEntry<PanelManager::Pauza> kPauzaNames[] = {
    {"Vypnuto", PanelManager::Pauza::Vypnuto},
    {"Aktivace", PanelManager::Pauza::Aktivace},
    {"Deaktivace", PanelManager::Pauza::Deaktivace}};
constexpr std::span<const pf::EnumEntry<PanelManager::Pauza>> EnumNames(PanelManager::Pauza) {
    return kPauzaNames;
}

}  // namespace pondhop
