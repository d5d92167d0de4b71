#pragma once

#include "ui/modulation/ModulationInfo.h"
#include "ui/panels/ModulationAdornmentGeometry.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class KeysealInteractionService;
class OrluneNativeReadoutOverlay;

// The rotary control of every modulatable parameter. On top of a rotary slider it keeps a
// copy of the routes that reach its destination (from the editor's ModulationManager), takes
// dropped modulation sources and publishes them as routes into the lowest free route slot (a
// plain, grain or dynamic-EQ field route), lists and removes routes and starts MIDI learn
// from its context menu, hands presses to a Key Seal lock gesture while WRITE is on, and
// drags the filter cutoffs along the perceptual cutoff scale. The themed look-and-feel
// recognises it and draws it with the narrower track that leaves room for the route rings.
//
// The editor, its processor, its ModulationManager and its Key Seal service outlive every
// knob. Message thread only.
class ModulatableKnob : public juce::Slider,
                        public juce::DragAndDropTarget,
                        public juce::ChangeListener,
                        public juce::Timer
{
public:
    // Which floating readout the knob is showing.
    enum class ActiveReadoutKind : int
    {
        None = 0,
        ValueDrag = 1,   // a value drag or value gesture runs
        DepthDrag = 2,   // a depth handle is grabbed
        DropPreview = 3, // a modulation source is dragged over the knob
        RouteHover = 4,  // the mouse rests on a knob that has routes
        MidiLearn = 5,   // a MIDI learn from this knob is pending or was just captured
        KeySeal = 6,     // the Key Seal service's hover readout is up
    };

    // How the context menu is put on screen: asynchronously, targeted at the knob, with
    // `onResult` receiving the chosen id. Tests replace it to read the menu and choose later.
    using MenuPresenter =
        std::function<void (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult)>;
    static MenuPresenter& menuPresenterStorage();

    // How a route that could not be published is reported: by default an asynchronous alert
    // with the warning icon and JUCE's default button. Tests replace it to record the texts.
    using FailurePresenter = std::function<void (const juce::String& title, const juce::String& message)>;
    static FailurePresenter& failurePresenterStorage();

    static constexpr int timerIntervalMs = 33;
    static constexpr int removeRouteFirstItemId = 2000; // "Remove '<source>'" of route i is 2000 + i

    // destinationId: the plain destination (0 none); lane: the FX-rack lane 0..7 of an FX
    // destination, -1 otherwise; grainDestination: grain selector 1..18, 0 for no grain
    // control (limited to 0..18). Synth panels pass lane -1 and grain 0. The parameter id and
    // display name go through setParameterTarget; the knob then takes its routes at once.
    ModulatableKnob (MirewhelpAudioProcessorEditor& editor, int destinationId, int lane, juce::String parameterId,
                     juce::String displayName, int grainDestination);
    ~ModulatableKnob() override;

    // A non-empty display name replaces the knob's name. The id is trimmed; it becomes the
    // knob's parameter when the tree has a parameter of exactly that id, otherwise the knob
    // has none. Nothing is repainted.
    void setParameterTarget (juce::String parameterId, juce::String displayName);
    // The same as setParameterTarget.
    void setReadoutTarget (juce::String parameterId, juce::String displayName);
    // The knob's parameter id, empty when none.
    const juce::String& getParameterId() const noexcept { return parameterId; }
    const juce::String& getDisplayName() const noexcept { return displayName; }

    // Makes the knob author routes to field `selector` (1..30) of the dynamic EQ with that
    // instance id (trimmed); any other selector makes it no EQ field knob. Takes the routes
    // again and repaints.
    void setOrluneEQModulationTarget (int selector, juce::String instanceId);

    // Copies the knob's routes out of the ModulationManager's maps: grain routes of its grain
    // selector, EQ field routes of its selector and owner, else plain routes of its
    // destination and lane (a lane-0 FX knob also gets the routes to the fixed effect lane 0
    // replaced).
    void refreshActiveModulationCache();

    // The live value of a source as the audio thread last published it: LFOs -1..1,
    // envelopes, macros (with their modulation offset) and the mod wheel 0..1; 0 for the
    // per-voice sources (velocity, note, arp position, Delta), unknown ids and non-finite
    // values; magnitudes below 0.0005 give 0.
    float getLiveModValue (int sourceId) const;

    // The parameter a value gesture moves: the knob's parameter, or without one the filter
    // cutoff of destination 8 or 11; null otherwise.
    juce::AudioProcessorParameter* getGestureControlledParameter() const;

    // For an EQ field knob on lane 0..7: the instance id of the EQ module on that lane, kept
    // in eqInstanceId (cleared when the lane has none); empty for other knobs.
    juce::String resolveOrluneEQOwnerForAuthoring();

    // The route whose depth handle lies under the point, or -1. No handles are drawn yet, so
    // none is ever found.
    int getModulationHandleAt (juce::Point<float> position) const;
    // Where the route rings go; empty until the rings are drawn.
    ModulationAdornmentGeometry getModulationAdornmentGeometry() const;

    // Publishes a route from the source (1..25) to the knob's target; on failure reports
    // "Modulation Failed!". True when a route was written.
    bool publishRoute (int sourceId);
    // Removes the cached route at `index` (a plain, grain or EQ field route by its own
    // fields). An index outside the cache does nothing.
    void removeRoute (int index);

    // The context menu: the readout modes, "Add Modulation" (one item per source, id = source
    // id), one "Remove '<source>'" per route (or a disabled "No active modulations") and the
    // MIDI-learn items.
    juce::PopupMenu buildContextMenu();
    // Acts on a chosen id of that menu (see the .cpp); anything else does nothing.
    void handleMenuResult (int result);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    void resized() override;
    // The readout formatter's text when it gives one, else the slider's.
    juce::String getTextFromValue (double value) override;

    // Accepts only int descriptions (a source id), and nothing while modulationEnabled is off.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // The ModulationManager's change: takes the routes again; repaints when they changed.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // Every 33 ms while showing (returns at once under a hidden page): the MIDI-learn watch,
    // the hovered handle and a repaint while routes exist.
    void timerCallback() override;

    MirewhelpAudioProcessorEditor& editor;
    const int destinationId;
    const int lane;
    const int grainDestination;
    int eqSelector = 0;       // EQ field 1..30 of an EQ field knob, else 0
    juce::String eqInstanceId; // the EQ instance such a knob authors routes for
    // Off: drops are refused and "Add Modulation" is disabled. Panels clear it on knobs that
    // must not take routes.
    bool modulationEnabled = true;
    // Optional: the text of a value of the knob's parameter in readouts and the text box.
    std::function<juce::String (float)> readoutValueFormatter;

    std::vector<ModulationInfo> activeModulations; // the knob's routes, in slot order
    int grabbedHandle = -1; // index of the route whose depth handle is dragged
    int hoveredHandle = -1; // index of the route whose depth handle is under the mouse

    bool cutoffGestureActive = false;
    float cutoffGestureStart = 0.0f; // perceptual cutoff position at mouse-down

    bool keySealGestureActive = false;
    bool keySealPressBlocked = false;    // Key Seal refused this press: its drag and release do nothing
    float keySealStartProportion = 0.0f; // slider proportion of the gesture's start value
    float keySealCutoffStart = 0.0f;     // its perceptual cutoff position (cutoff knobs)
    float keySealGestureValue = 0.0f;    // native value of the running gesture

    bool dragHoverActive = false;
    int dragHoverSourceId = 0;
    juce::Point<float> dragHoverPosition;

    ActiveReadoutKind activeReadoutKind = ActiveReadoutKind::None;
    std::unique_ptr<OrluneNativeReadoutOverlay> readoutOverlay; // created on first show

    bool midiLearnArmed = false;     // a learn started here is pending
    bool midiLearnSeenArmed = false; // the manager has reported it armed
    int learnedChannel = 0;
    int learnedController = -1;
    juce::uint32 learnedBindingSerial = 0; // the binding's serial when the learn was armed
    double learnedHoldUntilMs = 0.0;       // readout clock time the captured binding shows until

private:
    KeysealInteractionService* findKeysealService() const;
    MirewhelpAudioProcessor& processor() const;
    // Shows JUCE's own value bubble while dragging only in the Legacy readout mode.
    void applyPopupDisplaySetting();
    // Shows, refreshes or hides the knob's floating readout. Readouts have no content yet,
    // so a request shows nothing.
    void updateActiveNativeReadout (bool force);
    // Hides the readout at once; the knob no longer owns it.
    void hideReadout();
    void resetMidiLearnWatch();
    void watchMidiLearn();
    // Where the mouse is, in whole pixels of the knob.
    juce::Point<float> pointerPosition() const;
    void updateHoveredHandle (juce::Point<float> position);
    void showKeysealHoverReadout (KeysealInteractionService& service, bool locked, bool eligible, float value);
    // Drag travel since the press: dy upward from the press's whole-pixel y, dx rightward.
    static float upwardTravel (const juce::MouseEvent& e);
    void startCutoffGesture (juce::RangedAudioParameter& parameter);
    void dragKeysealGesture (const juce::MouseEvent& e, KeysealInteractionService& service);
    void setDragHover (const SourceDetails& details, bool keepSourceWithoutInt);
    void clearDragHover();

    juce::String parameterId;
    juce::String displayName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulatableKnob)
};
