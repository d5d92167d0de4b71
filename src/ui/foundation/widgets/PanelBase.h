#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The base of the editor's parameter panels: access to the processor's parameter tree and
// to the editor's attachment lists, and one way to build a captioned knob, a free caption
// and a parameter-bound combo box. It draws nothing; subclasses paint and lay out their
// controls. The editor owns the lists and the panels; an attachment made here belongs to its
// list, and the editor destroys the lists while the controls they refer to still exist.
// Message thread.
class PanelBase : public juce::Component
{
public:
    using SliderAttachments = std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>>;
    using ComboBoxAttachments = std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>>;
    using ButtonAttachments = std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>>;

    // The choice names of a choice parameter, in order; none for a missing or other parameter.
    static juce::StringArray choiceNames (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);

    PanelBase (juce::AudioProcessorValueTreeState& valueTreeState, SliderAttachments& sliderAttachments,
               ComboBoxAttachments& comboBoxAttachments, ButtonAttachments& buttonAttachments);
    ~PanelBase() override;

protected:
    // Adds the knob and its caption: a rotary knob dragged either way, with white value text
    // in an editable 50 x 20 box below it (or no box), the caption set up as setupLabel does,
    // and the knob attached to the parameter (an unknown, null or empty id binds nothing). A
    // ModulatableKnob also takes the id as its target and the caption as its display name.
    void setupRotarySlider (juce::Slider& slider, juce::Label& label, const juce::String& labelText, bool hasTextBox,
                            const char* parameterId);

    // Adds a caption: the text, centred, white, in the default typeface at height 12.
    void setupLabel (juce::Label& label, const juce::String& text);

    // Adds the combo box with `items` under the ids 1, 2, 3 … in order, attached to the
    // parameter, whose current choice it then shows. The int is accepted for the callers
    // that pass one; it changes nothing.
    void setupComboBox (juce::ComboBox& comboBox, const juce::StringArray& items, int, const char* parameterId);
    void setupComboBox (juce::ComboBox& comboBox, const juce::StringArray& items, const char* parameterId);

    juce::AudioProcessorValueTreeState& valueTreeState;
    SliderAttachments& sliderAttachments;
    ComboBoxAttachments& comboBoxAttachments;
    // The operations above never use it; subclasses append their buttons' attachments.
    ButtonAttachments& buttonAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelBase)
};
