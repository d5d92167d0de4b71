// How the dynamic EQ panel paints under and around its controls: the chassis, identity,
// rails, section titles, dividers, band selector, knob captions and the footer legends.
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"

#include "ui/panels/ModulatableKnob.h"

#include <cmath>
#include <cstdio>

namespace Zuzorudiv
{
namespace
{
using Visuals = OrluneEQVisuals;
using Material = OrluneUI::OrluneEQMaterial;
// The scale goes to the text drawn through eqText. Widths measured here with getStringWidthFloat
// come from the unscaled font, so rules and legend words are spaced by the unscaled width.
constexpr float kPanelTextScale = 0.86f;

// `value` with `decimals` decimals: the exact binary value rounded to the nearest, an exact
// tie to the even digit, trailing zeros kept.
juce::String eqFixed (double value, int decimals)
{
    // snprintf stops at 63 characters and terminates the text, so a huge value is cut short
    // instead of running past the array.
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    return text;
}

// The vertical coordinate is the centre line of the text, not its top or baseline. That is why
// callers can pass the centre of a plate or control unchanged.
void eqText (juce::Graphics& g, const juce::String& text, float x, float width, float centreY, const juce::Font& font,
             juce::Colour colour, juce::Justification justification = juce::Justification::left)
{
    Visuals::drawTextCapCentred (g, text, x, width, centreY, font, colour, justification, kPanelTextScale);
}

// A rail's 1 px top highlight, 2 px in from each end.
void eqRail (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour fill, juce::Colour highlight)
{
    g.setColour (fill);
    g.fillRect (area);
    g.setColour (highlight);
    g.fillRect (area.getX() + 2.0f, area.getY(), area.getWidth() - 4.0f, 1.0f);
}

// A segment plate behind switch buttons: fill, outline and separators between `parts` equal parts.
void eqSegmentPlate (juce::Graphics& g, const Material& m, juce::Rectangle<float> area, float corner, int parts)
{
    g.setColour (Visuals::alphaScaled (m.switchTrack, 0.85f));
    g.fillRoundedRectangle (area, corner);
    g.setColour (m.controlOutline);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
    g.setColour (Visuals::alphaScaled (m.controlOutline, 0.8f));
    // Starting at 1 leaves the outer edges without a separator: 3 parts give lines at 1/3 and 2/3
    // of the width, 1 part gives none. A line starts 22% down and is 56% tall, so 22% stays free
    // below it too.
    for (int i = 1; i < parts; ++i)
        g.fillRect (area.getX() + area.getWidth() * (float)i / (float)parts, area.getY() + 0.22f * area.getHeight(),
                    1.0f, 0.56f * area.getHeight());
}

// The width the expanded view is laid out for. A narrower panel is still painted as 839 px and a
// wider one stops at 1040 px, measured from the left edge. Whatever places something in the
// expanded view has to start from this value and not from the raw width, or titles, dividers and
// captions drift apart.
float expandedPanelWidth (int width)
{
    return (float)juce::jlimit (839, 1040, width);
}

// The focused deck's columns: u the band knobs' spacing, e and f the dynamics and output
// sections' left edges.
struct DeckColumns
{
    // The divisor is the sum of the column widths in units of u: 3 band knobs, 2 dynamics knobs of
    // 1.17 and one output knob of 1.19 make 6.53. The 276 px are the fixed margins, so the output
    // column ends at w - 28. For w = 839, u is about 86.2, e about 464.7 and f about 694.4.
    // Changing one knob width means changing the divisor as well.
    explicit DeckColumns (float w)
        : u ((w - 276.0f) / 6.53f)
        , e (3.0f * u + 206.0f)
        , f (e + 28.0f + 2.0f * 1.17f * u)
    {
    }
    // The declaration order matters: members are initialised in this order, e reads u, and f reads
    // both.
    float u, e, f;
};
} // namespace

// The unit and the number of decimals are chosen from the unrounded value: 440 gives "440 Hz",
// 1000 gives "1.00 kHz" and 12345 gives "12.3 kHz".
juce::String ZuzorudivOrluneEQPanel::formatFrequency (double hz)
{
    if (hz < 1000.0)
        return eqFixed (hz, 0) + " Hz";
    return eqFixed (hz / 1000.0, hz < 10000.0 ? 2 : 1) + " kHz";
}

juce::String ZuzorudivOrluneEQPanel::formatDb (double db)
{
    // Values that would round to zero leave here, so that neither "+0.0 dB" nor "-0.0 dB" appears:
    // -0.04 gives "0.0 dB".
    if (std::abs (db) < 0.05)
        return "0.0 dB";
    // The plus sign is added by hand, while the minus sign comes with the number: 3.25 gives "+3.2
    // dB", an exact tie going to the even digit, and -6 gives "-6.0 dB".
    return (db > 0.0 ? "+" : "") + eqFixed (db, 1) + " dB";
}

// Builds the texts for both views from the knobs' current values, so the captions agree with the
// knob positions at the time of painting. selectedBand is a zero-based index and must lie within
// bands.
ZuzorudivOrluneEQPanel::KnobCaptions ZuzorudivOrluneEQPanel::knobCaptions() const
{
    const auto& band = bands[(size_t)selectedBand];
    KnobCaptions texts;
    texts.frequency = formatFrequency (band.freqKnob->getValue());
    // A band without a gain still gets a text here; the callers dim that caption by the same
    // showsGain flag.
    texts.gain = presentationFor (selectedBand).showsGain ? formatDb (band.gainKnob->getValue()) : "N/A";
    const double q = band.qKnob->getValue();
    // Small Q values get the second decimal, where a step of 0.1 would be coarse: 0.707 gives
    // "0.71" and 2.5 gives "2.5".
    texts.q = eqFixed (q, q < 1.0 ? 2 : 1);
    texts.threshold = formatDb (band.dynThreshKnob->getValue());
    const float amount = (float)band.dynAmountKnob->getValue();
    // The caption carries the sign and the value plate shows the magnitude: -0.35 gives "AMOUNT
    // (CUT)" and "0.35". Within 0.0005 of zero the caption names no direction, so a tiny rounding
    // residue in the knob doesn't read as cut or boost.
    texts.amountCaption = amount < -0.0005f ? "AMOUNT (CUT)" : (amount > 0.0005f ? "AMOUNT (BOOST)" : "AMOUNT");
    texts.amount = eqFixed ((double)std::abs (amount), 2);
    texts.output = formatDb (outputKnob->getValue());
    return texts;
}

// Paints the light under the panel first and the body after it, so that the body covers any
// overlap. Both views use it with their own rectangles.
void ZuzorudivOrluneEQPanel::paintChassis (juce::Graphics& g, const Material& m, juce::Rectangle<float> body,
                                           juce::Rectangle<float> bleed)
{
    // The fade ends in the same colour with alpha 0, so that only the opacity changes on the way
    // down and the tint stays.
    g.setGradientFill (juce::ColourGradient (m.bleedFade, 0.0f, bleed.getY(), m.bleedFade.withAlpha ((juce::uint8)0),
                                             0.0f, bleed.getBottom(), false));
    g.fillRect (bleed.getX() + 6.0f, bleed.getY(), bleed.getWidth() - 12.0f, bleed.getHeight());
    const juce::Point<float> glowCentre (bleed.getCentreX(), bleed.getBottom());
    // In a radial gradient the second point sets the radius. The glow sits at the middle of the
    // bottom edge and reaches zero at the distance of the top left corner, so it fades out towards
    // the sides without a hard end.
    g.setGradientFill (juce::ColourGradient (Visuals::alphaScaled (m.bleedGlow, 0.55f), glowCentre,
                                             m.bleedGlow.withAlpha ((juce::uint8)0), bleed.getTopLeft(), true));
    // The top 35% stays free of the glow, and there only the fade shows.
    g.fillRect (bleed.withTrimmedTop (0.35f * bleed.getHeight()));

    g.setGradientFill (
        juce::ColourGradient (m.chassisTop, 0.0f, body.getY(), m.accentInk, 0.0f, body.getBottom(), false));
    g.fillRoundedRectangle (body, 6.0f);
    g.setColour (m.chassisOutline);
    // Moving the rectangle in by half a pixel puts the 1 px stroke inside the body; on whole
    // coordinates it then fills exactly the outermost pixel row.
    g.drawRoundedRectangle (body.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (m.chassisHighlight);
    // The inset equals the corner radius of 6, so the highlight stays on the straight part of the
    // top edge. It lies one pixel down, just below the outline.
    g.fillRect (body.getX() + 6.0f, body.getY() + 1.0f, body.getWidth() - 12.0f, 1.0f);
}

// Paints the field and the strip with the band's name, leaving arrowWidth free at both ends. The
// arrows themselves are not drawn here.
void ZuzorudivOrluneEQPanel::paintBandSelector (juce::Graphics& g, const Material& m, juce::Rectangle<float> area,
                                                float arrowWidth, float fontHeight) const
{
    const float corner = 0.18f * area.getHeight();
    g.setColour (m.fieldFill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (m.controlOutline);
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);

    // The sizes are held at 0 or more in case the arrows take up the entire width. In the expanded
    // view the area {16, 345, 152, 22} with 30 px arrows gives a strip from x = 46, 92 px wide and
    // 20 px tall.
    const juce::Rectangle<float> strip (area.getX() + arrowWidth, area.getY() + 1.0f,
                                        std::max (area.getWidth() - 2.0f * arrowWidth, 0.0f),
                                        std::max (area.getHeight() - 2.0f, 0.0f));
    g.setColour (m.switchTrack);
    g.fillRect (strip);
    g.setColour (Visuals::alphaScaled (m.controlOutline, 0.7f));
    g.fillRect (strip.getX(), strip.getY(), 1.0f, strip.getHeight());
    g.fillRect (strip.getRight() - 1.0f, strip.getY(), 1.0f, strip.getHeight());
    // The index counts from 0 and the label from 1: band 0 reads "B1".
    eqText (g, "B" + juce::String (selectedBand + 1), strip.getX(), strip.getWidth(), strip.getCentreY(),
            Visuals::font (fontHeight, Visuals::Weight::Medium), m.selectedText, juce::Justification::centred);
}

// Caption and value plate share a centre but have independent heights, which leaves the caller the
// space between them. Dimming switches both texts to the disabled ink and weakens the plate's
// outline; the value stays readable in its place.
void ZuzorudivOrluneEQPanel::paintKnobCaption (juce::Graphics& g, const Material& m, float centreX,
                                               const juce::String& caption, const juce::String& value, bool dimmed,
                                               float captionY, float captionFontHeight, float plateTop,
                                               float plateWidth, float plateHeight, float valueFontHeight,
                                               juce::Colour captionColour)
{
    const float left = centreX - plateWidth * 0.5f;
    // The caption's box is 12 px wider than the plate on either side, since a title such as
    // "AMOUNT (BOOST)" can be wider than its value.
    eqText (g, caption, left - 12.0f, plateWidth + 24.0f, captionY,
            Visuals::font (captionFontHeight, Visuals::Weight::Medium, 0.04f), dimmed ? m.disabledInk : captionColour,
            juce::Justification::centred);
    const juce::Rectangle<float> plate (left, plateTop, plateWidth, plateHeight);
    g.setColour (m.valuePlateFill);
    g.fillRoundedRectangle (plate, plateHeight * 0.5f);
    g.setColour (dimmed ? Visuals::alphaScaled (m.valuePlateOutline, 0.6f) : m.valuePlateOutline);
    // The radius shrinks by the same half pixel as the rectangle, which keeps the outline parallel
    // to the filled pill.
    g.drawRoundedRectangle (plate.reduced (0.5f), plateHeight * 0.5f - 0.5f, 1.0f);
    eqText (g, value, plate.getX(), plate.getWidth(), plate.getCentreY(),
            Visuals::font (valueFontHeight, Visuals::Weight::Medium), dimmed ? m.disabledInk : m.controlText,
            juce::Justification::centred);
}

void ZuzorudivOrluneEQPanel::paint (juce::Graphics& g)
{
    // The graph fills all of its area with its own background: nothing drawn under it shows.
    const juce::Graphics::ScopedSaveState state (g);
    // The graph's area is left out only if its background is opaque. With a translucent one the
    // chassis shows through and has to be painted there. The exclusion also holds for the base
    // class's paint, and the saved state undoes it at the end.
    if (graph.isVisible() && graph.material.graphBackground.isOpaque())
        g.excludeClipRegion (graph.getBounds());
    ZuzorudivFXModuleBase::paint (g);
    const auto& m = getActiveThemeMaterials().orluneEQ;
    if (expandedView)
        paintExpanded (g, m);
    else
        paintCompact (g, m);
}

// Paints the dot, the title and, except for BAND, the rule that fills the rest of the section. The
// section must be 0 to 3, as it indexes the two tables. The width is the panel's raw width and is
// limited in here.
void ZuzorudivOrluneEQPanel::paintSectionTitle (juce::Graphics& g, const Material& m, int section,
                                                const juce::String& title, juce::Colour colour, bool dimmed,
                                                int width) const
{
    const DeckColumns deck (expandedPanelWidth (width));
    // The starts are the centres of the dots; the ends are the furthest points a rule may reach.
    // At 839 px the PARAMETERS section runs from 194 to about 456.7.
    const float starts[] = {22.0f, 194.0f, deck.e + 16.0f, deck.f + 16.0f};
    const float ends[] = {172.0f, deck.e - 8.0f, deck.f - 8.0f, expandedPanelWidth (width) - 16.0f};
    const float x = starts[section], y = 333.0f;

    // With alpha 0 the halo of a dimmed section is drawn but adds nothing, so only the small dot
    // remains.
    g.setColour (dimmed ? colour.withAlpha ((juce::uint8)0) : Visuals::alphaScaled (colour, 0.28f));
    g.fillEllipse (x - 6.0f, y - 6.0f, 12.0f, 12.0f);
    g.setColour (dimmed ? m.disabledInk : colour);
    g.fillEllipse (x - 3.0f, y - 3.0f, 6.0f, 6.0f);
    const auto font = Visuals::font (12.2f, Visuals::Weight::SemiBold, 0.14f);
    eqText (g, title, x + 12.0f, 140.0f, y, font, dimmed ? m.disabledInk : m.segmentText);
    if (section == 0)
        return;
    // The measured title is limited to the 140 px of its text box, then 10 px of air follow.
    const float ruleStart = x + 12.0f + std::min (font.getStringWidthFloat (title), 140.0f) + 10.0f;
    // The DYNAMICS rule stops 64 px early, at f - 72, whether or not the right-aligned note that
    // ends at f - 12 is drawn.
    const float ruleEnd = ends[section] - (section == 2 ? 64.0f : 0.0f);
    // A long title in a narrow section can use up the room; the rule is then dropped rather than
    // drawn with a negative width.
    if (ruleEnd > ruleStart)
    {
        g.setColour (Visuals::alphaScaled (m.dividerLine, 0.7f));
        g.fillRect (ruleStart, y - 0.5f, ruleEnd - ruleStart, 1.0f);
    }
}

// Paints the chassis, then the header, the deck and the footer as three bands that can be skipped
// separately. The bands lie on the chassis, so it has to come first.
void ZuzorudivOrluneEQPanel::paintExpanded (juce::Graphics& g, const Material& m)
{
    const float w = expandedPanelWidth (getWidth());
    const DeckColumns deck (w);
    const auto presentation = presentationFor (selectedBand);

    // The body ends at 3 + 489 = 492, exactly where the 28 px light below it begins.
    paintChassis (g, m, {3.0f, 3.0f, w - 6.0f, 489.0f}, {3.0f, 492.0f, w - 6.0f, 28.0f});
    // A tick repaints the graph and sometimes the footer: the regions outside the clip are skipped.
    const int iw = (int)w;
    // A test rectangle must cover all that its block paints, or a partial repaint would leave
    // stale pixels. Here the rail ends at 49 + 32 = 81, the height tested.
    if (g.clipRegionIntersects ({0, 0, iw, 81}))
    {
        Visuals::drawIdentityGlyph (g, {17.0f, 10.0f, 31.0f, 34.0f}, m);
        Visuals::drawWordmark (g, {68.0f, 13.0f, 198.0f, 15.0f}, m);
        eqText (g, "SPECTRAL DYNAMIC PROCESSOR", 68.0f, 200.0f, 38.0f,
                Visuals::font (9.4f, Visuals::Weight::Medium, 0.34f), Visuals::alphaScaled (m.subtitleText, 0.82f));

        eqRail (g, {4.0f, 49.0f, w - 8.0f, 32.0f}, m.railFill, m.railHighlight);
        const juce::Rectangle<float> modePlate (332.0f, 56.0f, 171.0f, 19.0f);
        g.setColour (Visuals::alphaScaled (m.switchTrack, 0.85f));
        g.fillRoundedRectangle (modePlate, 4.0f);
        g.setColour (m.controlOutline);
        g.drawRoundedRectangle (modePlate.reduced (0.5f), 4.0f, 1.0f);
        g.setColour (Visuals::alphaScaled (m.controlOutline, 0.8f));
        // The same separator proportions as in eqSegmentPlate: on the 171 px plate from x = 332
        // the lines fall at 389 and 446.
        for (const float third : {1.0f / 3.0f, 2.0f / 3.0f})
            g.fillRect (modePlate.getX() + modePlate.getWidth() * third, modePlate.getY() + 0.22f * modePlate.getHeight(),
                        1.0f, 0.56f * modePlate.getHeight());
        g.setColour (m.dividerLine);
        g.fillRect (318.0f, 59.0f, 1.0f, 13.0f);
        // This divider is tied to the right edge and moves with the panel's width, while the one
        // at 318 stays put.
        g.fillRect (w - 155.0f, 59.0f, 1.0f, 13.0f);
    }

    if (g.clipRegionIntersects ({0, 319, iw, 139}))
    {
        eqRail (g, {4.0f, 319.0f, w - 8.0f, 138.0f}, m.deckFill, m.railHighlight);

        const auto muted = m.statusText.withAlpha ((juce::uint8)0xb2);
        paintSectionTitle (g, m, 0, "BAND", m.bandColours[selectedBand], false, getWidth());
        paintSectionTitle (g, m, 1, "PARAMETERS", muted, false, getWidth());
        // The section has three looks: dimmed if the band's type has no dynamics, muted if it has
        // them but they are inactive, and accented while they are active.
        paintSectionTitle (g, m, 2, "DYNAMICS", presentation.dynamicsActive ? m.accentLine : muted,
                           !presentation.supportsDynamics, getWidth());
        paintSectionTitle (g, m, 3, "OUTPUT", muted, false, getWidth());
        if (!presentation.supportsDynamics)
            eqText (g, "PEAK / SHELF ONLY", deck.f - 132.0f, 120.0f, 333.0f,
                    Visuals::font (10.6f, Visuals::Weight::Medium, 0.06f), m.statusText, juce::Justification::right);

        // The full dividers stand between sections, the shorter and fainter ones below between
        // knobs. The knob columns start at 192, so their borders lie at 192 + u and 192 + 2u, and
        // the third column ends at e - 14.
        for (const float x : {178.0f, deck.e, deck.f})
            Visuals::drawVerticalDivider (g, x, 328.0f, 448.0f, m.dividerLine);
        for (const float x : {192.0f + deck.u, 192.0f + 2.0f * deck.u, deck.e + 14.0f + 1.17f * deck.u})
            Visuals::drawVerticalDivider (g, x, 360.0f, 440.0f, Visuals::alphaScaled (m.dividerLine, 0.55f));

        paintBandSelector (g, m, {16.0f, 345.0f, 152.0f, 22.0f}, 30.0f, 17.0f);

        const auto captionFont = Visuals::font (11.2f, Visuals::Weight::Medium, 0.04f);
        eqText (g, "TYPE", 18.0f, 42.0f, 383.0f, captionFont, m.captionText);
        eqText (g, "ENABLE", 18.0f, 42.0f, 407.0f, captionFont, m.captionText);
        // The label stays in place for a type without a slope and only changes its ink, so the
        // column doesn't jump when the type changes.
        eqText (g, "SLOPE", 18.0f, 42.0f, 430.5f, captionFont, presentation.showsSlope ? m.captionText : m.disabledInk);

        const auto texts = knobCaptions();
        const float u = deck.u;
        const auto caption = [&] (float centre, const juce::String& title, const juce::String& value, bool dimmed,
                                  float plateWidth)
        {
            // The centre is rounded to a whole pixel, as the columns fall on fractions: at 839 px
            // the first one lies at about 235.1 and is drawn at 235. The plate's width keeps its
            // fraction.
            paintKnobCaption (g, m, (float)std::nearbyint (centre), title, value, dimmed, 352.0f, 11.6f, 427.0f,
                              plateWidth, 16.0f, 12.6f, m.captionText);
        };
        caption (192.0f + 0.5f * u, "FREQ", texts.frequency, false, u);
        caption (192.0f + 1.5f * u, "GAIN", texts.gain, !presentation.showsGain, u);
        caption (192.0f + 2.5f * u, "Q", texts.q, false, u);
        // These two dim as soon as the dynamics are inactive, while the section's title dims only
        // where the type doesn't support them.
        caption (deck.e + 14.0f + 0.5f * 1.17f * u, "THRESHOLD", texts.threshold, !presentation.dynamicsActive, 1.17f * u);
        caption (deck.e + 14.0f + 1.5f * 1.17f * u, texts.amountCaption, texts.amount, !presentation.dynamicsActive,
                 1.17f * u);
        caption (deck.f + 14.0f + 0.5f * 1.19f * u, "OUTPUT", texts.output, false, 1.19f * u);
    }

    if (g.clipRegionIntersects ({0, 458, iw, 34}))
    {
        eqRail (g, {4.0f, 458.0f, w - 8.0f, 34.0f}, m.stripFill, m.railHighlight);
        paintExpandedFooter (g, m, getWidth());
    }
}

// Lays out the legend from left to right and returns the right end of its last word. With draw
// false nothing is painted and only x moves, which is how the footer measures it. Every step of x
// must therefore stay outside the draw conditions, or the measured and the painted legend would
// differ.
float ZuzorudivOrluneEQPanel::paintLegend (juce::Graphics& g, const Material& m, float gap, bool draw) const
{
    constexpr float y = 475.0f;
    const auto titleFont = Visuals::font (11.0f, Visuals::Weight::SemiBold, 0.1f);
    const auto valueFont = Visuals::font (11.4f, Visuals::Weight::Medium, 0.04f);
    float x = 18.0f;
    // A text at x in a box 4 px wider than it measures; x moves on by its width.
    const auto word = [&] (const juce::String& text, const juce::Font& font, juce::Colour colour)
    {
        // x moves by the bare text width; the 4 px added to the box are slack against clipping and
        // don't count in the layout.
        const float width = font.getStringWidthFloat (text);
        if (draw)
            eqText (g, text, x, width + 4.0f, y, font, colour);
        x += width;
    };
    const auto tick = [&]
    {
        if (draw)
        {
            g.setColour (m.dividerLine);
            g.fillRect (x, y - 7.0f, 1.0f, 14.0f);
        }
        x += gap;
    };
    // A group ends with a gap, a tick and a gap.
    const auto endGroup = [&]
    {
        x += gap;
        tick();
    };
    const auto roundedLine = [&] (float left, float width, float thickness)
    { g.fillRoundedRectangle (left, y - thickness * 0.5f, width, thickness, thickness * 0.5f); };

    // This block has fixed coordinates and doesn't depend on the gap. Its plate ends at 78 + 72 =
    // 150, which is where the flowing part takes over.
    if (draw)
    {
        eqText (g, "ANALYZER", 18.0f, 54.0f, y, titleFont, m.statusText);
        g.setColour (Visuals::alphaScaled (m.switchTrack, 0.85f));
        g.fillRoundedRectangle (78.0f, 466.0f, 72.0f, 17.0f, 4.0f);
        g.setColour (m.controlOutline);
        g.drawRoundedRectangle (78.5f, 466.5f, 71.0f, 16.0f, 4.0f, 1.0f);
        g.setColour (Visuals::alphaScaled (m.controlOutline, 0.8f));
        g.fillRect (113.5f, 469.74f, 1.0f, 9.52f);
    }
    x = gap + 150.0f;
    tick();

    word ("RANGE", titleFont, m.statusText);
    x += 8.0f;
    word ("24 dB", valueFont, m.segmentText);
    endGroup();

    word ("SPECTRUM", titleFont, m.statusText);
    x += 12.0f;
    if (draw)
    {
        g.setColour (m.spectrumPreLine);
        roundedLine (x, 16.0f, 1.6f);
    }
    // The swatch is 16 px wide, so a step of 22 leaves 6 px before its word.
    x += 22.0f;
    word ("PRE", valueFont, m.captionText);
    x += 14.0f;
    if (draw)
    {
        // The gradient is built for the swatch's own span, so the whole colour run of the post
        // curve fits into 16 px.
        g.setGradientFill (graph.makePostFieldGradient (x, x + 16.0f, y, 1.0f));
        roundedLine (x, 16.0f, 2.0f);
    }
    x += 22.0f;
    word ("POST", valueFont, m.captionText);
    endGroup();

    word ("EQ RESPONSE", titleFont, m.statusText);
    x += 12.0f;
    if (draw)
    {
        g.setColour (m.curveGlowBase);
        // The glow starts 1 px earlier and is 2 px longer than the line, so it shows at both ends.
        // It has to be drawn before the line.
        roundedLine (x - 1.0f, 20.0f, 5.0f);
        g.setColour (m.curveTintBase);
        roundedLine (x, 18.0f, 2.4f);
    }
    x += 24.0f;
    word ("EFFECTIVE", valueFont, m.captionText);
    x += 14.0f;
    if (draw)
    {
        juce::Path line, dashed;
        line.startNewSubPath (x, y);
        line.lineTo (x + 18.0f, y);
        // A dash and its space take 6.6 px, so the 18 px line shows three dashes. The dashed
        // stroke is an outline, which is why it is filled and not stroked again.
        const float dashes[] = {3.6f, 3.0f};
        juce::PathStrokeType (1.2f).createDashedStroke (dashed, line, dashes, 2);
        g.setColour (m.parameterCurve);
        g.fillPath (dashed);
    }
    x += 24.0f;
    word ("BASE", valueFont, m.captionText);
    return x;
}

void ZuzorudivOrluneEQPanel::paintExpandedFooter (juce::Graphics& g, const Material& m, int width)
{
    // The post swatch echoes the graph's tint, so the curves must be current.
    if (graph.curvesDirty)
        graph.rebuildCurves();
    // The first pass measures with the smallest gap and paints nothing.
    const float end = paintLegend (g, m, 14.0f, false);
    // The legend contains six gaps, and the free width is split into seven shares, so one share
    // stays open before the right margin. With 70 px free the gap becomes 24, the end moves by 60
    // and 10 px remain. The extra is capped at 18, and with no free width the gap stays 14.
    const float gap = 14.0f + juce::jlimit (0.0f, 18.0f, (expandedPanelWidth (width) - 18.0f - end) / 7.0f);
    paintLegend (g, m, gap, true);
}

// Unlike the expanded view, this one has a fixed layout: its coordinates are constants and the
// panel's width isn't consulted.
void ZuzorudivOrluneEQPanel::paintCompact (juce::Graphics& g, const Material& m) const
{
    using Geometry = Visuals::CompactGeometry;
    const auto presentation = presentationFor (selectedBand);

    paintChassis (g, m, Geometry::chassis.toFloat(), Geometry::opticalBleed.toFloat());
    if (g.clipRegionIntersects ({0, 0, 220, 61}))
    {
        Visuals::drawIdentityGlyph (g, Geometry::glyph, m);
        Visuals::drawWordmark (g, Geometry::wordmark.translated (0.0f, 4.0f), m);

        g.setColour (m.railFill);
        g.fillRect (Geometry::bandRail);
    }

    // The tested band of 209 to 282 encloses the deck plate, which spans 210 to 280, with a margin
    // for its smoothed edges.
    if (g.clipRegionIntersects ({0, 209, 220, 73}))
    {
        g.setColour (m.deckFill);
        g.fillRoundedRectangle (7.0f, 210.0f, 206.0f, 70.0f, 3.0f);

        Visuals::drawSectionTitle (g, 17.5f, "BAND", m.bandColours[selectedBand], m);
        Visuals::drawSectionTitle (g, 91.0f, "PARAMETERS", m.statusText.withAlpha ((juce::uint8)0xd9), m);
        g.setColour (Visuals::alphaScaled (m.dividerLine, 0.8f));
        g.fillRect (100.0f, 225.5f, 107.0f, 1.0f);

        Visuals::drawVerticalDivider (g, 79.5f, 216.0f, 276.0f, m.dividerLine);
        for (const float x : {125.5f, 168.5f})
            Visuals::drawVerticalDivider (g, x, 232.0f, 276.0f, Visuals::alphaScaled (m.dividerLine, 0.7f));

        paintBandSelector (g, m, Geometry::bandSelector.toFloat(), 15.0f, 11.5f);

        const auto small = Visuals::font (7.4f, Visuals::Weight::Medium);
        eqText (g, "TYPE", 11.0f, 12.0f, Geometry::typeBox.toFloat().getCentreY(), small, m.segmentText);
        eqText (g, "ENABLE", 11.0f, 30.0f, Geometry::enableToggle.toFloat().getCentreY(), small, m.segmentText);

        // The compact view uses only the frequency, gain and Q texts of the set.
        const auto texts = knobCaptions();
        const auto caption = [&] (float centre, const juce::String& title, const juce::String& value, bool dimmed,
                                  float plateWidth)
        {
            // The centres below are whole numbers already, so no rounding is needed as in the
            // expanded view.
            paintKnobCaption (g, m, centre, title, value, dimmed, 229.5f, 7.6f, 267.0f, plateWidth, 10.5f, 7.8f,
                              m.controlText);
        };
        caption (104.0f, "FREQ", texts.frequency, false, 35.0f);
        caption (147.0f, "GAIN", texts.gain, !presentation.showsGain, 35.0f);
        caption (190.0f, "Q", texts.q, false, 33.0f);
    }

    if (g.clipRegionIntersects ({0, 284, 220, 24}))
    {
        g.setColour (m.stripFill);
        g.fillRoundedRectangle (7.0f, 286.0f, 206.0f, 16.0f, 3.0f);

        const auto footer = Visuals::font (7.3f, Visuals::Weight::Medium);
        eqText (g, "ANALYZER", 11.5f, 26.5f, 294.0f, footer, m.controlText);
        eqSegmentPlate (g, m, Geometry::analyzerSegments.toFloat(), 5.0f, 2);
        g.setColour (Visuals::alphaScaled (m.dividerLine, 1.6f));
        g.fillRect (95.5f, 289.0f, 1.0f, 10.0f);
        eqText (g, "RANGE", 104.0f, 22.0f, 294.0f, footer, m.controlText);

        // A fixed legend: the display range is always 24 dB.
        const auto cluster = Geometry::rangeCluster;
        // The plate supplies the track and the separators; the highlighted middle segment is then
        // painted over it.
        eqSegmentPlate (g, m, cluster, 0.22f * cluster.getHeight(), 3);
        const float third = cluster.getWidth() / 3.0f;
        const juce::Rectangle<float> middle (cluster.getX() + third, cluster.getY(), third, cluster.getHeight());
        const float corner = 0.22f * cluster.getHeight();
        g.setColour (Visuals::alphaScaled (m.glow, 0.44f));
        // Glow, fill and rim go from the outside inwards and must keep this order: the glow's line
        // runs 0.5 px outside the segment, the fill starts 0.5 px inside, and the rim lies on the
        // fill's edge.
        g.drawRoundedRectangle (middle.expanded (0.5f), corner + 1.0f, 2.2f);
        g.setColour (m.controlFill);
        g.fillRoundedRectangle (middle.reduced (0.5f), corner);
        g.setColour (m.accentLine);
        g.drawRoundedRectangle (middle.reduced (1.1f), corner, 1.25f);
        const char* ranges[] = {"12 dB", "24 dB", "48 dB"};
        // Index 1 gets the selected ink and matches the segment highlighted above, so the two have
        // to change together.
        for (int i = 0; i < 3; ++i)
            eqText (g, ranges[i], cluster.getX() + third * (float)i, third, cluster.getCentreY(), footer,
                    i == 1 ? m.selectedText : m.segmentText, juce::Justification::centred);
    }
}
} // namespace Zuzorudiv
