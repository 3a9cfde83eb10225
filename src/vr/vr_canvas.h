#pragma once
// Gives a world-space canvas the VR camera as its event camera: whenever
// enabled in VR, it waits until the rig's camera exists and sets it.

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/ui/ui_canvas.h"

namespace pondhop {

class VR_Canvas : public pf::Component {
public:
    pf::Ref<pf::Canvas> canvas;  // empty = the canvas on this object

    void OnEnable() override;
    static void Reflect(pf::Fields<VR_Canvas>& f);

private:
    pf::Routine NastavKameru();
};

}  // namespace pondhop
