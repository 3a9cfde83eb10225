#pragma once
// What a window asks of a renderer. The window owns the OpenGL context; a
// renderer draws into it and keeps its own GPU objects.

#include <cstddef>

namespace pf {

// What the last frame cost.
struct FrameStats {
    int drawCalls = 0;     // every draw call of the frame: shadow pass, sky, scene, effects and interface
    size_t triangles = 0;  // of the scene's meshes in view, summed over the eye views
    double buildMs = 0.0;  // CPU time to build the draw lists (ms)
    int sceneWidth = 0;    // the target the scene was drawn into (pixels)
    int sceneHeight = 0;
    int samples = 0;        // its multisampling (0 = none)
    int shadowMapSize = 0;  // 0 = no shadows
    int views = 1;          // 2 in a headset view
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the loaded scenes from the main camera, then the canvases, into
    // the current framebuffer of width × height pixels.
    virtual void DrawFrame(int width, int height) = 0;
    // In a headset view: one eye filling the window instead of both side by side.
    virtual void SetOneEyeMirror(bool oneEye) = 0;
    virtual FrameStats LastFrameStats() const = 0;
};

}  // namespace pf
