#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/foundation/timing/ShowingTimer.h"
#include "ui/foundation/theme/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class GraphicalEnvelopeDisplay;
class ModulatableKnob;
class ModSourceComponent;
class OrluneKeysealDiscreteToggleButton;
class OrluneKeysealDiscreteComboBox;
struct ThemeDescriptor;

// One envelope (0 amplitude, 1 filter, 2 modulation 1, 3 modulation 2) edited either as seven
// DAHDSR knobs over a picture of the stages or as a multi-segment shape in a point editor,
// with the MSEG's time, release, play mode, rate, loop and grid; or, built paged, two
// envelopes it pages between. The full look is one envelope of the envelope page, attached
// once into the editor's lists; the compact look is the synth page's, attached per shown page
// into lists of its own, and its 20 px header asks for the envelope page on a double click.
//
// Each envelope keeps two shapes, one played as an envelope and one looped as an LFO, stored
// together in the sound state's "<ENV>_MSEG_JSON" property; the editor holds the one of the
// current play mode. A 33 ms timer follows the mode, play mode and the voices' playhead while
// any of them moves; once a tick leaves everything as those values want it, the timer sleeps,
// and every frame of the editor's window (shown or not: the amplitude envelope's play mode is
// set back even on a hidden page) compares what the tick reads with what it read last. The
// processor's change messages (restores, undo, redo, finished edits) reload the shown shape.
// Construction (controls and actions) is AdvancedEnvelopePanel.cpp, pages, modes and state
// sync AdvancedEnvelopePanelSync.cpp, layout, painting and theme
// AdvancedEnvelopePanelLayout.cpp. Message thread only.
class AdvancedEnvelopePanel : public PanelBase, public OrluneUI::ShowingTimer, public juce::ChangeListener
{
public:
    static constexpr int kParameterCount = 13;
    // delay, attack, hold, decay, sustain, release, curve, mode switch, MSEG play mode, MSEG
    // loop enable, MSEG rate sync, MSEG time scale, MSEG release time.
    using ParameterIds = std::array<juce::String, kParameterCount>;

    // The thirteen ids of the envelope whose parameters carry `prefix` ("AMP", "FILTER",
    // "MOD1", "MOD2"), as the owners pass them: the amplitude envelope's attack, decay,
    // sustain and release have bare ids, and the time scale is "MSEG_TIME_SCALE", which the
    // panel replaces by the envelope's own time parameter.
    static ParameterIds parameterIdsFor (const juce::String& prefix);

    enum DisplayMode
    {
        Full = 0,
        Compact = 1,
    };

    struct ParamSet
    {
        juce::StringArray dahdsrIds; // delay, attack, hold, decay, sustain, release, curve
        juce::String modeSwitchId, playModeId, loopEnableId, rateSyncId, timeScaleId, releaseTimeId;

        // The values the timer reads on every tick, looked up once (null where the processor
        // has no such parameter): a lookup by id searches the names of every parameter.
        std::array<const std::atomic<float>*, 7> dahdsr{};
        const std::atomic<float>* modeSwitch = nullptr;
        const std::atomic<float>* playMode = nullptr;
        const std::atomic<float>* timeScale = nullptr;
        const std::atomic<float>* releaseTime = nullptr;
        juce::RangedAudioParameter* playModeParameter = nullptr;
    };

    struct EnvelopeControlSet
    {
        std::unique_ptr<ModulatableKnob> delay, attack, hold, decay, sustain, release, curve, msegTime, msegRelease;
    };

    // The envelope-side and LFO-side shape texts of one envelope.
    struct EnvShapeState
    {
        juce::String envShape, lfoShape;
        bool envShapeKnown = false, lfoShapeKnown = false;
    };

    // The editor's view of one envelope while another is shown.
    struct EnvViewState
    {
        float zoom = 1.0f;
        float viewStartTime = 0.0f;
        bool viewportUserSet = false;
        bool viewLocked = true;
    };

    // The shape an envelope's LFO side gets when an LFO play mode is entered without one: a
    // triangle from 0.5 up to 1 and back.
    static const char* const defaultLfoShape;
    // The LFO label and the Shapes switch where they do not apply: dimmed, and still seen (2:1).
    static constexpr float dimmedAlpha = 0.5f;
    static constexpr int timerIntervalMs = 33;

    AdvancedEnvelopePanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&,
                           juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                           ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, const juce::String& title,
                           int envIndex, DisplayMode mode, ParameterIds ids);
    // Pages between envelope A and envelope B.
    AdvancedEnvelopePanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&,
                           juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                           ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, const juce::String& firstTitle,
                           const juce::String& secondTitle, int firstEnvIndex, int secondEnvIndex, DisplayMode mode,
                           ParameterIds firstIds, ParameterIds secondIds);
    ~AdvancedEnvelopePanel() override;

    // Shows page A (false) or page B (true); a single envelope shows itself on both.
    void setPage (bool secondPage);
    // Applies DAHDSR (false) or MSEG (true) to the shown envelope.
    void setMode (bool msegMode);
    // Shows the controls of the mode in force and colours the two mode buttons.
    void applyModeVisibility();
    // The seven DAHDSR values into the editor's picture.
    void updateDahdsrDisplay();
    void setAllEnvelopeControlsVisible (bool visible);
    // Every knob of page A, then of page B when paged, in set order.
    void forEachEnvelopeControl (const std::function<void (ModulatableKnob&)>& visitor);
    // Re-themes the panel; called by the editor on every theme change.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    // The active page's parameter ids.
    const ParamSet& activeParams() const noexcept { return showingSecondPage && isPaired ? paramsB : paramsA; }

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    std::function<void()> onOpenFullEditor;
    // The envelope index and the edited shape's JSON after every shape edit.
    std::function<void (int envelopeIndex, const juce::String& shapeJson)> onMsegChanged;

    MirewhelpAudioProcessor& processor;
    MirewhelpAudioProcessorEditor& editor;
    juce::AudioProcessorValueTreeState& apvts;
    const DisplayMode displayMode;
    const bool isPaired;
    std::optional<Theme> themeOverride;
    const juce::String titleA, titleB; // titleB empty for a single envelope
    const int envIndexA, envIndexB;    // envIndexB equals envIndexA for a single envelope
    int activeEnvIndex = 0;
    std::unordered_map<int, EnvShapeState> envShapeStates;
    std::unordered_map<int, EnvViewState> envViewStates;
    ParamSet paramsA, paramsB; // resolved ids; paramsB a copy of paramsA for a single envelope
    bool modeChangePending = false;
    bool msegModeActive = false;
    bool showingSecondPage = false;
    bool suppressViewLockCallback = false;
    std::unique_ptr<GraphicalEnvelopeDisplay> display;
    juce::Component dahdsrControls, msegControls;
    std::unique_ptr<ModSourceComponent> modSourceChip;
    std::unique_ptr<juce::ToggleButton> viewLockButton;
    juce::Label lfoLabel;
    juce::ToggleButton shapesToggle;
    std::array<juce::TextButton, 8> shapeButtons;
    juce::Label pageTitleLabel;
    juce::ToggleButton pageToggle;
    juce::ToggleButton labelsToggle;
    bool showControlLabels = false;
    juce::ToggleButton dahdsrModeButton, msegModeButton;
    EnvelopeControlSet controlsA, controlsB;
    ModulatableKnob *delayKnob = nullptr, *attackKnob = nullptr, *holdKnob = nullptr, *decayKnob = nullptr,
                    *sustainKnob = nullptr, *releaseKnob = nullptr;
    std::array<juce::Label, 6> dahdsrLabels;
    ModulatableKnob* curveKnob = nullptr;
    juce::Label curveLabel;
    // The DAHDSR row's columns left to right, delay to release and then the curve: each a
    // caption over a knob.
    struct DahdsrColumn
    {
        juce::Label* caption;
        ModulatableKnob* knob;
    };
    std::array<DahdsrColumn, 7> dahdsrColumnControls() noexcept;
    ModulatableKnob *msegTimeKnob = nullptr, *msegReleaseKnob = nullptr;
    juce::Label msegTimeLabel, msegReleaseLabel, stepsLabel;
    std::unique_ptr<juce::ComboBox> stepsCombo;
    std::unique_ptr<OrluneKeysealDiscreteToggleButton> loopToggle;
    std::unique_ptr<juce::ComboBox> playModeCombo;
    std::unique_ptr<OrluneKeysealDiscreteComboBox> rateSyncCombo;
    float lastPlayModeValue = -1.0f;
    bool playModeValueFresh = false;
    int lastWrittenEnvIndex = -1;
    juce::String lastWrittenMsegJson;
    // The packed text of the shown envelope's property as the panel last read or wrote it:
    // a property that differs was changed by someone else (a restore, undo or redo).
    juce::String lastSyncedMsegJson;
    SliderAttachments pageSliderAttachments;
    ComboBoxAttachments pageComboAttachments;
    ButtonAttachments pageButtonAttachments;

protected:
    // Whether what the tick reads moved since the tick after which it slept, or the pictures
    // wait for the panel to show: a few atomic loads.
    bool workArrived() override;
    // Hidden, the ticks go on as the frames' polls (the underlying timer would only wait).
    void stoppedShowing() override;

private:
    // What one tick reads: the active page's thirteen parameters as their values stand, the
    // host's tempo, the page, and, while the playhead may show, the active envelope's level and
    // time. A tick whose inputs are those of the tick that settled changes nothing.
    struct TickInputs
    {
        std::array<float, 11> values{};
        float level = 0.0f;
        double tempo = 0.0, elapsed = 0.0;
        bool secondPage = false, msegMode = false;
        bool operator== (const TickInputs&) const = default;
    };
    TickInputs tickInputs() const;
    // One tick's work; false when it left a step for the next tick (a mode change settling).
    bool followInputs (bool showing);
    // After a tick: sleeps when everything follows its inputs, else ticks on.
    void sleepIfSettled (const TickInputs& before, bool ranThrough, bool showing);
    // Lets the next frame wake the tick: a change made on the message thread that it follows.
    void wakeTicks() { settledInputs.reset(); }
    std::optional<TickInputs> settledInputs; // what the tick read when it last went to sleep
    bool picturesBehind = false;             // a tick ran while hidden and left the pictures
    void commonInit();
    void buildControls (EnvelopeControlSet& set, int envIndex);
    void initCompactControls();
    void initFullControls();
    void pointKnobsAt (EnvelopeControlSet& set);
    void handleShapeEdit (const juce::String& shape);
    void handleViewLockChange();
    void handleShapeButton (int index);
    void bindPage();
    bool routeModeClickToKeySeal (juce::Component& control, const juce::String& parameterId, int index);
    void saveViewport();
    void restoreViewportForActiveEnvelope (bool msegMode);
    void setSyncMode (int mode);
    void setReleaseTail (float seconds);
    void applySpan (float scale);
    void applyTail (float seconds);
    void setViewLockShown (bool locked);
    void clearPlayhead();
    juce::Rectangle<int> playheadColumn() const;
    void updatePlayhead();
    bool loadFromStateProperty();
    void loadFromProcessorShape();
    void reloadFromState();
    void swapShapeForPlayMode (bool lfo, float playMode);
    bool updateControlStatesMseg (float playMode);
    void updateControlStatesDahdsr();
    void layoutCompact();
    void layoutFull();
    void styleComboBoxes (const Theme& theme);
    const ThemeDescriptor& currentTheme() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedEnvelopePanel)
};
