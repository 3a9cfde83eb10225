#include "render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <tuple>

#include "platform/render/camera.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "render/gl_math.h"
#include "render/line_mesh.h"
#include "render/primitive_mesh.h"
#include "render/sprite_textures.h"
#include "render/ui_mesh.h"

namespace pf {

namespace {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform mat3 normalMatrix;
out vec3 worldNormal;
out vec3 viewPosition;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vec4 seen = view * world;
    worldNormal = normalMatrix * normal;
    viewPosition = seen.xyz;
    gl_Position = projection * seen;
}
)";

constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 worldNormal;
in vec3 viewPosition;
uniform vec4 baseColor;
uniform vec3 emission;
uniform vec3 ambient;
uniform vec3 towardLight;
uniform vec3 lightColor;
uniform int fogOn;
uniform vec3 fogColor;
uniform float fogDensity;
out vec4 fragment;
void main() {
    vec3 n = normalize(worldNormal);
    float diffuse = max(dot(n, towardLight), 0.0);
    vec3 lit = baseColor.rgb * (ambient + diffuse * lightColor) + emission;
    if (fogOn != 0) {
        float f = exp(-fogDensity * length(viewPosition));
        lit = mix(fogColor, lit, f);
    }
    fragment = vec4(lit, baseColor.a);
}
)";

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

GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
    const GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program did not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
};

void Upload(GpuMesh& g, const MeshData& mesh) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    }
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertices.size() * 6);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3 p = mesh.vertices[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up;
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int32_t)),
                 mesh.triangles.data(), GL_DYNAMIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.triangles.size());
}

void Release(GpuMesh& g) {
    glDeleteBuffers(1, &g.vertexBuffer);
    glDeleteBuffers(1, &g.indexBuffer);
    glDeleteVertexArrays(1, &g.vao);
}

using ShapeKey = std::tuple<int, float, float, float, float, float, int>;

ShapeKey KeyOf(const MeshShape& s) {
    return {static_cast<int>(s.primitive), s.size.x, s.size.y, s.size.z, s.radius, s.height, s.subdivisions};
}

struct DrawItem {
    MeshRenderer* renderer;
    Color color;
    Color emission;
    float depth;  // along the camera's forward (m), for back-to-front blending
};

class GlRenderer final : public Renderer {
public:
    ~GlRenderer() override {
        for (auto& [key, mesh] : meshes) {
            Release(mesh);
        }
        Release(editable);
        glDeleteBuffers(1, &uiBuffer);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &fontTexture);
        glDeleteProgram(meshProgram);
        glDeleteProgram(uiProgram);
    }

    bool Init(const std::string& fontPath, std::string& error) {
        meshProgram = LinkProgram(kMeshVertex, kMeshFragment, error);
        uiProgram = meshProgram ? LinkProgram(kUiVertex, kUiFragment, error) : 0;
        if (!uiProgram) {
            return false;
        }
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiBuffer);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiVertex, r)));

        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        SetFiltering();

        font = FontAtlas::Load(fontPath);
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     nullptr);
        SetFiltering();
        return true;
    }

    void DrawFrame(int width, int height) override {
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        Camera* camera = Camera::Main();
        if (!camera) {
            const auto all = Camera::AllCameras();
            camera = all.empty() ? nullptr : all.front();
        }
        const Color clear = camera ? camera->backgroundColor : Color{0.1f, 0.1f, 0.1f, 1.f};
        glClearColor(clear.r, clear.g, clear.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (camera) {
            const Transform& t = camera->GetTransform();
            const Mat4 view = Mat4::View(t.Position(), t.Rotation());
            const Mat4 projection = Mat4::Perspective(camera->fieldOfView, camera->Aspect(),
                                                      camera->nearClipPlane, camera->farClipPlane);
            DrawMeshes(*camera, view, projection);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            UiMesh world;
            AppendLines(t.Position(), world);
            AppendCanvases(false, world);
            DrawUi(world, projection * view);
        }
        glDisable(GL_DEPTH_TEST);
        UiMesh screen;
        AppendCanvases(true, screen);
        DrawUi(screen, Mat4::Pixels(static_cast<float>(std::max(Screen::Width(), 1)),
                                    static_cast<float>(std::max(Screen::Height(), 1))));
        glDepthMask(GL_TRUE);
    }

private:
    static void SetFiltering() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    void SetLightAndFog() {
        Vector3 toward =
            Vector3{-0.3f, 1.f, -0.45f}.Normalized();  // a default sun from above, behind the left
        Color color{0.8f, 0.8f, 0.8f, 1.f};
        for (Light* light : FindObjectsOfType<Light>()) {
            if (light->IsActiveAndEnabled() && light->type == LightType::Directional) {
                toward = light->GetTransform().Forward() * -1.f;
                color = {light->color.r * light->intensity, light->color.g * light->intensity,
                         light->color.b * light->intensity, 1.f};
                break;
            }
        }
        const RenderSettings& s = RenderSettings::Current();
        glUniform3f(Uniform(meshProgram, "towardLight"), toward.x, toward.y, toward.z);
        glUniform3f(Uniform(meshProgram, "lightColor"), color.r, color.g, color.b);
        glUniform3f(Uniform(meshProgram, "ambient"), s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
        glUniform1i(Uniform(meshProgram, "fogOn"), s.fog ? 1 : 0);
        glUniform3f(Uniform(meshProgram, "fogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
        glUniform1f(Uniform(meshProgram, "fogDensity"), s.fogDensity);
    }

    std::vector<DrawItem> CollectMeshes(const Camera& camera) {
        std::vector<DrawItem> items;
        const Vector3 eye = camera.GetTransform().Position();
        const Vector3 forward = camera.GetTransform().Forward();
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
            if (!r->IsActiveAndEnabled() || r->shape.primitive == Primitive::None ||
                !camera.cullingMask.Contains(r->GetGameObject().Layer())) {
                continue;
            }
            Color color = r->material.color;
            Color emission = r->material.emission;
            if (MaterialSlots* slots = r->GetComponent<MaterialSlots>(); slots && slots->Count() > 0) {
                const MaterialPtr m = slots->Get(0);
                color = m->color;
                emission = m->emission;
            }
            const float depth = Vector3::Dot(r->GetTransform().Position() - eye, forward);
            items.push_back({r, color, emission, depth});
        }
        // Opaque first in any order, then the see-through ones far to near.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            const bool aClear = a.color.a < 1.f, bClear = b.color.a < 1.f;
            if (aClear != bClear) {
                return !aClear;
            }
            return aClear && a.depth > b.depth;
        });
        return items;
    }

    GpuMesh& MeshFor(MeshRenderer& r) {
        if (EditableMesh* e = r.GetComponent<EditableMesh>()) {
            MeshData data{e->Vertices(), e->Normals(), e->Triangles()};
            Upload(editable, data);
            return editable;
        }
        auto [it, added] = meshes.try_emplace(KeyOf(r.shape));
        if (added) {
            Upload(it->second, BuildPrimitiveMesh(r.shape));
        }
        return it->second;
    }

    void DrawMeshes(const Camera& camera, const Mat4& view, const Mat4& projection) {
        glEnable(GL_DEPTH_TEST);
        glUseProgram(meshProgram);
        glUniformMatrix4fv(Uniform(meshProgram, "view"), 1, GL_FALSE, view.m.data());
        glUniformMatrix4fv(Uniform(meshProgram, "projection"), 1, GL_FALSE, projection.m.data());
        SetLightAndFog();
        for (const DrawItem& item : CollectMeshes(camera)) {
            const Transform& t = item.renderer->GetTransform();
            const Vector3 s = t.LossyScale();
            const Quaternion q = t.Rotation();
            const Mat4 model = Mat4::Pose(t.Position(), q, s);
            // Normals transform by the inverse transpose: rotation × 1/scale.
            auto inverse = [](float v) { return v != 0.f ? 1.f / v : 0.f; };
            const Vector3 nx = q * Vector3{inverse(s.x), 0.f, 0.f}, ny = q * Vector3{0.f, inverse(s.y), 0.f},
                          nz = q * Vector3{0.f, 0.f, inverse(s.z)};
            const float normalMatrix[9] = {nx.x, nx.y, nx.z, ny.x, ny.y, ny.z, nz.x, nz.y, nz.z};
            glUniformMatrix4fv(Uniform(meshProgram, "model"), 1, GL_FALSE, model.m.data());
            glUniformMatrix3fv(Uniform(meshProgram, "normalMatrix"), 1, GL_FALSE, normalMatrix);
            glUniform4f(Uniform(meshProgram, "baseColor"), item.color.r, item.color.g, item.color.b,
                        item.color.a);
            glUniform3f(Uniform(meshProgram, "emission"), item.emission.r, item.emission.g, item.emission.b);
            glDepthMask(item.color.a < 1.f ? GL_FALSE : GL_TRUE);
            GpuMesh& mesh = MeshFor(*item.renderer);
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glDepthMask(GL_TRUE);
    }

    void AppendCanvases(bool screenSpace, UiMesh& mesh) {
        for (Canvas* canvas : DrawnRootCanvases(screenSpace)) {
            AppendCanvas(*canvas, font.get(), mesh);
        }
    }

    void DrawUi(const UiMesh& mesh, const Mat4& viewProjection) {
        if (mesh.vertices.empty()) {
            return;
        }
        if (font && font->Dirty()) {
            glBindTexture(GL_TEXTURE_2D, fontTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kSize, FontAtlas::kSize, GL_RED,
                            GL_UNSIGNED_BYTE, font->Pixels().data());
            font->ClearDirty();
        }
        glUseProgram(uiProgram);
        glUniformMatrix4fv(Uniform(uiProgram, "viewProjection"), 1, GL_FALSE, viewProjection.m.data());
        glUniform1i(Uniform(uiProgram, "image"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)),
                     mesh.vertices.data(), GL_STREAM_DRAW);
        for (const UiDraw& d : mesh.draws) {
            const bool text = d.texture == UiTexture::Font;
            GLuint texture = text ? fontTexture : whiteTexture;
            if (d.texture == UiTexture::Sprite) {
                const GLuint picture = sprites.Get(d.sprite);
                texture = picture ? picture : whiteTexture;
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(Uniform(uiProgram, "coverageOnly"), text ? 1 : 0);
            glDrawArrays(GL_TRIANGLES, d.first, d.count);
        }
    }

    GLuint meshProgram = 0, uiProgram = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLuint whiteTexture = 0, fontTexture = 0;
    std::map<ShapeKey, GpuMesh> meshes;
    GpuMesh editable;  // re-filled for each edited grid
    std::unique_ptr<FontAtlas> font;
    SpriteTextures sprites;
};

}  // namespace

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
