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
    static std::string LokalizaceZarizeniNeniPodporovano() { return "Your device is not supported."; }
    static std::string LokalizacePotrebujesGamepad() { return "YOU NEED SOME\nCONTROLLER (GAMEPAD)!"; }
    static std::string LokalizacePotrebujesGyroscope() {
        return "YOU NEED DEVICE WITH <color=red>GYROSCOPE</color>!\n\nYOU HAVE ONLY ACCELEROMETER";
    }
    static std::string LokalizaceLandscapeLeft(const std::string& uhel) {
        return "DEVICE HAS TO BE IN THE LANDSCAPE LEFT MODE!\n(ROTATE " + uhel + "\u00B0)!";
    }
    static std::string LokalizaceLandscapeRight(const std::string& uhel) {
        return "DEVICE HAS TO BE IN THE LANDSCAPE RIGHT MODE!\n(ROTATE " + uhel + "\u00B0)!";
    }
    static std::string LokalizaceNeniPodporovanVRMode(const std::string& vrJmeno) {
        return vrJmeno + "\nIS NOT SUPPORTED ON THIS DEVICE";
    }
};

}  // namespace pondhop
