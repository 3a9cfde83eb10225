#pragma once
// The game-service state of the run: the signed-in flag, the player's name
// and avatar. Only OculusManager signs the player in (when the headset user
// has been fetched); the phone services' sign-in is not built, so
// `Prihlaseni` and `AutomatickePrihlaseni` do nothing.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/services/web.h"

namespace pondhop {

class HerniSluzbyManager : public pf::Component, public pf::Singleton<HerniSluzbyManager> {
public:
    struct PoprveManualne {
        bool android = false;
        bool IOS = false;
        static void Reflect(pf::Fields<PoprveManualne>& f);
    };
    struct AutoPrihlaseni {
        bool aktivni = true;
        std::vector<std::string> scena{"Menu"};
        PoprveManualne poprveManualne;
        static void Reflect(pf::Fields<AutoPrihlaseni>& f);
    };

    AutoPrihlaseni autoPrihlaseni;
    pf::AssetRef avatarNacitaci;  // shown in a row while its avatar loads

    std::string jmenoHrace;
    pf::WebTexture avatarHrace;

    static inline bool prihlasen = false;  // signed in to the game service; never back
    static inline bool autoPrihlaseniPredchozi = false;

    void Prihlaseni() {}
    void AutomatickePrihlaseni() {}
    // The player's name, or the localised word for "player" while it is empty.
    std::string JmenoHrace() const;
    const pf::WebTexture& AvatarHrace() const { return avatarHrace; }

    void OnCreate() override;
    static void Reflect(pf::Fields<HerniSluzbyManager>& f);
};

}  // namespace pondhop
