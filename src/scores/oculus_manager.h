#pragma once
// The adapter to the headset store's platform service: start-up (the
// entitlement is checked first), the signed-in user, the launch deep link,
// and leaderboard entries with the players' avatars.

#include <cstdint>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/services/store_service.h"

namespace pondhop {

class OculusManager : public pf::Component, public pf::Singleton<OculusManager> {
public:
    // The launch's deep-link message; "NONE" for a normal launch, "" until known.
    std::string deepLinkHodnota;

    const std::string& DeepLinkHodnota() const { return deepLinkHodnota; }

    // Loads up to `kolikHracu` entries of the table's board into its
    // `seznamHracu`, when SkoreManager::TestNacteni allows it and the game
    // runs on an Oculus headset.
    void SeznamHracuNacti(int indexTabulky, int kolikHracu, pf::LeaderboardFilter filtr,
                          pf::LeaderboardStart zacatekTabulky, bool vynutNacteni);

    // The deep-link text as it may be logged: at most 64 bytes, control characters dropped, never
    // ending inside a UTF-8 character.
    static std::string ProLog(const std::string& text);

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<OculusManager>&) {}

private:
    pf::Routine DeepLink();
    pf::Routine Nacti(int indexTabulky, int kolikHracu, pf::LeaderboardFilter filtr,
                      pf::LeaderboardStart zacatekTabulky);
    pf::Routine NactiAvatar(int indexTabulky, size_t radek, std::string adresa);
};

}  // namespace pondhop
