#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class ModulatableKnob;

namespace Zuzorudiv
{
class ParallaxFieldVisualizer;

// The Parallax module's card: under the shared header a faceted field monitor with its
// caption and nine modulatable knobs bound to the lane's Parallax parameters: WIDTH, DEPTH
// and MIX in both views; BLOOM, AIR, SKEW and CENTER LOCK, PRECEDENCE, ANCHOR in two more rows
// of the expanded view. A 33 ms timer feeds the field from the card's own lane module: its
// bypass state, one audio snapshot and one telemetry record at most per tick; it idles while
// the card is not showing. The faceted body is painted over the base's. Message thread.
class ZuzorudivParallaxPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr int numKnobs = 9;

    // The attachment lists are the card's; the panel keeps its own attachments.
    ZuzorudivParallaxPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                            juce::AudioProcessorValueTreeState& parameters, int lane,
                            PanelBase::SliderAttachments& sliderAttachments,
                            PanelBase::ComboBoxAttachments& comboBoxAttachments,
                            PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivParallaxPanel() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;
    void timerCallback() override;

    // A sparse field of small etched hexagons over `area`; does not clip.
    static void drawHexEtch (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float size);
    // The monitor's faceted outline: corners cut by `cut`, at least 2 and at most a quarter of
    // the shorter side. Empty for an empty area.
    static juce::Path makeFacetPath (juce::Rectangle<float> area, float cut);

    MirewhelpAudioProcessor& processor;
    std::unique_ptr<ParallaxFieldVisualizer> fieldVisualizer;
    juce::Label monitorCaption;
    // WIDTH, DEPTH, MIX, BLOOM, AIR, SKEW, CENTER LOCK, PRECEDENCE, ANCHOR.
    std::array<std::unique_ptr<ModulatableKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> knobAttachments;
    std::array<juce::Label, numKnobs> knobLabels;

private:
    void createModKnob (std::unique_ptr<ModulatableKnob>& knob,
                        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
                        juce::AudioProcessorValueTreeState& parameters, const juce::String& globalParamId,
                        int destination, const juce::String& labelText, const juce::String& tooltip,
                        juce::Label& label);
    void paintBody (juce::Graphics& g, const OrluneUI::ThemeMaterials& m, bool light);
    void paintMonitorFacet (juce::Graphics& g, const OrluneUI::ThemeMaterials& m, bool light);

    // The body, the content well and the monitor facet change only with the size, the view
    // and the theme.
    OrluneUI::LayerImageCache bodyLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivParallaxPanel)
};
} // namespace Zuzorudiv
