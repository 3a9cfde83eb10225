#include "vr/vr_ovladani_override.h"

#include "platform/log.h"

namespace pondhop {

void VR_OvladaniOverride::ProvedOverride() { pf::Log("VROO: " + Name()); }

}  // namespace pondhop
