#pragma once
// TextMesh and SpriteRenderer components as textured quads in world units,
// for the UI pipeline (drawn with the lines and world-space canvases).
// Both lie in their object's local xy plane, readable from its -z side.

#include "render/font_atlas.h"
#include "render/ui_mesh.h"

namespace pf {

// Metres of one line of TextMesh text per characterSize × fontSize.
inline constexpr float kTextMeshLineMetres = 0.1f;

// Appends every active, enabled TextMesh (centred on its object; skipped
// without a font) and SpriteRenderer (a 1 m square centred on its object).
void AppendWorldText(FontAtlas* font, UiMesh& out);

}  // namespace pf
