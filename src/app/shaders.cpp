/*
 * Holds the GLSL text for two programs, one for lit instanced meshes and one for the sea. The
 * stages carry no version line, so VERSION has to lead the text given to the compiler, followed
 * for both sea stages by SEA_COMMON, which defines the SeaWaves they call. Each vertex stage hands
 * on a world position, from which its fragment stage works out view direction, shading and fog.
 * Variables passed between stages must match by name and type, or the program does not link.
 */
#include "app/shaders.h"

namespace dg::shaders {

// The line break is needed: a directive runs to the end of its line, and only white space and
// comments may come before this one.
const char* const VERSION = "#version 330 core\n";

// Instanced lit mesh. Per instance: model matrix (4 columns), colour and emissive.
const char* const MESH_VERTEX = R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iEmissive;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out float vEmissive;
flat out float vMirror;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix is the inverse transpose scaled by the determinant: right for
    // non-uniform scale without a per-vertex inverse; the sign fixes mirrored instances.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float mirror = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vNormal = cofactor * aNormal * mirror;
    vMirror = mirror;
    vWorldPosition = world.xyz;
    vColor = iColor;
    vEmissive = iEmissive;
    gl_Position = uViewProjection * world;
}
)glsl";

// A mirrored instance reverses its winding, so gl_FrontFacing is compared with the mirror sign
// before the normal is turned; testing it alone would light mirrored meshes from the wrong side.
// Ambient runs from 0.55 for a normal facing down to 1.0 for one facing up. Emissive 1 replaces
// the lit colour entirely, but fog is mixed in last and still covers it: with a range of 40 to 90,
// a point 65 away is half fog.
const char* const MESH_FRAGMENT = R"glsl(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in float vEmissive;
flat in float vMirror;

uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;  // the way the light travels, normalized
uniform vec3 uLightColor;
uniform vec3 uAmbientColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;        // start, end (world units from the camera)

out vec4 fragColor;

void main() {
    vec3 n = normalize(vNormal);
    // Faces are drawn from both sides (flat quads and discs); light the side we see.
    if (gl_FrontFacing != (vMirror > 0.0)) n = -n;
    vec3 toCamera = uCameraPosition - vWorldPosition;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 1e-4);
    vec3 l = -uLightDirection;

    float diffuse = max(dot(n, l), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 ambient = uAmbientColor * mix(0.55, 1.0, sky);
    vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse);
    float specular = pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.12;
    lit += uLightColor * specular;

    // Emissive: a flash toward white with a bright rim, for hit blinks and glows.
    float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);
    vec3 flash = mix(vColor.rgb, vec3(1.0), 0.6) + vec3(rim * 0.6);
    vec3 color = mix(lit, flash, clamp(vEmissive, 0.0, 1.0));

    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    color = mix(color, uFogColor, fog);
    fragColor = vec4(color, vColor.a);
}
)glsl";

// The weights add up to 1 (0.42 + 0.28 + 0.18 + 0.12), which keeps the height within [-1, 1]; keep
// that sum when changing them. The slopes are the exact derivative of the height, hence the extra
// factor k. Time is added to the phase, so crests travel against kWaveDirection.
const char* const SEA_COMMON = R"glsl(
// A few summed directional sines, heights in [-1, 1]. Returns (height, d/dx, d/dz).
const int kWaveCount = 4;
const vec2 kWaveDirection[kWaveCount] = vec2[](
    vec2(0.958, 0.287), vec2(-0.371, 0.928), vec2(0.753, -0.659), vec2(-0.976, -0.217));
const float kWaveLength[kWaveCount] = float[](17.0, 11.0, 7.0, 4.5);
const float kWaveWeight[kWaveCount] = float[](0.42, 0.28, 0.18, 0.12);

vec3 SeaWaves(vec2 p, float time) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < kWaveCount; ++i) {
        float k = 6.2831853 / kWaveLength[i];
        float omega = sqrt(9.8 * k) * 0.55;  // deep-water dispersion, slowed for a calm sea
        float phase = dot(kWaveDirection[i], p) * k + time * omega;
        float a = kWaveWeight[i];
        sum.x += a * sin(phase);
        sum.yz += a * k * cos(phase) * kWaveDirection[i];
    }
    return sum;
}
)glsl";

// Only y is displaced, so the fragment stage can evaluate SeaWaves at the same xz and find the
// same wave. With a fade distance of 200 the waves keep full height up to 50, have half at 125 and
// are flat from 200 on.
const char* const SEA_VERTEX = R"glsl(
layout(location = 0) in vec3 aPosition;

uniform mat4 uViewProjection;
uniform vec2 uGridOffset;     // grid centre in xz, snapped to whole cells
uniform vec3 uCameraPosition;
uniform float uSeaHeight;
uniform float uAmplitude;
uniform float uTime;
uniform float uFadeDistance;  // waves flatten out toward here, where the coarse cells are

out vec3 vWorldPosition;

void main() {
    vec2 p = aPosition.xz + uGridOffset;
    float fade = 1.0 - smoothstep(0.25 * uFadeDistance, uFadeDistance,
                                  length(p - uCameraPosition.xz));
    float height = SeaWaves(p, uTime).x * uAmplitude * fade;
    vWorldPosition = vec3(p.x, uSeaHeight + height, p.y);
    gl_Position = uViewProjection * vec4(vWorldPosition, 1.0);
}
)glsl";

// The slope is scaled by uNormalStrength and not by the vertex stage's amplitude, so the two have
// to be tuned together. The ripple is the same wave function at 2.7 times the frequency, shifted
// so that it does not line up with the main waves. At the fog's end detail is 0: ripple and glint
// are gone and 0.35 of the main slope remains.
const char* const SEA_FRAGMENT = R"glsl(
in vec3 vWorldPosition;

uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uDeepColor;
uniform vec3 uCrestColor;
uniform float uNormalStrength;
uniform float uTime;

out vec4 fragColor;

void main() {
    vec2 p = vWorldPosition.xz;
    vec3 toCamera = uCameraPosition - vWorldPosition;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 1e-4);

    // Shading follows the waves per pixel, so it neither swims with the grid nor depends on
    // its resolution. Detail fades with distance to keep the far sea from shimmering.
    float detail = 1.0 - smoothstep(uFogRange.x * 0.5, uFogRange.y, distance);
    vec3 w = SeaWaves(p, uTime);
    vec3 ripple = SeaWaves(p * 2.7 + vec2(13.0, 7.0), uTime * 1.6);
    vec2 slope = (w.yz + ripple.yz * 0.2 * detail) * uNormalStrength * mix(0.35, 1.0, detail);
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 l = -uLightDirection;

    float crest = smoothstep(0.15, 0.85, w.x * 0.5 + 0.5 + ripple.x * 0.15 * detail);
    vec3 base = mix(uDeepColor, uCrestColor, crest * mix(0.4, 1.0, detail));
    float diffuse = max(dot(n, l), 0.0);
    vec3 color = base * (0.6 + 0.4 * diffuse * uLightColor);
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
    color = mix(color, uFogColor, fresnel * 0.4);
    float specular = pow(max(dot(reflect(-l, n), v), 0.0), 120.0) * 0.25 * detail;
    color += uLightColor * specular;

    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)glsl";

}  // namespace dg::shaders
