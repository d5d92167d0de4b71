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

// Each bar's label (none for the macros, whose labels are made from their numbers and
// names) and colour, in the order of the inspector's rows.
struct InspectorRowFace
{
    const char* label;
    juce::Colour colour;
};
constexpr size_t firstInspectorMacroRow = 13;
const InspectorRowFace inspectorRowFaces[PerformancePagePanel::functionInspectorRowCount] = {
    {"morph01", inspectorCyan}, {"energy01", inspectorOrange}, {"texture01", inspectorCyan}, {"space01", inspectorCyan},
    {"flow01", inspectorOrange}, {"chaos01", inspectorOrange}, {"exposure01", inspectorWhite}, {"bloom01", inspectorWhite},
    {"shimmer01", inspectorCyan}, {"glintEnergy01", inspectorOrange}, {"pulseEnergy01", inspectorOrange},
    {"stereoWidth01", inspectorCyan}, {"depth01", inspectorCyan},
    {nullptr, inspectorOrange}, {nullptr, inspectorCyan}, {nullptr, inspectorOrange}, {nullptr, inspectorCyan},
    {nullptr, inspectorOrange}, {nullptr, inspectorCyan}, {nullptr, inspectorOrange}, {nullptr, inspectorCyan},
    {"amplitude", inspectorOrange}, {"cutoff", inspectorCyan}, {"resonance", inspectorCyan}, {"warp", inspectorCyan},
    {"mutate", inspectorCyan}, {"unisonSpread", inspectorCyan}, {"parallaxWidth", inspectorCyan},
    {"modWheel", inspectorWhite},
    {"transient", inspectorOrange}, {"fmActivity", inspectorOrange}, {"warpActivity", inspectorOrange},
    {"mutateActivity", inspectorOrange}, {"rerareraGate", inspectorOrange}, {"rerareraEvent", inspectorOrange},
    {"noteAttackBurst", inspectorOrange}, {"flowDrive", inspectorCyan},
};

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

std::array<float, PerformancePagePanel::functionInspectorRowCount> PerformancePagePanel::functionInspectorValues() const
{
    // The renderer publishes one copy of these per drawn frame; the rows of one paint come
    // from the same copy.
    const auto scene = renderEngine.copySceneReadout();
    const auto& look = scene.look;
    const auto& audio = scene.audio;
    std::array<float, functionInspectorRowCount> values{
        look.morph, look.energy, look.texture, look.space, look.flow, look.chaos, scene.exposure, scene.bloomStrength,
        look.shimmer, look.glintEnergy, look.pulseEnergy, look.overlaySpread, look.overlayDepth,
        // 13..20: the macros, below.
        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
        audio.amplitude, audio.cutoff, audio.resonance, audio.warp, audio.mutate, audio.unisonSpread,
        audio.parallaxWidth, audio.modWheel,
        audio.transient, audio.fmActivity, audio.warpActivity, audio.mutateActivity, audio.rerareraGate,
        audio.rerareraEvent,
        std::max (0.32f * audio.amplitude, scene.attackEnvelope), scene.motionEnergy};
    for (size_t i = 0; i < 8; ++i)
        values[firstInspectorMacroRow + i] = macroValues[i] != nullptr ? macroValues[i]->load() : 0.0f;
    for (auto& v : values)
        v = limitedToUnit (v);
    return values;
}

std::array<PerformancePagePanel::FunctionInspectorRow, PerformancePagePanel::functionInspectorRowCount>
    PerformancePagePanel::functionInspectorRows() const
{
    const auto values = functionInspectorValues();
    std::array<FunctionInspectorRow, functionInspectorRowCount> rows;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& face = inspectorRowFaces[i];
        const int macro = (int)i - (int)firstInspectorMacroRow;
        rows[i] = {face.label != nullptr ? juce::String (face.label)
                                         : "M" + juce::String (macro + 1) + " " + fallbackMacroName (macro),
                   values[i], face.colour};
    }
    return rows;
}

void PerformancePagePanel::markFunctionInspectorIfChanged()
{
    if (! functionInspectorVisible)
        return;
    const auto values = functionInspectorValues();
    if (values == paintedInspectorValues)
        return;
    paintedInspectorValues = values;
    dirtyChrome.add (functionInspectorBounds ((float)getWidth()).getSmallestIntegerContainer());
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
