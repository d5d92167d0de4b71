#pragma once

#include "ui/arp/ArpCoreLookAndFeel.h"
#include "ui/arp/MiniRozevorozuCore.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/widgets/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class HeliosController;
class HeliosArpComponent;
class StepEditBus;
class FooterInspector;
class FeatureHelpHotspot;
class OrlunePlainSliderReadoutAdapter;

// The arpeggiator page (page 2, "ARP CORE"): a machined deck with the arpeggiator's switch,
// mode, rate, octaves, gate and swing, the step matrix's "Colors" and "Visualizer" switches,
// the animated emblem, and below them the 16-step matrix. The page owns the UI-only step
// selection ("ArpSelection" > "SelectedSteps") that the matrix writes and the step edit bus
// and the (always hidden) step inspector read. It paints in the current theme's ARP CORE
// material, resolved at every paint. Message thread.
class ArpPanel : public PanelBase
{
public:
    ArpPanel (juce::AudioProcessorValueTreeState& parameters, PanelBase::SliderAttachments&,
              PanelBase::ButtonAttachments&, PanelBase::ComboBoxAttachments&);
    ~ArpPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Seconds of one step at `tempo` (BPM) and a rate index; an index outside 0..15 counts as
    // one beat per step.
    static double stepDurationSeconds (double tempo, int rateIndex) noexcept;

    // Takes the arpeggiator to display (may be null) and hands it to the step matrix. With an
    // engine, the step length starts from the processor's host tempo and rate index (120 BPM
    // when the page's parameters do not belong to the synthesizer's processor); the matrix
    // and the inspector get it too, and the matrix keeps it current from then on.
    void setEngine (const HeliosController* engine);

    const HeliosController* getEngine() const noexcept { return engine; }
    double getStepDuration() const noexcept { return stepDuration; }

    OrluneUI::ArpCore::LookAndFeel pageLookAndFeel;
    juce::ToggleButton powerToggle{"ARP ON"};
    juce::ComboBox modeBox;
    juce::Slider octavesKnob;
    juce::ComboBox rateBox;
    juce::Slider gateKnob;
    juce::Slider swingKnob;
    std::array<std::unique_ptr<OrlunePlainSliderReadoutAdapter>, 3> readouts; // octaves, gate, swing
    juce::Label modeCaption, octavesCaption, rateCaption, gateCaption, swingCaption;
    juce::ToggleButton coloursToggle{"Colors"};
    juce::ToggleButton visualizerToggle{"Visualizer"};
    juce::ValueTree selection{"ArpSelection"}; // never stored
    std::unique_ptr<StepEditBus> stepEditBus;
    std::unique_ptr<FooterInspector> stepInspector;
    std::unique_ptr<HeliosArpComponent> stepMatrix;
    std::unique_ptr<FeatureHelpHotspot> helpHotspot; // "help.arp"
    bool helpModeActive = false;                     // the editor's help mode
    OrluneUI::ArpCore::MiniRozevorozuCore emblem;

    // The octave readout's region, repainted when the octaves knob moves.
    static juce::Rectangle<int> octaveReadoutArea() noexcept { return {510, 150, 76, 19}; }

private:
    std::array<juce::Label*, 5> captions() noexcept
    {
        return {&modeCaption, &octavesCaption, &rateCaption, &gateCaption, &swingCaption};
    }

    // Everything of the page's own picture but the octave readout.
    void paintDeck (juce::Graphics&, const OrluneUI::ArpCoreMaterial&, bool lightTheme) const;

    OrluneUI::LayerImageCache deckCache;
    OrluneUI::ArpCoreMaterial paintedMaterial;
    std::uint32_t materialRevision = 0; // moves on when the material painted changed

    const HeliosController* engine = nullptr;
    double stepDuration = 0.0;
    const juce::Font captionFont;
};
