#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class ModulatableKnob;

namespace Zuzorudiv
{
class PrismSpectralVisualizer;

// The Prism module's card: eight modulatable knobs on the lane's Prism parameters and the
// spectral display. The compact view shows Focus, Warp and Mix in one row under the display;
// the expanded one all eight in two rows of four. A 33 ms timer mirrors the bypass button
// into the display and hands it the newest snapshot of the lane's Prism module. Message thread.
class ZuzorudivPrismPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr int numKnobs = 8;
    // Knob order: Focus, Span, Warp, Diffuse, Memory, Tilt, Split, Mix.

    ZuzorudivPrismPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                         juce::AudioProcessorValueTreeState& parameters, int lane);
    ~ZuzorudivPrismPanel() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;
    // Idles while the panel is not showing.
    void timerCallback() override;

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<PrismSpectralVisualizer> visualizer;
    juce::Label sectionLabel;
    std::array<std::unique_ptr<ModulatableKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> attachments;
    std::array<juce::Label, numKnobs> captions;

private:
    void createModKnob (int index);
    void updateControlVisibility();
    void placeCell (int index, int x, int y, int width, int rowHeight, int captionHeight, bool fits);

    // The plate under the header: it changes only with the size, the view, the display's
    // bounds and the look.
    OrluneUI::LayerImageCache plate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivPrismPanel)
};
} // namespace Zuzorudiv
