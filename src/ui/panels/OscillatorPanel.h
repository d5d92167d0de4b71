#pragma once

#include "ui/foundation/menus/AccentMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class WavetableCatalogCalls;
namespace ORLUNE
{
class ForgeCalls;
}
namespace orlune::samples
{
class SampleSlotCalls;
}
namespace orlune::wavetables
{
class GeneratedWavetableCalls;
}
class ModulatableKnob;
class VaWaveformDisplay;
class WavetableVisualizer;
class MandalaVisualizer;
class SampleHexWaveformComponent;
class GrainFieldView;
class PrismOrreryHybrid;
class AdvancedOverlayLayer;
class AlienCompassViz;
class HyperUnisonViz;
struct OscVisualizerHost;
class HexagonalToggleLookAndFeel;
class IconicHexLookAndFeel;
class OrluneDropdown;
class OrlunePlainSliderReadoutAdapter;
struct ThemeDescriptor;
namespace orlune::ui
{
class WavetableAtlasOscillatorAdapter;
}
namespace juce
{
class BubbleMessageComponent;
}

// One oscillator's panel on the synth page. The engine bay (VA, WT, FORGE, SMP) picks what
// the oscillator plays; pitch, level, pulse width, unison and position knobs, the waveform
// selector and the voices slider are bound to the oscillator's parameters; the engine's
// display and the visualizer layers share one hexagonal stack in the middle. The panel of
// oscillator 1 is the mirror image of oscillator 2's, so the two face each other.
//
// The panel keeps no engine state: every refresh re-reads the engine type, the Dedav and the
// grain field flags. Changes of those (from clicks, presets, undo or automation) post one
// engine refresh each to the message thread; a wave change and a visualization-mode change
// act at once. A 33 ms timer feeds the pictures while the panel shows. shutdown() cuts every
// path into the panel (posted refreshes included) so both panels can go while the processor
// lives on. Message thread, except parameterChanged, which may come from any thread.
class OscillatorPanel : public PanelBase,
                        public juce::FileDragAndDropTarget,
                        public juce::ChangeListener,
                        public OrluneUI::ShowingTimer,
                        public juce::ComboBox::Listener,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::Button::Listener,
                        public juce::ValueTree::Listener
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr int kParameterCount = 13;
    // Engine type, Dedav mode, wavetable table, wavetable position, wave, semitone, fine,
    // level, unison voices, pulse width, unison detune, unison spread, unison blend.
    using ParameterIds = std::array<juce::String, kParameterCount>;

    // The four engine colours, in bay order.
    struct EngineChromePalette
    {
        juce::Colour va{0xFFE040FBu}, wt{0xFFFF8C00u}, forge{0xFF3CC8FFu}, smp{0xFFE39A28u};

        // The light theme's colours; FORGE takes the brand accent unless it is transparent.
        static EngineChromePalette pearlLight (const OrluneUI::ThemeMaterials& materials);
        bool operator== (const EngineChromePalette&) const = default;
    };

    // The engine toggles: nested hexagons (plate, bezel, face) with a drop shadow, a glow in
    // the engine's colour when on and a small glyph per engine. The button text picks the
    // engine and is never drawn.
    class EngineBayChromeLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        EngineBayChromeLookAndFeel();
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
        // The colour of a toggle: its engine's, else its tick colour, else WT's.
        juce::Colour engineColourFor (const juce::ToggleButton& button) const;
        // Every chrome colour from a theme's materials: fixed constants in dark themes.
        void applyMaterials (const OrluneUI::ThemeMaterials& materials);

        bool light = false;
        OrluneUI::ShellPalette shell;
        OrluneUI::DisplayScreenPalette screen;
        EngineChromePalette engines;
        juce::Colour plateTop, plateBottom, bezelTop, bezelBottom, faceTop, faceBottom, plateOutline, plateEdge,
            idleGlyph;
    };

    // The look of the panel's menus and selectors, themed with the editor's theme: a flat
    // plate with an accent strip, rounded highlights (never on disabled rows), a tick bar and
    // a small submenu triangle, rows sized for long table names. A combo box it draws shows
    // its "cleanText" property, when set, in place of the selected item's text.
    class WavetableMenuLookAndFeel : public orlune::ui::AccentMenuLookAndFeel
    {
    public:
        WavetableMenuLookAndFeel() : AccentMenuLookAndFeel (false) {}
        ~WavetableMenuLookAndFeel() override;
        juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
        // The caption of a box with nothing selected (the sample slot's face) in the box's
        // full text colour.
        void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;
    };

    // The toggle under the visualizer stack: its text names the visualization mode; a click
    // opens the mode menu, Shift-click switches the wavetable atlas, Option-click its camera.
    // It remembers the modifiers of the press, which a click reports after the release.
    class PrototypeAwareAdvancedVisButton : public juce::ToggleButton
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;

        bool shiftHeldAtPress = false, altHeldAtPress = false;
    };

    // The unison mode strip: a slider of the seven unison modes (Classic .. Fifth) cut into
    // equal segments, with a row of sixteen pips for the voice count. The cursor glides to a
    // new mode over six 16 ms ticks and pulses while two or more voices sound; its timer runs
    // only then. Presses, drags, wheel and keys stamp the time of the user's last touch, so
    // the panel can tell a user's change from a preset's. Message thread.
    class UnisonModeStrip : public OrluneKeysealPlainSlider, public OrluneUI::ShowingTimer
    {
    public:
        static constexpr int modeCount = 7;
        static constexpr int tickMs = 16;

        UnisonModeStrip();
        ~UnisonModeStrip() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void valueChanged() override;
        void timerCallback() override;

        void applyLegacyModeColours();
        // The voices parameter's value, rounded and clamped to 1..16.
        void setVoiceCount (float voices);
        // The segment under a strip x: seven equal parts of the full width.
        int segmentIndexAt (int x) const;
        // "UNISON: Hyper  x7" for mode `index` (clamped) and the voice count.
        juce::String tooltipText (int index) const;
        // The millisecond counter and the high-resolution time the strip reads (the system's
        // unless set).
        juce::uint32 nowMs() const;
        double nowHiResMs() const;

        std::function<void (int)> onHoverIndexChanged;
        int hoveredIndex = -1;
        int voiceCount = 1;
        juce::uint32 lastInteractionMs = 0;
        double lastTickMs = 0.0;
        float pulsePhase = 0.0f;
        float pulse = 0.0f;
        float displayedPosition = 0.0f;
        float targetPosition = 0.0f;
        int glideStepsLeft = 0;
        float glideStep = 0.0f;
        int glideSteps = 6;
        std::array<juce::Colour, modeCount> modeColours;
        std::array<juce::String, modeCount> modeLabels;
        std::function<juce::uint32()> millisecondCounter;
        std::function<double()> hiResClock;

    private:
        void updatePulse();
        void noteHover (int index);
    };

    // Draws the unison mode strip as a small instrument plate: a hexagonal plate with a
    // recessed screen, seven segments, a glowing cursor in the blended mode colour, an outline
    // on the hovered segment and the band of voice pips. Only ever given the strip.
    class UnisonModeStripLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        // Where the moving parts of one paint go, from the rectangle the slider hands over.
        struct Layout
        {
            bool drawn = false;                   // a plate under 10 px either way draws nothing
            juce::Rectangle<float> well, screen, band, cursor;
            float segment = 0.0f, narrowing = 0.0f; // segment width; m, the end narrowing
            juce::Colour active;                  // the mode colour at the cursor
            float topGlowAlpha = 0.0f;
            int litPips = 0;
        };

        UnisonModeStripLookAndFeel();
        static Layout layoutFor (int x, int y, int width, int height, const UnisonModeStrip& strip);
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
        // The ten plate colours: fixed in dark themes, from the materials in the light one.
        void applyMaterials (const OrluneUI::ThemeMaterials& materials);

        juce::Colour plateTop, plateBottom, wellTop, wellBottom, plateOutline, plateEdge, pipFill, pipOutline,
            bandLineDark, bandLineLight;
    };

    // The oscillator is the one the engine type id names ("OSC2_ENGINE_TYPE" oscillator 2,
    // any other oscillator 1). The panel appends its attachments to the slider and combo-box
    // lists, which must be cleared before the panel goes.
    OscillatorPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                     PanelBase::SliderAttachments& sliders, PanelBase::ComboBoxAttachments& comboBoxes,
                     PanelBase::ButtonAttachments& buttons, ParameterIds ids);
    ~OscillatorPanel() override;

    // Stops the timer and removes every listener, so nothing reaches the panel any more;
    // refreshes already posted find the panel shut down. Only the first call does anything.
    void shutdown();

    // A popup click (right button or Ctrl) opens the oscillator's context menu; popup clicks
    // from the compact sample waveform are its own.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    // Where its picture frame, while it shows, covers the panel with opaque pixels at every
    // paint (the panel's coordinates; empty where nothing does).
    juce::Rectangle<int> opaqueVisualizerArea() const;

    // Re-themes the chrome, the selectors' look and the displays for a theme row.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    // Lights the engine toggle of the engine and Dedav flag the panel reads.
    void updateButtonStates();

    // One refresh tick's feed: the oscillator's waveform to its engine display, its telemetry
    // to the overlay, the atlas, the orrery host and the compass or hyper core of the mode.
    void feedVisualizers();

    int oscillatorNumber() const noexcept { return oscIndex + 1; }

    // ---- Wavetable and Dedav-recipe choosers (OscillatorPanelTableChoice.cpp) ----
    // Rebuilds the recipe box from the Dedav library and the table box from the catalog, and
    // sets lastWavetableSelectionId.
    void updateWavetableChoices();

    // ---- Sample slot (OscillatorPanelSampleSlot.cpp) ----
    // Slot commands, shared by the dropdown, the popup menu and handleSampleSlotCommand.
    enum SampleSlotCommand
    {
        openSampleBayCommand = 20,
        loadSampleCommand = 1,
        locateSampleCommand = 2,
        clearSampleCommand = 3,
        showInFileManagerCommand = 4,
        copyPathCommand = 5,
        convertSingleCycleCommand = 10,
        convertTexture64Command = 11,
        cancelConversionCommand = 12
    };
    // Mirrors the processor's slot into the compact waveform, the dropdown and its tooltip.
    void updateSampleFrontPanelState();

    // Runs or pauses the page's animations (the orrery host, the unison strip and the overlay);
    // the editor pauses them while something covers the synth page.
    void setAnimationsRunning (bool running);
    // The clock the orrery host's motion reads from now on; the tour pictures draw at a fixed
    // moment.
    void setVisualizerClock (const std::function<double()>& clock);

private:
    friend struct OscillatorPanelTestAccess;

    bool isShutDown() const noexcept { return shutDown; }

    // Switches to the sample engine (Dedav off), refreshes at once, then turns the grain field on.
    void setCurrentEngineToGrain();

    // The bubble a user's change of the unison mode shows.
    void showUnisonModeBubble();
    // The same with the editor the bubble takes its text colour from (none: the look's label
    // colour).
    void showUnisonModeBubble (const MirewhelpAudioProcessorEditor* reachableEditor);
    juce::Colour bubbleTextColour (const MirewhelpAudioProcessorEditor* reachableEditor) const;

    // What a choice of the visualization mode menu does.
    void applyVisualizationMenuSelection (int itemId);

    // The user-wavetable chooser's result: registers the WAV file in the catalog (once per
    // path) and selects it, switching a VA oscillator to WT in the same undo step.
    void handleWavetableFileChosen (const juce::File& file);

    // The slot commands as menu items, for the popup menu.
    juce::PopupMenu buildSampleSlotMenu();

    // Runs one command; `path` is the slot's source path when the command was offered.
    void handleSampleSlotCommand (int command, const juce::String& path);

    // ---- Grain field front panel (OscillatorPanelGrainField.cpp) ----
    // Registers the panel's telemetry interest (showing and playing the grain field) and,
    // while the grain field plays, feeds the grain view the sample, the voices' combined
    // telemetry and the grain parameters.
    void refreshGrainFrontPanelState();

    // The grain parameters of the oscillator into the view, clamped to their ranges; a
    // parameter the tree lacks gives its default.
    static void readGrainSnapshot (const juce::AudioProcessorValueTreeState& parameters, int oscillator,
                                   GrainFieldView& view);

    // The direction after a raw value (taken to the nearest integer, within 0..3), and the
    // freeze value a click writes.
    static int nextGrainDirection (float raw);
    static float nextGrainFreeze (float raw);

    // The semitone knob's value text: "+7 st", "0 st", "-12 st".
    static juce::String semitoneText (double value);

    void applyEngineChromeMaterials (const OrluneUI::ThemeMaterials& materials);

    // The engine as the panel reads it: the raw value truncated, 0 VA, 2 sample, else
    // wavetable; the flags count above 0.5.
    int currentEngine() const;
    bool forgeFlagOn() const;
    bool grainFlagOn() const;

    // Switches to the sample engine (Dedav off) and refreshes at once.
    void setCurrentEngineToSample();

    void updateControlVisibility();
    void updateLabelVisibility();

    // Whether the event lies on a visible display or visualizer of the stack.
    bool isEventInsideVisualizerArea (const juce::MouseEvent&) const;

    // The context menu: the visual options and the unison modes of this oscillator. On a
    // sample oscillator a click on a shown display asks for the slot menu instead.
    void showOscillatorContextMenu (const juce::MouseEvent&);
    void applyContextMenuResult (int result, const juce::String& modeParameterId);

    // The unison mode strip's tooltip for a mode.
    void refreshUnisonStripTooltip (int index);

    // The visualization mode menu beside the toggle.
    void showVisualizationModeMenu();

    // Wavetable, Dedav or sample: the atlas can be asked for (the adapter decides whether it
    // shows).
    bool isAtlasSelectableInCurrentHostContext() const;

    // Stores the atlas switch in the sound state (both panels follow) and applies it here.
    void setAtlasPrototypeEnabled (bool);
    void applyAtlasPrototypeEnabledLocal (bool);
    void refreshAdvancedVisTogglePresentation();
    void refreshAdvancedVisToggleTooltip();

    // Shows `text` in the closed box in place of the selected item's text (the selection
    // stays); an empty text shows the item's own again.
    static void applyCleanWavetableDisplayText (juce::ComboBox& box, const juce::String& text);

    // The slot commands as a popup menu anchored at the dropdown.
    void showSampleSlotMenu();

    void launchSampleFileChooser();
    void launchLocateMissingSampleChooser();
    void handleSampleFileChosen (const juce::File& file);
    void handleLocateFileChosen (const juce::File& file);

    // ---- Sample playback controls (OscillatorPanelSamplePlayback.cpp) ----
    // A marker drag of the compact waveform on the marker's parameter: a plain edit inside one
    // change gesture, or, with Key Seal WRITE armed, a lock of the selected note (or nothing
    // when Key Seal refuses); the choice holds until the drag ends. Moves are clamped to 0..1;
    // plain moves under 5e-5 normalised write nothing but still refresh the front panel.
    void beginMarkerDrag (const juce::String& parameterId);
    void moveMarker (const juce::String& parameterId, float value);
    void endMarkerDrag (const juce::String& parameterId);

    // The mode control cycles One-Shot, Gate, Loop; reverse toggles. Each click is one change
    // gesture, or one Key Seal lock of the selected note.
    void cycleSampleMode();
    void toggleSampleReverse();

    // CLASSIC and GRAINFIELD: plain clicks switch the sample engine's submode; under Key Seal
    // they lock only the selected note's submode.
    void chooseClassicSample();
    void chooseGrainField();
    void cycleGrainDirection();
    void toggleGrainFreeze();

    // The grain field's position drag, written like a marker drag.
    void beginGrainPositionDrag();
    void moveGrainPosition (float value);
    void endGrainPositionDrag();

    // The grain position's value text: 0.375 reads "37.5%".
    static juce::String grainPositionText (double value);

    // The listeners' callbacks: the buttons, the processor's change messages, the refresh tick,
    // the boxes, the parameters and the sound state, and a file dragged onto the panel.
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void stoppedShowing() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    std::function<void()> openMutationPage;
    std::function<void()> openSampleBay;
    MirewhelpAudioProcessor& audioProcessor;
    // The processor's features the sample slot and the table choosers reach, each through its
    // own calls.
    orlune::samples::SampleSlotCalls& sampleSlotCalls;
    WavetableCatalogCalls& catalogCalls;
    orlune::wavetables::GeneratedWavetableCalls& generatedTableCalls;
    ORLUNE::ForgeCalls& forgeCalls;
    int lastWavetableSelectionId = 1;
    WavetableMenuLookAndFeel wavetableMenuLookAndFeel;
    const int oscIndex;

    juce::ToggleButton vaToggle{"VA"}, wtToggle{"WT"}, forgeToggle{"FORGE"}, smpToggle{"SMP"};
    std::unique_ptr<ModulatableKnob> semitoneKnob, wtPositionKnob, sampleStartKnob, grainPositionKnob, fineKnob,
        levelKnob, pulseWidthKnob, detuneKnob, spreadKnob, blendKnob, driftKnob;
    OrluneKeysealPlainSlider unisonVoicesSlider;
    std::unique_ptr<OrlunePlainSliderReadoutAdapter> unisonVoicesReadout;
    juce::ComboBox wavetableSelector;
    OrluneKeysealDiscreteComboBox waveformSelector;
    juce::ComboBox forgeRecipeSelector;
    std::unique_ptr<OrluneDropdown> sampleSlotDropdown;
    juce::Label semitoneLabel, fineLabel, levelLabel, pulseWidthLabel, unisonVoicesLabel, detuneLabel, spreadLabel,
        blendLabel, wtPositionLabel, driftLabel, sampleStartLabel, grainPositionLabel;
    std::unique_ptr<VaWaveformDisplay> vaWaveformDisplay;
    std::unique_ptr<WavetableVisualizer> wavetableVisualizer;
    std::unique_ptr<MandalaVisualizer> forgeMandala;
    std::unique_ptr<SampleHexWaveformComponent> sampleWaveform;
    // How the running marker and grain-position drags write: 0 the parameter (also idle), 1 a
    // Key Seal lock, 2 nothing (Key Seal refused the gesture); and the plain drags' edits.
    int sampleMarkerGestureMode = 0;
    int grainGestureMode = 0;
    std::optional<orlune::ui::SoundEdit> markerEdit, grainEdit;
    juce::TextButton loadButton;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::ToggleButton knobLabelsToggle;
    bool showKnobLabels = true;
    std::unique_ptr<HexagonalToggleLookAndFeel> hexToggleLookAndFeel;
    std::unique_ptr<EngineBayChromeLookAndFeel> engineBayLookAndFeel;
    OrluneUI::ThemeMaterials currentMaterials;
    std::unique_ptr<IconicHexLookAndFeel> iconicHexLookAndFeel;
    juce::AudioBuffer<float> visualizerWaveform;
    // The waveform the engine display's frame was last resampled from (empty: none yet).
    std::vector<float> resampledWaveform;
    const ParameterIds parameterIds; // as the page handed them
    const juce::String engineTypeParamId, wtTableParamId, wtPositionParamId, waveParamId, forgeModeParamId;
    const juce::String grainFieldParamId;
    std::unique_ptr<AdvancedOverlayLayer> advancedOverlay;
    std::unique_ptr<PrismOrreryHybrid> orreryHost;
    std::unique_ptr<AlienCompassViz> alienCompass;
    std::unique_ptr<HyperUnisonViz> hyperCore;
    std::unique_ptr<orlune::ui::WavetableAtlasOscillatorAdapter> atlasAdapter;
    bool atlasPrototypeEnabled = false, atlasAnalyzerAidsEnabled = false;
    int atlasCameraOverride = 0;
    int atlasPresentationMode = 7;
    PrototypeAwareAdvancedVisButton advancedVisToggle;
    // Visual options of the context menu; not stored, a new panel starts from these.
    bool boostKeyFlashes = false, showFmConstellation = true, showWarpRing = true, showMutateRing = true,
         showUnisonSwarm = true, showLfoTrails = true;
    UnisonModeStripLookAndFeel unisonModeStripLookAndFeel;
    UnisonModeStrip unisonModeStrip;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> unisonModeAttachment;
    std::unique_ptr<juce::BubbleMessageComponent> unisonModeBubble;
    std::unique_ptr<juce::ParameterAttachment> unisonVoicesWatcher;
    std::unique_ptr<OscVisualizerHost> visualizerHost;
    juce::ComponentAnimator visualAnimator;

    // The displays and visualizers sharing the stack's box, in hit-test order.
    std::array<juce::Component*, 8> visualizerStack() const;
    // The knobs with their captions, in layout order of the eleven captioned controls.
    std::array<std::pair<juce::Component*, juce::Label*>, 11> captionedControls();
    // The knobs' captions: 10 px Rajdhani, bold where the plain face would not read
    // (OrluneUI::plainSmallTextReads).
    juce::Font captionFont() const;
    juce::RangedAudioParameter* parameter (const juce::String& id) const;
    // One change gesture writing a normalised value (skipped for an unknown id).
    void writeInGesture (const juce::String& id, float normalised);
    // One change gesture on the engine type, setting `engine` only when it differs; part of
    // the edit open around it.
    void writeEngine (int engine);
    void postEngineRefresh();
    void runEngineRefresh();
    // The layers of a mode: shown at once at construction and after an engine change, with
    // the overlay fading in or out when the mode itself changes.
    void applyVisualizationMode (int mode, bool fadeOverlay = false);
    void handleAdvancedVisToggleClick();
    void feedWavetableDisplay();
    int visualizationMode() const;
    void setVisualizationModeInGesture (int mode);
    void buildUnisonModeStrip (const juce::String& voicesId);
    // A theme row by key, the registry's first row when the key is unknown.
    static const ThemeDescriptor& themeRowFor (const juce::String& key);
    void detachEverything();
    bool playsGrainField() const;
    void chooseWavetableItem();
    void chooseRecipeItem();
    void chooseSampleSlotItem();
    void rebuildRecipeSelector();
    void switchToSampleAndLoad (const juce::File& file);
    void installSampleControlCallbacks();
    void installGrainFieldCallbacks();
    // One click of a discrete control under Key Seal: false when Key Seal leaves it to the
    // plain path; otherwise the lock of `nextIndex (latest index)` was written on the selected
    // note (or refused) and the caller refreshes.
    bool lockDiscreteClick (const juce::String& parameterId, juce::Component& owner, const juce::String& label,
                            const std::function<int (int)>& nextIndex);
    // The Key Seal lock gesture the compact waveform's drags run, cancelled (the panel goes).
    void cancelCompactWaveformLock();
    void reportUnsupportedSample (const juce::File& file);

    MirewhelpAudioProcessorEditor& editor;
    // The values the refresh tick reads, looked up once (null for an unknown id).
    const std::atomic<float>* engineTypeValue = nullptr;
    const std::atomic<float>* forgeModeValue = nullptr;
    const std::atomic<float>* grainFieldValue = nullptr;
    const std::atomic<float>* wtPositionValue = nullptr;
    const std::atomic<float>* visualizationModeValue = nullptr;
    bool shutDown = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OscillatorPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscillatorPanel)
};
