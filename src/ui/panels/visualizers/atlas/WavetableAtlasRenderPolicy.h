#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace orlune::ui
{
// The scene the atlas shows for a preview.
enum class WavetableAtlasRenderFamily : int32_t
{
    LegacyHeroPreserving = 0,
    RealReduced = 1,
    StructuredBalanced = 2,
    DensePrepared = 3,
    TurbulentPrepared = 4,
    FallbackPrepared = 5,
    EmptyState = 6,
    GuardMinimal = 7
};

enum class WavetableAtlasEmphasis : int32_t
{
    Minimal = 0,
    Guarded = 1,
    Strong = 2,
    Hero = 3
};

enum class WavetableAtlasBodyLevel : int32_t
{
    None = 0,
    Reduced = 1,
    Balanced = 2,
    Premium = 3
};

enum class WavetableAtlasProjection : int32_t
{
    AnalyticFlat = 0,
    BalancedCamera = 1,
    PremiumCamera = 2
};

enum class WavetableAtlasRenderProfile : int32_t
{
    FrontReadable = 0,
    DepthShowcase = 1
};

// (quality is HighDPI ? 1 : 0) + (guard mode ? 2 : 0).
enum class WavetableAtlasBudgetTier : int32_t
{
    Performance = 0,
    HighDPI = 1,
    GuardPerformance = 2,
    GuardHighDPI = 3
};

// PrismPremium is the hexagonal viewport of the oscillator's visualizer host.
enum class WavetableAtlasHostKind : int32_t
{
    StandardOscillator = 0,
    PrismPremium = 1
};

// The host's presentation modifiers: scales for the viewport, the breathing and the tempo, the
// shell's exposure, the atmosphere and focus, and the backdrop, negative-space, shell-bias and
// caption-rail switches. The policy resolves them; the metrics report them as resolved.
struct WavetableAtlasHostModifiers
{
    float viewportScale = 1.0f;
    float breathScale = 1.0f;
    float tempoScale = 1.0f;
    float shellExposure = 1.0f;
    float atmosphere = 1.0f;
    float focus = 1.0f;
    bool backdrop = false;
    bool negativeSpace = false;
    bool heroShellBias = false;
    bool captionRail = false;
};

// How the atlas draws its current preview: scene family, shell, camera, budgets, the analyzer
// aids and live layers it allows, and the host's presentation modifiers. Resolved by the
// visualizer whenever its inputs change; every other stage only reads it.
struct WavetableAtlasRenderPolicy : WavetableAtlasHostModifiers
{
    WavetableAtlasRenderFamily family = WavetableAtlasRenderFamily::LegacyHeroPreserving;
    bool shell = false;
    bool partialShell = false;
    bool premiumCamera = false;
    bool liveLayers = false;
    bool showcaseLegal = false; // always equal to premiumCamera
    bool analyticGuard = false;
    bool fullMaterials = true; // always !analyticGuard
    bool echoTrail = false;
    bool unisonGhost = false;
    bool densityRequested = false;
    bool ribbonRequested = false;
    bool microRequested = false;
    bool densityAllowed = false;
    bool ribbonAllowed = false;
    bool microAllowed = false;
    bool hero = true;
    bool occupancy = true;
    WavetableAtlasEmphasis emphasis = WavetableAtlasEmphasis::Strong;
    WavetableAtlasBodyLevel body = WavetableAtlasBodyLevel::Balanced;
    WavetableAtlasProjection projection = WavetableAtlasProjection::BalancedCamera;
    WavetableAtlasRenderProfile profile = WavetableAtlasRenderProfile::FrontReadable;
    int32_t resampleFrames = 0;
    int32_t resamplePoints = 0;
    WavetableAtlasBudgetTier budgetTier = WavetableAtlasBudgetTier::Performance;
    WavetableAtlasHostKind host = WavetableAtlasHostKind::StandardOscillator;
    juce::String templateName;
    juce::String downgradeReason; // empty when the scene is not reduced
    juce::String blockReason;     // empty when nothing blocks the shell or showcase
    uint64_t previewRevision = 0;
    uint64_t policyRevision = 0; // 0: never resolved
};
} // namespace orlune::ui
