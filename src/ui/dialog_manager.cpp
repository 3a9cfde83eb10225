/*
 * Creates message windows, fills them in and shows them, and can hide all those it has created.
 * The short ZobrazDialog and ZobrazOkDialog overloads only supply defaults to the eight-argument
 * ZobrazDialog. That one gets a window from VytvorOkno, which instantiates a template or has
 * ZakladniOkno build one in code, then sets its DialogOkno fields and calls Zobraz. Each window is
 * remembered in dialogOknaSkripy, the list the two hide methods walk.
 */
#include "ui/dialog_manager.h"

#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

namespace {
constexpr float kSirkaOkna = 900.f;  // px of a window built without a template
constexpr float kOkVyska = 90.f;     // px of its OK button

// Parents the new object before adding its RectTransform, which callers fetch and use without a
// null check.
pf::GameObject& Dite(pf::GameObject& rodic, const std::string& jmeno) {
    pf::GameObject& o = pf::GameObject::Create(jmeno);
    o.GetTransform().SetParent(&rodic.GetTransform(), false);
    o.AddComponent<pf::RectTransform>();
    return o;
}
}  // namespace

void DialogManager::Reflect(pf::Fields<DialogManager>& f) {
    f.Add("dialogVyska", &DialogManager::dialogVyska)
        .Add("fontVelikost", &DialogManager::fontVelikost)
        .Add("font", &DialogManager::font)
        .Add("delkaTrvaniZobrazeni", &DialogManager::delkaTrvaniZobrazeni)
        .Add("dialogOkno", &DialogManager::dialogOkno)
        .Add("dialogOKOkno", &DialogManager::dialogOKOkno)
        .Add("canvas", &DialogManager::canvas);
}

void DialogManager::OnCreate() {
    ClaimInstance(this);
    // A canvas set in the scene wins; the one on this object is the fallback.
    if (!canvas) {
        canvas = GetComponent<pf::Canvas>();
    }
    // Only a root object is kept across scene loads; a parented one shares the fate of its parent.
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
}

DialogOkno* DialogManager::ZobrazDialog(const std::string& text) {
    // A height of 0 means dialogVyska, and the empty template reference means the default window.
    return ZobrazDialog(text, delkaTrvaniZobrazeni, 0.f, false, {}, true, {}, true);
}

DialogOkno* DialogManager::ZobrazDialog(const std::string& text, float delkaTrvaniZobrazeniOverride) {
    return ZobrazDialog(text, delkaTrvaniZobrazeniOverride, 0.f, false, {}, true, {}, true);
}

DialogOkno* DialogManager::ZobrazDialog(const std::string& text, float delkaTrvaniZobrazeniOverride,
                                        bool okamzite) {
    return ZobrazDialog(text, delkaTrvaniZobrazeniOverride, 0.f, false, {}, true, {}, okamzite);
}

DialogOkno* DialogManager::ZobrazOkDialog(const std::string& text) {
    // The zero duration leaves autoSchovej off for OK windows.
    return ZobrazDialog(text, 0.f, 0.f, true, {}, true, {}, true);
}

DialogOkno* DialogManager::ZobrazOkDialog(const std::string& text, const std::function<void()>& metoda) {
    // An empty callback shows no window at all and returns null, unlike the overload without a
    // callback.
    if (!metoda) {
        return nullptr;
    }
    return ZobrazDialog(text, 0.f, 0.f, true, metoda, true, {}, true);
}

DialogOkno* DialogManager::ZobrazDialog(const std::string& text, float delkaTrvaniZobrazeniOverride,
                                        float vyskaOverride, bool okDialog,
                                        const std::function<void()>& metoda, bool schovejInterakci,
                                        const pf::TemplateRef& vlastniDialogOkno, bool okamzite) {
    pf::Log("DialogManager: " + text + (okDialog ? " [OK]" : ""));
    // OK windows ignore a custom template, so they are never treated as custom here.
    const bool vlastni = !okDialog && vlastniDialogOkno;
    pf::GameObject* objekt = VytvorOkno(okDialog, okDialog ? pf::TemplateRef{} : vlastniDialogOkno);
    DialogOkno* okno = objekt ? objekt->GetComponent<DialogOkno>() : nullptr;
    // Either nothing was created or the template lacks the DialogOkno component. The stray object
    // is destroyed so that it does not stay on the canvas, and callers must be ready for null.
    if (!okno) {
        pf::Log("<color=red>DialogManager: sablona okna nema DialogOkno, zpravu nezobrazim</color>");
        if (objekt) {
            pf::Destroy(objekt);
        }
        return nullptr;
    }
    // Custom windows keep the height of their own template; the others take the override or, when
    // it is 0 or less, dialogVyska.
    if (!vlastni) {
        if (pf::RectTransform* rt = okno->rectTransform.Get()) {
            rt->SetHeight(vyskaOverride > 0.f ? vyskaOverride : static_cast<float>(dialogVyska));
        }
    }
    // The list keeps references that may outlive their windows, so its readers check each one
    // before use.
    dialogOknaSkripy.emplace_back(okno);
    okno->schovejInterakci = schovejInterakci;
    // The OK label is styled only for OK windows, and texts a template leaves unset are skipped.
    // Without a font on the manager the template's own font stays, but the size is replaced in
    // either case.
    for (pf::Text* t : {okno->dialogText.Get(), okDialog ? okno->dialogOKText.Get() : nullptr}) {
        if (t) {
            if (font) {
                t->SetFont(font);
            }
            t->fontSize = fontVelikost;
        }
    }
    // With no callback given, whatever the window already holds in metodaOkDialog is left alone.
    if (metoda) {
        okno->metodaOkDialog = metoda;
    }
    okno->delkaTrvaniZobrazeni = delkaTrvaniZobrazeniOverride;
    // A duration of 3 sets autoSchovej, while 0 or a negative one clears it. These fields are
    // filled in before Zobraz so that they are in place when it runs.
    okno->autoSchovej = delkaTrvaniZobrazeniOverride > 0.f;
    okno->Zobraz(text, okamzite);
    return okno;
}

pf::GameObject* DialogManager::VytvorOkno(bool ok, const pf::TemplateRef& vlastni) {
    // An OK request uses dialogOKOkno alone: if that is empty the window is built in code, without
    // falling back to dialogOkno. Other requests try the custom template first, then dialogOkno.
    const pf::TemplateRef& sablona = ok ? dialogOKOkno : (vlastni ? vlastni : dialogOkno);
    if (!sablona) {
        return &ZakladniOkno(ok);
    }
    return pf::Instantiate(sablona, &GetTransform());
}

// A window of the same parts as the templates: a panel, its message and, for
// an OK window, a button bound to the confirm.
pf::GameObject& DialogManager::ZakladniOkno(bool ok) {
    pf::GameObject& okno = Dite(GetGameObject(), ok ? "Dialog OK Okno" : "Dialog Okno");
    okno.GetComponent<pf::RectTransform>()->SetSizeDelta({kSirkaOkna, static_cast<float>(dialogVyska)});
    okno.AddComponent<pf::Image>().color = pf::Color{0.1f, 0.1f, 0.1f, 0.9f};
    pf::GameObject& zprava = Dite(okno, "Text");
    pf::RectTransform* zpravaRect = zprava.GetComponent<pf::RectTransform>();
    zpravaRect->SetAnchorMin({0.f, 0.f});
    zpravaRect->SetAnchorMax({1.f, 1.f});
    // The anchors stretch over the panel, so these are amounts taken off its size: a 900 px panel
    // leaves 860 px for the text, and an OK window also gives up the button's 90 px in height.
    zpravaRect->SetSizeDelta({-40.f, ok ? -kOkVyska - 40.f : -40.f});
    pf::Text& text = zprava.AddComponent<pf::Text>();
    text.alignment = pf::TextAnchor::MiddleCenter;
    text.color = pf::Color::White;
    pf::Text* okText = nullptr;
    pf::GameObject* tlacitko = nullptr;
    if (ok) {
        tlacitko = &Dite(okno, "OK Button");
        pf::RectTransform* r = tlacitko->GetComponent<pf::RectTransform>();
        r->SetAnchorMin({0.5f, 0.f});
        r->SetAnchorMax({0.5f, 0.f});
        // Anchors and pivot both sit at the bottom centre, so the position below lifts the
        // button's lower edge 20 px above the panel's.
        r->SetPivot({0.5f, 0.f});
        r->SetSizeDelta({240.f, kOkVyska});
        r->SetAnchoredPosition({0.f, 20.f});
        tlacitko->AddComponent<pf::Image>().color = pf::Color{0.18f, 0.49f, 0.2f, 1.f};
        pf::GameObject& popisek = Dite(*tlacitko, "Text");
        pf::RectTransform* pr = popisek.GetComponent<pf::RectTransform>();
        pr->SetAnchorMin({0.f, 0.f});
        pr->SetAnchorMax({1.f, 1.f});
        pr->SetSizeDelta({0.f, 0.f});
        okText = &popisek.AddComponent<pf::Text>();
        okText->text = "OK";
        okText->alignment = pf::TextAnchor::MiddleCenter;
        okText->color = pf::Color::White;
    }
    // Fills in the links a template would bring already set, so ZobrazDialog can treat both kinds
    // of window alike. Without OK, the button and its label stay null.
    DialogOkno& d = okno.AddComponent<DialogOkno>();
    d.dialogText = &text;
    d.okDialog = ok;
    d.dialogOKText = okText;
    d.dialogOKButton = tlacitko;
    d.rectTransform = okno.GetComponent<pf::RectTransform>();
    if (tlacitko) {
        pf::Button& b = tlacitko->AddComponent<pf::Button>();
        // The listener holds a reference instead of a raw pointer and checks it on each click, so
        // it does nothing once the window is gone.
        pf::Ref<DialogOkno> ref(&d);
        b.onClick.AddListener([ref] {
            if (DialogOkno* o = ref.Get()) {
                o->SchovejOkno();
            }
        });
    }
    return okno;
}

void DialogManager::SchovejDialogyOkamzite() {
    pf::Log("DialogManager: zaviram vsechna okna");
    for (const pf::Ref<DialogOkno>& okno : dialogOknaSkripy) {
        if (DialogOkno* o = okno.Get()) {
            // Passes true where SchovejDialogy passes false; the second argument is false in both.
            // Windows that no longer exist are skipped.
            o->SchovejOkno(true, false);
        }
    }
}

void DialogManager::SchovejDialogy() {
    for (const pf::Ref<DialogOkno>& okno : dialogOknaSkripy) {
        if (DialogOkno* o = okno.Get()) {
            o->SchovejOkno(false, false);
        }
    }
}

}  // namespace pondhop
