#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The virtual-analogue oscillator's wave shape (saw, square, sine, triangle) as a glowing
// glyph inside a hexagonal screen. Passive: the owner sets `wave` and the palette and
// repaints. Message thread.
class VaWaveformDisplay : public juce::Component
{
public:
    struct Palette
    {
        juce::Colour waveCore{0xFFD05C00u}; // thin core line
        juce::Colour waveHighlight{
            juce::Colour (0xFFD05C00u).brighter (0.8f).withAlpha ((juce::uint8)0xCC)}; // middle line
        juce::Colour waveGlow{0x8020A0E0u};                                            // wide glow under the glyph
        juce::Colour screen{juce::Colour (0xFF10122Au).brighter (0.05f)};              // hexagon fill
        juce::Colour frame{0xFFD05C00u};                                               // hexagon outline

        bool operator== (const Palette&) const = default;
    };

    // The fixed dark palette every theme but the light one shows.
    static Palette legacyDarkPalette() { return {}; }

    // The light theme (`shell.tone` 1) gets colours from its materials, every other theme
    // the dark palette; repaints.
    void applyThemeMaterials (const OrluneUI::ThemeMaterials& materials);

    // The hexagon around a display of this size: radius 0.405 x the smaller side, corners at
    // the left and right.
    static juce::Path hexagonFor (juce::Rectangle<float> bounds);
    // The glyph of a wave (0 saw, 1 square, 2 sine, 3 triangle) for a display of this size,
    // 0.35 x the hexagon's radius from its centre; any other wave gives an empty path.
    static juce::Path glyphFor (int wave, juce::Rectangle<float> bounds);

    void paint (juce::Graphics&) override;

    Palette palette;
    // The oscillator's wave choice, in the order of the wave parameter's choices.
    int wave = 0;
};
