#pragma once
// A scripted list of preference writes and deletions, in the plain or the
// tamper-evident store, run in order at creation, when first enabled, or
// from a scene event.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "settings/klic_nastaveni.h"

namespace pondhop {

class NastavUloziste : public pf::Component {
public:
    enum class AutoProvadeni : int32_t { Vypnuto = 0, PriVytvoreni = 1, PriSpusteni = 2 };
    enum class Typ : int32_t {
        String = 0,
        Float = 1,
        Int = 2,
        Delete = 3,
        EncryptedString = 4,  // the Encrypted… kinds act on the tamper-evident store
        EncryptedFloat = 5,
        EncryptedInt = 6,
        EncryptedDelete = 7,
    };
    struct UkladaneHodnoty {
        KlicNastaveni klic;  // required in scenes
        Typ typ = Typ::String;
        std::string stringHodnota;
        int intHodnota = 0;
        float floatHodnota = 0.f;
        static void Reflect(pf::Fields<UkladaneHodnoty>& f);
    };

    std::string popis;  // a label for level designers
    AutoProvadeni autoProvadeni = AutoProvadeni::Vypnuto;
    std::vector<UkladaneHodnoty> ukladaneHodnoty;

    // Runs every entry in order, one log line each.
    void Proved();

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<NastavUloziste>& f);
    static void Bind(pf::Methods<NastavUloziste>& m);
};

inline constexpr pf::EnumEntry<NastavUloziste::AutoProvadeni> kNastavUlozisteAutoNames[] = {
    {"Vypnuto", NastavUloziste::AutoProvadeni::Vypnuto},
    {"PriVytvoreni", NastavUloziste::AutoProvadeni::PriVytvoreni},
    {"PriSpusteni", NastavUloziste::AutoProvadeni::PriSpusteni}};
constexpr std::span<const pf::EnumEntry<NastavUloziste::AutoProvadeni>> EnumNames(
    NastavUloziste::AutoProvadeni) {
    return kNastavUlozisteAutoNames;
}
inline constexpr pf::EnumEntry<NastavUloziste::Typ> kNastavUlozisteTypNames[] = {
    {"String", NastavUloziste::Typ::String},
    {"Float", NastavUloziste::Typ::Float},
    {"Int", NastavUloziste::Typ::Int},
    {"Delete", NastavUloziste::Typ::Delete},
    {"EncryptedString", NastavUloziste::Typ::EncryptedString},
    {"EncryptedFloat", NastavUloziste::Typ::EncryptedFloat},
    {"EncryptedInt", NastavUloziste::Typ::EncryptedInt},
    {"EncryptedDelete", NastavUloziste::Typ::EncryptedDelete}};
constexpr std::span<const pf::EnumEntry<NastavUloziste::Typ>> EnumNames(NastavUloziste::Typ) {
    return kNastavUlozisteTypNames;
}

}  // namespace pondhop
