/*
 * Passes the component's text, translated if a translator is set, to the dialog service as a plain
 * message; without the service it only writes a log line.
 */
#include "ui/dialog_zprava.h"

#include "platform/core/log.h"
#include "ui/dialog_manager.h"
#include "ui/gui_lokalizace_text.h"

namespace pondhop {

void DialogZprava::Reflect(pf::Fields<DialogZprava>& f) {
    f.Add("text", &DialogZprava::text)
        .Add("delkaTrvaniOverride", &DialogZprava::delkaTrvaniOverride)
        .Add("lokalizace", &DialogZprava::lokalizace);
}

void DialogZprava::Bind(pf::Methods<DialogZprava>& m) {
    m.Add("Proved", &DialogZprava::Proved);
}

void DialogZprava::Proved() {
    DialogManager* dm = DialogManager::instance.Get();
    if (!dm) {
        pf::Log("<color=red>DialogZprava: " + Name() + " nema DialogManager, zpravu nezobrazim</color>");
        return;
    }
    const GUILokalizaceText* l = lokalizace.Get();
    // Height 0 takes the service's default; there is no OK button, callback or own template.
    dm->ZobrazDialog(l ? l->VratLokalizaci(text) : text, delkaTrvaniOverride, 0.f, false, {}, true, {}, true);
}

}  // namespace pondhop
