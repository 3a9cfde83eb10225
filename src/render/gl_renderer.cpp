/*
 * Draws a whole frame with OpenGL: the loaded scenes go into an off-screen target, which is
 * resolved and scaled onto the window, and the screen canvases are drawn on top at window
 * resolution. Init must succeed before DrawFrame is called, and the GL context must be current for
 * both and for destruction. Each eye draws sky, batches, particles and world-space UI in that
 * order, after one shadow pass that the eyes share. Batches come from the draw list on the CPU;
 * their meshes are uploaded when first drawn or changed, and their instances through one shared
 * buffer that every pass refills.
 */
#include "render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/services/xr.h"
#include "render/draw_list.h"
#include "render/gl_math.h"
#include "render/gl_program.h"
#include "render/line_mesh.h"
#include "render/particles.h"
#include "render/render_quality.h"
#include "render/scene_shaders.h"
#include "render/sprite_textures.h"
#include "render/ui_mesh.h"
#include "render/world_text.h"

namespace pf {

namespace {

// Serves world canvases, lines and text as well as the screen's UI; only the matrix differs. The
// three locations must match the attribute setup in Init.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 texCoord;
out vec4 tint;
void main() {
    texCoord = uv;
    tint = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// The font atlas has a red channel only, so for text that channel scales the tint's alpha. Other
// draws multiply tint and texture, and a white texture leaves the plain tint.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 texCoord;
in vec4 tint;
uniform sampler2D image;
uniform int coverageOnly;
out vec4 fragment;
void main() {
    vec4 t = texture(image, texCoord);
    fragment = coverageOnly != 0 ? vec4(tint.rgb, tint.a * t.r) : tint * t;
}
)";

constexpr float kEyeSeparation = 0.064f;  // (m) between the eyes of a headset view
constexpr float kShadowDistance = 40.f;   // (m) of the view the shadow map covers
constexpr float kShadowDepth = 120.f;     // (m) of the light's box along its direction

// The GPU copy of the library mesh with the same id. Version 0 lies below the 1 a CpuMesh starts
// with, so the first comparison in Gpu leads to an upload.
struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
};

// An off-screen colour + depth target; multisampled ones are resolved into a plain one.
struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;

    // Rebuilds the storage only when size or sample count changes, so calling it every frame is
    // cheap. A rebuild leaves this framebuffer bound, so callers bind what they need afterwards. A
    // sample count of 0 gives plain storage.
    void Ensure(int w, int h, int s) {
        if (framebuffer && w == width && h == height && s == samples) {
            return;
        }
        Release();
        width = w;
        height = h;
        samples = s;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Renderbuffers are enough because the picture is only blitted out, not sampled by a
        // shader.
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    // GL ignores the name 0, so this may run on an empty target or twice. Zeroing the names makes
    // the next Ensure build afresh even at the same size.
    void Release() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        framebuffer = color = depth = 0;
    }
};

// A square depth-only target that the shadow pass writes and the scene shader then samples.
struct ShadowMap {
    GLuint framebuffer = 0, texture = 0;
    int size = 0;

    void Ensure(int s) {
        if (framebuffer && s == size) {
            return;
        }
        Release();
        size = s;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        // Linear filtering with a compare mode gives each tap a filtered edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A lookup returns the result of comparing the given depth with the stored one, not the
        // depth itself: 1 where it is less or equal, 0 where something lies nearer to the light.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // There is no colour attachment, so colour output and reading are switched off; otherwise
        // the framebuffer could count as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    void Release() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        framebuffer = texture = 0;
    }
};

// The one directional light of a frame, its colour already multiplied by its intensity.
struct Sun {
    Vector3 toward;  // unit, toward the light
    Color color;
};

// One view of the frame. With two views each takes half of the target's width.
struct Eye {
    Vector3 position;
    Quaternion rotation;
    Mat4 view, projection, viewProjection;
    int x = 0, width = 0;  // viewport in the target
};

class GlRenderer final : public Renderer {
public:
    // Also runs after an Init that failed halfway: names not yet created are 0, which the GL
    // delete calls ignore.
    ~GlRenderer() override {
        for (GpuMesh& mesh : gpuMeshes) {
            glDeleteBuffers(1, &mesh.vertexBuffer);
            glDeleteBuffers(1, &mesh.indexBuffer);
            glDeleteVertexArrays(1, &mesh.vao);
        }
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &uiBuffer);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &particleBuffer);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &fontTexture);
        for (GLuint p : {sceneProgram, shadowProgram, skyProgram, particleProgram, uiProgram}) {
            glDeleteProgram(p);
        }
        target.Release();
        resolved.Release();
        shadow.Release();
    }

    bool Init(const std::string& fontPath, std::string& error) {
        // Each link runs only if the one before succeeded, so a single test of the last program
        // covers all five and error keeps the first failure.
        sceneProgram = LinkProgram(kSceneVertex, kSceneFragment, error);
        shadowProgram = sceneProgram ? LinkProgram(kShadowVertex, kShadowFragment, error) : 0;
        skyProgram = shadowProgram ? LinkProgram(kSkyVertex, kSkyFragment, error) : 0;
        particleProgram = skyProgram ? LinkProgram(kParticleVertex, kParticleFragment, error) : 0;
        uiProgram = particleProgram ? LinkProgram(kUiVertex, kUiFragment, error) : 0;
        if (!uiProgram) {
            return false;
        }
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxTargetSize);
        glGenBuffers(1, &instanceBuffer);
        // A core profile draws nothing without a bound vertex array, even if the shader reads no
        // attributes, as in the sky pass.
        glGenVertexArrays(1, &emptyVao);

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiBuffer);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        // Each pointer names the first float of a run, so the position, uv and colour members of
        // UiVertex must each stay contiguous floats.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, r)));

        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleBuffer);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        const auto pstride = static_cast<GLsizei>(sizeof(ParticleInstance));
        glEnableVertexAttribArray(0);
        // Both attributes advance once per particle, so the six vertices of a quad see the same
        // values and the vertex index alone tells the corners apart. The first attribute reads the
        // first four floats of ParticleInstance.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, pstride, nullptr);
        glVertexAttribDivisor(0, 1);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride,
                              reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
        glVertexAttribDivisor(1, 1);

        // Stands in wherever a draw has no picture: multiplying by white changes nothing, so the
        // shaders need no separate untextured path.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        SetFiltering();

        // A font that fails to load is no failure of Init; the pointer stays null and the renderer
        // works on without it.
        font = FontAtlas::Load(fontPath);
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Reserves storage only. The atlas starts out dirty, so the first DrawUi with vertices
        // fills it before any text samples it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     nullptr);
        SetFiltering();
        return true;
    }

    void SetOneEyeMirror(bool oneEye) override { oneEyeMirror = oneEye; }
    FrameStats LastFrameStats() const override { return stats; }

    // Settles the camera, the target size and the quality first, then draws the views, then
    // resolves to the window and adds the screen canvases. Without a camera the target is only
    // cleared, yet the screen canvases still appear.
    void DrawFrame(int width, int height) override {
        stats = {};
        Camera* camera = Camera::Main();
        // Without a main camera the first of all cameras is taken.
        if (!camera) {
            const auto all = Camera::AllCameras();
            camera = all.empty() ? nullptr : all.front();
        }
        const bool headset = XR::Enabled() && XR::DevicePresent();
        const int views = headset && !oneEyeMirror ? 2 : 1;
        int rw = 0, rh = 0;
        const bool requested = Screen::RequestedResolution(rw, rh);
        const TargetSize size = SceneTargetSize(width, height, requested, rw, rh, headset ? 2 : 1,
                                                XR::EyeTextureResolutionScale(), maxTargetSize);
        // The asked sample count is checked against the driver's maximum before any storage is
        // made with it.
        const int samples = SupportedSamples(Screen::AntiAliasing(), maxSamples);
        const RenderQuality quality = QualityFor(Screen::QualityLevel());
        target.Ensure(size.width, size.height, samples);
        // Zero samples: this target receives the resolved picture.
        resolved.Ensure(size.width, size.height, 0);
        stats.sceneWidth = size.width;
        stats.sceneHeight = size.height;
        stats.samples = samples;
        stats.views = views;

        // Stepped once per frame and outside the eye loop, so two eyes see the same particles and
        // time does not pass twice.
        particles.Step(Time::DeltaTime(), quality.particleShare);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, size.width, size.height);
        // glClear obeys the depth mask, so with writes off the old depth would survive and hide
        // the new frame.
        glDepthMask(GL_TRUE);
        const Color clear = camera ? camera->backgroundColor : Color{0.1f, 0.1f, 0.1f, 1.f};
        glClearColor(clear.r, clear.g, clear.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (camera) {
            const Transform& t = camera->GetTransform();
            std::vector<Eye> eyes;
            for (int v = 0; v < views; ++v) {
                Eye eye;
                // Two views sit half the separation to each side, -0.032 m and +0.032 m along the
                // camera's right; a single view stays at the camera itself.
                const float offset = views == 2 ? (v == 0 ? -0.5f : 0.5f) * kEyeSeparation : 0.f;
                eye.rotation = t.Rotation();
                eye.position = t.Position() + t.Right() * offset;
                // For two views and a width of 2000, the eyes start at 0 and 1000 and are 1000
                // wide.
                eye.x = size.width * v / views;
                eye.width = size.width / views;
                const float aspect =
                    static_cast<float>(eye.width) / static_cast<float>(std::max(size.height, 1));
                eye.view = Mat4::View(eye.position, eye.rotation);
                eye.projection =
                    Mat4::Perspective(camera->fieldOfView, views == 2 ? aspect : camera->Aspect(),
                                      camera->nearClipPlane, camera->farClipPlane);
                eye.viewProjection = eye.projection * eye.view;
                eyes.push_back(eye);
            }
            const Sun sun = FindSun();
            // The box is centred 16 m ahead of the camera and reaches 20 m around that point. With
            // the light straight above a level camera it covers from 4 m behind to 36 m ahead, so
            // little of the map is spent behind the viewer.
            const Mat4 shadowVolume =
                quality.shadowMapSize > 0
                    ? ShadowViewProjection(t.Position() + t.Forward() * (kShadowDistance * 0.4f), sun,
                                           quality.shadowMapSize)
                    : Mat4::Identity();
            const Mat4* shadowCull = quality.shadowMapSize > 0 ? &shadowVolume : nullptr;
            const auto start = std::chrono::steady_clock::now();
            // The first eye's list is built before the loop because the shadow pass below needs
            // its casters. The time measured around it therefore leaves out the second eye's
            // build.
            BuildDrawList(library,
                          {eyes.front().viewProjection, eyes.front().position, t.Forward(),
                           camera->cullingMask, shadowCull},
                          list);
            stats.buildMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            Mat4 lightViewProjection = Mat4::Identity();
            // hasShadowCasters also counts opaque meshes outside the volume. When those are all
            // there is, the map is cleared and stays empty, which reads as lit.
            const bool shadows = quality.shadowMapSize > 0 && list.hasShadowCasters;
            if (shadows) {
                lightViewProjection = shadowVolume;
                DrawShadowMap(shadowVolume, quality.shadowMapSize);
                stats.shadowMapSize = quality.shadowMapSize;
            }
            // The shadow pass leaves its own framebuffer bound.
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            for (size_t e = 0; e < eyes.size(); ++e) {
                const Eye& eye = eyes[e];
                glViewport(eye.x, 0, eye.width, size.height);
                // The list still holds the first eye's batches when the loop begins, so only later
                // eyes rebuild it. Overwriting the casters does no harm, as the shadow map is
                // already drawn.
                if (e > 0) {
                    BuildDrawList(
                        library,
                        {eye.viewProjection, eye.position, t.Forward(), camera->cullingMask, shadowCull},
                        list);
                }
                // The sky goes first and writes no depth, so everything after it draws over it.
                if (camera->clearFlags == ClearFlags::Skybox) {
                    DrawSky(*camera, eye);
                }
                DrawScene(eye, sun, shadows, lightViewProjection, quality);
                DrawParticles(eye);
                // Set again because DrawParticles returns early when there are none. World UI is
                // hidden behind solid objects but writes no depth, so its transparent parts do not
                // block what is drawn later.
                glEnable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                // Rebuilt for each eye, since the lines are laid out from the eye's position.
                UiMesh world;
                AppendLines(eye.position, world);
                AppendWorldText(font.get(), world);
                AppendCanvases(false, world);
                // The text has to be appended before this call, because DrawUi uploads the glyphs
                // that were rasterised on the way.
                DrawUi(world, eye.viewProjection);
                glDepthMask(GL_TRUE);
            }
        }
        // Resolve the samples, then scale the picture onto the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.framebuffer);
        // GL resolves samples only between rectangles of equal size, so the scaling needs a second
        // blit from the plain target.
        glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Framebuffer 0 is the window. Linear filtering smooths the change of size.
        glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        UiMesh screen;
        // Drawn after the blit, so the UI stays sharp even when the scene is rendered at a lower
        // resolution.
        AppendCanvases(true, screen);
        // Canvas positions count in Screen's pixels while the viewport is the window's, so a
        // difference between them stretches the UI to fit. The minimum of 1 keeps Pixels from
        // dividing by zero.
        DrawUi(screen, Mat4::Pixels(static_cast<float>(std::max(Screen::Width(), 1)),
                                    static_cast<float>(std::max(Screen::Height(), 1))));
        glDepthMask(GL_TRUE);
    }

private:
    // Acts on the texture bound at the moment. GL's default minifying filter expects mipmaps;
    // without them the texture would be incomplete and sample as black.
    static void SetFiltering() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Locations are fixed once a program is linked, so each is asked for once.
    // Names are string literals, which outlive the cache.
    GLint Uniform(GLuint program, const char* name) {
        // The key holds the program too, as one name may have another location in each. A name the
        // program lacks is cached as -1, which the glUniform calls silently ignore.
        auto [it, added] = uniforms.try_emplace({program, std::string_view(name)}, -1);
        if (added) {
            it->second = glGetUniformLocation(program, name);
        }
        return it->second;
    }

    // Takes the first active directional light and ignores further ones; the fixed default keeps a
    // scene without one from going dark.
    static Sun FindSun() {
        Sun sun{Vector3{-0.3f, 1.f, -0.45f}.Normalized(), {0.8f, 0.8f, 0.8f, 1.f}};  // above, behind the left
        for (Light* light : ObjectsOfType<Light>()) {
            if (light->IsActiveAndEnabled() && light->type == LightType::Directional) {
                // A light shines along its forward axis, while the shader is given the direction
                // back toward it.
                sun.toward = light->GetTransform().Forward() * -1.f;
                sun.color = {light->color.r * light->intensity, light->color.g * light->intensity,
                             light->color.b * light->intensity, 1.f};
                break;
            }
        }
        return sun;
    }

    // Returns the GPU copy of a library mesh, creating or refreshing it on the way. The reference
    // holds only until a later call enlarges gpuMeshes.
    GpuMesh& Gpu(int id) {
        // Grows to the library's full count at once, so a run of new meshes costs one resize.
        if (static_cast<size_t>(id) >= gpuMeshes.size()) {
            gpuMeshes.resize(static_cast<size_t>(library.Count()));
        }
        GpuMesh& g = gpuMeshes[static_cast<size_t>(id)];
        const CpuMesh& mesh = library.Get(id);
        // An unchanged mesh returns here without touching GL state, so the caller must bind the
        // vertex array itself.
        if (g.version == mesh.version) {
            return g;
        }
        // Runs once per mesh. The vertex array remembers layout and buffers, so a later change of
        // data only refills the same buffers.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vertexBuffer);
            glGenBuffers(1, &g.indexBuffer);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
            const auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ModelVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ModelVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ModelVertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(ModelVertex, color)));
            // The instance attributes read the shared instance buffer, bound per draw.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const auto istride = static_cast<GLsizei>(sizeof(Instance));
            // A mat4 attribute takes four locations, 4 to 7, one per column, at byte offsets 0,
            // 16, 32 and 48. The divisor of 1 advances them per instance rather than per vertex.
            for (GLuint c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(4 + c);
                glVertexAttribPointer(
                    4 + c, 4, GL_FLOAT, GL_FALSE, istride,
                    reinterpret_cast<const void*>(offsetof(Instance, model) + c * 4 * sizeof(float)));
                glVertexAttribDivisor(4 + c, 1);
            }
            const size_t offsets[3] = {offsetof(Instance, color), offsetof(Instance, emission),
                                       offsetof(Instance, uv)};
            for (GLuint k = 0; k < 3; ++k) {
                glEnableVertexAttribArray(8 + k);
                glVertexAttribPointer(8 + k, 4, GL_FLOAT, GL_FALSE, istride,
                                      reinterpret_cast<const void*>(offsets[k]));
                glVertexAttribDivisor(8 + k, 1);
            }
        }
        // The index buffer binding belongs to the vertex array, so the array must be bound before
        // the index upload; otherwise another mesh's indices would be replaced.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ModelVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        // Noted only after the upload, so the next call with the same version returns early.
        g.version = mesh.version;
        return g;
    }

    // All batches' instances go into one buffer per pass; each draw reads its own range.
    void UploadInstances(const std::vector<Batch>& batches) {
        // Instances are laid end to end in batch order, and the callers count their offsets the
        // same way: batches of 3 and 5 instances start at 0 and 3. Clearing keeps the vector's
        // capacity for the next pass.
        instanceData.clear();
        for (const Batch& b : batches) {
            instanceData.insert(instanceData.end(), b.instances.begin(), b.instances.end());
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Replaces the whole content, so the ranges of an earlier pass are void from here on.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(Instance)),
                     instanceData.data(), GL_STREAM_DRAW);
    }

    // Expects UploadInstances to have run on the list that holds this batch, and the program, its
    // uniforms and the textures to be set. firstInstance is the number of instances in the batches
    // before it.
    void DrawBatch(const Batch& b, size_t firstInstance) {
        GpuMesh& mesh = Gpu(b.mesh);
        glBindVertexArray(mesh.vao);
        // Point the instance attributes at this batch's range of the shared buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto istride = static_cast<GLsizei>(sizeof(Instance));
        // An Instance is 28 floats, 112 bytes. A batch starting at instance 3 has base 336, with
        // its colours from byte 400 on.
        const size_t base = firstInstance * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(
                4 + c, 4, GL_FLOAT, GL_FALSE, istride,
                reinterpret_cast<const void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
        }
        const size_t offsets[3] = {offsetof(Instance, color), offsetof(Instance, emission),
                                   offsetof(Instance, uv)};
        for (GLuint k = 0; k < 3; ++k) {
            glVertexAttribPointer(8 + k, 4, GL_FLOAT, GL_FALSE, istride,
                                  reinterpret_cast<const void*>(base + offsets[k]));
        }
        // This call has no parameter for a first instance, which is why the attribute pointers
        // were moved instead.
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        ++stats.drawCalls;
    }

    // The light's box around `centre`, as the shadow pass draws it.
    static Mat4 ShadowViewProjection(Vector3 centre, const Sun& sun, int mapSize) {
        // Half the covered distance, 20 m, so the box is 40 m wide and high.
        const float radius = kShadowDistance * 0.5f;
        // Snap the centre to whole texels so the shadow edges do not crawl as the camera moves.
        const Quaternion facing = Quaternion::LookRotation(
            sun.toward * -1.f, std::fabs(sun.toward.y) > 0.99f ? Vector3::Forward : Vector3::Up);
        // The view turns about the world origin and not about the camera, so the texel grid used
        // below stays fixed in the world. The facing takes another up vector when the light is
        // nearly vertical, because up and forward would then be almost parallel.
        const Mat4 view = Mat4::View({}, facing);
        Vector3 c = view.TransformPoint(centre);
        // With a map of 2048 a texel is 40 / 2048, about 0.0195 m, and a centre at x = 1.23 snaps
        // down to 62 texels, about 1.211. z is left as it is, since depth does not shift the
        // picture on the map.
        const float texel = 2.f * radius / static_cast<float>(mapSize);
        c = {std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel, c.z};
        // The box reaches 60 m before and behind the centre along the light, so tall or distant
        // objects outside the lit area still cast into it.
        const Mat4 projection = Mat4::Orthographic(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                                   c.z - kShadowDepth * 0.5f, c.z + kShadowDepth * 0.5f);
        return projection * view;
    }

    // Renders the depth of list.shadowCasters from the light. It must run while the list is the
    // current frame's and before DrawScene samples the map.
    void DrawShadowMap(const Mat4& viewProjection, int mapSize) {
        shadow.Ensure(mapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer);
        glViewport(0, 0, mapSize, mapSize);
        // Depth writes are already on from the start of DrawFrame, which this clear relies on.
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(Uniform(shadowProgram, "viewProjection"), 1, GL_FALSE, viewProjection.m.data());
        UploadInstances(list.shadowCasters);
        size_t first = 0;
        for (const Batch& b : list.shadowCasters) {
            // first runs along with the batches to match the layout made by UploadInstances.
            DrawBatch(b, first);
            first += b.instances.size();
        }
    }

    void DrawSky(const Camera& camera, const Eye& eye) {
        // Leaving out the eye's position keeps the sky infinitely far: turning the camera moves
        // it, walking does not. The inverse leads from the screen back to view directions.
        const Mat4 rotationOnly = Mat4::View({}, eye.rotation);
        const Mat4 inverse = (eye.projection * rotationOnly).Inverse();
        const Color bg = camera.backgroundColor;
        const RenderSettings& s = RenderSettings::Current();
        // With fog on the horizon takes the fog's colour, so distant fogged objects blend into it.
        // Otherwise the background goes 45% of the way to white: 0.2 becomes 0.2 + 0.8 * 0.45 =
        // 0.56.
        const Color horizon = s.fog ? s.fogColor
                                    : Color{bg.r + (1.f - bg.r) * 0.45f, bg.g + (1.f - bg.g) * 0.45f,
                                            bg.b + (1.f - bg.b) * 0.45f, 1.f};
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(skyProgram);
        glUniformMatrix4fv(Uniform(skyProgram, "inverseViewProjection"), 1, GL_FALSE, inverse.m.data());
        glUniform3f(Uniform(skyProgram, "zenith"), bg.r * 0.7f, bg.g * 0.8f, bg.b * 0.95f);
        glUniform3f(Uniform(skyProgram, "horizon"), horizon.r, horizon.g, horizon.b);
        glUniform3f(Uniform(skyProgram, "below"), horizon.r * 0.8f, horizon.g * 0.8f, horizon.b * 0.8f);
        glBindVertexArray(emptyVao);
        // One triangle without vertex data; the shader has only the vertex index to place its
        // corners.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
    }

    // Fills the light and fog uniforms of the scene program, which must be in use already, as
    // glUniform writes to the current program.
    void SetLights(const Eye& eye, const Sun& sun) {
        const RenderSettings& s = RenderSettings::Current();
        glUniform3f(Uniform(sceneProgram, "towardLight"), sun.toward.x, sun.toward.y, sun.toward.z);
        glUniform3f(Uniform(sceneProgram, "lightColor"), sun.color.r, sun.color.g, sun.color.b);
        glUniform3f(Uniform(sceneProgram, "ambient"), s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
        glUniform1i(Uniform(sceneProgram, "fogOn"), s.fog ? 1 : 0);
        glUniform3f(Uniform(sceneProgram, "fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
        glUniform1f(Uniform(sceneProgram, "fogDensity"), s.fogDensity);
        glUniform3f(Uniform(sceneProgram, "eye"), eye.position.x, eye.position.y, eye.position.z);
        // The nearest point and spot lights, up to the per-draw limit.
        std::vector<Light*> near;
        for (Light* light : ObjectsOfType<Light>()) {
            // Directional lights are left to FindSun, and a light without intensity would waste
            // one of the limited places.
            if (light->IsActiveAndEnabled() && light->type != LightType::Directional &&
                light->intensity > 0.f) {
                near.push_back(light);
            }
        }
        // Squared distances give the same order without a square root, and a stable sort keeps
        // lights at equal distance in their found order.
        std::stable_sort(near.begin(), near.end(), [&](Light* a, Light* b) {
            return (a->GetTransform().Position() - eye.position).SqrMagnitude() <
                   (b->GetTransform().Position() - eye.position).SqrMagnitude();
        });
        // Only ever shortens the list, so the fixed arrays below cannot overflow.
        near.resize(std::min<size_t>(near.size(), kMaxPointLights));
        float position[kMaxPointLights * 4] = {}, tint[kMaxPointLights * 4] = {},
                                         direction[kMaxPointLights * 3] = {};
        for (size_t i = 0; i < near.size(); ++i) {
            const Light& l = *near[i];
            const Vector3 p = l.GetTransform().Position(), d = l.GetTransform().Forward();
            position[i * 4 + 0] = p.x;
            position[i * 4 + 1] = p.y;
            position[i * 4 + 2] = p.z;
            // The fourth component carries the range, kept above zero by a small floor.
            position[i * 4 + 3] = std::max(l.range, 0.01f);
            tint[i * 4 + 0] = l.color.r * l.intensity;
            tint[i * 4 + 1] = l.color.g * l.intensity;
            tint[i * 4 + 2] = l.color.b * l.intensity;
            // The fourth component tells the kinds apart: a spot stores the cosine of half its
            // cone, 0.866 for 60 degrees, and other lights store -2, which no cosine can reach.
            tint[i * 4 + 3] =
                l.type == LightType::Spot ? std::cos(l.spotAngle * 0.5f * Mathf::Deg2Rad) : -2.f;
            direction[i * 3 + 0] = d.x;
            direction[i * 3 + 1] = d.y;
            direction[i * 3 + 2] = d.z;
        }
        const auto count = static_cast<GLsizei>(near.size());
        glUniform1i(Uniform(sceneProgram, "lightCount"), count);
        // With no lights the arrays keep old values, which do not matter while lightCount is 0.
        if (count > 0) {
            glUniform4fv(Uniform(sceneProgram, "lightPosition"), count, position);
            glUniform4fv(Uniform(sceneProgram, "lightTint"), count, tint);
            glUniform3fv(Uniform(sceneProgram, "lightDirection"), count, direction);
        }
    }

    // Draws list.batches for one eye in the order the list gives. The order matters, as opaque
    // batches lay down the depth that see-through ones are tested against.
    void DrawScene(const Eye& eye, const Sun& sun, bool shadows, const Mat4& lightViewProjection,
                   const RenderQuality& quality) {
        glEnable(GL_DEPTH_TEST);
        // Blending is on for every batch; opaque and see-through ones differ here only in whether
        // they write depth.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Both sides of every triangle are drawn.
        glDisable(GL_CULL_FACE);
        glUseProgram(sceneProgram);
        glUniformMatrix4fv(Uniform(sceneProgram, "viewProjection"), 1, GL_FALSE, eye.viewProjection.m.data());
        glUniformMatrix4fv(Uniform(sceneProgram, "lightViewProjection"), 1, GL_FALSE,
                           lightViewProjection.m.data());
        glUniform1i(Uniform(sceneProgram, "shadowsOn"), shadows ? 1 : 0);
        glUniform1i(Uniform(sceneProgram, "shadowRadius"), quality.shadowFilterRadius);
        // The size is 0 when the quality level has no shadows, so the minimum of 1 avoids a
        // division by zero.
        glUniform1f(Uniform(sceneProgram, "shadowTexel"),
                    1.f / static_cast<float>(std::max(quality.shadowMapSize, 1)));
        glUniform1i(Uniform(sceneProgram, "baseTexture"), 0);
        glUniform1i(Uniform(sceneProgram, "shadowMap"), 1);
        // The shadow map stays on unit 1 for the whole pass, while the loop below changes the
        // texture on unit 0.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadow.texture : 0);
        // The binds in the loop act on the active unit, so leaving unit 1 active would replace the
        // shadow map.
        glActiveTexture(GL_TEXTURE0);
        SetLights(eye, sun);
        UploadInstances(list.batches);
        size_t first = 0;
        for (const Batch& b : list.batches) {
            // An empty path or a texture that yields 0 counts as untextured, and white is bound in
            // its place.
            GLuint texture = b.texture.empty() ? 0 : textures.Get(b.texture, true);
            glUniform1i(Uniform(sceneProgram, "hasTexture"), texture ? 1 : 0);
            glUniform1i(Uniform(sceneProgram, "worldUv"), b.worldUv ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
            // See-through batches write no depth, so one does not cut away another that is drawn
            // behind or through it.
            glDepthMask(b.blended ? GL_FALSE : GL_TRUE);
            DrawBatch(b, first);
            first += b.instances.size();
        }
        // Added once per eye, so two views count their triangles together.
        stats.triangles += list.triangles;
        glDepthMask(GL_TRUE);
    }

    // Draws each particle as a quad spanned by the eye's right and up axes, so it faces the
    // viewer. It uses the blending DrawScene switched on and tests against the scene's depth
    // without writing to it.
    void DrawParticles(const Eye& eye) {
        const auto& instances = particles.Instances();
        if (instances.empty()) {
            return;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(particleProgram);
        const Vector3 right = eye.rotation * Vector3::Right, up = eye.rotation * Vector3::Up;
        glUniformMatrix4fv(Uniform(particleProgram, "viewProjection"), 1, GL_FALSE,
                           eye.viewProjection.m.data());
        glUniform3f(Uniform(particleProgram, "cameraRight"), right.x, right.y, right.z);
        glUniform3f(Uniform(particleProgram, "cameraUp"), up.x, up.y, up.z);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                     instances.data(), GL_STREAM_DRAW);
        // Six vertices make the two triangles of a quad, repeated for each particle.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(instances.size()));
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
    }

    // Adds the root canvases of one kind, world or screen, to the mesh. The callback lets the
    // layout ask for a picture's size by its path.
    void AppendCanvases(bool screenSpace, UiMesh& mesh) {
        for (Canvas* canvas : DrawnRootCanvases(screenSpace)) {
            AppendCanvas(*canvas, font.get(), mesh, [this](const std::string& path, int& w, int& h) {
                return textures.Size(path, w, h);
            });
        }
    }

    // Draws a UI mesh with the framebuffer, viewport and depth state the caller has set, so the
    // same code serves the world and the screen.
    void DrawUi(const UiMesh& mesh, const Mat4& viewProjection) {
        if (mesh.vertices.empty()) {
            return;
        }
        // The whole atlas is sent again after any new glyph, 2048 × 2048 bytes, but only in a call
        // where glyphs were added since the last one.
        if (font && font->Dirty()) {
            glBindTexture(GL_TEXTURE_2D, fontTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kSize, FontAtlas::kSize, GL_RED,
                            GL_UNSIGNED_BYTE, font->Pixels().data());
            font->ClearDirty();
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram);
        glUniformMatrix4fv(Uniform(uiProgram, "viewProjection"), 1, GL_FALSE, viewProjection.m.data());
        glUniform1i(Uniform(uiProgram, "image"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)),
                     mesh.vertices.data(), GL_STREAM_DRAW);
        // The draws keep their order, since later ones blend over earlier ones. Each covers its
        // own range of the shared vertices and is one draw call.
        for (const UiDraw& d : mesh.draws) {
            const bool text = d.texture == UiTexture::Font;
            GLuint texture = text ? fontTexture : whiteTexture;
            if (d.texture == UiTexture::Sprite || d.texture == UiTexture::Picture) {
                const GLuint picture =
                    d.texture == UiTexture::Sprite ? textures.Get(d.sprite, false) : textures.Get(d.picture);
                // A picture that is not available falls back to white, so its area shows the plain
                // tint.
                texture = picture ? picture : whiteTexture;
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(Uniform(uiProgram, "coverageOnly"), text ? 1 : 0);
            glDrawArrays(GL_TRIANGLES, d.first, d.count);
            ++stats.drawCalls;
        }
    }

    GLuint sceneProgram = 0, shadowProgram = 0, skyProgram = 0, particleProgram = 0, uiProgram = 0;
    GLuint uiVao = 0, uiBuffer = 0, particleVao = 0, particleBuffer = 0, emptyVao = 0, instanceBuffer = 0;
    GLuint whiteTexture = 0, fontTexture = 0;
    // Both are replaced by the driver's limits in Init.
    GLint maxSamples = 0, maxTargetSize = 4096;
    Target target, resolved;
    ShadowMap shadow;
    MeshLibrary library;
    // Indexed by the library's mesh ids, so its order must follow the library's.
    std::vector<GpuMesh> gpuMeshes;
    // Refilled for each eye, and kept as a member so that the shadow and scene passes read the
    // same list.
    DrawList list;
    // Scratch space for UploadInstances; it holds nothing of value between passes.
    std::vector<Instance> instanceData;
    ParticleField particles;
    std::unique_ptr<FontAtlas> font;
    SpriteTextures textures;
    FrameStats stats;
    std::map<std::pair<GLuint, std::string_view>, GLint> uniforms;
    bool oneEyeMirror = false;
};

}  // namespace

// Construction does no GL work, so failure shows in Init alone. In that case the half-built
// renderer is destroyed on return, which frees its GL objects, and only the error text goes back.
// A font that fails to load does not count as failure.
GlRendererResult CreateGlRenderer(const std::string& fontPath) {
    auto renderer = std::make_unique<GlRenderer>();
    GlRendererResult result;
    if (!renderer->Init(fontPath, result.error)) {
        return result;
    }
    result.renderer = std::move(renderer);
    return result;
}

}  // namespace pf
