/*
 * Works out where the scan plates stand, how strong they are and how tall, as plain numbers for
 * the drawing code.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasScanPlates.h"

#include <juce_core/juce_core.h>

namespace orlune::ui
{
WavetableAtlasScanPlates WavetableAtlasScanPlates::make (const Inputs& in) noexcept
{
    WavetableAtlasScanPlates out;
    const float p = juce::jlimit (0.0f, 1.0f, in.scanCursor), w = juce::jlimit (0.0f, 1.0f, in.scanWake);
    // The last factor is neutral at the default scanStrength: 0.92 + 0.16 x 0.5 = 1. Over a
    // density field the fixed 0.58 replaces the surface opacity.
    out.strength = (in.estimated ? 0.54f : 1.0f) * (in.frontReadable ? 1.08f : 1.02f) * (in.liveFrame ? 1.0f : 0.46f) *
                   (in.densityField ? 0.58f : in.surfaceOpacity) * (0.92f + 0.16f * in.scanStrength);
    if (in.trueIsometric)
        out.strength *= 0.58f;

    out.plates[out.count++] = {p, 1.0f, false};
    if (in.trueIsometric)
        return out;
    // Behind the direction of travel.
    const float d = (0.08f * w + 0.03f) * (in.scanVelocity >= 0.0f ? -1.0f : 1.0f);
    // At p = 0.5, full wake and forward travel, d is -0.11, so the echoes stand at 0.39 and about
    // 0.30. With no wake they still count as plates, but at intensity 0.
    out.plates[out.count++] = {juce::jlimit (0.0f, 1.0f, p + d), w * (in.frontReadable ? 0.30f : 0.45f), true};
    if (!in.frontReadable && !in.densityField)
        out.plates[out.count++] = {juce::jlimit (0.0f, 1.0f, p + 1.85f * d), 0.22f * w, true};
    return out;
}

WavetableAtlasPlateHeights WavetableAtlasPlateHeights::make (float scanWake, float pulseLevel, float planeHeight) noexcept
{
    WavetableAtlasPlateHeights h;
    const float w = juce::jlimit (0.0f, 1.0f, scanWake);
    h.half = juce::jlimit (0.14f, 0.46f, (0.34f + 0.1f * w + 0.04f * pulseLevel) * planeHeight);
    h.edge = 0.14f * h.half;
    h.mainFrame = juce::jlimit (0.12f, 0.44f, 0.44f * planeHeight);
    h.echoFrame = juce::jlimit (0.12f, 0.44f, 0.34f * planeHeight);
    return h;
}
} // namespace orlune::ui
