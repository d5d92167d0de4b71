#pragma once

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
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
class ReverbNebulaVisualizer;

// The reverb module's card: seven modulatable knobs on the lane's reverb parameters, an
// algorithm box whose choice renames three captions and rewrites the knob tooltips, a freeze
// toggle, a "TT" toggle that turns the tooltips on and off, and the nebula display. A 33 ms
// timer drains the lane's reverb snapshot ring and hands the newest snapshot, reduced to
// 128 levels a channel, to the display. The compact view shows size, tone and mix under the
// display; the expanded one adds the header row and the other knobs. Message thread.
class ZuzorudivReverbPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
{
public:
    // The algorithm box's look: the themed look as it is, loaded with the panel's theme.
    class ReverbMenuLNF : public CustomLookAndFeel
    {
    };

    static constexpr int timerIntervalMs = 33;
    static constexpr int numKnobs = 7;
    // Knob order: size, tone, mix, pre-delay, width, low decay, character.
    enum Knob
    {
        sizeKnob,
        toneKnob,
        mixKnob,
        preDelayKnob,
        widthKnob,
        lowDecayKnob,
        characterKnob
    };

    // The attachment lists are the card's; the panel keeps its own attachments.
    ZuzorudivReverbPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                          juce::AudioProcessorValueTreeState& parameters, int lane,
                          PanelBase::SliderAttachments& sliderAttachments,
                          PanelBase::ComboBoxAttachments& comboBoxAttachments,
                          PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivReverbPanel() override;

    void paint (juce::Graphics&) override;
    void applyThemeDescriptor (const ThemeDescriptor& descriptor) override;
    void layoutControls() override;
    // Idles (and forgets it was primed) while the panel or its display is not showing.
    void timerCallback() override;
    void stoppedShowing() override { primed = false; }

    // The captions of size, tone and character and the seven tooltips for an algorithm
    // (0 Legacy .. 3 Singularity); an index outside that range keeps the three captions and
    // their tooltips. Tooltips stay empty while tooltipsEnabled is false.
    void updateLabelsForAlgorithm (int algorithmIndex);

    MirewhelpAudioProcessor& processor;
    ReverbMenuLNF menuLookAndFeel;
    std::unique_ptr<ReverbNebulaVisualizer> visualizer;
    bool primed = false;
    std::array<std::unique_ptr<ModulatableKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> knobAttachments;
    juce::ComboBox algorithmBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> algorithmAttachment;
    std::unique_ptr<juce::ToggleButton> freezeToggle; // draws its "∞" in DejaVu Sans
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> freezeAttachment;
    // Captions in knob order, then the header caption.
    std::array<juce::Label, numKnobs> captions;
    juce::Label headerCaption;
    juce::ToggleButton tooltipToggle{"TT"};
    bool tooltipsEnabled = false;

private:
    void layoutExpanded (int w, int titleHeight, int bodyHeight);
    void layoutCompact (int w, int titleHeight, int bodyHeight);
    void setExpandedFlag (int expanded);

    // The body under the header: it changes only with the size and the look.
    OrluneUI::LayerImageCache body;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivReverbPanel)
};
} // namespace Zuzorudiv
