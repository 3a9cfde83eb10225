#include "input/platformy_manager.h"

#include "platform/device.h"

namespace pondhop {

bool PlatformyManager::MamTV() { return pf::Device().isTelevision; }

}  // namespace pondhop
