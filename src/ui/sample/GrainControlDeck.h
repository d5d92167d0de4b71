#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteDropdown.h"
#include "ui/keyseal/OrluneKeysealDiscreteTextButton.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"
#include "ui/panels/GrainUiTargets.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class ModulatableKnob;

// The controls of one oscillator's grain engine under the sample bay's grain field: nine
// modulatable knobs (POSITION, SCAN, SIZE, DENSITY, COHERENCE over SPRAY, PITCH SPREAD,
// STEREO FIELD, ANCHOR), the SEED slider, the DIRECTION and WINDOW choices and the FREEZE
// switch, each attached to its "OSC<n>_GRAIN_" parameter. The last four lock their value per
// note while Key Seal WRITE captures. The knobs need the editor, so they appear with
// setEditor; until then the deck shows SEED, DIRECTION, WINDOW and FREEZE. The deck paints
// its panel and the label over each control; the controls show their own values. Message
// thread only.
class GrainControlDeck : public juce::Component
{
public:
    // A control's label band, recorded by the last layout.
    struct LabelBounds
    {
        juce::Component* component = nullptr;
        juce::Rectangle<int> area;
    };

    // `oscillator` is kept within 1..2.
    GrainControlDeck (juce::AudioProcessorValueTreeState& parameters, int oscillator);
    // Releases the attachments and the knobs before the controls' Key Seal bridges cancel.
    ~GrainControlDeck() override;

    // Binds the Key Seal controls and creates the nine knobs (once; the bay calls it the first
    // time it finds the editor above it).
    void setEditor (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor);
    // Enables or disables every control that exists; kept for the knobs setEditor creates.
    void setAuthoringEnabled (bool enabled);
    bool isAuthoringEnabled() const noexcept { return authoringEnabled; }

    // "OSC<n>_GRAIN_" + suffix for the deck's oscillator.
    juce::String id (const char* suffix) const;

    // The knob slots in layout order and the target row each one edits.
    static constexpr std::array<int, 9> knobRows{0, 1, 2, 3, 6, 4, 5, 7, 8};
    // The grain destination code of a target row on an oscillator: row + 1, plus 9 on
    // oscillator 2.
    static int grainDestinationCode (const ORLUNE::UI::GrainUiTarget& row, int oscillator) noexcept;
    // The readout of a knob slot's value ("50.0%", "+0.00 x/s", "90 ms", "12.0 /s", "1.0 st").
    static juce::String formatKnobValue (int slot, float value);
    // The SEED readout.
    static juce::String formatPercent (float value);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::AudioProcessorValueTreeState& parameterState;
    const int oscIndex;
    bool authoringEnabled = true;
    MirewhelpAudioProcessorEditor* editor = nullptr;
    std::array<std::unique_ptr<ModulatableKnob>, 9> grainKnobs;
    OrluneKeysealPlainSlider seedSlider;
    OrluneKeysealDiscreteDropdown directionBox;
    OrluneKeysealDiscreteDropdown windowBox;
    OrluneKeysealDiscreteTextButton freezeButton{"OFF"};
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 9> grainKnobAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> seedAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> directionAttachment, windowAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> freezeAttachment;
    std::vector<LabelBounds> cellLabels;

    // The closed boxes' short names ("Alternate", "B-Harris") and FREEZE's "ON"/"OFF".
    void updateDirectionClosedText();
    void updateWindowClosedText();
    void updateFreezeText();

private:
    void configureModKnob (std::unique_ptr<ModulatableKnob>& slot, const ORLUNE::UI::GrainUiTarget& row,
                           std::function<juce::String (float)> formatter, int slotNumber);
    void configureCombo (OrluneDropdown& box, const juce::String& name, const juce::String& parameterId,
                         std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachment);
    void applyCanonicalRange (juce::Slider& slider, const juce::String& parameterId);
    void layoutControlInCell (juce::Component* component, juce::Rectangle<int> cell);
    // The cells of a row: from x, weighted widths with 3-pixel gaps.
    void layoutRow (int y, int height, int width, const float* weights, juce::Component* const* components, int count);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainControlDeck)
};
