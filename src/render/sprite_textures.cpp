/*
 * Decodes pictures, uploads them as mipmapped RGBA textures and caches the OpenGL names. Asset
 * files are cached by path and wrap mode until the object is destroyed, with their sizes kept
 * beside them for Size. Downloaded pictures are cached by address and watched through weak
 * pointers, so their textures go once the picture has been freed. That sweep runs at the start of
 * each Get for a downloaded picture.
 */
#include "render/sprite_textures.h"

#include <epoxy/gl.h>

// A private copy: the engine layer compiles its own for pictures from the web.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

#include "platform/core/log.h"
#include "platform/scene/assets.h"
#include "platform/services/web.h"

namespace pf {

SpriteTextures::~SpriteTextures() {
    for (const auto& [key, entry] : downloaded) {
        glDeleteTextures(1, &entry.texture);
    }
    for (const auto& [path, texture] : textures) {
        if (texture) {
            glDeleteTextures(1, &texture);
        }
    }
}

unsigned SpriteTextures::Get(const std::string& assetPath, bool repeat) {
    // The wrap mode is part of the key because it is stored in the texture: a path used both tiled
    // and clamped is uploaded twice.
    if (auto it = textures.find({assetPath, repeat}); it != textures.end()) {
        return it->second;
    }
    GLuint texture = 0;
    if (const std::vector<uint8_t>* bytes = Assets::Bytes(assetPath)) {
        int width = 0, height = 0, channels = 0;
        // The last argument asks for four channels whatever the file holds, which matches the RGBA
        // upload below.
        stbi_uc* pixels = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width,
                                                &height, &channels, 4);
        if (!pixels) {
            Log("Render: " + assetPath + " is not a picture (" + stbi_failure_reason() + ")");
        } else {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // stb_image delivers the top row first and OpenGL takes the first row as v = 0, so v =
            // 0 is the picture's top edge.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            sizes[assetPath] = {width, height};
            stbi_image_free(pixels);
        }
    }
    // Failures are stored as 0 too, so a bad file is not decoded and logged again on every call.
    textures[{assetPath, repeat}] = texture;
    return texture;
}

unsigned SpriteTextures::Get(const std::shared_ptr<const WebTexture>& picture) {
    // Pictures that are gone give their textures back (their address may be reused).
    for (auto it = downloaded.begin(); it != downloaded.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = downloaded.erase(it);
        } else {
            ++it;
        }
    }
    // The upload reads width × height × 4 bytes, so the buffer must hold exactly that: a 2 × 2
    // picture needs 16.
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() !=
            static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4) {
        return 0;
    }
    if (auto it = downloaded.find(picture.get()); it != downloaded.end()) {
        return it->second.texture;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The entry holds the picture weakly; a shared pointer here would keep it alive and its
    // texture would never be released.
    downloaded[picture.get()] = {picture, texture};
    return texture;
}

bool SpriteTextures::Size(const std::string& assetPath, int& width, int& height) {
    // A path that failed before has no size, but Get then answers from its cache. On failure the
    // outputs are left untouched.
    if (!sizes.count(assetPath)) {
        Get(assetPath);
    }
    const auto it = sizes.find(assetPath);
    if (it == sizes.end()) {
        return false;
    }
    width = it->second.first;
    height = it->second.second;
    return true;
}

}  // namespace pf
