#pragma once
// Canvas graphics turned into textured triangles: images (solid colour,
// filled horizontally, vertically or radially) and text through a FontAtlas.
// Screen-space canvases come out in pixels (origin lower left), world-space
// ones in world units; the renderer picks the matrix.

#include <vector>

#include "platform/ui.h"
#include "render/font_atlas.h"

namespace pf {

struct UiVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

enum class UiTexture { White, Font };

// A run of triangles sharing one texture, in draw order.
struct UiDraw {
    UiTexture texture = UiTexture::White;
    int first = 0;  // vertex index
    int count = 0;  // vertices (3 per triangle)
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<UiDraw> draws;
};

// Appends every active, enabled graphic under `canvas` (parents before
// children, siblings in order). `font` may be null: text is then skipped.
void AppendCanvas(Canvas& canvas, FontAtlas* font, UiMesh& out);

// The root canvases that draw this frame (active and enabled), screen-space
// ones ordered by sortingOrder.
std::vector<Canvas*> DrawnRootCanvases(bool screenSpace);

}  // namespace pf
