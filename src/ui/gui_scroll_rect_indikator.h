#pragma once
// A marker telling that a list goes on: it fades in (over `rychlostZobrazeni`
// seconds of real time) when the view rests at its bottom (`KdyzJsemDole`) or
// top (`KdyzJsemNahore`), and fades out when the view leaves that end.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class GUIScrollRectIndikator : public pf::Component {
public:
    enum class NastavBlikani : int32_t { KdyzJsemDole = 0, KdyzJsemNahore = 1 };

    NastavBlikani nastavBlikani = NastavBlikani::KdyzJsemDole;
    float rychlostZobrazeni = 0.5f;  // s of real time for a fade
    pf::Ref<pf::ScrollRect> scrollRect;

    bool Zobrazeno() const { return zobrazeno; }

    void OnCreate() override;
    void OnUpdate() override;
    static void Reflect(pf::Fields<GUIScrollRectIndikator>& f);

private:
    void Prolni(float alfa);

    bool zobrazeno = true;
    std::vector<pf::Ref<pf::Graphic>> grafika;
};

inline constexpr pf::EnumEntry<GUIScrollRectIndikator::NastavBlikani> kNastavBlikaniNames[] = {
    {"KdyzJsemDole", GUIScrollRectIndikator::NastavBlikani::KdyzJsemDole},
    {"KdyzJsemNahore", GUIScrollRectIndikator::NastavBlikani::KdyzJsemNahore}};
constexpr std::span<const pf::EnumEntry<GUIScrollRectIndikator::NastavBlikani>> EnumNames(
    GUIScrollRectIndikator::NastavBlikani) {
    return kNastavBlikaniNames;
}

}  // namespace pondhop
