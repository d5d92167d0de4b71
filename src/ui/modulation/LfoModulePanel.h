#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <limits>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class LFOVisualizer;
class MirewhelpAudioProcessorEditor;
class ModSourceComponent;
class ModulatableKnob;

// The editor of one global LFO, as the LFO hub shows it: a live picture of the LFO with a
// chip to drag it onto a modulation destination, the rate (a modulatable knob, or the tempo
// division while SYNC is on), the shape and the SYNC, bipolar and envelope switches, all
// bound to the LFO's parameters. The compact form is the synth page's. The module paints only
// its frame. Message thread; the owner of the attachment lists releases them first.
class LfoModulePanel : public PanelBase,
                       public juce::SettableTooltipClient,
                       public juce::Button::Listener,
                       public OrluneUI::ShowingTimer
{
public:
    // The ids are the LFO's "LFO<n>_SHAPE", "_RATE", "_SYNC", "_RATE_SYNC", "_BIPOLAR" and
    // "_ENVELOPE" parameters; index n - 1.
    LfoModulePanel (juce::AudioProcessor& processor, MirewhelpAudioProcessorEditor& editor,
                    juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                    ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, const juce::String& title,
                    const juce::String& shapeId, const juce::String& rateId, const juce::String& syncId,
                    const juce::String& rateSyncId, const juce::String& bipolarId, const juce::String& envelopeId,
                    int index, bool compact);
    ~LfoModulePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // SYNC shows the division box in place of the rate knob, also when the parameter changes
    // elsewhere (its attachment clicks the toggle).
    void buttonClicked (juce::Button* button) override;
    // Every 16 ms while the module shows: repaints the picture when the shape changed and
    // keeps it current.
    void timerCallback() override;

    // The modulation source id of LFO index 0..7 (LFO 1..4 are 1..4, LFO 5..8 are 9..12).
    static int sourceIdFor (int index) noexcept;

    // A toggle whose caption the themed look draws in the interface face.
    struct CaptionToggle : juce::ToggleButton
    {
        using juce::ToggleButton::ToggleButton;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    // A label riding above the component it is attached to, its text at its bottom, that
    // gives up the rows above its text which lie higher than `keepBelow` (in its parent): the
    // rows where it would lie over the picture, whose every sweep reaching its bottom would
    // otherwise repaint the label. It draws the same pixels.
    struct RateLabel : juce::Label
    {
        int keepBelow = std::numeric_limits<int>::min();
        void componentMovedOrResized (juce::Component& component, bool moved, bool resized) override;
    };

    juce::AudioProcessor& processor;
    const int lfoIndex;
    const bool compact;
    const juce::String shapeParamId;
    // The shape parameter's raw value, looked up once: the tick reads it 60 times a second.
    std::atomic<float>* const shapeValue;
    int lastShapeIndex = -1;
    OrluneUI::ThemeMaterials materials;

    std::unique_ptr<LFOVisualizer> visualizer;
    // Carries the title for tooltips and the theme; the layout gives it no room (the picture's
    // "L<n>" names the LFO).
    juce::Label titleLabel;
    juce::ComboBox shapeBox;
    std::unique_ptr<ModulatableKnob> rateKnob;
    RateLabel rateLabel;
    CaptionToggle syncButton{"SYNC"};
    juce::ComboBox divisionBox;
    CaptionToggle bipolarButton{"Bipolar"};
    CaptionToggle envelopeButton{"Env"};
    std::unique_ptr<ModSourceComponent> sourceChip;

private:
    // The materials of the editor's theme (the first registry row when its key has none).
    static OrluneUI::ThemeMaterials editorThemeMaterials (MirewhelpAudioProcessorEditor& editor);
    // The rounded frame with its shadow and the inner well.
    void paintFrame (juce::Graphics& g) const;

    OrluneUI::LayerImageCache frameCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoModulePanel)
};
