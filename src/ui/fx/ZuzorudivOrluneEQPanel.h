#pragma once

#include "ui/foundation/PanelBase.h"
#include "ui/fx/OrluneEQGraph.h"
#include "ui/fx/OrluneEQVisuals.h"
#include "ui/fx/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class ModulatableKnob;

namespace Zuzorudiv
{
// The rack card of the six-band dynamic EQ: a band rail selects one of the lane's six bands,
// whose type, ON, frequency, Q and gain (and, focused, slope and dynamics) show below the
// response graph; focused, the lane's channel mode and output gain too, and in both views
// the analyzer switch. Controls that the selected band's type does not use are disabled and
// say why in their tooltips; the knobs author modulation for the lane's EQ instance only.
// Each control carries its role for the panel's look-and-feel. The parameter attachments go
// into the card's lists (except the mode's, which the panel keeps). A 33 ms tick follows the
// lane's EQ instance and the parameters. Message thread.
class ZuzorudivOrluneEQPanel : public ZuzorudivFXModuleBase, public juce::Timer
{
public:
    // The controls of one band; the knobs are made by the panel.
    struct BandControls
    {
        BandControls();

        juce::ComboBox typeBox;
        std::unique_ptr<ModulatableKnob> freqKnob, qKnob, gainKnob;
        juce::TextButton enableToggle;
        juce::ComboBox slopeBox;
        juce::TextButton dynToggle;
        std::unique_ptr<ModulatableKnob> dynThreshKnob, dynAmountKnob;
    };

    ZuzorudivOrluneEQPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                            juce::AudioProcessorValueTreeState& parameters, int lane,
                            PanelBase::SliderAttachments& sliderAttachments,
                            PanelBase::ComboBoxAttachments& comboBoxAttachments,
                            PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivOrluneEQPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void setExpandedView (bool expanded) override;
    void applyThemeDescriptor (const ThemeDescriptor& descriptor) override;
    void layoutControls() override;
    // The refresh tick: follows the lane's EQ instance and the band parameters.
    void timerCallback() override;

    // Shows band `band` (clamped to 0..5).
    void setSelectedBand (int band);
    int getSelectedBand() const noexcept { return selectedBand; }
    // The analyzer switch; it changes only what the panel asks of the analyzer.
    void setAnalyzerEnabled (bool on);
    bool isAnalyzerEnabled() const noexcept { return analyzerEnabled; }
    // Follows the EQ instance of the lane's module state: a new id re-targets the knobs and
    // releases the previous instance's analyzer.
    void refreshOwnerBinding();
    // The lane parameter ID of a band field ("" without a lane).
    juce::String bandParam (int band, const char* field) const;

    // Enablement, tooltips and modulation authoring of every band's controls from the band
    // types, the rail's band-on marks and the selected band's DYN visibility.
    void updateControlEnablement();
    void updateControlVisibility();
    // The compact marks of the styled controls and the graph's view.
    void updateCompositionFlags();
    void layoutCompact();
    void layoutExpanded();
    void layoutShellActions();
    // The mode attachment's callback: lights the segment of the mode (rounded, halves to
    // even) and hands mode and bypass to the graph.
    void modeChanged (float value);

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    OrluneEQVisuals::LookAndFeel eqLookAndFeel;
    OrluneEQGraph graph;
    std::array<juce::TextButton, 6> bandButtons;
    juce::TextButton previousBandButton{"<"}, nextBandButton{">"};
    std::array<BandControls, 6> bands;
    std::array<juce::TextButton, 3> modeButtons;
    std::unique_ptr<juce::ParameterAttachment> modeAttachment;
    std::unique_ptr<ModulatableKnob> outputKnob;
    juce::TextButton analyzerStatusButton{"ANALYZER"};
    juce::TextButton analyzerOnButton, analyzerOffButton;
    int selectedBand = 0;
    int lastPresentationSignature = -1;
    bool analyzerEnabled = false;
    juce::String instanceId;

private:
    // The raw values the enablement reads, looked up once (null without the parameter).
    struct BandSwitches
    {
        std::atomic<float>* type = nullptr;
        std::atomic<float>* on = nullptr;
        std::atomic<float>* dynOn = nullptr;
    };

    void configureBandControls (int band, PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                PanelBase::ButtonAttachments&);
    std::unique_ptr<ModulatableKnob> makeModKnob (int band, int targetSlot, const char* field, const char* caption,
                                                  PanelBase::SliderAttachments&);
    void styleKnob (ModulatableKnob& knob);
    static juce::StringArray displayChoices (const juce::StringArray& names, bool typeNames);
    static void configureShellAction (juce::TextButton& button, bool accent);
    static void setRole (juce::Component& component, const char* role);
    static void configureAnalyzerButton (juce::TextButton& button, const char* text);
    int bandType (int band) const; // 0..6, Peak without the parameter
    void repaintFooterStrip();

    std::array<BandSwitches, 6> switches;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivOrluneEQPanel)
};
} // namespace Zuzorudiv
