#pragma once
// The OpenGL 3.3 core renderer: primitive meshes with their material colour,
// one directional light (the first enabled directional Light, else a default
// sun), ambient light and exponential fog from RenderSettings, then
// world-space canvases in the scene and screen-space canvases on top.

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
