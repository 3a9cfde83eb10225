/*
 * Holds shader sources as strings, in vertex and fragment pairs whose outputs and inputs must
 * agree in name and type. The shadow pair renders depth from the light, and the scene pair reads
 * that depth back through shadowMap, so lightViewProjection must be the matrix the depth was drawn
 * with. The sky pair needs no vertex attributes: it builds its triangle from gl_VertexID and
 * places it at depth 1, which a strict less-than test against a buffer cleared to 1 would reject.
 * Particles reuse locations 0 and 1 for per-instance data, so they need a vertex layout different
 * from that of the meshes.
 */
#pragma once
// GLSL 3.30 sources of the scene passes: lit meshes (instanced, textured,
// shadowed), the shadow map's depth pass, the sky gradient and particles.

namespace pf {

// Must equal MAX_LIGHTS in the fragment source, which cannot see this constant. The shader does
// not limit lightCount, so a larger count would index past its arrays.
inline constexpr int kMaxPointLights = 8;  // point and spot lights lighting one draw

// Per-vertex: position, normal, uv, colour. Per-instance (locations 4…10):
// model matrix, colour, emission, uv offset and repeats.
inline constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 color;
layout(location = 4) in mat4 model;
layout(location = 8) in vec4 instanceColor;
layout(location = 9) in vec4 instanceEmission;
layout(location = 10) in vec4 instanceUv;
uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoord;
out vec4 tint;
out vec3 glow;
out vec4 uvTransform;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(transpose(inverse(model))) * normal;
    texCoord = uv;
    tint = color * instanceColor;
    glow = instanceEmission.rgb;
    uvTransform = instanceUv;
    gl_Position = viewProjection * world;
}
)";

// Albedo's axis weights sum to 1; a normal halfway between x and y takes half from each. Lit moves
// the point 0.02 to 0.07 along the normal, more at grazing angles, and subtracts a small depth
// bias so surfaces don't shadow themselves; points outside the map count as lit, and radius 2
// averages 25 taps. Squared falloff leaves a quarter at half range and reaches zero at the
// cut-off. A spot whose edge cosine is 0.5 is at full strength from 0.6. Light directions must
// arrive with unit length. Glow is added after lighting, so it shows in the dark, but fog still
// covers it.
inline constexpr const char* kSceneFragment = R"(#version 330 core
#define MAX_LIGHTS 8
in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoord;
in vec4 tint;
in vec3 glow;
in vec4 uvTransform;
uniform sampler2D baseTexture;
uniform int hasTexture;
uniform int worldUv;
uniform sampler2DShadow shadowMap;
uniform int shadowsOn;
uniform int shadowRadius;   // PCF taps each way from the centre
uniform float shadowTexel;  // 1 / map size
uniform mat4 lightViewProjection;
uniform vec3 eye;
uniform vec3 ambient;
uniform vec3 towardLight;
uniform vec3 lightColor;
uniform int lightCount;
uniform vec4 lightPosition[MAX_LIGHTS];   // xyz, range (m)
uniform vec4 lightTint[MAX_LIGHTS];       // rgb × intensity, cos of the half cone (-2 = point light)
uniform vec3 lightDirection[MAX_LIGHTS];  // where a spot light points
uniform int fogOn;
uniform vec3 fogColor;
uniform float fogDensity;
out vec4 fragment;

vec4 Albedo(vec3 n) {
    if (hasTexture == 0) {
        return vec4(1.0);
    }
    if (worldUv == 0) {
        return texture(baseTexture, texCoord * uvTransform.zw + uvTransform.xy);
    }
    // Primitives have no uvs of their own: project the texture along the three axes.
    vec3 w = pow(abs(n), vec3(4.0));
    w /= (w.x + w.y + w.z);
    vec2 s = uvTransform.zw, o = uvTransform.xy;
    return texture(baseTexture, worldPosition.zy * s + o) * w.x +
           texture(baseTexture, worldPosition.xz * s + o) * w.y +
           texture(baseTexture, worldPosition.xy * s + o) * w.z;
}

float Lit(vec3 n) {
    if (shadowsOn == 0) {
        return 1.0;
    }
    float slope = 1.0 - max(dot(n, towardLight), 0.0);
    vec4 l = lightViewProjection * vec4(worldPosition + n * (0.02 + 0.05 * slope), 1.0);
    vec3 p = l.xyz / l.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    float sum = 0.0;
    float taps = 0.0;
    for (int y = -shadowRadius; y <= shadowRadius; ++y) {
        for (int x = -shadowRadius; x <= shadowRadius; ++x) {
            sum += texture(shadowMap, vec3(p.xy + vec2(x, y) * shadowTexel, p.z - 0.0015));
            taps += 1.0;
        }
    }
    return sum / taps;
}

void main() {
    vec3 n = normalize(worldNormal);
    vec4 base = tint * Albedo(n);
    vec3 light = ambient + max(dot(n, towardLight), 0.0) * lightColor * Lit(n);
    for (int i = 0; i < lightCount; ++i) {
        vec3 d = lightPosition[i].xyz - worldPosition;
        float dist = length(d);
        float range = lightPosition[i].w;
        if (dist >= range) {
            continue;
        }
        vec3 l = d / max(dist, 1e-4);
        float fall = 1.0 - dist / range;
        float cone = 1.0;
        if (lightTint[i].w > -1.5) {
            float c = dot(-l, lightDirection[i]);
            cone = smoothstep(lightTint[i].w, mix(lightTint[i].w, 1.0, 0.2), c);
        }
        light += lightTint[i].rgb * max(dot(n, l), 0.0) * fall * fall * cone;
    }
    vec3 lit = base.rgb * light + glow;
    if (fogOn != 0) {
        float f = exp(-fogDensity * length(worldPosition - eye));
        lit = mix(fogColor, lit, f);
    }
    fragment = vec4(lit, base.a);
}
)";

// The attribute locations match the scene vertex shader's, with the matrix taking 4 to 7, so the
// same mesh and instance layout serves both passes. Both must also compute the same world
// position, or shadows would drift from their casters.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 4) in mat4 model;
uniform mat4 viewProjection;
void main() {
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

// Empty because depth is written without any shader output; the pass produces no colour.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {
}
)";

// A full-screen triangle; the view direction of each pixel picks the sky's colour.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 inverseViewProjection;  // of the view without its translation
out vec3 direction;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = inverseViewProjection * vec4(corner, 1.0, 1.0);
    direction = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The interpolated direction is not unit length, so it is normalized before y is used as the sine
// of the elevation. The zenith colour is reached at 0.55, about 33 degrees up, and the lower
// colour at -0.3. Both branches give the horizon colour at 0, so no seam shows there.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 direction;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 below;
out vec4 fragment;
void main() {
    float y = normalize(direction).y;
    vec3 c = y >= 0.0 ? mix(horizon, zenith, smoothstep(0.0, 0.55, y)) : mix(horizon, below, smoothstep(0.0, 0.3, -y));
    fragment = vec4(c, 1.0);
}
)";

// Camera-facing quads, one instance each: centre and size, colour.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 centreSize;
layout(location = 1) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 cameraRight;
uniform vec3 cameraUp;
out vec2 corner;
out vec4 tint;
void main() {
    const vec2 corners[6] = vec2[6](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(0.5, 0.5),
                                    vec2(-0.5, -0.5), vec2(0.5, 0.5), vec2(-0.5, 0.5));
    corner = corners[gl_VertexID];
    vec3 world = centreSize.xyz + (cameraRight * corner.x + cameraUp * corner.y) * centreSize.w;
    tint = color;
    gl_Position = viewProjection * vec4(world, 1.0);
}
)";

// The fade goes into alpha alone and the colour is not premultiplied, so blending has to weight
// the colour by source alpha.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 corner;
in vec4 tint;
out vec4 fragment;
void main() {
    float a = smoothstep(0.5, 0.25, length(corner));
    if (a <= 0.0) {
        discard;
    }
    fragment = vec4(tint.rgb, tint.a * a);
}
)";

}  // namespace pf
