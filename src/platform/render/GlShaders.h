/*
 * Holds the GLSL for three vertex and fragment pairs, without version or precision lines, since
 * compile() in GlProgram.cpp puts those in front. Within a pair, the out variables of the vertex
 * stage must match the in variables of the fragment stage by name and type. The location numbers
 * are the contract with the vertex arrays that feed the shaders.
 */
#pragma once
// Shader bodies for the three kinds of drawing: lit meshes, billboard particles and the flat UI.
namespace vb::shaders {

// Per-vertex: position, normal, uv. Per-instance: the model matrix in four columns, colour, uv transform.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals follow the inverse transpose; without shear that is the matrix over the squared scales.
    mat3 m = mat3(model);
    vec3 squared = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(squared, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv * iUv.xy + iUv.zw;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// The sun direction is the way the light travels, hence the minus sign. A point light's w is its
// range: with range 10 at distance 5, reach is 0.5 and the light adds a quarter of its colour
// before the angle counts. Fog from 20 to 60 at distance 30 mixes in a quarter of the fog colour.
// Alpha is left out of both lighting and fog.
inline constexpr const char* kMeshFragment = R"(
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPlace[8];
uniform vec3 uPointColor[8];
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start and end; no fog unless the end lies beyond the start
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPlace[i].xyz - vWorld;
        float distance = length(toLight);
        float reach = clamp(1.0 - distance / uPointPlace[i].w, 0.0, 1.0);
        light += uPointColor[i] * reach * reach * max(dot(n, toLight / max(distance, 1e-4)), 0.0);
    }
    vec3 lit = base.rgb * light;
    if (uFogRange.y > uFogRange.x) {
        float fog = clamp((length(vWorld - uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        lit = mix(lit, uFogColor, fog);
    }
    oColor = vec4(lit, base.a);
}
)";

// Each corner is pushed along uRight and uUp, scaled by the size in iPlace.w, so the quad faces
// whichever way those two vectors span. Corners run from -0.5 to 0.5 for the uv to cover the
// texture: corner (0.5, -0.5) gets uv (1, 0).
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPlace;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 world = iPlace.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPlace.w;
    vUv = aCorner + 0.5;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Neither lights nor fog touch particles.
inline constexpr const char* kParticleFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

// Maps positions in screen units to clip space, with y = 0 at the bottom edge. On an 800 by 600
// screen, (400, 150) becomes (0, -0.5).
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture always multiplies the colour, so a plain coloured shape needs a white texel to
// sample.
inline constexpr const char* kUiFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace vb::shaders
