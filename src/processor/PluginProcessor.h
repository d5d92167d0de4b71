#pragma once

#include "core/ParamIDs.h"
#include "core/StateAuthorityToken.h"
#include "core/StateAuthorityTransactionKind.h"
#include "core/UndoSnapshot.h"
#include "dsp/fx/ModularFXEngine.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"
#include "dsp/voice/VoiceHost.h"
#include "keyseal/Controller.h"
#include "keyseal/RuntimePublication.h"
#include "presets/PresetHost.h"
#include "processor/assets/RealtimeWavetableSlots.h"
#include "processor/assets/SampleToWavetableConversionManager.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/audio/HostTransport.h"
#include "processor/audio/LevelMeters.h"
#include "processor/audio/MsegPointSets.h"
#include "processor/audio/Synth.h"
#include "processor/audio/UiMidiQueue.h"
#include "processor/feeds/PerformanceTelemetry.h"
#include "processor/feeds/VisualizerTelemetry.h"
#include "processor/midilearn/MidiLearnBindingInfo.h"
#include "processor/modulation/GlobalModulation.h"
#include "processor/modulation/OrluneEQModRouting.h"
#include "processor/state/CanonicalRestoreStage.h"
#include "processor/state/IntentPreviewRecord.h"
#include "processor/state/IntentPreviewTransactionDiagnostics.h"
#include "processor/state/RuntimeModDestinationCatalog.h"
#include "processor/state/StateTransitionHost.h"
#include "updater/ProductUpdaterCoordinator.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct DelayTelemetry;
class DataSharing;
class VisualizerFeeds;
class FilterResponseCache;
class FxLaneParameterPush;
class HeliosController;
class OrluneEQLanePush;
class KeySealTargetResolvers;
class MidiLearnManager;
class PresetManager;
class ProcessorParamsPush;
class SynthVoice;
class ZuzorudivEngine;
class ScopedNonParameterUndoTransaction;

namespace ORLUNE
{
class AtlasPreviewCache;
class AtlasPreviews;
class ForgeTables;
class WavetableMutation;
class ZOZFlux;
enum class MutationSeedPolicy : int;
struct ForgeJobCounts;
struct OrluneForgePreset;
struct ZOZFluxRequestRecord;
struct ZOZFluxSettings;
} // namespace ORLUNE

namespace ORLUNE::DSP
{
class OrluneEQ;
class OrluneEQAnalyzerService;
}

namespace ORLUNE::Visualization
{
class AdvancedFilterAnalyzer;
struct ParallaxTelemetry;
struct RerareraTelemetry;
} // namespace ORLUNE::Visualization

namespace ORLUNE::Sampling
{
struct SampleAsset;
struct SampleAssetDescriptor;
class SampleAssetPublication;
} // namespace ORLUNE::Sampling

namespace orlune::samples
{
struct SampleSlotUIState;
class OscillatorSampleSlots;
} // namespace orlune::samples

namespace orlune::online
{
class PresetPreviewEngine;
}

namespace orlune::intent
{
class VelmiraDataSubmitter;
}

namespace orlune::state
{
class DeferredCommitScheduler;
class DeferredStateLoadClear;
class MidiLearnStateParticipant;
class StateTransitionCoordinator;
class UndoHistory;
} // namespace orlune::state

// The one processor object the standalone wrapper hosts. It owns the parameter tree, the
// synthesiser with its 16 voices, the FX rack and, as the system grows, every other engine
// object and background service; it renders each audio block and tears everything down in
// order. It is the ModularFXEngine the rack editor edits, forwarding each edit to its FX
// rack, and the VoiceHost its voices read MSEG shapes, wheels and the transport from.
//
// The implementation is split by concern, a folder each: construction and teardown
// (PluginProcessor.cpp); the audio block, its stages, playback preparation and the voices'
// services (audio/); the parameter push, the parameter and state listeners (params/); the
// global modulation and the route bank (modulation/); the sample slots and their conversions
// (samples/), the wavetable catalog and generated tables (assets/), the Dedav tables (forge/), ZOZ
// flux and offline mutation (mutation/), the atlas preview cache (atlas/), the visualizer feeds
// (feeds/), data sharing (datasharing/); and the sound state: transactions, blobs, restore, undo (state/).
class MirewhelpAudioProcessor : public juce::AudioProcessor,
                                public ModularFXEngine,
                                public juce::ChangeBroadcaster,
                                private juce::AudioProcessorValueTreeState::Listener,
                                private juce::ValueTree::Listener,
                                private juce::AudioProcessorParameter::Listener,
                                private juce::Timer,
                                private VoiceHost,
                                private orlune::state::StateTransitionHost,
                                public orlune::PresetHost
{
public:
    using StateAuthorityTransactionKind = orlune::state::StateAuthorityTransactionKind;
    using StateAuthorityToken = orlune::state::StateAuthorityToken;
    using StateTransitionCoordinator = orlune::state::StateTransitionCoordinator;
    using CanonicalRestoreStage = orlune::state::CanonicalRestoreStage;
    using CanonicalRestoreDiagnostics = orlune::state::CanonicalRestoreDiagnostics;
    using UndoSnapshot = orlune::state::UndoSnapshot;
    using StagedUndoSnapshot = orlune::state::StagedUndoSnapshot;
    using ScopedNonParameterUndoTransaction = ::ScopedNonParameterUndoTransaction;
    using IntentPreviewTransactionDiagnostics = orlune::state::IntentPreviewTransactionDiagnostics;
    using IntentPreviewRecord = orlune::state::IntentPreviewRecord;

    // Number of entries of the realtime wavetable slot table.
    static constexpr int kMaxWavetableSlots = 4096;
    static constexpr int kNumVoices = 16;
    // Channels of the global source buffer: LFO 1..8, then macro 1..8.
    static constexpr int kGlobalSourceChannels = 16;

    MirewhelpAudioProcessor();
    ~MirewhelpAudioProcessor() override;

    // Builds the complete automatable parameter set in index order. Uses no state of
    // the processor; any thread may call it.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    // The IDs of the parameters whose changes reach parameterChanged: 1986 of the layout's
    // parameters, built afresh on each call. Uses no state of the processor; any thread.
    static std::vector<juce::String> getAllParameterIDs();

    // Called for every change of a parameter of getAllParameterIDs(), on the thread that
    // changed it (any thread, the audio thread included): keeps the route mirror and the
    // voices' wavetables in step with the parameters (params/ProcessorListeners.cpp). A wavetable
    // change made off the message thread is only noted here; the processor's timer hands the
    // tables to the voices on the message thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "ORLUNE"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    // Host state: the session blob. A save from any thread never fails; a restore takes a
    // "PARAMS_V2" blob (root compared ignoring case) and ignores anything else silently.
    // A restore from another thread is carried out on the message thread while the caller
    // waits; one made during a transaction by its owner is parked and applied at its end.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Sound state: transactions (src/processor/state/StateAuthority.cpp)

    // Begins a state-authority transaction of `kind` (waiting while another thread holds
    // one) and, for a granted outermost token, opens the route-bank write transaction.
    // Token value 0: refused. Any thread; sound-changing kinds run on the message thread.
    StateAuthorityToken beginStateAuthorityTransaction (StateAuthorityTransactionKind kind) override;
    // True while `token`'s transaction is open and no host restore has superseded it. Any thread.
    bool isStateAuthorityStillFinal (StateAuthorityToken token) const override;
    // Ends `token`'s transaction (exactly once per begin, on every path) and releases its
    // route guards. The begin's thread.
    void finishStateAuthorityTransaction (StateAuthorityToken token) override;
    // Advanced by every begin attempt except host saves. Any thread.
    std::uint64_t getStateAuthorityGeneration() const noexcept { return stateAuthorityGeneration.load(); }

    // Set once, by the constructor, when the MIDI-learn manager exists. Message thread.
    void attachMidiLearnParticipant (orlune::state::MidiLearnStateParticipant* participant) noexcept;

    //==============================================================================
    // MIDI learn, forwarded to the manager (midilearn/MidiLearnManager.h). Message thread only.
    using MidiLearnManager = ::MidiLearnManager;

    MidiLearnBindingInfo getMidiLearnBindingInfo (const juce::String& parameterId) const;
    bool armMidiLearnForParameter (const juce::String& parameterId);
    bool removeMidiLearnForParameter (const juce::String& parameterId);
    void cancelMidiLearn();
    // The manager itself, for tests and the state code; null only during teardown.
    MidiLearnManager* getMidiLearnManager() noexcept { return midiLearnManager.get(); }

    //==============================================================================
    // Sound state: canonical state and blobs (src/processor/state/CanonicalSoundState.cpp).
    // Each works on a copy of the live state and never edits it. Message thread, or a host
    // save's thread inside its transaction.

    // The whole sound in one tree, without the MIDI-learn map; invalid without a state.
    juce::ValueTree createCanonicalFullSoundState() override;
    // The canonical state in binary XML form; empty when the state is invalid.
    juce::MemoryBlock createCanonicalFullSoundBlob();
    // The canonical state plus a fresh "MidiLearnMap" (when a MIDI-learn manager exists).
    juce::MemoryBlock createSessionStateBlobWithoutCoordinator() override;

    //==============================================================================
    // Sound state: canonical restore (src/processor/state/CanonicalRestore.cpp)

    // Replaces the whole sound with a session blob inside `token`'s open transaction, stage
    // by stage. True when it completed and was not superseded; the outcome is kept as the
    // last restore diagnostics. `liveStateReplaced`, when given, tells whether the new tree
    // went live (so the sound changed) even if the restore then failed. Owner thread of
    // the transaction (the message thread).
    bool applyCanonicalStateRestoreSubstep (const void* data, int sizeInBytes, StateAuthorityToken token,
                                            bool* liveStateReplaced = nullptr) override;
    CanonicalRestoreDiagnostics getLastCanonicalRestoreDiagnostics() const; // any thread
    // The last restore's stage name and message, "STAGE: message" (just the stage without a
    // message), for failure texts. Any thread.
    juce::String describeLastCanonicalRestoreFailure() const override;
    static juce::String canonicalRestoreStageToString (CanonicalRestoreStage stage);

    // Set while a restore is applied and until the message thread has handled the
    // notifications it queued. Any thread.
    bool isStateLoadInProgress() const noexcept override { return stateLoadInProgress.load(); }

    //==============================================================================
    // Sound state: undo history (src/processor/state/ProcessorUndoCommands.cpp and
    // UndoHistory.cpp). Message thread only.

    // A snapshot of the current sound: canonical blob and its MD5 key.
    UndoSnapshot captureUndoSnapshot() override;
    void flushPendingUndoCommit() override;
    void commitStagedUndoSnapshot (StagedUndoSnapshot&& staged) override;
    // Drops the baseline of a parameter gesture in progress, so its end records no step.
    void discardOpenGestureUndoBaseline() override;
    // A bracket around an edit of state that is not a parameter (a Key Seal lock, an envelope
    // shape, the FX chain): the outermost end records one step when the sound changed.
    void beginNonParameterUndoTransaction (const juce::String& name);
    void endNonParameterUndoTransaction();
    void cancelNonParameterUndoTransaction();
    // The history's count of stack changes, and a bracket that continues the steps recorded
    // since a count was read (UndoHistory::beginContinuingNonParameter).
    std::uint64_t getUndoHistoryGeneration() const noexcept;
    void beginContinuingNonParameterUndoTransaction (const juce::String& name, std::uint64_t sinceGeneration);
    void performUndo();
    void performRedo();
    const std::vector<UndoSnapshot>& getUndoStack() const noexcept;
    const std::vector<UndoSnapshot>& getRedoStack() const noexcept;
    // Replaces the clock that commits a gesture's step 150 ms after it ends (a timer of the
    // message loop; tests step a clock by hand).
    void setDeferredUndoCommitScheduler (std::unique_ptr<orlune::state::DeferredCommitScheduler> scheduler);
    // True while an undo or redo step is being applied.
    bool isUndoRedoInProgress() const noexcept override;

    //==============================================================================
    // Sound state: prompt-to-patch transactions (src/processor/state/IntentStateTransactions.cpp,
    // IntentLivePreview.cpp, IntentFullCandidatePreview.cpp and IntentPreviewEnding.cpp).
    // Message thread only; each whole-state change runs inside one state-authority
    // transaction, and none records an undo step of its own: the first preview stages the
    // step back to the sound before it (see IntentPreviewRecord).

    // A copy of the live state whose global FX parameters carry the lane values of the
    // module of each classic type that the rack's editor shows: the seed of a transform.
    juce::ValueTree copyCurrentStateForIntentTransformSeed();

    // Puts a copy of the parameter state back (kind IntentSnapshotRestore; inside this
    // thread's open IntentCandidate transaction it joins it) and proves by hash that the
    // state now equals the snapshot. True only when it does. `report`, when given, receives
    // the failure text or the hash line ("... passed=true.").
    bool restoreIntentStateSnapshotOnMessageThread (const juce::ValueTree& snapshot, juce::String* report = nullptr);

    // True when `token`'s transaction may no longer change the state: it is gone, or a newer
    // host restore superseded it. Any thread.
    bool stateAuthoritySupersededAtCheckpoint (StateAuthorityToken token) const;

    // Lets the user hear a candidate sound live: writes, as host-visible gestures, each
    // approved parameter whose candidate value differs from the live one, projects the
    // classic FX values into the rack's lanes (inserting a classic module the candidate asks
    // for and the rack lacks) and reads every write back. True when every write verified;
    // the sound from before the first preview stays recorded for a restore. Otherwise the
    // sound goes back exactly to that state. `error` receives the report (or the failure
    // with the rollback report); `diagnostics` the details.
    bool applyIntentCandidateStateOnMessageThread (const juce::ValueTree& candidate, juce::String* error = nullptr,
                                                   IntentPreviewTransactionDiagnostics* diagnostics = nullptr);

    // Removes the FX modules live previews inserted from the rack and forgets them.
    void removeIntentPreviewInsertedZuzorudivModules();

    // Lets the user hear a whole candidate sound (FX rack, tables, samples, locks, routes):
    // loads it through the canonical restore, as a preset load does. True when the candidate
    // is live; `error` receives the confirmation or the failure. A preview that fails after
    // the candidate went live goes back to the sound before the first preview; one that
    // fails before changes nothing.
    bool applyIntentFullCandidateStateOnMessageThread (const juce::ValueTree& candidate, juce::String* error = nullptr);

    // Ends the open preview by bringing back the sound from before the first preview: through
    // the canonical restore and then the exact snapshot restore after a full-candidate
    // preview, through the exact snapshot restore after a live one. True when that sound is back; a restore that failed while
    // nothing superseded it keeps the preview open for another try.
    bool restoreIntentPreviewStateOnMessageThread (juce::String* error = nullptr,
                                                   IntentPreviewTransactionDiagnostics* diagnostics = nullptr);

    // Ends the open preview by keeping the previewed sound, which becomes one undo step away
    // from the sound before the first preview. The sound itself does not change.
    bool acceptIntentPreviewOnMessageThread (juce::String* report = nullptr) override;

    // Records the staged pre-preview step in the undo history, if it still waits: the undo
    // history calls it before the first user step of an open preview takes its baseline.
    void commitStagedIntentPreviewUndoStep();

    // Whether a preview is open (its pre-preview sound can be restored).
    bool isIntentPreviewActive() const noexcept override { return intentPreview.snapshotActive; }
    const IntentPreviewRecord& getIntentPreviewRecord() const noexcept { return intentPreview; }

    // The preset manager: loads, saves, A/B slots, history, navigation and the init patch. It
    // exists for the processor's whole life. Message thread only.
    PresetManager& getPresetManager() noexcept { return *presetManager; }

    // The community preview engine behind the preset browser's preview buttons; it exists for
    // the processor's whole life. Its requests run on the message thread; playback preparation
    // prepares and releases it, and the audio block mixes it in before the master level.
    orlune::online::PresetPreviewEngine& getPresetPreviewEngine() noexcept { return *presetPreviewEngine; }
    // Data sharing, forwarded to its component (datasharing/DataSharing.h): the uploader of
    // shared generation data (any thread) and the switch, which also tells the change
    // listeners (message thread).
    orlune::intent::VelmiraDataSubmitter& getVelmiraDataSubmitter() noexcept;
    void setVelmiraParticipationEnabled (bool enabled);

    // The handle on the product's update coordinator, acquired at construction when the build
    // names a release host; the editor builds its update status strip only when the handle
    // exists and holds a coordinator. Released first when the processor goes. Message thread
    // only.
    std::unique_ptr<plinkhaus::updater::ProductUpdaterCoordinator::Consumer> updaterConsumer;

    // The parameter tree. Code that reads parameters per block resolves each one once, at
    // construction, with getRawParameterValue and keeps the pointer: it stays valid for the
    // processor's lifetime, and the audio thread never looks a parameter up by its ID.
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return apvts; }

    // The synthesiser and its voices. Message thread for set-up; the audio block renders it.
    Synth& getSynth() noexcept { return synth; }

    // Queues a message of the on-screen keyboard for the next audio block, where it arrives at
    // sample 0 after the messages queued before it. Any thread; in practice the message thread.
    void enqueueUiMidiMessage (const juce::MidiMessage& message);

    // Asks for a fresh parameter push. The push itself runs only at the start of the next audio
    // block (or in playback preparation), so the engine's parameter record has one writer.
    // Any thread.
    void requestParameterPush() noexcept { parameterPushRequested.store (true); }

    // The current MSEG point sets of the four envelope roles. Message thread for writes.
    MsegPointSets& getMsegPointSets() noexcept { return msegPointSets; }

    //==============================================================================
    // Envelope shapes of the sound state (src/processor/state/MsegShapeState.cpp): the
    // properties "AMP_MSEG_JSON", "FILTER_MSEG_JSON", "MOD1_MSEG_JSON" and "MOD2_MSEG_JSON"
    // of envelopes 0..3. Message thread only.
    static constexpr int kNumMsegEnvelopes = 4;

    // One envelope's shape as read from the sound state: points in stored order and one
    // segment code per segment.
    struct MsegShape
    {
        std::vector<ORLUNE::Envelopes::ModPoint> points;
        std::vector<ORLUNE::Envelopes::SegmentShape> codes;
    };

    // Plays the shape text (a shape pair, a single shape or an array of points) on envelope
    // 0..3: picks the pair's side by the envelope's play mode, hands every voice the shape's
    // step grid and publishes its point set. Text without two usable points plays a fallback
    // shape; any other index does nothing.
    void updateMsegDataFromString (int index, const juce::String& json);
    // The envelope's published shape as {"points", "segments"}; an index outside 1..3 means
    // the amplitude envelope.
    juce::String getMsegPointsAsJson (int index) const;
    // A copy of the envelope's shape as last read from the state; an index outside 1..3
    // means the amplitude envelope.
    MsegShape getMsegShape (int index) const
    {
        return msegShapes[juce::isPositiveAndBelow (index, kNumMsegEnvelopes) ? (size_t)index : 0];
    }

    // The per-note lock controller, the only path that changes Key Seal locks. Message thread only.
    ORLUNE::KeySeal::Controller& getKeySealController() noexcept override { return *keySealController; }

    // The compiled Key Seal runtime as published to the audio thread, which reads it once per
    // block (acquireReader / releaseReader) around the synthesiser's render.
    ORLUNE::KeySeal::RuntimePublication& getKeySealPublication() noexcept { return keySealPublication; }

    // The transport of the last audio block. Audio thread.
    const HostTransport& getHostTransport() const noexcept { return hostTransport; }

    // The global LFOs, macros and global modulation matrix with the values they publish for
    // the interface (any thread for the published values).
    const GlobalModulation& getGlobalModulation() const noexcept { return globalModulation; }
    // The 16-channel source buffer of the last block: LFO 1..8 per sample, macro 1..8. Audio
    // thread.
    const juce::AudioBuffer<float>& getGlobalSourceBuffer() const noexcept { return globalSourceBuffer; }

    // The arpeggiator. Audio thread, except its step display values (any thread).
    const HeliosController& getHeliosController() const noexcept { return *heliosController; }
    // The step the arpeggiator's grid plays next, 0..15. Any thread.
    int getCurrentArpStep() const noexcept { return currentArpStep.load(); }
    // The arpeggiator's rate index and the host tempo (BPM) of the last audio block, copied
    // for the interface; 120 BPM before the first block. Any thread.
    int getArpRateIndex() const noexcept { return arpRateIndex.load(); }
    double getHostTempo() const noexcept { return hostTempo.load(); }
    // The transport position in seconds of the last audio block; 0 before the first. Any thread.
    double getPlayheadSeconds() const noexcept { return playheadSeconds.load (std::memory_order_relaxed); }

    // The linear magnitude at `frequency` of filter 0 or 1 with its current parameters (a
    // positive `cutoffOverride` replaces its cutoff), measured from the voice's dual filter at
    // the processor's rate, as the dual filter page measures it, once per change of settings
    // (FilterResponseCache); 1 before playback preparation, for a type outside 0..12 and for
    // any other filter index. Any thread but the audio thread: a measurement allocates.
    double getFilterMagnitudeResponse (int filterIndex, double frequency, float cutoffOverride);
    // The same for `count` frequencies from one model: magnitudes[i] is the magnitude at
    // frequencies[i], equal to what getFilterMagnitudeResponse answers for it.
    void getFilterMagnitudeCurve (int filterIndex, const double* frequencies, double* magnitudes, int count,
                                  float cutoffOverride);

    // The output meters. Any thread.
    const LevelMeters& getLevelMeters() const noexcept { return levelMeters; }
    // Clears the clip indicator; returns whether it was lit. Any thread.
    bool clearClipIndicator() noexcept { return levelMeters.clearClip(); }

    // The spectrum analyzers, built at construction and kept for the processor's whole life:
    // the dual filter view's (fed with the voices' dry output while it is active) and the
    // dynamic EQ panels' (fed by the EQ modules bound to its lanes). Message thread for their
    // switches and readers.
    ORLUNE::Visualization::AdvancedFilterAnalyzer& getFilterAnalyzer() noexcept { return *filterAnalyzer; }
    ORLUNE::DSP::OrluneEQAnalyzerService& getOrluneEQAnalyzer() noexcept { return *eqAnalyzer; }

    // The lock-free mirror of the 32 route slots the parameter push reads. Writes any thread.
    ORLUNE::DSP::OrluneEQModRouting& getOrluneEQModRouting() noexcept { return eqModRouting; }

    //==============================================================================
    // Modulation routes (src/processor/state/ModulationRouteState.cpp). A route slot is free
    // while its source, destination, grain and EQ destinations are all 0. Message thread only.
    using RuntimeModDestinationDescriptor = orlune::state::RuntimeModDestinationDescriptor;

    // Writes a route into the first free slot (depth 0) and returns its index 0..31, or -1
    // when no slot is free. A lane destination with a lane 0..7 stores that lane and, for an
    // empty parameter ID or display, the rack's own; anything else stores lane -1. One undo
    // step, or part of the bracket it runs in.
    int addModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                            const juce::String& displayName);
    // Empties slot 0..31 (depth back to its default, route properties removed); any other
    // index does nothing. One undo step, or part of the bracket it runs in.
    void clearModulationRoute (int slot);
    // The rack's lane destination `destination` on `lane`, preferring the entry with
    // `paramId`; false for a lane outside 0..7 or a destination no module there offers.
    bool resolveRuntimeModDestination (int destination, int lane, const juce::String& paramId,
                                       RuntimeModDestinationDescriptor& out) const;
    // The lane destinations the running rack offers, in chain order.
    std::vector<RuntimeModDestinationDescriptor> getRuntimeZuzorudivDestinationCatalog() const;

    //==============================================================================
    // Dynamic-EQ owners and route bindings (src/processor/state/OrluneEQOwners.cpp). An EQ
    // instance is named in the sound state by its "oeqInstanceId" (32 lower-case hex digits)
    // and at run time by (lane, owner token, generation). Message thread only.

    // Writes an EQ "Slot" at chain position `chainIndex` (clamped) and its "ModuleState" for
    // `lane` and registers the owner. Returns the new instance id, or "" when the lane is
    // outside 0..7 or taken, the chain is full, or registration fails (nothing is left behind).
    juce::String createOrluneEQLogicalOwner (int chainIndex, int lane);
    // Moves the instance to `lane` after the rack gave its module another lane: its chain
    // slot (to chain position `chainPosition` at most) and module state take the lane, and so
    // does every route bound to it, in the state and in the route bank (one bank write); the
    // old lane's analyzer is reset and the new one bound. Stops, changing nothing, when the id
    // names no single owner or another owner holds the lane. Sends a change message.
    void moveOrluneEQInstanceToLane (const juce::String& instanceId, int lane, int chainPosition);
    // Removes the owner and releases the routes bound to it: their EQ destination goes to Off
    // and their EQ descriptions go. False, changing nothing, for an id that names no single owner.
    bool deleteOrluneEQLogicalOwner (const juce::String& instanceId);
    // Binds route slot 0..31 to the owner (its id and lane into the route's properties). True
    // when the route is live; false for a bad slot or id, or, with the binding stored, when the
    // bank has no owner for the id on that lane.
    bool bindOrluneEQRouteOwner (int slot, const juce::String& instanceId);
    // Unbinds slot 0..31 from its owner.
    void clearOrluneEQRouteOwner (int slot);
    // Re-binds route slot 0..31 from its lane, owner id and EQ destination in the sound state.
    void refreshOrluneEQRouteBindingFromState (int slot);
    // Rebuilds every route cell and every owner from the sound state under a new generation,
    // and binds each owner's analyzer lane and module telemetry to its new identity.
    void rebuildOrluneEQModRoutingFromState();
    // The owner's identity: true when the id names a registered owner in the current
    // generation (lane -1 and zero words otherwise).
    bool resolveOrluneEQTelemetryIdentity (const juce::String& instanceId, int& lane, uint64_t& ownerToken,
                                           uint64_t& generation);
    // Binds the module's telemetry to the EQ analyzer under the owner's identity; false (and
    // the binding cleared) when the identity is not valid or the analyzer refuses it.
    bool attachOrluneEQTelemetry (ORLUNE::DSP::OrluneEQ& eq, const juce::String& instanceId);
    // The analyzer switches of the owner's lane; nothing without a valid identity.
    void setOrluneEQAnalyzerEnabled (const juce::String& instanceId, bool on);
    void setOrluneEQAnalyzerVisibleCount (const juce::String& instanceId, int count);
    void setOrluneEQAnalyzerRackBypassed (const juce::String& instanceId, bool bypassed);
    // Rewrites the parameter ID and display of every route into a live EQ lane field, and
    // empties EQ descriptions that no longer belong to one (other descriptions stay).
    void refreshOrluneEQRouteDescriptionsInState();
    // Replaces the source of new instance ids (tests); an empty function restores random ids.
    void setOrluneEQInstanceIdSource (std::function<juce::String()> source);

    // The most recent note-on with a velocity above 0 of the host's MIDI, and how many there
    // were, for the Key Seal authoring of the played note. Any thread.
    int getLastPlayedNote() const noexcept { return lastPlayedNote.load(); }
    uint64_t getPlayedNoteCount() const noexcept { return playedNoteCounter.load(); }

    // The FX rack edits of the rack editor, forwarded to the rack. Message thread only.
    juce::String insertModuleAt (int index, const juce::String& type) override;
    void removeModule (const juce::String& id) override;
    void moveModule (int from, int to) override;
    void setModuleBypass (const juce::String& id, bool bypass) override;
    void openModuleEditor (const juce::String& id) override;

    // The FX rack, owned for the processor's whole life. Message thread only.
    ZuzorudivEngine* getZuzorudivEngine() noexcept override { return zuzorudivEngine.get(); }

    // FX rack state (src/processor/state/FxRackChainState.cpp, FxModuleState.cpp). Message
    // thread only.
    // Rewrites the sound state's "ZuzorudivModuleStates" from the running rack: each module's
    // lane values under their global IDs, and the instance of each type the editor shows.
    void syncZuzorudivModuleStateTreeToEngine() override;
    // Rewrites the sound state's "ZuzorudivChain" from the running rack (type, id, bypass and
    // lane of every module in chain order; a dynamic EQ keeps its owner's "oeqInstanceId"),
    // then its module states. The rack editor calls it after its edits; every save writes the
    // same chain into the saved copy, whoever edited the rack.
    void syncZuzorudivChainTreeToEngine();
    // Makes `moduleId` the instance of `moduleType` the editor shows and copies its stored
    // values into that type's global FX parameters. Empty arguments do nothing.
    void focusZuzorudivModule (const juce::String& moduleId, const juce::String& moduleType);

    //==============================================================================
    // Wavetable catalog, stable ids and realtime slots. "osc" is 1 or 2; any value other
    // than 1 means oscillator 2. Message thread only unless a line says otherwise.
    using WavetableCatalogEntry = ORLUNE::WavetableCatalog::Entry;

    // Per-user sample data root ("ORLUNE/ORLUNE" in the user's application data) and the
    // generated-table cache below it. Create nothing. Any thread.
    juce::File getSampleDataRootDirectory() const;
    juce::File getGeneratedWavetableRootDirectory() const;

    WavetableCatalogEntry getWavetableCatalogEntryForSlot (int slot) const;
    juce::String getWavetableStableIdForSlot (int slot) const;
    // The "OSCn_WT_STABLE_ID" property of the sound state; setting an empty id removes it.
    juce::String getWavetableStableIdForOsc (int osc) const;
    void setWavetableStableIdForOsc (int osc, const juce::String& stableId);
    // The catalog sorted for the table menu.
    std::vector<WavetableCatalogEntry> getWavetableCatalogEntries() const;
    bool ensureWavetableCatalogEntryLoaded (int slot);
    int addOrRefreshFileBackedWavetableCatalogEntry (WavetableCatalogEntry entry);
    juce::String makeWavetableSourceSignature (const WavetableCatalogEntry& entry) const;
    //==============================================================================
    // Oscillator sample slots (samples/OscillatorSampleSlots.h), and the names the oscillator
    // panel and the sound state reach them by. Message thread only unless the slots' header
    // says otherwise.
    using SampleSlotUIState = orlune::samples::SampleSlotUIState;
    orlune::samples::OscillatorSampleSlots& sampleSlots() noexcept { return *sampleSlotState; }
    const orlune::samples::OscillatorSampleSlots& sampleSlots() const noexcept { return *sampleSlotState; }
    void loadSampleForOsc (int osc, const juce::File& file);
    void locateMissingSampleForOsc (int osc, const juce::File& file);
    void reportSampleSlotErrorForOsc (int osc, const juce::String& message);
    void clearSampleForOsc (int osc);
    SampleSlotUIState getSampleSlotUIState (int osc) const;
    void setSampleAssetForOsc (int osc, std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset,
                               const ORLUNE::Sampling::SampleAssetDescriptor* descriptor);
    void commitSampleAssetStateToAPVTS();
    ORLUNE::Sampling::SampleAssetPublication& getSamplePublication (int osc) noexcept;

    // Scan, capacity and read-failure messages of the catalog. Any thread.
    juce::StringArray getWavetableCatalogDiagnostics() const;

    // The realtime table of a 0-based index (slot - 1), falling back to slot 1. Any thread.
    std::shared_ptr<const WavetableSet> getWavetableSet (int index) const;
    // Any thread.
    void publishRealtimeWavetableSlot (int slot, std::shared_ptr<WavetableSet> set, const WavetableCatalogEntry& entry);
    void publishRealtimeFallbackForSlot (int slot);
    void refreshRealtimeWavetableSlotsFromCatalog();

    // Factory packs, then (for the second) generated tables, user WAV files and Dedav recipe
    // files; the second also sends a change message.
    void scanNativeFactoryWavetableManifests();
    void scanUserLibraries();
    // Developer run (end of construction): when ORLUNE_WAVETABLE_BEHAVIOR_PRECOMPUTE_OUTPUT
    // names a file, analyses the built-in and factory tables on oscillator 1 and writes their
    // behaviour models there; one line on stderr says what happened and how long it took.
    void runWavetableBehaviorPrecomputeIfRequested();
    const std::vector<juce::File>& getUserWavetableFiles() const noexcept { return userWavetableFiles; }
    const std::vector<juce::File>& getUserForgePresetFiles() const noexcept { return userForgePresetFiles; }

    // The oscillator panel's choice of a catalog slot: loads it, sets the table parameter and
    // the stable id, and reassigns the voices' tables. Does nothing when it cannot be loaded.
    void selectWavetableForOscFromUI (int osc, int slot);
    void clearGeneratedWavetableAssignmentForOsc (int osc);
    juce::String getGeneratedWavetableIdForOsc (int osc) const;

    //==============================================================================
    // Sample-to-wavetable conversion (samples/ProcessorSampleToWavetable.cpp): "Convert to Wavetable"
    // of the oscillator panel runs on the conversion worker; the finished table is registered,
    // selected on the oscillator and recorded in the sound state. "osc" is 1 or 2. Message
    // thread only.
    using SampleToWavetableConversionManager = ORLUNE::Conversion::SampleToWavetableConversionManager;
    using SampleToWTJobResult = ORLUNE::Conversion::SampleToWTJobResult;
    using GeneratedWavetableDescriptor = ORLUNE::GeneratedWT::GeneratedWavetableDescriptor;

    // The conversion status the oscillator panel shows.
    struct SampleToWTUIState
    {
        enum State : int32_t
        {
            Idle = 0,
            Converting = 1, // 1 to 3 count as busy
            Done = 4,
            Failed = 5,
            Cancelled = 6,
            MissingTable = 7, // a restored sound names a generated table that is not there
        };

        int32_t state = Idle;
        juce::String message;
        juce::String generatedId; // of the last table made or named
        juce::String displayName;
        float progress = 0.0f; // 0.05 while converting, 1 when done
        uint64_t jobNumber = 0;
    };

    // Converts the oscillator's loaded sample (its SAMPLE_START..SAMPLE_END region, the whole
    // sample when the end is not after the start); a newer request replaces an older one.
    void requestSampleToWavetableConversion (int osc, ORLUNE::Conversion::SampleToWavetableMode mode);
    // Stops the oscillator's conversion: shown as cancelled at once, its result dropped.
    void cancelSampleToWavetableConversion (int osc);
    // Applies a finished job that is still the oscillator's newest.
    void handleSampleToWTCompletion (SampleToWTJobResult result);
    SampleToWTUIState getSampleToWTUIState (int osc) const;
    // Replaces the conversion worker by one with test seams (pending jobs are dropped).
    void setSampleToWavetableConversionHooks (ORLUNE::Conversion::SampleToWavetableConversionHooks hooks);

    //==============================================================================
    // Generated-wavetable registry (assets/ProcessorGeneratedWavetables.cpp): tables converted from
    // samples, by generated id, each with a catalog entry "generated:sample:" + id. Message
    // thread only.
    struct GeneratedWavetableRegistryEntry
    {
        GeneratedWavetableDescriptor descriptor;
        std::shared_ptr<WavetableSet> table; // empty while missing
        int slot = 0;                        // 0 while missing
    };

    // Registers the table (null: recorded missing) and returns its slot, or 0 without one. An
    // id registered with a table before keeps its slot and table.
    int registerGeneratedWavetable (GeneratedWavetableDescriptor descriptor, std::shared_ptr<WavetableSet> table);
    // The cached WAV the descriptor names, or an empty File: a path that is absolute, has a
    // ".." step or leads outside "Generated/Wavetables" counts as absent, as does anything
    // but a regular file.
    juce::File resolveGeneratedWavetableFileFromDescriptor (const GeneratedWavetableDescriptor& descriptor) const;
    // Registers every table of the cache folder's "metadata.json" files; a file that is no
    // JSON object leaves a line in the catalog diagnostics.
    void scanGeneratedWavetableCacheMetadata();
    // Rewrites the sound state's "GeneratedWavetables".
    void commitGeneratedWavetableStateToAPVTS();
    const std::vector<GeneratedWavetableRegistryEntry>& getGeneratedWavetableRegistry() const noexcept
    {
        return generatedWavetableRegistry;
    }
    // The slot of a generated id registered with a table, else 0.
    int getGeneratedWavetableSlot (const juce::String& generatedId) const;

    // Gives every SynthVoice of the synthesiser the tables both oscillators select now (the
    // table parameters, Dedav mode and the realtime slots). The work of
    // updateVoiceWavetableAssignments for the processor's own voices. Any thread but the
    // audio thread.
    void assignWavetablesToVoices (juce::Synthesiser& target) const;

    //==============================================================================
    // Dedav tables (forge/ForgeTables.h, which says what each call does). Message thread
    // unless ForgeTables says otherwise.
    ORLUNE::ForgeTables& forgeTables() noexcept { return *forgeState; }
    using ForgeJobCounts = ORLUNE::ForgeJobCounts;
    int requestForgeWavetableUpdateFromPreset (const ORLUNE::OrluneForgePreset& preset, int target);
    void updateForgeWavetable (std::shared_ptr<const WavetableSet> table, int target);
    void updateForgeWavetable (const juce::AudioBuffer<float>& buffer, int target);
    void updateForgeJSON (int target, const juce::String& json);
    void syncForgeFromStateForOsc (int osc);
    bool loadUserForgePreset (const juce::File& file, int osc);
    bool restartForgeGenerationWorker();
    void setForgeRequestsSuspended (bool shouldSuspend) noexcept;
    int getLastCompletedForgeRequestId() const noexcept;
    ORLUNE::OrluneForgePreset getLiveForgePreset (int osc) const;
    std::shared_ptr<const WavetableSet> getForgeWavetableForOsc (int osc) const;
    ForgeJobCounts getForgeJobCounts() const;

    // The generation steps of the processor's 16 ms timer: installs at most one finished
    // Dedav render (unless a restore made it stale) and one ZOZ-flux result, then polls ZOZ
    // flux for oscillator 1 and 2 at the millisecond clock's time.
    void runGenerationTimerStep();

    //==============================================================================
    // ZOZ flux (mutation/ZOZFlux.h, which says what each call does). Message thread unless
    // ZOZFlux says otherwise.
    ORLUNE::ZOZFlux& zozFlux() noexcept { return *zozFluxState; }
    using ZOZFluxSettings = ORLUNE::ZOZFluxSettings;
    using ZOZFluxRequestRecord = ORLUNE::ZOZFluxRequestRecord;
    int ensureZOZFluxReadyForOsc (int osc, bool forceNewSeed);
    void requestZOZFluxRegenerate (int osc, ZOZFluxSettings settings);
    void clearZOZFlux (int osc);
    static int resolveZOZFluxModeChoiceIndex (int mode) noexcept;
    void pollZOZFluxForOsc (int osc, uint32_t nowMs);
    bool isZOZFluxActive (int osc) const noexcept;
    std::shared_ptr<const WavetableSet> getZOZFluxWavetableForOsc (int osc) const;
    ZOZFluxRequestRecord getZOZFluxLastRequest (int osc) const;
    std::shared_ptr<const WavetableSet> getZOZFluxSourceForOsc (int osc) const;
    void setMillisecondClock (std::function<uint32_t()> clock);

    //==============================================================================
    // Offline wavetable mutation (mutation/WavetableMutation.h, which says what each call
    // does). Message thread unless WavetableMutation says otherwise.
    ORLUNE::WavetableMutation& wavetableMutation() noexcept { return *mutationState; }
    using MutationSeedPolicy = ORLUNE::MutationSeedPolicy;
    bool applyWavetableMutation (int osc, MutationSeedPolicy policy);
    bool applyForgeWavetableMutation (int osc, MutationSeedPolicy policy);
    bool isAutoMutateEnabled (int osc) const;
    void setAutoMutateEnabled (int osc, bool enabled);
    void installMutatedWavetable (int osc, std::shared_ptr<const WavetableSet> table);
    std::shared_ptr<const WavetableSet> getMutatedWavetableForOsc (int osc) const;

    //==============================================================================
    // Atlas preview cache (atlas/AtlasPreviews.h, which says what each call does) and display
    // reads (atlas/ProcessorAtlasPreview.cpp).
    ORLUNE::AtlasPreviews& atlasPreviews() noexcept { return *atlasState; }

    // The lock that guards the loaded wavetable sets, the oscillators' Dedav, mutated and
    // ZOZ-flux tables, the atlas preview caches and the visualizer waveforms.
    const juce::CriticalSection& getWavetableSetsMutex() const noexcept { return wavetableSetsMutex; }
    // The caller holds getWavetableSetsMutex() for this call and while it reads the cache.
    bool rebuildAtlasPreviewCache_NoLock (int osc, const std::shared_ptr<const WavetableSet>& table);
    const ORLUNE::AtlasPreviewCache& getAtlasPreviewCache_NoLock (int osc) const noexcept;
    // The name of loaded set `index` (slot - 1); "Unknown" outside the list. Any thread.
    juce::String getWavetableSetName (int index) const;

    //==============================================================================
    // Visualizer and telemetry feeds, forwarded to their component (feeds/VisualizerFeeds.h),
    // except the performance telemetry, which holds the wheels the voices play.

    // Follows one MIDI message into the performance telemetry and, for controller 1, the mod
    // wheel as a modulation source. The audio block calls it for every message it plays; the
    // on-screen keyboard's senders call it on the message thread.
    void updatePerformanceTelemetryFromMidiMessage (const juce::MidiMessage& message) noexcept;
    // Wheels and held keys. Any thread.
    const PerformanceTelemetry& getPerformanceTelemetry() const noexcept { return performanceTelemetry; }

    // The feeds themselves, for callers that read one record. Exists for the processor's whole life.
    const VisualizerFeeds& getVisualizerFeeds() const noexcept { return *visualizerFeeds; }
    ORLUNE::Visualization::VisualizerTelemetry getVisualizerTelemetry (int osc) const noexcept;
    void getVisualizerWaveformForOsc (int osc, juce::AudioBuffer<float>& out) const;
    bool readDelayTelemetry (int lane, DelayTelemetry& out) const noexcept;
    uint32_t getDelayTelemetryWriteCount (int lane) const noexcept;
    bool getParallaxTelemetry (ORLUNE::Visualization::ParallaxTelemetry& telemetry);
    bool getRerareraTelemetry (ORLUNE::Visualization::RerareraTelemetry& telemetry);

    // The table the oscillator's display waveform draws: in Dedav mode its Dedav table (empty
    // for an oscillator number other than 1 or 2), else its mutated table while it plays one,
    // else the table its OSCn_WT_TABLE slot holds (empty without the parameter). The caller
    // holds getWavetableSetsMutex().
    std::shared_ptr<const WavetableSet> resolveVisualizerWavetableSetForOsc_NoLock (int osc) const;

    // The feeds' step at the end of each audio block. Audio thread (benchmarks run it alone).
    void runVisualizerFeeds (double tempo) noexcept;

private:
    // Value and gesture notifications of every parameter object. Gestures made on the
    // message thread feed the undo history; values are not acted on yet.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    // State-tree properties: envelope shapes, route bindings and views that follow the sound
    // state. Message thread.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // parameterChanged's steps (params/ProcessorListeners.cpp): a route-slot parameter into the route
    // mirror (true when the ID was one), and an oscillator's table choice.
    void initialiseRouteSlotIds();
    bool writeRouteSlotParameter (const juce::String& parameterID, float newValue) noexcept;
    void followWavetableChoice (int oscIndex, float newValue);
    // The wavetable work of table, Dedav-mode and engine changes (PendingWavetableChange bits):
    // each table choice changed outside a state load is followed at its parameter's present
    // value, then the voices take their tables. Message thread.
    void followWavetableChanges (uint32_t changes);

    // The processor's 16 ms message-thread timer: the generation steps, then the wavetable
    // and envelope-mode changes noted off the message thread.
    void timerCallback() override;

    // The restore's drop of every Dedav render (ForgeTables::abandonForgeJobsForRestore).
    void abandonForgeJobsForRestore();

    // Refills ProcessorParams from the parameter tree: the voice fields, the FX lane rows and
    // the dynamic EQ's lane snapshots.
    // Runs where nothing else writes the record: the audio block, playback preparation, and
    // the constructor before audio starts.
    void updateParamsFromAPVTS() noexcept;

    // One audio block of at most the prepared block size (audio/ProcessorAudioBlock.cpp).
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void publishPlayedNotes (const juce::MidiBuffer& midi) noexcept;
    void followPerformanceTelemetry (const juce::MidiBuffer& midi) noexcept;
    void setUpVoicesForBlock() noexcept;
    // The block stages around the voices (audio/ProcessorBlockStages.cpp).
    void applyArpeggiatorSettings (const HostTransport::Block& transport);
    const juce::MidiBuffer& runArpeggiator (const juce::MidiBuffer& midi, int numSamples,
                                            const HostTransport::Block& transport);
    void retriggerEnvelopeLfos (const juce::MidiBuffer& midi) noexcept;
    void runGlobalModulationAndFx (juce::AudioBuffer<float>& buffer);
    void applyMasterLevel (juce::AudioBuffer<float>& buffer) noexcept;
    // Hands the audio block the tables the display waveforms draw now. Wherever the voices'
    // tables change; any thread but the audio thread.
    void publishVisualizerWavetables();

    // VoiceHost: what the voices read from the processor (audio/ProcessorVoices.cpp).
    std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> getMsegPointSet (int role) const override;
    float getPitchWheelPosition() const noexcept override { return performanceTelemetry.getPitchBend(); }
    float getModWheelValue() const noexcept override { return performanceTelemetry.getModWheel(); }
    int32_t getFilterSettingsVersion() const noexcept override;
    int32_t getCutoffEnvLawVersion() const noexcept override { return cutoffEnvLawVersion.load(); }
    juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const noexcept override { return msegHostPosition; }

    void addVoices();

    // Envelope shapes (state/MsegShapeState.cpp). Message thread, except that
    // followMsegParameter may be called on any thread and then leaves its work to the timer.
    void initialiseMsegIds();
    void initializeDefaultMsegs();
    void publishMsegShape (int index, MsegShape shape);
    // A mode switch or play-mode parameter of an envelope (true when the ID is one).
    bool followMsegParameter (const juce::String& parameterID);
    // Bits 0..3: mode switch of envelope 0..3 changed; bits 4..7: its play mode changed.
    void followMsegParameterChanges (uint32_t changes);
    // A "..._MSEG_JSON" property of the state root (true when it was one).
    bool followMsegProperty (const juce::ValueTree& tree, const juce::Identifier& property);

    // Key Seal: the controller with its callbacks and the first runtime (PluginProcessor.cpp).
    void createKeySealController();
    void keySealStateChanged();
    // Wavetable assignment plus the hand-over of the sample publications to the voices; frees
    // the publications' retired nodes that no voice holds any more.
    void updateVoiceSourceAssignments();

    void registerBuiltInWavetables();
    // Writes "GeneratedWavetables" from the registry and the assignments into `state` (the live
    // tree or a copy); none when there is nothing to record.
    void writeGeneratedWavetableStateInto (juce::ValueTree& state) const;
    // Each oscillator's "OSCn_WT_STABLE_ID" in `state` brought in line with its table choice,
    // when the chosen slot has a stable id.
    void writeWavetableStableIdsInto (juce::ValueTree& state) const;
    // The restore's rebuild of the oscillator's mutated table (WavetableMutation).
    void rebuildMutatedWavetableFromState (int osc);
    // Pushes each oscillator's table into the processor's voices (assignWavetablesToVoices).
    void updateVoiceWavetableAssignments();

    // Sound state, defined with the state code in src/processor/state/.
    bool applyCanonicalStateRestoreBody (const void* data, int sizeInBytes, StateAuthorityToken token) override;
    bool runCanonicalRestoreStages (const void* data, int sizeInBytes, StateAuthorityToken token,
                                    bool& liveStateReplaced);
    void applyHostRestoreHere (const void* data, int sizeInBytes);
    void discardIntentPreviewRecord() override;
    // The first preview since the last restore, rollback or accept: the whole sound before it
    // becomes the record's blob and the staged undo step back to it.
    void stageIntentPreviewUndoStep();
    // Brings back the sound from before the first preview inside `token`'s transaction: the
    // engine-owned state (rack, tables, samples, locks, routes) through the canonical restore
    // of the record's blob, then the parameter tree exactly as it was (when the record holds
    // it). False, with the failure in `failure`, when either step fails.
    bool bringBackSoundBeforeFirstPreview (StateAuthorityToken token, juce::String& failure);
    // The body of restoreIntentStateSnapshotOnMessageThread inside `token`'s open transaction.
    bool putIntentStateSnapshotBack (const juce::ValueTree& snapshot, StateAuthorityToken token, juce::String* report);
    // The first live preview keeps the oscillators' mutated tables in the preview record; the
    // exact restore of the pre-preview parameter state puts them back (a table choice the
    // preview wrote ended the mutation, and the tree alone cannot bring that table back).
    void rememberIntentPreviewMutatedTables();
    void putBackIntentPreviewMutatedTables();
    // After a restore replaced the state: its table choices become the oscillators'
    // remembered ones, so a later change is told from the restore.
    void rememberRestoredWavetableChoices();
    orlune::state::MidiLearnStateParticipant* getMidiLearnParticipant() noexcept override { return midiLearnParticipant; }
    void writeEngineOwnedStateInto (juce::ValueTree& state);
    bool clearPublishedSampleAssetsForRestore();
    // Routes into the old fixed FX move to the restored rack's lanes, and lane routes take the
    // rack's descriptions; stops early (false) when `isSuperseded` says so. Restore stage.
    bool migrateModulationRoutesFromState (const std::function<bool()>& isSuperseded);
    // addModulationRoute's writes, with no undo bracket of their own.
    int writeModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                              const juce::String& displayName);
    // The description pass on `state` (the live state or a copy of it). Message thread.
    void refreshOrluneEQRouteDescriptionsIn (juce::ValueTree state);
    // Re-binds the analyzer lane and module telemetry of every owner after a rebuild.
    void bindOrluneEQTelemetryAfterRebuild();
    void syncMsegsFromState();
    void syncForgeFromState();
    void syncAWCFromState();
    void syncGeneratedWavetablesFromState();
    void hydrateWavetableStableIdSelectionsFromState();
    void syncSamplesFromState();
    void rebuildZuzorudivChainFromState();
    // Applies "ZuzorudivModuleStates" to a freshly rebuilt rack (the last step of the rebuild).
    void restoreZuzorudivModuleStatesFromState();
    // A new "ZuzorudivModuleStates" tree of the running rack (which must exist).
    juce::ValueTree createZuzorudivModuleStateTree() const;
    // Replaces every "ZuzorudivChain" of `state` (the live tree or a copy) by the running
    // rack's (which must exist), appended as the last child.
    void writeZuzorudivChainStateInto (juce::ValueTree& state) const;
    // Brings the engine state outside the tree in line with a state the preset manager wrote
    // into the parameter tree itself (the init patch). Message thread.
    void onStateReplaced();
    void setCanonicalRestoreDiagnostics (CanonicalRestoreStage stage, juce::String message);
    void openRouteBankWriteTransaction();
    void closeRouteBankWriteTransaction();

    juce::AudioProcessorValueTreeState apvts;

    // Created before the coordinator that settles it and destroyed after it (the destructor
    // shuts it down first).
    std::unique_ptr<MidiLearnManager> midiLearnManager;

    // Sound state. The coordinator is created by the constructor and kept for the
    // processor's whole life.
    std::unique_ptr<orlune::state::StateTransitionCoordinator> stateCoordinator;
    orlune::state::MidiLearnStateParticipant* midiLearnParticipant = nullptr;
    std::atomic<std::uint64_t> stateAuthorityGeneration { 1 };
    std::atomic<bool> stateLoadInProgress { false };
    std::unique_ptr<orlune::state::DeferredStateLoadClear> deferredStateLoadClear;
    mutable std::mutex canonicalRestoreDiagnosticsLock;
    CanonicalRestoreDiagnostics canonicalRestoreDiagnostics;
    std::unique_ptr<orlune::state::UndoHistory> undoHistory;
    IntentPreviewRecord intentPreview; // message thread

    // Audio-block values kept from block to block.
    std::atomic<int> lastPlayedNote{60};
    std::atomic<uint64_t> playedNoteCounter{0};
    PerformanceTelemetry performanceTelemetry; // also the wheels the voices play
    HostTransport hostTransport;
    juce::AudioPlayHead::CurrentPositionInfo msegHostPosition; // handed to the MSEG host sync

    ProcessorParams processorParams;
    std::unique_ptr<ProcessorParamsPush> voiceParameterPush;
    std::unique_ptr<FxLaneParameterPush> fxLaneParameterPush;
    std::unique_ptr<OrluneEQLanePush> eqLanePush;
    std::atomic<bool> parameterPushRequested{false};
    // The cutoff-envelope law of the sound: 2 for new sounds; a restored sound without the
    // "cutoffEnvLawVersion" property uses 1 (set by the state restore).
    std::atomic<int32_t> cutoffEnvLawVersion{2};

    UiMidiQueue uiMidiQueue;
    MsegPointSets msegPointSets;
    // Envelope shapes as read from the state, and the IDs that lead to them. Message thread.
    std::array<MsegShape, kNumMsegEnvelopes> msegShapes;
    std::array<juce::Identifier, kNumMsegEnvelopes> msegJsonProperties;
    std::array<juce::String, kNumMsegEnvelopes> msegModeSwitchIds;
    std::array<juce::String, kNumMsegEnvelopes> msegPlayModeIds;
    std::array<const std::atomic<float>*, kNumMsegEnvelopes> msegModeSwitchParameters{};
    std::array<const std::atomic<float>*, kNumMsegEnvelopes> msegPlayModeParameters{};
    std::atomic<uint32_t> pendingMsegParameterChanges{0};
    // The sample slots with each oscillator's sample hand-over, declared before the voices that
    // read it so it goes after them.
    std::unique_ptr<orlune::samples::OscillatorSampleSlots> sampleSlotState;
    Synth synth;
    std::array<SynthVoice*, kNumVoices> voices{}; // owned by the synthesiser
    // The EQ modules' telemetry sink; its thread stops when it goes, after the rack's modules.
    std::unique_ptr<ORLUNE::DSP::OrluneEQAnalyzerService> eqAnalyzer;

    // Playback preparation.
    // The rate of the last playback preparation, 0 before the first.
    std::atomic<double> preparedSampleRate{0.0};
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> globalSourceBuffer; // LFO 1..8 and macro 1..8 per sample
    juce::MidiBuffer subBlockMidi;               // the MIDI of one part of a split block
    std::vector<float*> subBlockChannels;

    // Route mirror and the route-slot IDs and state properties it follows, slot 1 first.
    ORLUNE::DSP::OrluneEQModRouting eqModRouting;
    std::array<std::array<juce::String, 5>, ORLUNE::DSP::OrluneEQModRouting::kNumRoutes> routeSlotIds;
    std::array<juce::Identifier, ORLUNE::DSP::OrluneEQModRouting::kNumRoutes> routeLaneProperties;
    std::array<juce::Identifier, ORLUNE::DSP::OrluneEQModRouting::kNumRoutes> routeInstanceProperties;
    // Source of new EQ instance ids; random version-4 UUIDs when empty. Message thread.
    std::function<juce::String()> orluneEQInstanceIdSource;

    // Each oscillator's table choice as parameterChanged last saw it: the first notification
    // after start only records it.
    std::array<std::atomic<int>, 2> lastSeenWavetable{1, 1};
    std::array<std::atomic<bool>, 2> wavetableSeenOnce{};
    // Wavetable changes that arrived off the message thread and wait for the timer: handing
    // tables to the voices waits for their reads, so it never runs on the audio thread. A
    // table change is recorded with whether a state load was applying its values when it
    // arrived, since the load may be over by the time the timer runs.
    enum PendingWavetableChange : uint32_t
    {
        osc1TableChanged = 1,
        osc2TableChanged = 2,
        wavetableSourceChanged = 4, // a Dedav mode or an engine type
        osc1TableLoaded = 8,        // osc1TableChanged during a state load
        osc2TableLoaded = 16,       // osc2TableChanged during a state load
    };
    std::atomic<uint32_t> pendingWavetableChanges{0};

    GlobalModulation globalModulation;
    std::unique_ptr<HeliosController> heliosController;
    bool previousArpOn = false;
    std::atomic<int> currentArpStep{0};
    std::atomic<int> arpRateIndex{10};
    std::atomic<double> hostTempo{120.0};
    std::atomic<double> playheadSeconds{0.0};
    std::unique_ptr<ZuzorudivEngine> zuzorudivEngine;

    LevelMeters levelMeters;
    const std::atomic<float>* masterLevelParameter = apvts.getRawParameterValue ("MASTER_LEVEL");

    // Guards the list of loaded wavetable sets held by the catalog, and the per-oscillator
    // tables below; readers copy the pointers under it.
    juce::CriticalSection wavetableSetsMutex;
    ORLUNE::RealtimeWavetableSlots realtimeWavetableSlots;
    ORLUNE::WavetableCatalog wavetableCatalog{wavetableSetsMutex, realtimeWavetableSlots};
    std::vector<juce::File> userWavetableFiles;
    std::vector<juce::File> userForgePresetFiles;
    std::vector<GeneratedWavetableRegistryEntry> generatedWavetableRegistry; // registration order
    juce::HashMap<juce::String, int> generatedWavetableSlotsById; // ids registered with a table
    std::array<juce::String, 2> generatedWavetableIdForOsc;
    // Raw values of OSCn_WT_TABLE and oscn_forge_mode, resolved once.
    const std::array<const std::atomic<float>*, 2> wavetableTableParameters{
        apvts.getRawParameterValue (ParamIDs::OSC1_WT_TABLE), apvts.getRawParameterValue (ParamIDs::OSC2_WT_TABLE)};
    const std::array<const std::atomic<float>*, 2> forgeModeParameters{
        apvts.getRawParameterValue (ParamIDs::OSC1_FORGE_MODE), apvts.getRawParameterValue (ParamIDs::OSC2_FORGE_MODE)};

    // Created first in the constructor; reads the parameters, modulation and voices above.
    std::unique_ptr<VisualizerFeeds> visualizerFeeds;

    // The oscillators' Dedav tables with their worker, mutated tables, ZOZ-flux tables and
    // atlas previews. Each later one reads the ones before it.
    std::unique_ptr<ORLUNE::ForgeTables> forgeState;
    std::unique_ptr<ORLUNE::WavetableMutation> mutationState;
    std::unique_ptr<ORLUNE::ZOZFlux> zozFluxState;
    std::unique_ptr<ORLUNE::AtlasPreviews> atlasState;

    // The conversion worker and the status of each oscillator's conversion (index 0 unused);
    // the destructor stops the worker before the loader.
    std::unique_ptr<SampleToWavetableConversionManager> sampleToWTConversionManager;
    std::array<SampleToWTUIState, 3> sampleToWTUIStates;

    // Key Seal: the publication outlives the controller that writes to it.
    ORLUNE::KeySeal::RuntimePublication keySealPublication;
    std::unique_ptr<KeySealTargetResolvers> keySealResolvers;
    std::unique_ptr<ORLUNE::KeySeal::Controller> keySealController;

    // Its thread stops when it goes, among the first members.
    std::unique_ptr<ORLUNE::Visualization::AdvancedFilterAnalyzer> filterAnalyzer;
    // getFilterMagnitudeCurve's measurements.
    std::unique_ptr<FilterResponseCache> filterResponseCache;

    std::unique_ptr<orlune::online::PresetPreviewEngine> presetPreviewEngine;
    std::unique_ptr<DataSharing> dataSharing;

    // Declared last so it goes first: its scan thread stops before anything it reads.
    std::unique_ptr<PresetManager> presetManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirewhelpAudioProcessor)
};
