#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/fx/orluneeq/OrluneEQAnalyzerLink.h"
#include "ui/fx/orluneeq/OrluneEQParameterResponse.h"
#include "ui/fx/orluneeq/OrluneEQGraph.h"
#include "ui/fx/orluneeq/OrluneEQVisuals.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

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
class ZuzorudivOrluneEQPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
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

    // What the selected band's type uses, from the current parameters.
    struct BandPresentation
    {
        int type = 4;
        bool enabled = false;
        bool showsGain = false;        // shelves and peak
        bool showsSlope = false;       // low and high pass
        bool supportsDynamics = false; // shelves and peak
        bool dynamicsActive = false;   // ... with DYN on
    };

    ZuzorudivOrluneEQPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                            juce::AudioProcessorValueTreeState& parameters, int lane,
                            PanelBase::SliderAttachments& sliderAttachments,
                            PanelBase::ComboBoxAttachments& comboBoxAttachments,
                            PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivOrluneEQPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The body with its outline and highlight over the fade and glow below it.
    static void paintChassis (juce::Graphics&, const OrluneUI::OrluneEQMaterial&, juce::Rectangle<float> body,
                              juce::Rectangle<float> bleed);
    // The plate with its arrows' room and the selected band's readout ("B1".."B6").
    void paintBandSelector (juce::Graphics&, const OrluneUI::OrluneEQMaterial&, juce::Rectangle<float> area,
                            float arrowWidth, float fontHeight) const;
    // A knob's caption above it and its value on a plate below, centred on `centreX`.
    static void paintKnobCaption (juce::Graphics&, const OrluneUI::OrluneEQMaterial&, float centreX,
                                  const juce::String& caption, const juce::String& value, bool dimmed,
                                  float captionY, float captionFontHeight, float plateTop, float plateWidth,
                                  float plateHeight, float valueFontHeight, juce::Colour captionColour);
    // "80 Hz", "1.00 kHz", "12.5 kHz": whole hertz below 1 kHz, then kHz with 2 decimals
    // below 10 kHz and 1 above, rounded to the nearest with exact ties to even.
    static juce::String formatFrequency (double hz);
    // "+3.0 dB", "-12.2 dB", "0.0 dB" (below 0.05 in size).
    static juce::String formatDb (double db);
    // The captions' texts for the selected band (value texts of the knobs' current values).
    struct KnobCaptions
    {
        juce::String frequency, gain, q, threshold, amountCaption, amount, output;
    };
    KnobCaptions knobCaptions() const;
    void setExpandedView (bool expanded) override;
    void applyThemeDescriptor (const ThemeDescriptor& descriptor) override;
    void layoutControls() override;
    // The refresh tick: follows the lane's EQ instance and the band parameters, reports the
    // panel's visibility, analyzer switch and bypass to the analyzer and hands the graph the
    // parameters' response, the live one and the spectra of this instance.
    void timerCallback() override;
    BandPresentation presentationFor (int band) const;
    // A lane field ("mode") rounded, halves to even; 0 without the parameter.
    int readLaneInt (const char* field) const;
    // The band parameters as the tick reads them.
    OrluneEQLaneReading readLane() const;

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
    // How the panel reaches the analyzer; tests replace it.
    std::unique_ptr<OrluneEQAnalyzerLink> analyzerLink;

private:
    // The raw values of a band's fields, looked up once (null without the parameter).
    struct BandSwitches
    {
        std::atomic<float>* type = nullptr;
        std::atomic<float>* on = nullptr;
        std::atomic<float>* dynOn = nullptr;
        std::atomic<float>* frequency = nullptr;
        std::atomic<float>* q = nullptr;
        std::atomic<float>* gain = nullptr;
        std::atomic<float>* slope = nullptr;
        std::atomic<float>* threshold = nullptr;
        std::atomic<float>* amount = nullptr;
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
    // Releases a former instance's analyzer: off, then seen by no panel.
    void releaseAnalyzer (const juce::String& id);
    void refreshFromAnalyzer (bool visible, int mode);
    void paintExpanded (juce::Graphics&, const OrluneUI::OrluneEQMaterial&);
    void paintExpandedFooter (juce::Graphics&, const OrluneUI::OrluneEQMaterial&, int width);
    void paintCompact (juce::Graphics&, const OrluneUI::OrluneEQMaterial&) const;
    // One section title of the focused deck (0 BAND .. 3 OUTPUT), with its dot and rule.
    void paintSectionTitle (juce::Graphics&, const OrluneUI::OrluneEQMaterial&, int section,
                            const juce::String& title, juce::Colour colour, bool dimmed, int width) const;
    // The focused footer's legend from x 18 with gap `gap`; draws when `draw`, and returns
    // where it ends.
    float paintLegend (juce::Graphics&, const OrluneUI::OrluneEQMaterial&, float gap, bool draw) const;

    std::array<BandSwitches, 6> switches;
    std::atomic<float>* rawMode = nullptr;
    std::atomic<float>* rawOutput = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivOrluneEQPanel)
};
} // namespace Zuzorudiv
