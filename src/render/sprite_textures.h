#pragma once
// OpenGL textures of picture files under content/ (PNG, JPEG, … as stb_image
// reads them), loaded on first use and kept for the run. Needs the current
// OpenGL context for its whole life.

#include <map>
#include <string>

namespace pf {

class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of the asset path, or 0 when the file is missing or not a
    // picture (logged once, naming the file). `repeat` wraps it for tiling
    // (materials); otherwise its edges are clamped (interface pictures).
    unsigned Get(const std::string& assetPath, bool repeat = false);

private:
    std::map<std::pair<std::string, bool>, unsigned> textures;  // 0 = failed
};

}  // namespace pf
