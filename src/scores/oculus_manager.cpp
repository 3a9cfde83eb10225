/*
 * Signs the headset user in, fetches the launch deep link and fills SkoreManager's tables with
 * players and avatars. OnStart chains the store start, the user request and then DeepLink, each
 * step depending on the one before. Setting HerniSluzbyManager::prihlasen releases the Nacti
 * routines that wait for sign-in, so lists may be requested earlier. Answers arrive later, so the
 * code looks its targets up again after a wait instead of keeping pointers to them.
 */
#include "scores/oculus_manager.h"

#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/web.h"
#include "platform/services/xr.h"
#include "scores/herni_sluzby_manager.h"
#include "scores/skore_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

namespace {
// A limit in bytes, not characters, which is why ProLog has to repair a character cut at the end.
constexpr size_t kDelkaDeepLinkuVLogu = 64;
constexpr size_t kMinimalniAvatar = 100;  // bytes; smaller answers are not pictures worth showing

// The result of one leaderboard request, shared by the store's callback, which fills it, and the
// Nacti routine, which waits for hotovo.
struct Zadost {
    bool hotovo = false;
    pf::Status status;
    std::vector<pf::LeaderboardEntry> zaznamy;
};
}  // namespace

void OculusManager::OnCreate() {
    // Only a component on a root object asks to outlive scene loads; under a parent the call is
    // skipped.
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    ClaimInstance(this);
}

void OculusManager::OnStart() {
    // The callbacks hold this reference instead of the bare pointer, because the component may be
    // gone when the store answers.
    pf::Ref<OculusManager> ja(this);
    pf::StoreService::Start([ja](const pf::Status& start) {
        if (!start) {
            pf::Log("OculusManager: Nemohu se prihlasit: " + start.reason);
            return;
        }
        pf::StoreService::GetLoggedInUser([ja](const pf::Status& status, const pf::StoreUser& user) {
            if (!status) {
                pf::Log("OculusManager: Nemohu se prihlasit: " + status.reason);
                return;
            }
            if (HerniSluzbyManager* sluzby = HerniSluzbyManager::instance.Get()) {
                sluzby->jmenoHrace = user.name;
            }
            // Set even if this component no longer exists; only the deep link routine needs the
            // live object. The name is written first, so code waiting for the flag can already
            // read it.
            HerniSluzbyManager::prihlasen = true;
            if (OculusManager* om = ja.Get()) {
                om->StartRoutine(om->DeepLink());
            }
            pf::Log("OculusManager: " + user.name);
        });
    });
}

std::string OculusManager::ProLog(const std::string& text) {
    std::string vysledek;
    for (char c : text) {
        if (vysledek.size() == kDelkaDeepLinkuVLogu) {
            break;
        }
        // Plain char may be signed; without the cast, bytes from 0x80 up could count as negative
        // and non-English letters would be dropped. Control characters such as line breaks are
        // left out, which keeps the link on one log line.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            vysledek += c;
        }
    }
    // A cut inside a UTF-8 character drops its first bytes too, so the line stays valid text.
    size_t zacatek = vysledek.size();
    // Steps back over continuation bytes to find the lead byte of the last character. With 62
    // ASCII bytes and the first two bytes of a three-byte character, zacatek goes from 64 to 63,
    // the lead at index 62 calls for three bytes, only two are there, and the text is cut to 62.
    while (zacatek > 0 && (static_cast<unsigned char>(vysledek[zacatek - 1]) & 0xC0) == 0x80) {
        --zacatek;
    }
    if (zacatek > 0 && static_cast<unsigned char>(vysledek[zacatek - 1]) >= 0xC0) {
        const auto vedouci = static_cast<unsigned char>(vysledek[zacatek - 1]);
        const size_t delka = vedouci >= 0xF0 ? 4 : vedouci >= 0xE0 ? 3 : 2;
        if (vysledek.size() - (zacatek - 1) < delka) {
            vysledek.resize(zacatek - 1);
        }
    }
    return vysledek;
}

pf::Routine OculusManager::DeepLink() {
    while (!pf::Headset::RuntimeReady()) {
        co_await pf::NextFrame{};
    }
    pf::Ref<OculusManager> ja(this);
    pf::StoreService::GetLaunchDetails([ja](const pf::Status& status, const pf::LaunchDetails& launch) {
        OculusManager* om = ja.Get();
        if (!om) {
            return;
        }
        // The whole message is kept for comparison and only the log line is shortened. A failed
        // request and a launch without a link both store "NONE", which OculusDeeplink takes as an
        // answer.
        if (status && launch.type == pf::LaunchType::DeepLink) {
            om->deepLinkHodnota = launch.deepLinkMessage;
            pf::Log("Oculus Manager [Deep link]: " + ProLog(launch.deepLinkMessage));
        } else {
            om->deepLinkHodnota = "NONE";
            pf::Log("Oculus Manager [Deep link]: zadna link hodnota");
        }
    });
}

void OculusManager::SeznamHracuNacti(int indexTabulky, int kolikHracu, pf::LeaderboardFilter filtr,
                                     pf::LeaderboardStart zacatekTabulky, bool vynutNacteni) {
    SkoreManager* sm = SkoreManager::instance.Get();
    if (!sm) {
        pf::Log("<color=red>OculusManager: chybi SkoreManager, tabulku nenactu</color>");
        return;
    }
    // TestNacteni is asked first, so it runs even when MamOculus() is false and no loading
    // follows.
    if (!sm->TestNacteni(indexTabulky, vynutNacteni) || !VR_System::MamOculus()) {
        return;
    }
    StartRoutine(Nacti(indexTabulky, kolikHracu < 1 ? 1 : kolikHracu, filtr, zacatekTabulky));
}

pf::Routine OculusManager::Nacti(int indexTabulky, int kolikHracu, pf::LeaderboardFilter filtr,
                                 pf::LeaderboardStart zacatekTabulky) {
    if (!HerniSluzbyManager::prihlasen) {
        co_await pf::WaitUntil{[] { return HerniSluzbyManager::prihlasen; }};
    }
    SkoreManager* sm = SkoreManager::instance.Get();
    SkoreManager::NejlepsiSkore* t = sm ? sm->Tabulka(indexTabulky) : nullptr;
    if (!t) {
        co_return;
    }
    // Copied because the table may be gone after the wait, while the log lines still need the
    // board's name.
    const std::string board = t->idOculus;
    // The callback holds its own share, so a late answer still has somewhere to write if this
    // routine has already ended.
    auto zadost = std::make_shared<Zadost>();
    pf::StoreService::GetLeaderboardEntries(
        board, kolikHracu, filtr, zacatekTabulky,
        [zadost](const pf::Status& status, const std::vector<pf::LeaderboardEntry>& zaznamy) {
            zadost->hotovo = true;
            zadost->status = status;
            zadost->zaznamy = zaznamy;
        });
    const Zadost* cekam = zadost.get();
    co_await pf::WaitUntil{[cekam] { return cekam->hotovo; }};
    // Both pointers are fetched again because the manager or its tables may have changed during
    // the wait.
    sm = SkoreManager::instance.Get();
    t = sm ? sm->Tabulka(indexTabulky) : nullptr;
    if (!t) {
        co_return;
    }
    if (!zadost->status) {
        // The list counts as loaded and empty, so waiting tables show nothing instead of loading forever.
        pf::Log("OculusManager: Skore ziskavani chyba: " + zadost->status.reason);
        t->nacitamTabulku = false;
        t->SetSeznamHracuNacten(true);
        co_return;
    }
    for (const pf::LeaderboardEntry& zaznam : zadost->zaznamy) {
        SkoreManager::Hrac hrac;
        hrac.jmeno = zaznam.user.name;
        hrac.skore = std::to_string(zaznam.score);
        t->seznamHracu.push_back(std::move(hrac));
        // The avatar routine gets a row index, not a pointer, because later push_back calls can
        // move the rows. Its address parameter is taken by value and so outlives this request's
        // data.
        StartRoutine(NactiAvatar(indexTabulky, t->seznamHracu.size() - 1, zaznam.user.imageUrl));
        pf::Log("OculusManager: " + zaznam.user.name + " | skore " + std::to_string(zaznam.score) + " | ID " +
                board);
    }
    // The list is declared loaded once its rows are in, without waiting for pictures; those are
    // tracked per row by avatarNacten.
    t->nacitamTabulku = false;
    t->SetSeznamHracuNacten(true);
}

pf::Routine OculusManager::NactiAvatar(int indexTabulky, size_t radek, std::string adresa) {
    pf::WebTexture obrazek;
    if (!adresa.empty()) {
        pf::WebRequest stahovani = pf::Web::GetPicture(adresa);
        // The lambda may refer to stahovani because the local lives in the suspended routine until
        // the wait ends.
        co_await pf::WaitUntil{[&stahovani] { return stahovani.Done(); }};
        // Exactly 100 bytes is still rejected; a failed or too small download leaves the picture
        // empty.
        if (stahovani.Succeeded() && stahovani.BytesReceived() > kMinimalniAvatar) {
            obrazek = stahovani.Texture();
        }
    }
    SkoreManager* sm = SkoreManager::instance.Get();
    SkoreManager::NejlepsiSkore* t = sm ? sm->Tabulka(indexTabulky) : nullptr;
    // A forced reload may have replaced the list meanwhile.
    if (t && radek < t->seznamHracu.size()) {
        t->seznamHracu[radek].avatar = std::move(obrazek);
        // Set even when no picture was obtained, so the row stops counting as loading.
        t->seznamHracu[radek].avatarNacten = true;
    }
}

}  // namespace pondhop
