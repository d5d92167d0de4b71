// The open advanced dock: its header and six sections, painted in one pass from the dock's
// slot, its copies of the slot state and sample, seven parameter values and the clock.

#include "ui/sample/SampleAdvancedDock.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using juce::Colour;
using juce::Rectangle;
using OrluneUI::withAlphaByte;

namespace
{
const auto dockLeftJustified = juce::Justification::centredLeft;

// Negative sizes become zero while the position stays, so the fixed insets subtracted throughout
// this view give an empty box in a cramped area instead of an inverted one.
Rectangle<float> dockBox (float x, float y, float w, float h) noexcept
{
    return {x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h)};
}

// Takes up to `amount` from the left of `area` and returns it.
Rectangle<float> takeDockLeft (Rectangle<float>& area, float amount) noexcept
{
    return area.removeFromLeft (juce::jmin (amount, area.getWidth()));
}

// Status 0 and unknown numbers share the faint text colour, which is the one entry here that
// depends on the shell.
Colour dockStatusColour (int status)
{
    const auto& m = SamplerStyle::material();
    switch (status)
    {
    case 1:
        return m.warmAccentHot;
    case 2:
        return m.waveStroke;
    case 3:
        return m.warning;
    case 4:
        return m.danger;
    default:
        return SamplerStyle::lightShell() ? m.lightFaintText : m.faintText;
    }
}

// Seconds with three decimals below ten and two from ten on.
juce::String dockSecondsText (double seconds)
{
    // The number of decimals is chosen before rounding, so 9.9996 reads "10.000" while 10.0 reads
    // "10.00".
    return juce::String (seconds, seconds < 10.0 ? 3 : 2);
}

void drawDockText (juce::Graphics& g, const juce::String& text, Rectangle<float> area, float size, Colour colour,
               juce::Justification justification)
{
    // Font and colour stay set on g afterwards, so code that draws directly after a call here sets
    // its own. Text too long for the area is cut without an ellipsis.
    g.setFont (SamplerStyle::font (size, true));
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}
} // namespace

const std::atomic<float>* SampleAdvancedDock::slotParameter (const char* suffix) const
{
    // Slot 2 with "SAMPLE_START" asks for "OSC2_SAMPLE_START". An id the state doesn't know gives
    // null, so the callers test the pointer before they load.
    return state.getRawParameterValue ("OSC" + juce::String (slot) + "_" + suffix);
}

float SampleAdvancedDock::markerValue (const char* suffix, float fallback) const
{
    const auto* value = slotParameter (suffix);
    // The value is loaded once, so the number tested is the number returned even if the parameter
    // changes in between. The finite test comes before the clamp because a NaN passes through
    // comparisons unclamped; it gives the fallback instead.
    const float raw = value != nullptr ? value->load() : fallback;
    return std::isfinite (raw) ? juce::jlimit (0.0f, 1.0f, raw) : juce::jlimit (0.0f, 1.0f, fallback);
}

juce::String SampleAdvancedDock::markerTimeText (float position) const
{
    const auto facts = effectiveFacts();
    if (!facts.hasAudio)
        return "--";
    // The product is formed in double so that long samples keep their precision. Position 0.25 of
    // 96000 samples at 48000 Hz is 24000 samples, shown as "0.500 s".
    const double seconds =
        (double)juce::jlimit (0.0f, 1.0f, position) * (double)facts.length / facts.sampleRate;
    return seconds > 0.0 ? dockSecondsText (seconds) + " s" : juce::String ("0.000 s");
}

juce::String SampleAdvancedDock::fileText() const
{
    // The first name found wins: the slot's, then the asset's, then the last part of the original
    // path, and after those a phrase for the status.
    if (slotState.displayName.isNotEmpty())
        return slotState.displayName;
    if (currentAsset != nullptr && currentAsset->displayName.isNotEmpty())
        return currentAsset->displayName;
    if (slotState.originalPath.isNotEmpty())
    {
        const auto& path = slotState.originalPath;
        // Both separators count, whichever platform wrote the path. lastIndexOfChar gives -1 when
        // there is none, so a bare file name is kept whole from index 0; for "kits/kick.wav" the
        // cut is 4 and "kick.wav" remains.
        const int cut = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
        return path.substring (cut + 1);
    }
    switch ((int)slotState.status)
    {
    case 1:
        return "Loading...";
    case 2:
        return "Loaded sample";
    case 3:
        return "Missing sample";
    case 4:
        return "Sample error";
    default:
        return "No sample";
    }
}

juce::String SampleAdvancedDock::lengthText() const
{
    const auto facts = effectiveFacts();
    // Unlike markerTimeText this doesn't ask for hasAudio, so a slot that isn't loaded still shows
    // a length as long as length and rate are known. A rate of zero skips the division and ends in
    // "--"; 96000 samples at 48000 Hz read "96000 smp / 2.000 s".
    const double seconds = facts.sampleRate > 0.0 ? (double)facts.length / facts.sampleRate : 0.0;
    if (facts.length <= 0 || !(seconds > 0.0))
        return "--";
    return juce::String (facts.length) + " smp / " + dockSecondsText (seconds) + " s";
}

juce::String SampleAdvancedDock::formatText() const
{
    const auto facts = effectiveFacts();
    // Rate and channels are decided separately, so one can read "--" beside a known other. 44100
    // Hz with two channels gives "44.1 kHz / Stereo".
    const juce::String rate = facts.sampleRate > 0.0 ? juce::String (facts.sampleRate / 1000.0, 1) + " kHz" : "--";
    juce::String channels = "--";
    if (facts.channels == 1)
        channels = "Mono";
    else if (facts.channels == 2)
        channels = "Stereo";
    else if (facts.channels >= 3)
        channels = juce::String (facts.channels) + " ch";
    return rate + " / " + channels;
}

juce::String SampleAdvancedDock::gainText() const
{
    // A missing parameter and a non-finite value both read "--" rather than a made-up default.
    // crossfadeText and varianceText follow the same pattern with ranges of their own, 0 to 200 ms
    // and 0 to 1.
    const auto* value = slotParameter ("SAMPLE_GAIN");
    if (value == nullptr || !std::isfinite (value->load()))
        return "--";
    return juce::String ((double)juce::jlimit (0.0f, 2.0f, value->load()), 2) + "x";
}

juce::String SampleAdvancedDock::crossfadeText() const
{
    const auto* value = slotParameter ("SAMPLE_LOOP_XFADE_MS");
    if (value == nullptr || !std::isfinite (value->load()))
        return "--";
    // lround rounds halves away from zero, so 12.5 reads "13 ms".
    return juce::String ((int)std::lround (juce::jlimit (0.0f, 200.0f, value->load()))) + " ms";
}

juce::String SampleAdvancedDock::varianceText() const
{
    const auto* value = slotParameter ("SAMPLE_START_RANDOM");
    if (value == nullptr || !std::isfinite (value->load()))
        return "--";
    return juce::String ((double)juce::jlimit (0.0f, 1.0f, value->load()) * 100.0) + "%";
}

int SampleAdvancedDock::tracePointCount (float gridWidth) noexcept
{
    // The width is cut to whole pixels first. The steps meet without a jump, as 144 / 3 is 48, and
    // from 396 px on the count stays at 132. The grid of a 252 px dock is 200 wide and gets 66
    // points.
    const int width = (int)gridWidth;
    return width < 144 ? 48 : juce::jmin (width / 3, 132);
}

void SampleAdvancedDock::drawIndicatorLed (juce::Graphics& g, juce::Point<float> topLeft, float s)
{
    const auto led = SamplerStyle::material().warmAccentHot;
    const float x = topLeft.x, y = topLeft.y;
    // Painted from back to front: shadow, glow, body, highlight. The glow reaches 3 px beyond the
    // body on every side, so topLeft and s describe the body alone and the caller leaves room
    // around it.
    g.setColour (withAlphaByte (juce::Colours::black, 0x85));
    g.fillEllipse (x - 1.8f, y - 1.0f, s + 3.6f, s + 3.6f);
    g.setColour (withAlphaByte (led, 0x2E));
    g.fillEllipse (x - 3.0f, y - 3.0f, s + 6.0f, s + 6.0f);
    g.setColour (withAlphaByte (led, 0xDB));
    g.fillEllipse (x, y, s, s);
    g.setColour (withAlphaByte (juce::Colours::white, 0x38));
    g.fillEllipse (x + 0.11f * s, y + 0.11f * s, 0.54f * s, 0.54f * s);
}

void SampleAdvancedDock::drawSection (juce::Graphics& g, Rectangle<float> a, const juce::String& title)
{
    const auto& m = SamplerStyle::material();
    // The panel fill covers the whole area, so a section is drawn before its contents. The title
    // row takes the height from 4 to 18 px below the top, and callers start their contents at 18
    // or lower.
    SamplerStyle::fillHardwarePanel (g, dockBox (a.getX() + 0.5f, a.getY() + 0.5f, a.getWidth() - 1.0f,
                                                    a.getHeight() - 1.0f),
                                     8.0f, 0.62f);
    g.setColour (withAlphaByte (m.waveStroke, 0x09));
    g.drawRoundedRectangle (dockBox (a.getX() + 1.25f, a.getY() + 1.25f, a.getWidth() - 2.5f, a.getHeight() - 2.5f),
                            8.0f, 0.75f);

    const auto inner = dockBox (a.getX() + 10.0f, a.getY() + 4.0f, a.getWidth() - 20.0f, a.getHeight() - 8.0f);
    auto titleRow = inner.withHeight (juce::jmin (inner.getHeight(), 14.0f));
    const auto ledBox = takeDockLeft (titleRow, 7.0f);
    // Half of the 3.5 px LED is taken off the centre, because drawIndicatorLed expects the top
    // left corner.
    drawIndicatorLed (g, ledBox.getCentre() - juce::Point<float> (1.75f, 1.75f), 3.5f);
    takeDockLeft (titleRow, 4.0f);
    drawDockText (g, title.toUpperCase(), titleRow, 10.5f, withAlphaByte (m.warmAccentHot, 0xC2), dockLeftJustified);
}

void SampleAdvancedDock::drawValueRow (juce::Graphics& g, Rectangle<float> r, const juce::String& label,
                                       const juce::String& value, Colour colour)
{
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    // The pill is 1 px lower and 2 px shorter than its row, which leaves a 2 px gap between
    // stacked rows.
    const auto pill = dockBox (r.getX(), r.getY() + 1.0f, r.getWidth(), r.getHeight() - 2.0f);
    g.setColour (light ? withAlphaByte (m.lightPanelLow, 0xA8) : withAlphaByte (juce::Colours::black, 0x33));
    g.fillRoundedRectangle (pill, 4.0f);
    g.setColour (light ? withAlphaByte (m.lightEdge, 0x38) : withAlphaByte (juce::Colours::white, 0x08));
    g.drawRoundedRectangle (pill, 4.0f, 0.75f);

    // In a row 216 px wide the label gets 60 px starting at 5, and the value 136 px starting at 75
    // and ending at 211.
    const float c = juce::jmin (r.getWidth(), 70.0f);
    drawDockText (g, label, dockBox (pill.getX() + 5.0f, pill.getY(), c - 10.0f, pill.getHeight()), 9.5f,
              light ? withAlphaByte (m.lightFaintText, 0xCC) : m.faintText, dockLeftJustified);
    // A value wider than its column reaches left into the label column rather than losing
    // letters: both are right-aligned on the same edge, so a value that fits lands the same.
    const auto valueFont = SamplerStyle::font (11.0f, true);
    auto valueBox = dockBox (pill.getX() + c + 5.0f, pill.getY(), r.getWidth() - c - 10.0f, pill.getHeight());
    const float valueWidth = valueFont.getStringWidthFloat (value);
    // setLeft keeps the right edge and widens the box. In that 216 px row a value 160 px wide
    // starts at 51 instead of 75; the jmax stops it 5 px inside the pill, beyond which letters are
    // lost. The label is painted first, so a long value goes over it.
    if (valueWidth > valueBox.getWidth())
        valueBox.setLeft (juce::jmax (pill.getX() + 5.0f, valueBox.getRight() - valueWidth));
    drawDockText (g, value, valueBox, 11.0f, colour, juce::Justification::centredRight);
}

void SampleAdvancedDock::drawMarkerRow (juce::Graphics& g, Rectangle<float>& table, const juce::String& id,
                                        float value, const juce::String& name, Colour colour)
{
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    // The table comes by reference and loses 19 px per call, so the order of the calls is the
    // order on screen. Once it is used up, the next rows get no height.
    const auto row = table.removeFromTop (juce::jmin (table.getHeight(), 19.0f));
    auto box = dockBox (row.getX(), row.getY() + 1.0f, row.getWidth(), row.getHeight() - 2.0f);

    g.setColour (light ? withAlphaByte (m.lightPanelLow, 0x9E) : withAlphaByte (juce::Colours::black, 0x2E));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (light ? withAlphaByte (m.lightEdge, 0x29) : withAlphaByte (juce::Colours::white, 0x06));
    g.drawRoundedRectangle (box, 3.0f, 0.65f);

    const auto chipColumn = takeDockLeft (box, 23.0f);
    // The light shell gives every chip the same marker colour and ignores the row's own.
    SamplerStyle::drawStatusChip (g, dockBox (chipColumn.getX(), box.getY() + 2.0f, chipColumn.getWidth(),
                                                 box.getHeight() - 4.0f),
                                  id, light ? m.warmMarker : colour, true);

    // Without audio, when the time reads "--", the texts are dimmed to 0.48 of their alpha; pill
    // and chip keep their strength.
    const float k = effectiveFacts().hasAudio ? 1.0f : 0.48f;
    takeDockLeft (box, 5.0f);
    // Chip 23 and gap 5 make the 28 px of the header's ID column, and the 70 px here match its
    // TIME column. A change to one needs the other.
    const auto timeBox = takeDockLeft (box, 70.0f);
    drawDockText (g, markerTimeText (value), timeBox, 10.5f,
              (light ? m.lightPrimaryText : SamplerStyle::text()).withAlpha ((light ? 0.92f : 0.78f) * k),
              dockLeftJustified);
    drawDockText (g, name, box, 10.5f, (light ? m.lightFaintText : m.faintText).withAlpha ((light ? 0.76f : 0.70f) * k),
              dockLeftJustified);
}

void SampleAdvancedDock::drawMarkerTable (juce::Graphics& g, Rectangle<float> a)
{
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    drawSection (g, a, "MARKERS");

    // The section height of 134 leaves 90 px here: 14 for the header and 4 * 19 for the rows.
    // Another row needs 19 px more from resized.
    auto table = dockBox (a.getX() + 10.0f, a.getY() + 22.0f, a.getWidth() - 20.0f, a.getHeight() - 44.0f);
    auto headerRow = table.removeFromTop (juce::jmin (table.getHeight(), 14.0f));
    const auto headerInk = light ? withAlphaByte (m.lightFaintText, 0xC7) : withAlphaByte (m.faintText, 0xB8);
    drawDockText (g, "ID", takeDockLeft (headerRow, 28.0f), 9.0f, headerInk, dockLeftJustified);
    drawDockText (g, "TIME", takeDockLeft (headerRow, 70.0f), 9.0f, headerInk, dockLeftJustified);
    drawDockText (g, "TYPE", headerRow, 9.0f, headerInk, dockLeftJustified);

    // Start and end are read first because they serve as fallbacks for the loop markers: if the
    // loop parameters are missing, the loop spans the played range. The values are shown as
    // stored, so a loop start beyond the end is neither sorted nor clipped.
    const float start = markerValue ("SAMPLE_START", 0.0f);
    const float end = markerValue ("SAMPLE_END", 1.0f);
    drawMarkerRow (g, table, "S", start, "Start", m.warmAccentHot);
    drawMarkerRow (g, table, "L", markerValue ("SAMPLE_LOOP_START", start), "Loop Start", m.waveStroke);
    drawMarkerRow (g, table, "R", markerValue ("SAMPLE_LOOP_END", end), "Loop End", m.coolAccentHot);
    drawMarkerRow (g, table, "E", end, "End", m.statusWarm);
}

void SampleAdvancedDock::drawMeterBar (juce::Graphics& g, Rectangle<float> r, const juce::String& label, float value,
                                       Colour colour)
{
    const auto& m = SamplerStyle::material();
    const float labelWidth = juce::jmin (r.getWidth(), 28.0f);
    // The chamber is dark in both shells, so its texts take the dark surface's faint colour.
    drawDockText (g, label, {r.getX(), r.getY(), labelWidth, r.getHeight()}, 8.6f, withAlphaByte (m.faintText, 0xBD),
                  dockLeftJustified);

    // In an 18 px row the bar is 9 px high. At 96 px wide it has 68 px left after the label, so a
    // value of 0.5 fills 34 of them.
    const auto bar = dockBox (r.getX() + labelWidth, r.getY() + 4.5f, r.getWidth() - labelWidth,
                                 r.getHeight() - 9.0f);
    g.setColour (withAlphaByte (juce::Colours::black, 0x57));
    g.fillRoundedRectangle (bar, 2.0f);
    g.setColour (withAlphaByte (colour, 0x7A));
    g.fillRoundedRectangle (bar.withWidth (bar.getWidth() * juce::jlimit (0.0f, 1.0f, value)), 2.0f);
    g.setColour (withAlphaByte (colour, 0x40));
    g.drawRoundedRectangle (bar, 2.0f, 0.8f);
}

void SampleAdvancedDock::drawWaveAnalysis (juce::Graphics& g, Rectangle<float> a)
{
    // Too low an area gets no section panel at all, whereas the chamber test further down leaves
    // the titled panel standing empty.
    if (a.getHeight() < 64.0f)
        return;
    const auto& m = SamplerStyle::material();
    drawSection (g, a, "SIGNAL ANALYZER");

    const auto chamber = dockBox (a.getX() + 10.0f, a.getY() + 23.0f, a.getWidth() - 20.0f, a.getHeight() - 46.0f);
    if (chamber.getHeight() <= 18.0f || chamber.getWidth() <= 32.0f)
        return;
    const auto facts = effectiveFacts();
    SamplerStyle::drawInsetChamber (g, chamber, m.waveStroke, facts.hasAudio, 5.0f);

    const auto grid = dockBox (chamber.getX() + 8.0f, chamber.getY() + 7.0f, chamber.getWidth() - 16.0f,
                                  chamber.getHeight() - 14.0f);
    if (grid.getHeight() > 0.0f)
    {
        g.setColour (withAlphaByte (m.waveStroke, facts.hasTrace ? 0x0B : 0x06));
        for (int k = 1; k <= 5; ++k)
        {
            // Rounding puts the 1 px columns on whole pixels, which keeps them sharp at any grid
            // width.
            const float x = std::round (grid.getX() + grid.getWidth() * (float)k / 6.0f);
            g.fillRect (Rectangle<float> (x, grid.getY(), 1.0f, grid.getHeight()));
        }
    }
    g.setColour (withAlphaByte (juce::Colours::white, facts.hasTrace ? 0x08 : 0x05));
    for (int k = 1; k <= 3; ++k)
    {
        const float y = grid.getY() + grid.getHeight() * (float)k / 4.0f;
        g.drawLine (grid.getX(), y, grid.getRight(), y, 1.0f);
    }

    // Everything below reads currentAsset directly, so this return is also its null check.
    if (!facts.hasTrace)
    {
        g.setFont (SamplerStyle::font (10.5f, true));
        g.setColour (withAlphaByte (m.faintText, 0x80));
        g.drawFittedText ("LOAD SAMPLE FOR ENERGY TRACE", grid.toNearestInt(), juce::Justification::centred, 1, 0.88f);
        return;
    }

    // Meters come first, then the gap, and the trace gets what remains, never less than zero: a
    // grid 100 px high splits into 18, 5 and 77, one of 20 px into 18, 2 and 0.
    const float meterHeight = juce::jmin (grid.getHeight(), 18.0f);
    const float meterGap = juce::jmin (5.0f, grid.getHeight() - meterHeight);
    const float traceHeight = grid.getHeight() - meterHeight - meterGap;

    // A peak or RMS that isn't finite counts as silence, which keeps NaN out of the path
    // coordinates and the meter widths.
    const auto unitOrZero = [] (float v) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; };
    const float peak = unitOrZero (currentAsset->peak);
    const float rms = unitOrZero (currentAsset->rms);
    // The range is that of gainText, but a missing or non-finite gain counts as 1 here, since the
    // curve needs a number.
    const auto* gainValue = slotParameter ("SAMPLE_GAIN");
    const float gain = gainValue != nullptr && std::isfinite (gainValue->load())
                           ? juce::jlimit (0.0f, 2.0f, gainValue->load())
                           : 1.0f;
    // The clock is read afresh on each paint, so the curve and the scan line move on only when the
    // dock is repainted.
    const float t = (float)(juce::Time::getMillisecondCounterHiRes() * 0.001);

    // The curve is not the sample's waveform: it is synthesised from the asset's peak and RMS, the
    // gain and the clock. Peak 0.8, RMS 0.2 and gain 1 give 0.272 + 0.36 + 0.08 = 0.712, so amp is
    // about 0.351 of the trace height, or 27 px of 77. The lower limit of 0.1 keeps a silent
    // sample's curve from going flat.
    const float energy = juce::jlimit (0.1f, 1.0f, 0.34f * peak + 1.8f * rms + 0.08f * gain);
    const float phi = 0.72f * t;
    const float amp = (0.18f + 0.24f * energy) * traceHeight;
    const float cy = grid.getY() + traceHeight / 2.0f;
    const float f1 = 11.0f + 7.0f * rms;
    const float f3 = 5.2f + 2.4f * peak;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    const int n = tracePointCount (grid.getWidth());
    juce::Path trace;
    for (int i = 0; i < n; ++i)
    {
        const float u = n > 1 ? (float)i / (float)(n - 1) : 0.0f;
        const float x = grid.getX() + u * grid.getWidth();
        // The weights 0.18, 0.5 and 0.32 add up to 1 and the envelope stays between 0.16 and 1.
        // With amp at most 0.42 of the trace height, the curve keeps inside its strip around cy;
        // larger weights could push it into the meters. The third sine takes phi with a minus sign
        // and so drifts against the other two.
        const float wave = 0.18f * sinf (twoPi * (f1 * u + phi)) + 0.5f * sinf (twoPi * (2.15f * u + 0.28f * phi)) +
                           0.32f * sinf (twoPi * (f3 * u - 0.52f * phi));
        const float envelope = 0.58f + 0.42f * sinf (twoPi * (u + 0.12f * phi));
        const float y = cy - amp * wave * envelope;
        if (i == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }
    // The same path is stroked twice, first wide and faint as a glow, then thin and strong on top.
    g.setColour (withAlphaByte (m.coolAccentHot, 0x1A));
    g.strokePath (trace, juce::PathStrokeType (4.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (withAlphaByte (m.waveStroke, 0xB8));
    g.strokePath (trace, juce::PathStrokeType (1.45f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The line crosses the grid in about 5.3 s and fmod starts it again at the left: at t = 10 the
    // product 1.9 wraps to 0.9, which is 180 px into a 200 px grid. The LED below is shifted by
    // half its 4.5 px to sit centred on the line.
    const float sx = grid.getX() + grid.getWidth() * std::fmod (0.19f * t, 1.0f);
    g.setColour (withAlphaByte (m.warmAccentHot, 0x29));
    g.drawLine (sx, grid.getY(), sx, grid.getY() + traceHeight, 1.0f);
    drawIndicatorLed (g, {sx - 2.25f, grid.getY() - 0.25f}, 4.5f);

    // The meters take the strip that traceHeight left free at the bottom. On a 200 px grid PK gets
    // 96 px, the gap 8 and RMS the remaining 96.
    auto meters = grid.withTrimmedTop (grid.getHeight() - meterHeight);
    drawMeterBar (g, takeDockLeft (meters, 0.48f * grid.getWidth()), "PK", peak, m.waveStroke);
    takeDockLeft (meters, 8.0f);
    drawMeterBar (g, meters, "RMS", rms, m.warmAccentHot);
}

void SampleAdvancedDock::drawOpenDock (juce::Graphics& g)
{
    const auto& m = SamplerStyle::material();
    const bool light = SamplerStyle::lightShell();
    const float w = (float)getWidth(), h = (float)getHeight();
    const auto facts = effectiveFacts();
    const juce::String slotName = slot == 2 ? "OSC B" : "OSC A";

    // Background.
    SamplerStyle::fillHardwarePanel (g, dockBox (1.0f, 1.0f, w - 2.0f, h - 2.0f), 11.0f, 0.92f);
    g.setColour (withAlphaByte (m.warmAccentHot, 0x0C));
    g.fillRoundedRectangle (dockBox (3.0f, 3.0f, w - 6.0f, h - 6.0f), 9.0f);
    g.setColour (withAlphaByte (m.warmAccentHot, 0x67));
    g.drawLine (12.0f, 2.5f, w - 12.0f, 2.5f, 1.15f);
    g.setColour (withAlphaByte (m.warmAccentHot, 0x2A));
    g.drawRoundedRectangle (dockBox (1.75f, 1.75f, w - 3.5f, h - 3.5f), 11.0f, 1.0f);

    // Header: LED, title, active slot and status chip.
    const auto plate = headerArea.toFloat().reduced (1.0f);
    auto inner = dockBox (plate.getX() + 8.0f, plate.getY() + 4.0f, plate.getWidth() - 16.0f,
                             plate.getHeight() - 8.0f);
    // The title and the slot line give up 42 px on the right, but the status chip reaches further
    // left: in a 252 px dock their boxes end at x 159 and the chip starts at 131. The chip is
    // painted last and lies over the slot line's box, below the title.
    inner.removeFromRight (juce::jmin (42.0f, inner.getWidth()));
    const auto ledBox = takeDockLeft (inner, 10.0f);
    drawIndicatorLed (g, ledBox.getCentre() - juce::Point<float> (3.0f, 3.0f), 6.0f);
    takeDockLeft (inner, 7.0f);
    const auto titleBox = inner.withHeight (juce::jmin (inner.getHeight(), 20.0f));
    g.setFont (SamplerStyle::font (12.5f, true));
    g.setColour (light ? m.lightPrimaryText : m.primaryText);
    g.drawFittedText ("ADVANCED DOCK", titleBox.toNearestInt(), dockLeftJustified, 1, 0.9f);
    drawDockText (g, slotName + " ACTIVE", inner.withTrimmedTop (titleBox.getHeight()), 10.5f,
              withAlphaByte (m.warmAccentHot, 0xD6), dockLeftJustified);
    SamplerStyle::drawStatusChip (g, {plate.getRight() - 78.0f, plate.getBottom() - 18.0f, 72.0f, 15.0f},
                                  statusText(), dockStatusColour ((int)slotState.status), facts.hasAudio);

    // VIEW STATUS.
    {
        const auto a = viewStatusArea.toFloat();
        drawSection (g, a, "VIEW STATUS");
        auto content = dockBox (a.getX() + 10.0f, a.getY() + 18.0f, a.getWidth() - 20.0f, a.getHeight() - 36.0f);
        const auto chipRow = [&content] (Rectangle<float> column)
        { return dockBox (column.getX(), content.getY() + 1.0f, column.getWidth(), content.getHeight() - 2.0f); };
        // Both chips are constant and lit whatever the slot holds; they mirror no state. chipRow
        // takes its height from content, which takeDockLeft narrows without moving it vertically.
        SamplerStyle::drawStatusChip (g, chipRow (takeDockLeft (content, 104.0f)), "WAVEFORM", m.waveStroke, true);
        takeDockLeft (content, 6.0f);
        SamplerStyle::drawStatusChip (g, chipRow (takeDockLeft (content, 84.0f)), "READOUT", m.warmAccentHot, true);
    }

    // NAV READOUT.
    {
        const auto a = navReadoutArea.toFloat();
        drawSection (g, a, "NAV READOUT");
        // The row's text is fixed as well. The section height of 48 leaves 48 - 38 = 10 px, so the
        // limit of 18 only matters in a taller section.
        drawValueRow (g,
                      dockBox (a.getX() + 10.0f, a.getY() + 19.0f, a.getWidth() - 20.0f,
                                  juce::jmin (18.0f, a.getHeight() - 38.0f)),
                      "RANGE", "OVERVIEW RAIL", withAlphaByte (m.waveStroke, 0xC7));
    }

    // EDIT STATE.
    {
        const auto a = editStateArea.toFloat();
        drawSection (g, a, "EDIT STATE");
        const float W = juce::jmax (0.0f, a.getWidth() - 20.0f), H = juce::jmax (0.0f, a.getHeight() - 36.0f);
        // floor puts the second row on a whole pixel. A section 236 px wide gives W 216 and half
        // 108; the second row starts 8 px after the first and is 92 px wide, ending 8 px short of
        // the inner edge.
        const float half = std::floor (W / 2.0f);
        drawValueRow (g, dockBox (a.getX() + 10.0f, a.getY() + 19.0f, half, H - 2.0f), "SNAP ZERO",
                      snapToZero ? "ON" : "OFF",
                      snapToZero ? withAlphaByte (m.waveStroke, 0xD6) : (light ? m.lightFaintText : m.faintText));
        drawValueRow (g, dockBox (a.getX() + 10.0f + half + 8.0f, a.getY() + 19.0f, W - half - 16.0f, H - 2.0f),
                      "FOCUS", slotName, withAlphaByte (m.warmAccentHot, 0xDB));
    }

    drawMarkerTable (g, markersArea.toFloat());

    // INFO.
    {
        const auto a = infoArea.toFloat();
        drawSection (g, a, "INFO");
        // The section height of 142 leaves 98 px, exactly seven rows of 14. An eighth row would
        // get no height until resized gives the section more.
        auto rows = dockBox (a.getX() + 10.0f, a.getY() + 22.0f, a.getWidth() - 20.0f, a.getHeight() - 44.0f);
        const auto valueColour =
            light ? withAlphaByte (m.lightPrimaryText, 0xEB) : withAlphaByte (SamplerStyle::text(), 0xC7);
        const int status = (int)slotState.status;
        // A loaded sample shows its state in the ordinary value ink; other states take their
        // status colour, so they stand out from the rows around them.
        const auto stateColour =
            status == 2 ? valueColour : withAlphaByte (dockStatusColour (status), light ? 0xEB : 0xD6);
        // The lambda cuts its row from the shared rows rectangle, so moving a call below moves the
        // line on screen.
        const auto row = [&] (const juce::String& label, const juce::String& value, Colour colour)
        { drawValueRow (g, rows.removeFromTop (juce::jmin (rows.getHeight(), 14.0f)), label, value, colour); };
        row ("FILE", fileText(), valueColour);
        row ("STATE", statusText(), stateColour);
        row ("GAIN", gainText(), valueColour);
        row ("XFADE", crossfadeText(), valueColour);
        row ("VARIANCE", varianceText(), valueColour);
        row ("LENGTH", lengthText(), valueColour);
        row ("FORMAT", formatText(), valueColour);
    }

    drawWaveAnalysis (g, analyzerArea.toFloat());
}
