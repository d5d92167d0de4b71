// The performance page's function inspector: a read-only column of bars with the values the
// scene is driven by (the renderer's visual functions, the macros, the key telemetry and the
// two derived drives).

#include "ui/performance/PerformancePagePanel.h"

#include <cmath>

namespace
{
// drawFunctionInspector sorts its bars by comparing a row's colour with the orange and the cyan
// and treats any other colour as white, so a fourth colour here would be painted white until the
// paths there grow with it.
const juce::Colour inspectorCyan (0xff14c7e6);
const juce::Colour inspectorOrange (0xffff6b14);
const juce::Colour inspectorWhite (0xffffffff);

constexpr float inspectorTop = 24.0f, inspectorWidth = 380.0f;
// The content is inset 14 at the sides and 12 at the top and bottom: a 16 px title and a gap
// of 6, five section headers of 18 and 37 rows of 13 make 593.
constexpr float inspectorContentHeight = 593.0f;
// A row's height counts towards inspectorContentHeight, and the cached number images are made this
// tall as well. Rows that no longer fit the content height are laid out with no height, and both
// paint passes skip them.
constexpr float inspectorRowHeight = 13.0f;

// Alpha runs from 0 to 255, so 0xe6 (230) is about 90 per cent. The cast picks the byte overload
// of withAlpha; the other overload takes a float from 0 to 1, and a plain int would be ambiguous
// between them.
juce::Colour inspectorAlpha (juce::Colour colour, int alpha)
{
    return colour.withAlpha ((juce::uint8)alpha);
}

float limitedToUnit (float value)
{
    // jlimit alone would let a NaN through. It would then differ from itself in every comparison
    // of markFunctionInspectorIfChanged, and drawFunctionInspector could not turn it into a valid
    // image index.
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

// Each bar's label (none for the macros, whose labels are made from their numbers and
// names) and colour, in the order of the inspector's rows.
struct InspectorRowFace
{
    const char* label;
    juce::Colour colour;
};
// A row's index less 13 is its macro's index from 0 to 7, so rows 13 to 20 are labelled M1 to M8.
// It equals the row count of the first section and has to move with it.
constexpr size_t firstInspectorMacroRow = 13;
// Rows are matched by position alone: entry i here, value i in functionInspectorValues and the
// i-th rectangle of the layout belong together. A new row therefore goes into the same place in
// all of them, and a null label marks a macro row.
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
    // The last argument turns the ellipsis off, so text too wide for its area is not shortened to
    // dots.
    g.drawText (text, area, juce::Justification::centredLeft, false);
}

// Takes `amount` from the top of what is left (never more than is left).
juce::Rectangle<float> takeTop (juce::Rectangle<float>& content, float amount)
{
    return content.removeFromTop (std::min (amount, content.getHeight()));
}

// Where everything sits: the title, the five section titles and the rows, each taking its
// height from the top of what is left of the content.
struct InspectorLayout
{
    juce::Rectangle<float> title;
    std::array<juce::Rectangle<float>, 5> sections;
    std::array<juce::Rectangle<float>, PerformancePagePanel::functionInspectorRowCount> rows;
};

// The row counts add up to 13 + 8 + 8 + 6 + 2 = 37. inspectorLayoutFor writes one rectangle for
// each of them without a bounds check, so their sum must not pass functionInspectorRowCount.
struct InspectorSection
{
    const char* title;
    size_t rows;
};
const InspectorSection inspectorSections[5] = {{"VISUAL FUNCTION FRAME", 13}, {"MACROS (APVTS)", 8},
                                               {"KEY TELEMETRY (slow)", 8}, {"KEY TELEMETRY (fast)", 6},
                                               {"DERIVED (Pass 2)", 2}};

// Works down the panel with takeTop, which shrinks `content` each time, so the order of the calls
// is the order on screen. With the panel's top at 24 the content starts at 36, the title fills 36
// to 52, the first section title 62 to 74, and the first row 76 to 89.
InspectorLayout inspectorLayoutFor (juce::Rectangle<float> panel)
{
    InspectorLayout layout;
    auto content = juce::Rectangle<float> (panel.getX() + 14.0f, panel.getY() + 12.0f, inspectorWidth - 28.0f,
                                           inspectorContentHeight);
    layout.title = takeTop (content, 16.0f);
    takeTop (content, 6.0f);
    // Runs on across the sections instead of restarting, which is what gives the rows the same
    // numbering as the faces and the values.
    size_t row = 0;
    for (size_t s = 0; s < layout.sections.size(); ++s)
    {
        takeTop (content, 4.0f);
        layout.sections[s] = takeTop (content, 12.0f);
        takeTop (content, 2.0f);
        for (size_t i = 0; i < inspectorSections[s].rows; ++i)
            layout.rows[row++] = takeTop (content, inspectorRowHeight);
    }
    return layout;
}

// A row's three parts: its label (the first 130 px), its track (the rest but 44 px, 2.5 in
// from the top and bottom) and its number (the last 38 px).
juce::Rectangle<float> labelOf (juce::Rectangle<float> row)
{
    return row.withWidth (std::min (row.getWidth(), 130.0f));
}
juce::Rectangle<float> trackOf (juce::Rectangle<float> row)
{
    // In a row 352 wide and 13 high the label takes 130, the track 352 - 130 - 44 = 178 by 8, and
    // the number the last 38, leaving 6 between track and number. The limits keep the track from
    // getting a negative size.
    const auto rest = row.withTrimmedLeft (labelOf (row).getWidth());
    return {rest.getX(), rest.getY() + 2.5f, std::max (rest.getWidth() - 44.0f, 0.0f), std::max (rest.getHeight() - 5.0f, 0.0f)};
}
juce::Rectangle<float> numberOf (juce::Rectangle<float> row)
{
    return {row.getRight() - 38.0f, row.getY(), 38.0f, row.getHeight()};
}

// What does not change between paints: the body, the titles, the labels and the empty tracks.
void paintInspectorStill (juce::Graphics& g, juce::Rectangle<float> panel, const InspectorLayout& layout)
{
    g.setColour (inspectorAlpha (juce::Colour (0xff050709), 0xe6));
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (inspectorAlpha (inspectorCyan, 0x52));
    // A line of 1 px is drawn half to each side of its path; moving the path in by half a pixel
    // keeps the outline inside the panel.
    g.drawRoundedRectangle (panel.reduced (0.5f), 8.0f, 1.0f);
    drawInspectorText (g, "FUNCTION INSPECTOR  (I to hide)", layout.title, inspectorAlpha (inspectorOrange, 0xe0), 11.5f,
                       true);
    for (size_t s = 0; s < layout.sections.size(); ++s)
        drawInspectorText (g, inspectorSections[s].title, layout.sections[s], inspectorAlpha (inspectorCyan, 0xd9), 9.5f,
                           true);
    for (size_t i = 0; i < layout.rows.size(); ++i)
    {
        const auto row = layout.rows[i];
        if (row.getHeight() <= 0.0f)
            continue;
        const auto& face = inspectorRowFaces[i];
        const int macro = (int)i - (int)firstInspectorMacroRow;
        // drawFunctionInspector keys this picture by a constant and the panel's rectangle only.
        // Text that could change while the panel stays put would need to be part of that key.
        drawInspectorText (g,
                           face.label != nullptr ? juce::String (face.label)
                                                 : "M" + juce::String (macro + 1) + " "
                                                       + PerformancePagePanel::fallbackMacroName (macro),
                           labelOf (row), inspectorAlpha (inspectorWhite, 0xc7), 10.0f, false);
        g.setColour (inspectorAlpha (juce::Colours::black, 0x73));
        g.fillRoundedRectangle (trackOf (row), 2.0f);
    }
}
} // namespace

juce::Rectangle<float> PerformancePagePanel::functionInspectorBounds (float width) noexcept
{
    // The right edge stays 24 px inside the page: at a width of 1000, x is 952 + 24 - 380 = 596
    // and the panel ends at 976. On a page narrower than 404 x turns negative and the panel's left
    // part lies outside. The extra 24 of height are the insets above and below the content.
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
    // The order follows inspectorRowFaces. The last two are derived: the attack burst is the
    // larger of 0.32 times the amplitude and the envelope, so an amplitude of 0.5 holds it at 0.16
    // or more even after the envelope has died away.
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
    // Fills the eight zeros left in the list above. A macro without a parameter pointer reads 0.
    for (size_t i = 0; i < 8; ++i)
        values[firstInspectorMacroRow + i] = macroValues[i] != nullptr ? macroValues[i]->load() : 0.0f;
    // Comes after the macros are filled in so that they are limited too. Everything that leaves
    // this method is finite and from 0 to 1, which drawFunctionInspector relies on for bar widths
    // and image indices.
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
        // Builds a macro's label just as paintInspectorStill does; the two have to stay alike for
        // these rows to describe what is painted.
        rows[i] = {face.label != nullptr ? juce::String (face.label)
                                         : "M" + juce::String (macro + 1) + " " + fallbackMacroName (macro),
                   values[i], face.colour};
    }
    return rows;
}

void PerformancePagePanel::markFunctionInspectorIfChanged()
{
    // While the inspector is hidden nothing is stored either, so the first comparison after it is
    // shown again is with the values last marked. If those are equal, this method marks nothing.
    if (! functionInspectorVisible)
        return;
    const auto values = functionInspectorValues();
    if (values == paintedInspectorValues)
        return;
    paintedInspectorValues = values;
    // The bounds are floats; the smallest integer container rounds outwards so that no edge pixel
    // is left out of the repaint.
    dirtyChrome.add (functionInspectorBounds ((float)getWidth()).getSmallestIntegerContainer());
}

void PerformancePagePanel::drawFunctionInspector (juce::Graphics& g)
{
    const auto panel = functionInspectorBounds ((float)getWidth());
    const auto layout = inspectorLayoutFor (panel);
    // The still picture depends on the panel's rectangle alone, so that is what the key holds
    // beside a fixed number. The area is 1 px larger than the panel, to leave room around its
    // edge.
    OrluneUI::LayerKey key;
    key.add (std::uint32_t{2}).add (panel);
    overlayPanelLayers.draw (g, key, panel.expanded (1.0f),
                             [&] (juce::Graphics& layer) { paintInspectorStill (layer, panel, layout); });

    // The bars, one fill per colour, and the numbers, each a hundredth drawn once.
    const auto values = functionInspectorValues();
    juce::Path bars[3];
    const auto scale = juce::jlimit (1.0f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    // The number images are made in physical pixels, so a new scale makes all of them the wrong
    // size and they are dropped together.
    if (scale != inspectorNumberScale)
    {
        for (auto& image : inspectorNumberImages)
            image = {};
        inspectorNumberScale = scale;
    }
    for (size_t i = 0; i < layout.rows.size(); ++i)
    {
        const auto row = layout.rows[i];
        if (row.getHeight() <= 0.0f)
            continue;
        const auto v = values[i];
        if (v > 0.0f)
        {
            const auto track = trackOf (row);
            const auto colour = inspectorRowFaces[i].colour;
            // Path 0 is orange, 1 cyan and 2 the rest, the same order as barColours below. A bar
            // at 0 adds nothing, so a path can stay empty.
            bars[colour == inspectorOrange ? 0 : (colour == inspectorCyan ? 1 : 2)].addRoundedRectangle (
                track.withWidth (track.getWidth() * v), 2.0f);
        }
        // v is from 0 to 1, so the index is from 0 to 100: 0.456 gives 46 and the text "0.46". The
        // image array needs 101 places for that.
        const auto hundredths = (int)std::lround (v * 100.0f);
        auto& image = inspectorNumberImages[(size_t)hundredths];
        const auto number = numberOf (row);
        if (! image.isValid())
        {
            // Sized in physical pixels and rounded up: 38 by 13 at a scale of 2 makes 76 by 26.
            // The transform below lets the text be drawn in page units all the same.
            image = juce::Image (juce::Image::ARGB, (int)std::ceil (number.getWidth() * scale),
                                 (int)std::ceil (inspectorRowHeight * scale), true);
            juce::Graphics numberImage (image);
            numberImage.addTransform (juce::AffineTransform::scale (scale));
            drawInspectorText (numberImage, juce::String ((double)hundredths / 100.0, 2),
                               {0.0f, 0.0f, number.getWidth(), inspectorRowHeight}, inspectorAlpha (inspectorWhite, 0xbf),
                               10.0f, false);
        }
        // The scale is undone first and the position added after it, so the position itself is not
        // scaled and an image pixel lands on one physical pixel.
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (number.getX(), number.getY()));
    }
    const juce::Colour barColours[3] = {inspectorOrange, inspectorCyan, inspectorWhite};
    for (size_t c = 0; c < 3; ++c)
        if (! bars[c].isEmpty())
        {
            g.setColour (inspectorAlpha (barColours[c], 0xd9));
            g.fillPath (bars[c]);
        }
}
