#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orlune::ui
{
// The atlas's palette, truth badge, style strengths and camera terms for the current kind of
// preview. Changes only when its inputs do; the defaults hold until the first update.
struct WavetableAtlasContinuityState
{
    juce::Colour palettePrimary;
    juce::Colour paletteSecondary;
    juce::Colour paletteHighlight;
    juce::Colour paletteBase;
    juce::Colour paletteShade;
    juce::Colour paletteGloss;
    juce::Colour paletteFallback;
    juce::Colour paletteMuted;
    float strokeGain = 1.0f;
    float styleGlow = 1.0f;
    float shellTarget = 0.0f;
    float densityTarget = 0.0f;
    float pulseAmount = 0.0f;
    float captionAlpha = 1.0f;
    float emphasisTarget = 1.0f;
    float bodyTarget = 0.5f;
    float surfaceStrength = 1.0f;
    float scanStrength = 0.5f;
    bool pulseEnabled = false;
    float motionTarget = 0.0f;
    float distanceTrim = 1.0f;
    bool distanceTrimEnabled = false;
    float captionFontSize = 9.0f;
    float captionShadeAlpha = 0.2f;
    float labelFontSize = 10.0f;
    float statusFontSize = 10.0f;
    float cameraScaleTrim = 1.0f;
    float cameraLift = 1.0f;
    float cameraSpread = 1.0f;
    float pulseScale = 1.0f;
    float shellExposureTrim = 1.0f;
    float cameraYawBias = 1.0f;
    juce::String classLabel;
    juce::String badgeText; // "WT REAL", "WT ESTIMATED" or "WT NO DATA"
};
} // namespace orlune::ui
