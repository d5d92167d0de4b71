#pragma once

#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/modulation/HexButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;

// A combo box of a route slot row, whose own text never shows (the row paints the names). A
// look-and-feel change gives a combo box a new text label; this one hides it again at once.
class SynapseNameBox : public juce::ComboBox
{
public:
    void lookAndFeelChanged() override;
};

// One route slot's row on the matrix page: a card with the slot number, the source and
// destination names, a tracer of the source's recent signal with a dot for its live value,
// the depth track with its handle, the extent other routes add to this route's depth, and the
// depth in the destination's units. Built from the slot's source, destination and depth ids
// ("MOD<n>_SRC", "MOD<n>_DST", "MOD<n>_DEPTH"); it keeps no route data of its own and reads
// everything from the parameter tree, its sound-state root and the processor's published
// live values. Its 16 ms timer runs from construction until destruction (the page stops and
// restarts it while the performance page covers the editor). Message thread only.
//
// Layout of a w x h row: header strip y 0..min(h, 12) (slot number, grip); control strip of
// min(h - 12, 20) px (source box, destination box, options button in the last 20 px); graph
// band from y min(h, 32) (tracer); depth strip, the bottom min(h, 14) px.
//
// Editing: a press on the depth strip sets the depth there and a drag moves it (as a
// per-note lock while Key Seal WRITE runs a gesture); a drag from the header strip carries
// the slot ({"type": "synapse_slot", "slotIndex": k}), from elsewhere the source index; a
// click on the destination name opens the grouped destination menu; the options button
// opens the options menu, a double click on it asks to remove the route. Dropped on the row,
// a source id changes the source (on the depth strip it makes a new route modulating this
// route's depth), a {"destId": id} object sets the destination, and another row's slot swaps
// the two slots (copies it here with Ctrl held).
class SynapseComponent : public juce::Component, public OrluneUI::ShowingTimer, public juce::DragAndDropTarget
{
public:
    static constexpr int timerIntervalMs = 16;
    static constexpr int numRouteSlots = 32;
    static constexpr int tracerHistorySize = 128;

    SynapseComponent (juce::AudioProcessorValueTreeState&, const juce::String& sourceParamId,
                      const juce::String& destinationParamId, const juce::String& depthParamId);
    ~SynapseComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // Hovering tells the page (its cables follow the hovered row) and outlines the row.
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Ints (source ids) and objects (destinations, slots); nothing else.
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // The point lies in the bottom min(h, 14) px of the row.
    bool isInDepthStrip (juce::Point<int> position) const noexcept;
    // The depth a press or drag at x sets on a row w px wide: -1 at x 8, +1 at w - 8, snapped
    // to the ends within 0.02 and to 0 within 0.05; none on a row 16 px wide or less.
    static std::optional<float> depthForPosition (float x, int w) noexcept;

    // The options menu at the options button: the two global switches, this row's values
    // switch, "Remove Route".
    void showOptionsMenu();
    // The grouped menu of every destination the slot can take, at the destination box.
    void showDestinationSelectionMenu();
    // Writes a plain (lane -1) or FX-lane destination; with Key Seal WRITE on a note it locks
    // the destination for the note instead.
    void applyDestinationSelection (int destinationIndex, int lane, const juce::String& laneParamId,
                                    const juce::String& displayText);
    // Writes grain target 0..18 (a dormant one is refused); Key Seal as above.
    void applyGrainSelection (int grainIndex);
    // Aims the slot at an EQ field of the instance (index 1..30), always on the slot.
    void applyOrluneEQSelection (const juce::String& instanceId, int eqIndex);
    // Copies slot 0..31 into this row's slot, or exchanges the two slots' routes: the five
    // parameters, the four route properties and the EQ owner binding.
    void copyFromSlot (int sourceSlot);
    void swapWithSlot (int otherSlot);

    // Keeps the source box and the destination tooltip in step with the slot, reads the
    // source's live value and rebuilds the tracer curve when it is dirty; repaints on changes,
    // and on every tick while the route has a source and tracers are on.
    void timerCallback() override;

    // The slot number after "MOD" in the source id, minus 1 ("MOD7_SRC" is 6); -1 without one.
    int getSlotIndex() const noexcept { return slotIndex; }
    juce::String getGrainDestinationParamId() const;
    juce::String getOrluneEQDestinationParamId() const;
    // Choice indices of the slot's grain and EQ-lane destinations; 0 when missing.
    int getGrainDestinationIndex() const;
    int getOrluneEQDestinationIndex() const;
    // The slot's "MOD<n>_OEQ_INSTANCE_ID"; empty when absent.
    juce::String getOrluneEQDestinationOwnerId() const;
    // Grain targets 1..9 belong to oscillator 1 and 10..18 to oscillator 2; one applies while
    // its oscillator runs the granular engine with the grain field on. False outside 1..18.
    bool isGrainDestinationStoredApplicable (int grainIndex) const;
    // The grain target's choice text, with " / DORMANT" while it does not apply; empty
    // without a grain target.
    juce::String getGrainDestinationDisplayText() const;
    // The resolved EQ field of an EQ-lane route, "Orlune EQ / Unresolved" for EQ metadata
    // without a destination, else empty.
    juce::String getOrluneEQDestinationDisplayText() const;
    // Whether another route may target this route's depth: it needs a source and a
    // destination or grain target, and a depth route's depth cannot be targeted.
    bool canModulateCurrentRouteDepth() const;
    // The source's colour; magenta for an index outside the source table, "Off"'s without a
    // source parameter.
    juce::Colour getCurrentSourceColor() const;
    // The depth in the destination's units, around the base value for the destinations
    // whose knob value it moves.
    juce::String formatAmountReadout (float depth) const;
    // Reads the source's live value: the phase of an LFO, the level of an envelope, macro or
    // the mod wheel; nothing for the other sources. Does nothing without the processor.
    void updateTelemetry();

    std::function<void (SynapseComponent*)> onRemoveRequested; // set by the page
    std::function<void (SynapseComponent*)> onHoverStart;
    std::function<void (SynapseComponent*)> onHoverEnd;

    juce::AudioProcessorValueTreeState& parameters;
    ForgeLookAndFeel forgeLookAndFeel;
    SynapseNameBox sourceBox;      // the choices of MOD<n>_SRC
    SynapseNameBox destinationBox; // the choices of MOD<n>_DST; takes no clicks
    juce::Slider depthSlider;      // -1..1, never shown; carries MOD<n>_DEPTH
    HexButton optionsButton{"Opt"};
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> destinationAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> depthAttachment;
    const juce::String sourceParamId, destinationParamId, depthParamId;

    bool isHovered = false;
    bool dragHover = false;      // a drag is over the row
    bool depthDropArmed = false; // a source drag is over the depth strip of a modulatable depth
    float currentDepth = 0.0f;   // the depth drawn, -1..1
    int cachedGrainIndex = -1;   // the grain, EQ-lane and owner values at the last label refresh
    int cachedOrluneEQIndex = -1;
    juce::String cachedOrluneEQOwnerId;
    bool showValues = true; // "Show Values on This Synapse"

    float tracerPhase = 0.0f; // an LFO source's phase 0..1
    float tracerLevel = 0.0f; // another source's level
    bool tracerActive = false;
    bool tracerHasPhase = false;
    // Fills the history with the source's recent signal; set by the page, empty at start.
    std::function<void (juce::AudioBuffer<float>&)> tracerHistoryProvider;
    juce::AudioBuffer<float> tracerHistory; // 1 channel of tracerHistorySize samples
    juce::Path tracerPath;                  // the curve, rebuilt only when dirty
    std::atomic<bool> tracerPathDirty{true};

    bool depthDragActive = false;   // a press on the depth strip runs until the release
    std::optional<orlune::ui::SoundEdit> depthEdit; // the plain depth press's step, open until the release
    int keysealGestureMode = 0;     // 0 plain depth writes, 1 a Key Seal lock gesture, 2 refused
    bool destinationPressed = false; // the press landed on the destination name

    // The modifier keys a drop looks at (Ctrl copies a slot); tests hold their own.
    juce::ModifierKeys (*heldModifiers)() = [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };

    // The millisecond clock the tracer line pulses by; tests step their own.
    double (*millisecondClock)() = [] { return (double)juce::Time::getMillisecondCounter(); };

    // "Enable Tracers (Global)" and "Show Synapse Values Globally": shared by every row of
    // every editor, kept in memory only.
    static bool globalTracersEnabled;
    static bool globalSynapseValuesEnabled;

private:
    struct SlotParameters
    {
        juce::AudioParameterChoice* source = nullptr;
        juce::AudioParameterChoice* destination = nullptr;
        juce::AudioParameterChoice* grain = nullptr;
        juce::RangedAudioParameter* depth = nullptr;
    };

    void sourceChanged();
    // A row whose slot holds nothing starts its route at depth 0 (the depth parameter's
    // default is full negative), as a dropped route does. Called before the first write.
    void startEmptySlotAtDepthZero (const orlune::ui::SoundEdit&);
    // A route aims at a plain destination or a grain destination, never both: writes `index` to
    // `chosen` and clears `other`, dropping any EQ sideband the slot published.
    void writeRouteTarget (const orlune::ui::SoundEdit&, juce::AudioParameterChoice* chosen,
                           juce::AudioParameterChoice* other, int index);
    void destinationChanged();
    void setDepthFromDrag (float x);
    bool computeDepthDropArmed (const SourceDetails&) const;
    // Runs a Key Seal gesture of the row over the discrete updates; NotHandled when there is
    // no service or it leaves the choice to the slot.
    int writeDiscreteLocks (const juce::StringArray& ids, const std::vector<std::pair<juce::String, int>>& updates,
                            const juce::String& gestureName);
    bool selectedNoteLocksTarget (int target) const;
    void fixOrluneEQOwner (int slot);
    juce::String describeDestination (int destinationIndex) const;
    void rebuildTracerPath();
    float liveSourceValue (int sourceIndex) const;
    juce::AudioParameterFloat* readoutBaseParameter (int destinationIndex) const;

    const int slotIndex;
    MirewhelpAudioProcessor* const processor; // null when the tree's processor is another type
    // Every slot's route parameters, looked up once: the depth-modulation sum reads them all
    // on every paint.
    std::array<SlotParameters, numRouteSlots> slots;
    juce::AudioParameterChoice* sourceParameter = nullptr;
    juce::AudioParameterChoice* destinationParameter = nullptr;
    juce::AudioParameterChoice* grainParameter = nullptr;
    juce::AudioParameterChoice* eqParameter = nullptr;
    std::array<juce::AudioParameterChoice*, 2> engineTypeParameters{};
    std::array<juce::RangedAudioParameter*, 2> grainFieldParameters{};
    mutable int readoutBaseDestination = -1;
    mutable juce::AudioParameterFloat* readoutBase = nullptr;

    const juce::Font slotNumberFont, nameFont, modTagFont, readoutFont;
    // The card under the texts and the tracer curve change far less often than the row
    // repaints; each is drawn once into an image and copied while its key holds.
    OrluneUI::LayerImageCache cardLayer, curveLayer;
    OrluneUI::LayerKey cardKey, curveKey;
    juce::uint32 curveGeneration = 0; // counts curve rebuilds

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynapseComponent)
};

// Every live row, in creation order. Message thread.
std::vector<SynapseComponent*>& synapseRegistry();

// The destination name of route slot 0..31: an FX-lane route (one with a stored lane) the
// live name of its lane parameter, else the table name; any other route its stored display
// name, else the table name; empty when neither exists.
juce::String getRouteDisplayName (juce::AudioProcessorValueTreeState&, int slotIndex, int destinationIndex);

// Hides a combo box's own text and outline, for boxes whose owner paints their texts.
void hideSynapseComboBoxNativeLabel (juce::ComboBox&);
