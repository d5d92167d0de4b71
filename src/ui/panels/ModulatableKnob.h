#pragma once

#include "ui/foundation/edit/SoundEdit.h"
#include "ui/modulation/ModulationInfo.h"
#include "ui/panels/ModulationAdornmentGeometry.h"
#include "ui/panels/ModulationArcInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class KeysealInteractionService;
class OrluneNativeReadoutOverlay;
namespace OrluneModAmount
{
struct Contract;
}

// The rotary control of every modulatable parameter. On top of a rotary slider it keeps a
// copy of the routes that reach its destination (from the editor's ModulationManager), takes
// dropped modulation sources and publishes them as routes into the lowest free route slot (a
// plain, grain or dynamic-EQ field route), lists and removes routes and starts MIDI learn
// from its context menu, hands presses to a Key Seal lock gesture while WRITE is on, and
// drags the filter cutoffs along the perceptual cutoff scale. The themed look-and-feel
// recognises it and draws it with the narrower track that leaves room for the route rings.
//
// Each route shows on a ring of its own around the knob face (route 0 outermost): its track,
// the band its source swings, its depth arc from the knob's value to where the depth takes
// it, a live dot where the source takes it now and a depth handle that drags the depth. One
// floating readout at a time explains the knob: its value while dragged, a route's depth in
// the destination's units while its handle is dragged, the source over it during a drop, a
// summary of its routes while the pointer rests on it, and a MIDI learn started from it.
//
// The editor, its processor, its ModulationManager and its Key Seal service outlive every
// knob. Message thread only.
class ModulatableKnob : public juce::Slider,
                        public juce::DragAndDropTarget,
                        public juce::ChangeListener,
                        public OrluneUI::ShowingTimer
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

    // The four lines of a readout, its accent and whether it shows a preview.
    struct NativeReadoutPayload
    {
        juce::String titleLine, valueLine, detailLine, badgeLine;
        juce::Colour accentColour {juce::Colours::white};
        bool isPreview = false;
    };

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
    // How JUCE's value popup shows in the Legacy readout mode (the only mode that has it): by
    // default on drag, placed in the editor. A panel may show it on hover too, in a parent of
    // its own, or never. Applied at once and again on every press, from the mode then in force,
    // or from the mode in force when it was set, for a panel that settles it once.
    struct LegacyValuePopup
    {
        bool shown = true;
        bool onHover = false;
        juce::Component* parent = nullptr; // null: the editor
        bool followsReadoutMode = true;
    };
    void setLegacyValuePopup (LegacyValuePopup popup);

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
    // Reads the live value of every route's source; true when one differs from the last look.
    bool liveValuesMoved();
    std::vector<float> shownLiveValues;

    // The parameter a value gesture moves: the knob's parameter, or without one the filter
    // cutoff of destination 8 or 11; null otherwise.
    juce::AudioProcessorParameter* getGestureControlledParameter() const;

    // For an EQ field knob on lane 0..7: the instance id of the EQ module on that lane, kept
    // in eqInstanceId (cleared when the lane has none); empty for other knobs.
    juce::String resolveOrluneEQOwnerForAuthoring();

    // The route whose depth handle lies within 10 px of the point (the first in list order
    // where handles overlap), or -1. Routes on rings too small to draw, and plain routes whose
    // destination has no depth contract, have no handle.
    int getModulationHandleAt (juce::Point<float> position);
    // Where the route rings go, from the knob's size and its text box.
    ModulationAdornmentGeometry getModulationAdornmentGeometry() const;
    // The proportion of the rotary travel where the route's depth handle sits for this depth
    // (the raw depth parameter value): the depth's share of the room above or below the
    // knob's value; the value itself for a plain route without contract.
    float getEndpointProportionForModulation (const ModulationInfo& route, float depth);
    // The value an EQ field (selector 1..30) reaches from `base` by a signed travel along its
    // own scale (frequency and Q logarithmic, gains, threshold and amount linear); any other
    // selector gives the base.
    static float applyOrluneEQTargetTravel (int eqSelector, float baseValue, float travel);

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
    // The slider, the route rings, the drop-target ring while a source hovers, and the Key
    // Seal marks under the knob while WRITE is on with a note selected.
    void paint (juce::Graphics& g) override;
    void resized() override;
    // formatBaseValueReadout of the value.
    juce::String getTextFromValue (double value) override;

    // Shows, refreshes or hides the knob's floating readout for what the knob is doing now;
    // `force` rebuilds the texts at once instead of at most twelve times a second.
    void updateActiveNativeReadout (bool force);
    // Hands the payload to the knob's overlay (creating it), taking the readout over from any
    // other knob; hides instead in a readout mode other than Native or without text, and does
    // nothing while another component holds the readout for a gesture.
    void showNativeReadout (ActiveReadoutKind kind, const NativeReadoutPayload& payload, juce::Point<float> anchor,
                            juce::Rectangle<float> bounds, bool force);
    // The cached payload, rebuilt by `build` when forced, for another kind, or 83.3 ms after
    // the last build.
    NativeReadoutPayload getThrottledReadoutPayload (ActiveReadoutKind kind,
                                                     const std::function<NativeReadoutPayload()>& build, bool force);
    // The text of a value of the knob's parameter: the readout formatter's, the parameter's
    // readout rule, the destination's units, else a form that fits the slider's range.
    juce::String formatBaseValueReadout (float value) const;
    // Names in readouts: a route's destination, the knob's own destination, a source.
    juce::String getDestinationReadoutName (const ModulationInfo& route) const;
    juce::String getBaseDestinationReadoutName() const;
    juce::String getSourceDisplayName (int sourceId) const;

    // Accepts only int descriptions (a source id), and nothing while modulationEnabled is off.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // The ModulationManager's change: takes the routes again; repaints when they changed.
    // The knob's own route edits take them the same way at once.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    // Every 33 ms while showing (stopped under a hidden page) and while it has work: the
    // MIDI-learn watch, the hovered handle, the readout and a repaint while routes exist.
    void timerCallback() override;
    // Whether a tick has anything to follow: routes, a MIDI learn or its result, the pointer, a
    // gesture, a drop hovering or the readout this knob shows. Without, a tick changes nothing,
    // so the timer sleeps until one of them comes.
    bool timerHasWork() const;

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
    float depthDragStart = 0.0f; // endpoint proportion of the grabbed route at mouse-down

    bool cutoffGestureActive = false;
    float cutoffGestureStart = 0.0f; // perceptual cutoff position at mouse-down
    // The depth handle's or the cutoff's drag: one edit from the press to the release.
    std::optional<orlune::ui::SoundEdit> dragEdit;

    bool keySealGestureActive = false;
    bool keySealPressBlocked = false;    // Key Seal refused this press: its drag and release do nothing
    float keySealStartProportion = 0.0f; // slider proportion of the gesture's start value
    float keySealCutoffStart = 0.0f;     // its perceptual cutoff position (cutoff knobs)
    float keySealGestureValue = 0.0f;    // native value of the running gesture

    bool contextMenuOpen = false; // the knob's menu shows: no hover readout meanwhile
    bool dragHoverActive = false;
    int dragHoverSourceId = 0;
    juce::Point<float> dragHoverPosition;

    ActiveReadoutKind activeReadoutKind = ActiveReadoutKind::None;
    std::unique_ptr<OrluneNativeReadoutOverlay> readoutOverlay; // created on first show
    NativeReadoutPayload cachedReadoutPayload;
    ActiveReadoutKind cachedReadoutKind = ActiveReadoutKind::None;
    double lastReadoutBuildMs = -100000.0; // readout clock time of the last build
    bool readoutCacheValid = false;

    bool midiLearnArmed = false;     // a learn started here is pending
    bool midiLearnSeenArmed = false; // the manager has reported it armed
    int learnedChannel = 0;
    int learnedController = -1;
    juce::uint32 learnedBindingSerial = 0; // the binding's serial when the learn was armed
    double learnedHoldUntilMs = 0.0;       // readout clock time the captured binding shows until

private:
    KeysealInteractionService* findKeysealService() const;
    MirewhelpAudioProcessor& processor() const;
    // Shows JUCE's own value bubble only in the Legacy readout mode, as legacyValuePopup says.
    void applyPopupDisplaySetting();
    LegacyValuePopup legacyValuePopup;
    bool legacyModeWhenSet = false;
    // Hides the readout at once; the knob no longer owns it and its texts are rebuilt next.
    void hideReadout();
    // The knob that owns the floating readout, if any.
    static juce::Component::SafePointer<ModulatableKnob>& activeReadoutOwnerStorage();
    // Starts the timer when work came and it is not running yet.
    void wakeTimer();

    // Route drawing and readouts share these.
    static bool isPlainRoute (const ModulationInfo& route) noexcept; // neither a grain nor an EQ field route
    float rawRouteDepth (const ModulationInfo& route) const; // 0 without its depth parameter
    float proportionOfValue (double value);                   // 0..1, 0 when not finite
    float endpointProportion (const ModulationInfo& route, const OrluneModAmount::Contract& contract, float depth);
    // Where the route takes the knob's parameter from `base` when its source contributes
    // `travel` (depth times source value): along the EQ field's scale, by the grain target's
    // span, or by the destination's contract.
    float routeTargetValue (const ModulationInfo& route, const OrluneModAmount::Contract& contract, float base,
                            float travel);
    // The source's lowest and highest value: -1..1 for an LFO set bipolar, else 0..1.
    juce::Range<float> getSourceSwing (int sourceId) const;
    static juce::Colour getSourceColour (int sourceId); // magenta outside the catalog
    static bool sourceHasLiveValue (int sourceId);      // LFOs, envelopes, macros, mod wheel
    void buildArcList();
    void takeRoutesFromManager();
    void paintKeysealMarks (juce::Graphics& g, const ModulationAdornmentGeometry& geometry);
    void dragDepthHandle (const juce::MouseEvent& e, const ModulationInfo& route);

    NativeReadoutPayload buildValueDragPayload() const;
    NativeReadoutPayload buildDepthDragPayload (const ModulationInfo& route);
    NativeReadoutPayload buildDropPreviewPayload() const;
    NativeReadoutPayload buildRouteHoverPayload();
    NativeReadoutPayload buildMidiLearnPayload() const;
    void resetMidiLearnWatch();
    void watchMidiLearn();
    // Where the mouse is, in whole pixels of the knob.
    juce::Point<float> pointerPosition() const;
    void updateHoveredHandle (juce::Point<float> position);
    void showKeysealHoverReadout (KeysealInteractionService& service, bool locked, bool eligible, float value);
    // Drag travel since the press: dy upward from the press's whole-pixel y, dx rightward.
    static float upwardTravel (const juce::MouseEvent& e);
    void startCutoffGesture (juce::RangedAudioParameter& parameter);
    // A write of the depth or cutoff drag, in its edit (or an edit of its own without one).
    void writeInDrag (juce::AudioProcessorParameter* parameter, float normalised);
    void dragKeysealGesture (const juce::MouseEvent& e, KeysealInteractionService& service);
    void setDragHover (const SourceDetails& details, bool keepSourceWithoutInt);
    void clearDragHover();

    juce::String parameterId;
    juce::String displayName;

    // What paint draws the routes from, kept between paints so they allocate only once.
    std::vector<ModulationArcInfo> arcList;
    std::vector<juce::Colour> arcColours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulatableKnob)
};
