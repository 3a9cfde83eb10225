#pragma once
// Holds the operations the level progress and the in-level flow use; the rest of the component comes with its own subsystem.
//
// The dialog service of the run. Each window shown is one log line
// "DialogManager: " + its text (line breaks kept), followed by " [OK]" for a
// window with an OK button; the windows themselves,
// their timing and their OK buttons come with the dialog subsystem.

#include <functional>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace pondhop {

class DialogManager : public pf::Component, public pf::Singleton<DialogManager> {
public:
    float delkaTrvaniZobrazeni = 2.f;  // default display time (s, real time)

    // A window that closes by itself after the default display time.
    void ZobrazDialog(const std::string& text);
    // The full form: display time (s; 0 = stays), height (px; <= 0 = the
    // default), with an OK button running `metoda`, closing on any input,
    // the caller's own window template, shown at once or queued.
    void ZobrazDialog(const std::string& text, float delkaTrvaniZobrazeniOverride, float vyskaOverride, bool okDialog,
                      const std::function<void()>& metoda, bool schovejInterakci,
                      const pf::TemplateRef& vlastniDialogOkno, bool okamzite);
    // A window with an OK button that stays until pressed.
    void ZobrazOkDialog(const std::string& text);
    void ZobrazOkDialog(const std::string& text, const std::function<void()>& metoda);
    // Closes every open window at once, without callbacks.
    void SchovejDialogyOkamzite();

    // Registers as `instance`; as a root object it survives scene loads.
    void OnCreate() override;
    static void Reflect(pf::Fields<DialogManager>& f);
};

}  // namespace pondhop
