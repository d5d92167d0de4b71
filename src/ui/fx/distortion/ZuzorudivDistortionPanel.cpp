/*
 * Builds the distortion card's controls, binds them to the lane's parameters and feeds their
 * positions to the scope. The algorithm box decides which of the three extra knobs appear in the
 * expanded view, and a change of algorithm updates visibility first and then the layout, because
 * the layout skips hidden extras. A timer copies the control values into the scope's fields and
 * flags a repaint when one has changed; the scope's own timer does the repainting.
 */
#include "ui/fx/distortion/ZuzorudivDistortionPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/editor/PluginEditor.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/fx/distortion/DistortionScope.h"
#include "ui/panels/ModulatableKnob.h"

namespace Zuzorudiv
{
namespace
{
// An item's position plus one is its box id, and the id minus one is the scope's algorithmIndex.
// Reordering this list therefore means reordering the scope's cases and accents, and the two ids
// below.
constexpr const char* kAlgorithms[] = {"Tape", "Tube", "Diode", "HardClip", "BitCrush", "RateReduce", "Wavefold"};
constexpr int kBitCrushId = 5;
constexpr int kRateReduceId = 6;

// Modulation destinations of the three knobs.
constexpr int kDriveDestination = 159;
// Mix precedes tone in these numbers, although the card places the knobs as drive, tone, mix.
constexpr int kMixDestination = 160;
constexpr int kToneDestination = 161;

void setUpLabel (juce::Component& panel, juce::Label& label, const char* text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8)0xB8));
    label.setFont (juce::Font ("Orbitron", 11.0f, juce::Font::plain));
    // Added hidden: the label appears when setShown makes it visible along with its knob.
    panel.addChildComponent (label);
}

// The control's value as a proportion of its range, without skew; 0.5 for an empty range.
float normalisedValue (const juce::Slider* slider)
{
    if (slider == nullptr)
        return 0.5f;
    const auto range = slider->getRange();
    const double span = juce::jmax (range.getEnd(), range.getStart()) - range.getStart();
    if (span <= 0.0)
        return 0.5f;
    // A value of 25 in a range of 0 to 100 gives 0.25, even if the slider's travel is skewed.
    return juce::jlimit (0.0f, 1.0f, (float)((slider->getValue() - range.getStart()) / span));
}

// Puts the knob in the column with 4 pixels free on either side and its label in the 14 pixels
// beneath. A column under 9 pixels wide would leave the knob no width, so both get empty bounds
// rather than keeping those of an earlier layout.
void placeInColumn (juce::Component* knob, juce::Label& label, int columnX, int columnWidth, int y, int height)
{
    if (knob == nullptr)
        return;
    if (columnWidth < 9 || height <= 0)
    {
        knob->setBounds ({});
        label.setBounds ({});
        return;
    }
    knob->setBounds (columnX + 4, y, columnWidth - 8, height);
    label.setBounds (columnX + 4, y + height, columnWidth - 8, 14);
}

void setShown (bool shown, juce::Component* knob, juce::Label& label)
{
    if (knob != nullptr)
        knob->setVisible (shown);
    label.setVisible (shown);
}
} // namespace

// An unknown key falls back to the first registered theme, so the registry must hold at least one
// entry.
const ThemeDescriptor& ZuzorudivDistortionPanel::themeForKey (const juce::String& key)
{
    if (const auto* descriptor = ThemeManager::findThemeByKey (key))
        return *descriptor;
    return registry().front();
}

// The three attachment lists are left unnamed because the panel holds its attachments in its own
// members.
ZuzorudivDistortionPanel::ZuzorudivDistortionPanel (MirewhelpAudioProcessorEditor& owner,
                                                    juce::AudioProcessorValueTreeState& parameters, int moduleLane,
                                                    PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                                    PanelBase::ButtonAttachments&)
    : ZuzorudivFXModuleBase (owner, "Distortion", "Distortion", moduleLane)
{
    scope = std::make_unique<DistortionScope>();
    addAndMakeVisible (*scope);
    addAndMakeVisible (algorithmBox);

    menuLookAndFeel.loadTheme (themeForKey (editor.currentThemeKey()));
    algorithmBox.setLookAndFeel (&menuLookAndFeel);

    // The items must be in place before the attachment is made, since it selects one from the
    // parameter's value at once.
    for (int i = 0; i < (int)std::size (kAlgorithms); ++i)
        algorithmBox.addItem (kAlgorithms[i], i + 1);
    algorithmBox.setTextWhenNothingSelected ("Tape");
    algorithmBox.setJustificationType (juce::Justification::centred);
    algorithmAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, getResolvedParamID ("DIST_ALGO"), algorithmBox);
    // Listening starts after the attachment has made its initial selection, so that selection does
    // not call comboBoxChanged before the knobs exist. The updateControlVisibility call at the end
    // of the constructor takes it into account instead.
    algorithmBox.addListener (this);

    // Lane counts from 0 and the displayed name from 1: lane 0 gives "Distortion 1 · Drive".
    const juce::String lanePrefix = "Distortion " + juce::String (lane + 1) + juce::String::fromUTF8 (" \xc2\xb7 ");
    const auto makeKnob = [&] (std::unique_ptr<ModulatableKnob>& knob,
                               std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                               juce::Label& label, int destination, const char* parameterId, const char* name,
                               const char* labelText)
    {
        const auto id = getResolvedParamID (parameterId);
        knob = std::make_unique<ModulatableKnob> (editor, destination, lane, id, lanePrefix + name, 0);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addAndMakeVisible (*knob);
        // Made after the knob, because the attachment gives the slider its range and value, which
        // normalisedValue later reads.
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id, *knob);
        setUpLabel (*this, label, labelText);
    };
    makeKnob (driveKnob, driveAttachment, driveLabel, kDriveDestination, "DIST_DRIVE", "Drive", "DRIVE");
    makeKnob (toneKnob, toneAttachment, toneLabel, kToneDestination, "DIST_TONE", "Tone", "TONE");
    makeKnob (mixKnob, mixAttachment, mixLabel, kMixDestination, "DIST_MIX", "Mix", "MIX");

    // The three extra controls are plain sliders without a modulation destination.
    const auto makeSlider = [&] (std::unique_ptr<juce::Slider>& slider,
                                 std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                                 juce::Label& label, const char* parameterId, const char* labelText)
    {
        slider = std::make_unique<juce::Slider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addAndMakeVisible (*slider);
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            parameters, getResolvedParamID (parameterId), *slider);
        setUpLabel (*this, label, labelText);
    };
    makeSlider (bitsKnob, bitsAttachment, bitsLabel, "DIST_BITDEPTH", "BITS");
    makeSlider (rateKnob, rateAttachment, rateLabel, "DIST_RATEREDUCE", "RATE");
    makeSlider (downsampleKnob, downsampleAttachment, downsampleLabel, "DIST_DOWNSAMPLE", "DOWNSMP");

    updateControlVisibility();
    startTimer (timerIntervalMs);
}

ZuzorudivDistortionPanel::~ZuzorudivDistortionPanel()
{
    // The box only points at menuLookAndFeel, so it has to let go before that member is destroyed.
    algorithmBox.setLookAndFeel (nullptr);
    algorithmBox.removeListener (this);
    stopTimer();
}

// The box keeps the same look-and-feel object, whose contents are reloaded in place. Its pointer
// does not change, so the box has to be told explicitly to pick up the new look.
void ZuzorudivDistortionPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    menuLookAndFeel.loadTheme (descriptor);
    algorithmBox.sendLookAndFeelChange();
    algorithmBox.repaint();
}

// Drive, tone and mix are shown in both views. In the expanded view BitCrush adds bits, RateReduce
// adds rate, and either one adds downsample.
void ZuzorudivDistortionPanel::updateControlVisibility()
{
    const int id = algorithmBox.getSelectedId();
    setShown (true, driveKnob.get(), driveLabel);
    setShown (true, toneKnob.get(), toneLabel);
    setShown (true, mixKnob.get(), mixLabel);
    setShown (expandedView && id == kBitCrushId, bitsKnob.get(), bitsLabel);
    setShown (expandedView && id == kRateReduceId, rateKnob.get(), rateLabel);
    setShown (expandedView && (id == kBitCrushId || id == kRateReduceId), downsampleKnob.get(), downsampleLabel);
}

// Works from top to bottom: algorithm box, scope strip, main knob row and, when expanded, the
// extra row. At 340 by 240 in the compact view, ch is 188, r1 166 and strip 91; the scope is 83
// high and the knobs start at 161 with a height of 67 - 24 = 43. Too small a panel returns early
// and keeps its previous bounds.
void ZuzorudivDistortionPanel::layoutControls()
{
    const int w = getWidth(), h = getHeight();
    const int headerHeight = juce::jmin (28, h);
    if (w - 16 <= 0 || h - headerHeight - 12 <= 0)
        return;

    const int cx = 16, cy = headerHeight + 12;
    const int cw = juce::jmax (0, w - 32), ch = juce::jmax (0, h - headerHeight - 24);

    const int mode = expandedView ? 1 : 0;
    if (scope != nullptr && scope->viewMode != mode)
    {
        scope->viewMode = mode;
        // Repaints directly, because a change of look need not change the scope's bounds.
        scope->repaint();
    }

    algorithmBox.setVisible (true);
    // Visibility has to be settled before the extra row is placed, since placeExtra tests
    // isVisible.
    if (expandedView)
        updateControlVisibility();
    else
    {
        setShown (false, bitsKnob.get(), bitsLabel);
        setShown (false, rateKnob.get(), rateLabel);
        setShown (false, downsampleKnob.get(), downsampleLabel);
    }

    const int rowHeight = juce::jmin (22, ch);
    const int boxSpan = juce::jmin (cw / 2, expandedView ? 160 : 140);
    algorithmBox.setBounds (cx + cw - boxSpan + 2, cy, juce::jmax (0, boxSpan - 4), rowHeight);

    const int r1 = ch - rowHeight;
    const int strip = juce::jmin (r1, (int)((float)r1 * (expandedView ? 0.45f : 0.55f)));
    if (scope != nullptr)
        scope->setBounds (20, cy + rowHeight + 4, juce::jmax (0, w - 40), juce::jmax (0, strip - 8));

    const int row = juce::jmax (0, w - 40);
    // The third column takes what the division leaves over: a row of 301 splits into 100, 100 and
    // 101.
    const int c1 = row / 3, c2 = juce::jmin (row - c1, c1), c3 = row - c1 - c2;
    const int columnX[] = {20, 20 + c1, 20 + c1 + c2};
    const int columnW[] = {c1, c2, c3};
    const int knobY = cy + rowHeight + strip + 8;

    const auto placeMainRow = [&] (int knobHeight)
    {
        placeInColumn (driveKnob.get(), driveLabel, columnX[0], columnW[0], knobY, knobHeight);
        placeInColumn (toneKnob.get(), toneLabel, columnX[1], columnW[1], knobY, knobHeight);
        placeInColumn (mixKnob.get(), mixLabel, columnX[2], columnW[2], knobY, knobHeight);
    };

    if (!expandedView)
    {
        // The 24 pixels taken off leave room for the 14-pixel label and some space below. Raising
        // the height to at least 24 first means the result cannot go negative; 0 makes
        // placeInColumn clear the bounds.
        placeMainRow (juce::jmax (juce::jmin (juce::jmax (r1 - strip - 8, 0), 86), 24) - 24);
        return;
    }

    const int r2 = r1 - strip;
    // The main row gets half of the remaining height but at least 60, limited to what there is.
    // With r2 at 100, band is 60 and the extra row keeps 40, giving knob heights of 28 and 8.
    const int band = juce::jmin (r2, juce::jmax (r2 / 2, 60));
    placeMainRow (juce::jmax (juce::jmin (juce::jmax (band - 8, 0), 92), 24) - 24);

    const int extraY = knobY + band;
    const int extraHeight = juce::jmax (juce::jmin (juce::jmax (r2 - band - 8, 0), 88), 24) - 24;
    const auto placeExtra = [&] (juce::Slider* knob, juce::Label& label, int column)
    {
        // Hidden extras keep their old bounds, so a knob that becomes visible needs another layout
        // pass.
        if (knob != nullptr && knob->isVisible())
            placeInColumn (knob, label, columnX[column], columnW[column], extraY, extraHeight);
    };
    placeExtra (bitsKnob.get(), bitsLabel, 0);
    placeExtra (rateKnob.get(), rateLabel, 1);
    placeExtra (downsampleKnob.get(), downsampleLabel, 2);
}

void ZuzorudivDistortionPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &algorithmBox)
        return;
    // The order matters: the layout places only those extras that are already visible.
    updateControlVisibility();
    resized();
}

void ZuzorudivDistortionPanel::timerCallback()
{
    if (scope == nullptr || !OrluneUI::isShowingOnScreen (*this))
        return;
    auto& target = *scope;
    const auto follow = [&target] (float& field, const juce::Slider* knob)
    {
        const float value = normalisedValue (knob);
        // Compares with the value last stored, not the last one read, so a slow drift still
        // registers once it adds up to 0.0001. Smaller differences leave the compact scope without
        // a repaint.
        if (std::abs (value - field) >= 1.0e-4f)
        {
            field = value;
            target.needsRepaint = true;
        }
    };
    follow (target.drive, driveKnob.get());
    follow (target.tone, toneKnob.get());
    follow (target.mix, mixKnob.get());

    // With nothing selected the id is 0 and the index -1, which the scope draws with its default
    // curve and the Tape accent.
    const int algorithm = algorithmBox.getSelectedId() - 1;
    if (algorithm != target.algorithmIndex)
    {
        target.algorithmIndex = algorithm;
        target.needsRepaint = true;
    }
    const bool bypassed = bypassButton.getToggleState();
    if (bypassed != target.bypassed)
    {
        target.bypassed = bypassed;
        target.needsRepaint = true;
    }
}
} // namespace Zuzorudiv
