#include "ui/dialog_manager.h"

#include "platform/core/log.h"

namespace pondhop {

void DialogManager::Reflect(pf::Fields<DialogManager>& f) {
    f.Add("delkaTrvaniZobrazeni", &DialogManager::delkaTrvaniZobrazeni);
}

void DialogManager::OnCreate() {
    ClaimInstance(this);
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

void DialogManager::ZobrazDialog(const std::string& text) {
    ZobrazDialog(text, delkaTrvaniZobrazeni, 0.f, false, {}, true, {}, true);
}

void DialogManager::ZobrazDialog(const std::string& text, float /*delkaTrvaniZobrazeniOverride*/,
                                 float /*vyskaOverride*/, bool okDialog, const std::function<void()>& /*metoda*/,
                                 bool /*schovejInterakci*/, const pf::TemplateRef& /*vlastniDialogOkno*/,
                                 bool /*okamzite*/) {
    pf::Log("DialogManager: " + text + (okDialog ? " [OK]" : ""));
}

void DialogManager::ZobrazOkDialog(const std::string& text) { ZobrazDialog(text, 0.f, 0.f, true, {}, true, {}, true); }

void DialogManager::ZobrazOkDialog(const std::string& text, const std::function<void()>& metoda) {
    ZobrazDialog(text, 0.f, 0.f, true, metoda, true, {}, true);
}

void DialogManager::SchovejDialogyOkamzite() { pf::Log("DialogManager: zaviram vsechna okna"); }

}  // namespace pondhop
