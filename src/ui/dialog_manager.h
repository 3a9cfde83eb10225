#pragma once
// The dialog service of the run (one, kept across scene loads). It makes a
// window from one of its two templates (a plain message, a window with an OK
// button) as a child of its own object, which lies on the dialogs' canvas,
// sizes it, gives it the service's font and shows it (see DialogOkno). Each
// window shown is also one log line "DialogManager: " + its text, followed
// by " [OK]" for a window with an OK button. Without a template the window
// is built in code with the same parts.
//
// Every operation returns the window made, or nullptr.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_canvas.h"
#include "ui/dialog_okno.h"

namespace pondhop {

class DialogManager : public pf::Component, public pf::Singleton<DialogManager> {
public:
    int32_t dialogVyska = 300;         // window height (px) when the caller gives none
    int32_t fontVelikost = 40;         // font size of the message and OK texts
    pf::AssetRef font;                 // font of the message and OK texts; empty = the default
    float delkaTrvaniZobrazeni = 2.f;  // default display time (s, after the first second)
    pf::TemplateRef dialogOkno;        // plain message window
    pf::TemplateRef dialogOKOkno;      // window with an OK button
    pf::Ref<pf::Canvas> canvas;        // the dialogs' canvas
    std::vector<pf::Ref<DialogOkno>> dialogOknaSkripy;  // every window made; removed ones read empty

    // Closes by itself after the default display time, or on any input; at once.
    DialogOkno* ZobrazDialog(const std::string& text);
    DialogOkno* ZobrazDialog(const std::string& text, float delkaTrvaniZobrazeniOverride);
    DialogOkno* ZobrazDialog(const std::string& text, float delkaTrvaniZobrazeniOverride, bool okamzite);
    // The full form: display time (s; 0 = stays), height (px; <= 0 = the
    // default), an OK button, its callback, closing on any input, the
    // caller's own window template (used only without an OK button; its
    // height stays as designed), shown at once or queued.
    DialogOkno* ZobrazDialog(const std::string& text, float delkaTrvaniZobrazeniOverride, float vyskaOverride,
                             bool okDialog, const std::function<void()>& metoda, bool schovejInterakci,
                             const pf::TemplateRef& vlastniDialogOkno, bool okamzite);
    // A window with an OK button that stays until confirmed.
    DialogOkno* ZobrazOkDialog(const std::string& text);
    // The same with a callback; without one nothing is shown.
    DialogOkno* ZobrazOkDialog(const std::string& text, const std::function<void()>& metoda);
    // Closes every open window at once / with the shrink, without callbacks.
    void SchovejDialogyOkamzite();
    void SchovejDialogy();

    // A callback into `cil` that does nothing once `cil` is destroyed.
    template <class T>
    static std::function<void()> Metoda(T& cil, void (T::*metoda)()) {
        pf::Ref<T> ref(&cil);
        return [ref, metoda] {
            if (T* t = ref.Get()) {
                (t->*metoda)();
            }
        };
    }

    // Registers as `instance`; as a root object it survives scene loads.
    void OnCreate() override;
    static void Reflect(pf::Fields<DialogManager>& f);

private:
    pf::GameObject* VytvorOkno(bool ok, const pf::TemplateRef& vlastni);
    pf::GameObject& ZakladniOkno(bool ok);
};

}  // namespace pondhop
