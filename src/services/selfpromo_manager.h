#pragma once
// The menu's promotion of the maker's other games: the games list built from
// the games feed (one icon per listed game, in feed order, whatever order the
// pictures arrive in) and, once at a chosen visit of a panel, a full-screen
// campaign for one featured game from the campaign feed.
//
// Feeds are read at most 256 KB, pictures at most 2 MB and 4096 px a side,
// 15 s each. Store addresses from a feed must be absolute https without user
// information, campaign ids [A-Za-z0-9_-]{1,64}; other lines are skipped with
// a log line. Feed texts cannot add markup ('<' and '>' are replaced).
// The feed and the campaign state last for the run; "kampanKdyProvest"
// (visits so far) and "SelfpromoKampan_" + id (1 = done) are plain prefs.

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/services/web.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_widgets.h"
#include "services/selfpromo_feed.h"

namespace pondhop {

class PanelManager;

class SelfPromoManager : public pf::Component, public pf::Singleton<SelfPromoManager> {
public:
    enum class ChovaniProvedeni : int32_t { SeznamHer = 0, ZobrazWeb = 1 };

    struct DebugNastaveni {
        bool vynutKampan = false;  // editor only: show the campaign even when done
        bool zakazKampan = false;  // no effect
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    ChovaniProvedeni chovaniMobilni = ChovaniProvedeni::SeznamHer;
    ChovaniProvedeni chovaniDesktop = ChovaniProvedeni::SeznamHer;
    std::string nezobrazujHru = "Pondhop";  // this game: never listed or promoted
    std::string webAndroid;
    std::string webIphone;
    std::string webDesktop;
    std::string dataUrl = "https://games.pondhop.example/selfpromo/selfpromo.txt";
    std::string dataUrlKampan = "https://games.pondhop.example/selfpromo/kampan/kampan.txt";
    pf::AssetRef font;
    bool nadpisUpper = false;
    int32_t velikostNadpisu = 30;
    bool popisUpper = false;
    int32_t velikostPopisku = 20;
    pf::Ref<PanelManager> panelManager;
    pf::Ref<pf::GameObject> panelSelfpromo;
    pf::Ref<pf::GameObject> panelZpet;  // none = the previous panel
    std::vector<pf::Ref<pf::GameObject>> schovejPriZobrazeni;
    pf::TemplateRef selfPromoIkonkaPrefab;
    pf::Ref<pf::GameObject> ikonkyParent;
    pf::Ref<pf::ScrollRect> scrollRect;
    pf::Ref<pf::Text> textLoading;
    pf::Ref<pf::GameObject> panelKampan;
    pf::Ref<pf::GameObject> panelZobrazeniKampaneOverride;  // none = the panel manager's first panel
    pf::Ref<pf::RawImage> kampanObrazek;
    float kampanNasobic = 1.f;
    int32_t kampanKdyProvest = 1;  // the visit of the start panel from which the campaign may show
    pf::Ref<pf::Button> kampanManualneTlacitko;
    bool deaktivujKampanJazykem = false;  // not used
    pf::Ref<pf::CanvasScaler> scaler;
    DebugNastaveni debug;

    int jakouIkonkuVyrabim = 0;  // the next line to place
    int pocetNactenychPolozek = 0;
    bool nacitaniIkonekVolano = false;
    bool kampanManualneKliknuto = false;
    std::string downloadAndroidKampan;
    std::string downloadIOSKampan;

    // Run-wide state.
    static inline std::vector<selfpromo::Radek> radky;
    static inline int pocetPolozek = 0;
    static inline bool dataNactena = false;
    static inline bool nacitamData = false;  // a feed download is running
    static inline std::string idKampane;
    static inline bool nactiKampan = true;       // the campaign feed may still be read
    static inline bool kampanZobrazena = false;  // shown, or none left
    static inline pf::WebTexture kampanTextura;

    void Proved();  // the games button
    void ProvedZpet();
    void ProvedBrowser() {}
    void ZobrazWeb();
    void ZobrazSeznamHer();

    void KampanNastav();
    void ProvedKampan();
    void ProvedKampanZpet();
    void ProvedKampanPozdeji();
    void ProvedKampanManualne();

    // Forgets the run-wide state (as a new run of the game would).
    static void ResetRun();

    void OnCreate() override;
    static void Reflect(pf::Fields<SelfPromoManager>& f);
    static void Bind(pf::Methods<SelfPromoManager>& m);

private:
    void NactiData();
    pf::Routine Stahni();
    pf::Routine CekejNaData();
    pf::Routine Ikonka(int index);
    void Vytvor(const selfpromo::Radek& radek, pf::WebTexture obrazek);
    void KontrolaKampane();
    pf::Routine NactiKampan();
    pf::Routine ZobrazKampan(std::string obrazekAdresa);
    pf::GameObject* StartovniPanel();
    void NaStartovniPanel();
    bool ZobrazitNaZarizeni(const selfpromo::Radek& r) const;
};

inline constexpr pf::EnumEntry<SelfPromoManager::ChovaniProvedeni> kChovaniProvedeniNames[] = {
    {"SeznamHer", SelfPromoManager::ChovaniProvedeni::SeznamHer},
    {"ZobrazWeb", SelfPromoManager::ChovaniProvedeni::ZobrazWeb}};
constexpr std::span<const pf::EnumEntry<SelfPromoManager::ChovaniProvedeni>> EnumNames(
    SelfPromoManager::ChovaniProvedeni) {
    return kChovaniProvedeniNames;
}

}  // namespace pondhop
