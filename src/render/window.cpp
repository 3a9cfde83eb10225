/*
 * Opens an SDL window with an OpenGL context, feeds its events to the game and turns finished
 * frames into pictures. Open does the fallible setup in order (video subsystem, GL attributes,
 * window, context) and returns either a Window or a reason. The header's PumpEvents loop drives
 * NextEvent, HandleOwnEvent and CurrentEvent, which share the one stored SDL_Event. Focus seen in
 * those events decides what ApplyCursor does later in the frame. ReadPixels supplies the RGBA rows
 * that WritePng accepts.
 */
#include "render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/app_focus.h"
#include "platform/input/cursor.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace pf {

namespace {
// Keeps every library loaded once the OpenGL context exists (the driver among
// them) until the process ends. SDL unloads the driver when the window goes;
// the memory the driver never frees would then be reported by the sanitizer
// build's leak check as leaks of an unknown module, which no suppression can
// name, and hide real leaks among them.
void KeepLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name; it has no path to reopen and needs no
            // pinning.
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            }
            // Zero lets the iteration go on; any other value would end it after this library.
            return 0;
        },
        &names);
    // Outside the iteration, which holds the loader's lock.
    for (const std::string& name : names) {
        // RTLD_NOLOAD finds only what is already loaded, and RTLD_NODELETE makes it stay even when
        // its reference count drops to zero. The returned handle is therefore not needed.
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
}  // namespace

WindowOpenResult Window::Open(const WindowSettings& settings) {
    WindowOpenResult result;
    // Without a display variable SDL would probe every backend, some of which
    // print their own complaints, before settling on drawing off screen.
    const bool displayNamed =
        SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("SDL_VIDEODRIVER");
    if (!displayNamed) {
        if (!settings.allowOffscreen) {
            result.error = "no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return result;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.error = std::string("no display could be opened (") + SDL_GetError() + ")";
        return result;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver == "offscreen" || driver == "dummy";
    // A display variable can name a display that does not answer, so the driver SDL ended up with
    // is checked as well. An explicit SDL_VIDEODRIVER counts as consent to drawing off screen.
    if (offscreen && !settings.allowOffscreen && !SDL_getenv("SDL_VIDEODRIVER")) {
        // No Window exists yet whose destructor would do this, so the subsystem is given back by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        result.error = "no display could be opened (no X11 or Wayland display found)";
        return result;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // From here the Window owns the video subsystem: on the early returns below its destructor
    // releases whatever had been created.
    std::unique_ptr<Window> w(new Window());
    w->event = std::make_unique<SDL_Event>();
    w->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 settings.width, settings.height,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window) {
        result.error = std::string("the window could not be created (") + SDL_GetError() + ")";
        return result;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        result.error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return result;
    }
    KeepLibrariesLoaded();
    SDL_GL_SetSwapInterval(1);
    result.window = std::move(w);
    return result;
}

// Works out the wanted state and calls SDL only where it differs from what was last applied. With
// a locked cursor, losing the focus makes lock false while cursorLocked is still true, so the
// pointer is released once; regaining the focus locks it again without the game asking.
void Window::ApplyCursor() {
    const bool lock = focused && Cursor::Locked();
    const bool hide = focused && !Cursor::Visible();
    if (lock != cursorLocked) {
        SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
        cursorLocked = lock;
    }
    if (hide != cursorHidden) {
        SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
        cursorHidden = hide;
    }
}

Window::~Window() {
    // Leaving the game gives the pointer back.
    if (cursorLocked) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    if (cursorHidden) {
        SDL_ShowCursor(SDL_ENABLE);
    }
    // The context goes before its window, and the subsystem last. Either pointer may be null when
    // Open gave up halfway.
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::NextEvent() {
    return SDL_PollEvent(event.get()) != 0;
}

const SDL_Event& Window::CurrentEvent() const {
    return *event;
}

// Works on the event NextEvent last fetched. A close request returns false, but PumpEvents keeps
// calling this until the queue is empty, so focus changes queued behind it are still recorded.
bool Window::HandleOwnEvent() {
    const SDL_Event& e = *event;
    if (e.type == SDL_QUIT) {
        return false;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused = false;
        pf::AppFocus::SetFocused(false);
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused = true;
        pf::AppFocus::SetFocused(true);
    }
    // Holding the key down sends repeated key events; without the repeat test the mode would flip
    // back and forth.
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
        ToggleFullscreen();
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F10 && !e.key.repeat) {
        oneEyeMirror = !oneEyeMirror;
    }
    return true;
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window, &width, &height);
}

void Window::Present() {
    SDL_GL_SwapWindow(window);
}

void Window::ToggleFullscreen() {
    // The state is asked of SDL, not kept here. SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain
    // full-screen bit, so either kind counts as full and leads back to a window.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Call it after drawing and before Present: once the buffers are swapped, the back buffer's
// content is undefined.
std::vector<uint8_t> Window::ReadPixels(int width, int height) const {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Rows must be packed without padding to fit the buffer. At an alignment of 8, a row 3 pixels
    // wide would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // OpenGL delivers the bottom row first, so rows are copied in reverse: with height 3, row 0
    // comes from row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(topDown.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    // The picture is opaque whatever blending left in the framebuffer's alpha.
    for (size_t i = 3; i < topDown.size(); i += 4) {
        topDown[i] = 255;
    }
    return topDown;
}

std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The size must match exactly because the encoder reads width * height * 4 bytes without
    // knowing where the vector ends; 2 by 2 pixels need 16.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return "no picture to write";
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        return "cannot write " + path;
    }
    return "";
}

}  // namespace pf
