// The four modulatable knobs of the bay's classic rail: START, GAIN, XFADE and VAR, each a
// modulation destination with a title over it and a readout beside it. They need the
// editor, so they appear the first time the bay finds one above it.

#include "ui/sample/SampleEditorBay.h"

#include "ui/editor/PluginEditor.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaByte;

namespace
{
// Typed text as a number: only digits, points, commas (read as points) and minus signs count;
// nothing left reads 0.
double typedNumber (const juce::String& text)
{
    // "0,5" reads 0.5 and "250ms" reads 250, so a readout's own text can be typed back with its
    // unit.
    return text.retainCharacters ("0123456789.,-").replaceCharacter (',', '.').getDoubleValue();
}

juce::String percentText (double value)
{
    return juce::String ((int)std::round (juce::jlimit (0.0, 1.0, value) * 100.0)) + "%";
}

// Turns "50%" into 0.5 without limiting the result, so a caller that needs a range has to apply
// it.
double percentFromText (const juce::String& text)
{
    return typedNumber (text) / 100.0;
}

// 1 reads "1x", 0.5 "0.5x", 1.26 "1.3x", 1.004 "1.004x": whole numbers (within 0.005) in
// their shortest form, else two decimals below 1 and one from 1 up, without trailing zeros.
juce::String formatGainReadout (double value)
{
    const double v = juce::jlimit (0.0, 2.0, value);
    const int decimals = std::abs (v - std::round (v)) <= 0.005 ? 0 : (v < 1.0 ? 2 : 1);
    auto text = juce::String (v, decimals);
    // Zeros are trimmed only after a decimal point, so a bare 0 keeps its digit. 0.5 goes from
    // "0.50" to "0.5x", and 1.98 from "2.0" through "2." to "2x".
    if (text.containsChar ('.'))
    {
        while (text.endsWithChar ('0'))
            text = text.dropLastCharacters (1);
        if (text.endsWithChar ('.'))
            text = text.dropLastCharacters (1);
    }
    return text + "x";
}

// Limits to 0 to 200 before rounding to whole milliseconds, so 12.4 reads "12ms".
juce::String crossfadeText (double value)
{
    return juce::String ((int)std::round (juce::jlimit (0.0, 200.0, value))) + "ms";
}
} // namespace

// Paints the label in its own colours whether or not it is enabled, where JUCE's stock drawing
// fades a disabled one. The outline goes last so that it stays on top of the text.
void SampleEditorBay::ReadoutLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (label.getFont());
    g.drawFittedText (label.getText(), label.getBorderSize().subtractedFrom (label.getLocalBounds()),
                      label.getJustificationType(), 1, label.getMinimumHorizontalScale());
    g.setColour (label.findColour (juce::Label::outlineColourId));
    g.drawRect (label.getLocalBounds(), 1);
}

// One row for each knob, with pointers to the bay's members so that a single routine can build
// them all. Row order must match the indices passed by the ensure functions: 0 START, 1 GAIN, 2
// XFADE, 3 VAR. Paired entries hold oscillator A first, then B. An index out of range is clamped,
// so 7 gives the VAR row.
const SampleEditorBay::ModulationMember& SampleEditorBay::modulationMember (int which)
{
    using Bay = SampleEditorBay;
    static const ModulationMember members[] = {
        {"SAMPLE_START", {"OSC A Sample Start", "OSC B Sample Start"}, {183, 185}, 0.0, 1.0, 0.0001, 0,
         "Sample Start modulation target (same parameter as the Start marker)", "START", percentText,
         [] (const juce::String& text) { return juce::jlimit (0.0, 1.0, percentFromText (text)); },
         &Bay::startModKnob, &Bay::startTitleLabel, &Bay::startValueLabel, &Bay::startModAttachment},
        {"SAMPLE_GAIN", {"OSC A Sample Gain", "OSC B Sample Gain"}, {184, 186}, 0.0, 2.0, 0.001, 2,
         "Sample Gain modulation target", "GAIN", formatGainReadout, typedNumber, &Bay::gainModKnob,
         &Bay::gainTitleLabel, &Bay::gainValueLabel, &Bay::gainModAttachment},
        {"SAMPLE_LOOP_XFADE_MS", {"OSC A Sample XFade", "OSC B Sample XFade"}, {187, 188}, 0.0, 200.0, 0.1, 0,
         "Sample loop XFade modulation target (latched when sample playback starts)", "XFADE", crossfadeText,
         typedNumber, &Bay::xfadeModKnob, &Bay::xfadeTitleLabel, &Bay::xfadeValueLabel, &Bay::xfadeModAttachment},
        {"SAMPLE_START_RANDOM", {"OSC A Sample Variance", "OSC B Sample Variance"}, {189, 190}, 0.0, 1.0, 0.001, 0,
         "Sample start variance modulation target (latched when sample playback starts)", "VAR", percentText,
         percentFromText, &Bay::varianceModKnob, &Bay::varianceTitleLabel, &Bay::varianceValueLabel,
         &Bay::varianceModAttachment},
    };
    return members[juce::jlimit (0, 3, which)];
}

void SampleEditorBay::ensureStartModulationControl()
{
    ensureModulationControl (0);
}

void SampleEditorBay::ensureGainModulationControl()
{
    ensureModulationControl (1);
}

void SampleEditorBay::ensureXFadeModulationControl()
{
    ensureModulationControl (2);
}

void SampleEditorBay::ensureVarianceModulationControl()
{
    ensureModulationControl (3);
}

// Can be called repeatedly: a knob that already exists is skipped, and one that could not be built
// yet gets another try.
void SampleEditorBay::ensureModulationControls()
{
    ensureStartModulationControl();
    ensureGainModulationControl();
    ensureXFadeModulationControl();
    ensureVarianceModulationControl();
}

// Builds one knob with its title, readout and parameter attachment from its table row. It does
// nothing if the knob exists, or if no editor with a modulation manager is above the bay, so the
// bay must already be in the editor's component tree.
void SampleEditorBay::ensureModulationControl (int which)
{
    const auto& member = modulationMember (which);
    auto& knob = this->*member.knob;
    if (knob != nullptr)
        return;
    auto* editor = findParentComponentOfClass<MirewhelpAudioProcessorEditor>();
    if (editor == nullptr || editor->getModulationManager() == nullptr)
        return; // the next call tries again

    const int index = slot == 2 ? 1 : 0;
    const auto parameter = parameterId (member.suffix);
    knob = std::make_unique<ModulatableKnob> (*editor, member.destinations[index], -1, parameter, member.names[index], 0);
    addAndMakeVisible (*knob);
    knob->setLookAndFeel (&editor->getLookAndFeel());
    knob->setRange (member.low, member.high, member.interval);
    knob->setSkewFactor (1.0, false);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob->setPopupDisplayEnabled (false, false, nullptr, 2000);
    knob->setNumDecimalPlacesToDisplay (member.decimals);
    knob->setTooltip (member.tooltip);
    // The parameters hold floats: a value is read back as the decimal it stands for (0.255f is
    // 0.255, not 0.25499999), so halves round as they read.
    const auto toText = [convert = member.toText] (double value)
    { return convert (juce::String ((float)value).getDoubleValue()); };
    knob->readoutValueFormatter = [toText] (float value) { return toText (value); };

    auto& title = this->*member.titleLabel;
    applyLabel (title, member.title);

    auto& value = this->*member.valueLabel;
    addAndMakeVisible (value);
    value.setFont (SamplerStyle::font (11.0f, true));
    value.setJustificationType (juce::Justification::centred);
    // Clicks pass through the readout to whatever lies beneath it.
    value.setInterceptsMouseClicks (false, false);
    value.setColour (juce::Label::textColourId, whiteWithAlpha (0xDB));
    value.setColour (juce::Label::backgroundColourId, withAlphaByte (SamplerStyle::material().panelLow.brighter (0.03f), 0xE0));
    value.setColour (juce::Label::outlineColourId, whiteWithAlpha (0x0F));
    // The label does not own this object, so the bay has to keep it alive for as long as the label
    // may paint.
    value.setLookAndFeel (&readoutLookAndFeel);
    // The callback holds a plain pointer because the knob owns the callback, so the pointer cannot
    // outlast what it points to. The label is a member of the bay and is captured by reference.
    auto* slider = knob.get();
    knob->onValueChange = [slider, &value, toText]
    { value.setText (toText (slider->getValue()), juce::dontSendNotification); };
    // Fills the readout once by hand. A parameter already equal to the slider's value causes no
    // change when attached, so without this call the label could stay blank.
    knob->onValueChange();

    // The order sets the stacking: the readout ends up above the knob, and the knob above the
    // title. Passing false leaves the keyboard focus where it is.
    title.toFront (false);
    knob->toFront (false);
    value.toFront (false);

    // The attachment refers to the knob, so it has to be released before the knob is destroyed.
    this->*member.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameter,
                                                                                                      *knob);
    // After the attachment, which installs the parameter's own text parsing.
    knob->valueFromTextFunction = member.fromText;

    // The controls may appear long after the bay's last layout, so they need their enabled state
    // and bounds now. The early returns above mean this runs only when a knob was really created.
    updateControlEnablement();
    resized();
}
