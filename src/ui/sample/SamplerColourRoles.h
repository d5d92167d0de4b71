#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

// The names the sample views give the sampler material's colours, by the part each plays
// in their drawing: the bezel ramp of tabs and nano buttons, the status card, the marker and
// trace accents.
namespace SamplerColourRoles
{
using Material = OrluneUI::SamplerMaterial;

inline juce::Colour bezelLow (const Material& m) noexcept { return m.panelDeep; }
inline juce::Colour bezelBase (const Material& m) noexcept { return m.panelLow; }
inline juce::Colour bezelShade (const Material& m) noexcept { return m.panelMid; }
inline juce::Colour bezelMid (const Material& m) noexcept { return m.panelBody; }
inline juce::Colour bezelHigh (const Material& m) noexcept { return m.panelTop; }
inline juce::Colour bezelTint (const Material& m) noexcept { return m.coolAccentDeep; }
inline juce::Colour cardLow (const Material& m) noexcept { return m.chamberMid; }
inline juce::Colour cardHigh (const Material& m) noexcept { return m.chamberTop; }
inline juce::Colour startAccent (const Material& m) noexcept { return m.warmAccentHot; }
inline juce::Colour endAccent (const Material& m) noexcept { return m.statusWarm; }
inline juce::Colour loopLine (const Material& m) noexcept { return m.coolAccent; }
inline juce::Colour trace (const Material& m) noexcept { return m.waveStroke; }
inline juce::Colour traceOutline (const Material& m) noexcept { return m.coolAccentHot; }
inline juce::Colour traceWash (const Material& m) noexcept { return m.waveFill; }
inline juce::Colour loopFill (const Material& m) noexcept { return m.waveGlow; }
inline juce::Colour lightMarkerLine (const Material& m) noexcept { return m.warmMarker; }
inline juce::Colour warning (const Material& m) noexcept { return m.warning; }
inline juce::Colour error (const Material& m) noexcept { return m.danger; }
} // namespace SamplerColourRoles
