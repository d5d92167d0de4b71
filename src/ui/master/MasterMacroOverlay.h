#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MirewhelpAudioProcessor;
class FeatureHelpHotspot;

// The macro strip of the macro dock: eight macro orbs, one per macro "MACRO1".."MACRO8", with
// the sound's macro names ("MACRO1_LABEL".."MACRO8_LABEL" on the root of the sound state). A
// sound without names gains the defaults "MACRO 1".."MACRO 8" when the strip is built; later
// name changes in the sound state reach the orbs on the message thread. Until the strip's own
// face exists, the orbs stack evenly down the strip and show their names as plain labels.
class MasterMacroOverlay : public juce::Component,
                           public juce::ValueTree::Listener
{
public:
    // One macro: its display name as stored in the sound state and its normalised value.
    struct Macro
    {
        juce::String label;
        float value = 0.0f;
    };

    // The control of one macro. Its 16 ms timer follows the macro's parameter.
    class MacroOrb : public juce::Component,
                     public juce::Timer
    {
    public:
        MacroOrb (Macro&, int index, MirewhelpAudioProcessor&, MasterMacroOverlay& owner);
        ~MacroOrb() override;

        void resized() override;
        void timerCallback() override;

        Macro& macro;
        const int index; // 0..7, macro number index + 1
        MirewhelpAudioProcessor& processor;
        MasterMacroOverlay& owner;
        juce::Label nameLabel;
    };

    explicit MasterMacroOverlay (MirewhelpAudioProcessor&);
    ~MasterMacroOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Name changes of the sound state's root: applied to the orbs asynchronously, so they may
    // come from any thread.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    // "MACRO 1".."MACRO 8".
    static juce::String defaultMacroName (int index);

    // While the performance page covers the editor: stops (true) or restarts (false) the
    // orbs' timers. The same value again changes nothing.
    void setPerformanceRuntimeSuspended (bool suspended);
    bool performanceRuntimeSuspended = false;

    bool showColoredRings = true;
    bool legacyDynamicValues = false;
    MirewhelpAudioProcessor& processor;
    std::array<Macro, 8> macros;
    std::array<std::unique_ptr<MacroOrb>, 8> orbs;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.macro_bay", hidden until help mode
    bool helpModeActive = false;                     // the editor's help mode

private:
    juce::ValueTree& stateRoot() const;
    void showLabel (int index, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterMacroOverlay)
};
