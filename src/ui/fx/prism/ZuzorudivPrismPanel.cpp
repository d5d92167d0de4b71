/*
 * Builds one lane's card: two constant tables describe the knobs, and a single index ties a table
 * row to its knob, attachment and caption. Parameter values travel through the slider attachments,
 * while spectral data goes the other way, from the lane's module through the timer into the
 * display, and ends there. The expandedView flag steers both layoutControls and paint. Layout has
 * to run before paint for the painted frame to fit, because paint takes that frame from the
 * display's current bounds.
 */
#include "ui/fx/prism/ZuzorudivPrismPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/fx/SpectralPrism.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/fx/shared/CardKnobs.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/prism/PrismSpectralVisualizer.h"
#include "ui/fx/shared/RackColours.h"
#include "ui/panels/ModulatableKnob.h"

namespace Zuzorudiv
{
namespace
{
namespace prism_card
{
// The palette is fully opaque; translucent tints are made where they are used, with withAlpha.
// There the alpha is cast to juce::uint8 because withAlpha also has a float overload taking 0 to
// 1, and a bare int would be ambiguous between the two.
const juce::Colour kCyan (0xff6ae7ff);
const juce::Colour kCyanHot (0xffb7f8ff);
const juce::Colour kPlate (0xff071219);
const juce::Colour kPlate2 (0xff0d1c25);
const juce::Colour kFrame (0xff162c36);

// Pixels of vertical drag that carry a knob through its whole range; a larger value makes the
// knobs finer and slower.
constexpr int kDragSensitivity = 190;

// The name is the caption too.
constexpr CardKnobSpec kKnobs[ZuzorudivPrismPanel::numKnobs] = {
    {"PRISM_FOCUS", "Focus", "Focus", 175},    {"PRISM_SPAN", "Span", "Span", 176},
    {"PRISM_WARP", "Warp", "Warp", 177},       {"PRISM_DIFFUSE", "Diffuse", "Diffuse", 178},
    {"PRISM_MEMORY", "Memory", "Memory", 179}, {"PRISM_TILT", "Tilt", "Tilt", 180},
    {"PRISM_SPLIT", "Split", "Split", 181},    {"PRISM_MIX", "Mix", "Mix", 182},
};

// How each knob shows, in the order of kKnobs.
struct KnobView
{
    // True for indices 0, 2 and 7, the same three that the compact branch of layoutControls
    // places. The two must change together: a knob marked here but not placed there would be
    // visible with whatever bounds it had before.
    bool compact;        // shown in the compact view too
    bool showValuePopup; // JUCE's value popup in the Legacy readout mode
};
constexpr KnobView kKnobViews[ZuzorudivPrismPanel::numKnobs] = {
    {true, true},   {false, false}, {true, true},   {false, false},
    {false, false}, {false, false}, {false, false}, {true, true},
};
} // namespace prism_card
} // namespace

ZuzorudivPrismPanel::ZuzorudivPrismPanel (MirewhelpAudioProcessorEditor& owner, MirewhelpAudioProcessor& audioProcessor,
                                          juce::AudioProcessorValueTreeState& tree, int moduleLane)
    : ZuzorudivFXModuleBase (owner, "PRISM", "Prism", moduleLane)
    , processor (audioProcessor)
    , parameters (tree)
{
    titleLabel.setTooltip ("PRISM spectral texturing. Focus chooses where the transformation lives, Warp reshapes the "
                           "band, and Mix places it in the chain.");

    // The display has to exist before the first layout, paint or timer tick, since all three
    // dereference it without a check.
    visualizer = std::make_unique<PrismSpectralVisualizer>();
    visualizer->setExpanded (false);
    // Clicks over the display fall through to the panel behind it.
    visualizer->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*visualizer);

    sectionLabel.setText ("SPECTRAL FIELD", juce::dontSendNotification);
    sectionLabel.setJustificationType (juce::Justification::centredLeft);
    sectionLabel.setColour (juce::Label::textColourId, prism_card::kCyanHot.withAlpha ((juce::uint8)0xeb));
    sectionLabel.setFont (OrluneFonts::bold (10.0f));
    sectionLabel.setInterceptsMouseClicks (false, false);
    sectionLabel.setTooltip ("Compact mode shows the active spectral band and processed bloom. Expanded mode adds "
                             "separate input/output traces, warp contour, and stereo split energy.");
    addAndMakeVisible (sectionLabel);

    // Added after the display and the label, so knobs and captions lie in front of them where
    // bounds overlap.
    for (int i = 0; i < numKnobs; ++i)
        createModKnob (i);

    startTimer (timerIntervalMs);
    updateControlVisibility();
}

ZuzorudivPrismPanel::~ZuzorudivPrismPanel()
{
    // Stopped before the members go: the timer base outlives them during destruction, and a tick
    // in between would reach a display that no longer exists.
    stopTimer();
}

void ZuzorudivPrismPanel::createModKnob (int index)
{
    using namespace prism_card;
    const auto& spec = kKnobs[index];
    const auto id = getResolvedParamID (spec.parameterId);
    // Lanes count from 0 in code and from 1 in text, so lane 0 gives the name "Prism 1 · Focus".
    // The separator is written as UTF-8 bytes and decoded explicitly, because a plain char literal
    // is not read as UTF-8 by juce::String.
    const juce::String laneNumber (lane + 1);
    auto& knob = knobs[(size_t)index];
    knob = std::make_unique<ModulatableKnob> (editor, spec.destination, lane, id,
                                              "Prism " + laneNumber + juce::String::fromUTF8 (" \xc2\xb7 ") + spec.name,
                                              0);
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob->setMouseDragSensitivity (kDragSensitivity);
    knob->setLegacyValuePopup ({kKnobViews[index].showValuePopup, true, this});
    knob->setColour (juce::Slider::rotarySliderFillColourId, kCyan.withAlpha ((juce::uint8)0xbf));
    knob->setColour (juce::Slider::rotarySliderOutlineColourId, kFrame.withAlpha ((juce::uint8)0xf2));
    knob->setColour (juce::Slider::thumbColourId, kCyanHot.withAlpha ((juce::uint8)0xf0));
    knob->setTooltip (juce::String (spec.name) + " modulation target for PRISM lane " + laneNumber + ".");
    addAndMakeVisible (*knob);
    // Uses the same resolved id as the knob, so both address one parameter. The attachment sets
    // the slider's range and current value as it is built, and it refers to the slider for its
    // whole life; attachments are therefore declared after knobs in the class, which destroys them
    // first.
    attachments[(size_t)index] =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id, *knob);

    auto& caption = captions[(size_t)index];
    caption.setText (juce::String (spec.caption).toUpperCase(), juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8)0xc2));
    caption.setFont (OrluneFonts::bold (10.0f));
    caption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (caption);
}

void ZuzorudivPrismPanel::updateControlVisibility()
{
    for (int i = 0; i < numKnobs; ++i)
    {
        // Visibility depends on the view alone. A knob that lacks room stays visible but gets
        // empty bounds from placeCell, so it returns by itself once a later layout finds space.
        const bool shown = prism_card::kKnobViews[i].compact || expandedView;
        knobs[(size_t)i]->setVisible (shown);
        captions[(size_t)i].setVisible (shown);
    }
}

void ZuzorudivPrismPanel::placeCell (int index, int x, int y, int width, int rowHeight, int captionHeight, bool fits)
{
    auto& knob = *knobs[(size_t)index];
    auto& caption = captions[(size_t)index];
    if (!fits)
    {
        // Empty bounds also replace those of an earlier, larger layout, which would otherwise
        // linger at the old position.
        knob.setBounds ({});
        caption.setBounds ({});
        return;
    }
    // The caption takes its height from the bottom of the row and the knob keeps the rest. Callers
    // clamp captionHeight to rowHeight, so this never goes negative.
    const int knobHeight = rowHeight - captionHeight;
    knob.setBounds (x, y, width, knobHeight);
    caption.setBounds (x, y + knobHeight, width, captionHeight);
}

void ZuzorudivPrismPanel::layoutControls()
{
    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, 28);
    const int body = h - header - 12;
    // Without room under the header everything keeps its earlier state, including the label text
    // and visibility. With the full 28 px header, the height must exceed 40 px to get past this.
    if (body <= 0 || w - 16 <= 0)
        return;

    visualizer->setExpanded (expandedView);
    sectionLabel.setText (expandedView ? "PRISM SPECTRUM" : "SPECTRAL FIELD", juce::dontSendNotification);
    updateControlVisibility();

    const int inner = juce::jmax (w - 28, 0);
    const int labelRoom = juce::jmax (w - 16, 10);

    if (expandedView)
    {
        // The display block takes 62% of the body. At a height of 402 the body is 362 and the
        // block 224, which leaves 134 for the knobs: a first row of 67 at y 260 and a second of 65
        // at y 328, ending 9 px above the bottom edge.
        const int display = juce::jmin (body, juce::roundToInt (body * 0.62));
        const int a = juce::jmax (display - 6, 0);
        const int labelH = juce::jmin (a, 18);
        sectionLabel.setBounds (13, header + 9, juce::jmin (labelRoom, 148) - 10, labelH);
        visualizer->setBounds (14, header + labelH + 9, inner, juce::jmax (a - labelH, 0));

        const int rest = juce::jmax (body - display - 4, 0);
        const int row1H = juce::jmin (rest, juce::roundToInt (rest * 0.5));
        // Goes negative when little height is left, for example -2 at rest 0; the rowH test below
        // then empties that row's cells.
        const int row2H = rest - row1H - 2;
        const int rowY[] = {header + display + 8, header + display + row1H + 9};
        const int rowH[] = {row1H, row2H};

        const int c0 = inner / 4;
        const int c1 = juce::jmin (inner - c0, c0);
        const int c2 = juce::jmin (inner - c0 - c1, c0);
        // The last column absorbs the remainder of the division: an inner width of 274 gives 68,
        // 68, 68 and 70.
        const int c3 = inner - c0 - c1 - c2;
        const int columnW[] = {c0, c1, c2, c3};
        const int columnX[] = {17, 17 + c0, 17 + c0 + c1, 17 + c0 + c1 + c2};
        for (int index = 0; index < numKnobs; ++index)
        {
            const int row = index / 4, column = index % 4;
            // Cells are 6 px narrower than their column, so 7 is the least that leaves a width of
            // 1. For column 0, inner >= 28 states the same limit, as 28 / 4 is 7.
            const bool fits = rowH[row] > 0 && (column == 0 ? inner >= 28 : columnW[column] >= 7);
            placeCell (index, columnX[column], rowY[row], columnW[column] - 6, rowH[row], juce::jmin (rowH[row], 16),
                       fits);
        }
        return;
    }

    // Compact example at 300 by 240: body 200, display block 112, label 18, so the display spans y
    // 56 to 142. The knob row starts at y 148 and is 84 high, 69 for the knob and 15 for the
    // caption.
    const int display = juce::jmin (body, juce::roundToInt (body * 0.56));
    const int a = juce::jmax (display - 8, 0);
    const int labelH = juce::jmin (a, 18);
    sectionLabel.setBounds (13, header + 10, juce::jmin (labelRoom, 134) - 10, labelH);
    visualizer->setBounds (14, header + labelH + 10, inner, juce::jmax (a - labelH, 0));

    const int rowRaw = body - display - 4;
    const int rowH = juce::jmax (rowRaw, 0);
    const int rowY = header + display + 8;
    const int c0 = inner / 3;
    const int c1 = juce::jmin (inner - c0, c0);
    const int c2 = inner - c0 - c1;
    const int captionH = juce::jmin (rowH, 15);
    // Indices 0, 2 and 7 are Focus, Warp and Mix. An inner width of 272 gives columns of 90, 90
    // and 92, hence cells of 82, 82 and 84; the minimum of 9 px per column keeps at least 1 px
    // after the 8 px gap. The other five knobs keep old bounds, which is harmless while they are
    // hidden.
    placeCell (0, 18, rowY, c0 - 8, rowH, captionH, rowRaw > 0 && inner >= 27);
    placeCell (2, c0 + 18, rowY, c1 - 8, rowH, captionH, rowRaw > 0 && c1 >= 9);
    placeCell (7, c0 + c1 + 18, rowY, c2 - 8, rowH, captionH, rowRaw > 0 && c2 >= 9);
}

void ZuzorudivPrismPanel::paint (juce::Graphics& g)
{
    using namespace prism_card;
    ZuzorudivFXModuleBase::paint (g);

    const float w = (float)getWidth(), h = (float)getHeight();
    if (w - 2.0f <= 0.0f || h - 2.0f <= 0.0f)
        return;
    const float header = juce::jmin (h, 28.0f);
    const auto& materials = getActiveThemeMaterials();
    const bool light = isLightRack (materials);
    // A margin around the display, so the frame shows outside it: compact bounds of 14, 56, 272 by
    // 86 become 10, 50, 280 by 98.
    const auto well = visualizer->getBounds().toFloat().expanded (expandedView ? 5.0f : 4.0f,
                                                                   expandedView ? 8.0f : 6.0f);

    // The key must hold every varying value the drawing lambda depends on, or the cached image
    // goes stale. The header height is left out because it follows from h.
    OrluneUI::LayerKey key;
    key.add (w).add (h).add ((std::uint32_t)(light ? 1 : 0)).add ((std::uint32_t)(expandedView ? 1 : 0)).add (well);
    if (light)
    {
        // Theme colours count only in the light look; the dark plate uses fixed colours.
        const auto rack = rackColoursFor (materials);
        key.add (rack[0]).add (rack[1]).add (rack[3]).add (rackHairlineFor (materials));
    }
    plate.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer)
    {
        if (light)
        {
            paintLightModuleBodyShell (layer,
                                       {7.0f, header + 5.0f, juce::jmax (w - 16.0f, 0.0f) + 2.0f,
                                        juce::jmax (h - header - 12.0f, 0.0f) + 2.0f},
                                       kCyanHot, false);
            // Leaves the lambda only, with the light shell as the whole layer.
            return;
        }
        const float iw = juce::jmax (w - 5.6f, 0.0f), ih = juce::jmax (h - 5.6f, 0.0f);
        const float cx = 2.8f + iw / 2.0f;
        layer.setGradientFill (
            juce::ColourGradient (juce::Colour (0xff07151b), 1.0f, 1.0f, juce::Colour (0xff03090d), w - 1.0f, h - 1.0f, false));
        layer.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 8.5f);
        layer.setGradientFill (juce::ColourGradient (kPlate2.withAlpha ((juce::uint8)0xfa), cx, 2.8f,
                                                     kPlate.withAlpha ((juce::uint8)0xfc), cx, 2.8f + ih, false));
        layer.fillRoundedRectangle (2.8f, 2.8f, iw, ih, 7.4f);

        const float glowH = juce::jmin (ih, expandedView ? 43.0f : 39.0f);
        layer.setGradientFill (juce::ColourGradient (kCyan.withAlpha ((juce::uint8)0x1a), cx, 2.8f,
                                                     juce::Colours::transparentBlack, cx, 2.8f + glowH, false));
        layer.fillRoundedRectangle (2.8f, 2.8f, iw, glowH, 7.0f);

        const float lw = juce::jmax (w - 22.0f, 0.0f);
        // A radial gradient centred on the rule's left end: clear there, at full tint from the
        // middle onwards.
        layer.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8)0), 11.0f, 29.0f,
                                                     kCyan.withAlpha ((juce::uint8)0x2e), 11.0f + lw / 2.0f, 29.0f, true));
        layer.fillRect (11.0f, 29.0f, lw, 1.0f);

        const float bw = juce::jmax (juce::jmax (w - 16.0f, 0.0f) - 4.0f, 0.0f);
        const float bh = juce::jmax (juce::jmax (h - header - 12.0f, 0.0f) - 4.0f, 0.0f);
        if (bw > 0.0f && bh > 0.0f)
        {
            // The lower glow starts 55% down the inner body. At 300 by 240, bh is 196, so it runs
            // from y 143.8 to 232.
            const float y0 = header + 8.0f + 0.55f * bh;
            const float lowH = juce::jmax (header + 8.0f + bh - y0, 0.0f);
            layer.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 10.0f, y0,
                                                         kCyan.withAlpha ((juce::uint8)(expandedView ? 0x1a : 0x12)),
                                                         10.0f + bw / 2.0f, y0 + lowH, false));
            layer.fillRect (10.0f, y0, bw, lowH);
        }

        layer.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x0a));
        layer.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 8.5f, 1.0f);
        layer.setColour (kFrame.withAlpha ((juce::uint8)0xd1));
        layer.drawRoundedRectangle (3.0f, 3.0f, juce::jmax (w - 6.0f, 0.0f), juce::jmax (h - 6.0f, 0.0f), 7.5f, 1.0f);

        if (well.getWidth() <= 0.0f || well.getHeight() <= 0.0f)
            return;
        layer.setGradientFill (juce::ColourGradient (kCyanHot.withAlpha ((juce::uint8)(expandedView ? 0x16 : 0x12)),
                                                     well.getCentreX(), well.getY(), juce::Colours::transparentBlack,
                                                     well.getCentreX(), well.getBottom(), false));
        const float corner = expandedView ? 11.0f : 9.0f;
        layer.fillRoundedRectangle (well, corner);
        layer.setColour (kCyan.withAlpha ((juce::uint8)(expandedView ? 0x2e : 0x26)));
        layer.drawRoundedRectangle (well, corner, 1.0f);
    });
}

void ZuzorudivPrismPanel::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    // Polled on each visible tick, so the display follows the button within about one timer
    // interval.
    visualizer->setBypassed (bypassButton.getToggleState());
    // The newest waiting snapshot: offered every 64 samples, the ring is always full, and
    // the oldest would show the sound of about 100 ms ago.
    if (auto* prism = findLaneModule<SpectralPrism> (processor.getZuzorudivEngine(), lane))
        while (prism->getSnapshots().readOldest ([this] (const SpectralPrismSnapshot& slot)
                                                 { visualizer->setTarget (slot); }))
        {
        }
}
} // namespace Zuzorudiv
