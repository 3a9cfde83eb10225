// The promoted-games list and the campaign, against feeds and pictures served
// by a loopback HTTP server that the test starts.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/device.h"
#include "platform/prefs/prefs.h"
#include "platform/services/analytics.h"
#include "platform/services/web.h"
#include "platform/ui/ui_widgets.h"
#include "services/selfpromo_ikonka.h"
#include "services/selfpromo_manager.h"
#include "support/game_types_once.h"
#include "support/loopback_server.h"
#include "support/scenario.h"
#include "ui/panel_manager.h"
#include "vr/vr_system.h"

namespace {

using pondhop::PanelManager;
using pondhop::SelfPromoIkonka;
using pondhop::SelfPromoManager;
using pondhop::VR_System;
using pondhop::test::LoopbackServer;
using pondhop::test::TinyPng;

// Shared fixture for the promoted-games list and the campaign. SetUp clears the process-wide
// state, Spust writes a small project whose addresses point at the test's own server and boots it,
// and a test then presses the manager's methods and steps frames until its static flags say the
// work is done. Results are read back from the scene, the captured log, the analytics events and
// the server's request counts.
class SelfPromoTest : public ::testing::Test {
protected:
    void SetUp() override {
        pondhop::test::RegisterGameTypesOnce();
        // Both stores are emptied because the visit count and the marks of closed campaigns live
        // in preferences and would otherwise carry over from one test to the next.
        for (pf::PrefStore* store : {&pf::Prefs(), &pf::SecurePrefs()}) {
            for (const pf::PrefEntry& e : store->List()) {
                store->DeleteKey(e.key);
            }
        }
        // Clears what the manager remembers in static members for one run of the game, such as
        // dataNactena and kampanZobrazena. Stored preferences are a separate matter, which is why
        // the campaign tests can call this alone to imitate a restart.
        SelfPromoManager::ResetRun();
        pf::Analytics::ClearEvents();
        pf::WebSettings web;
        web.reachable = true;
        pf::Web::Configure(web);
        // Only prepared here. Spust applies the profile, so a test may change zarizeni at any
        // point between SetUp and Spust.
        zarizeni = *pf::DeviceProfile::ByName("phone");
        zarizeni.language = pf::SystemLanguage::English;
        VR_System::vr = VR_System::VR::Vypnuto;
    }
    void TearDown() override {
        // The scenario goes first, while the web, device and VR settings it ran with are still in
        // place. Those settings are global, so they are put back for whatever test runs next.
        scenario.reset();
        pf::Web::Configure({});
        pf::SetDevice(*pf::DeviceProfile::ByName("headset"));
        VR_System::vr = VR_System::VR::Vypnuto;
    }

    // "Menu" with a panel manager (first panel "Menu Panel"), the manager
    // (`navic`: more settings, each followed by ",") and the icon template.
    void Spust(const LoopbackServer& server, const std::string& navic = "") {
        // The device has to be set before the boot below, since the scene's components start up
        // inside it.
        pf::SetDevice(zarizeni);
        content.WriteProject({"Init", "Menu"});
        content.WriteScene("Init", "[]");
        // `navic` lands at the start of the SelfPromoManager settings, so the comma after its last
        // entry separates it from dataUrl. An "@id" refers to an object of this scene by its id,
        // with "#Type" picking a component. The list and campaign panels start inactive, so a test
        // that finds one active knows that the manager showed it.
        content.WriteScene("Menu",
                           R"([
          {"id": "pm", "name": "Panely", "components": [{"type": "PanelManager", "settings": {
             "prvniPanel": "@menu", "panely": [{"panel": "@menu"}, {"panel": "@seznam"}, {"panel": "@kampan"}]}}]},
          {"name": "SelfPromo", "components": [{"type": "AnalyticsManager"}, {"type": "SelfPromoManager", "settings": {)" +
                               navic + R"(
             "dataUrl": ")" + server.Url("/selfpromo/selfpromo.txt") +
                               R"(",
             "dataUrlKampan": ")" +
                               server.Url("/selfpromo/kampan/kampan.txt") + R"(",
             "panelManager": "@pm#PanelManager", "panelSelfpromo": "@seznam", "panelKampan": "@kampan",
             "selfPromoIkonkaPrefab": "template:Ikonka", "ikonkyParent": "@ikonky", "textLoading": "@nacitani#Text",
             "kampanObrazek": "@obrazek#RawImage", "schovejPriZobrazeni": ["@logo"]}}]},
          {"id": "menu", "name": "Menu Panel", "children": [{"id": "logo", "name": "Logo"}]},
          {"id": "seznam", "name": "Selfpromo Panel", "active": false, "children": [
             {"id": "ikonky", "name": "Ikonky"},
             {"id": "nacitani", "name": "Nacitani", "components": [{"type": "Text"}]}]},
          {"id": "kampan", "name": "Kampan Panel", "active": false, "children": [
             {"id": "obrazek", "name": "Obrazek", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]}]}])",
                           R"("templates": {"Ikonka": {"name": "Ikonka", "components": [
              {"type": "SelfPromoIkonka", "settings": {"text": "@popis#Text", "ikonkaVR": "@vr"}},
              {"type": "VR_SelectableNastaveni"}],
              "children": [{"id": "popis", "name": "Popis", "components": [{"type": "Text"}]},
                           {"id": "vr", "name": "VR", "active": false}]}})");
        scenario = std::make_unique<pondhop::test::Scenario>(content.Dir());
        ASSERT_TRUE(scenario->Boot("Menu"));
        scenario->Step(2);
        // Spm() dereferences this pointer without a check, so a failed start has to be reported
        // here.
        ASSERT_TRUE(SelfPromoManager::instance);
    }
    // Steps frames (sleeping a little each) until `hotovo` or 20 s of wall time.
    void Cekej(const std::function<bool()>& hotovo) {
        // The limit is wall time and not a number of frames, because the downloads run against a
        // real socket and take real time however fast frames are stepped. Running out of time is
        // not reported here; the expectations after the call fail instead.
        const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!hotovo() && std::chrono::steady_clock::now() < konec) {
            scenario->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Two more frames let the scene react to whatever made the condition true, even if it was
        // true on entry.
        scenario->Step(2);
    }
    // About half a second of frames, for downloads that should not happen.
    void Kroky() {
        // 50 frames with a 10 ms sleep each make at least 0.5 s, time enough for an unwanted
        // loopback request to reach the server and be counted.
        for (int i = 0; i < 50; ++i) {
            scenario->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Valid only after Spust, which asserts that the instance exists.
    static SelfPromoManager& Spm() { return *SelfPromoManager::instance; }
    // Texts of the built icons in child order, which is the order on screen that the tests compare
    // with the feed. Each child must carry a SelfPromoIkonka with its text linked, as the template
    // in Spust does.
    static std::vector<std::string> Ikonky() {
        std::vector<std::string> texty;
        const pf::Transform& parent = pf::Find("/Selfpromo Panel/Ikonky")->GetTransform();
        for (int i = 0; i < parent.ChildCount(); ++i) {
            texty.push_back(parent.Child(i)->GetGameObject().GetComponent<SelfPromoIkonka>()->text->text);
        }
        return texty;
    }
    // Log lines that begin with `zacatek`, in the order they were written, so a caller can check
    // both their number and their sequence.
    static std::vector<std::string> Radky(const pf::LogCapture& log, const std::string& zacatek) {
        std::vector<std::string> vysledek;
        for (const std::string& r : log.Lines()) {
            if (r.starts_with(zacatek)) {
                vysledek.push_back(r);
            }
        }
        return vysledek;
    }

    pf::DeviceProfile zarizeni;
    // Declared before `scenario` and so destroyed after it: the scenario runs from this directory.
    pondhop::test::TempContent content;
    std::unique_ptr<pondhop::test::Scenario> scenario;
};

// A root object by name, active or not.
pf::GameObject* Koren(const std::string& jmeno) {
    // Gives the first match or nullptr. Callers use the result unchecked, so the name must be one
    // of the roots that Spust writes.
    for (pf::GameObject* o : pf::RootObjects()) {
        if (o->Name() == jmeno) {
            return o;
        }
    }
    return nullptr;
}

// Only the path, for example "/obr/2.png" for 2. It serves for routes and request counts, while a
// feed line needs the full address from server.Url.
std::string Obr(int i) {
    return "/obr/" + std::to_string(i) + ".png";
}

// A games-feed line whose picture is served at Obr(i).
std::string Radek(const LoopbackServer& server, int i, const std::string& nazev, const std::string& obchod,
                  const std::string& stitky = "TV VR") {
    // Seven fields split by semicolons: picture, title, description, store address, two fillers
    // and the platform tags. The description is built from the title, so markup put into a title
    // reaches both texts of the icon.
    return server.Url(Obr(i)) + ";" + nazev + ";About " + nazev + ";" + obchod + ";x;y;" + stitky;
}

// The replies for pictures 0, 1 and 3 are held back while picture 2 is answered at once. Icons
// built in order of arrival would put Hra2 first, so the checks on the log and on the children
// fail unless feed order is kept.
TEST_F(SelfPromoTest, IconsFollowTheFeedOrderWhateverOrderThePicturesArriveIn) {
    LoopbackServer server;
    std::string feed;
    for (int i = 0; i < 4; ++i) {
        // These lines end in "\r\n" while the other tests use "\n", so the parser has to cope with
        // both.
        feed += Radek(server, i, "Hra" + std::to_string(i), "https://store.example/hra" + std::to_string(i)) +
                "\r\n";
        server.Route(Obr(i), {200, TinyPng(), i == 2 ? 0 : 400});  // line 2's picture comes first
    }
    feed += "\n;short\n";  // an empty and a short line block nothing
    server.Route("/selfpromo/selfpromo.txt", {200, feed, 0});
    Spust(server);
    pf::LogCapture log;
    Spm().Proved();
    // No frame is stepped between Proved and these two checks, so the loading text and the hiding
    // of Logo must happen within the call itself. Logo is listed in schovejPriZobrazeni.
    EXPECT_EQ(pf::Find("/Selfpromo Panel/Nacitani")->GetComponent<pf::Text>()->text, "LOADING");
    EXPECT_FALSE(Koren("Menu Panel")->GetTransform().Find("Logo")->GetGameObject().ActiveSelf());
    // jakouIkonkuVyrabim moves along the feed's lines and is finished when it equals pocetPolozek.
    // Equal counters alone do not prove that a feed has arrived, hence dataNactena as well.
    Cekej([] {
        return Spm().jakouIkonkuVyrabim == SelfPromoManager::pocetPolozek && SelfPromoManager::dataNactena;
    });
    EXPECT_TRUE(log.Contains("SelfPromo: Nacteno"));
    // The counter includes lines that give no icon. Splitting at "\n" gives four games, then "",
    // ";short" and a last "" after the final line end, so 7.
    EXPECT_EQ(Spm().jakouIkonkuVyrabim, 7) << "4 games, an empty, a short and an empty last line";
    const std::vector<std::string> nacitam = Radky(log, "SelfPromo: Nacitam ");
    ASSERT_EQ(nacitam.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(nacitam[static_cast<size_t>(i)],
                  "SelfPromo: Nacitam https://store.example/hra" + std::to_string(i));
    }
    const std::vector<std::string> ikonky = Ikonky();
    ASSERT_EQ(ikonky.size(), 4u);
    EXPECT_EQ(ikonky[0], "<size=30>Hra0</size>\n<size=20>About Hra0</size>")
        << "English: title and description";
    EXPECT_EQ(ikonky[3], "<size=30>Hra3</size>\n<size=20>About Hra3</size>");
    EXPECT_EQ(server.Count("/selfpromo/selfpromo.txt"), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(server.Count(Obr(i)), 1);
    }
    // SetUp cleared the events, so exactly one means that opening the list is reported once and
    // that building four icons reports nothing.
    ASSERT_EQ(pf::Analytics::Events().size(), 1u);
    EXPECT_EQ(pf::Analytics::Events()[0].name, "Selfpromo");
    EXPECT_EQ(pf::Analytics::Events()[0].values.at("Kliknuto"), pf::AnalyticsValue("Seznam her"));

    // A second press neither downloads nor builds again.
    Spm().ProvedZpet();
    EXPECT_TRUE(Koren("Menu Panel")->GetTransform().Find("Logo")->GetGameObject().ActiveSelf());
    Spm().Proved();
    // There is no condition to wait for when nothing should happen, so a fixed stretch of frames
    // runs before the counts are compared again.
    Kroky();
    EXPECT_EQ(Ikonky().size(), 4u);
    EXPECT_EQ(server.Count("/selfpromo/selfpromo.txt"), 1);
}

// Three kinds of line must give no icon: refused store addresses and this game's own entry, both
// dropped before any picture request, and good addresses whose picture turns out unusable. Two
// good lines among them show that the queue moves on past each failure.
TEST_F(SelfPromoTest, HostileAndBrokenLinesAreSkippedWithoutFetchingTheirPictures) {
    LoopbackServer server;
    // Each refused address breaks a different rule: a scheme other than https, plain http
    // included, a user and password before the host, or no host at all. Only the last one is https
    // with a bare host.
    const std::vector<std::pair<std::string, bool>> obchody = {{"javascript:alert(1)", false},
                                                               {"file:///etc/passwd", false},
                                                               {"intent://scan/#Intent;scheme=zxing", false},
                                                               {"http://store.example/plain", false},
                                                               {"https://user:pw@store.example/x", false},
                                                               {"https:///nohost", false},
                                                               {"https://store.example/ok", true}};
    std::string feed;
    int i = 0;
    for (const auto& [obchod, dobre] : obchody) {
        feed += Radek(server, i, "Hra" + std::to_string(i), obchod) + "\n";
        // Pictures of refused lines are served properly too, so a missing icon can only come from
        // the check of the address.
        server.Route(Obr(i), {200, TinyPng(), 0});
        ++i;
    }
    // Pictures that fail: too large, empty, not found; markup in a title; this game itself.
    feed += Radek(server, 7, "Velka", "https://store.example/velka") + "\n";
    // 2 * 1024 * 1024 + 10 is 2097162 bytes, ten more than 2 MiB.
    server.Route(Obr(7), {200, std::string(2 * 1024 * 1024 + 10, 'x'), 0});
    feed += Radek(server, 8, "Prazdna", "https://store.example/prazdna") + "\n";
    server.Route(Obr(8), {200, "", 0});
    // Obr(9) gets no route on purpose, which makes this the picture that is not found.
    feed += Radek(server, 9, "Chybi", "https://store.example/chybi") + "\n";
    feed += Radek(server, 10, "<color=red>Zly</color>", "https://store.example/zly") + "\n";
    server.Route(Obr(10), {200, TinyPng(), 0});
    // The title in capitals marks this as the game's own entry; the campaign test uses it in small
    // letters and expects the same skip.
    feed += Radek(server, 11, "PONDHOP", "https://store.example/pondhop") + "\n";
    server.Route(Obr(11), {200, TinyPng(), 0});
    server.Route("/selfpromo/selfpromo.txt", {200, feed, 0});
    Spust(server);
    pf::LogCapture log;
    Spm().Proved();
    Cekej([] {
        return SelfPromoManager::dataNactena && Spm().jakouIkonkuVyrabim == SelfPromoManager::pocetPolozek;
    });
    EXPECT_EQ(Radky(log, "SelfPromo: Nacitam "),
              (std::vector<std::string>{"SelfPromo: Nacitam https://store.example/ok",
                                        "SelfPromo: Nacitam https://store.example/zly"}));
    // One message for each of the six refused addresses. The exact count also shows that failed
    // pictures and the game's own entry are not logged under this prefix.
    EXPECT_EQ(Radky(log, "SelfPromo: radek ").size(), 6u);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(server.Count(Obr(j)), 0) << "line " << j;
    }
    EXPECT_EQ(server.Count(Obr(11)), 0) << "this game is never listed";
    ASSERT_EQ(Ikonky().size(), 2u);
    // The angle brackets from the feed are replaced by the look-alike signs U+2039 and U+203A, so
    // the text component shows the tag as plain text. Only the size tags added by the game itself
    // remain real markup.
    EXPECT_EQ(Ikonky()[1],
              "<size=30>\u2039color=red\u203AZly\u2039/color\u203A</size>\n"
              "<size=20>About \u2039color=red\u203AZly\u2039/color\u203A</size>");

    // The click reports the parsed title and opens only the checked address.
    pf::WebSettings web = pf::Web::Settings();
    // `true` is the Unix command that does nothing and succeeds, so the click runs its whole path
    // without a browser starting. The current settings are copied first, so that reachable stays
    // set.
    web.openCommand = "true";
    pf::Web::Configure(web);
    const pf::Transform& parent = pf::Find("/Selfpromo Panel/Ikonky")->GetTransform();
    parent.Child(1)->GetGameObject().GetComponent<SelfPromoIkonka>()->OtevriWeb();
    EXPECT_TRUE(log.Contains("SelfPromo: Oteviram https://store.example/zly"));
    // Analytics gets the title as it stood in the feed, with real angle brackets; the replacement
    // applies to the displayed text only.
    EXPECT_EQ(pf::Analytics::Events().back().values.at("Kliknuto"),
              pf::AnalyticsValue("<color=red>Zly</color>"));
}

// One feed of three games is read under five setups. On a phone all three appear, on a TV only
// those tagged TV, and in VR only those tagged VR, so the game without tags is seen on the phone
// alone. Language affects the text and not the choice of games: Czech leaves out the description,
// and the title's line break stays.
TEST_F(SelfPromoTest, PlatformTagsAndTheLanguageShapeTheIcons) {
    const struct {
        const char* popis;
        const char* zarizeni;
        bool vr;
        pf::SystemLanguage jazyk;
        std::vector<std::string> ikonky;
    } pripady[] = {
        {"phone in English",
         "phone",
         false,
         pf::SystemLanguage::English,
         {"<size=30>Obe</size>\n<size=20>About Obe</size>",
          "<size=30>Zadny</size>\n<size=20>About Zadny</size>",
          "<size=30>JenVR</size>\n<size=20>About JenVR</size>"}},
        {"phone in Czech: titles only",
         "phone",
         false,
         pf::SystemLanguage::Czech,
         {"<size=30>Obe</size>\n", "<size=30>Zadny</size>\n", "<size=30>JenVR</size>\n"}},
        {"a language the game does not offer reads English",
         "phone",
         false,
         pf::SystemLanguage::German,
         {"<size=30>Obe</size>\n<size=20>About Obe</size>",
          "<size=30>Zadny</size>\n<size=20>About Zadny</size>",
          "<size=30>JenVR</size>\n<size=20>About JenVR</size>"}},
        {"TV", "tv", false, pf::SystemLanguage::Czech, {"<size=30>Obe</size>\n"}},
        {"VR",
         "phone",
         true,
         pf::SystemLanguage::Czech,
         {"<size=30>Obe</size>\n", "<size=30>JenVR</size>\n"}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // gtest runs SetUp once for the whole test, so each case calls it again to get empty
        // preferences, a fresh run and no events.
        SetUp();
        LoopbackServer server;
        for (int i = 0; i < 3; ++i) {
            server.Route(Obr(i), {200, TinyPng(), 0});
        }
        server.Route("/selfpromo/selfpromo.txt",
                     {200,
                      Radek(server, 0, "Obe", "https://s.example/0", "TV,VR") + "\n" +
                          Radek(server, 1, "Zadny", "https://s.example/1", "") + "\n" +
                          Radek(server, 2, "JenVR", "https://s.example/2", "VR"),
                      0});
        // This must come after SetUp, which resets the profile to an English phone, and before
        // Spust, which applies it.
        zarizeni = *pf::DeviceProfile::ByName(p.zarizeni);
        zarizeni.language = p.jazyk;
        VR_System::vr = p.vr ? VR_System::VR::GoogleVRTlacitkove : VR_System::VR::Vypnuto;
        Spust(server);
        Spm().Proved();
        // The counter also passes games that are filtered out, so it reaches 3 even on the TV,
        // where a single icon is built. The feed has no final line end and therefore no empty
        // fourth line.
        Cekej([] { return SelfPromoManager::dataNactena && Spm().jakouIkonkuVyrabim == 3; });
        EXPECT_EQ(Ikonky(), p.ikonky);
        const pf::Transform& parent = pf::Find("/Selfpromo Panel/Ikonky")->GetTransform();
        // Child(0) needs at least one icon. The first icon is "Obe" in each case, which is tagged
        // VR, so its badge, inactive in the template, must have been switched on, on a phone and a
        // TV as well.
        if (parent.ChildCount() > 0) {
            EXPECT_TRUE(pf::Find("/Selfpromo Panel/Ikonky")
                            ->GetTransform()
                            .Child(0)
                            ->Find("VR")
                            ->GetGameObject()
                            .ActiveSelf())
                << "the VR badge";
        }
        // Ends the scenario while this turn's server is still alive. The later call by gtest finds
        // the pointer already empty, which reset allows.
        TearDown();
    }
}

// A failed download has to leave the manager ready for another try: nacitamData drops back,
// dataNactena stays unset and the next press asks again. That is the opposite of the first test,
// where a loaded feed is never fetched twice.
TEST_F(SelfPromoTest, AFailedFeedShowsTheServerTextAndAPressRetries) {
    LoopbackServer server;
    server.Route("/selfpromo/selfpromo.txt", {503, "", 0});
    Spust(server);
    Spm().Proved();
    Spm().Proved();  // no second download while one runs
    // The request count shows that the server was really asked, and nacitamData shows that the
    // answer was handled. Neither alone marks the end of the failed download.
    Cekej([&server] {
        return server.Count("/selfpromo/selfpromo.txt") >= 1 && !SelfPromoManager::nacitamData;
    });
    EXPECT_EQ(server.Count("/selfpromo/selfpromo.txt"), 1);
    EXPECT_EQ(pf::Find("/Selfpromo Panel/Nacitani")->GetComponent<pf::Text>()->text, "SERVER IS UNAVAILABLE");
    // Routing the same path again replaces the 503 reply, so the retry meets a working server at
    // an unchanged address.
    server.Route("/selfpromo/selfpromo.txt", {200, Radek(server, 0, "Hra", "https://s.example/0"), 0});
    server.Route(Obr(0), {200, TinyPng(), 0});
    Spm().ProvedZpet();
    Spm().Proved();
    Cekej([] { return SelfPromoManager::dataNactena && Spm().jakouIkonkuVyrabim == 1; });
    // One failed and one successful request. The press made while the first was running added
    // none.
    EXPECT_EQ(server.Count("/selfpromo/selfpromo.txt"), 2);
    EXPECT_EQ(Ikonky().size(), 1u);
}

TEST_F(SelfPromoTest, WithoutInternetTheListSaysSo) {
    LoopbackServer server;
    pf::WebSettings web;
    // Replaces the reachable setting made by SetUp and has to be in place before Proved.
    web.reachable = false;
    pf::Web::Configure(web);
    Spust(server);
    Spm().Proved();
    scenario->Step(3);
    EXPECT_EQ(pf::Find("/Selfpromo Panel/Nacitani")->GetComponent<pf::Text>()->text,
              "NO INTERNET CONNECTION");
    // Neither the feed nor a picture was asked for, so the message comes from the reachability
    // check and not from a failed download.
    EXPECT_TRUE(server.Requests().empty());
}

// The address contains `');`, which would end a single-quoted script string and let the rest run
// as code. The expected script keeps the address inside double quotes, where those characters are
// plain text. As the test is not a web build, the script is logged and not run, and the log is
// what gets compared.
TEST_F(SelfPromoTest, OnDesktopTheGamesPageOpensThroughAQuotedScript) {
    const struct {
        const char* web;
        const char* skript;  // nullptr = refused
    } pripady[] = {
        {"https://games.example/?q=');alert(1)//",
         "window.open(\"https://games.example/?q=');alert(1)//\",'_blank');"},
        {"javascript:alert(1)", nullptr},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.web);
        SetUp();
        LoopbackServer server;
        zarizeni = *pf::DeviceProfile::ByName("desktop");
        // The raw string closes with a comma, as Spust requires of extra settings.
        Spust(server, std::string(R"("chovaniDesktop": "ZobrazWeb", "webDesktop": ")") + p.web + R"(",)");
        pf::LogCapture log;
        Spm().Proved();
        if (p.skript) {
            EXPECT_TRUE(
                log.Contains(std::string("Web: browser script ignored (not a web build): ") + p.skript));
            EXPECT_TRUE(log.Contains("SelfPromo: Oteviram store Desktop"));
        } else {
            // The address is refused before a script is made, so no script line of whatever
            // content may appear.
            EXPECT_FALSE(log.Contains("browser script"));
            EXPECT_TRUE(log.Contains("SelfPromo: webDesktop neni http(s) adresa"));
        }
        TearDown();
    }
}

// Campaign fixture. Server has to be called, or `server` filled by hand, before Beh or Obrazek.
// The server and the preferences outlive each Beh, so a test can play several runs of the game and
// look at the requests of all of them together.
class KampanTest : public SelfPromoTest {
protected:
    // Serves the campaign feed `kampan`, where "{obr}" stands for the picture's address.
    void Server(const std::string& kampan) {
        server = std::make_unique<LoopbackServer>();
        server->Route("/kampan.png", {200, TinyPng(), 0});
        // The picture's address depends on the running server, so it is filled into the feed only
        // now, through a placeholder.
        server->Route("/selfpromo/kampan/kampan.txt", {200, pf::ReplaceAll(kampan, "{obr}", Obrazek()), 0});
    }
    std::string Obrazek() const { return server->Url("/kampan.png"); }  // after Server()
    // A run of the menu: the campaign is set up and the start panel shown.
    void Beh(const std::string& navic = "") {
        // The previous run has to end before Spust writes the project again into the same
        // directory.
        scenario.reset();
        Spust(*server, navic);
        Spm().KampanNastav();
        // KampanNastav only prepares the campaign; showing the start panel is the moment at which
        // it may appear. Kroky then gives downloads about half a second, and tests that expect the
        // campaign go on waiting for kampanZobrazena.
        pf::Find("/Panely")->GetComponent<PanelManager>()->ZobrazPanel(Koren("Menu Panel"));
        Kroky();
    }
    static bool Zobrazena() { return Koren("Kampan Panel")->ActiveSelf(); }

    std::unique_ptr<LoopbackServer> server;
};

// With kampanKdyProvest at 3, runs one and two only raise the stored count, and run three loads
// and shows the campaign. ResetRun between them clears the static state but not the preferences,
// so the count goes on. Pressing the button stores a mark under the campaign's id, and run four
// finds it and shows nothing.
TEST_F(KampanTest, TheCampaignShowsOnTheChosenVisitCountedAcrossRuns) {
    Server("promo_1;{obr};https://play.example/a;https://apps.example/a;Jina hra\n");
    pf::LogCapture log;
    Beh(R"("kampanKdyProvest": 3,)");
    EXPECT_TRUE(log.Contains("Kampan se jeste nebude provadet"));
    SelfPromoManager::ResetRun();
    Beh(R"("kampanKdyProvest": 3,)");
    EXPECT_FALSE(Zobrazena());
    // Two visits have passed and not even the feed was requested: the count is checked before any
    // download.
    EXPECT_TRUE(server->Requests().empty());
    SelfPromoManager::ResetRun();
    Beh(R"("kampanKdyProvest": 3,)");
    Cekej([] { return SelfPromoManager::kampanZobrazena; });
    EXPECT_TRUE(log.Contains("SelfpromoKampan: promo_1 | " + Obrazek() + " | Nacitam"));
    EXPECT_TRUE(Zobrazena());
    EXPECT_EQ(pf::Prefs().GetInt("kampanKdyProvest"), 3);

    // Its button opens the Android address, reports it and closes it for good.
    pf::WebSettings web = pf::Web::Settings();
    web.openCommand = "true";
    pf::Web::Configure(web);
    Spm().ProvedKampan();
    EXPECT_TRUE(log.Contains("SelfPromo Kampan: Oteviram https://play.example/a"));
    EXPECT_EQ(pf::Analytics::Events().back().values.at("Kampan"),
              pf::AnalyticsValue("https://play.example/a"));
    // The key is built from the id in the feed, so a campaign with another id would not be held
    // back by this mark.
    EXPECT_EQ(pf::Prefs().GetInt("SelfpromoKampan_promo_1"), 1);
    scenario->Step(2);
    EXPECT_FALSE(Zobrazena());

    SelfPromoManager::ResetRun();
    // The same capture spans all the runs, so it is emptied to keep the messages of run three from
    // satisfying the check.
    log.Clear();
    Beh(R"("kampanKdyProvest": 3,)");
    EXPECT_TRUE(log.Contains("SelfpromoKampan: promo_1 | " + Obrazek() + " | Jiz bylo zobrazeno"));
    EXPECT_FALSE(Zobrazena());
}

// Putting the campaign off leaves only the static kampanZobrazena behind and no mark for its id.
// Showing the menu again in the same run therefore does nothing, while a new run brings the
// campaign back.
TEST_F(KampanTest, LaterKeepsItAwayForTheRunOnly) {
    Server("promo_2;{obr};https://play.example/b;https://apps.example/b;Jina hra");
    Beh();
    Cekej([] { return SelfPromoManager::kampanZobrazena; });
    ASSERT_TRUE(Zobrazena());
    Spm().ProvedKampanPozdeji();
    scenario->Step(2);
    EXPECT_FALSE(Zobrazena());
    pf::LogCapture log;
    pf::Find("/Panely")->GetComponent<PanelManager>()->ZobrazPanel(Koren("Menu Panel"));
    scenario->Step(2);
    EXPECT_TRUE(log.Contains("SPKampan: Kampan uz byla zobrazena drive"));
    EXPECT_FALSE(Zobrazena());

    SelfPromoManager::ResetRun();  // a restart of the game
    Beh();
    Cekej([] { return SelfPromoManager::kampanZobrazena; });
    EXPECT_TRUE(Zobrazena());
}

TEST_F(KampanTest, BadIdsUnsafeAddressesAndThisGameAreSkipped) {
    // Six lines, of which only the last is usable: an id with a space, an id of 65 characters, a
    // bad Android address, a user name in the other store address, this game's own title, and then
    // "ok-4", whose hyphen is allowed. ok_2 fails although its Android address is good, so both
    // addresses are checked whichever device is running.
    Server("bad id;{obr};https://play.example/c;https://apps.example/c;Jina\n" + std::string(65, 'a') +
           ";{obr};https://play.example/c;https://apps.example/c;Jina\n"
           "ok_1;{obr};javascript:alert(1);https://apps.example/c;Jina\n"
           "ok_2;{obr};https://play.example/c;https://a@apps.example/c;Jina\n"
           "ok_3;{obr};https://play.example/c;https://apps.example/c;pondhop\n"
           "ok-4;{obr};https://play.example/d;https://apps.example/d;Jina\n");
    pf::LogCapture log;
    Beh();
    Cekej([] { return SelfPromoManager::kampanZobrazena; });
    EXPECT_EQ(log.Count("SPKampan: radek preskocen: neplatne id kampane"), 2);
    EXPECT_TRUE(log.Contains("SPKampan: kampan ok_1 preskocena"));
    EXPECT_TRUE(log.Contains("SPKampan: kampan ok_2 preskocena"));
    // The game's own campaign is passed over without a message, unlike the lines with bad ids or
    // addresses.
    EXPECT_FALSE(log.Contains("ok_3"));
    EXPECT_TRUE(log.Contains("SelfpromoKampan: ok-4 | " + Obrazek() + " | Nacitam"));
    EXPECT_EQ(Spm().downloadAndroidKampan, "https://play.example/d");
    EXPECT_TRUE(Zobrazena());
}

TEST_F(KampanTest, AZeroSizePictureIsNotShown) {
    // Server() puts a valid picture on this path, so the routes are set by hand to send an empty
    // body.
    server = std::make_unique<LoopbackServer>();
    server->Route("/kampan.png", {200, "", 0});
    server->Route(
        "/selfpromo/kampan/kampan.txt",
        {200, "z;" + server->Url("/kampan.png") + ";https://play.example/z;https://apps.example/z;Jina", 0});
    Beh();
    // Waits until the picture was requested, then gives the manager five frames to handle the
    // answer. Without the wait the checks could pass simply because nothing had arrived yet.
    Cekej([&] { return server->Count("/kampan.png") == 1; });
    scenario->Step(5);
    EXPECT_FALSE(Zobrazena());
    // A failed picture must not count as shown, or the campaign would be treated as used up for
    // this run.
    EXPECT_FALSE(SelfPromoManager::kampanZobrazena);
}

// Each case changes one condition that alone rules the campaign out: VR on a phone, a desktop, or
// Chinese on a phone without VR. All three are decided before the feed is requested.
TEST_F(KampanTest, NoCampaignInVrOnDesktopOrInChinese) {
    Server("");
    const struct {
        const char* zarizeni;
        bool vr;
        pf::SystemLanguage jazyk;
    } pripady[] = {{"phone", true, pf::SystemLanguage::English},
                   {"desktop", false, pf::SystemLanguage::English},
                   {"phone", false, pf::SystemLanguage::ChineseSimplified}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.zarizeni);
        zarizeni = *pf::DeviceProfile::ByName(p.zarizeni);
        zarizeni.language = p.jazyk;
        VR_System::vr = p.vr ? VR_System::VR::GoogleVRTlacitkove : VR_System::VR::Vypnuto;
        pf::LogCapture log;
        Beh();
        EXPECT_TRUE(log.Contains("SelfPromo: Kampan nebude zobrazena"));
        // The server is shared by the three cases, so its request list must still be empty after
        // the last one.
        EXPECT_TRUE(server->Requests().empty());
    }
}

}  // namespace
