#pragma once

// GLSL 150 sources of the helix programs: backbone, rung, node and background. The background
// is drawn with the engine's full-screen triangle vertex program.
namespace orlune::performance::r52_detail::shaders
{
extern const char* const backboneVertex;
extern const char* const backboneFragment;
extern const char* const rungVertex;
extern const char* const rungFragment;
extern const char* const nodeVertex;
extern const char* const nodeFragment;
extern const char* const backgroundFragment;
} // namespace orlune::performance::r52_detail::shaders
