#pragma once

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/synth/DeltaGlowParts.h"

struct ThemeDescriptor;

// The look of the Delta sections of the synth page (the Delta core and the FM routing
// block): a colour set that follows the theme, the triangle chassis they stand on (a
// chamfered downward triangle in three layers whose textured core glows with the
// modulator's activity) and a compact rotary slider. Everything else is the themed
// look-and-feel of the default theme: the owners replace `palette`, never the base's theme.
// Message thread only.
class DeltaLookAndFeel : public CustomLookAndFeel
{
public:
    // Fourteen colours, in this order. Every dark theme shows the fixed dark set; the light
    // theme takes its colours from the theme's display screen.
    struct DeltaMaterialPalette
    {
        juce::Colour primaryAccent;   // stepper glyph, small-knob pointer, value arc, low glow
        juce::Colour secondaryAccent; // hovered stepper ring, hot Feedback pointer, middle glow
        juce::Colour chassisTop;      // outer triangle gradient
        juce::Colour chassisBottom;
        juce::Colour bevelTop; // middle triangle gradient; small-knob face
        juce::Colour bevelBottom;
        juce::Colour coreTop; // core gradient; coreBottom is also the stepper disc
        juce::Colour coreBottom;
        juce::Colour rimHighlight; // outer outline, idle stepper ring
        juce::Colour edgeShade;    // middle and inner outlines, small-knob ring
        juce::Colour dropShadow;
        juce::Colour knobTrack; // large-knob track arc
        juce::Colour labelText; // the routing block's captions
        juce::Colour glowPeak;  // top end of the glow

        bool operator== (const DeltaMaterialPalette&) const = default;

        static DeltaMaterialPalette legacyDark();
        // legacyDark() unless the materials are the light tone (shell.tone 1).
        static DeltaMaterialPalette forMaterials (const OrluneUI::ThemeMaterials& materials);
    };

    // The dark set's base colours.
    struct TitanPalette
    {
        static const juce::Colour Cyan;
        static const juce::Colour Orange;
        static const juce::Colour DarkBase;
        static const juce::Colour Face;
        static const juce::Colour Shadow;
    };

    DeltaLookAndFeel();
    ~DeltaLookAndFeel() override;

    // Width up to 39: a small knob (face, ring, pointer); from 40: a track arc and a value
    // arc. The pointer of a slider whose name contains "feedback" (any case) turns
    // secondaryAccent above 0.7.
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Paints the chassis into `bounds`; `energy` 0..1 lights the core (nothing at 0.01 or
    // below). The flag and the component change nothing. The glow pulses with the millisecond
    // counter; the second form takes the time, in milliseconds, from the caller.
    void drawTriangleChassis (juce::Graphics&, juce::Rectangle<float> bounds, bool, float energy,
                              const juce::Component&);
    void drawTriangleChassis (juce::Graphics&, juce::Rectangle<float> bounds, float energy, double nowMs);

    // The chassis outline: eight points (10 and 15 pixels are absolute offsets, the rest
    // fractions of the rectangle) with corners rounded by 4.
    static juce::Path createArchitecturalDelta (juce::Rectangle<float> bounds);
    // What the glow can light of a chassis painted into `bounds`: the inner triangle's box
    // with its antialiased edge. Outside it the chassis stands whatever the energy.
    static juce::Rectangle<int> glowArea (juce::Rectangle<float> bounds);

    // The glow's colour for an energy: primary towards secondary up to 0.5, then secondary
    // towards glowPeak at alpha E6.
    static juce::Colour glowColour (const DeltaMaterialPalette& palette, float energy);
    // The glow's level: energy times a slow pulse (0.85..1), clamped to 0..1.
    static float glowLevel (float energy, double nowMs);
    // Whether the chassis draws a glow at this energy (above 0.01).
    static bool drawsGlow (float energy) noexcept { return energy > 0.01f; }
    // The colours the glow is painted in: the gradient's at the centre (alpha 0.6 of the
    // level) and the spokes' (0.9 of it).
    struct GlowColours
    {
        juce::Colour centre, spokes;
    };
    static GlowColours glowColoursFor (const DeltaMaterialPalette& palette, float energy, double nowMs);
    // The glow's colours as painted, as one key (their ARGB); 0 without a glow. Two times or
    // energies of one key paint the same pixels.
    static std::uint64_t glowKey (const DeltaMaterialPalette& palette, float energy, double nowMs);

    // Takes the palette of the theme with this key (the registry's first row when no theme
    // has it) unless that theme's key equals `cachedThemeKey`; stores the key there. True when
    // the palette was replaced: the owner repaints.
    bool followTheme (const juce::String& themeKey, juce::String& cachedThemeKey);

    DeltaMaterialPalette palette = DeltaMaterialPalette::legacyDark();
    juce::Image hexTile;        // 20 x 20, one faint hexagon, tiled over the core
    // The chassis under its glow (shadow, triangles, core and its tiles), for its bounds and
    // palette: the glow pulses on every tick, the rest stands.
    OrluneUI::LayerImageCache chassisCache;
    // The inner outline, the glow and the spokes of the chassis last drawn, kept for its bounds.
    DeltaGlowParts glowParts;
    juce::Path whiteNoiseGlyph; // open polylines in the unit square
    juce::Path pinkNoiseGlyph;

private:
    // The key followTheme was last given and the theme it found for it (the registry never
    // changes, so the same key finds the same theme).
    juce::String askedThemeKey;
    const ThemeDescriptor* foundTheme = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeltaLookAndFeel)
};
