/*
 * Builds the dark record in one pass: a default material is overwritten from four base colours,
 * with some fields computed by brighter, darker or an alpha change and others written as literals.
 * No field is read back, so the assignments may stand in any order, but a literal does not follow
 * when a base colour changes.
 */
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"

#include "ui/foundation/colour/ColourAlpha.h"

namespace OrluneUI
{
ForgeMaterial makeLegacyDarkForgeMaterial()
{
    using juce::Colour;

    const Colour background (0xFF12141Au);
    const Colour blue (0xFF20A0E0u);
    const Colour orange (0xFFD05C00u);
    const Colour grey (0xFFC0C0C0u);

    ForgeMaterial m;

    m.shell.background = background;
    // brighter divides the distance to white by 1 plus the amount: for red, 255 - (255 - 18) /
    // 1.06 is 31, hex 1F.
    m.shell.surface = background.brighter (0.06f);      // 1F2126
    m.shell.surfaceRaised = background.brighter (0.1f); // 27292E
    m.shell.surfaceSunken = background.darker (0.12f);  // 101117
    m.shell.border = whiteWithAlpha (0x1A);
    m.shell.accentRail = background.brighter (0.2f); // 393B40
    m.shell.tone = 0;

    // 27292E and 393B40 equal surfaceRaised and accentRail as computed above, but nothing links
    // them: a new background needs these literals changed by hand, here and in the group and combo
    // fields.
    m.control.body = Colour (0xFF27292Eu);
    m.control.rim = withAlphaByte (orange, 0x80);
    m.control.indicator = orange;
    m.control.valueText = grey;
    m.control.valueTextDim = Colour (0xCCC0C0C0u);
    m.control.valueTextFaint = Colour (0xB2C0C0C0u);
    m.control.valueBox = Colour (0xFF27292Eu);
    m.control.valueBoxOutline = Colour (0xFF393B40u);
    // darker divides each channel by 1.3: D0 is 208, giving 160, hex A0. buttonBackground repeats
    // the result as a literal.
    m.control.track = orange.darker (0.3f); // A04600
    m.control.trackFill = blue;
    m.control.accent = orange;

    m.display.mode = 0;

    m.accent = orange;
    m.accentGlow = Colour (0x47D05C00u);
    m.displayBlue = blue;
    m.accentHaze = Colour (0x2ED05C00u);
    m.accentText = Colour (0xD9C0C0C0u);

    // Each corner: its colour, its display colour, the rim and the glow; the texts, shadow
    // and display haze keep their defaults.
    const juce::uint32 corners[4][4] = {
        {0xFF20A0E0u, 0xFFD05C00u, 0x8020A0E0u, 0x4720A0E0u},
        {0xFFD020E0u, 0xFF20E0D0u, 0x80D020E0u, 0x47D020E0u},
        {0xFF20E0A0u, 0xFFE0D020u, 0x8020E0A0u, 0x4720E0A0u},
        {0xFFE08020u, 0xFF6020E0u, 0x80E08020u, 0x47E08020u},
    };
    // In each row the rim and glow are the corner's colour at alpha 80 and 47, so a new hue has to
    // be entered in three columns.
    for (int corner = 0; corner < 4; ++corner)
    {
        auto& c = m.corners[corner];
        c.colour = Colour (corners[corner][0]);
        c.displayColour = Colour (corners[corner][1]);
        c.rim = Colour (corners[corner][2]);
        c.glow = Colour (corners[corner][3]);
    }

    m.groupOutline = Colour (0xFF393B40u);
    m.groupText = Colour (0xCCC0C0C0u);
    m.comboBackground = Colour (0xFF27292Eu);
    m.comboOutline = Colour (0xFF393B40u);
    m.comboArrow = orange;
    m.comboText = grey;
    m.buttonBackground = Colour (0xFFA04600u);
    m.buttonOn = blue;
    m.buttonTextOff = Colour (0xFFFFFFFFu); // grey reads 3.2:1 on the copper buttons, white 5.8:1
    m.buttonTextOn = Colour (0xFF000000u);
    m.sliderThumb = orange;
    m.sliderTrack = background.brighter (0.15f); // 303237
    m.labelText = Colour (0xF0C0C0C0u);
    m.popupBackground = background.brighter (0.05f); // 1D1F24
    m.popupHighlight = withAlphaByte (blue, 0x99);
    m.popupText = grey;
    m.popupHighlightedText = Colour (0xFFFFFFFFu);

    m.rangeAccent = blue;
    m.rangeAccentSoft = Colour (0xEBFF8C00u);
    m.rangeShade = background;
    m.utilityText = Colour (0xE6D3D3D3u);
    m.utilityTextOn = Colour (0xF2FFA500u);
    // Alpha 00 is fully transparent, so the fill paints nothing.
    m.utilityFill = Colour (0x00000000u);
    return m;
}
} // namespace OrluneUI
