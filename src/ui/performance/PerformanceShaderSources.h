#pragma once

// GLSL 150 sources of the performance page's own programs. Every fragment program reads `vUv`
// (0..1 across the viewport) and writes `fragColor`; all of them run on the full-screen
// triangle.
namespace orlune::performance::shaders
{
// No attributes: vertex i of three covers the viewport with one triangle.
extern const char* const fullscreenTriangleVertex;
// The classic genome-stream scene (linear, unclamped colour).
extern const char* const classicSceneFragment;
// The particle and node counts of a quality tier, as the classic scene's loops use them:
// `int classicParticleCount (float quality)` and `int classicNodeCount (float quality)`. Part of
// classicSceneFragment; on its own for programs that check the counts.
extern const char* const classicSceneCounts;
// Soft-knee bright pass of the bloom.
extern const char* const brightFragment;
// One direction of a five-tap Gaussian.
extern const char* const blurFragment;
// Depth of field, glass behind the macros, bloom, tone map, grade, fog, stage, vignette, grain.
extern const char* const compositeFragment;
} // namespace orlune::performance::shaders
