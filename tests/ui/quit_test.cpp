// Quitting from the menu: the back key toggles the confirmation and returns
// to the first panel, confirming quits through the platform, immediate-quit
// buttons, Daydream VR, and back presses in the first frames.

#include <string>

#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/ui/ui_events.h"
#include "ui/panel_manager.h"
#include "ui/vypnuti_manager.h"
#include "widget_test_base.h"

namespace {

using pondhop::VR_System;
using pondhop::test::kSchema;

// Boots one menu scene in which PanelManager and VypnutiManager both run, and drives it by back
// presses and clicks. A test that needs a device or VR mode sets it before SpustMenu. Back presses
// meant to work must come after the first frames, so most tests step a few frames first.
class QuitTest : public pondhop::test::WidgetTest {
protected:
    // "Menu Panel" (first) and "Nastaveni Panel"; the confirmation "/Canvas/Dialog"
    // with "Ano" (quits) and "Ne" (closes); "Konec" quits at once, "Vlastni"
    // quits at once but has an action of its own (shows "/Znak").
    void SpustMenu() {
        // "Dialog" is active in the scene text, so finding it closed after the start shows that
        // the manager hid it. "Konec" has no onClick while "Vlastni" has one; that is the
        // difference the immediate-quit test relies on, since both are listed in vypnutiOkamzite.
        Spust(std::string("[") + kSchema + R"(,
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Kontroler", "components": [{"type": "VR_Kontroler"}]},
          {"id": "pm", "name": "Panely", "components": [{"type": "PanelManager", "settings": {
            "prvniPanel": "@menu", "panely": [{"panel": "@menu"}, {"panel": "@nastaveni"}]}}]},
          {"id": "vm", "name": "Vypnuti", "components": [{"type": "VypnutiManager", "settings": {
            "dialog": "@dialog", "buttonZrusit": "@ne", "buttonky": ["@ano#Button", "@ne#Button"],
            "texty": ["@otazka#Text", "@ano#Text", "@ne#Text"], "fontBarva": "#FF0000",
            "vypnutiOkamzite": ["@konec#Button", "@vlastni#Button"]}}]},
          {"id": "zs", "name": "Zs", "components": [{"type": "GUIZobrazSchovej", "settings": {"zobraz": ["@znak"]}}]},
          {"id": "znak", "name": "Znak", "active": false},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"id": "menu", "name": "Menu Panel", "children": [
              {"id": "konec", "name": "Konec", "components": [{"type": "Image"}, {"type": "Button"}]},
              {"id": "vlastni", "name": "Vlastni", "components": [{"type": "Image"}, {"type": "Button", "settings": {
                "onClick": [{"target": "@zs#GUIZobrazSchovej", "method": "Proved"}]}}]}]},
            {"id": "nastaveni", "name": "Nastaveni Panel", "active": false},
            {"id": "dialog", "name": "Dialog", "children": [
              {"id": "otazka", "name": "Otazka", "components": [{"type": "Text"}]},
              {"id": "ano", "name": "Ano", "components": [{"type": "Text"}, {"type": "Button", "settings": {
                "onClick": [{"target": "@vm#VypnutiManager", "method": "Vypnuti"}]}}]},
              {"id": "ne", "name": "Ne", "components": [{"type": "Text"}, {"type": "Button", "settings": {
                "onClick": [{"target": "@vm#VypnutiManager", "method": "ZrusVypnuti"}]}}]}]}]}])");
    }
    static bool Dialog() { return O("/Canvas/Dialog").ActiveSelf(); }
    static std::string Panel() {
        const auto* p = pondhop::PanelManager::instance->VratSoucasnyPanel();
        // Gives "" when no panel is current, so a failed check prints an empty name instead of
        // crashing.
        return p && p->panel ? p->panel->Name() : "";
    }
    void Zpet() { Stiskni(R"("button": "Cancel", "press": true)"); }
};

TEST_F(QuitTest, BackOpensTheConfirmationAndBackAgainReturnsToTheFirstPanel) {
    SpustMenu();
    EXPECT_FALSE(Dialog());
    // The Text components have no settings of their own in the scene, yet the question and the
    // answers differ in size. The colour is fontBarva: "#FF0000" reads as FF = 255/255 = 1 for
    // red, 0 for the rest, with full alpha.
    EXPECT_EQ(Na<pf::Text>("/Canvas/Dialog/Otazka").fontSize, 50);
    EXPECT_EQ(Na<pf::Text>("/Canvas/Dialog/Ano").fontSize, 40);
    EXPECT_EQ(Na<pf::Text>("/Canvas/Dialog/Ne").color, (pf::Color{1.f, 0.f, 0.f, 1.f}));
    // Gets past the first four frames, in which back is ignored.
    scenario->Step(4);
    // Leaves the first panel, since the return to it could not be seen otherwise.
    pondhop::PanelManager::instance->ZobrazPanel("Nastaveni Panel");

    Zpet();
    EXPECT_TRUE(Dialog());
    // "Ne" is the object given as buttonZrusit, so confirming by accident closes the dialog and
    // does not quit.
    EXPECT_EQ(pf::EventSystem::Current()->CurrentSelectedGameObject(), &O("/Canvas/Dialog/Ne"));
    EXPECT_EQ(Panel(), "Nastaveni Panel");
    // The second press closes the dialog and also shows the first panel, though the dialog was
    // opened over the settings panel.
    Zpet();
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(Panel(), "Menu Panel");

    Zpet();
    EXPECT_TRUE(Dialog());
    pf::LogCapture log;
    // "Ano" calls Vypnuti through its onClick; the quit is seen as a request, so the test process
    // keeps running.
    EXPECT_TRUE(pf::ui::ClickByPath("/Canvas/Dialog/Ano"));
    EXPECT_TRUE(log.Contains("Vypinam hru"));
    EXPECT_TRUE(pf::QuitRequested());
}

TEST_F(QuitTest, BackInTheFirstFourFramesIsIgnored) {
    SpustMenu();
    Zpet();
    EXPECT_FALSE(Dialog());
    // The frames stepped by the first press count toward the limit too, so three more are enough
    // for the next press to work.
    scenario->Step(3);
    Zpet();
    EXPECT_TRUE(Dialog());
}

TEST_F(QuitTest, ImmediateQuitButtonsQuitUnlessTheyHaveTheirOwnAction) {
    SpustMenu();
    // Clicked before "Konec", because once a quit is requested the check that this button requests
    // none would mean nothing.
    EXPECT_TRUE(pf::ui::ClickByPath("/Canvas/Menu Panel/Vlastni"));
    EXPECT_TRUE(O("/Znak").ActiveSelf());
    EXPECT_FALSE(pf::QuitRequested()) << "a button with its own action keeps only that";
    pf::LogCapture log;
    EXPECT_TRUE(pf::ui::ClickByPath("/Canvas/Menu Panel/Konec"));
    EXPECT_TRUE(log.Contains("Vypinam hru"));
    EXPECT_TRUE(pf::QuitRequested());
}

TEST_F(QuitTest, DaydreamHidesTheQuitButtonsAndIgnoresBack) {
    // Set before SpustMenu, so the manager already finds this mode when the scene starts. Both
    // buttons in vypnutiOkamzite are hidden, even the one with its own action.
    VR_System::vr = VR_System::VR::DaydreamVR;
    SpustMenu();
    EXPECT_FALSE(O("/Canvas/Menu Panel/Konec").ActiveSelf());
    EXPECT_FALSE(O("/Canvas/Menu Panel/Vlastni").ActiveSelf());
    // Passes the early frames, so that the ignored presses below are down to Daydream and not to
    // the start-up limit. Both the controller button and the Cancel key are tried.
    scenario->Step(5);
    Stiskni(R"("controller": "Back", "press": true)", 3);
    Zpet();
    EXPECT_FALSE(Dialog());
}

TEST_F(QuitTest, InVrTheControllerBackButtonToggles) {
    Zarizeni("headset");
    VR_System::vr = VR_System::VR::OculusGo;
    SpustMenu();
    // Unlike Daydream, this mode keeps the quit buttons.
    EXPECT_TRUE(O("/Canvas/Menu Panel/Konec").ActiveSelf());
    scenario->Step(5);
    // Cancel must leave the dialog closed first; otherwise the controller press after it would
    // close the dialog instead of opening it.
    Zpet();
    EXPECT_FALSE(Dialog()) << "the back key is the controller's in VR";
    Stiskni(R"("controller": "Back", "press": true)", 3);
    EXPECT_TRUE(Dialog());
}

}  // namespace
