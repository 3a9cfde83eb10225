#pragma once
// A screenshot read back for colour checks: RGB pixels addressed from the
// lower left, like screen points.

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>  // its implementation is compiled into the engine layer

namespace pondhop::test {

using Rgb = std::array<int, 3>;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Pixel (x, y) counted from the lower left, like screen points.
    Rgb At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool Inside(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // How many pixels in the box [x0, x1) x [y0, y1), clipped to the picture, pass `test`.
    template <typename Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                n += test(At(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

inline Picture LoadPicture(const std::string& path) {
    Picture p;
    int channels = 0;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned char* data =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
        stbi_image_free(data);
    }
    return p;
}

}  // namespace pondhop::test
