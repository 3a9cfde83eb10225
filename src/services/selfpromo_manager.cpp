/*
 * Fills a games list and offers a campaign from two downloaded text feeds, using routines that
 * wait on web requests. Proved starts the games download and opens a store page or the list;
 * CekejNaData then starts one Ikonka per row, and a shared counter makes them place icons in row
 * order. KampanNastav hooks the start panel, so a visit runs KontrolaKampane, which leads through
 * NactiKampan to ZobrazKampan. Parsed rows, the chosen campaign id and its picture are static and
 * outlive one manager object, while the icon counters and the manual click belong to the object.
 */
#include "services/selfpromo_manager.h"

#include <nlohmann/json.hpp>

#include "input/platformy_manager.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene.h"
#include "services/analytics_manager.h"
#include "services/selfpromo_ikonka.h"
#include "ui/gui_lokalizace_manager.h"
#include "ui/panel_manager.h"
#include "vr/vr_system.h"

namespace pondhop {

using selfpromo::Pole;

namespace {
// Column positions in a feed row, read through Pole. Columns 4 and 5 of a games row are not read
// here. A change of column order in a feed has to be matched in these numbers.
constexpr size_t kObrazek = 0, kNazev = 1, kPopis = 2, kObchod = 3, kStitky = 6;  // games feed
constexpr size_t kIdKampane = 0, kObrazekKampane = 1, kAndroid = 2, kIos = 3,
                 kNazevKampane = 4;  // campaign feed

const pf::WebLimits kLimityFeedu{selfpromo::kMaxFeedBytes, selfpromo::kDownloadSeconds};
const pf::WebLimits kLimityObrazku{selfpromo::kMaxPictureBytes, selfpromo::kDownloadSeconds};

// Decides whether Vytvor adds the description under a game's name. The nine listed language values
// give false, and an unlisted one counts as English.
bool Anglicky() {
    using L = pf::SystemLanguage;
    switch (pf::Device().language) {
        case L::Slovak:
        case L::Czech:
        case L::Chinese:
        case L::ChineseSimplified:
        case L::ChineseTraditional:
        case L::Spanish:
        case L::Portuguese:
        case L::Japanese:
        case L::Russian:
            return false;
        default:
            return true;  // English, or a language the game does not offer
    }
}

// The platform has three separate values for Chinese, so all three are tested. KampanNastav leaves
// the campaign out when this is true.
bool Cinsky() {
    using L = pf::SystemLanguage;
    const L l = pf::Device().language;
    return l == L::Chinese || l == L::ChineseSimplified || l == L::ChineseTraditional;
}

bool StejnyNazev(std::string_view a, std::string_view b) {
    return pf::EqualsIgnoreCase(a, b);
}

// An empty reference is passed over, so the scene may leave these objects unset.
void Zobraz(const pf::Ref<pf::GameObject>& objekt, bool zobraz) {
    if (pf::GameObject* o = objekt.Get()) {
        o->SetActive(zobraz);
    }
}

// A failed picture, an empty one, or one past a cap.
bool PouzitelnyObrazek(const pf::WebRequest& r) {
    // The size test also protects ZobrazKampan, which divides one side of the picture by the
    // other: a texture with a zero side must not get into kampanTextura.
    return r.Succeeded() && !r.Texture().Empty() && r.Texture().width > 0 && r.Texture().height > 0;
}
}  // namespace

void SelfPromoManager::DebugNastaveni::Reflect(pf::Fields<DebugNastaveni>& f) {
    f.Add("vynutKampan", &DebugNastaveni::vynutKampan).Add("zakazKampan", &DebugNastaveni::zakazKampan);
}

void SelfPromoManager::Reflect(pf::Fields<SelfPromoManager>& f) {
    f.Add("chovaniMobilni", &SelfPromoManager::chovaniMobilni)
        .Add("chovaniDesktop", &SelfPromoManager::chovaniDesktop)
        .Add("nezobrazujHru", &SelfPromoManager::nezobrazujHru)
        .Add("webAndroid", &SelfPromoManager::webAndroid)
        .Add("webIphone", &SelfPromoManager::webIphone)
        .Add("webDesktop", &SelfPromoManager::webDesktop)
        .Add("dataUrl", &SelfPromoManager::dataUrl)
        .Add("dataUrlKampan", &SelfPromoManager::dataUrlKampan)
        .Add("font", &SelfPromoManager::font)
        .Add("nadpisUpper", &SelfPromoManager::nadpisUpper)
        .Add("velikostNadpisu", &SelfPromoManager::velikostNadpisu)
        .Add("popisUpper", &SelfPromoManager::popisUpper)
        .Add("velikostPopisku", &SelfPromoManager::velikostPopisku)
        .Add("panelManager", &SelfPromoManager::panelManager)
        .Add("panelSelfpromo", &SelfPromoManager::panelSelfpromo)
        .Add("panelZpet", &SelfPromoManager::panelZpet)
        .Add("schovejPriZobrazeni", &SelfPromoManager::schovejPriZobrazeni)
        .Add("selfPromoIkonkaPrefab", &SelfPromoManager::selfPromoIkonkaPrefab)
        .Add("ikonkyParent", &SelfPromoManager::ikonkyParent)
        .Add("scrollRect", &SelfPromoManager::scrollRect)
        .Add("textLoading", &SelfPromoManager::textLoading)
        .Add("panelKampan", &SelfPromoManager::panelKampan)
        .Add("panelZobrazeniKampaneOverride", &SelfPromoManager::panelZobrazeniKampaneOverride)
        .Add("kampanObrazek", &SelfPromoManager::kampanObrazek)
        .Add("kampanNasobic", &SelfPromoManager::kampanNasobic)
        .Add("kampanKdyProvest", &SelfPromoManager::kampanKdyProvest)
        .Add("kampanManualneTlacitko", &SelfPromoManager::kampanManualneTlacitko)
        .Add("deaktivujKampanJazykem", &SelfPromoManager::deaktivujKampanJazykem)
        .Add("scaler", &SelfPromoManager::scaler)
        .Add("debug", &SelfPromoManager::debug);
}

void SelfPromoManager::Bind(pf::Methods<SelfPromoManager>& m) {
    m.Add("Proved", &SelfPromoManager::Proved)
        .Add("ProvedZpet", &SelfPromoManager::ProvedZpet)
        .Add("ProvedBrowser", &SelfPromoManager::ProvedBrowser)
        .Add("KampanNastav", &SelfPromoManager::KampanNastav)
        .Add("ProvedKampan", &SelfPromoManager::ProvedKampan)
        .Add("ProvedKampanZpet", &SelfPromoManager::ProvedKampanZpet)
        .Add("ProvedKampanPozdeji", &SelfPromoManager::ProvedKampanPozdeji)
        .Add("ProvedKampanManualne", &SelfPromoManager::ProvedKampanManualne);
}

// Resets the static members only. A manager that already exists keeps its own icon counters,
// nacitaniIkonekVolano and campaign store addresses.
void SelfPromoManager::ResetRun() {
    radky.clear();
    pocetPolozek = 0;
    dataNactena = false;
    nacitamData = false;
    idKampane.clear();
    nactiKampan = true;
    kampanZobrazena = false;
    kampanTextura = {};
}

void SelfPromoManager::OnCreate() {
    ClaimInstance(this);
    // A scene saved with vynutKampan switched on would otherwise bring back finished campaigns in
    // a player build.
    if (!pf::Device().isEditor) {
        debug.vynutKampan = false;
    }
}

// ---- the games list ----------------------------------------------------------

void SelfPromoManager::Proved() {
    // This is where the feed request starts; ZobrazSeznamHer only waits for its result. It
    // therefore has to come before the list is opened, and it also runs when the click leads to
    // the web page.
    if (pf::Web::InternetReachable() && !dataNactena) {
        NactiData();
    }
    const ChovaniProvedeni chovani = PlatformyManager::MamDesktop() ? chovaniDesktop : chovaniMobilni;
    if (chovani == ChovaniProvedeni::ZobrazWeb) {
        ZobrazWeb();
    } else {
        ZobrazSeznamHer();
    }
    if (AnalyticsManager* analytika = AnalyticsManager::instance.Get()) {
        analytika->Udalost("Selfpromo", "Kliknuto", "Seznam her");
    }
}

void SelfPromoManager::NactiData() {
    // A second click during the download must not start another one. The flag is static, so it
    // holds across manager objects too.
    if (nacitamData) {
        return;
    }
    nacitamData = true;
    StartRoutine(Stahni());
}

pf::Routine SelfPromoManager::Stahni() {
    pf::WebRequest feed = pf::Web::GetText(dataUrl, kLimityFeedu);
    // The lambda refers to a local of this routine, which stays alive in the routine's frame while
    // it is suspended.
    co_await pf::WaitUntil{[&feed] { return feed.Done(); }};
    // Cleared before the result is looked at, so that after a failure the next Proved can ask for
    // the feed again.
    nacitamData = false;
    if (!feed.Succeeded()) {
        pf::Log("SelfPromo: feed " + dataUrl +
                " nenacten: " + std::string(pf::WebOutcomeName(feed.Outcome())) + " " + feed.Error());
        // A CekejNaData that is already waiting goes on waiting after this message, so a later
        // successful download still hides the text and fills the list.
        if (pf::Text* text = textLoading.Get()) {
            text->text = GUILokalizaceManager::LokalizaceSelfpromoServerUnavailable();
        }
        co_return;
    }
    // dataNactena is the signal CekejNaData waits for, after which it indexes radky up to
    // pocetPolozek. Rows and count must both be in place when it turns true.
    radky = selfpromo::RozdelFeed(feed.Text());
    pocetPolozek = static_cast<int>(radky.size());
    dataNactena = true;
    pf::Log("SelfPromo: Nacteno");
}

void SelfPromoManager::ZobrazSeznamHer() {
    if (PanelManager* pm = panelManager.Get(); pm && panelSelfpromo) {
        pm->ZobrazPanel(panelSelfpromo.Get());
    }
    Zobraz(ikonkyParent, true);
    for (const auto& o : schovejPriZobrazeni) {
        Zobraz(o, false);
    }
    pf::Text* text = textLoading.Get();
    // Returns before nacitaniIkonekVolano is set, so opening the list again once there is a
    // connection still builds the icons.
    if (!pf::Web::InternetReachable()) {
        if (text) {
            text->GetGameObject().SetActive(true);
            text->text = GUILokalizaceManager::LokalizaceSelfpromoNoInternet();
        }
        return;
    }
    // The icons are built once per manager object. On later openings the existing ones reappear
    // with ikonkyParent, and a second pass would add every game twice.
    if (nacitaniIkonekVolano) {
        return;
    }
    nacitaniIkonekVolano = true;
    if (text) {
        text->GetGameObject().SetActive(true);
        text->text = GUILokalizaceManager::LokalizaceSelfpromoLoading();
    }
    StartRoutine(CekejNaData());
}

pf::Routine SelfPromoManager::CekejNaData() {
    // The rows are static, so if an earlier manager object has already loaded them, this condition
    // holds from the start and no new download is needed.
    co_await pf::WaitUntil{[] { return dataNactena; }};
    if (pf::Text* text = textLoading.Get()) {
        text->GetGameObject().SetActive(false);
    }
    // The routines are all started here without waiting for one another, so the pictures load side
    // by side. Ikonka itself restores the row order.
    for (int i = 0; i < pocetPolozek; ++i) {
        StartRoutine(Ikonka(i));
    }
}

bool SelfPromoManager::ZobrazitNaZarizeni(const selfpromo::Radek& r) const {
    // A TV needs the label TV and a VR device needs VR; a device that is both needs both, and one
    // that is neither accepts any row. The search is case-sensitive and matches anywhere in the
    // field.
    const std::string& stitky = Pole(r, kStitky);
    if (PlatformyManager::MamTV() && stitky.find("TV") == std::string::npos) {
        return false;
    }
    return !VR_System::MamVR() || stitky.find("VR") != std::string::npos;
}

pf::Routine SelfPromoManager::Ikonka(int index) {
    // Works on a copy, because this routine is suspended during the download and ResetRun may
    // clear the static radky meanwhile.
    const selfpromo::Radek radek = radky[static_cast<size_t>(index)];
    const std::string& obchod = Pole(radek, kObchod);
    // A row that fails a test is only marked, not left with an early return: it must still reach
    // the counter at the end, or the rows after it would wait forever. The name is compared
    // without regard to case, so "PONDHOP" also matches "Pondhop".
    bool sIkonkou =
        !StejnyNazev(Pole(radek, kNazev), nezobrazujHru) && ZobrazitNaZarizeni(radek) && !obchod.empty();
    if (sIkonkou) {
        // ProcNelzeOtevrit gives the reason an address cannot be opened, and an empty string means
        // that it can.
        if (const std::string proc = selfpromo::ProcNelzeOtevrit(obchod); !proc.empty()) {
            pf::Log("SelfPromo: radek " + std::to_string(index) + " preskocen: " + proc);
            sIkonkou = false;
        }
    }
    pf::WebTexture obrazek;
    if (sIkonkou) {
        pf::WebRequest stahovani = pf::Web::GetPicture(Pole(radek, kObrazek), kLimityObrazku);
        co_await pf::WaitUntil{[&stahovani] { return stahovani.Done(); }};
        if (PouzitelnyObrazek(stahovani)) {
            obrazek = stahovani.Texture();
        } else {
            pf::Log("SelfPromo: obrazek radku " + std::to_string(index) + " nenacten: " +
                    std::string(pf::WebOutcomeName(stahovani.Outcome())) + " " + stahovani.Error());
            sIkonkou = false;
        }
    }
    // Waits for this row's turn. If the picture of row 1 arrives before that of row 0, row 1 stops
    // here with the counter at 0, and goes on once row 0 has raised it to 1.
    if (jakouIkonkuVyrabim != index) {
        co_await pf::WaitUntil{[this, index] { return jakouIkonkuVyrabim == index; }};
    }
    if (sIkonkou) {
        Vytvor(radek, std::move(obrazek));
    }
    // Runs for skipped rows and failed pictures as well, since raising jakouIkonkuVyrabim is what
    // releases the next row.
    ++pocetNactenychPolozek;
    ++jakouIkonkuVyrabim;
}

// Copies the icon template under ikonkyParent and fills in its texts, VR mark, picture and store
// address. Ikonka calls it only on the row's turn, so the order of creation is the order of the
// feed. An early return here does not hold up later rows, because the caller advances the counter.
void SelfPromoManager::Vytvor(const selfpromo::Radek& radek, pf::WebTexture obrazek) {
    pf::GameObject* parent = ikonkyParent.Get();
    pf::GameObject* kopie =
        pf::Instantiate(selfPromoIkonkaPrefab, parent ? &parent->GetTransform() : nullptr);
    if (!kopie) {
        return;
    }
    pf::Vector3 poloha = kopie->GetTransform().LocalPosition();
    poloha.z = 0.f;  // flat in the list's plane
    kopie->GetTransform().SetLocalPosition(poloha);
    SelfPromoIkonka* ikonka = kopie->GetComponent<SelfPromoIkonka>();
    if (!ikonka) {
        pf::Log("<color=red>SelfPromo: sablona ikonky nema SelfPromoIkonka</color>");
        return;
    }
    // The feed texts are cleaned before the size tags are put around them. Cleaning the finished
    // string would damage those tags as well.
    std::string nazev = selfpromo::BezZnacek(Pole(radek, kNazev));
    std::string popis = selfpromo::BezZnacek(Pole(radek, kPopis));
    if (nadpisUpper) {
        nazev = pf::ToUpperInvariant(nazev);
    }
    if (popisUpper) {
        popis = pf::ToUpperInvariant(popis);
    }
    if (pf::Text* text = ikonka->text.Get()) {
        if (font) {
            text->SetFont(font);
        }
        text->text = "<size=" + std::to_string(velikostNadpisu) + ">" + nazev + "</size>\n";
        // On other languages the label holds only the name, followed by the line break already
        // added.
        if (Anglicky()) {
            text->text += "<size=" + std::to_string(velikostPopisku) + ">" + popis + "</size>";
        }
    }
    if (pf::GameObject* vr = ikonka->ikonkaVR.Get()) {
        vr->SetActive(Pole(radek, kStitky).find("VR") != std::string::npos);
    }
    ikonka->obrazek = std::move(obrazek);
    // The icon keeps the name as it stands in the feed, not the cleaned and possibly upper-case
    // form used for the label.
    ikonka->nazev = Pole(radek, kNazev);
    ikonka->webAdresa = Pole(radek, kObchod);
    pf::Log("SelfPromo: Nacitam " + ikonka->webAdresa);
}

void SelfPromoManager::ZobrazWeb() {
    if (PlatformyManager::MamDesktop()) {
        // Besides the general address check, only the two web schemes in lower case are let
        // through, because the address is handed to a browser script.
        if (pf::Web::CheckAddress(webDesktop) &&
            (webDesktop.starts_with("https://") || webDesktop.starts_with("http://"))) {
            // Dumping the address as JSON gives a quoted and escaped string literal, so a quote or
            // backslash in it cannot end the script's argument early.
            pf::Web::RunBrowserScript("window.open(" + nlohmann::json(webDesktop).dump() + ",'_blank');");
            pf::Log("SelfPromo: Oteviram store Desktop");
        } else {
            pf::Log("<color=red>SelfPromo: webDesktop neni http(s) adresa</color>");
        }
        return;
    }
    // The editor follows the Android path. A platform that is neither Android nor iPhone opens
    // nothing.
    const pf::RuntimePlatform platforma = pf::Device().platform;
    if (platforma == pf::RuntimePlatform::Android || pf::Device().isEditor) {
        pf::Web::OpenUrl(webAndroid);
        pf::Log("SelfPromo: Oteviram store Android");
    } else if (platforma == pf::RuntimePlatform::IPhone) {
        pf::Web::OpenUrl(webIphone);
        pf::Log("SelfPromo: Oteviram store iPhone");
    }
}

// Reverses ZobrazSeznamHer but keeps the icons for the next opening. Each object in
// schovejPriZobrazeni is switched on, even one that was already off before the list opened.
void SelfPromoManager::ProvedZpet() {
    Zobraz(ikonkyParent, false);
    if (pf::Text* text = textLoading.Get()) {
        text->GetGameObject().SetActive(false);
    }
    if (PanelManager* pm = panelManager.Get()) {
        if (panelZpet) {
            pm->ZobrazPanel(panelZpet.Get());
        } else {
            pm->ZobrazMinulyPanel(true);
        }
    }
    for (const auto& o : schovejPriZobrazeni) {
        Zobraz(o, true);
    }
}

// ---- the campaign --------------------------------------------------------------

pf::GameObject* SelfPromoManager::StartovniPanel() {
    // KampanNastav hooks this panel, and ZobrazKampan later compares the current panel with it, so
    // both must get it from here. The result is null without an override and a panel manager.
    if (panelZobrazeniKampaneOverride) {
        return panelZobrazeniKampaneOverride.Get();
    }
    PanelManager* pm = panelManager.Get();
    return pm ? pm->prvniPanel.Get() : nullptr;
}

void SelfPromoManager::KampanNastav() {
    // Hidden ahead of the checks below, so the button also stays away on devices that get no
    // campaign. ZobrazKampan brings it back when there is one to offer.
    if (pf::Button* tlacitko = kampanManualneTlacitko.Get()) {
        tlacitko->GetGameObject().SetActive(false);
    }
    PanelManager* pm = panelManager.Get();
    if (!panelKampan || !pm || VR_System::MamVR() || PlatformyManager::MamDesktop() ||
        pf::Device().platform == pf::RuntimePlatform::TvOS || Cinsky()) {
        pf::Log("SelfPromo: Kampan nebude zobrazena");
        return;
    }
    // The panel manager keeps the callback, so it holds a reference that can be tested instead of
    // a bare pointer to this object.
    pf::Ref<SelfPromoManager> ja(this);
    pm->NastavMetoduPriZobrazeni(
        StartovniPanel(),
        [ja] {
            if (SelfPromoManager* spm = ja.Get()) {
                spm->KontrolaKampane();
            }
        },
        true);
}

void SelfPromoManager::KontrolaKampane() {
    // The visit is counted before the other checks, so offline visits count too. With
    // kampanKdyProvest at 3, visits 1 and 2 stop below and visit 3 goes on; with the default 1 the
    // first visit already passes.
    const int navstevy = pf::Prefs().GetInt("kampanKdyProvest", 0) + 1;
    pf::Prefs().SetInt("kampanKdyProvest", navstevy);
    if (navstevy < kampanKdyProvest) {
        pf::Log("Kampan se jeste nebude provadet");
        return;
    }
    if (!pf::Web::InternetReachable()) {
        return;
    }
    if (kampanZobrazena) {
        pf::Log("SPKampan: Kampan uz byla zobrazena drive");
        return;
    }
    // The feed was read and the picture requested on an earlier visit, but the panel was not
    // shown. The empty address is never requested, because ZobrazKampan downloads only while
    // nactiKampan is true.
    if (!nactiKampan) {
        pf::Log("SPKampan: Nactena, ale jeste nezobrazena");
        StartRoutine(ZobrazKampan(""));
        return;
    }
    StartRoutine(NactiKampan());
}

pf::Routine SelfPromoManager::NactiKampan() {
    pf::WebRequest feed = pf::Web::GetText(dataUrlKampan, kLimityFeedu);
    co_await pf::WaitUntil{[&feed] { return feed.Done(); }};
    // A failed feed leaves nactiKampan and kampanZobrazena unchanged, so the next visit tries
    // again.
    if (!feed.Succeeded()) {
        pf::Log("SPKampan: feed " + dataUrlKampan +
                " nenacten: " + std::string(pf::WebOutcomeName(feed.Outcome())));
        co_return;
    }
    for (const selfpromo::Radek& r : selfpromo::RozdelFeed(feed.Text())) {
        const std::string& id = Pole(r, kIdKampane);
        // A row with an empty id but further fields is not a blank line; it falls through to the
        // id check and is logged.
        if (id.empty() && r.size() <= 1) {
            continue;  // an empty line
        }
        if (!selfpromo::PlatneIdKampane(id)) {
            pf::Log("SPKampan: radek preskocen: neplatne id kampane");
            continue;
        }
        // Both store addresses must be openable, whatever the device. The Android reason is
        // reported first, and the iOS one only when Android has none.
        const std::string proc = selfpromo::ProcNelzeOtevrit(Pole(r, kAndroid)).empty()
                                     ? selfpromo::ProcNelzeOtevrit(Pole(r, kIos))
                                     : selfpromo::ProcNelzeOtevrit(Pole(r, kAndroid));
        if (!proc.empty()) {
            pf::Log("SPKampan: kampan " + id + " preskocena: " + proc);
            continue;
        }
        if (StejnyNazev(Pole(r, kNazevKampane), nezobrazujHru)) {
            continue;
        }
        const std::string& obrazek = Pole(r, kObrazekKampane);
        // The first row in feed order that is not marked as done wins, and the search ends there.
        // The id and addresses are stored before the routine starts, because the panel's buttons
        // use them later.
        if (pf::Prefs().GetInt("SelfpromoKampan_" + id, 0) != 1 || debug.vynutKampan) {
            idKampane = id;
            downloadAndroidKampan = Pole(r, kAndroid);
            downloadIOSKampan = Pole(r, kIos);
            pf::Log("SelfpromoKampan: " + id + " | " + obrazek + " | Nacitam");
            StartRoutine(ZobrazKampan(obrazek));
            co_return;
        }
        pf::Log("SelfpromoKampan: " + id + " | " + obrazek + " | Jiz bylo zobrazeno");
    }
    // Reached when the feed holds no campaign left to show. Setting the flag stops later visits in
    // this run from downloading the feed again.
    kampanZobrazena = true;
}

pf::Routine SelfPromoManager::ZobrazKampan(std::string obrazekAdresa) {
    // With a manual button in the scene, the picture is not even requested until
    // ProvedKampanManualne reports the click. Without one, the routine goes straight on.
    if (pf::Button* tlacitko = kampanManualneTlacitko.Get()) {
        tlacitko->GetGameObject().SetActive(true);
        co_await pf::WaitUntil{[this] { return kampanManualneKliknuto; }};
    }
    if (nactiKampan) {
        // Cleared before the wait, so a visit during the download takes the reuse path in
        // KontrolaKampane and does not request the picture a second time.
        nactiKampan = false;
        pf::WebRequest stahovani = pf::Web::GetPicture(obrazekAdresa, kLimityObrazku);
        co_await pf::WaitUntil{[&stahovani] { return stahovani.Done(); }};
        if (PouzitelnyObrazek(stahovani)) {
            kampanTextura = stahovani.Texture();
        } else {
            pf::Log("SPKampan: obrazek kampane nenacten: " +
                    std::string(pf::WebOutcomeName(stahovani.Outcome())));
        }
    }
    if (kampanTextura.Empty()) {
        co_return;  // a picture that did not come (or has no size) is not shown
    }
    const pf::CanvasScaler* s = scaler.Get();
    // Without a scaler the width is 800. A picture of 1000 by 500 then becomes 800 by 400, and a
    // kampanNasobic of 1.5 makes that 1200 by 600.
    const float sirka = s ? s->referenceResolution.x : 800.f;
    const float w = static_cast<float>(kampanTextura.width);
    const float h = static_cast<float>(kampanTextura.height);
    pf::Vector2 velikost = s && s->matchWidthOrHeight == 1.f ? pf::Vector2{w / h * sirka, sirka}
                                                             : pf::Vector2{sirka, h / w * sirka};
    velikost = pf::Vector2{velikost.x * kampanNasobic, velikost.y * kampanNasobic};
    if (pf::RawImage* obrazek = kampanObrazek.Get()) {
        if (pf::RectTransform* rect = obrazek->GetGameObject().GetComponent<pf::RectTransform>()) {
            rect->SetSizeDelta(velikost);
        }
    }
    PanelManager* pm = panelManager.Get();
    const PanelManager::Panely* soucasny = pm ? pm->VratSoucasnyPanel() : nullptr;
    // The player may have moved to another panel during the waits, and the campaign must not cover
    // it. In that case kampanZobrazena stays false and the texture is kept, so a later visit can
    // show it without a download.
    if (soucasny && soucasny->panel.Get() == StartovniPanel()) {
        pm->ZobrazPanel(panelKampan.Get());
        kampanZobrazena = true;
    } else {
        pf::Log("SPKampan: Neni zobrazen spravny panel");
    }
}

void SelfPromoManager::NaStartovniPanel() {
    if (PanelManager* pm = panelManager.Get()) {
        pm->ZobrazPanel(StartovniPanel());
    }
}

void SelfPromoManager::ProvedKampan() {
    // The editor uses the Android address here too.
    const bool android = pf::Device().platform == pf::RuntimePlatform::Android || pf::Device().isEditor;
    const std::string adresa = android ? downloadAndroidKampan : downloadIOSKampan;
    pf::Web::OpenUrl(adresa);
    if (AnalyticsManager* analytika = AnalyticsManager::instance.Get()) {
        analytika->Udalost("Selfpromo", "Kampan", adresa);
    }
    pf::Log("SelfPromo Kampan: Oteviram " + adresa);
    // Opening the store also finishes the campaign: this call marks it as done and returns to the
    // start panel.
    ProvedKampanZpet();
}

void SelfPromoManager::ProvedKampanZpet() {
    pf::Log("Selfpromo Kampan: Kampan se uz neprovede");
    // The value 1 is what NactiKampan looks for when it skips finished campaigns. Without a chosen
    // id there is nothing to mark.
    if (!idKampane.empty()) {
        pf::Prefs().SetInt("SelfpromoKampan_" + idKampane, 1);
    }
    NaStartovniPanel();
}

// Writes no mark, so the campaign can be offered again in a later run. Within this run
// kampanZobrazena already holds it back.
void SelfPromoManager::ProvedKampanPozdeji() {
    pf::Log("Selfpromo Kampan: Provede se pozdeji");
    NaStartovniPanel();
}

void SelfPromoManager::ProvedKampanManualne() {
    if (pf::Button* tlacitko = kampanManualneTlacitko.Get()) {
        tlacitko->GetGameObject().SetActive(false);
    }
    // Releases the ZobrazKampan routine that waits for the click; the button itself starts no
    // download.
    kampanManualneKliknuto = true;
}

}  // namespace pondhop
