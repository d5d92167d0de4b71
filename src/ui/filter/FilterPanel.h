#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class FilterDisplay;
class ModulatableKnob;
class OrlunePlainSliderReadoutAdapter;

// One filter's simple editor on the synth page: the type menu, the filter's curve display,
// large cutoff and resonance knobs and a row of small drive, envelope amount, character and
// key tracking knobs. The drive and character captions follow the type ("Fdbk" / "Damp" for
// Comb, "Stages" for Phase Filter). The panel writes the type itself, as one gesture, only
// when the user picks one: automation, preset loads and restores move the menu and the
// captions without writing it back. It paints nothing itself. Message thread only (the type
// listener only posts to it).
class FilterPanel : public PanelBase,
                    private juce::AudioProcessorValueTreeState::Listener,
                    private juce::ChangeListener
{
public:
    // Ids in this order: type, cutoff, resonance, envelope amount, key tracking, drive,
    // character. The panel is filter 2's when its type id is not "FILTER1_TYPE".
    FilterPanel (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor,
                 juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                 ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, const char* typeId,
                 const char* cutoffId, const char* resonanceId, const char* envAmountId, const char* keytrackId,
                 const char* driveId, const char* characterId);
    ~FilterPanel() override;

    // Refills the type menu from the type parameter's choices and selects the current type,
    // never writing the parameter.
    void refreshFilterMenu();
    // The small knobs' captions for the current type.
    void updateControlsForType();

    void resized() override;

    // The six captions: cutoff, resonance, drive, envelope amount, key tracking, character.
    std::array<juce::Label*, 6> captionLabels() noexcept;

    MirewhelpAudioProcessor& processor;
    // Called when the curve display is double-clicked.
    std::function<void()> onDisplayDoubleClick;

    std::unique_ptr<ModulatableKnob> cutoffKnob, resonanceKnob, driveKnob;
    OrluneKeysealPlainSlider envAmountSlider, keytrackSlider, characterSlider;
    std::array<std::unique_ptr<OrlunePlainSliderReadoutAdapter>, 3> readoutAdapters; // env, key, character
    juce::Label cutoffLabel, resonanceLabel, driveLabel, envAmountLabel, keytrackLabel, characterLabel;
    juce::ComboBox typeMenu;
    std::unique_ptr<FilterDisplay> filterDisplay;
    const juce::String typeParameterId;
    int currentTypeIndex = 0;
    bool refreshingMenu = false;

private:
    // The user picked a type: written as one gesture.
    void typeMenuChanged();
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    juce::AudioParameterChoice* typeParameter() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterPanel)
};
