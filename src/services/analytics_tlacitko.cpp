/*
 * Turns a click into one analytics event: Proved asks Polozka for the text chosen by `typPolozky`
 * and passes it to AnalyticsManager as the key, with "Kliknuto" as its value. A button object
 * named Play thus sends Play = Kliknuto.
 */
#include "services/analytics_tlacitko.h"

#include "platform/prefs/prefs.h"
#include "services/analytics_manager.h"

namespace pondhop {

void AnalyticsTlacitko::NazevPolozky::Reflect(pf::Fields<NazevPolozky>& f) {
    f.Add("typPolozky", &NazevPolozky::typPolozky)
        .Add("PPIntKlic", &NazevPolozky::PPIntKlic)
        .Add("vlastni", &NazevPolozky::vlastni);
}

void AnalyticsTlacitko::Reflect(pf::Fields<AnalyticsTlacitko>& f) {
    f.Add("jmenoUdalosti", &AnalyticsTlacitko::jmenoUdalosti)
        .Add("nazevPolozky", &AnalyticsTlacitko::nazevPolozky);
}

void AnalyticsTlacitko::Bind(pf::Methods<AnalyticsTlacitko>& m) {
    m.Add("Proved", &AnalyticsTlacitko::Proved);
}

std::string AnalyticsTlacitko::Polozka() const {
    switch (nazevPolozky.typPolozky) {
        case TypPolozky::NazevObjektu:
            return GetGameObject().Name();
        case TypPolozky::PreferenceInt:
            // A preference that was never stored reads as 0, so the item becomes "0".
            return std::to_string(pf::Prefs().GetInt(nazevPolozky.PPIntKlic, 0));
        case TypPolozky::Vlastni:
            return nazevPolozky.vlastni;
    }
    // Reached just when `typPolozky` holds a number outside the enum.
    return {};
}

void AnalyticsTlacitko::Proved() {
    if (AnalyticsManager* analytika = AnalyticsManager::instance.Get()) {
        analytika->Udalost(jmenoUdalosti, Polozka(), "Kliknuto");
    }
}

}  // namespace pondhop
