#pragma once

#include "intent/IntentParameterCatalog.h"
#include "intent/OrlunePatchRecipe.h"
#include "intent/compiler/OrluneCompileResult.h"
#include "intent/compiler/ParamTreeLookup.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ORLUNE::Perception
{
struct WavetableBehaviorModel;
}

namespace orlune::intent
{
struct IntentCatalogs;
struct WavetableBehaviorAccess;

// Turns one planned recipe into one candidate sound state: a private deep copy of the seed,
// changed only through setApprovedParamNative, which clamps, rounds, guards against harshness
// the prompt does not ask for, and reports every write. The stages run in a fixed order: the
// suppressor pre-pass, one body stage, the oscillator-body classification, the envelope words,
// the filter-core and performance plans, the change gate, and the FX lane projection, which
// alone writes outside that path (lane copies of values it wrote). Nothing here throws;
// every refusal is a report line.
//
// Message thread only. One object serves one compile at a time (its per-compile state is
// shared by all stages of that compile); the candidate engine reuses it for every attempt of
// a generation.
class OrlunePatchCompiler
{
public:
    // What the write path knows about the two oscillators and the prompt during one compile.
    // compile() sets it up before the first write; every write of a guarded parameter keeps it
    // current, so a later write is judged against the tables, positions and levels already
    // written.
    struct GuardState
    {
        const WavetableBehaviorAccess* behaviorAccess = nullptr; // given at construction; may be null
        const OrluneIntentSpec* intentSpec = nullptr;
        std::array<const ORLUNE::Perception::WavetableBehaviorModel*, 2> oscBehaviorModels{};
        std::array<std::int32_t, 2> oscTableSlots{1, 1};
        std::array<float, 2> oscTablePositions{0.5f, 0.5f};
        std::array<float, 2> oscLevels{1.0f, 1.0f};
        float fmDepth = 0.0f;
        // 0..1; 0.95 or more switches the position, level and FM guards off.
        float harshnessTolerance = 0.0f;
        bool perceptionGuardAdjusted = false; // the guard changed a value in this compile
    };

    explicit OrlunePatchCompiler (const WavetableBehaviorAccess* behaviorAccess = nullptr);

    // One candidate from the recipe on a deep copy of the seed. The seed, catalogs, recipe and
    // spec are only read. A refused recipe or seed gives an invalid state; otherwise the state
    // keeps every write made, also when the compile failed.
    OrluneCompileResult compile (const OrlunePatchRecipe& recipe, const juce::ValueTree& seed,
                                 const IntentCatalogs& catalogs, const OrluneIntentSpec& spec) const;

    // The one write path: normalises, guards, clamps and rounds the value, then stores it on the
    // root property or the PARAM child that holds the parameter, or appends a new PARAM child
    // when the state lacks it. True when the value was written, injected or already equal;
    // false for an empty row, a non-finite value or a state with no place for it.
    bool setApprovedParamNative (juce::ValueTree& state, const IntentApprovedParameter& row, float value,
                                 OrluneCompileReport& report) const;

    // readNativeParamValue, through the compile's index when the tree is its candidate state.
    // Stages read the candidate through this.
    std::optional<float> readParam (const juce::ValueTree& tree, const juce::String& id) const;

    // The per-compile state; tests and stages may read or adjust it between writes.
    GuardState& guardState() const noexcept { return guard; }

    // Sets the guard state up from the candidate and the spec and indexes the candidate (the
    // spec must outlive the compile). compile() calls it right after cloning the seed.
    void beginCompileContext (const juce::ValueTree& candidate, const OrluneIntentSpec& spec) const;

    // How much harshness the prompt tolerates (0..1), from its targets, cue words and type.
    static float harshnessToleranceFor (const OrluneIntentSpec& spec);

    // The stages, in the order compile() runs them; each can be run on its own.

    // Writes the off values of the effects the prompt forbids, before any other stage.
    void applySuppressorPrePass (juce::ValueTree& state, const OrluneIntentSpec& spec,
                                 const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;

    // The Transform body: refines the current sound along the prompt on the recipe's lane
    // (candidate index mod 4) instead of replacing it; a prompt that removes a named effect only
    // switches it off; a prompt that changes nothing leaves a warning and zeroChangeTransform.
    void applyRefinementMapping (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                                 const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;

    // Other body stages. A prompt for a classic analogue sound gets its hand-voiced family (true
    // when applied); other non-Transform candidates get the audible mapping per sound type with
    // its FX and route overlay, then the first archetype, else instrument recipe named by a
    // descriptor (true when a row was applied).
    bool applyAnalogClassicsRecipe (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                                    const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    void applyAudibleMapping (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                              const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    bool applyArchetypeRecipe (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                               const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // Named envelope words of a new sound, over whatever body it got: "slow attack" (or a soft,
    // gentle or long one, a swell, a fade in, "a slower attack") swells in over 0.45 s or more,
    // "a fast attack" (quick, instant, shorter ...) speaks within 5 ms,
    // "long tail", "long release" and "a longer release" ring on for 2.4 s or more after the
    // key is let go, "short release" or "a faster release" stop within 0.12 s. Values already
    // beyond these stay.
    void applyEnvelopeWords (juce::ValueTree& state, const OrluneIntentSpec& spec,
                             const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // A new sound that asks for a reverb leaves its tail to the reverb: its amp release (in
    // DAHDSR mode) is at most 45 % of the reverb's decay (0.3 s at least), 0.8 s in a hall of
    // size 0.66. The reverb's crossfade takes its share off the dry sound, so a release as
    // long as the reverb's decay hides the reverb's tail under the sound's own. Envelope
    // words that follow set the release they name.
    void applyReverbTailRoom (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                              const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    bool applyInstrumentRecipe (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                                const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // The words that name what a new sound is, on every candidate whatever its axis: "plucky",
    // "percussive", "staccato" ... a plucked envelope (at once, low while held), dark on a bass;
    // "deep" or "sub" on a bass its fundamental and the octave under it (a low cutoff, no added
    // harmonics, a strong sub); bright words open low-pass filters; a riser a level that climbs
    // through the held note; a wobble a low, resonant filter for its LFO to sweep; an arpeggio
    // beside another kind of sound the arpeggiator. Each variation slot has its own values;
    // values already beyond them stay.
    void applySoundWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                          const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // The instruments named by their words (SoundClassWords.h) on every candidate of a new
    // sound: an organ at once, held, stopping at the key's release and warm; an electric piano
    // struck, ringing down while held and warm; a soft wind breathing in and holding; a chip
    // lead an unfiltered square. Time words keep the envelope stage they name.
    void applySoundClassVoicing (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                                 const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // "mono", "narrow" and "wide" (or "stereo") on every candidate of a new sound: the image
    // collapsed to the middle, kept close to it, or spread by stacks and effects.
    void applyWidthWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                          const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // A new sound that speaks at once and holds plays at its envelope's level: its layers in
    // tune and its slow sweeps at rest unless the words ask for detune, one voice per
    // oscillator unless they ask for a stack (SteadyHold.cpp).
    void applySteadyHold (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                          const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // Gate, chop and stutter words cut a new sound's held level in time with the tempo, pump
    // and sidechain words duck it on the beat: a synced LFO on the level of every layer the
    // voice sums (RhythmicGate.cpp).
    void applyRhythmicGate (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                            const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // A vibrato asked for, on every candidate of a new sound: a few hertz on the pitch of the
    // whole voice, in a free route slot, on an LFO no route reads (VibratoWords.h).
    void applyVibratoWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                            const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // A filter sweep asked for, on every candidate of a new sound: a free-running LFO of a
    // cycle a second or so on the first filter's cutoff, in a free route slot, on an LFO no
    // route reads, over a cutoff low enough to hear it (FilterSweepWords.h).
    void applyFilterSweepWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                                const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // A Transform of a sound that holds while the key is down keeps how it comes in: a stack it
    // brings in is a pair of voices, one on each side, and a chorus it raises sweeps twice a
    // second or faster, by a small step over a sound of few voices (TransformOnsetHold.cpp).
    void applyTransformOnsetHold (juce::ValueTree& state, const juce::ValueTree& seed,
                                  const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;
    // Random start phases for a unison stack (two voices or more) that starts in phase: all of
    // a new sound's, a Transform's only where it brought the stack in.
    void applyUnisonStartPhases (juce::ValueTree& state, const juce::ValueTree& seed, bool transform,
                                 const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;

    // Create-from-init corrections. The body correction keeps the weaker oscillator's direct
    // contribution (level times its share of MIX) at 0.35 or more of the stronger one's by
    // raising a level or moving MIX, reports the measured ratio and fails the compile when the
    // write path could not reach it. The brightness headroom correction makes sure a brightness
    // macro can move its low-pass cutoff audibly: where the planned cutoff leaves too little
    // room, it lowers it in the plan copy by at most what the kind of sound allows, unless
    // another route of the macro is heard or the prompt asks for brightness. It writes nothing.
    void applyCreateFromInitBodyCorrection (juce::ValueTree& state, const IntentParameterCatalog& catalog,
                                            OrluneCompileReport& report) const;
    void applyBrightnessHeadroomCorrection (VelmiraFilterCorePlan& plan, const juce::ValueTree& state,
                                            const juce::ValueTree& seed, const OrlunePatchRecipe& recipe,
                                            const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                            OrluneCompileReport& report) const;

    // Writes the dual filter the plan describes (FilterCoreDecision.h): both stages, link,
    // routing, balance and keytrack, or one "FILTER CORE plan rejected: " error and nothing.
    // appliedPlan receives the plan as applied.
    void applyFilterCorePlan (juce::ValueTree& state, const VelmiraFilterCorePlan& plan,
                              const IntentParameterCatalog& catalog, OrluneCompileReport& report,
                              VelmiraFilterCorePlan& appliedPlan) const;
    // What the candidate's filter would become under another plan: the plan applied to a deep
    // copy of `candidate` (an invalid tree stays invalid) with a scratch report. Neither the
    // candidate nor any report changes; appliedPlan receives the plan as applied.
    juce::ValueTree previewFilterCorePlan (const juce::ValueTree& candidate, const VelmiraFilterCorePlan& plan,
                                           const IntentParameterCatalog& catalog,
                                           VelmiraFilterCorePlan& appliedPlan) const;
    // Turns the planned macros into labelled macros with routes in MOD9..MOD16
    // (PerformancePlanDecision.h): every refusal a degradation reason, and either all the
    // decided writes or, when one lost its catalogue row, none. appliedPlan receives the
    // macros as decided.
    void applyPerformancePlan (juce::ValueTree& state, const juce::ValueTree& seedState, const juce::String& seedMode,
                               const OrluneIntentSpec& spec, VelmiraVariationAxis variationAxis, bool bodyRecipeApplied,
                               const VelmiraPerformancePlan& plan, const VelmiraFilterCorePlan& filterCorePlan,
                               const IntentParameterCatalog& catalog, OrluneCompileReport& report,
                               VelmiraPerformancePlan& appliedPlan) const;

    // Makes the effects the candidate's global FX parameters describe the ones that play: each
    // classic global the compile moved away from the seed is written, with the same value, to
    // the lane parameter of the module the listener hears. That is the candidate's own rack
    // for a new sound, which is loaded whole; for a variation of the current sound it is the
    // module of the seed's rack the live preview writes (every module of the type for a delay
    // or reverb the candidate switches off, a module the preview inserts for one the rack
    // lacks). The globals stay as they are, for stored sounds and every reader of them. One
    // report line names the lane writes.
    void applyFxLaneProjection (juce::ValueTree& state, const juce::ValueTree& seedState, bool variationOfCurrent,
                                OrluneCompileReport& report) const;

    // Refuses a candidate that changed nothing or fewer parameters than its seed mode needs;
    // a Transform whose only effect was a guard adjustment gets one small cutoff move first.
    void applyChangeGate (juce::ValueTree& state, const OrlunePatchRecipe& recipe, const OrluneIntentSpec& spec,
                          const IntentParameterCatalog& catalog, OrluneCompileReport& report) const;

private:
    const ORLUNE::Perception::WavetableBehaviorModel* modelForSlot (int slot) const;
    float guardedValue (const juce::String& id, const IntentApprovedParameter& row, float value) const;
    int chooseTableSlot (const IntentApprovedParameter& row, float value) const;
    void rememberGuardedWrite (const juce::String& id, float value) const;

    mutable GuardState guard;
    // The candidate state of the running compile, indexed once so that reads and writes do
    // not walk its two thousand children each time.
    mutable ParamTreeIndex candidateIndex;
};
} // namespace orlune::intent
