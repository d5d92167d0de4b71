/*
 * Assembles the GLSL text of the helix and backdrop programs during static initialisation and
 * publishes each as a C string pointer. Each std::string joins the version line, then the
 * constants, stage inputs, uniforms and helpers its main needs, then main itself. GLSL wants a
 * name declared before its use, so that order has to hold; lightTerm, for instance, reads kPi. The
 * strings own the characters and the pointers only look into them. Code that runs during another
 * source file's static initialisation may still find the pointers null.
 */
#include "ui/performance/R52GenomeShaderSources.h"

#include <string>

// Pieces shared by the helix programs, joined into each program's source once at start-up.
namespace
{
// GLSL accepts only white space and comments ahead of the version directive, so this piece has to
// come first in each join. The joins wrap it in std::string because two raw character pointers
// cannot be added with +.
constexpr const char* helixVersion = "\n#version 150\n";
// Has to be joined ahead of helixLighting, whose lightTerm divides by kPi. The mesh fragments
// blend from kCyan to kAmber as vStrand goes from 0 to 1, and use kIce for edge and focus light.
constexpr const char* helixColours = R"GLSL(
const vec3 kCyan = vec3 (0.045, 0.66, 0.82);
const vec3 kAmber = vec3 (0.84, 0.48, 0.16);
const vec3 kIce = vec3 (0.68, 0.90, 1.00);
const float kPi = 3.14159265;
)GLSL";

// Region runs, focus and selection: the first enabled run covering s01 gives its colour.
constexpr const char* helixRegion = R"GLSL(
uniform int uRegionMassColorEnabled;
uniform int uRegionRunCount;
uniform vec4 uRegionRunData[24];
uniform vec4 uRegionRunColor[24];
uniform float uFocusS01;
uniform float uSelectedS01;
float regionColouring() { return uRegionMassColorEnabled != 0 ? 1.0 : 0.0; }
vec4 regionColourAt (float s01, vec3 fallback) {
    vec3 colour = fallback;
    float intensity = 0.0;
    float hit = 0.0;
    int count = min (uRegionRunCount, 24);
    for (int i = 0; i < 24; ++i) {
        if (i >= count) break;
        vec4 run = uRegionRunData[i];
        if (run.z >= 0.5 && s01 >= run.x && s01 <= run.y) {
            colour = uRegionRunColor[i].rgb;
            intensity = uRegionRunColor[i].a;
            hit = 1.0;
            break;
        }
    }
    float on = regionColouring();
    return vec4 (mix (fallback, colour, on * hit), intensity * on * hit);
}
float regionActiveAt (float s01) {
    if (uRegionMassColorEnabled == 0 || uFocusS01 < 0.0) return 0.0;
    int count = min (uRegionRunCount, 24);
    for (int i = 0; i < 24; ++i) {
        if (i >= count) break;
        vec4 run = uRegionRunData[i];
        if (run.z >= 0.5 && uFocusS01 >= run.x && uFocusS01 <= run.y && s01 >= run.x && s01 <= run.y) return 1.0;
    }
    return 0.0;
}
float haloAt (float s01, float centre, float width) {
    if (uRegionMassColorEnabled == 0 || centre < 0.0) return 0.0;
    return 1.0 - smoothstep (0.0, width, abs (s01 - centre));
}
float regionEmphasis (float intensity, float regionIsActive, float k) {
    float hasFocus = (uFocusS01 >= 0.0 ? 1.0 : 0.0) * regionColouring();
    return intensity * mix (1.0, mix (0.62, k, regionIsActive), hasFocus);
}
)GLSL";

// Only fragment programs can join this piece, since smoothPulse calls fwidth. hash21 gives a
// repeatable value per lattice point, and softNoise blends the four corners around p with smoothed
// weights, so cell borders do not show. The pulses repeat once per unit of x and peak at x = 0.25.
// narrowPulse takes a width below the peak and pulseOf a threshold, so narrowPulse (x, 0.08)
// equals pulseOf (x, 0.92) and is lit for about 18 percent of each period. The width must stay
// above 0 and the threshold below 1, or smoothstep is undefined.
constexpr const char* helixNoise = R"GLSL(
float hash21 (vec2 p) {
    vec3 q = fract (vec3 (p.x, p.y, p.x) * 0.1031);
    q += dot (q, q.yzx + 33.33);
    return fract ((q.x + q.y) * q.z);
}
float softNoise (vec2 p) {
    vec2 i = floor (p);
    vec2 f = fract (p);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float a = hash21 (i), b = hash21 (i + vec2 (1.0, 0.0));
    float c = hash21 (i + vec2 (0.0, 1.0)), d = hash21 (i + vec2 (1.0, 1.0));
    return mix (mix (a, b, w.x), mix (c, d, w.x), w.y);
}
float wave01 (float x) { return 0.5 + 0.5 * sin (6.2831853 * x); }
float narrowPulse (float x, float w) { return smoothstep (1.0 - w, 1.0, wave01 (x)); }
float pulseOf (float x, float e) { return smoothstep (e, 1.0, wave01 (x)); }
float smoothPulse (float x, float e, float m) {
    float fw = max (fwidth (x) * m, 0.004);
    return smoothstep (e - fw, e + fw, wave01 (x));
}
)GLSL";

// GGX with Smith geometry and Schlick Fresnel under three studio lights and a hemisphere.
constexpr const char* helixLighting = R"GLSL(
vec3 lightTerm (vec3 N, vec3 V, vec3 L, vec3 radiance, vec3 albedo, float metallic, float roughness) {
    float a = max (roughness * roughness, 0.001);
    vec3 H = normalize (L + V);
    float nl = max (dot (N, L), 0.0);
    float nv = max (dot (N, V), 1e-4);
    float nh = max (dot (N, H), 0.0);
    float vh = max (dot (V, H), 0.0);
    float a2 = a * a;
    float den = nh * nh * (a2 - 1.0) + 1.0;
    float D = a2 / (kPi * den * den);
    float k = (a + 1.0) * (a + 1.0) / 8.0;
    float G = (nv / (nv * (1.0 - k) + k)) * (nl / (nl * (1.0 - k) + k));
    vec3 F0 = mix (vec3 (0.04), albedo, metallic);
    vec3 F = F0 + (1.0 - F0) * pow (1.0 - vh, 5.0);
    vec3 specular = D * G * F / (4.0 * nv * nl + 1e-4);
    vec3 diffuse = (1.0 - F) * (1.0 - metallic) * albedo / kPi;
    return (diffuse + specular) * radiance * nl;
}
vec3 studioLit (vec3 N, vec3 V, vec3 albedo, float metallic, float roughness, float occlusion) {
    vec3 c = lightTerm (N, V, normalize (vec3 (-0.45, 0.65, 0.62)), vec3 (0.90, 0.95, 1.00), albedo, metallic, roughness);
    c += lightTerm (N, V, normalize (vec3 (0.35, 0.55, -0.78)), vec3 (1.00, 0.85, 0.60) * 1.30, albedo, metallic, roughness);
    c += lightTerm (N, V, normalize (vec3 (0.55, -0.65, 0.52)), vec3 (0.50, 0.60, 0.70) * 0.25, albedo, metallic, roughness);
    vec3 ground = vec3 (0.020, 0.015, 0.010), sky = vec3 (0.05, 0.08, 0.12);
    vec3 hemi = mix (ground, sky, 0.5 + 0.5 * N.y);
    vec3 R = reflect (-V, N);
    vec3 F0 = mix (vec3 (0.04), albedo, metallic);
    float nv = max (dot (N, V), 1e-4);
    vec3 Fr = F0 + (max (vec3 (1.0 - roughness), F0) - F0) * pow (1.0 - nv, 5.0);
    vec3 env = mix (ground, sky, 0.5 + 0.5 * R.y) * (1.0 - 0.70 * roughness) * Fr;
    return c + (hemi * albedo * (1.0 - metallic) + env) * occlusion;
}
)GLSL";

// Shared by the backbone and rung fragments, but uniform values belong to one linked program, so
// they have to be set on both. uMaterialPass lets one mesh be drawn several times: each main
// discards the roles that are not part of the current pass. uDebugMode replaces the colour only in
// pass 0, because the other passes return before it is tested: 1 shows the strand and 2 the base
// type on the backbone, 3 the roles on the rungs, 4 the three detail levels on both.
constexpr const char* helixSceneUniforms = R"GLSL(
uniform float uTime, uEnergy, uTexture, uPulse, uShimmer, uNoteAttack, uActivityEnvelope, uExposure;
uniform float uGenomeLod, uDetailAmount, uInspectionAmount, uMacroSurfaceScale;
uniform int uDebugMode, uMaterialPass;
)GLSL";

// A main that joins this piece has to call emitVertex, which writes gl_Position and all the
// outputs the fragment stage reads. Lighting uses uModelView while the screen position uses
// uModelViewProj, so both must come from the same camera and model or highlights slide over the
// surface. Normals go through the plain upper 3x3 of uModelView, which keeps them perpendicular
// under rotation and uniform scale only. A zero normal has no defined result in normalize.
constexpr const char* helixMeshVertex = R"GLSL(
in vec3 aPosition;
in vec3 aNormal;
in vec3 aTangent;
in vec2 aUv;
in float aS01;
in float aStrand;
in float aBaseType;
in float aMaterialRole;
uniform mat4 uModelViewProj;
uniform mat4 uModelView;
out vec3 vViewPos;
out vec3 vNormal;
out vec3 vTangent;
out vec2 vUvMesh;
out float vS01, vStrand, vBaseType, vRole, vDepth01;
void emitVertex (vec3 position) {
    vec4 view = uModelView * vec4 (position, 1.0);
    vViewPos = view.xyz;
    vNormal = normalize (mat3 (uModelView) * aNormal);
    vTangent = normalize (mat3 (uModelView) * aTangent);
    vUvMesh = aUv;
    vS01 = aS01;
    vStrand = aStrand;
    vBaseType = aBaseType;
    vRole = aMaterialRole;
    vDepth01 = clamp ((-view.z - 0.2) / 3.2, 0.0, 1.0);
    gl_Position = uModelViewProj * vec4 (position, 1.0);
}
)GLSL";

constexpr const char* helixMeshFragmentInputs = R"GLSL(
in vec3 vViewPos;
in vec3 vNormal;
in vec3 vTangent;
in vec2 vUvMesh;
in float vS01, vStrand, vBaseType, vRole, vDepth01;
out vec4 fragColor;
bool isRole (float r) { return abs (vRole - r) < 0.5; }
)GLSL";
} // namespace

namespace orlune::performance::r52_detail::shaders
{
// Moves each vertex along its normal by at most 0.0015 * uMorph, as a ripple with 192 waves over
// the s01 range that advances 0.35 cycles per unit of uTime. With uMorph at 0 the mesh keeps its
// shape. The normal handed on is that of the unmoved surface, so the ripple shifts the outline but
// not the shading normal. The fragment stage declares uTime too, and the linker makes them one
// uniform, so both declarations need the same type.
const std::string backboneVertexText = std::string (helixVersion) + helixMeshVertex + R"GLSL(
uniform float uTime;
uniform float uMorph;
void main() {
    float wobble = 0.0015 * uMorph * sin (6.2831853 * (192.0 * aS01 + 0.35 * uTime));
    emitVertex (aPosition + normalize (aNormal) * wobble);
}
)GLSL";
// Variables in one source file are initialised in order of definition, so this has to stay below
// its string; placed above, it would call c_str on an object not yet constructed. The included
// header declares the pointer extern, which gives this const external linkage. Without that
// earlier declaration it would be local to this file. The same holds for the pointers below.
const char* const backboneVertex = backboneVertexText.c_str();

// Pass 0 draws roles 0 and 8, and any other pass draws the nerve roles 9 and 10. Strand 1 measures
// its pulses from the far end (along = 1 - s01), so light runs in opposite directions on the two
// strands. The three flow weights add up to 1, which keeps flow between 0 and 1. With a focus set,
// regionEmphasis scales an intensity of 0.5 to 0.73 in the focused run and 0.31 elsewhere; without
// one it stays 0.5. haloAt fades to nothing at its width, so a fragment 0.0024 from the focus gets
// half strength.
const std::string backboneFragmentText = std::string (helixVersion) + helixColours + helixMeshFragmentInputs + helixSceneUniforms + helixRegion + helixNoise + helixLighting + R"GLSL(
uniform float uSpace, uGlintEnergy;
uniform int uFrontSide;
void main() {
    bool backbone = isRole (0.0), bio = isRole (8.0), cyanNerve = isRole (9.0), amberNerve = isRole (10.0);
    bool nerve = cyanNerve || amberNerve;
    if (uMaterialPass == 0 && ! (backbone || bio)) discard;
    if (uMaterialPass != 0 && ! nerve) discard;

    vec3 N = normalize (vNormal);
    vec3 V = normalize (-vViewPos);
    float nv = max (dot (N, V), 1e-4);
    float edge = pow (1.0 - nv, 3.0);
    vec3 strandColour = mix (kCyan, kAmber, clamp (vStrand, 0.0, 1.0));
    vec3 accent = vBaseType >= 0.5 ? kAmber : kCyan;
    vec4 region = regionColourAt (vS01, strandColour);
    float emphasis = regionEmphasis (region.a, regionActiveAt (vS01), 1.46);
    float focus = haloAt (vS01, uFocusS01, 0.0048);
    float selected = haloAt (vS01, uSelectedS01, 0.0038);

    float scale = uMacroSurfaceScale;
    vec2 tissue = vec2 (vS01 * (42.0 + 58.0 * scale), vUvMesh.x * (7.0 + 8.0 * scale));
    float n1 = softNoise (tissue), n2 = softNoise (tissue * 2.7 + 13.1);
    float along = vStrand > 0.5 ? 1.0 - vS01 : vS01;
    float activity = clamp (uActivityEnvelope, 0.0, 1.0);
    float goldVein = narrowPulse (along * 3.0 - uTime * 0.07 + n1 * 0.2, 0.08);
    float cyanVein = narrowPulse (along * 4.0 - uTime * 0.09 + n2 * 0.2, 0.06);
    float speed = 0.12 + 0.35 * uPulse;
    float flowA = pulseOf (along * 5.0 - uTime * speed, 0.82);
    float flowB = pulseOf (along * 15.0 - uTime * speed * 1.6, 0.88);
    float flowC = pulseOf (along * 23.0 - uTime * speed * 2.1, 0.92);
    float flow = 0.5 * flowA + 0.3 * flowB + 0.2 * flowC;
    float note = uNoteAttack * (0.74 * narrowPulse (along - uTime * 0.16, 0.05) + 0.26 * narrowPulse (along - uTime * 0.105, 0.05));
    float hexVis = 0.025 + 0.68 * activity + 0.10 * uTexture + 0.12 * uInspectionAmount;
    vec2 hexCell = abs (fract (tissue * vec2 (0.5, 0.58)) - 0.5);
    float hex = smoothstep (0.44, 0.5, max (hexCell.x * 1.15 + hexCell.y * 0.6, hexCell.y * 1.2)) * hexVis;
    float seam = uInspectionAmount * smoothstep (0.47, 0.5, abs (fract (vUvMesh.x * 6.0) - 0.5)) * 0.3;
    vec3 glow = mix (strandColour, region.rgb, clamp (region.a, 0.0, 1.0));

    vec3 colour;
    if (nerve) {
        vec3 albedo = cyanNerve ? vec3 (0.010, 0.038, 0.048) : vec3 (0.046, 0.026, 0.011);
        vec3 lit = studioLit (N, V, albedo, cyanNerve ? 0.08 : 0.15, cyanNerve ? 0.46 : 0.47, 1.0);
        vec3 nerveGlow = cyanNerve ? kCyan * (0.16 + 0.34 * flowA + 0.18 * cyanVein + 0.10 * uEnergy)
                                   : kAmber * (0.11 + 0.23 * flowB + 0.16 * goldVein);
        colour = lit + nerveGlow + kIce * edge * 0.12;
        if (uMaterialPass == 1) {
            vec3 c = mix (colour, glow * (0.3 + 0.7 * emphasis), 0.25 * clamp (region.a, 0.0, 1.0));
            c += kIce * focus * (0.065 + 0.25 * edge) + vec3 (1.0, 0.82, 0.42) * selected * (0.088 + 0.29 * edge);
            float alpha = clamp (0.16 + 0.24 * edge + 0.08 * activity + 0.06 * uInspectionAmount + 0.045 * emphasis, 0.10, 0.50);
            fragColor = vec4 (c * 0.68, alpha);
        } else {
            float gain = 0.030 + 0.38 * clamp (0.18 + 1.18 * activity + 0.22 * uShimmer, 0.0, 1.0);
            vec3 c = (kCyan * flowA * (1.0 - vStrand) + kAmber * flowB * vStrand + glow * flow * 0.5) * gain;
            c += glow * emphasis * 0.08 + strandColour * note * 0.62 + kIce * uGlintEnergy * cyanVein * 0.42 * 0.2;
            c += kIce * focus * 0.25 + vec3 (1.0, 0.82, 0.42) * selected * 0.29;
            fragColor = vec4 (max (c, vec3 (0.0)), 1.0);
        }
        return;
    }

    float occlusion = 1.0 - 0.3 * seam;
    if (bio) {
        colour = studioLit (N, V, vec3 (0.014, 0.018, 0.026), 0.90, 0.38, occlusion);
        colour += region.rgb * edge * 0.03 * region.a;
    } else {
        colour = studioLit (N, V, vec3 (0.015, 0.020, 0.028), 0.92, 0.40, occlusion);
        colour += glow * edge * (0.052 + 0.038 * uShimmer) * 4.0;
        colour += strandColour * 0.06 * (0.35 + 0.65 * n1);
        colour += region.rgb * region.a * 0.05 * (0.5 + 0.5 * n2);
        colour += kAmber * goldVein * 0.05 + kCyan * cyanVein * 0.04;
        colour += kIce * focus * (0.065 + 0.25 * edge) + vec3 (1.0, 0.82, 0.42) * selected * (0.088 + 0.29 * edge);
        colour += glow * hex * 0.05;
        colour += strandColour * flow * (0.014 + activity * (0.18 + 0.09 * uEnergy) + 0.045 * uShimmer);
        colour += strandColour * note * 0.5 + accent * 0.01 * uSpace;
    }
    if (uDebugMode == 1) colour = vStrand > 0.5 ? vec3 (1.0, 0.45, 0.05) : vec3 (0.0, 0.9, 1.0);
    if (uDebugMode == 2) colour = mix (vec3 (0.1, 0.3, 1.0), vec3 (1.0, 0.8, 0.1), clamp (vBaseType, 0.0, 1.0));
    if (uDebugMode == 4) colour = vec3 (uGenomeLod, uDetailAmount, uInspectionAmount);
    fragColor = vec4 (max (colour, vec3 (0.0)), 1.0);
}
)GLSL";
// Nerves leave main early with one of two outputs. Pass 1 writes a translucent colour that is not
// multiplied by its alpha; edge, activity, inspection and emphasis all at 1 add up to 0.585, which
// the clamp holds at 0.50. Later passes write only light, with alpha 1, scaled by a gain that
// follows the activity envelope. Pass 0 writes alpha 1 and floors the colour at zero.
const char* const backboneFragment = backboneFragmentText.c_str();

// Rungs pass their position through unchanged, so they do not follow the ripple that uMorph gives
// the backbone.
const std::string rungVertexText = std::string (helixVersion) + helixMeshVertex + R"GLSL(
void main() { emitVertex (aPosition); }
)GLSL";
const char* const rungVertex = rungVertexText.c_str();

// Roles 13 and 15 with a base type from 64 up are semantic rings, and the slot is the base type
// minus 64: 67 reads slot 3. The slot is held to 63, the last array element, and rings at or past
// uSemanticCount lose their focus and selection light. Types follow the window entries' control
// kinds: 0 to 2 get a centre mark, 2 and 3 detents, and 3 lights up from value 0.5. The fill
// covers axial positions below the value: at value 0.5 and axial 0.25 it is 0.5, adding 0.055 to
// the glow.
const std::string rungFragmentText = std::string (helixVersion) + helixColours + helixMeshFragmentInputs + helixSceneUniforms + helixRegion + helixNoise + helixLighting + R"GLSL(
uniform int uSharpSpecular, uSemanticFocusSlot, uSemanticSelectedSlot, uSemanticCount;
uniform vec4 uSemanticRungData[64];
uniform float uSemanticControlType[64];
void main() {
    float axial = clamp (vUvMesh.y, 0.0, 1.0);
    bool core = isRole (2.0), glass = isRole (3.0), plasma = isRole (16.0);
    bool contact = isRole (13.0), hexMark = isRole (15.0);
    bool opaque = ! (core || glass || plasma);
    if (uMaterialPass == 0 && ! opaque) discard;
    if (uMaterialPass == 1 && ! (core || glass)) discard;
    if (uMaterialPass == 2 && ! plasma) discard;

    vec3 N = normalize (vNormal);
    vec3 V = normalize (-vViewPos);
    float nv = max (dot (N, V), 1e-4);
    float edge = pow (1.0 - nv, 2.55);
    float fresnel = 0.03 + 0.97 * pow (1.0 - nv, 5.0);
    float activity = clamp (uActivityEnvelope, 0.0, 1.0);
    vec3 accent = vBaseType >= 0.5 ? kAmber : kCyan;
    vec4 region = regionColourAt (vS01, accent);
    float regionActive = regionActiveAt (vS01);
    float emphasis = regionEmphasis (region.a, regionActive, 1.58);
    float focus = haloAt (vS01, uFocusS01, 0.0048);
    float selected = haloAt (vS01, uSelectedS01, 0.0038);
    accent = mix (accent, region.rgb, clamp (0.48 * region.a, 0.0, 1.0));

    // Semantic rings: colour, value and focus of their window slot.
    bool ring = vBaseType >= 63.5 && (contact || hexMark);
    int slot = int (clamp (floor (vBaseType - 64.0 + 0.5), 0.0, 63.0));
    bool semantic = ring && slot < uSemanticCount;
    vec3 semanticColour = vec3 (0.0);
    float semanticGlow = 0.0;
    if (semantic) {
        vec4 data = uSemanticRungData[slot];
        float type = uSemanticControlType[slot];
        float value = data.a;
        semanticColour = data.rgb;
        float fill = smoothstep (0.0, 1.0, value) * smoothstep (-0.02, 0.04, value - axial);
        float mark = abs (type - 1.0) < 1.5 ? 1.0 - smoothstep (0.012, 0.060, abs (axial - 0.5)) : 0.0;
        float detents = type >= 1.5 ? smoothPulse (vUvMesh.x * 6.0, 0.8, 1.5) : 0.0;
        float litState = type >= 2.5 && value >= 0.5 ? 1.0 : 0.0;
        float trace = pulseOf (axial * 3.0 - uTime * (0.2 + 0.3 * uPulse), 0.9);
        semanticGlow = 0.030 + 0.026 * smoothstep (0.14, 0.86, axial) + 0.018 * trace
                       + 0.110 * fill + 0.140 * mark + 0.080 * detents + 0.080 * litState;
        focus = slot == uSemanticFocusSlot ? 1.0 : 0.0;
        selected = slot == uSemanticSelectedSlot ? 1.0 : 0.0;
    } else if (ring) {
        focus = 0.0;
        selected = 0.0;
    }

    float band = isRole (5.0) ? 1.0 : 0.0, rail = isRole (7.0) ? 1.0 : 0.0, socket = isRole (6.0) ? 1.0 : 0.0;
    float spoke = isRole (12.0) ? 1.0 : 0.0, rotor = isRole (11.0) ? 1.0 : 0.0, coil = isRole (14.0) ? 1.0 : 0.0;
    float wContact = contact ? 1.0 : 0.0, wHex = hexMark ? 1.0 : 0.0;
    float wDark = (isRole (1.0) ? 1.0 : 0.0) + (isRole (4.0) ? 1.0 : 0.0) + 0.82 * socket;
    float wGold = 0.78 * band + 0.34 * wContact + 0.70 * wHex;
    float wPlatinum = 0.88 * rail + 0.76 * spoke;
    float wSteel = rotor + 0.24 * socket + 0.58 * wContact;
    float wCoil = coil;
    float total = wDark + wGold + wPlatinum + wSteel + wCoil;
    vec3 albedo = vec3 (0.048, 0.055, 0.064);
    float metallic = 0.0, roughness = 0.44, floorRoughness = 0.40;
    if (total > 0.001) {
        albedo = (vec3 (0.048, 0.055, 0.064) * wDark + vec3 (0.96, 0.72, 0.40) * wGold + vec3 (0.82, 0.88, 0.94) * wPlatinum
                  + vec3 (0.38, 0.44, 0.52) * wSteel + vec3 (0.18, 0.31, 0.36) * wCoil) / total;
        metallic = (0.94 * wDark + 0.98 * wGold + 0.98 * wPlatinum + 0.96 * wSteel + 0.92 * wCoil) / total;
        roughness = (0.28 * wDark + 0.24 * wGold + 0.23 * wPlatinum + 0.26 * wSteel + 0.28 * wCoil) / total;
        floorRoughness = (0.32 * wDark + 0.285 * wGold + 0.275 * wPlatinum + 0.30 * wSteel + 0.31 * wCoil) / total;
    }
    if (semantic) {
        albedo = mix (albedo, semanticColour, 0.55);
        roughness = mix (roughness, 0.24, 0.7);
    }
    float gate = smoothstep (0.52, 0.88, uGenomeLod) * smoothstep (0.08, 0.72, uInspectionAmount);
    vec2 etchCoord = vec2 (axial * (30.0 + 20.0 * uMacroSurfaceScale), vUvMesh.x * 24.0);
    N = normalize (N + gate * metallic * 0.04 * (vec3 (softNoise (etchCoord), softNoise (etchCoord + 7.0), 0.0) - 0.5));
    float variance = min (2.5 * max (dot (dFdx (N), dFdx (N)), dot (dFdy (N), dFdy (N))), 0.45);
    roughness = clamp (sqrt (min (roughness * roughness + variance, 1.0)), 0.055, 0.72);
    if (uSharpSpecular == 0) roughness = max (roughness, floorRoughness);
    float seams = smoothstep (0.46, 0.5, abs (fract (axial * 6.0) - 0.5));
    float ends = 1.0 - smoothstep (0.0, 0.08, min (axial, 1.0 - axial));
    float occlusion = max (0.34, 1.0 - 0.4 * ends - 0.2 * seams - 0.1 * wContact);
    float luminous = (core || glass || plasma) ? 1.0 : 0.0;

    vec3 emission = vec3 (0.0);
    emission += (kAmber * wGold + kCyan * wPlatinum + kIce * wSteel + kCyan * wCoil) * 0.012 * (0.4 + activity);
    emission += region.rgb * emphasis * 0.05;
    if (semantic) emission += semanticColour * semanticGlow;
    float mask = smoothstep (0.06, 0.34, axial) * smoothstep (0.06, 0.34, 1.0 - axial);
    if (ring) mask = 1.0;
    emission += mix (kIce, region.rgb, 0.24) * focus * (0.32 + 0.20 * edge + 0.30 * luminous) * mask;
    emission += mix (vec3 (1.0, 0.82, 0.42), kIce, 0.26) * selected * (0.44 + 0.30 * edge + 0.34 * luminous) * mask;
    float latch = smoothPulse (vUvMesh.x * 5.0 + vUvMesh.y * 1.5, 0.85, 1.5);
    emission += mix (vec3 (1.0, 0.70, 0.30), kIce, 0.18) * 0.42 * latch * selected * mask;

    float beats = pulseOf (axial * 4.0 - uTime * (0.3 + 0.5 * activity + 0.3 * uPulse), 0.86);
    float traces = pulseOf (vUvMesh.x * 3.0 + uTime * (0.2 + 0.4 * activity), 0.9);
    float notes = uNoteAttack * (narrowPulse (vS01 - uTime * 0.19, 0.06) + narrowPulse (vS01 - uTime * 0.13, 0.06));

    if (uMaterialPass == 1) {
        vec3 tint = core ? vec3 (0.028, 0.090, 0.100) : vec3 (0.014, 0.048, 0.054);
        vec3 env = mix (vec3 (0.020, 0.015, 0.010), vec3 (0.05, 0.08, 0.12), 0.5 + 0.5 * reflect (-V, N).y);
        vec3 c = tint + env * fresnel + accent * (0.05 * beats + 0.03 * traces + 0.08 * notes) + region.rgb * region.a * 0.03;
        c = c * (0.68 + 0.30 * activity) + accent * edge * 0.12 + emission * 0.5;
        float alpha = clamp (0.13 + 0.28 * fresnel + 0.23 * edge + 0.045 * uInspectionAmount + 0.035 * activity, 0.10, 0.52);
        fragColor = vec4 (c, alpha);
        return;
    }
    if (uMaterialPass == 2) {
        vec3 flowLight = accent * (0.12 + 0.5 * beats) * (1.22 + 0.40 * uEnergy);
        vec3 c = flowLight * (0.48 + 0.98 * activity) + accent * notes * 0.4 + accent * edge * 0.1 + emission;
        fragColor = vec4 (max (c, vec3 (0.0)), 1.0);
        return;
    }
    vec3 colour = studioLit (N, V, albedo, metallic, roughness, occlusion) + emission;
    if (uDebugMode == 3) colour = vec3 (fract (vRole * 0.37), fract (vRole * 0.61), fract (vRole * 0.83));
    if (uDebugMode == 4) colour = vec3 (uGenomeLod, uDetailAmount, uInspectionAmount);
    fragColor = vec4 (max (colour, vec3 (0.0)), 1.0);
}
)GLSL";
const char* const rungFragment = rungFragmentText.c_str();

const std::string nodeVertexText = std::string (helixVersion) + R"GLSL(
in vec3 aPosition;
in float aRadius;
in float aS01;
in float aStrand;
in float aBaseType;
in float aSeed;
uniform mat4 uModelViewProj;
uniform float uTime, uGlintEnergy, uPulse, uEnergy, uActivityEnvelope, uGenomeLod, uInspectionAmount, uCameraDistance;
out float vIntensity, vS01, vStrand, vBaseType, vSeed, vMote, vHot;
void main() {
    vec3 position = aPosition;
    float activity = clamp (uActivityEnvelope, 0.0, 1.0);
    vS01 = aS01;
    vStrand = aStrand;
    vBaseType = aBaseType;
    vSeed = aSeed;
    vMote = 0.0;
    vHot = 0.0;
    if (aBaseType > 4.5) {
        position += 0.012 * vec3 (sin (0.40 * uTime + 41.0 * aSeed), cos (0.33 * uTime + 29.0 * aSeed), sin (0.37 * uTime + 53.0 * aSeed));
        vec4 clip = uModelViewProj * vec4 (position, 1.0);
        gl_Position = clip;
        gl_PointSize = clamp (aRadius * 900.0 / max (clip.w, 0.05), 1.5, 9.0);
        vMote = 1.0;
        vIntensity = 0.0;
        return;
    }
    float along = aStrand > 0.5 ? 1.0 - aS01 : aS01;
    float travel = pow (0.5 + 0.5 * sin (6.2831853 * (18.0 * along - uTime * (0.50 + 0.85 * uPulse))), 6.0);
    float flareNode = fract (37.173 * aSeed + 11.0 * aS01) >= 0.68 ? 1.0 : 0.0;
    float flare = flareNode * pow (0.5 + 0.5 * sin (6.2831853 * (3.0 * aS01 + uTime * 0.21 + aSeed)), 12.0);
    vHot = flare * (0.4 + 0.6 * uGlintEnergy);
    vIntensity = (travel * (0.25 + 0.75 * activity) + vHot * (0.3 + 0.7 * activity)) * (0.8 + 0.2 * uEnergy);
    float d = uCameraDistance;
    float a = mix (0.86, 1.0, smoothstep (2.2, 4.2, d));
    float b = 1.0 - 0.38 * uInspectionAmount;
    float c = mix (1.0, 0.58, smoothstep (3.6, 7.4, d));
    float e = clamp (2.95 / d, 0.28, 1.0);
    gl_Position = uModelViewProj * vec4 (position, 1.0);
    gl_PointSize = clamp (aRadius * 1190.0 * a * b * c * e * (0.70 + 0.46 * vIntensity), 1.6, 20.0) * (0.98 + 0.02 * uGenomeLod);
}
)GLSL";
// On desktop OpenGL the size written to gl_PointSize counts only while GL_PROGRAM_POINT_SIZE is
// enabled; otherwise the points get the fixed size of the context. The factor from uGenomeLod is
// applied after the clamp, so at level 0 the smallest node is 1.568 pixels rather than 1.6.
const char* const nodeVertex = nodeVertexText.c_str();

// Turns each square point into a lit ball. Fragments outside the unit circle are discarded, and
// the normal's z is rebuilt from the rest: p = (0.6, 0) gives z = 0.8. p.y is negated because
// gl_PointCoord runs downwards by default. helixRegion sits between two literals since it needs no
// earlier piece, but its uniforms have to be set on this program as well. The heat tint is mixed
// in after the region colour, so a fully hot node turns amber whatever its region.
const std::string nodeFragmentText = std::string (helixVersion) + R"GLSL(
const vec3 kNodeCyan = vec3 (0.10, 0.84, 1.00);
const vec3 kNodeAmber = vec3 (1.00, 0.58, 0.18);
in float vIntensity, vS01, vStrand, vBaseType, vSeed, vMote, vHot;
out vec4 fragColor;
)GLSL" + helixRegion + R"GLSL(
void main() {
    vec2 p = gl_PointCoord * 2.0 - 1.0;
    float d2 = dot (p, p);
    if (d2 > 1.0) discard;
    if (vMote > 0.5) {
        vec3 mote = mix (vec3 (0.55, 0.85, 1.00), vec3 (0.96, 0.90, 0.80), vSeed);
        float soft = exp (-3.0 * d2);
        fragColor = vec4 (mote * soft, 0.16 * soft);
        return;
    }
    vec3 N = vec3 (p.x, -p.y, sqrt (max (0.0, 1.0 - d2)));
    vec3 L = normalize (vec3 (-0.45, 0.65, 0.62));
    float nv = N.z;
    float fresnel = 0.04 + 0.96 * pow (1.0 - nv, 5.0);
    vec3 H = normalize (L + vec3 (0.0, 0.0, 1.0));
    float highlight = pow (max (dot (N, H), 0.0), 72.0);
    float core = exp (-6.0 * d2);
    float shard = exp (-40.0 * dot (p - vec2 (-0.25, 0.3), p - vec2 (-0.25, 0.3)));
    float ringMask = smoothstep (0.62, 0.78, sqrt (d2)) * (1.0 - smoothstep (0.82, 0.98, sqrt (d2)));
    float halo = exp (-2.0 * d2) * 0.5;
    float facets = 0.5 + 0.5 * cos (6.0 * atan (p.y, p.x));
    vec3 accent = vBaseType >= 0.5 ? kNodeAmber : kNodeCyan;
    vec4 region = regionColourAt (vS01, accent);
    float regionActive = regionActiveAt (vS01);
    float emphasis = regionEmphasis (region.a, regionActive, 1.58);
    accent = mix (accent, region.rgb, clamp (0.48 * region.a, 0.0, 1.0));
    accent = mix (accent, kNodeAmber, clamp (vHot, 0.0, 1.0));
    float focus = haloAt (vS01, uFocusS01, 0.0046);
    float selected = haloAt (vS01, uSelectedS01, 0.0036);
    vec3 colour = accent * (0.18 + 0.6 * core + 0.5 * vIntensity) + vec3 (1.0) * highlight * 0.8 + accent * shard * 0.3
                  + accent * ringMask * 0.25 * (0.6 + 0.4 * facets) + accent * halo * 0.2 + accent * fresnel * 0.3
                  + vec3 (0.68, 0.90, 1.0) * focus * 0.5 + vec3 (1.0, 0.82, 0.42) * selected * 0.6;
    float hot = clamp (vHot, 0.0, 1.0);
    float alpha = clamp (0.16 + 0.44 * fresnel + 0.30 * core + 0.12 * halo + 0.24 * hot + 0.070 * emphasis + 0.16 * focus + 0.22 * selected, 0.0, 1.0);
    fragColor = vec4 (colour * alpha, alpha);
}
)GLSL";
// Node colour leaves already multiplied by alpha, so a blend that multiplies the source by alpha
// again would darken it. Motes write full colour at their centre with an alpha of only 0.16, which
// under premultiplied blending adds light while hiding little behind them.
const char* const nodeFragment = nodeFragmentText.c_str();

// Works in p, where y runs from -1 to 1 and x is stretched by the aspect, so circles stay round;
// the resolution is held at 1 or more to avoid a division by zero. hash21 is repeated here because
// helixNoise is not joined. The floor rings are circles in a squashed space: radius 0.34 becomes
// 0.425 wide and 0.106 high from the centre. chamber is 0.18 at rest and 0.805 with the atmosphere
// at 0.5. Star places depend on the index and aspect alone, so only their brightness changes with
// time.
const std::string backgroundFragmentText = std::string (helixVersion) + R"GLSL(
in vec2 vUv;
out vec4 fragColor;
uniform vec2 uResolution;
uniform float uTime, uSpace, uBackgroundAtmosphere, uActivityEnvelope, uEnergy, uGenomeLod, uDetailAmount;
uniform int uDebugMode;
float hash21 (vec2 p) {
    vec3 q = fract (vec3 (p.x, p.y, p.x) * 0.1031);
    q += dot (q, q.yzx + 33.33);
    return fract ((q.x + q.y) * q.z);
}
void main() {
    vec2 res = max (uResolution, vec2 (1.0));
    float aspect = res.x / res.y;
    vec2 p = (vUv * 2.0 - 1.0) * vec2 (aspect, 1.0);
    float a = clamp (uBackgroundAtmosphere, 0.0, 1.0);
    float ease = a * a * (3.0 - 2.0 * a);
    float activity = clamp (uActivityEnvelope, 0.0, 1.0);
    vec3 c = vec3 (0.0012, 0.0016, 0.0023);
    float r2 = dot (p, p);
    c += vec3 (0.004, 0.005, 0.007) * (1.0 - smoothstep (0.0, 2.2, r2));
    float drift = uTime * 0.006;
    float nebula = 0.5 + 0.5 * sin (p.x * 1.7 + drift * 6.2831853) * cos (p.y * 1.3 - drift * 4.0);
    vec3 side = mix (vec3 (0.015, 0.019, 0.025), vec3 (0.021, 0.016, 0.012), smoothstep (-1.2, 1.2, p.x));
    c += side * nebula * 0.35 * (1.0 - smoothstep (0.0, 1.6, abs (p.y)));
    c += vec3 (0.004, 0.0055, 0.0075) * exp (-1.8 * r2) * (0.6 + 0.8 * ease);
    c += vec3 (0.004, 0.006, 0.008) * exp (-6.0 * (p.y + 0.62) * (p.y + 0.62)) * (0.5 + ease);
    c += vec3 (0.003, 0.004, 0.005) * exp (-3.0 * p.x * p.x) * 0.25 * (1.0 - smoothstep (0.2, 1.0, abs (p.y)));
    float chamber = clamp (0.18 + 1.25 * ease + 0.72 * activity, 0.0, 1.0);
    vec2 floorP = vec2 (p.x * 0.8, (p.y + 0.72) * 3.2);
    float fr = length (floorP);
    float rings = 0.0;
    for (int i = 0; i < 3; ++i) {
        float radius = i == 0 ? 0.34 : (i == 1 ? 0.49 : 0.68);
        rings += 1.0 - smoothstep (0.0, 0.012, abs (fr - radius));
    }
    c += vec3 (0.010, 0.022, 0.030) * rings * chamber * 0.6;
    c += vec3 (0.006, 0.012, 0.016) * exp (-4.0 * fr * fr) * chamber;
    float dome = (1.0 - smoothstep (0.0, 0.006, abs (length (p * vec2 (0.7, 1.0) - vec2 (0.0, -0.6)) - 1.55)))
                 + (1.0 - smoothstep (0.0, 0.006, abs (length (p * vec2 (0.7, 1.0) - vec2 (0.0, -0.6)) - 1.7)));
    c += vec3 (0.008, 0.012, 0.016) * dome * chamber * 0.5;
    for (int i = 0; i < 20; ++i) {
        vec2 star = vec2 (hash21 (vec2 (float (i), 3.1)) * 2.0 - 1.0, hash21 (vec2 (float (i), 7.7)) * 1.6 - 0.6) * vec2 (aspect, 1.0);
        float twinkle = 0.5 + 0.5 * sin (uTime * (0.7 + hash21 (vec2 (float (i), 1.3))) + float (i));
        float d = length (p - star);
        c += vec3 (0.25, 0.55, 0.85) * (1.0 - smoothstep (0.0, 0.006, d)) * twinkle * chamber * 0.35;
    }
    vec2 e = abs (vUv * 2.0 - 1.0);
    c *= mix (1.0, 0.88, smoothstep (0.7, 1.0, max (e.x, e.y)));
    fragColor = vec4 (c, 1.0);
}
)GLSL";
// The vertex program linked with this has to write a vec2 named vUv that covers 0 to 1 over the
// visible area; the centre and the edge darkening both rely on that range.
const char* const backgroundFragment = backgroundFragmentText.c_str();
} // namespace orlune::performance::r52_detail::shaders
