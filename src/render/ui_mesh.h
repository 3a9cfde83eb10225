#pragma once
// Canvas graphics turned into textured triangles: images and raw images
// (their picture tinted by the colour; images filled horizontally, vertically
// or radially) and text through a FontAtlas. Texture v runs down the picture.
// Screen-space canvases come out in pixels (origin lower left), world-space
// ones in world units; the renderer picks the matrix.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/web.h"
#include "platform/ui/ui.h"
#include "render/font_atlas.h"

namespace pf {

struct UiVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// White: untextured colour; Font: the atlas's coverage; Sprite: a picture
// file; Picture: a downloaded picture.
enum class UiTexture { White, Font, Sprite, Picture };

// A run of triangles sharing one texture, in draw order.
struct UiDraw {
    UiTexture texture = UiTexture::White;
    std::string sprite;                         // the picture's asset path, for Sprite
    std::shared_ptr<const WebTexture> picture;  // for Picture
    int first = 0;                              // vertex index
    int count = 0;                              // vertices (3 per triangle)
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<UiDraw> draws;
};

// The size in pixels of a picture under content/; false when it cannot be read.
using PictureSize = std::function<bool(const std::string& assetPath, int& width, int& height)>;

// Appends every active, enabled graphic under `canvas` (parents before
// children, siblings in order). `font` may be null: text is then skipped.
// Sliced and tiled images need `pictureSize`; without it (or for a picture
// it cannot size) they are drawn stretched like simple ones.
void AppendCanvas(Canvas& canvas, FontAtlas* font, UiMesh& out, const PictureSize& pictureSize = {});

// The root canvases that draw this frame (active and enabled), screen-space
// ones ordered by sortingOrder.
std::vector<Canvas*> DrawnRootCanvases(bool screenSpace);

}  // namespace pf
