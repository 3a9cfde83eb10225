#pragma once
// What a window asks of a renderer. The window owns the OpenGL context; a
// renderer draws into it and keeps its own GPU objects.

namespace pf {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the loaded scenes from the main camera, then the canvases, into
    // the current framebuffer of width × height pixels.
    virtual void DrawFrame(int width, int height) = 0;
};

}  // namespace pf
