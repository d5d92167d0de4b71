#pragma once

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/timing/DelayedCalls.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/readouts/OrlunePlainSliderReadoutAdapter.h"
#include "ui/mutation/SilentAmountHint.h"
#include "ui/keyseal/OrluneKeysealDiscreteDropdown.h"
#include "ui/panels/PrismAuditionPreview.h"
#include "ui/panels/PrismCoreLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class VisualizerFeedCalls;
namespace ORLUNE
{
class WavetableMutationCalls;
class ZOZFluxCalls;
} // namespace ORLUNE
class MandalaVisualizer;
class ModulatableKnob;
struct ThemeDescriptor;

// One oscillator's warp and mutation editor on the synth page: a framed panel with a WARP /
// MUTATE tab strip, a honeycomb window with a hexagon core that flips like a card between the
// two aspects, and a footer whose mode selector and rotaries are re-bound to the aspect's
// parameters (warp amount and mode; mutation amount, mode and three satellites; or the live
// ZOZ-flux controls). Corner toggles: audition, Reforge, HQ wavetable quality and ZOZ flux;
// an AUTO badge for automatic re-mutation. The aspect and the audition switch are kept per
// oscillator as JSON ("OSCn_PRISM_UI_JSON") in the sound state, written 50 ms after a change
// and followed when a preset, undo or restore changes it. Message thread only.
class PrismCoreComponent : public juce::Component,
                           public OrluneUI::ShowingTimer,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener,
                           public juce::ValueTree::Listener
{
public:
    enum class Aspect
    {
        Warp = 0,
        Mutate = 1
    };

    struct SatelliteControl
    {
        std::unique_ptr<juce::Slider> slider;
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    // The AUTO badge; its toggle state mirrors the oscillator's automatic re-mutation flag.
    class AutoMutateOverlayButton : public juce::Button
    {
    public:
        AutoMutateOverlayButton();
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        double rebakeFlashStartMs = -1.0; // high-resolution ms of the last automatic re-mutation
    };

    // The mode dropdowns' look: the themed look with a small centred label clear of the arrow.
    class PrismDropdownLookAndFeel : public CustomLookAndFeel
    {
    public:
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    };

    // oscillator 1 binds the OSC1_ ids; any other number the OSC2_ ones.
    PrismCoreComponent (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor, int oscIndex);
    ~PrismCoreComponent() override;

    void setWarpParameters (const juce::String& amountId, const juce::String& modeId);
    void setMutateParameters (const juce::String& amountId, const juce::String& modeId, const juce::String& densityId,
                              const juce::String& decayId, const juce::String& gainId);

    // The editor's theme change: palette and materials, both look-and-feels, the children.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    void triggerFlipToAspect (Aspect);
    void schedulePersistence();
    void serializeViewStateToJSON();
    void hydrateViewStateFromJSON (const juce::String& json);
    void updateControlMapping();
    void updateFooterLayout();
    void updateAutoMutateOverlayVisibility();

    // Reforge: a fresh offline mutation, or with ZOZ flux on a new ZOZ-flux seed.
    void triggerReforge();
    // Mirrors OSCn_DNAFLUX_ENABLE into the view; true when anything changed.
    bool syncZOZFluxViewFromAPVTS();
    // Shows the ZOZ-flux mode in the mutate dropdown.
    void syncZOZFluxModeSelectorFromAPVTS();
    // The Reforge button's identity and the look's flags for the aspect and ZOZ flux.
    void updateZOZFluxVisualIdentity();
    // Automatic re-mutation: allowed only in the mutate aspect without ZOZ flux, with AUTO
    // on and no binding under way; a burst of requests runs once, delayMs after the last.
    bool canAutoMutateRebake() const;
    void scheduleAutoMutateRebake (int delayMs);
    void requestAutoMutateRebake();
    void updateAuditionPreview();
    void refreshAuditionVisualizerTheme();
    // The mutate dropdown's item id for a ZOZ-flux mode value among itemCount items.
    static int zozFluxModeItemId (float value, int itemCount);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void timerCallback() override;

    // The outer hexagon's bounds (empty before the first layout), for the page's help button.
    juce::Rectangle<float> getCoreHexagonBounds() const noexcept { return cachedShapes.outer.getBounds(); }
    // The tab (0 warp, 1 mutate) under a point, -1 outside the strip.
    int aspectTabAt (juce::Point<int>) const;
    // The value text of a small rotary: the prefix and the value with two decimals.
    static juce::String valueText (const juce::String& prefix, double value);

    MirewhelpAudioProcessor& processor;
    // The processor's features a mutation, a ZOZ flux and the audition reach, each through its
    // own calls.
    ORLUNE::WavetableMutationCalls& mutationCalls;
    ORLUNE::ZOZFluxCalls& zozFluxCalls;
    const VisualizerFeedCalls& feedCalls;
    MirewhelpAudioProcessorEditor& editor;
    const int oscIndex;
    Aspect currentAspect = Aspect::Warp;
    int hoveredAspectTab = -1;
    Theme theme;
    OrluneUI::ThemeMaterials materials;
    PrismCoreLookAndFeel prismLookAndFeel;
    PrismDropdownLookAndFeel dropdownLookAndFeel;
    std::unique_ptr<MandalaVisualizer> auditionVisualizer;
    std::unique_ptr<ModulatableKnob> warpAmountKnob;
    std::unique_ptr<ModulatableKnob> zozFluxAmountKnob;
    juce::Slider mutationAmountSlider;
    std::unique_ptr<OrlunePlainSliderReadoutAdapter> mutationAmountReadout;
    std::array<std::unique_ptr<OrlunePlainSliderReadoutAdapter>, 3> satelliteReadouts;
    // Reforge at amount 0 says that nothing will be heard.
    SilentAmountHint amountHint{*this};
    OrluneKeysealDiscreteDropdown warpModeDropdown;
    OrluneDropdown mutateModeDropdown;
    juce::ToggleButton flipToggle;
    juce::ToggleButton auditionToggle;
    juce::ToggleButton qualityToggle{"HQ"};
    juce::ToggleButton reforgeButton;
    juce::ToggleButton zozFluxToggle{"ZOZ"};
    AutoMutateOverlayButton autoMutateButton;
    std::array<SatelliteControl, 3> satellites;
    juce::ComponentAnimator animator;
    float flipPosition = 0.0f, flipTarget = 0.0f;
    bool flipAnimating = false, flipAspectCommitted = false, reforgePulseActive = false;
    float reforgePulseStart = 0.0f, reforgePulseDuration = 1.0f;
    struct CachedShapes
    {
        juce::Path outer, inner;
        std::vector<juce::Path> spokes;
    } cachedShapes;
    juce::AudioBuffer<float> previewBuffer;
    bool auditionEnabled = false;
    juce::int64 auditionStartMs = 0; // seeds every preview until audition is switched on again
    juce::String warpAmountParamID, warpModeParamID;
    juce::String mutateAmountParamID, mutateModeParamID, mutateDensityParamID, mutateDecayParamID, mutateGainParamID;
    juce::String zozFluxEnableParamID, zozFluxModeParamID, zozFluxAmountParamID, zozFluxSourceForgeParamID,
        zozFluxSmfDensityParamID, zozFluxSmfDecayParamID, zozFluxSmfGainParamID;
    bool zozFluxViewActive = false;
    std::atomic<bool> persistencePending{false};
    juce::String lastRebakeSignature;
    std::atomic<int> rebakeGeneration{0};
    bool bindingInProgress = true;
    bool controlMappingPending = false;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> amountAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> warpModeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> mutateModeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> zozFluxModeAttachment;
    // Mode attachments replaced while one of them may still be on the stack (its parameter
    // change selected a hidden dropdown, whose aspect then came forward and was re-bound):
    // they are deleted on the next message-loop turn instead.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> retiredModeAttachments;
    // One-shot deferred calls (re-mutation debounce, audition refreshes after Reforge and
    // re-mutation): the component's own delayed calls, dropped with it; tests collect and run
    // them by hand.
    std::function<void (int delayMs, std::function<void()>)> deferredCall;

private:
    void resolveZOZFluxIDs();
    // Brings the aspect forward with its flip; false when it already was. Binds nothing.
    bool flipToAspect (Aspect);
    // updateControlMapping on the next message-loop turn (once however often asked; dropped
    // with the component), then the audition picture for the new controls.
    void postControlMapping();
    void configureRotary (juce::Slider&);
    void auditionClicked();
    void autoMutateClicked();
    void writeToggleToParameter (const juce::String& parameterId, bool on);
    void repaintAspectStrip();
    juce::AudioProcessorValueTreeState& tree() const;
    juce::String viewStateProperty() const;
    bool isZOZFluxOn() const;
    bool isForgeModeOn() const;
    void startReforgePulse();
    void deferAuditionRefresh (int delayMs);
    // The 16 ms timer runs only while something moves or the ZOZ-flux view may be stale.
    void wakeTimer();
    bool zozFluxViewStale() const;
    juce::Rectangle<int> coreRepaintArea() const;

    PrismAuditionPreview auditionPreview;
    juce::AudioBuffer<float> auditionWaveform;
    bool autoFlashShowing = false;
    // Wakes the timer when OSCn_DNAFLUX_ENABLE changes (on the message thread).
    std::unique_ptr<juce::ParameterAttachment> zozFluxEnableWatch;

    // The honeycomb window (fixed colours), drawn once per size.
    OrluneUI::LayerImageCache honeycombCache;

    // Owns the component's one-shot calls (the view-state write and the default deferredCall).
    orlune::ui::DelayedCalls delayedCalls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrismCoreComponent)
};
