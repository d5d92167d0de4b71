// The performance page's function inspector: a read-only column of bars with the values the
// scene is driven by (the renderer's visual functions, the macros, the key telemetry and the
// two derived drives).

#include "ui/performance/PerformancePagePanel.h"

#include <cmath>

namespace
{
const juce::Colour inspectorCyan (0xff14c7e6);
const juce::Colour inspectorOrange (0xffff6b14);
const juce::Colour inspectorWhite (0xffffffff);

constexpr float inspectorTop = 24.0f, inspectorWidth = 380.0f;
// The content is inset 14 at the sides and 12 at the top and bottom: a 16 px title and a gap
// of 6, five section headers of 18 and 37 rows of 13 make 593.
constexpr float inspectorContentHeight = 593.0f;
constexpr float inspectorRowHeight = 13.0f;

juce::Colour inspectorAlpha (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8)alpha);
}

float limitedToUnit (float value)
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

void drawInspectorText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour,
                        float size, bool bold)
{
    g.setColour (colour);
    g.setFont (juce::Font (size, bold ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, area, juce::Justification::centredLeft, false);
}

// Takes `amount` from the top of what is left (never more than is left).
juce::Rectangle<float> takeTop (juce::Rectangle<float>& content, float amount)
{
    return content.removeFromTop (std::min (amount, content.getHeight()));
}

void drawInspectorSection (juce::Graphics& g, juce::Rectangle<float>& content, const char* title)
{
    takeTop (content, 4.0f);
    drawInspectorText (g, title, takeTop (content, 12.0f), inspectorAlpha (inspectorCyan, 0xd9), 9.5f, true);
    takeTop (content, 2.0f);
}

void drawInspectorRow (juce::Graphics& g, juce::Rectangle<float>& content,
                       const PerformancePagePanel::FunctionInspectorRow& row)
{
    auto area = takeTop (content, inspectorRowHeight);
    if (area.getHeight() <= 0.0f)
        return;
    const auto label = area.removeFromLeft (std::min (area.getWidth(), 130.0f));
    drawInspectorText (g, row.label, label, inspectorAlpha (inspectorWhite, 0xc7), 10.0f, false);

    const auto trackWidth = std::max (area.getWidth() - 44.0f, 0.0f);
    const juce::Rectangle<float> track (area.getX(), area.getY() + 2.5f, trackWidth, std::max (area.getHeight() - 5.0f, 0.0f));
    g.setColour (inspectorAlpha (juce::Colours::black, 0x73));
    g.fillRoundedRectangle (track, 2.0f);
    const auto v = limitedToUnit (row.value);
    if (v > 0.0f)
    {
        g.setColour (inspectorAlpha (row.colour, 0xd9));
        g.fillRoundedRectangle (track.withWidth (track.getWidth() * v), 2.0f);
    }
    const juce::Rectangle<float> value (area.getRight() - 38.0f, area.getY(), 38.0f, area.getHeight());
    drawInspectorText (g, juce::String (v, 2), value, inspectorAlpha (inspectorWhite, 0xbf), 10.0f, false);
}
} // namespace

juce::Rectangle<float> PerformancePagePanel::functionInspectorBounds (float width) noexcept
{
    return {std::max (width - 48.0f, 0.0f) + 24.0f - inspectorWidth, inspectorTop, inspectorWidth,
            inspectorContentHeight + 24.0f};
}

std::array<PerformancePagePanel::FunctionInspectorRow, PerformancePagePanel::functionInspectorRowCount>
    PerformancePagePanel::functionInspectorRows() const
{
    // The renderer publishes one copy of these per drawn frame; rows of one paint come from
    // the same copy.
    const auto scene = renderEngine.copySceneReadout();
    const auto& look = scene.look;
    const auto& audio = scene.audio;
    const auto cyan = inspectorCyan, orange = inspectorOrange, white = inspectorWhite;

    std::array<FunctionInspectorRow, functionInspectorRowCount> rows;
    size_t next = 0;
    const auto add = [&rows, &next] (juce::String label, float value, juce::Colour colour)
    { rows[next++] = {std::move (label), limitedToUnit (value), colour}; };

    add ("morph01", look.morph, cyan);
    add ("energy01", look.energy, orange);
    add ("texture01", look.texture, cyan);
    add ("space01", look.space, cyan);
    add ("flow01", look.flow, orange);
    add ("chaos01", look.chaos, orange);
    add ("exposure01", scene.exposure, white);
    add ("bloom01", scene.bloomStrength, white);
    add ("shimmer01", look.shimmer, cyan);
    add ("glintEnergy01", look.glintEnergy, orange);
    add ("pulseEnergy01", look.pulseEnergy, orange);
    add ("stereoWidth01", look.overlaySpread, cyan);
    add ("depth01", look.overlayDepth, cyan);

    for (int i = 0; i < 8; ++i)
    {
        const auto* raw = macroValues[(size_t)i];
        add ("M" + juce::String (i + 1) + " " + fallbackMacroName (i), raw != nullptr ? raw->load() : 0.0f,
             i % 2 == 0 ? orange : cyan);
    }

    add ("amplitude", audio.amplitude, orange);
    add ("cutoff", audio.cutoff, cyan);
    add ("resonance", audio.resonance, cyan);
    add ("warp", audio.warp, cyan);
    add ("mutate", audio.mutate, cyan);
    add ("unisonSpread", audio.unisonSpread, cyan);
    add ("parallaxWidth", audio.parallaxWidth, cyan);
    add ("modWheel", audio.modWheel, white);

    add ("transient", audio.transient, orange);
    add ("fmActivity", audio.fmActivity, orange);
    add ("warpActivity", audio.warpActivity, orange);
    add ("mutateActivity", audio.mutateActivity, orange);
    add ("rerareraGate", audio.rerareraGate, orange);
    add ("rerareraEvent", audio.rerareraEvent, orange);

    add ("noteAttackBurst", std::max (0.32f * audio.amplitude, scene.attackEnvelope), orange);
    add ("flowDrive", scene.motionEnergy, cyan);
    jassert (next == rows.size());
    return rows;
}

void PerformancePagePanel::drawFunctionInspector (juce::Graphics& g)
{
    const auto panel = functionInspectorBounds ((float)getWidth());
    g.setColour (inspectorAlpha (juce::Colour (0xff050709), 0xe6));
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (inspectorAlpha (inspectorCyan, 0x52));
    g.drawRoundedRectangle (panel.reduced (0.5f), 8.0f, 1.0f);

    auto content = juce::Rectangle<float> (panel.getX() + 14.0f, panel.getY() + 12.0f, inspectorWidth - 28.0f,
                                           inspectorContentHeight);
    drawInspectorText (g, "FUNCTION INSPECTOR  (I to hide)", takeTop (content, 16.0f),
                       inspectorAlpha (inspectorOrange, 0xe0), 11.5f, true);
    takeTop (content, 6.0f);

    const auto rows = functionInspectorRows();
    struct Section
    {
        const char* title;
        size_t rows;
    };
    size_t row = 0;
    for (const auto& section : {Section{"VISUAL FUNCTION FRAME", 13}, Section{"MACROS (APVTS)", 8},
                                Section{"KEY TELEMETRY (slow)", 8}, Section{"KEY TELEMETRY (fast)", 6},
                                Section{"DERIVED (Pass 2)", 2}})
    {
        drawInspectorSection (g, content, section.title);
        for (size_t i = 0; i < section.rows; ++i)
            drawInspectorRow (g, content, rows[row++]);
    }
}
