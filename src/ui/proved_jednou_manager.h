#pragma once
// Actions done once per install: press buttons, open a panel, run actions
// and show objects the first time the scene starts. Plain preference key
// "ProvedJednouManager_" + its object's name (int 1 = done).

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"
#include "ui/panel_manager.h"

namespace pondhop {

class ProvedJednouManager : public pf::Component, public pf::Singleton<ProvedJednouManager> {
public:
    struct PanelManagerNastaveni {
        pf::Ref<pf::GameObject> panel;
        pf::Ref<PanelManager> komponenta;  // the panel manager that shows it
        static void Reflect(pf::Fields<PanelManagerNastaveni>& f);
    };
    // Editor aids; forced off outside the editor.
    struct DebugNastaveni {
        bool proved = false;      // run again although done
        bool neprovadej = false;  // never run
        static void Reflect(pf::Fields<DebugNastaveni>& f);
    };

    std::string popis;
    bool autoProved = true;                     // run when first enabled
    std::vector<pf::Ref<pf::Button>> tlacitka;  // their click actions run, in order
    PanelManagerNastaveni panelManager;
    std::vector<pf::Ref<pf::GameObject>> zobraz;
    pf::SceneEvent metody;
    DebugNastaveni debug;

    void Proved();
    std::string Klic() const { return "ProvedJednouManager_" + Name(); }

    void OnCreate() override;
    void OnStart() override;
    static void Reflect(pf::Fields<ProvedJednouManager>& f);
    static void Bind(pf::Methods<ProvedJednouManager>& m);
};

}  // namespace pondhop
