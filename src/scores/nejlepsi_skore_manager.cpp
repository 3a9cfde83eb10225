#include "scores/nejlepsi_skore_manager.h"

#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace pondhop {

void NejlepsiSkoreManager::Nastaveni::Reflect(pf::Fields<Nastaveni>& f) {
    f.Add("typ", &Nastaveni::typ).Add("desetinnychMist", &Nastaveni::desetinnychMist);
}

void NejlepsiSkoreManager::Obecne::Reflect(pf::Fields<Obecne>& f) {
    f.Add("nazevSceny", &Obecne::nazevSceny).Add("postfix", &Obecne::postfix);
}

void NejlepsiSkoreManager::Uloziste::Reflect(pf::Fields<Uloziste>& f) {
    f.Add("generovani", &Uloziste::generovani).Add("obecne", &Uloziste::obecne).Add("klic", &Uloziste::klic);
}

void NejlepsiSkoreManager::Reflect(pf::Fields<NejlepsiSkoreManager>& f) {
    f.Add("nastaveni", &NejlepsiSkoreManager::nastaveni).Add("uloziste", &NejlepsiSkoreManager::uloziste);
}

void NejlepsiSkoreManager::OnCreate() {
    if (uloziste.generovani == GenerovaniKlice::Obecne) {
        uloziste.klic = (uloziste.obecne.nazevSceny ? pf::SceneManager::ActiveSceneName() : std::string()) +
                        uloziste.obecne.postfix;
    }
}

float NejlepsiSkoreManager::VratNejlepsiSkore() const {
    if (nastaveni.desetinnychMist == 0) {
        return static_cast<float>(pf::SecurePrefs().GetInt(uloziste.klic, 0));
    }
    return pf::RoundHalfEven(pf::SecurePrefs().GetFloat(uloziste.klic, 0.f), nastaveni.desetinnychMist);
}

bool NejlepsiSkoreManager::ZapisNejlepsiSkore(float skore) {
    const float nejlepsi = VratNejlepsiSkore();
    const bool lepsi = (nastaveni.typ == NejlepsiSkoreTyp::VetsiJeLepsi && skore > nejlepsi) ||
                       (nastaveni.typ == NejlepsiSkoreTyp::MensiJeLepsi && skore < nejlepsi);
    if (nejlepsi == 0.f) {
        NastavNejlepsiSkore(skore);
        pf::Log("NSM: zadny predchozi rekord");
        return false;
    }
    if (lepsi) {
        NastavNejlepsiSkore(skore);
        pf::Log("NSM: padl novy rekord");
        return true;
    }
    return false;
}

void NejlepsiSkoreManager::NastavNejlepsiSkore(float skore) {
    pf::Prefs().SetInt(uloziste.klic + "_odesli", 1);
    if (nastaveni.desetinnychMist > 0) {
        pf::SecurePrefs().SetFloat(uloziste.klic, skore);
    } else {
        pf::SecurePrefs().SetInt(uloziste.klic, pf::TruncateToInt(skore));
    }
}

}  // namespace pondhop
