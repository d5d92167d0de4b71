#pragma once

#include "ui/performance/GenomePickFrame.h"
#include "ui/performance/R52GenomeMesh.h"
#include "ui/performance/StaticPatchGenomeSnapshot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace juce
{
class OpenGLContext;
class OpenGLShaderProgram;
} // namespace juce

namespace orlune::performance
{
// Everything one helix frame draws with: the scene's look values, the region runs, focus and
// selection, and the camera. Filled by the render engine every frame.
struct R52GenomeUniforms
{
    float time = 0.0f, morph = 0.0f, energy = 0.0f, texture = 0.0f, space = 0.0f, atmosphere = 0.0f, pulse = 0.0f,
          chaos = 0.0f, shimmer = 0.0f, glintEnergy = 0.0f, noteAttack = 0.0f, activityEnvelope = 0.0f,
          exposure = 0.0f;
    std::int32_t debugMode = 0, regionMassColorEnabled = 0, regionRunCount = 0;
    std::array<std::array<float, 4>, 24> regionRunData{};  // start, end, enabled, spare
    std::array<std::array<float, 4>, 24> regionRunColor{}; // r, g, b, intensity
    float focusS01 = -1.0f, selectedS01 = -1.0f;
    std::int32_t semanticFocusSlot = -1, semanticSelectedSlot = -1;
    float yawDegrees = 0.0f, pitchDegrees = 0.0f, rollDegrees = 0.0f, distance = 3.15f, viewOffsetX = 0.0f,
          viewOffsetY = 0.0f, pivotX = 0.0f, pivotY = 0.0f, pivotZ = 0.0f, pivotWeight = 0.0f, cameraStage = 0.0f;
    std::int32_t swayDisabled = 0;
    std::int32_t autoOrbitActive = 0;
    float orbitYawRadians = 0.0f;
    std::int32_t sharpSpecular = 0;
};

// The helix camera: column-major 4 x 4 matrices as uploaded.
struct CameraMatrices
{
    std::array<float, 16> modelView{}, projection{}, modelViewProjection{};
};

// The distance-dependent cues every helix program reads.
struct R52DistanceCues
{
    float cameraDistance, near, inspection, far, genomeLod, detailAmount, macroSurfaceScale;

    static R52DistanceCues from (float distance, float space, float texture) noexcept;
};

// Turns the helix mesh into pixels with four GLSL 150 programs: geometry upload, the rung,
// backbone and node draws of each pass with their uniforms, the camera, and the renderer's own
// pick-frame slot. The render engine owns one per GL context and drives the frame. GL thread
// only, except publishedPickFrame (atomic shared-pointer access from any thread).
class R52GenomeCorrectRendererGL
{
public:
    static constexpr int maxSemanticRungs = 64;
    static constexpr int maxRegionRuns = 24;

    R52GenomeCorrectRendererGL();
    ~R52GenomeCorrectRendererGL();

    // Rebuilds for a tier (clamped to 0..3) and seed at the current detail level, then uploads.
    bool setQualityAndRebuild (int quality, int seed, juce::String& error);
    // Derives the settings, builds and validates the mesh; takes it only when it passes, and
    // otherwise explains why in `error`, keeping the previous mesh. Uploads nothing.
    bool buildGeometry (int quality, int seed, float detailScale, juce::String& error);
    void uploadGeometry();
    void bindMeshAttributes (juce::OpenGLShaderProgram&);
    void drawRungPass (const R52GenomeUniforms&, int materialPass);
    void drawBackbonePass (const R52GenomeUniforms&, bool frontSide, int materialPass);
    void applyCommonUniforms (juce::OpenGLShaderProgram&, const R52GenomeUniforms&);
    CameraMatrices computeCameraMatrices (const R52GenomeUniforms&) const;

    // The semantic colour and value (rgb, value) and control type of each shown rung; the
    // number shown (0 unless semanticActive).
    int semanticArrays (std::array<std::array<float, 4>, maxSemanticRungs>& rungData,
                        std::array<float, maxSemanticRungs>& controlTypes) const;

    // A pick frame of the semantic rungs in front of the camera for this record, or null when
    // none projects. Counts a publication.
    std::shared_ptr<GenomePickFrame> makePickFrame (const R52GenomeUniforms&);

    void clearSemanticPickFrame();
    void shutdown();

    bool hasAllPrograms() const noexcept;
    static float detailScaleForLevel (int level) noexcept;

    juce::OpenGLContext* context = nullptr;
    std::int32_t quality = -1;
    std::int32_t seed = 0;
    std::int32_t detailLevel = -1;
    float detailScale = 1.0f;
    std::int32_t pendingDetailLevel = -1, pendingDetailFrames = 0;
    std::int32_t viewportWidth = 1, viewportHeight = 1;
    std::unique_ptr<juce::OpenGLShaderProgram> backboneProgram, rungProgram, nodeProgram, backgroundProgram;
    unsigned int backboneVertexBuffer = 0, backboneIndexBuffer = 0, rungVertexBuffer = 0, rungIndexBuffer = 0,
                 nodeInstanceBuffer = 0;
    unsigned int backboneVertexArray = 0, rungVertexArray = 0, nodeVertexArray = 0, backgroundVertexArray = 0;
    r52_detail::Mesh mesh;
    r52_detail::Settings settings;
    r52_detail::ValidationResult validation;
    std::vector<GenomeWindowEntry> windowEntries;
    std::uint64_t snapshotIdentity = 0, snapshotRevision = 0;
    std::uint64_t pickSequence = 0;
    std::int32_t semanticCount = 0;
    bool semanticActive = false;
    bool rebuildPending = false;
    std::shared_ptr<GenomePickFrame> publishedPickFrame;

    // Lets a test change the derived settings before a build (to make one fail validation).
    std::function<void (r52_detail::Settings&)> adjustSettingsForTesting;
};

namespace r52_detail
{
// Builds a program from the two sources; null with "<label> vertex: ", " fragment: " or
// " link: " and the driver's log in `error` on failure. GL thread.
std::unique_ptr<juce::OpenGLShaderProgram> compileProgram (juce::OpenGLContext&, const char* vertexSource,
                                                           const char* fragmentSource, const char* label,
                                                           juce::String& error);
} // namespace r52_detail
} // namespace orlune::performance
