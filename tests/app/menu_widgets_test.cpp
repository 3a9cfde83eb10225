// The menu_widgets fixture menu run by the executable, headless, in the
// headset's VR form: a skipped title, a once-only overlay, the headset
// tutorial left by the controller, tips, a once-per-install action and
// quitting through the confirmation; then a second run from the same data.

#include <gtest/gtest.h>

#include <string>

#include "support/run_pondhop.h"
#include "support/scenario.h"

namespace {

using pondhop::test::RunPondhop;
using pondhop::test::RunResult;

// Each line in order, from `od` on; returns where the last one was found.
void VPoradi(const std::string& vystup, std::initializer_list<const char*> radky) {
    size_t od = 0;
    for (const char* radek : radky) {
        const size_t kde = vystup.find(radek, od);
        ASSERT_NE(kde, std::string::npos) << radek << "\n" << vystup;
        od = kde + 1;
    }
}

TEST(MenuWidgetsHeadless, SkipsOverlayTutorialAndQuitThenRemembersWhatWasSeen) {
    const std::string fixture = std::string(PONDHOP_TEST_FIXTURES) + "/menu_widgets";
    pondhop::test::TempContent data;
    const std::string beh = "--headless --seconds 20 --content " + fixture +
                            " --scene Menu_Widgety --data-dir " + data.Dir() + " --input " + fixture +
                            "/input.json";

    const RunResult prvni = RunPondhop(beh);
    ASSERT_EQ(prvni.exitCode, 0) << prvni.output;
    VPoradi(
        prvni.output,
        {"VR System: Oculus Go vynuceno", "Menu_Widgety: Uvitani zobrazeno", "GUIAnimator: Skacu na konec",
         "Schovavam: Napoveda", "Menu_Widgety: Tutorial Oculus Go zobrazen", "TM: Opoustim tutorial",
         "Menu_Widgety: Po Tutorialu Panel zobrazen", "Vypinam hru", "headless: 480 frames"});
    EXPECT_EQ(prvni.output.find("TM: Opoustim tutorial"), prvni.output.rfind("TM: Opoustim tutorial"))
        << "the trigger 1 s into the tutorial was too early\n"
        << prvni.output;

    const RunResult druhy = RunPondhop(beh);
    ASSERT_EQ(druhy.exitCode, 0) << druhy.output;
    EXPECT_EQ(druhy.output.find("Schovavam: "), std::string::npos) << druhy.output;
    EXPECT_EQ(druhy.output.find("Uvitani zobrazeno"), std::string::npos) << druhy.output;
    EXPECT_EQ(druhy.output.find("Tutorial Oculus Go zobrazen"), std::string::npos) << druhy.output;
    VPoradi(druhy.output, {"GUIAnimator: Skacu na konec", "TM: Opoustim tutorial",
                           "Menu_Widgety: Po Tutorialu Panel zobrazen", "Vypinam hru"});

    const RunResult prefs = RunPondhop("prefs list --data-dir " + data.Dir());
    ASSERT_EQ(prefs.exitCode, 0) << prefs.output;
    for (const char* klic :
         {"Tutorial_VROculusGO_tutorial\tint\t1", "tipZobrazen_0_21\tint\t1", "tipZobrazen_1_26\tint\t1",
          "guiZobrazJednou_Napoveda\tint\t1", "ProvedJednouManager_Jednou\tint\t1"}) {
        EXPECT_NE(prefs.output.find(klic), std::string::npos) << klic << "\n" << prefs.output;
    }
    EXPECT_EQ(prefs.output.find("tipZobrazen_2_"), std::string::npos) << "one tip per start";
}

}  // namespace
