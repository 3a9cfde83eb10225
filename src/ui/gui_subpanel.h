#pragma once
// Tab-like sub-panels: one of `subpanel` shown at a time. When first
// enabled the first tab's toggle is switched on and `prvniPanel` shown;
// later switches (the tab toggles call Proved) play the panel manager's
// selection sound, the first one does not.

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_widgets.h"
#include "ui/panel_manager.h"

namespace pondhop {

class GUISubpanel : public pf::Component {
public:
    pf::Ref<pf::GameObject> prvniPanel;  // shown first
    pf::Ref<pf::Toggle> prvniToggle;     // switched on at start
    std::vector<pf::Ref<pf::GameObject>> subpanel;

    // Shows `panel` and hides the other sub-panels.
    void Proved(pf::GameObject* panel);

    void OnStart() override;
    static void Reflect(pf::Fields<GUISubpanel>& f);
    static void Bind(pf::Methods<GUISubpanel>& m);

private:
    void Zobraz(const pf::GameObject* panel);

    bool prehrano = false;  // a sub-panel has been shown through Proved before
    pf::Ref<PanelManager> panelManager;
};

}  // namespace pondhop
