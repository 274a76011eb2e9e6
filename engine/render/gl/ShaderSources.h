// The renderer's GLSL, in the subset that GLSL 3.30 core and GLSL ES 3.00 share
// (GlProgram adds the version line). Attribute locations are fixed here and
// matched by the vertex layouts of the buffers.
#pragma once

#include <string_view>

namespace engine::shaders {

// Lit, instanced primitives: sun (Lambert with a filtered shadow-map lookup),
// hemisphere ambient, distance fog; emission blends towards the plain colour.
inline constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadow;
out float vEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of rotation x scale: each axis divided by its squared length.
    vec3 c0 = model[0].xyz;
    vec3 c1 = model[1].xyz;
    vec3 c2 = model[2].xyz;
    vNormal = c0 * (aNormal.x / max(dot(c0, c0), 1e-8)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-8)) +
              c2 * (aNormal.z / max(dot(c2, c2), 1e-8));
    vWorld = world.xyz;
    vColor = aColor;
    vEmission = aEmission;
    vShadow = (uShadowMatrix * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr std::string_view kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadow;
in float vEmission;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
layout(location = 0) out vec4 fragColor;
float SunVisible(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // One lookup between two texel rows and columns: the comparison's linear
    // filter blends four texels into a soft edge.
    vec2 centre = p.xy + vec2(0.5 * uShadowTexel);
    float lit = textureLod(uShadowMap, vec3(centre, p.z - 0.0015), 0.0);
    // Fade out towards the box's rim so the shadowed area has no hard edge.
    vec2 rim = abs(p.xy - 0.5) * 2.0;
    return mix(lit, 1.0, smoothstep(0.85, 1.0, max(rim.x, rim.y)));
}
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uSunDirection), 0.0);
    if (sun > 0.0)
        sun *= SunVisible(vShadow);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 color = mix(vColor.rgb * (ambient + uSunColor * sun), vColor.rgb, vEmission);
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog), vColor.a);
}
)";

// Shadow casters: depth only.
inline constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr std::string_view kShadowFragment = R"(
void main() {}
)";

// Particles: soft discs (a smooth falloff from the centre) facing the camera, or
// lying in the world's x-z plane (aFlat 1), instanced on a four-vertex strip; they
// fade in over the first tenth of their life and out over the last 40 %.
inline constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec4 aCentre;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aLife;
layout(location = 3) in float aFlat;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    float fade = smoothstep(0.0, 0.1, aLife) * (1.0 - smoothstep(0.6, 1.0, aLife));
    vec3 right = mix(uCameraRight, vec3(1.0, 0.0, 0.0), aFlat);
    vec3 up = mix(uCameraUp, vec3(0.0, 0.0, 1.0), aFlat);
    vec3 world = aCentre.xyz + (right * corner.x + up * corner.y) * (aCentre.w * 0.5);
    vCorner = corner;
    vColor = vec4(aColor.rgb, aColor.a * fade);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr std::string_view kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = 1.0 - min(length(vCorner), 1.0);
    float a = vColor.a * r * r * (3.0 - 2.0 * r);
    if (a <= 0.004)
        discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Quads: interface rectangles (optionally with rounded corners; the texture
// coordinates then hold the offset from the centre in pixels), distance-field
// text with or without an outline, and sprites. aShape: mode (0 rectangle,
// 1 text, 2 outlined text, 3 sprite), corner radius, half width, half height.
inline constexpr std::string_view kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The mode is flat, the same for every fragment of a quad, so the texture reads
// and derivatives inside its branches run in uniform control flow.
inline constexpr std::string_view kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uFont;
uniform sampler2D uSprite;
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 color = vColor;
    float mode = vShape.x;
    if (mode < 0.5) {
        if (vShape.y > 0.0) {
            vec2 q = abs(vUv) - (vShape.zw - vShape.y);
            float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.y;
            color.a *= clamp(0.5 - outside, 0.0, 1.0);
        }
    } else if (mode < 2.5) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        if (mode < 1.5) {
            color.a *= fill;
        } else {
            float edge = smoothstep(0.5 - uOutlineWidth - w, 0.5 - uOutlineWidth + w, d);
            color = vec4(mix(uOutlineColor.rgb, color.rgb, fill), color.a * edge);
        }
    } else {
        color *= texture(uSprite, vUv);
    }
    if (color.a <= 0.004)
        discard;
    fragColor = color;
}
)";

// The sky behind a base camera: a vertical gradient on one full-screen triangle
// at the far plane, drawn after the opaque meshes so it shades only what they
// left uncovered.
inline constexpr std::string_view kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr std::string_view kSkyFragment = R"(
in float vHeight;
uniform vec3 uZenith;
uniform vec3 uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uHorizon, uZenith, smoothstep(0.25, 1.0, vHeight)), 1.0);
}
)";

}  // namespace engine::shaders
