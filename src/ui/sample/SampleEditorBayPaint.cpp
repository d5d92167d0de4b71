/*
 * Paints one sample slot's bay in layers. paint draws the shell, then the chassis, the identity
 * cartridge and the wells in that order, so later layers cover earlier ones. JUCE runs
 * paintOverChildren after the child components have painted, which puts a second grain pass on top
 * of them. Both passes get their rectangles from collectTextureBands, which yields bands only
 * while the slot's status is Empty or Missing. The style is synced once, at the top of paint; the
 * other methods here read the shared material as they find it.
 */
#include "ui/sample/SampleEditorBay.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/sample/SamplerStyle.h"

using juce::Rectangle;
using OrluneUI::withAlphaAmount;
using OrluneUI::withAlphaByte;

namespace
{
// The bay's chassis: an octagon inset 4 px, its corners cut by at most 13.
juce::Path bayChassisPath (float w, float h)
{
    const float iw = juce::jmax (0.0f, w - 8.0f), ih = juce::jmax (0.0f, h - 8.0f);
    // The two caps keep opposite cuts on one side from meeting. A wide bay 28 px high has ih 20
    // and cut 9, which leaves 2 px of straight edge; at 100 px high ih is 92 and the 13 px limit
    // applies.
    const float cut = juce::jmin (0.25f * iw, 0.45f * ih, 13.0f);
    return SamplerStyle::chamferedOutline ({4.0f, 4.0f, iw, ih}, cut);
}

// A band's height from the gap it fills.
float bayBandHeight (int gap) noexcept
{
    // Works out to gap - 6, never below 0: a band starts 3 px below the area above it and ends 3
    // px before the next. A 20 px gap gives 14; 6 px or less gives 0, which collectTextureBands
    // then drops.
    return (float)juce::jmax (juce::jmax (gap - 4, 0) - 2, 0);
}
} // namespace

// Fills bands from index 0 and returns how many were written; entries from the count on are left
// untouched, so callers must stop there. The overlay adds up to four bands and the base pass up to
// six, which is exactly the array's size: a seventh would be written past its end.
int SampleEditorBay::collectTextureBands (bool overChildren, std::array<TextureBand, 6>& bands) const
{
    using Status = MirewhelpAudioProcessor::SampleSlotUIState;
    if (slotState.status != Status::Empty && slotState.status != Status::Missing)
        return 0;

    const auto& M = mainArea;
    const auto& E = editorArea;
    const auto& O = overviewArea;
    const auto& R = railArea;
    int count = 0;
    const auto add = [&bands, &count] (Rectangle<float> area, float strength, float minWidth, float minHeight)
    {
        if (area.getWidth() >= minWidth && area.getHeight() >= minHeight)
            bands[(size_t)count++] = {area, strength};
    };

    if (overChildren)
    {
        const float x = (float)M.getX() + 1.0f, w = (float)M.getWidth() - 2.0f;
        const auto overlay = [&] (int y, int height, float strength)
        { add ({x, (float)y, w, (float)juce::jmax (0, height)}, strength, 14.0f, 8.0f); };
        // The top overlay is its gap less 4 px, so a 12 px gap just reaches the 8 px minimum and
        // an 11 px gap gives no band. The next two lose 6 px and need a gap of 14.
        overlay (M.getY() + 1, juce::jmax (juce::jmax (E.getY() - M.getY() - 2, 0) - 2, 0), 0.62f);
        overlay (E.getBottom() + 3, juce::jmax (juce::jmax (O.getY() - E.getBottom() - 4, 0) - 2, 0), 0.86f);
        overlay (O.getBottom() + 3, juce::jmax (juce::jmax (R.getY() - O.getBottom() - 4, 0) - 2, 0), 0.82f);
        overlay (R.getBottom() + 3, juce::jmax (M.getBottom() - R.getBottom() - 2, 0), 0.58f);
        return count;
    }

    // The base pass is dimmer in a bay that isn't selected: the top band gets 0.92 x 0.72 = 0.66
    // when active and 0.66 x 0.72 = 0.48 otherwise. The overlay's strengths don't depend on the
    // selection.
    const float f = active ? 0.92f : 0.66f;
    const float bw = (float)M.getWidth() - 6.0f;
    const float sideHeight = (float)juce::jmax (0, E.getHeight() - 2);
    const auto full = [&] (float x, float y, float w, float h, float factor)
    { add ({x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h)}, f * factor, 10.0f, 10.0f); };
    full ((float)M.getX() + 3.0f, (float)M.getY() + 3.0f, bw, bayBandHeight (E.getY() - M.getY()), 0.72f);
    // The side bands also lose 6 px of their gap, so 16 px beside the editor area is the least
    // that gets one.
    full ((float)M.getX() + 3.0f, (float)E.getY() + 1.0f, (float)juce::jmax (E.getX() - M.getX() - 4, 0) - 2.0f,
          sideHeight, 0.62f);
    full ((float)E.getRight() + 3.0f, (float)E.getY() + 1.0f,
          (float)juce::jmax (M.getRight() - E.getRight() - 4, 0) - 2.0f, sideHeight, 0.62f);
    if (bw >= 10.0f)
    {
        full ((float)M.getX() + 3.0f, (float)E.getBottom() + 3.0f, bw, bayBandHeight (O.getY() - E.getBottom()), 0.86f);
        full ((float)M.getX() + 3.0f, (float)O.getBottom() + 3.0f, bw, bayBandHeight (R.getY() - O.getBottom()), 0.82f);
        full ((float)M.getX() + 3.0f, (float)R.getBottom() + 3.0f, bw, bayBandHeight (M.getBottom() - R.getBottom()),
              0.52f);
    }
    return count;
}

void SampleEditorBay::paint (juce::Graphics& g)
{
    SamplerStyle::syncFromComponent (*this);
    const auto& m = SamplerStyle::material();
    const auto accent = active ? m.warmAccent : m.coolAccent;
    const float w = (float)getWidth(), h = (float)getHeight();
    const auto positive = [] (float v) { return juce::jmax (0.0f, v); };

    // Shell, the selected bay's wash and top line, the outline.
    const float strength = active ? 0.98f : 0.78f;
    SamplerStyle::fillHardwarePanel (g, {1.0f, 1.0f, positive (w - 2.0f), positive (h - 2.0f)}, 12.0f, strength);
    if (active)
    {
        g.setColour (withAlphaByte (accent, 12));
        g.fillRoundedRectangle ({3.0f, 3.0f, positive (w - 6.0f), positive (h - 6.0f)}, 10.0f);
        g.setColour (withAlphaByte (accent, 110));
        g.drawLine (13.0f, 2.5f, w - 13.0f, 2.5f, 1.15f);
    }
    g.setColour (withAlphaAmount (accent, strength * (active ? 0.18f : 0.055f)));
    g.drawRoundedRectangle ({1.75f, 1.75f, positive (w - 3.5f), positive (h - 3.5f)}, 12.0f, active ? 1.0f : 0.75f);

    // The chassis starts 4 px in, so the shell and its outline stay visible as a rim around it.
    paintChassis (g, accent);

    if (identityArea.getWidth() > 0 && identityArea.getHeight() > 0)
        drawIdentityCartridge (g, identityArea.toFloat());
    paintWells (g, accent);
}

void SampleEditorBay::paintChassis (juce::Graphics& g, juce::Colour accent)
{
    const auto& m = SamplerStyle::material();
    const float w = (float)getWidth(), h = (float)getHeight();
    const auto chassis = bayChassisPath (w, h);
    const auto bounds = Rectangle<float> (4.0f, 4.0f, juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, h - 8.0f));

    juce::ColourGradient gradient;
    gradient.point1 = {bounds.getCentreX(), bounds.getY()};
    gradient.point2 = {bounds.getCentreX(), bounds.getBottom()};
    if (SamplerStyle::lightShell())
    {
        gradient.addColour (0.0, withAlphaByte (m.lightPanelHigh, active ? 245 : 224));
        gradient.addColour (0.58, withAlphaByte (m.lightWellTop, 214));
        gradient.addColour (1.0, withAlphaByte (m.lightPanelLow, 250));
        g.setGradientFill (gradient);
        g.fillPath (chassis);
        g.setColour (withAlphaByte (m.lightEdge, active ? 76 : 46));
        g.strokePath (chassis, juce::PathStrokeType (0.9f));
    }
    else
    {
        gradient.addColour (0.0, withAlphaByte (m.panelBody, active ? 189 : 138));
        gradient.addColour (0.58, withAlphaByte (m.panelLow, 224));
        gradient.addColour (1.0, withAlphaByte (m.panelDeep, 245));
        g.setGradientFill (gradient);
        g.fillPath (chassis);
    }

    std::array<TextureBand, 6> bands;
    if (const int count = collectTextureBands (false, bands); count > 0)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // Bands are plain rectangles; the clip keeps them out of the chassis's cut corners. The
        // saved state ends with this block, so the fill and line below aren't clipped.
        g.reduceClipRegion (chassis);
        for (int i = 0; i < count; ++i)
            SamplerStyle::drawSilkGrainHexTexture (g, bands[(size_t)i].area, accent, bands[(size_t)i].strength, 14.0f);
    }

    if (active)
    {
        g.setColour (withAlphaByte (accent, 14));
        g.fillPath (chassis);
        g.setColour (withAlphaByte (accent, 128));
        g.drawLine (15.0f, 2.5f, w - 15.0f, 2.5f, 1.2f);
    }
}

void SampleEditorBay::paintWells (juce::Graphics& g, juce::Colour accent)
{
    const auto& m = SamplerStyle::material();
    if (!editorArea.isEmpty())
    {
        const auto K = editorArea.expanded (1).toFloat();
        SamplerStyle::drawInsetChamber (g, K, accent, active, 7.0f);
        g.setColour (withAlphaByte (m.coolAccent, active ? 13 : 7));
        if (K.getHeight() > 18.0f)
            for (int i = 1; i <= 9; ++i)
                g.fillRect (Rectangle<float> ((float)juce::roundToInt (K.getX() + K.getWidth() * (float)i / 10.0f),
                                              K.getY() + 9.0f, 1.0f, K.getHeight() - 18.0f));
        g.setColour (withAlphaByte (juce::Colours::white, 6));
        for (const float at : {0.25f, 0.5f, 0.75f})
        {
            const float y = K.getY() + K.getHeight() * at;
            g.drawLine (K.getX() + 8.0f, y, K.getRight() - 8.0f, y, 1.0f);
        }
    }

    if (!overviewArea.isEmpty())
    {
        const auto O = overviewArea.toFloat();
        SamplerStyle::drawInsetChamber (g, {O.getX(), O.getY() - 1.0f, O.getWidth(), O.getHeight() + 2.0f}, accent,
                                        active, 5.0f);
    }

    if (!railArea.isEmpty())
    {
        const auto R = railArea.toFloat();
        const Rectangle<float> P (R.getX() + 0.5f, R.getY() + 0.5f, juce::jmax (0.0f, R.getWidth() - 1.0f),
                                  juce::jmax (0.0f, R.getHeight() - 1.0f));
        SamplerStyle::fillHardwarePanel (g, P, 8.0f, 0.66f);
        g.setColour (withAlphaByte (accent, 9));
        g.drawRoundedRectangle (P.reduced (0.75f), 8.0f, 0.75f);
        g.setColour (withAlphaByte (juce::Colours::black, 56));
        g.fillRoundedRectangle (P.reduced (6.0f, 4.0f), 6.0f);
        g.setColour (withAlphaByte (accent, active ? 31 : 14));
        g.drawLine (P.getX() + 7.0f, P.getY() + 1.0f, P.getRight() - 7.0f, P.getY() + 1.0f, 1.0f);
    }
}

void SampleEditorBay::paintOverChildren (juce::Graphics& g)
{
    std::array<TextureBand, 6> bands;
    const int count = collectTextureBands (true, bands);
    if (count == 0)
        return;
    // The cool accent is used whether or not the bay is selected, unlike the base pass, which
    // takes the accent that paint chose.
    const auto& m = SamplerStyle::material();
    for (int i = 0; i < count; ++i)
        SamplerStyle::drawSilkGrainHexTexture (g, bands[(size_t)i].area, m.coolAccent, bands[(size_t)i].strength, 13.0f);
}
