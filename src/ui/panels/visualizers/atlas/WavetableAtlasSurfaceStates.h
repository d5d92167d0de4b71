#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace orlune::ui
{
enum class WavetableAtlasShowcaseLevel : int32_t
{
    Disabled = 0,
    Restrained = 1,
    FullHero = 2
};

// Which analyzer aids the atlas shows and how strongly; rebuilt from the render policy on
// every state update.
struct AnalyzerSurfaceState
{
    bool analyzerSurfaceActive = false;
    bool showActiveFramePane = true;
    bool showFrameRibbon = true;
    bool showDensityField = false;
    bool showMicroSpectrum = false;
    bool showCaption = true;
    bool showModeChip = false; // developer only
    bool echoSuppressed = true;
    bool ghostSuppressed = true;
    float emphasisScale = 1.0f;
    float surfaceOpacity = 0.5f; // strength of the frame stack body, the materials and the backdrop
    float densityOpacity = 0.0f;
    float microOpacity = 0.0f;
    int32_t prismLayout = 0; // 1: laid out for the hexagon
};

// Whether a showcase surface (the shell, glow and motion of a well-formed table) is active and
// how strong it is; rebuilt on every state update.
struct ShowcaseSurfaceState
{
    bool showcaseActive = false;
    WavetableAtlasShowcaseLevel showcaseLevel = WavetableAtlasShowcaseLevel::Disabled;
    bool showcaseShell = false;
    bool showcaseSolidShell = false;
    bool showcaseGlintEnabled = false;
    bool showcaseMaterials = true;
    bool showcaseEcho = false;
    bool showcaseGlowEnabled = false;
    bool showcaseMotionBoost = false;
    bool showcaseGhost = false;
    float showcaseShellOpacity = 0.0f;
    float showcaseShellSpecular = 0.0f;
    float showcaseGlint = 0.0f;
    float showcaseStackWeight = 1.0f;
    float showcaseAccent = 0.0f;
    float showcaseGlow = 0.0f;
    float showcaseMotion = 0.0f;
    float showcaseScale = 1.0f;
    juce::String showcaseReason; // why there is none, or why the isometric promotion
};
} // namespace orlune::ui
