#pragma once
// The UI system: canvases and layout (ui_canvas.h), graphics and controls
// (ui_widgets.h), the event system, raycasts and timeline clicks (ui_events.h).

#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_widgets.h"

namespace pf {

class TypeRegistry;
// Registers every UI component type under its class name ("Canvas", "Button", …).
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace pf
