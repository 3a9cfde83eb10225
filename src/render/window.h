#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable, vsync
// on, F11 toggles borderless full screen, F10 switches a headset view between
// both eyes and one mirrored eye.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace pf {

struct WindowSettings {
    std::string title;  // the application title (project.json)
    int width = 1280;   // pixels
    int height = 720;   // pixels
    // SDL falls back to drawing off screen when there is no display; that is
    // accepted only when set (a screenshot needs no one to see the window) or
    // when SDL_VIDEODRIVER asks for it.
    bool allowOffscreen = false;
};

class Window;

struct WindowOpenResult {
    std::unique_ptr<Window> window;  // null when no window could be opened
    std::string error;               // why, when null (e.g. no display)
};

class Window {
public:
    static WindowOpenResult Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the pending events: the window's own (close, resize, F11) are
    // handled here, every event is also handed to `sink` (may be empty).
    // Returns false once the user asked to close the window.
    template <class Sink>
    bool PumpEvents(Sink&& sink) {
        bool open = true;
        while (NextEvent()) {
            open = HandleOwnEvent() && open;
            sink(CurrentEvent());
        }
        return open;
    }

    // The framebuffer's size in pixels (may exceed the window's on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void Present();
    void ToggleFullscreen();
    // Applies pf::Cursor's lock and visibility while the window has the focus;
    // without the focus the pointer is free and shown. Called once per frame.
    void ApplyCursor();
    // F10's state: a headset view shows one eye (false: both, side by side).
    bool OneEyeMirror() const { return oneEyeMirror; }
    // The current back buffer as RGBA rows from the top.
    std::vector<uint8_t> ReadPixels(int width, int height) const;

private:
    Window() = default;
    bool NextEvent();
    bool HandleOwnEvent();  // false: close requested
    const SDL_Event& CurrentEvent() const;

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    std::unique_ptr<SDL_Event> event;
    bool oneEyeMirror = false;
    bool focused = true;
    bool cursorLocked = false, cursorHidden = false;  // as last applied
};

// Writes RGBA rows (from the top) as a PNG; "" on success, else the reason.
std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace pf
