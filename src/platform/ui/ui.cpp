/*
 * Ties each UI component class to the name by which the type registry knows it.
 */
#include "platform/ui/ui.h"

#include "platform/core/type_registry.h"

namespace pf {

// A new component type needs its own entry here. The names are string literals, so renaming a
// class does not change the name it is registered under.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Text>("Text");
    registry.Register<Image>("Image");
    registry.Register<RawImage>("RawImage");
    registry.Register<Selectable>("Selectable");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<Slider>("Slider");
    registry.Register<Dropdown>("Dropdown");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<EventSystem>("EventSystem");
}

}  // namespace pf
