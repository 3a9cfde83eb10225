#include "core/zabka_holcicka.h"

namespace pondhop {

void ZabkaHolcicka::BublinaNastaveni::Reflect(pf::Fields<BublinaNastaveni>& f) {
    f.Add("animator", &BublinaNastaveni::animator).Add("zvuk", &BublinaNastaveni::zvuk);
}

void ZabkaHolcicka::Reflect(pf::Fields<ZabkaHolcicka>& f) {
    f.Add("bublina", &ZabkaHolcicka::bublina).Add("zvukKonec", &ZabkaHolcicka::zvukKonec);
}

void ZabkaHolcicka::ZobrazBublinku() {
    if (bublina.animator) {
        bublina.animator->speed = 1.f;
    }
    if (bublina.zvuk) {
        bublina.zvuk->Proved();
    }
}

void ZabkaHolcicka::AnimaceKonec() {
    if (zvukKonec) {
        zvukKonec->Proved();
    }
}

}  // namespace pondhop
