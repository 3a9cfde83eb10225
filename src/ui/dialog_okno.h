#pragma once
// Holds the operations the panel manager uses; the rest of the component comes with its own subsystem.
//
// One dialog window laid over everything else. While any window exists and
// is active, the back key does not reach the panels.

#include "platform/core/object.h"

namespace pondhop {

class DialogOkno : public pf::Component {
public:
    // A window is open in the loaded scenes.
    static bool NejakeOtevreno();
};

}  // namespace pondhop
