#pragma once
// Timed showing, hiding and fading of interface elements. Each entry shows
// its objects after `zobrazCas`, hides them after `schovejCas` and fades
// every graphic under them along `krivka` (opacity over seconds), once or
// cycling. All times are real time, so it runs while the game is paused.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/curve.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUIAnimaceZobrazeni : public pf::Component {
public:
    enum class AutoProvadeni : int32_t { Vypnuto = 0, PriVytvoreni = 1, PriSpusteni = 2, PriZapnuti = 3 };

    struct GUIPrvkyNastaveni {
        std::string popis;
        std::vector<pf::Ref<pf::GameObject>> GUI;
        bool zobraz = false;
        float zobrazCas = 0.f;  // s
        bool schovej = false;
        float schovejCas = 0.f;      // s
        bool alfa = false;           // fade the graphics by `krivka`
        float krivkaOffset = 0.f;    // s before the fade starts
        pf::Curve krivka;            // opacity over seconds
        float krivkaRychlost = 1.f;  // playback speed; <= 0 holds the first value
        bool krivkaCykluj = false;
        bool krivkaNahodnyZacatek = false;  // start at a random point of the curve

        // Every graphic under the `GUI` objects, collected on the first run.
        std::vector<pf::Ref<pf::Graphic>> canvasRenderer;
        bool sebrano = false;

        static void Reflect(pf::Fields<GUIPrvkyNastaveni>& f);
    };

    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;
    std::vector<GUIPrvkyNastaveni> GUIPrvky;

    // Starts every entry's show, hide and fade.
    void Proved();
    // Stops them and jumps to where they end: the first entry that shows or
    // hides settles its objects (the later of its two times wins), and at the
    // end of the frame every fading entry takes its curve's last value.
    void ProvadeniNaKonec();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    static void Reflect(pf::Fields<GUIAnimaceZobrazeni>& f);
    static void Bind(pf::Methods<GUIAnimaceZobrazeni>& m);

private:
    static void Seber(GUIPrvkyNastaveni& prvek);
    static void NastavAlfu(const GUIPrvkyNastaveni& prvek, float alfa);
    static void NastavAktivni(const GUIPrvkyNastaveni& prvek, bool aktivni);
    pf::Routine Zobraz(size_t index, bool zobrazit, float cas);
    pf::Routine Prolinani(size_t index);
    pf::Routine KonecnaAlfa();
};

inline constexpr pf::EnumEntry<GUIAnimaceZobrazeni::AutoProvadeni> kAutoProvadeniZobrazeniNames[] = {
    {"Vypnuto", GUIAnimaceZobrazeni::AutoProvadeni::Vypnuto},
    {"PriVytvoreni", GUIAnimaceZobrazeni::AutoProvadeni::PriVytvoreni},
    {"PriSpusteni", GUIAnimaceZobrazeni::AutoProvadeni::PriSpusteni},
    {"PriZapnuti", GUIAnimaceZobrazeni::AutoProvadeni::PriZapnuti}};
constexpr std::span<const pf::EnumEntry<GUIAnimaceZobrazeni::AutoProvadeni>> EnumNames(
    GUIAnimaceZobrazeni::AutoProvadeni) {
    return kAutoProvadeniZobrazeniNames;
}

}  // namespace pondhop
