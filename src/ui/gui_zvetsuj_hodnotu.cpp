/*
 * Moves a counted number and a progress bar towards one shared target, each at its own speed, and
 * rewrites the text from its pattern. OnUpdate makes one step per frame through AktualizujHodnoty,
 * unless counting is switched off or the wait begun in OnCreate is still running. cisloPocitadlo
 * feeds the text and decides the sound, cisloAnimace feeds the bar, so the two may arrive at
 * different times.
 */
#include "ui/gui_zvetsuj_hodnotu.h"

#include <cmath>

#include "platform/core/format.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"

namespace pondhop {

void GUIZvetsujHodnotu::CekaniNastaveni::Reflect(pf::Fields<CekaniNastaveni>& f) {
    f.Add("aktivni", &CekaniNastaveni::aktivni).Add("cas", &CekaniNastaveni::cas);
}

void GUIZvetsujHodnotu::Reflect(pf::Fields<GUIZvetsujHodnotu>& f) {
    f.Add("aktivni", &GUIZvetsujHodnotu::aktivni)
        .Add("cekani", &GUIZvetsujHodnotu::cekani)
        .Add("onEnableReset", &GUIZvetsujHodnotu::onEnableReset)
        .Add("cislo", &GUIZvetsujHodnotu::cislo)
        .Add("cisloMinimum", &GUIZvetsujHodnotu::cisloMinimum)
        .Add("cisloMaximum", &GUIZvetsujHodnotu::cisloMaximum)
        .Add("pocetDesetinnychMist", &GUIZvetsujHodnotu::pocetDesetinnychMist)
        .Add("rychlostCisla", &GUIZvetsujHodnotu::rychlostCisla)
        .Add("rychlostProgressu", &GUIZvetsujHodnotu::rychlostProgressu)
        .Add("textCisla", &GUIZvetsujHodnotu::textCisla)
        .Add("maskaCisla", &GUIZvetsujHodnotu::maskaCisla)
        .Add("maskaCislaMaximum", &GUIZvetsujHodnotu::maskaCislaMaximum)
        .Add("zvuk", &GUIZvetsujHodnotu::zvuk)
        .Add("audioSource", &GUIZvetsujHodnotu::audioSource)
        .Add("text", &GUIZvetsujHodnotu::text)
        .Add("progress", &GUIZvetsujHodnotu::progress);
}

void GUIZvetsujHodnotu::Bind(pf::Methods<GUIZvetsujHodnotu>& m) {
    m.Add("NastavPocatecniHodnotu", &GUIZvetsujHodnotu::NastavPocatecniHodnotu)
        .Add("ResetujPocitani", &GUIZvetsujHodnotu::ResetujPocitani);
}

void GUIZvetsujHodnotu::OnCreate() {
    if (cekani.aktivni) {
        // Set before the routine starts, so no frame counts during the wait; Cekej clears it. A
        // direct call of AktualizujHodnoty does not look at this flag.
        cekaniSpoustec = true;
        StartRoutine(Cekej());
    }
}

pf::Routine GUIZvetsujHodnotu::Cekej() {
    co_await pf::WaitRealSeconds{cekani.cas};
    cekaniSpoustec = false;
}

void GUIZvetsujHodnotu::OnEnable() {
    if (onEnableReset) {
        ResetujPocitani();
    }
}

void GUIZvetsujHodnotu::OnUpdate() {
    if (aktivni && !cekaniSpoustec) {
        AktualizujHodnoty();
    }
}

void GUIZvetsujHodnotu::ResetujPocitani() {
    // After NastavPocatecniHodnotu has run, the counted value survives each reset, while the bar
    // still goes back to cisloMinimum.
    if (!nastavenaPocatecni) {
        cisloPocitadlo = 0.f;
    }
    cisloAnimace = cisloMinimum;
    if (pf::Image* bar = progress.Get()) {
        bar->SetFillAmount(0.f);
    }
    NastavText();
    NastavZvuk(false);
}

void GUIZvetsujHodnotu::NastavPocatecniHodnotu(float hodnota) {
    nastavenaPocatecni = true;
    if (pf::Text* t = text.Get()) {
        t->text = Formatuj(hodnota);
    }
    cislo = hodnota;
    // Counter and target are now equal, so the update below rests the sound and only the bar may
    // still have a way to go.
    cisloPocitadlo = hodnota;
    AktualizujHodnoty();
}

void GUIZvetsujHodnotu::AktualizujHodnoty() {
    const float dt = pf::Time::UnscaledDeltaTime();
    // The last tenth of the maximum is jumped, not counted. With a maximum of 600 and a target of
    // 300, the counter moves up to 240, where the gap of 60 is no longer greater than 60, and then
    // takes 300 at once.
    if (std::fabs(cislo - cisloPocitadlo) > 0.1f * std::fabs(cisloMaximum)) {
        NastavZvuk(true);
        cisloPocitadlo = pf::Mathf::MoveTowards(cisloPocitadlo, cislo, dt * rychlostCisla);
    } else {
        NastavZvuk(false);
        cisloPocitadlo = cislo;
    }
    cisloAnimace = pf::Mathf::MoveTowards(cisloAnimace, cislo, dt * rychlostProgressu);
    if (pf::Image* bar = progress.Get()) {
        // Equal bounds leave nothing to divide by: the bar stays empty.
        bar->SetFillAmount(cisloMaximum == cisloMinimum
                               ? 0.f
                               : (cisloAnimace - cisloMinimum) / (cisloMaximum - cisloMinimum));
    }
    NastavText();
}

void GUIZvetsujHodnotu::NastavText() {
    pf::Text* t = text.Get();
    if (!t) {
        return;
    }
    std::string vysledek = textCisla;
    if (!maskaCisla.empty()) {
        vysledek = pf::ReplaceAll(vysledek, maskaCisla, Formatuj(cisloPocitadlo));
    }
    if (!maskaCislaMaximum.empty()) {
        vysledek = pf::ReplaceAll(vysledek, maskaCislaMaximum, pf::FloatToText(cisloMaximum));
    }
    t->text = vysledek;
}

void GUIZvetsujHodnotu::NastavZvuk(bool zapnout) {
    pf::AudioSource* zdroj = audioSource.Get();
    if (!zdroj || zvuk == Zvuk::BezZvuku) {
        return;
    }
    // Deaktivuj gives false for both arguments, so that mode keeps the player off even while
    // counting.
    const bool zapnuto = zvuk == Zvuk::Aktivuj && zapnout;
    if (zdroj->Enabled() != zapnuto) {
        zdroj->SetEnabled(zapnuto);
    }
}

// Whole numbers are cut, not rounded: a counter at 59.7 shows 59.
std::string GUIZvetsujHodnotu::Formatuj(float hodnota) const {
    if (pocetDesetinnychMist == PocetDesetinnychMist::_0) {
        return std::to_string(pf::TruncateToInt(hodnota));
    }
    // The enumerator's value is itself the number of decimals: _2 passes 2.
    return pf::FormatFixed(hodnota, static_cast<int>(pocetDesetinnychMist));
}

}  // namespace pondhop
