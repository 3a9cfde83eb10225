#pragma once
// A button action that sends one analytics event: `jmenoUdalosti` with the
// item (the button object's name, a plain preference int, or a fixed text)
// = "Kliknuto".

#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"

namespace pondhop {

class AnalyticsTlacitko : public pf::Component {
public:
    enum class TypPolozky : int32_t { NazevObjektu = 0, PreferenceInt = 1, Vlastni = 2 };

    struct NazevPolozky {
        TypPolozky typPolozky = TypPolozky::NazevObjektu;
        std::string PPIntKlic;  // plain preference key with `PreferenceInt`
        std::string vlastni;    // the item name with `Vlastni`
        static void Reflect(pf::Fields<NazevPolozky>& f);
    };

    std::string jmenoUdalosti = "OnClickTlacitko";
    NazevPolozky nazevPolozky;

    // The click; skipped without an AnalyticsManager.
    void Proved();
    std::string Polozka() const;

    static void Reflect(pf::Fields<AnalyticsTlacitko>& f);
    static void Bind(pf::Methods<AnalyticsTlacitko>& m);
};

inline constexpr pf::EnumEntry<AnalyticsTlacitko::TypPolozky> kTypPolozkyNames[] = {
    {"NazevObjektu", AnalyticsTlacitko::TypPolozky::NazevObjektu},
    {"PreferenceInt", AnalyticsTlacitko::TypPolozky::PreferenceInt},
    {"Vlastni", AnalyticsTlacitko::TypPolozky::Vlastni}};
constexpr std::span<const pf::EnumEntry<AnalyticsTlacitko::TypPolozky>> EnumNames(
    AnalyticsTlacitko::TypPolozky) {
    return kTypPolozkyNames;
}

}  // namespace pondhop
