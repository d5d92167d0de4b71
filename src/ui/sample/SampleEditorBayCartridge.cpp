/*
 * Lays out and paints the panel that identifies a sample slot: letter badge, title with lamp, mode
 * line, status chip, name, facts and a small peak display. Painting first finds the top of the
 * engine switch, hands it with the area to the layout function, and then draws into the rectangles
 * that come back. The layout function works from its two arguments alone, while the text functions
 * read slotState, and painting calls the name and facts ones for its own strings. The painting
 * order matters, since later shapes lie over earlier ones and some text relies on the font set
 * before it.
 */
#include "ui/sample/SampleEditorBay.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using juce::Colour;
using juce::Rectangle;
using OrluneUI::withAlphaAmount;
using OrluneUI::withAlphaByte;

namespace
{
// The badge's hexagon in the square, its vertices at the top and bottom.
juce::Path cartridgeBadgeHexagon (Rectangle<float> square)
{
    juce::Path hexagon;
    // The radius is 0.47 of the shorter side, so the hexagon stays just inside the square and
    // leaves room for its stroke. A 40 by 46 box gives a radius of 18.8.
    hexagon.addPolygon (square.getCentre(), 6, 0.47f * juce::jmin (square.getWidth(), square.getHeight()), 0.0f);
    return hexagon;
}

struct CartridgeChip
{
    const char* label;
    Colour colour;
    bool active;
};

// Status numbers are matched as plain integers, while the code below compares the same field with
// named enumerators, so renumbering those would change the words here without a compile error. A
// status outside 0 to 4 yields an empty label.
CartridgeChip cartridgeChipFor (int status, const OrluneUI::SamplerMaterial& m)
{
    const auto dim = OrluneUI::whiteWithAlpha (0x6B);
    switch (status)
    {
        case 0: return {"EMPTY", dim, false};
        case 1: return {"LOADING", m.warmAccentHot, true};
        case 2: return {"LOADED", m.coolAccent, true};
        case 3: return {"MISSING", m.warning, true};
        case 4: return {"ERROR", m.danger, true};
        default: return {"", dim, true};
    }
}
} // namespace

// Stacks the rows from the top down, each taking its preferred height or whatever is left, so a
// short area shrinks the lower rows to zero height first. For an area of 120 by 300 at the origin,
// the plate is 119 by 299 at 0.5 and the content starts at (10.5, 9.5), is 99 wide and ends at
// 290.5.
SampleEditorBay::CartridgeLayout SampleEditorBay::layoutCartridge (Rectangle<float> area, float switchTop)
{
    CartridgeLayout layout;
    // The half-pixel inset keeps a stroke of about one pixel inside the area. The jmax calls here
    // and below stop a tiny area from producing negative sizes.
    layout.plate = {area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                    juce::jmax (0.0f, area.getHeight() - 1.0f)};
    const auto& r = layout.plate;
    const Rectangle<float> Q (r.getX() + 10.0f, r.getY() + 9.0f, juce::jmax (0.0f, r.getWidth() - 20.0f),
                              juce::jmax (0.0f, r.getHeight() - 18.0f));
    layout.content = Q;
    layout.badge = {Q.getX(), Q.getY(), juce::jmin (Q.getWidth(), 42.0f), juce::jmin (Q.getHeight(), 48.0f)};

    const float bottom = Q.getBottom();
    // Height left below a given y, never negative. Each row is capped by it, which is what keeps
    // the stack from growing past the content's bottom.
    const auto rest = [bottom] (float from) { return juce::jmax (0.0f, bottom - from); };
    const float y1 = Q.getY() + layout.badge.getHeight() + juce::jmin (Q.getHeight() - layout.badge.getHeight(), 6.0f);
    const float h1 = juce::jmin (rest (y1), 14.0f);
    layout.modeLine = {Q.getX(), y1, Q.getWidth(), h1};
    const float h2 = juce::jmin (rest (y1 + h1), 20.0f);
    // The chip sits in a 20-pixel row with 2 pixels free above and below, so it is 16 high. y3
    // advances by the whole row h2, not by the chip's height.
    layout.chip = {Q.getX(), y1 + h1 + 2.0f, Q.getWidth(), juce::jmax (h2 - 4.0f, 0.0f)};
    const float y3 = y1 + h1 + h2 + juce::jmin (rest (y1 + h1 + h2), 6.0f);
    const float h3 = juce::jmin (rest (y3), 30.0f);
    const float y4 = y3 + h3;
    const float h4 = juce::jmin (rest (y4), 33.0f);
    // Name and facts are rounded to integers because drawFittedText takes an integer rectangle.
    layout.name = Rectangle<float> (Q.getX(), y3, Q.getWidth(), h3).toNearestInt();
    layout.facts = Rectangle<float> (Q.getX(), y4, Q.getWidth(), h4).toNearestInt();

    // The thumbnail band hangs above the switch, from 26 to 6 pixels over it, but may not climb
    // into the facts. In the 120 by 300 example the facts end at 166.5. With switchTop at 260 the
    // band runs from 234 to 254, which gives a thumbnail 16 high at y 236.
    const float bandTop = juce::jmax (y4 + h4, switchTop - 26.0f);
    const float bandBottom = juce::jmin (bottom, switchTop - 6.0f);
    // With 12 pixels or less the thumbnail rectangle stays empty, and the painting code takes that
    // as the sign to leave it out. In the same example that happens once switchTop is 184.5 or
    // less.
    if (bandBottom - bandTop > 12.0f)
    {
        layout.thumbnail = {Q.getX(), bandTop + 2.0f, Q.getWidth(), bandBottom - bandTop - 4.0f};
        layout.thumbnailPeakWidth = juce::jlimit (12, 48, (int)Q.getWidth());
    }
    return layout;
}

// Uses the same lookup as the painted chip, so the text returned here and the word on screen
// agree.
juce::String SampleEditorBay::cartridgeChipText() const
{
    return cartridgeChipFor (slotState.status, SamplerStyle::material()).label;
}

juce::String SampleEditorBay::cartridgeNameText() const
{
    return slotState.displayName.isNotEmpty() ? slotState.displayName : juce::String ("No sample loaded");
}

// Builds one line joined by slashes, adding only what is known. The original path appears just for
// a missing sample.
juce::String SampleEditorBay::cartridgeFactsText() const
{
    juce::String facts = slotState.displayName.isNotEmpty() ? slotState.displayName : juce::String ("No sample");
    if (slotState.status == MirewhelpAudioProcessor::SampleSlotUIState::Missing && slotState.originalPath.isNotEmpty())
        facts << " / " << slotState.originalPath;
    // Both values must be positive, which also keeps the division below from a zero rate. 88200
    // samples at 44100 Hz in two channels add " / 44.1k / Stereo / 2.00s".
    if (slotState.lengthSamples > 0 && slotState.sourceSampleRate > 0.0)
    {
        facts << " / " << juce::String (slotState.sourceSampleRate / 1000.0, 1) << "k";
        facts << (slotState.numChannels > 1 ? " / Stereo" : " / Mono");
        facts << " / " << juce::String ((double)slotState.lengthSamples / slotState.sourceSampleRate, 2) << "s";
    }
    return facts;
}

void SampleEditorBay::drawIdentityCartridge (juce::Graphics& g, Rectangle<float> area)
{
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    const auto accent = active ? m.warmAccent : m.coolAccent;
    // Chooses between two alpha bytes by whether this bay is active, so the active and standby
    // looks share one drawing path.
    const auto pick = [this] (juce::uint8 whenActive, juce::uint8 otherwise) { return active ? whenActive : otherwise; };

    // The layout needs the upper edge of whichever switch button is higher. A button with empty
    // bounds is left out when the other has some, because its y says nothing about where the
    // switch is.
    float switchTop = (float)classicButton.getY();
    if (!grainButton.getBounds().isEmpty())
        switchTop = classicButton.getBounds().isEmpty() ? (float)grainButton.getY()
                                                         : (float)juce::jmin (classicButton.getY(), grainButton.getY());
    const auto layout = layoutCartridge (area, switchTop);
    const auto& r = layout.plate;
    const auto& Q = layout.content;
    const auto& B = layout.badge;
    // The corner cut is at most 10 pixels and shrinks with the plate, so that cuts on one side
    // cannot meet. A plate 30 wide and 100 high gets 7.5.
    const float cut = juce::jmin (0.25f * r.getWidth(), 0.45f * r.getHeight(), 10.0f);
    const auto plate = SamplerStyle::chamferedOutline (r, cut);

    // Plate: shadow, body, edges and the accent's top line.
    g.setColour (withAlphaByte (juce::Colours::black, light ? 0x29 : 0x94));
    // The shadow is the same outline moved down and filled first, so only its lower rim shows
    // clear of the body.
    g.fillPath (plate, juce::AffineTransform::translation (0.0f, 1.8f));
    juce::ColourGradient body;
    body.point1 = {r.getCentreX(), r.getY()};
    body.point2 = {r.getCentreX(), r.getBottom()};
    if (light)
    {
        body.addColour (0.0, withAlphaByte (m.lightPanelHigh, pick (0xFA, 0xEB)));
        body.addColour (0.55, withAlphaByte (m.lightWellTop, 0x9E));
        body.addColour (1.0, withAlphaByte (m.lightPanelLow, 0xFA));
    }
    else
    {
        body.addColour (0.0, withAlphaByte (m.panelTop, pick (0xC7, 0x8F)));
        body.addColour (0.46, withAlphaByte (m.panelBody, 0xA8));
        body.addColour (0.82, withAlphaByte (m.panelLow, 0xF5));
        body.addColour (1.0, withAlphaByte (m.panelDeep, 0xFA));
    }
    g.setGradientFill (body);
    g.fillPath (plate);
    g.setColour (light ? withAlphaByte (m.lightEdge, 0x38) : withAlphaByte (juce::Colours::white, 0x0A));
    g.strokePath (plate, juce::PathStrokeType (0.9f));
    g.setColour (withAlphaByte (accent, pick (0x2E, 0x12)));
    g.strokePath (plate, juce::PathStrokeType (1.0f));
    g.setColour (withAlphaByte (accent, pick (0x6B, 0x38)));
    g.drawLine (r.getX() + 11.0f, r.getY() + 1.0f, r.getRight() - 11.0f, r.getY() + 1.0f, 1.0f);

    // Badge: the slot's letter on a hexagon.
    const Rectangle<float> S (Q.getX() + 1.0f, Q.getY() + 1.0f, juce::jmax (0.0f, B.getWidth() - 2.0f),
                              juce::jmax (0.0f, B.getHeight() - 2.0f));
    const auto hexagon = cartridgeBadgeHexagon (S);
    g.setColour (withAlphaByte (juce::Colours::black, light ? 0x2E : 0x85));
    g.fillPath (hexagon, juce::AffineTransform::translation (0.0f, 1.5f));
    juce::ColourGradient badge;
    badge.point1 = {S.getCentreX(), S.getY()};
    badge.point2 = {S.getCentreX(), S.getBottom()};
    badge.addColour (0.0, withAlphaByte (light ? m.lightBadgeHigh : m.panelTop, light ? pick (0xC7, 0x8F) : pick (0x70, 0x38)));
    badge.addColour (0.62, withAlphaByte (accent, light ? pick (0x29, 0x12) : pick (0x1D, 0x0D)));
    badge.addColour (1.0, withAlphaByte (light ? m.lightBadgeLow : m.panelDeep, light ? 0xF5 : 0xEB));
    g.setGradientFill (badge);
    g.fillPath (hexagon);
    g.setColour (withAlphaByte (accent, pick (0x2E, 0x12)));
    g.strokePath (hexagon, juce::PathStrokeType (0.72f),
                  juce::AffineTransform::scale (0.76f, 0.76f, S.getCentreX(), S.getCentreY()));
    g.setColour (withAlphaByte (accent, pick (0xE0, 0x7A)));
    g.strokePath (hexagon, juce::PathStrokeType (active ? 1.35f : 1.05f));
    g.setColour (withAlphaByte (juce::Colours::white, pick (0x14, 0x09)));
    g.strokePath (hexagon, juce::PathStrokeType (0.55f), juce::AffineTransform::translation (0.45f, 0.45f));
    // The letter in full ink, on the badge's middle, where it stands: a mid tone in the light
    // shell, where the active accent is deepened until it reads.
    const auto under = light ? m.lightWellTop : m.panelBody;
    // The badge gradient is translucent, so its colours at 0.3 and 0.7 are laid over the panel
    // tone before the letter's contrast is judged. The size and weight given for the contrast
    // match the font set next, so change them together.
    g.setColour (OrluneUI::inkReaching (withAlphaByte (active ? m.warmAccentHot : SamplerStyle::text(), 0xFA),
                                        {under.overlaidWith (badge.getColourAtPosition (0.3)),
                                         under.overlaidWith (badge.getColourAtPosition (0.7))},
                                        OrluneUI::inkContrastFor (18.5f, true)));
    g.setFont (SamplerStyle::font (18.5f, true));
    g.drawText (slot == 2 ? "B" : "A", S, juce::Justification::centred, false);

    // Title, state lamp and state word.
    const Rectangle<float> T (Q.getX() + B.getWidth() + 4.0f, Q.getY(),
                              juce::jmax (0.0f, Q.getWidth() - B.getWidth() - 8.0f), juce::jmin (B.getHeight(), 20.0f));
    g.setColour (light ? m.lightPrimaryText : m.primaryText);
    g.setFont (SamplerStyle::font (16.0f, true));
    g.drawText (slot == 2 ? "OSC B" : "OSC A", T, juce::Justification::centredLeft, true);

    const float lampWidth = juce::jmin (T.getWidth(), 8.0f);
    const Rectangle<float> lampBox (T.getRight() - lampWidth, T.getBottom(), lampWidth, B.getHeight() - T.getHeight());
    // Centres a lamp 5 pixels across in its box. The discs that follow are offset from this point
    // and go from back to front: dark seat, halo, core, highlight.
    const juce::Point<float> p (lampBox.getX() + (lampWidth - 5.0f) / 2.0f, lampBox.getY() + (lampBox.getHeight() - 5.0f) / 2.0f);
    // Scales the alpha of the coloured discs and the highlight but not of the dark seat, so a
    // standby lamp looks unlit rather than absent.
    const float lamp = active ? 1.0f : 0.36f;
    g.setColour (withAlphaByte (juce::Colours::black, 0x85));
    g.fillEllipse (p.x - 1.8f, p.y - 1.0f, 8.6f, 8.6f);
    g.setColour (withAlphaAmount (accent, 0.18f * lamp));
    g.fillEllipse (p.x - 3.0f, p.y - 3.0f, 11.0f, 11.0f);
    g.setColour (withAlphaAmount (accent, 0.86f * lamp));
    g.fillEllipse (p.x, p.y, 5.0f, 5.0f);
    g.setColour (withAlphaAmount (juce::Colours::white, 0.22f * lamp));
    g.fillEllipse (p.x + 0.55f, p.y + 0.55f, 2.7f, 2.7f);

    const auto faint = light ? m.lightFaintText : m.faintText;
    // The light shell's pale warm accent vanishes on its panel: there the word takes the deep one.
    g.setColour (SamplerStyle::readableOnPanels (
        withAlphaByte (active ? (light ? m.coolAccent : m.warmAccentHot) : faint, pick (0xD1, 0x85)), 9.5f, true));
    g.setFont (SamplerStyle::font (9.5f, true));
    g.drawText (active ? "ACTIVE" : "STANDBY",
                Rectangle<float> (T.getX(), T.getBottom(), juce::jmax (0.0f, T.getWidth() - lampWidth),
                                  juce::jmax (0.0f, juce::jmin (B.getHeight() - T.getHeight(), 14.0f))),
                juce::Justification::centredLeft, true);

    // Mode line, status chip, name and facts.
    g.setColour (SamplerStyle::readableOnPanels (withAlphaByte (m.coolAccent, 0xC7), 9.5f, true));
    // Drawn in the 9.5 bold font still set from the state word. Setting another font in between
    // would change this line too.
    g.drawText (isGrainStoredApplicable() ? "SAMPLE / GRAINFIELD" : "SAMPLE BAY", layout.modeLine, juce::Justification::centredLeft, true);
    const auto chip = cartridgeChipFor (slotState.status, m);
    SamplerStyle::drawStatusChip (g, layout.chip, chip.label, chip.colour, chip.active);

    const bool empty = slotState.status == MirewhelpAudioProcessor::SampleSlotUIState::Empty;
    g.setColour (withAlphaByte (SamplerStyle::text(), empty ? 0xA6 : 0xC7));
    g.setFont (SamplerStyle::font (11.0f, true));
    g.drawFittedText (cartridgeNameText(), layout.name, juce::Justification::topLeft, 2, 0.82f);
    // The facts read on the plate's body, lighter or darker (its gradient's middle and low end).
    const auto factsInk = light ? OrluneUI::inkReaching (faint, {m.lightWellTop, m.lightPanelLow, m.lightWellBottom}, OrluneUI::inkContrastFor (11.0f, false))
                                : OrluneUI::inkReaching (faint, {m.panelBody, m.panelLow}, OrluneUI::inkContrastFor (11.0f, false));
    g.setColour (factsInk);
    g.setFont (SamplerStyle::font (10.0f, false));
    g.drawFittedText (cartridgeFactsText(), layout.facts, juce::Justification::topLeft, 2, 0.78f);

    // Peak thumbnail.
    const auto& K = layout.thumbnail;
    if (K.isEmpty())
        return;
    // The chamber is drawn before the peaks are fetched, so a slot without peaks still shows an
    // empty well.
    SamplerStyle::drawInsetChamber (g, K, accent, active, 4.0f);
    peakCache.snapshotPeaksForWidth (layout.thumbnailPeakWidth, thumbnailPeaks);
    if (thumbnailPeaks.empty())
        return;
    g.setColour (withAlphaByte (m.coolAccent, pick (0x94, 0x52)));
    const float count = (float)thumbnailPeaks.size();
    for (size_t i = 0; i < thumbnailPeaks.size(); ++i)
    {
        const auto& bin = thumbnailPeaks[i];
        // Merges both channels into one column by taking the higher maximum and the lower minimum.
        const float top = juce::jmax (bin.leftMax, bin.rightMax), low = juce::jmin (bin.leftMin, bin.rightMin);
        // A full-scale peak reaches 0.38 of the height from the centre, so the trace fills at most
        // 76 percent of the chamber for samples within plus or minus 1. In a chamber 16 high, a
        // peak of 1 rises 6.08 pixels.
        const float yTop = K.getCentreY() - top * 0.38f * K.getHeight();
        const float yBottom = K.getCentreY() - low * 0.38f * K.getHeight();
        // A bin without extent, such as silence, draws nothing.
        if (yTop < yBottom)
            g.fillRect (Rectangle<float> (std::round (K.getX() + ((float)i / count) * K.getWidth()), yTop, 1.0f,
                                          yBottom - yTop));
    }
}
