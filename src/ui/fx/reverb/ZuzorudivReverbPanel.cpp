/*
 * Builds the reverb card, lays it out for the expanded and compact views, and feeds its display
 * from the audio side. The constructor ties the controls to their parameters and starts a timer.
 * Each tick while the card shows drains the snapshot ring of the lane's reverb, reduces the newest
 * snapshot to one display frame, copies the knob and bypass state across and repaints the display.
 * The selected algorithm decides the captions and tooltips of three knobs, and the tooltip toggle
 * runs through the same update. Both layouts set visibility as well as bounds, since the two views
 * share one set of components.
 */
#include "ui/fx/reverb/ZuzorudivReverbPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/fx/reverb/OrluneReverb.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/fx/shared/CardKnobs.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/shared/RackColours.h"
#include "ui/fx/reverb/ReverbNebulaVisualizer.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
namespace reverb_card
{
// In the panel's knob order.
constexpr CardKnobSpec kKnobs[ZuzorudivReverbPanel::numKnobs] = {
    {"REVERB_SIZE", "Size", "SIZE", 140},
    {"REVERB_TONE", "Tone", "TONE", 142},
    {"REVERB_MIX", "Mix", "MIX", 141},
    {"REVERB_PRE_DELAY", "Pre Delay", "PRE", 143},
    {"REVERB_WIDTH", "Width", "WIDTH", 144},
    {"REVERB_LOW_DECAY", "Low Decay", "LOW D", 145},
    {"REVERB_CHARACTER", "Character", "CHAR", 146},
};

// The order is shared: an entry's index picks its row in kAlgorithmTexts, and its item id in the
// box is the index plus one.
constexpr const char* kAlgorithms[] = {"Legacy", "Event Horizon", "Prism", "Singularity"};

// Per algorithm: the size, tone and character captions (short enough for a 220 px card), then
// their tooltips.
constexpr const char* kAlgorithmTexts[4][6] = {
    {"Room", "Damping", "Color", "Classic room size (legacy reverb)", "High-frequency damping",
     "Extra color and density"},
    {"Size", "Tilt", "Warp", "FDN decay and size macro for Event Horizon",
     "Spectral tilt from dark to bright", "Warp the internal feedback character"},
    {"Crystal", "Sheen", "Shift", "Crystal-like space size", "High-frequency sheen of the tail",
     "Shimmer pitch macro inside the feedback loop"},
    {"Gravity", "Color", "Orbit", "Gravity of the blackhole-style tail",
     "Tone and color of the singularity field", "Orbit and movement of the tail"},
};

const juce::Colour kFrame (0xff384272);
const juce::Colour kAccent = kFrame.interpolatedWith (juce::Colour (0xff00dcff), 0.4f);

// A level in dB of a magnitude: -100 for silence.
double levelOf (double magnitude)
{
    // The test keeps zero away from the logarithm. A magnitude of 0.1 gives -20 dB, and one of
    // 0.000001 would give -120 but stops at -100.
    return magnitude > 0.0 ? juce::jmax (20.0 * std::log10 (magnitude), -100.0) : -100.0;
}

// 512 values into 128 groups of four: 0.65 of the peak level and 0.35 of the RMS level each.
void reduceLevels (const std::array<float, ReverbSnapshot::kNumLevels>& values, float* levels)
{
    // The division must come out even, or the last values would be left out of the curve.
    constexpr int groupSize = ReverbSnapshot::kNumLevels / ReverbNebulaVisualizer::numPoints;
    for (int group = 0; group < ReverbNebulaVisualizer::numPoints; ++group)
    {
        double peak = 0.0, squares = 0.0;
        for (int i = 0; i < groupSize; ++i)
        {
            const double v = values[(size_t)(group * groupSize + i)];
            peak = juce::jmax (peak, std::abs (v));
            squares += v * v;
        }
        // A group of 1, 0, 0, 0 has a peak of 0 dB and an RMS of 0.5, about -6 dB, which blends to
        // about -2.1 dB. A lone peak thus stays prominent, yet reads lower than a full group.
        // Magnitudes above 1 are capped at 0 dB.
        const double rms = std::sqrt (squares / groupSize);
        levels[group] = (float)juce::jlimit (-100.0, 0.0, 0.65 * levelOf (peak) + 0.35 * levelOf (rms));
    }
}

// The freeze toggle: the themed toggle, its "∞" in DejaVu Sans, which has the sign (the
// interface faces do not).
class FreezeToggle : public juce::ToggleButton
{
public:
    // The three bytes are one UTF-8 character; the plain String constructor takes ASCII only, so
    // the conversion is spelled out.
    FreezeToggle() : juce::ToggleButton (juce::String::fromUTF8 ("\xe2\x88\x9e")) {}

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        // Set before the base class paints, so that a look and feel drawing with the context's
        // current font picks it up.
        g.setFont (font);
        juce::ToggleButton::paintButton (g, highlighted, down);
    }

private:
    const juce::Font font{"DejaVu Sans", 12.0f, juce::Font::plain};
};

void setCaptionStyle (juce::Label& label, const juce::String& text, juce::Colour colour, const juce::Font& font)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, colour);
    label.setFont (font);
}

// An area without positive width collapses both components to empty bounds, so they neither draw
// nor take the mouse while their visible flags stay as the view set them. Width is the only test
// here, so callers check the height themselves and pass empty areas when it is too small.
void placeOrClear (juce::Component& knob, juce::Label& caption, juce::Rectangle<int> knobArea,
                   juce::Rectangle<int> captionArea)
{
    const bool fits = knobArea.getWidth() > 0;
    knob.setBounds (fits ? knobArea : juce::Rectangle<int>());
    caption.setBounds (fits ? captionArea : juce::Rectangle<int>());
}
} // namespace reverb_card
} // namespace

// The three attachment lists are accepted but unused; the panel holds its attachments in its own
// members.
ZuzorudivReverbPanel::ZuzorudivReverbPanel (MirewhelpAudioProcessorEditor& owner, MirewhelpAudioProcessor& audioProcessor,
                                            juce::AudioProcessorValueTreeState& parameters, int moduleLane,
                                            PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                            PanelBase::ButtonAttachments&)
    : ZuzorudivFXModuleBase (owner, "Reverb", "Reverb", moduleLane)
    , processor (audioProcessor)
{
    visualizer = std::make_unique<ReverbNebulaVisualizer>();
    // The display leaves the corners around its rounded bezel unpainted, so the card behind it has
    // to be drawn there.
    visualizer->setOpaque (false);
    addAndMakeVisible (*visualizer);

    // Fills both arrays in the order of kKnobs, which must match the knob indices used across this
    // class. The code below dereferences the knobs, so this has to come first.
    buildCardKnobs (*this, parameters, "Reverb", reverb_card::kKnobs, knobs.size(), knobs.data(),
                    knobAttachments.data());
    for (auto& knob : knobs)
    {
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    }

    const juce::Font captionFont ("Orbitron", 11.0f, juce::Font::plain);
    for (int i = 0; i < numKnobs; ++i)
    {
        reverb_card::setCaptionStyle (captions[(size_t)i], reverb_card::kKnobs[i].caption,
                                      juce::Colours::white.withAlpha ((juce::uint8)0xB8), captionFont);
        addAndMakeVisible (captions[(size_t)i]);
    }

    // An unknown theme key falls back to the first registered theme, so the menu has colours
    // either way.
    if (const auto* theme = ThemeManager::findThemeByKey (editor.currentThemeKey()))
        menuLookAndFeel.loadTheme (*theme);
    else
        menuLookAndFeel.loadTheme (registry().front());
    algorithmBox.setLookAndFeel (&menuLookAndFeel);

    // Ids start at 1 because a combo box uses 0 for no selection. The items must be in place
    // before the attachment is made, as it maps the parameter's range onto the number of items.
    for (int i = 0; i < (int)std::size (reverb_card::kAlgorithms); ++i)
        algorithmBox.addItem (reverb_card::kAlgorithms[i], i + 1);
    algorithmBox.setJustificationType (juce::Justification::centred);
    algorithmBox.setTextWhenNothingSelected ("ALGO");
    addAndMakeVisible (algorithmBox);
    algorithmAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, getResolvedParamID ("REVERB_ALGORITHM"), algorithmBox);
    // Set after the attachment has made its first selection, so that one does not arrive here; the
    // direct call further down fills in the first captions. Later changes reach this handler
    // whether they come from the user or from the parameter.
    algorithmBox.onChange = [this] { updateLabelsForAlgorithm (algorithmBox.getSelectedItemIndex()); };

    tooltipToggle.setClickingTogglesState (true);
    tooltipToggle.setToggleState (false, juce::dontSendNotification);
    tooltipsEnabled = false;
    tooltipToggle.onClick = [this]
    {
        tooltipsEnabled = tooltipToggle.getToggleState();
        updateLabelsForAlgorithm (algorithmBox.getSelectedItemIndex());
    };
    addAndMakeVisible (tooltipToggle);

    // Needs the knobs, the captions and the box's selection, which are all set up by now.
    updateLabelsForAlgorithm (algorithmBox.getSelectedItemIndex());

    freezeToggle = std::make_unique<reverb_card::FreezeToggle>();
    freezeToggle->setClickingTogglesState (true);
    addAndMakeVisible (*freezeToggle);
    freezeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, getResolvedParamID ("REVERB_FREEZE"), *freezeToggle);

    reverb_card::setCaptionStyle (headerCaption, "E.H.R  //  EVENT HORIZON REVERB", juce::Colour (0xffb0b5c2),
                                  juce::Font ("Orbitron", 13.0f, juce::Font::bold));
    addAndMakeVisible (headerCaption);

    // Started last, once the knobs and the display that the callback reads exist.
    startTimer (timerIntervalMs);
}

ZuzorudivReverbPanel::~ZuzorudivReverbPanel()
{
    // A look and feel must not be destroyed while a component still uses it; detaching it here
    // makes the destruction order of the two members irrelevant.
    algorithmBox.setLookAndFeel (nullptr);
    stopTimer();
}

// Rewrites the captions and tooltips of size, tone and character for an algorithm and refreshes
// the tooltips of the other four knobs. An index outside the table, such as -1 for no selection,
// leaves the first three as they are.
void ZuzorudivReverbPanel::updateLabelsForAlgorithm (int algorithmIndex)
{
    // With tooltips off this yields an empty text, so running the method again clears tooltips set
    // earlier.
    const auto tip = [this] (const char* text) { return tooltipsEnabled ? juce::String (text) : juce::String(); };
    if (algorithmIndex >= 0 && algorithmIndex < (int)std::size (reverb_card::kAlgorithmTexts))
    {
        const auto& texts = reverb_card::kAlgorithmTexts[algorithmIndex];
        // The order matches the table's columns: captions in 0 to 2, their tooltips in 3 to 5. For
        // algorithm 1 the tone knob, at i = 1, gets "Tilt" and the text in column 4.
        const int renamed[] = {sizeKnob, toneKnob, characterKnob};
        for (int i = 0; i < 3; ++i)
        {
            captions[(size_t)renamed[i]].setText (texts[i], juce::dontSendNotification);
            knobs[(size_t)renamed[i]]->setTooltip (tip (texts[3 + i]));
        }
    }
    knobs[preDelayKnob]->setTooltip (tip ("Pre-delay in milliseconds before the reverb field"));
    knobs[lowDecayKnob]->setTooltip (tip ("Low-frequency decay emphasis"));
    knobs[mixKnob]->setTooltip (tip ("Dry and wet balance for the reverb"));
    knobs[widthKnob]->setTooltip (tip ("Stereo width of the reverb field"));
}

void ZuzorudivReverbPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    // The theme is loaded into the same object the box already points to, so the box has to be
    // told that its look changed.
    menuLookAndFeel.loadTheme (descriptor);
    algorithmBox.sendLookAndFeelChange();
    algorithmBox.repaint();
}

void ZuzorudivReverbPanel::setExpandedFlag (int expanded)
{
    // Every layout ends up here, so an unchanged flag returns early without a repaint.
    if (visualizer == nullptr || visualizer->expanded == expanded)
        return;
    visualizer->expanded = expanded;
    visualizer->repaint();
}

void ZuzorudivReverbPanel::layoutControls()
{
    const int w = getWidth(), h = getHeight();
    const int titleHeight = juce::jmin (h, 28);
    // The body is what remains below a title of up to 28 px, less 12 px of margin: a height of 200
    // leaves 160. A card too small for a body keeps its earlier bounds and visibility.
    const int bodyHeight = h - titleHeight - 12;
    if (w <= 16 || bodyHeight <= 0)
        return;
    if (expandedView)
        layoutExpanded (w, titleHeight, bodyHeight);
    else
        layoutCompact (w, titleHeight, bodyHeight);
}

// Takes the card width, the title height and the body height. From top to bottom it places a
// header row, the display with about 65 % of the rest, and a knob row with freeze and mix at its
// right.
void ZuzorudivReverbPanel::layoutExpanded (int w, int t, int b)
{
    headerCaption.setVisible (true);
    algorithmBox.setVisible (true);
    freezeToggle->setVisible (true);
    tooltipToggle.setVisible (true);
    for (int i = 0; i < numKnobs; ++i)
    {
        knobs[(size_t)i]->setVisible (true);
        captions[(size_t)i].setVisible (true);
    }
    setExpandedFlag (1);

    const int r = juce::jmin (b, 22);
    const int n = w - 16;
    // The header caption gets two thirds of the row. At a width of 620, n is 604 and k is 402, so
    // the box runs from 414 to 578 and the tooltip toggle from 584 to 610.
    const int k = 2 * n / 3;
    headerCaption.setBounds (14, t + 6, juce::jmax (k - 12, 0), r);
    algorithmBox.setBounds (k + 12, t + 7, n - k <= 38 ? 0 : n - k - 38, juce::jmax (r - 2, 0));
    tooltipToggle.setBounds (w - 36, t + 8, 26, juce::jmax (r - 4, 0));

    const int y0 = t + 6 + r;
    const int l = b - r;
    const int e = w < 33 ? 0 : w - 32;
    const int v = juce::jmin (l, (int)(0.65 * l));
    visualizer->setBounds (16, y0 + 8, e, juce::jmax (v - 16, 0));

    // What the display leaves becomes the knob row, with the small knobs limited to 78 px
    // including their caption offset. A 620 by 400 card has l = 338, v = 219 and o = 107, so p is
    // 78 and the knobs are 68 px high.
    const int o = l - v - 12;
    const int p = juce::jmin (juce::jmax (o, 0), 78);
    const int yk = y0 + v + 11;
    const int f = juce::jmin (e, (int)(0.7 * e));
    // Six slots share 70 % of the row. Whole-number division loses pixels, so the last slot takes
    // the remainder: with f = 411, five slots are 68 px wide and the sixth 71, each less a 10 px
    // gap.
    const int s = f / 6;
    // Pre-delay, size, tone, low decay, character, then width with the rest of the row.
    const int order[] = {preDelayKnob, sizeKnob, toneKnob, lowDecayKnob, characterKnob, widthKnob};
    for (int slot = 0; slot < 6; ++slot)
    {
        const int index = order[slot];
        const int x = 16 + slot * s;
        const int width = (slot == 5 ? f - 5 * s : s) - 10;
        if (p <= 10)
            reverb_card::placeOrClear (*knobs[(size_t)index], captions[(size_t)index], {}, {});
        else
            reverb_card::placeOrClear (*knobs[(size_t)index], captions[(size_t)index], {x + 5, yk, width, p - 10},
                                       {x + 5, yk + p - 10, width, 14});
    }

    // Freeze takes up to 50 px at the right edge and uses the row's full height o, not the capped
    // p.
    const int a = juce::jmin (e - f, 50);
    freezeToggle->setBounds (w - 16 - a + 5, yk, a <= 10 ? 0 : a - 10, o <= 10 ? 0 : o - 10);

    // Mix gets the space between the small knobs and freeze with 30 px free on each side. In the
    // 620 by 400 example g is 588 - 411 - 50 - 60 = 67 and the knob is 47 px high. Without
    // positive width and height it is collapsed.
    const int g = e - f - a - 60;
    if (g > 0 && o > 60)
        reverb_card::placeOrClear (*knobs[mixKnob], captions[mixKnob], {16 + f + 30, y0 + v + 36, g, o - 60},
                                   {16 + f + 30, y0 + v + 36 + o - 60, g, 14});
    else
        reverb_card::placeOrClear (*knobs[mixKnob], captions[mixKnob], {}, {});
}

// Shows the display above size, tone and mix and hides the rest. The hidden controls keep their
// expanded bounds, so the visible flags alone keep them off the card.
void ZuzorudivReverbPanel::layoutCompact (int w, int t, int b)
{
    headerCaption.setVisible (false);
    algorithmBox.setVisible (false);
    freezeToggle->setVisible (false);
    // Its expanded bounds would lie over the display.
    tooltipToggle.setVisible (false);
    for (int i = 0; i < numKnobs; ++i)
    {
        const bool shown = i == sizeKnob || i == toneKnob || i == mixKnob;
        knobs[(size_t)i]->setVisible (shown);
        captions[(size_t)i].setVisible (shown);
    }
    setExpandedFlag (0);

    // Subtracting after the maximum keeps d at zero or above. On a 220 by 200 card b is 160, d is
    // 148 and the display gets 81 - 8 = 73 px of height.
    const int d = juce::jmax (b, 12) - 12;
    const int v = juce::jmin (d, (int)(0.55 * d));
    visualizer->setBounds (20, t + 16, juce::jmax (w - 40, 0), juce::jmax (v - 8, 0));

    const int yk = t + v + 20;
    const int q = juce::jmin (juce::jmax (b - v - 20, 0), 86);
    const int e = juce::jmax (w - 40, 0);
    const int s = e / 3;
    const int order[] = {sizeKnob, toneKnob, mixKnob};
    for (int slot = 0; slot < 3; ++slot)
    {
        const int index = order[slot];
        const int width = (slot == 2 ? e - 2 * s : s) - 8;
        // A knob's height is q - 24, so below 25 nothing would be left of it. With q = 59 it is 35
        // px high, with the caption directly beneath.
        if (q < 25)
            reverb_card::placeOrClear (*knobs[(size_t)index], captions[(size_t)index], {}, {});
        else
            reverb_card::placeOrClear (*knobs[(size_t)index], captions[(size_t)index],
                                       {20 + slot * s + 4, yk, width, q - 24}, {20 + slot * s + 4, yk + q - 24, width, 14});
    }
}

void ZuzorudivReverbPanel::paint (juce::Graphics& g)
{
    ZuzorudivFXModuleBase::paint (g);

    const int w = getWidth(), h = getHeight();
    const float t = (float)juce::jmin (h, 28);
    // Uses the same margins as layoutControls, so the painted body lies behind the controls placed
    // there.
    const juce::Rectangle<float> area (8.0f, t + 6.0f, (float)(w - 16), (float)h - t - 12.0f);
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const auto& materials = getActiveThemeMaterials();
    const bool light = isLightRack (materials);
    OrluneUI::LayerKey key;
    key.add (area).add ((std::uint32_t)(light ? 1 : 0));
    // The dark body uses fixed colours, so its area and tone identify it; the light one also
    // depends on the theme, whose colours join the key to force a redraw when they change.
    if (light)
    {
        const auto rack = rackColoursFor (materials);
        key.add (rack[0]).add (rack[1]).add (rack[3]).add (rackHairlineFor (materials));
    }
    // The cached layer reaches 12 px beyond the body because the shadow does: a radius of 7 plus
    // an offset of 4 extends 11 px below.
    body.draw (g, key, area.expanded (12.0f), [&] (juce::Graphics& layer)
    {
        if (light)
        {
            paintLightModuleBodyShell (layer, area, reverb_card::kAccent, false);
            return;
        }
        juce::Path outline;
        outline.addRoundedRectangle (area, 7.0f);
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)0xB2), 7, {0, 4}).drawForPath (layer, outline);
        layer.setGradientFill (juce::ColourGradient (juce::Colour (0xff08090c), area.getTopLeft(),
                                                     juce::Colour (0xff020305), area.getBottomRight(), false));
        layer.fillPath (outline);
        layer.setColour (reverb_card::kFrame.withAlpha ((juce::uint8)0x8C));
        layer.strokePath (outline, juce::PathStrokeType (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        const auto inner = area.reduced (3.0f);
        layer.setColour (juce::Colour (0xff05060a));
        layer.fillRoundedRectangle (inner, 6.0f);
        layer.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x14));
        layer.drawRoundedRectangle (inner, 6.0f, 0.9f);

        // Both trims are limited by the height that is left, so a very low card yields an empty
        // strip instead of a negative one.
        auto rest = inner.withTrimmedTop (juce::jmin (22.0f, inner.getHeight()));
        const auto strip = rest.removeFromBottom (juce::jmin (rest.getHeight(), 2.0f));
        // The gradient ends at the strip's centre, so the accent fades in over the left half and
        // holds its final alpha over the right.
        layer.setGradientFill (juce::ColourGradient (reverb_card::kAccent.withAlpha ((juce::uint8)0), strip.getTopLeft(),
                                                     reverb_card::kAccent.withAlpha ((juce::uint8)0x73),
                                                     strip.getCentre(), false));
        layer.fillRoundedRectangle (strip, 1.0f);
    });
}

void ZuzorudivReverbPanel::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this) || visualizer == nullptr || !OrluneUI::isShowingOnScreen (*visualizer))
    {
        // Snapshots may pile up while the card is hidden. Clearing the flag makes the first tick
        // after it shows again empty the ring without drawing, so old audio does not enter the
        // history.
        primed = false;
        return;
    }

    // The newest of the pending snapshots; the ring is emptied either way.
    ReverbSnapshot snapshot;
    snapshot.sampleRate = 44100.0;
    int read = 0;
    // A lane without a reverb module gives a null pointer; nothing is read then, and the strands
    // stay as they are while the rest still updates. Each read overwrites the snapshot, so the
    // last one kept is the newest.
    if (auto* reverb = findLaneModule<OrluneReverb> (processor.getZuzorudivEngine(), lane))
        while (reverb->getSnapshotRing().readOldest ([&snapshot] (const ReverbSnapshot& slot) { snapshot = slot; }))
            ++read;

    if (!primed)
        primed = true;
    else if (read > 0)
    {
        // A Frame starts uninitialised, so both curves and the rate must be set before it is
        // pushed. One tick adds at most one frame, however many snapshots were waiting.
        ReverbNebulaVisualizer::Frame frame;
        reverb_card::reduceLevels (snapshot.dryLevel, frame.left);
        reverb_card::reduceLevels (snapshot.wetLevel, frame.right);
        frame.sampleRate = snapshot.sampleRate;
        visualizer->pushFrame (frame);
    }

    // Runs even when no snapshot arrived, so knob moves and bypass show at once. The display's
    // formulas expect 0..1, hence the limits.
    visualizer->size = (float)juce::jlimit (0.0, 1.0, knobs[sizeKnob]->getValue());
    visualizer->mix = (float)juce::jlimit (0.0, 1.0, knobs[mixKnob]->getValue());
    visualizer->bypassed = bypassButton.getToggleState();
    visualizer->repaint();
}
} // namespace Zuzorudiv
