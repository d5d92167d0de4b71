#pragma once

#include "core/ParamIDs.h"
#include "core/StateAuthorityToken.h"
#include "core/StateAuthorityTransactionKind.h"
#include "core/UndoSnapshot.h"
#include "dsp/fx/ModularFXEngine.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"
#include "dsp/voice/VoiceHost.h"
#include "presets/PresetHost.h"
#include "processor/ProcessorForwardDeclarations.h"
#include "processor/assets/OscillatorTableChoice.h"
#include "processor/assets/WavetableCatalogCalls.h"
#include "processor/atlas/AtlasPreviewCalls.h"
#include "processor/audio/AudioBlockReadoutCalls.h"
#include "processor/audio/AudioBlockState.h"
#include "processor/audio/Synth.h"
#include "processor/datasharing/DataSharingCalls.h"
#include "processor/envelopes/EnvelopeShapeCalls.h"
#include "processor/envelopes/EnvelopeShapes.h"
#include "processor/feeds/FilterResponseCalls.h"
#include "processor/feeds/PerformanceTelemetry.h"
#include "processor/feeds/VisualizerFeedCalls.h"
#include "processor/forge/ForgeCalls.h"
#include "processor/fx/FxRackCalls.h"
#include "processor/fx/FxRackState.h"
#include "processor/keyseal/KeySealWiring.h"
#include "processor/midilearn/MidiLearnCalls.h"
#include "processor/modulation/GlobalModulation.h"
#include "processor/modulation/ModulationRouteCalls.h"
#include "processor/modulation/OrluneEQModRouting.h"
#include "processor/modulation/OrluneEQOwnerCalls.h"
#include "processor/modulation/OrluneEQOwners.h"
#include "processor/mutation/WavetableMutationCalls.h"
#include "processor/mutation/ZOZFluxCalls.h"
#include "processor/params/ParameterFollowRecords.h"
#include "processor/samples/SampleSlotCalls.h"
#include "processor/state/intentpreview/IntentPreviewTransactionDiagnostics.h"
#include "processor/state/SoundState.h"
#include "processor/state/transitions/StateTransitionHost.h"
#include "processor/wavetables/GeneratedWavetableCalls.h"
#include "updater/ProductUpdaterCoordinator.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The one processor object the standalone wrapper hosts. It owns the parameter tree, the
// synthesiser with its 16 voices, the FX rack and every other engine object and background
// service; it renders each audio block and tears everything down in order. It is the
// ModularFXEngine the rack editor edits, forwarding each edit to its FX rack, and the VoiceHost
// its voices read MSEG shapes, wheels and the transport from.
//
// This header keeps the host-facing interface, the parameter tree, the sound state's authority
// (state/) and the components the processor holds. Each feature's calls are a public base of
// their own in the feature's folder (samples/SampleSlotCalls.h and the other *Calls.h below),
// which a caller that needs only that feature includes. Construction and teardown are in
// PluginProcessor.cpp, the audio block and its stages in audio/, the parameter push in params/.
class MirewhelpAudioProcessor : public juce::AudioProcessor,
                                public ModularFXEngine,
                                public juce::ChangeBroadcaster,
                                private juce::AudioProcessorValueTreeState::Listener,
                                private juce::ValueTree::Listener,
                                private juce::AudioProcessorParameter::Listener,
                                private juce::Timer,
                                private VoiceHost,
                                private orlune::state::StateTransitionHost,
                                public orlune::PresetHost,
                                public orlune::samples::SampleSlotCalls,
                                public orlune::wavetables::GeneratedWavetableCalls,
                                public WavetableCatalogCalls,
                                public ORLUNE::ForgeCalls,
                                public ORLUNE::WavetableMutationCalls,
                                public ORLUNE::ZOZFluxCalls,
                                public ORLUNE::AtlasPreviewCalls,
                                public VisualizerFeedCalls,
                                public FilterResponseCalls,
                                public orlune::envelopes::EnvelopeShapeCalls,
                                public MidiLearnCalls,
                                public DataSharingCalls,
                                public AudioBlockReadoutCalls,
                                public ModulationRouteCalls,
                                public OrluneEQOwnerCalls,
                                public orlune::fx::FxRackCalls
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

    // Number of entries of the realtime wavetable slot table.
    static constexpr int kMaxWavetableSlots = 4096;
    static constexpr int kNumVoices = 16;
    // Channels of the global source buffer: LFO 1..8, then macro 1..8.
    static constexpr int kGlobalSourceChannels = 16;

    MirewhelpAudioProcessor();
    ~MirewhelpAudioProcessor() override;

    // Builds the complete automatable parameter set in index order. Uses no state; any thread.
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

    // Host state: the session blob (documented in state/transitions/StateTransitionCoordinator.h).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Sound state: its authority, load flag, restore outcome, undo history and preview record
    // (state/SoundState.h); transactions (documented in state/transitions/StateTransitionCoordinator.h).
    orlune::state::SoundState& soundState() noexcept { return sound; }
    const orlune::state::SoundState& soundState() const noexcept { return sound; }
    StateAuthorityToken beginStateAuthorityTransaction (StateAuthorityTransactionKind kind) override;
    bool isStateAuthorityStillFinal (StateAuthorityToken token) const override;
    void finishStateAuthorityTransaction (StateAuthorityToken token) override;

    //==============================================================================
    // Sound state: canonical state, blobs and restore (documented in state/restore/CanonicalRestoreStage.h).
    juce::ValueTree createCanonicalFullSoundState() override;
    juce::MemoryBlock createCanonicalFullSoundBlob();
    juce::MemoryBlock createSessionStateBlobWithoutCoordinator() override;
    bool applyCanonicalStateRestoreSubstep (const void* data, int sizeInBytes, StateAuthorityToken token,
                                            bool* liveStateReplaced = nullptr) override;
    CanonicalRestoreDiagnostics getLastCanonicalRestoreDiagnostics() const; // any thread
    juce::String describeLastCanonicalRestoreFailure() const override;
    bool isStateLoadInProgress() const noexcept override { return sound.isLoadInProgress(); }

    //==============================================================================
    // Sound state: undo (documented in state/undo/UndoHistory.h); soundState().undoHistory() has the rest.
    UndoSnapshot captureUndoSnapshot() override;
    void flushPendingUndoCommit() override;
    void commitStagedUndoSnapshot (StagedUndoSnapshot&& staged) override;
    void setAsideOpenUndoEdits() override;
    void beginNonParameterUndoTransaction (const juce::String& name);
    void endNonParameterUndoTransaction();
    void cancelNonParameterUndoTransaction();
    bool isUndoRedoInProgress() const noexcept override;

    //==============================================================================
    // Sound state: prompt-to-patch transactions (documented in state/IntentPreviewRecord.h).
    juce::ValueTree copyCurrentStateForIntentTransformSeed();
    bool restoreIntentStateSnapshotOnMessageThread (const juce::ValueTree& snapshot, juce::String* report = nullptr);
    bool stateAuthoritySupersededAtCheckpoint (StateAuthorityToken token) const;
    bool applyIntentCandidateStateOnMessageThread (const juce::ValueTree& candidate, juce::String* error = nullptr,
                                                   IntentPreviewTransactionDiagnostics* diagnostics = nullptr);
    void removeIntentPreviewInsertedZuzorudivModules();
    bool applyIntentFullCandidateStateOnMessageThread (const juce::ValueTree& candidate, juce::String* error = nullptr);
    bool restoreIntentPreviewStateOnMessageThread (juce::String* error = nullptr,
                                                   IntentPreviewTransactionDiagnostics* diagnostics = nullptr);
    bool acceptIntentPreviewOnMessageThread (juce::String* report = nullptr) override;
    bool isIntentPreviewActive() const noexcept override { return sound.intentPreview().snapshotActive; }

    // The preset manager and the community preview engine, for the processor's whole life. Message
    // thread, except that the audio block mixes the preview in before the master level.
    PresetManager& getPresetManager() noexcept { return *presetManager; }
    orlune::online::PresetPreviewEngine& getPresetPreviewEngine() noexcept { return *presetPreviewEngine; }

    // The handle on the product's update coordinator, acquired at construction when the build names a
    // release host; the editor builds its update strip only when it holds a coordinator. Released
    // first when the processor goes. Message thread only.
    std::unique_ptr<plinkhaus::updater::ProductUpdaterCoordinator::Consumer> updaterConsumer;

    // The parameter tree. Code that reads parameters per block resolves each one once, at construction,
    // with getRawParameterValue and keeps the pointer (valid for the processor's lifetime).
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return apvts; }

    // The lock over the loaded wavetable sets, the oscillators' Dedav, mutated and ZOZ-flux tables,
    // the atlas preview caches and the visualizer waveforms.
    const juce::CriticalSection& getWavetableSetsMutex() const noexcept { return wavetableSetsMutex; }

    // The synthesiser and its voices. Message thread for set-up; the audio block renders it.
    Synth& getSynth() noexcept { return synth; }

    // Queues an on-screen keyboard message for the next audio block (audio/UiMidiQueue.h). Any thread.
    void enqueueUiMidiMessage (const juce::MidiMessage& message);
    // Asks for a parameter push at the start of the next audio block (or playback preparation). Any thread.
    void requestParameterPush() noexcept { audioBlock.parameterPushRequested.store (true); }

    //==============================================================================
    // The 16 ms timer (params/ProcessorListeners.cpp) runs while it has work: a Dedav or ZOZ-flux
    // render queued, running or finished, ZOZ flux to poll, or a change that a thread other than
    // the message thread only noted for it (host automation). Those notes come unannounced, so the
    // timer sleeps only while the message thread looks for them often enough (the editor, every
    // frame) and wakes it: setTimerWorkWatched. Any thread; takes the render queues' lock.
    bool timerHasWork() const;
    // Whether the sound changes on without anyone touching it: a load's deferred end, a Dedav render,
    // a noted change, a ZOZ flux without its first table (a running one counts as settled). Any thread.
    bool soundStillSettling() const;
    // Starts the timer when it is not running; on the message thread only (elsewhere nothing).
    void wakeTimer();
    // Message thread. Unwatched (at construction, and when the watcher goes), the timer never sleeps.
    void setTimerWorkWatched (bool watched);

    //==============================================================================
    // Key Seal (keyseal/KeySealWiring.h): the lock controller and the runtime it publishes.
    KeySealWiring& keySealWiring() noexcept { return keySeal; }
    ORLUNE::KeySeal::Controller& getKeySealController() noexcept override { return keySeal.getController(); }

    //==============================================================================
    // The FX rack edits of the rack editor, forwarded to the rack. Message thread only.
    juce::String insertModuleAt (int index, const juce::String& type) override;
    void removeModule (const juce::String& id) override;
    void moveModule (int from, int to) override;
    void setModuleBypass (const juce::String& id, bool bypass) override;
    void openModuleEditor (const juce::String& id) override;

    // The FX rack, owned for the processor's whole life. Message thread only.
    ZuzorudivEngine* getZuzorudivEngine() noexcept override { return zuzorudivEngine.get(); }

    // The rack in the sound state (fx/FxRackState.h says what each writes). Message thread only.
    void syncZuzorudivModuleStateTreeToEngine() override;

private:
    // A feature's calls reach the parts the processor holds for it through FeatureParts; the wavetable
    // features and the route and visualizer calls still work across the processor's state themselves.
    friend class FeatureParts;
    friend class orlune::wavetables::GeneratedWavetableCalls;
    friend class WavetableCatalogCalls;
    friend class VisualizerFeedCalls;
    friend class ModulationRouteCalls;

    // The parameter and state listeners and the 16 ms timer (params/ProcessorListeners.cpp),
    // and the parameter push (params/ProcessorParameterPush.cpp).
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void initialiseRouteSlotIds();
    bool writeRouteSlotParameter (const juce::String& parameterID, float newValue) noexcept;
    void followWavetableChoice (int oscIndex, float newValue);
    void followWavetableChanges (uint32_t changes);
    void timerCallback() override;
    bool timerWorkWatched = false;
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
    void runGlobalModulationAndFx (juce::AudioBuffer<float>& buffer);
    void applyMasterLevel (juce::AudioBuffer<float>& buffer) noexcept;

    // VoiceHost: what the voices read from the processor (audio/ProcessorVoices.cpp).
    std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> getMsegPointSet (int role) const override;
    float getPitchWheelPosition() const noexcept override { return performanceTelemetry.getPitchBend(); }
    float getModWheelValue() const noexcept override { return performanceTelemetry.getModWheel(); }
    int32_t getFilterSettingsVersion() const noexcept override;
    uint32_t getSoundLoadCount() const noexcept override { return sound.getSoundLoads(); }
    int32_t getCutoffEnvLawVersion() const noexcept override { return sound.getCutoffEnvLawVersion(); }
    juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const noexcept override { return audioBlock.msegHostPosition; }

    void addVoices();

    // The samples and tables the voices play, handed to them again (audio/ProcessorVoices.cpp).
    void updateVoiceSourceAssignments();

    // Sound state, defined with the state code in src/processor/state/.
    bool applyCanonicalStateRestoreBody (const void* data, int sizeInBytes, StateAuthorityToken token) override;
    bool runCanonicalRestoreStages (const void* data, int sizeInBytes, StateAuthorityToken token,
                                    bool& liveStateReplaced);
    void applyHostRestoreHere (const void* data, int sizeInBytes);
    void discardIntentPreviewRecord() override;
    bool bringBackSoundBeforeFirstPreview (StateAuthorityToken token, juce::String& failure);
    bool putIntentStateSnapshotBack (const juce::ValueTree& snapshot, StateAuthorityToken token, juce::String* report);
    void putBackIntentPreviewMutatedTables();
    void rememberRestoredWavetableChoices();
    orlune::state::MidiLearnStateParticipant* getMidiLearnParticipant() noexcept override { return sound.getMidiLearnParticipant(); }
    void fadeOutForSoundChange() override; // a change of the whole sound (state/transitions/StateAuthority.cpp)
    void endSoundChange() override;
    void writeEngineOwnedStateInto (juce::ValueTree& state);
    void onStateReplaced();

    juce::AudioProcessorValueTreeState apvts;

    // Created before the coordinator that settles it and destroyed after it (the destructor shuts it down first).
    std::unique_ptr<MidiLearnManager> midiLearnManager;

    orlune::state::SoundState sound;

    AudioBlockState audioBlock;
    PerformanceTelemetry performanceTelemetry; // also the wheels the voices play

    ProcessorParams processorParams;
    std::unique_ptr<ProcessorParamsPush> voiceParameterPush;
    std::unique_ptr<FxLaneParameterPush> fxLaneParameterPush;
    std::unique_ptr<OrluneEQLanePush> eqLanePush;

    orlune::envelopes::EnvelopeShapes envelopes{{apvts, voices, *this}};
    // The sample slots with each oscillator's sample hand-over, declared before the voices (which read it).
    std::unique_ptr<orlune::samples::OscillatorSampleSlots> sampleSlotState;
    Synth synth;
    std::array<SynthVoice*, kNumVoices> voices{}; // owned by the synthesiser
    // The EQ modules' telemetry sink; its thread stops when it goes, after the rack's modules.
    std::unique_ptr<ORLUNE::DSP::OrluneEQAnalyzerService> eqAnalyzer;

    // The rate of the last playback preparation, 0 before the first.
    std::atomic<double> preparedSampleRate{0.0};

    // The route mirror the parameter push reads, and what the listeners follow.
    ORLUNE::DSP::OrluneEQModRouting eqModRouting;
    ParameterFollowRecords listenerRecords;

    GlobalModulation globalModulation;
    std::unique_ptr<HeliosController> heliosController;
    std::unique_ptr<ZuzorudivEngine> zuzorudivEngine;
    orlune::fx::FxRackState fxRackState{{apvts, *zuzorudivEngine, [this] { requestParameterPush(); },
                                         [this] { return sound.isChangingWholeSound(); }}};
    orlune::modulation::OrluneEQOwners eqOwners{
        apvts, eqModRouting, eqAnalyzer, listenerRecords, zuzorudivEngine, [this] { sendChangeMessage(); }};

    const std::atomic<float>* masterLevelParameter = apvts.getRawParameterValue ("MASTER_LEVEL");

    // Guards the catalog's loaded wavetable sets and the oscillator tables; readers copy pointers under it.
    juce::CriticalSection wavetableSetsMutex;
    std::unique_ptr<WavetableLibrary> wavetableLibrary;
    std::unique_ptr<orlune::wavetables::GeneratedWavetableRegistry> generatedWavetableState;
    // Raw values of OSCn_WT_TABLE and oscn_forge_mode, resolved once.
    const std::array<const std::atomic<float>*, 2> wavetableTableParameters{
        apvts.getRawParameterValue (ParamIDs::OSC1_WT_TABLE), apvts.getRawParameterValue (ParamIDs::OSC2_WT_TABLE)};
    const std::array<const std::atomic<float>*, 2> forgeModeParameters{
        apvts.getRawParameterValue (ParamIDs::OSC1_FORGE_MODE), apvts.getRawParameterValue (ParamIDs::OSC2_FORGE_MODE)};
    orlune::assets::OscillatorTableChoice tableChoice{{apvts, wavetableLibrary, wavetableTableParameters}};

    // Created first in the constructor; reads the parameters, modulation and voices above.
    std::unique_ptr<VisualizerFeeds> visualizerFeeds;

    // The oscillators' Dedav tables with their worker, mutated tables, ZOZ-flux tables and
    // atlas previews. Each later one reads the ones before it.
    std::unique_ptr<ORLUNE::ForgeTables> forgeState;
    std::unique_ptr<ORLUNE::WavetableMutation> mutationState;
    std::unique_ptr<ORLUNE::ZOZFlux> zozFluxState;
    std::unique_ptr<ORLUNE::AtlasPreviews> atlasState;

    // The conversions and their worker; the destructor stops the worker before the loader.
    std::unique_ptr<orlune::samples::SampleToWavetableConversions> sampleConversionState;

    KeySealWiring keySeal;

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
