#pragma once

#include "processor/PluginProcessor.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/OrluneKeysealDiscreteDropdown.h"
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"
#include "ui/keyseal/OrluneKeysealPlainSlider.h"
#include "ui/sample/GrainControlDeck.h"
#include "ui/sample/GrainFieldView.h"
#include "ui/sample/SampleOverviewStrip.h"
#include "ui/sample/SamplePeakCache.h"
#include "ui/sample/SampleWaveformEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ModulatableKnob;

// One oscillator's bay of the sample editor popup (slot 1 or 2): the identity cartridge with
// the CLASSIC/GRAIN switch on the left, the waveform editor over its overview strip, and the
// control rail with the file commands (LOAD, REPLACE, LOCATE, CLEAR) and the playback mode,
// direction and root note of the slot, with four modulatable knobs (START, GAIN, XFADE, VAR).
// While the oscillator plays its sample through the grain engine (GRAINFIELD on), the bay
// shows the grain field over the grain deck instead, and reads the voices' grain telemetry
// on each refresh while it is on screen. The bay polls the processor (its popup's 18 Hz timer
// calls refreshFromProcessor): a new revision, status or asset asks the bay's own peak cache
// for new peaks, which the editor, the strip and the cartridge draw. Loads, locates and clears
// are asynchronous on the processor's sample thread and show up on later refreshes. A press
// anywhere in the bay, children included, selects its slot first. Message thread only.
class SampleEditorBay : public juce::Component, public juce::Button::Listener
{
public:
    // `slotNumber` is kept within 0..2 as an unsigned value (negative numbers give 2); the
    // popup passes 1 and 2. The "OSC2_" parameters belong to slot 2, the "OSC1_" ones to any
    // other. Starts the peak cache's thread and ends with one refresh.
    SampleEditorBay (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                     int slotNumber);
    // Ends the editor's gesture, lets go of the listeners and of the rail look before the
    // members go.
    ~SampleEditorBay() override;

    void mouseDown (const juce::MouseEvent&) override;
    // Showing: brings the grain presentation up to date; hidden: withdraws the telemetry interest.
    void visibilityChanged() override;
    // Creates the modulation knobs once an editor is above the bay.
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Marks the bay as the popup's selected one; repaints only on a change.
    void setActive (bool shouldBeActive);
    // Re-reads the slot's state and published sample and brings every child up to date.
    void refreshFromProcessor();
    // Enables the controls the slot's state allows.
    void updateControlEnablement();
    // Abandons a grain-position lock and a marker drag in progress without committing more.
    void cancelActiveGesture();

    // The grain presentation applies: the engine choice rounds to the sample engine (2) and
    // GRAINFIELD is on (above 0.5). False when either parameter is missing.
    bool isGrainStoredApplicable() const;
    // CLASSIC (false) or GRAIN (true): the sample engine with GRAINFIELD off or on, Dedav mode
    // off, each written as one host gesture; while Key Seal WRITE captures, a GRAINFIELD lock
    // of the note instead.
    void setGrainMode (bool grain);
    // Shows the presentation the parameters ask for, lights the switch, keeps the telemetry
    // interest, and feeds the grain field with the telemetry, the sample and the grain
    // parameters; repaints only what changed.
    void refreshGrainPresentation();
    // "OSC<slot>_GRAIN_" + suffix.
    juce::String grainParamId (const char* suffix) const;
    // The four rail knobs, each created once the first time an editor is found above the bay.
    void ensureStartModulationControl();
    void ensureGainModulationControl();
    void ensureXFadeModulationControl();
    void ensureVarianceModulationControl();
    // Shows the whole sample in the editor and the strip.
    void fitWaveform();
    // The asynchronous choosers of LOAD/REPLACE and LOCATE.
    void launchLoadChooser();
    void launchLocateChooser();
    // Paints the cartridge telling which slot this is and what it holds.
    void drawIdentityCartridge (juce::Graphics& g, juce::Rectangle<float> area);
    // Styles a title label of the rail.
    void applyLabel (juce::Label& label, const juce::String& text);

    static constexpr const char* sampleFilePatterns = "*.wav;*.aif;*.aiff;*.flac";

    // The root-note box's texts: 60 reads "C3", 0 "C-2", 127 "G8"; a note name or a number
    // reads back ("E3" and "64" are 64), anything else is 0.
    static juce::String rootNoteText (double value);
    static double rootNoteFromText (const juce::String& text);

    // Where the cartridge draws, for a cartridge area and the top of the CLASSIC/GRAIN switch.
    struct CartridgeLayout
    {
        juce::Rectangle<float> plate, content, badge;
        juce::Rectangle<float> modeLine, chip;
        juce::Rectangle<int> name, facts;
        juce::Rectangle<float> thumbnail; // empty when the band is too short
        int thumbnailPeakWidth = 0;       // the width the thumbnail asks the cache for
    };
    static CartridgeLayout layoutCartridge (juce::Rectangle<float> area, float switchTop);
    // The cartridge's chip word, sample name and file facts for the slot's state.
    juce::String cartridgeChipText() const;
    juce::String cartridgeNameText() const;
    juce::String cartridgeFactsText() const;

    // A band of the hex texture that marks an empty or missing slot.
    struct TextureBand
    {
        juce::Rectangle<float> area;
        float strength = 0.0f;
    };
    // The bands under the children (cell 14) or over them (cell 13) that the current layout
    // leaves room for; none unless the slot is empty or missing.
    int collectTextureBands (bool overChildren, std::array<TextureBand, 6>& bands) const;
    // The peaks the last cartridge paint drew in its thumbnail.
    const std::vector<SamplePeakCache::PeakBin>& getThumbnailPeaks() const noexcept { return thumbnailPeaks; }

    // The hardware look of the rail's buttons, mode box, direction toggle and root-note box.
    // Every colour comes from the sampler material as the painting surface last synced it;
    // the controls choose their look by the properties "orlunePrimary" (bool), "orluneRole"
    // ("danger") and "orluneAccent" ("amber", sliders).
    class RailLookAndFeel : public CustomLookAndFeel
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                                   bool down) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                           int buttonW, int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        juce::Colour labelTextColour (juce::Label&) override;
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
        juce::Label* createSliderTextBox (juce::Slider&) override;

        // Text heights: the buttons' measuring font and the text they draw, by button height.
        static float textButtonFontHeight (int buttonHeight) noexcept;
        static float buttonTextHeight (int buttonHeight) noexcept;
    };

    // Called with the slot on every press in the bay or a child and before every command.
    std::function<void (int)> onSlotSelected;

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;
    const int slot;
    bool active = false;
    SamplePeakCache peakCache;
    SampleWaveformEditor waveformEditor;
    SampleOverviewStrip overviewStrip;
    GrainFieldView grainFieldView; // the grain presentation's parts, hidden in the classic one
    GrainControlDeck grainDeck;
    // The route of the position drag begun in the grain field: 0 plain gesture (or none),
    // 1 Key Seal lock gesture, 2 refused by Key Seal; and the plain drag's edit.
    int grainGestureActive = 0;
    std::optional<orlune::ui::SoundEdit> grainEdit;
    orlune::samples::SampleSlotUIState slotState;
    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> currentAsset;
    RailLookAndFeel railLookAndFeel;
    // The rail knobs' readouts keep their own light-on-dark colours in every theme (the
    // themed look draws labels in the theme's text colour).
    struct ReadoutLookAndFeel : juce::LookAndFeel_V4
    {
        void drawLabel (juce::Graphics&, juce::Label&) override;
    };
    ReadoutLookAndFeel readoutLookAndFeel;
    juce::Rectangle<int> identityArea, mainArea, editorArea, overviewArea, railArea;
    juce::TextButton loadButton{"LOAD"};
    juce::TextButton replaceButton{"REPLACE"};
    juce::TextButton locateButton{"LOCATE"};
    juce::TextButton clearButton{"CLEAR"};
    juce::TextButton classicButton{"CLASSIC"};
    juce::TextButton grainButton{"GRAIN"};
    OrluneKeysealDiscreteDropdown modeDropdown;
    OrluneKeysealDiscreteToggleButton directionToggle{"FWD"};
    OrluneKeysealPlainSlider rootNoteSlider;
    std::unique_ptr<ModulatableKnob> startModKnob, gainModKnob, xfadeModKnob, varianceModKnob;
    juce::Label modeLabel, directionLabel, rootLabel;
    juce::Label startTitleLabel, startValueLabel, gainTitleLabel, gainValueLabel, xfadeTitleLabel, xfadeValueLabel,
        varianceTitleLabel, varianceValueLabel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> modeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> directionAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> rootNoteAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> startModAttachment, gainModAttachment,
        xfadeModAttachment, varianceModAttachment;
    std::unique_ptr<juce::FileChooser> fileChooser; // the open chooser, replaced by the next
    // How often the bay's gestures were cancelled (the popup's close, a page switch, CLEAR).
    int cancelledGestures = 0;

private:
    juce::String parameterId (const char* suffix) const;
    void applyButtonStyle (juce::TextButton& button, bool primary, const juce::String& role);
    void configureControls();
    void layoutRail (juce::Rectangle<int> rail);
    void layoutGrain (juce::Rectangle<int> main);
    void layoutClassic (juce::Rectangle<int> main);
    // One of the four rail knobs: its parameter, destination, range, texts and members.
    struct ModulationMember
    {
        const char* suffix;
        const char* names[2]; // slot 1, slot 2
        int destinations[2];
        double low, high, interval;
        int decimals;
        const char* tooltip;
        const char* title;
        juce::String (*toText) (double);
        double (*fromText) (const juce::String&);
        std::unique_ptr<ModulatableKnob> SampleEditorBay::*knob;
        juce::Label SampleEditorBay::*titleLabel;
        juce::Label SampleEditorBay::*valueLabel;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> SampleEditorBay::*attachment;
    };
    static const ModulationMember& modulationMember (int which); // 0 START, 1 GAIN, 2 XFADE, 3 VAR
    void ensureModulationControl (int which);
    void ensureModulationControls();
    // The grain field's position drag: a host gesture on POSITION, or a Key Seal lock.
    void beginGrainPositionGesture();
    void moveGrainPosition (float position);
    void endGrainPositionGesture();
    int engineIndex() const; // the engine choice rounded, -1 when missing
    // A chooser's answer: an existing file (not a folder) is loaded or located, then refreshed.
    void takeChosenFile (const juce::File& file, bool locate);
    float markerValue (const char* suffix, float fallback) const;
    void paintChassis (juce::Graphics& g, juce::Colour accent);
    void paintWells (juce::Graphics& g, juce::Colour accent);

    juce::Button* const commandButtons[6] = {&loadButton,   &replaceButton, &locateButton,
                                             &clearButton,  &classicButton, &grainButton};
    std::vector<SamplePeakCache::PeakBin> thumbnailPeaks; // reused by every cartridge paint

    // What the bay's own drawing shows of the slot, so the 18 Hz refresh repaints only when it
    // changed (the editor, strip and controls repaint themselves).
    struct ShownSlot
    {
        orlune::samples::SampleSlotUIState state;
        const void* asset = nullptr;
        int peakTables = -1;
        bool reversed = false;
        bool grain = false;
    };
    bool showsSameAs (const ShownSlot& other) const;
    ShownSlot shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleEditorBay)
};
