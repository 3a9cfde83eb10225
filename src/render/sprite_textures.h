#pragma once
// OpenGL textures of picture files under content/ (PNG, JPEG, … as stb_image
// reads them), loaded on first use and kept for the run. Needs the current
// OpenGL context for its whole life.

#include <map>
#include <memory>
#include <string>

namespace pf {

struct WebTexture;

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
    // The texture of a downloaded picture, made on first use and released
    // once the picture itself is gone; 0 for an empty or malformed picture.
    unsigned Get(const std::shared_ptr<const WebTexture>& picture);
    // The picture's size in pixels (loading it when needed); false when it cannot be read.
    bool Size(const std::string& assetPath, int& width, int& height);

private:
    std::map<std::string, std::pair<int, int>> sizes;
    struct Downloaded {
        std::weak_ptr<const WebTexture> picture;
        unsigned texture = 0;
    };
    std::map<const WebTexture*, Downloaded> downloaded;
    std::map<std::pair<std::string, bool>, unsigned> textures;  // 0 = failed
};

}  // namespace pf
