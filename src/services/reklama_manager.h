#pragma once
// Holds the operations the in-level flow uses; the rest of the component comes with its own subsystem.
//
// Interstitial adverts. In this build they never cover the screen.

namespace pondhop {

class ReklamaManager {
public:
    // An interstitial advert is on screen: always false in this build.
    static bool JeReklamaZobrazena() { return false; }
};

}  // namespace pondhop
