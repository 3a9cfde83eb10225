#pragma once
// One dialog window laid over everything else, made by the DialogManager
// from a template. It grows in (1/8 s), stays for its display time or until
// the player presses a key or button (or, without an OK button, touches the
// screen), optionally runs its callback when confirmed, shrinks out and is
// removed. Every wait is in real time, so windows work while the game is paused.
//
// Queued windows open one after the other: a queued window waits for the
// class-wide token `muzuDalsiDialog`, takes it and releases it when it
// closes. An immediate window never takes it. While any window exists and is
// active, the back key does not reach the panels.

#include <functional>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_widgets.h"

namespace pondhop {

class DialogOkno : public pf::Component {
public:
    static constexpr float kRychlostZvetseni = 8.f;      // scale units per second of real time
    static constexpr float kCekaniPredSledovanim = 1.f;  // s before input or time may close the window
    static constexpr float kOdstraneniPoZavreni = 2.f;   // s from the start of shrinking to removal

    // Settings (from the template).
    pf::Ref<pf::Text> dialogText;
    bool okDialog = false;
    pf::Ref<pf::Text> dialogOKText;
    pf::Ref<pf::GameObject> dialogOKButton;
    pf::Ref<pf::RectTransform> rectTransform;  // the window's rect; its own when empty

    // Set by the manager for each window.
    bool autoSchovej = false;
    float delkaTrvaniZobrazeni = 0.f;  // s after the first second
    bool schovejInterakci = true;
    bool okamzityDialog = false;
    float pocitadlo = 0.f;  // s shown after the first second
    pf::Ref<pf::GameObject> guiVybranePredtim;
    std::function<void()> metodaOkDialog;

    // The queue token: a queued window may open only while it is true.
    static inline bool muzuDalsiDialog = true;

    // Writes the text and opens the window, at once or when the queue lets it.
    void Zobraz(const std::string& text, bool okamzite);
    // Confirms: closes with the shrink and runs the callback (bound to the OK button).
    void SchovejOkno();
    // The general close; once closing has begun further closes are ignored.
    void SchovejOkno(bool okamzite, bool provedMetodu);
    // A window is open in the loaded scenes.
    static bool NejakeOtevreno();

    bool Zavira() const { return zavira; }
    bool DrziFrontu() const { return drziFrontu; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    static void Reflect(pf::Fields<DialogOkno>& f);
    static void Bind(pf::Methods<DialogOkno>& m);

private:
    pf::Routine Otevri(bool okamzite);
    pf::Routine Zmena(float rychlost);
    pf::Routine Sledovani();
    bool MaTlacitkoveOvladani() const;
    void NastavVR();
    void UvolniFrontu();

    bool zavira = false;
    bool drziFrontu = false;
    bool sleduje = false;  // the closing watch runs
    pf::RoutineHandle zmena;
    pf::RoutineHandle sledovani;
};

}  // namespace pondhop
