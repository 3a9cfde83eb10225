#pragma once
// The OpenGL 3.3 core renderer. Per frame: a shadow map of the first enabled
// directional Light (else a default sun), then the scene from the main camera
// into an off-screen target (multisampled as Screen::AntiAliasing asks, sized
// by the requested resolution and, in a headset view, the eye-texture scale):
// sky gradient, meshes and models grouped into instanced draws (opaque first,
// see-through far to near), point and spot lights, fog, particles, lines,
// 3D text, sprites and world-space canvases. The target is scaled onto the
// window and screen-space canvases are drawn on top. In a headset view (XR
// enabled with a device present) both eyes are drawn side by side.

#include <memory>
#include <string>

#include "render/renderer.h"

namespace pf {

struct GlRendererResult {
    std::unique_ptr<Renderer> renderer;  // null on failure
    std::string error;                   // why, when null
};

// Needs a current OpenGL 3.3 core context. `fontPath` is the TrueType file
// for UI text; a font that cannot be loaded is logged and text is not drawn.
GlRendererResult CreateGlRenderer(const std::string& fontPath);

}  // namespace pf
