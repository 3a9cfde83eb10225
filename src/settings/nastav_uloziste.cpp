/*
 * Applies a list of entries to the preference stores, each one either writing a value under a key
 * or deleting the key. Proved does the work; OnCreate and OnStart call it when autoProvadeni names
 * their moment, and Bind offers it by name for calls from outside. An entry's typ picks both the
 * store and the operation.
 */
#include "settings/nastav_uloziste.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

void NastavUloziste::UkladaneHodnoty::Reflect(pf::Fields<UkladaneHodnoty>& f) {
    // Only the key goes through Required. The other fields have defaults in the struct, so an
    // entry with nothing but a key writes an empty string.
    f.Required("klic", &UkladaneHodnoty::klic)
        .Add("typ", &UkladaneHodnoty::typ)
        .Add("stringHodnota", &UkladaneHodnoty::stringHodnota)
        .Add("intHodnota", &UkladaneHodnoty::intHodnota)
        .Add("floatHodnota", &UkladaneHodnoty::floatHodnota);
}

void NastavUloziste::Reflect(pf::Fields<NastavUloziste>& f) {
    f.Add("popis", &NastavUloziste::popis)
        .Add("autoProvadeni", &NastavUloziste::autoProvadeni)
        .Add("ukladaneHodnoty", &NastavUloziste::ukladaneHodnoty);
}

void NastavUloziste::Bind(pf::Methods<NastavUloziste>& m) {
    m.Add("Proved", &NastavUloziste::Proved);
}

void NastavUloziste::OnCreate() {
    if (autoProvadeni == AutoProvadeni::PriVytvoreni) {
        Proved();
    }
}

void NastavUloziste::OnStart() {
    if (autoProvadeni == AutoProvadeni::PriSpusteni) {
        Proved();
    }
}

void NastavUloziste::Proved() {
    // List order matters: Int entries of 1 and then 2 under one key leave 2, and a Delete placed
    // after them removes it.
    for (const UkladaneHodnoty& h : ukladaneHodnoty) {
        const std::string& klic = h.klic.nazev;
        // Relies on the enum's numbering: Delete (3) is the last plain kind and EncryptedString
        // (4) the first encrypted one. A plain kind added as 8 would land in the secure store.
        const bool sifrovane = h.typ >= Typ::EncryptedString;
        pf::PrefStore& store = sifrovane ? pf::SecurePrefs() : pf::Prefs();
        const std::string predpona = sifrovane ? "NastavUloziste (sifrovane): " : "NastavUloziste: ";
        switch (h.typ) {
            case Typ::String:
            case Typ::EncryptedString:
                store.SetString(klic, h.stringHodnota);
                pf::Log(predpona + "ukladam " + klic + " = " + h.stringHodnota);
                break;
            case Typ::Float:
            case Typ::EncryptedFloat:
                store.SetFloat(klic, h.floatHodnota);
                pf::Log(predpona + "ukladam " + klic + " = " + pf::FloatToText(h.floatHodnota));
                break;
            case Typ::Int:
            case Typ::EncryptedInt:
                store.SetInt(klic, h.intHodnota);
                pf::Log(predpona + "ukladam " + klic + " = " + std::to_string(h.intHodnota));
                break;
            case Typ::Delete:
            case Typ::EncryptedDelete:
                store.DeleteKey(klic);
                pf::Log(predpona + "mazu " + klic);
                break;
        }
    }
}

}  // namespace pondhop
