#pragma once
// Holds the operations the level progress and the in-level flow use; the rest of the component comes with its own subsystem.
//
// The messages code shows, one method each. Until the language tables come,
// every message is its English variant about levels.

#include <string>

namespace pondhop {

class GUILokalizaceManager {
public:
    static std::string LokalizaceProgressReset() { return "PROGRESS WAS RESET"; }
    static std::string LokalizaceOdemceno() { return "UNLOCKED"; }
    static std::string LokalizaceLMLevelZamcen() { return "LEVEL IS\nLOCKED"; }
    static std::string LokalizaceLMLevelZamcenVR() { return "LEVEL IS LOCKED\nSWITCH TO NON-VR MODE\nAND WATCH AD"; }
    static std::string LokalizaceLMVseMusiBytDohrano() { return "YOU HAVE TO COMPLETE\nALL LEVELS"; }
    static std::string LokalizaceLMRewardOdemknuti() { return "LEVEL IS\nUNLOCKED NOW"; }
    static std::string LokalizaceTroubleVR() {
        return "TROUBLE WITH VR?\nCHECK THE HEADSET SETTINGS\nOR SWITCH TO NON-VR MODE";
    }
    static std::string LokalizaceVarovaniBezGyra() { return "YOUR DEVICE HAS NO GYROSCOPE\nVR MODE WILL NOT WORK"; }
    static std::string LokalizaceBezpecnaKvalitaSnizeno() {
        return "THE GAME DID NOT START WELL LAST TIME\nGRAPHICS QUALITY WAS LOWERED";
    }
    static std::string LokalizaceExtreme() { return "EXTREME EFFECTS NEED A POWERFUL DEVICE"; }
    static std::string LokalizaceHrac() { return "PLAYER"; }
    static std::string LokalizaceRewardNeniDustupny() { return "NO VIDEO IS AVAILABLE\nTRY IT LATER"; }
    static std::string LokalizaceRewardVRNemam() { return "NO VIDEO IN VR MODE\nSWITCH TO NON-VR MODE"; }
    static std::string LokalizaceSelfpromoLoading() { return "LOADING..."; }
    static std::string LokalizaceSelfpromoNoInternet() { return "NO INTERNET CONNECTION"; }
    static std::string LokalizaceSelfpromoServerUnavailable() { return "SERVER IS UNAVAILABLE\nTRY IT LATER"; }
    static std::string LokalizaceNeniPodporovanVRMode(const std::string& vrJmeno) {
        return vrJmeno + "\nIS NOT SUPPORTED ON THIS DEVICE";
    }
};

}  // namespace pondhop
