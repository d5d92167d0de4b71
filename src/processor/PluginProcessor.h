#pragma once

#include "core/ParamIDs.h"
#include "core/StateAuthorityToken.h"
#include "core/StateAuthorityTransactionKind.h"
#include "core/UndoSnapshot.h"
#include "core/WavetableCatalogEntry.h"
#include "dsp/fx/ModularFXEngine.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"
#include "dsp/voice/VoiceHost.h"
#include "presets/PresetHost.h"
#include "processor/ProcessorForwardDeclarations.h"
#include "processor/audio/AudioBlockState.h"
#include "processor/audio/Synth.h"
#include "processor/envelopes/EnvelopeShapes.h"
#include "processor/feeds/PerformanceTelemetry.h"
#include "processor/fx/FxRackState.h"
#include "processor/keyseal/KeySealWiring.h"
#include "processor/midilearn/MidiLearnBindingInfo.h"
#include "processor/modulation/GlobalModulation.h"
#include "processor/modulation/OrluneEQModRouting.h"
#include "processor/params/ParameterFollowRecords.h"
#include "processor/state/IntentPreviewTransactionDiagnostics.h"
#include "processor/state/RuntimeModDestinationCatalog.h"
#include "processor/state/SoundState.h"
#include "processor/state/StateTransitionHost.h"
#include "updater/ProductUpdaterCoordinator.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The one processor object the standalone wrapper hosts. It owns the parameter tree, the
// synthesiser with its 16 voices, the FX rack and, as the system grows, every other engine
// object and background service; it renders each audio block and tears everything down in
// order. It is the ModularFXEngine the rack editor edits, forwarding each edit to its FX
// rack, and the VoiceHost its voices read MSEG shapes, wheels and the transport from.
//
// The implementation is split by concern, a folder each: construction and teardown
// (PluginProcessor.cpp); the audio block, its stages, playback preparation and the voices'
// services (audio/); the parameter push and the listeners (params/); the global modulation and
// the route bank (modulation/); the envelope shapes (envelopes/); Key Seal (keyseal/); the FX
// rack's edits and sound state (fx/); the sample slots and their conversions (samples/), the
// wavetable library (assets/), the generated tables (wavetables/), the Dedav tables (forge/),
// ZOZ flux and offline mutation (mutation/), the atlas preview cache (atlas/), the visualizer
// feeds (feeds/), data sharing (datasharing/); and the sound state: transactions, blobs,
// restore, undo (state/).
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

    // Host state: the session blob (documented in state/StateTransitionCoordinator.h).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Sound state: its authority, load flag, restore outcome, undo history and preview record
    // (state/SoundState.h); transactions (documented in state/StateTransitionCoordinator.h).
    orlune::state::SoundState& soundState() noexcept { return sound; }
    const orlune::state::SoundState& soundState() const noexcept { return sound; }
    StateAuthorityToken beginStateAuthorityTransaction (StateAuthorityTransactionKind kind) override;
    bool isStateAuthorityStillFinal (StateAuthorityToken token) const override;
    void finishStateAuthorityTransaction (StateAuthorityToken token) override;
    std::uint64_t getStateAuthorityGeneration() const noexcept { return sound.getGeneration(); }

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
    // Sound state: canonical state, blobs and restore (documented in state/CanonicalRestoreStage.h).
    juce::ValueTree createCanonicalFullSoundState() override;
    juce::MemoryBlock createCanonicalFullSoundBlob();
    juce::MemoryBlock createSessionStateBlobWithoutCoordinator() override;
    bool applyCanonicalStateRestoreSubstep (const void* data, int sizeInBytes, StateAuthorityToken token,
                                            bool* liveStateReplaced = nullptr) override;
    CanonicalRestoreDiagnostics getLastCanonicalRestoreDiagnostics() const; // any thread
    juce::String describeLastCanonicalRestoreFailure() const override;
    static juce::String canonicalRestoreStageToString (CanonicalRestoreStage stage);
    bool isStateLoadInProgress() const noexcept override { return sound.isLoadInProgress(); }

    //==============================================================================
    // Sound state: undo (documented in state/UndoHistory.h); soundState().undoHistory() has the rest.
    UndoSnapshot captureUndoSnapshot() override;
    void flushPendingUndoCommit() override;
    void commitStagedUndoSnapshot (StagedUndoSnapshot&& staged) override;
    void discardOpenGestureUndoBaseline() override;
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

    // The preset manager and the community preview engine, for the processor's whole life.
    // Message thread, except that the audio block mixes the preview in before the master level.
    PresetManager& getPresetManager() noexcept { return *presetManager; }
    orlune::online::PresetPreviewEngine& getPresetPreviewEngine() noexcept { return *presetPreviewEngine; }
    // Data sharing, forwarded to its component (datasharing/DataSharing.h): the uploader
    // (any thread) and the switch, which also tells the change listeners (message thread).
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

    // Queues an on-screen keyboard message for the next audio block (audio/UiMidiQueue.h). Any thread.
    void enqueueUiMidiMessage (const juce::MidiMessage& message);
    // Asks for a parameter push at the start of the next audio block (or playback preparation). Any thread.
    void requestParameterPush() noexcept { audioBlock.parameterPushRequested.store (true); }

    //==============================================================================
    // Envelope shapes (envelopes/EnvelopeShapes.h, which says what each call does).
    orlune::envelopes::EnvelopeShapes& envelopeShapes() noexcept { return envelopes; }
    const orlune::envelopes::EnvelopeShapes& envelopeShapes() const noexcept { return envelopes; }
    void updateMsegDataFromString (int index, const juce::String& json);
    juce::String getMsegPointsAsJson (int index) const;

    // Key Seal (keyseal/KeySealWiring.h): the lock controller and the runtime it publishes.
    KeySealWiring& keySealWiring() noexcept { return keySeal; }
    ORLUNE::KeySeal::Controller& getKeySealController() noexcept override { return keySeal.getController(); }

    //==============================================================================
    // What the audio block publishes for the interface (audio/AudioBlockState.h says what each
    // value is); any thread, except the source buffer of the last block (audio thread). The
    // global LFOs, macros and matrix (modulation/GlobalModulation.h) and the arpeggiator (audio
    // thread, except its step display values).
    const GlobalModulation& getGlobalModulation() const noexcept { return globalModulation; }
    const juce::AudioBuffer<float>& getGlobalSourceBuffer() const noexcept { return audioBlock.globalSourceBuffer; }
    const HeliosController& getHeliosController() const noexcept { return *heliosController; }
    int getCurrentArpStep() const noexcept { return audioBlock.currentArpStep.load(); }
    int getArpRateIndex() const noexcept { return audioBlock.arpRateIndex.load(); }
    double getHostTempo() const noexcept { return audioBlock.hostTempo.load(); }
    double getPlayheadSeconds() const noexcept { return audioBlock.playheadSeconds.load (std::memory_order_relaxed); }
    int getLastPlayedNote() const noexcept { return audioBlock.lastPlayedNote.load(); }
    uint64_t getPlayedNoteCount() const noexcept { return audioBlock.playedNoteCounter.load(); }
    const LevelMeters& getLevelMeters() const noexcept { return audioBlock.levelMeters; }
    bool clearClipIndicator() noexcept { return audioBlock.levelMeters.clearClip(); }

    // Filter responses (feeds/ProcessorFilterResponse.cpp says what each answers). Any thread
    // but the audio thread: a measurement allocates.
    double getFilterMagnitudeResponse (int filterIndex, double frequency, float cutoffOverride);
    void getFilterMagnitudeCurve (int filterIndex, const double* frequencies, double* magnitudes, int count,
                                  float cutoffOverride);

    // The spectrum analyzers of the dual filter view and the dynamic EQ panels, kept for the
    // processor's whole life. Message thread for their switches and readers.
    ORLUNE::Visualization::AdvancedFilterAnalyzer& getFilterAnalyzer() noexcept { return *filterAnalyzer; }
    ORLUNE::DSP::OrluneEQAnalyzerService& getOrluneEQAnalyzer() noexcept { return *eqAnalyzer; }

    // The lock-free mirror of the 32 route slots the parameter push reads. Writes any thread.
    ORLUNE::DSP::OrluneEQModRouting& getOrluneEQModRouting() noexcept { return eqModRouting; }

    //==============================================================================
    // Modulation routes (documented in state/RouteSlotParameters.h).
    using RuntimeModDestinationDescriptor = orlune::state::RuntimeModDestinationDescriptor;

    int addModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                            const juce::String& displayName);
    void clearModulationRoute (int slot);
    bool resolveRuntimeModDestination (int destination, int lane, const juce::String& paramId,
                                       RuntimeModDestinationDescriptor& out) const;
    std::vector<RuntimeModDestinationDescriptor> getRuntimeZuzorudivDestinationCatalog() const;

    //==============================================================================
    // Dynamic-EQ owners and route bindings (documented in modulation/OrluneEQModRouting.h).
    juce::String createOrluneEQLogicalOwner (int chainIndex, int lane);
    void moveOrluneEQInstanceToLane (const juce::String& instanceId, int lane, int chainPosition);
    bool deleteOrluneEQLogicalOwner (const juce::String& instanceId);
    bool bindOrluneEQRouteOwner (int slot, const juce::String& instanceId);
    void clearOrluneEQRouteOwner (int slot);
    void refreshOrluneEQRouteBindingFromState (int slot);
    void rebuildOrluneEQModRoutingFromState();
    bool resolveOrluneEQTelemetryIdentity (const juce::String& instanceId, int& lane, uint64_t& ownerToken,
                                           uint64_t& generation);
    bool attachOrluneEQTelemetry (ORLUNE::DSP::OrluneEQ& eq, const juce::String& instanceId);
    void setOrluneEQAnalyzerEnabled (const juce::String& instanceId, bool on);
    void setOrluneEQAnalyzerVisibleCount (const juce::String& instanceId, int count);
    void setOrluneEQAnalyzerRackBypassed (const juce::String& instanceId, bool bypassed);
    void refreshOrluneEQRouteDescriptionsInState();
    void setOrluneEQInstanceIdSource (std::function<juce::String()> source);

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
    void syncZuzorudivChainTreeToEngine();
    void focusZuzorudivModule (const juce::String& moduleId, const juce::String& moduleType);

    //==============================================================================
    // Wavetable catalog, stable ids, realtime slots and library scans, forwarded to the
    // wavetable library (assets/WavetableLibrary.h, assets/WavetableCatalog.h; the definitions
    // in assets/ProcessorWavetableCatalog.cpp say what each does). "osc" is 1 or 2; any value
    // other than 1 means oscillator 2. Message thread only unless a definition says otherwise.
    using WavetableCatalogEntry = ORLUNE::WavetableCatalogEntry;
    WavetableLibrary& getWavetableLibrary() noexcept { return *wavetableLibrary; }
    const WavetableLibrary& getWavetableLibrary() const noexcept { return *wavetableLibrary; }
    juce::File getSampleDataRootDirectory() const;
    juce::File getGeneratedWavetableRootDirectory() const;
    WavetableCatalogEntry getWavetableCatalogEntryForSlot (int slot) const;
    juce::String getWavetableStableIdForSlot (int slot) const;
    juce::String getWavetableStableIdForOsc (int osc) const;
    void setWavetableStableIdForOsc (int osc, const juce::String& stableId);
    std::vector<WavetableCatalogEntry> getWavetableCatalogEntries() const;
    bool ensureWavetableCatalogEntryLoaded (int slot);
    int addOrRefreshFileBackedWavetableCatalogEntry (WavetableCatalogEntry entry);
    juce::String makeWavetableSourceSignature (const WavetableCatalogEntry& entry) const;
    std::shared_ptr<const WavetableSet> getWavetableSet (int index) const;
    void publishRealtimeWavetableSlot (int slot, std::shared_ptr<WavetableSet> set, const WavetableCatalogEntry& entry);
    void publishRealtimeFallbackForSlot (int slot);
    void refreshRealtimeWavetableSlotsFromCatalog();
    void scanNativeFactoryWavetableManifests();
    void scanUserLibraries();
    void runWavetableBehaviorPrecomputeIfRequested(); // atlas/ProcessorBehaviorPrecompute.cpp
    void selectWavetableForOscFromUI (int osc, int slot);
    void clearGeneratedWavetableAssignmentForOsc (int osc);
    juce::String getGeneratedWavetableIdForOsc (int osc) const;
    void assignWavetablesToVoices (juce::Synthesiser& target) const;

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

    //==============================================================================
    // Sample-to-wavetable conversion (samples/SampleToWavetableConversions.h), and the names the
    // oscillator panel reaches it by. Message thread only.
    using SampleToWTJobResult = ORLUNE::Conversion::SampleToWTJobResult;
    using SampleToWTUIState = orlune::samples::SampleToWTUIState;
    orlune::samples::SampleToWavetableConversions& sampleConversions() noexcept { return *sampleConversionState; }
    const orlune::samples::SampleToWavetableConversions& sampleConversions() const noexcept { return *sampleConversionState; }
    void requestSampleToWavetableConversion (int osc, ORLUNE::Conversion::SampleToWavetableMode mode);
    void cancelSampleToWavetableConversion (int osc);
    void handleSampleToWTCompletion (SampleToWTJobResult result);

    //==============================================================================
    // Generated-wavetable registry (wavetables/GeneratedWavetableRegistry.h), and the names the
    // conversions, the sound state and the tests reach it by. Message thread only.
    using GeneratedWavetableDescriptor = ORLUNE::GeneratedWT::GeneratedWavetableDescriptor;
    orlune::wavetables::GeneratedWavetableRegistry& generatedWavetables() noexcept { return *generatedWavetableState; }
    const orlune::wavetables::GeneratedWavetableRegistry& generatedWavetables() const noexcept
    {
        return *generatedWavetableState;
    }
    int registerGeneratedWavetable (GeneratedWavetableDescriptor descriptor, std::shared_ptr<WavetableSet> table);
    juce::File resolveGeneratedWavetableFileFromDescriptor (const GeneratedWavetableDescriptor& descriptor) const;
    void scanGeneratedWavetableCacheMetadata();
    void commitGeneratedWavetableStateToAPVTS();

    //==============================================================================
    // Dedav tables (forge/ForgeTables.h, which says what each call does), and the generation
    // steps of the 16 ms timer (forge/ProcessorForge.cpp). Message thread unless ForgeTables
    // says otherwise.
    ORLUNE::ForgeTables& forgeTables() noexcept { return *forgeState; }
    const ORLUNE::ForgeTables& forgeTables() const noexcept { return *forgeState; }
    using ForgeJobCounts = ORLUNE::ForgeJobCounts;
    int requestForgeWavetableUpdateFromPreset (const ORLUNE::OrluneForgePreset& preset, int target);
    void updateForgeWavetable (std::shared_ptr<const WavetableSet> table, int target);
    void updateForgeWavetable (const juce::AudioBuffer<float>& buffer, int target);
    void updateForgeJSON (int target, const juce::String& json);
    void syncForgeFromStateForOsc (int osc);
    bool loadUserForgePreset (const juce::File& file, int osc);
    void runGenerationTimerStep();

    //==============================================================================
    // ZOZ flux (mutation/ZOZFlux.h) and offline wavetable mutation (mutation/WavetableMutation.h),
    // each header saying what each call does. Message thread unless they say otherwise.
    ORLUNE::ZOZFlux& zozFlux() noexcept { return *zozFluxState; }
    const ORLUNE::ZOZFlux& zozFlux() const noexcept { return *zozFluxState; }
    using ZOZFluxSettings = ORLUNE::ZOZFluxSettings;
    int ensureZOZFluxReadyForOsc (int osc, bool forceNewSeed);
    void requestZOZFluxRegenerate (int osc, ZOZFluxSettings settings);
    void clearZOZFlux (int osc);
    static int resolveZOZFluxModeChoiceIndex (int mode) noexcept;
    ORLUNE::WavetableMutation& wavetableMutation() noexcept { return *mutationState; }
    const ORLUNE::WavetableMutation& wavetableMutation() const noexcept { return *mutationState; }
    using MutationSeedPolicy = ORLUNE::MutationSeedPolicy;
    bool applyWavetableMutation (int osc, MutationSeedPolicy policy);
    bool applyForgeWavetableMutation (int osc, MutationSeedPolicy policy);
    bool isAutoMutateEnabled (int osc) const;
    void setAutoMutateEnabled (int osc, bool enabled);

    //==============================================================================
    // Atlas preview cache (atlas/AtlasPreviews.h) and display reads (atlas/ProcessorAtlasPreview.cpp).
    ORLUNE::AtlasPreviews& atlasPreviews() noexcept { return *atlasState; }
    const ORLUNE::AtlasPreviews& atlasPreviews() const noexcept { return *atlasState; }
    bool rebuildAtlasPreviewCache_NoLock (int osc, const std::shared_ptr<const WavetableSet>& table);
    juce::String getWavetableSetName (int index) const;
    // The lock that guards the loaded wavetable sets, the oscillators' Dedav, mutated and
    // ZOZ-flux tables, the atlas preview caches and the visualizer waveforms.
    const juce::CriticalSection& getWavetableSetsMutex() const noexcept { return wavetableSetsMutex; }

    //==============================================================================
    // Visualizer and telemetry feeds (feeds/VisualizerFeeds.h; feeds/ProcessorVisualizerFeeds.cpp
    // says what each call does), and the performance telemetry: wheels and held keys, any thread.
    void updatePerformanceTelemetryFromMidiMessage (const juce::MidiMessage& message) noexcept;
    const PerformanceTelemetry& getPerformanceTelemetry() const noexcept { return performanceTelemetry; }
    const VisualizerFeeds& getVisualizerFeeds() const noexcept { return *visualizerFeeds; }
    void getVisualizerWaveformForOsc (int osc, juce::AudioBuffer<float>& out) const;
    bool getParallaxTelemetry (ORLUNE::Visualization::ParallaxTelemetry& telemetry);
    bool getRerareraTelemetry (ORLUNE::Visualization::RerareraTelemetry& telemetry);
    std::shared_ptr<const WavetableSet> resolveVisualizerWavetableSetForOsc_NoLock (int osc) const;
    void runVisualizerFeeds (double tempo) noexcept;

private:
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
    void updateVisualizerBufferForUI (int osc) noexcept; // forwarded to the feeds
    void publishVisualizerWavetables();

    // VoiceHost: what the voices read from the processor (audio/ProcessorVoices.cpp).
    std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> getMsegPointSet (int role) const override;
    float getPitchWheelPosition() const noexcept override { return performanceTelemetry.getPitchBend(); }
    float getModWheelValue() const noexcept override { return performanceTelemetry.getModWheel(); }
    int32_t getFilterSettingsVersion() const noexcept override;
    int32_t getCutoffEnvLawVersion() const noexcept override { return sound.getCutoffEnvLawVersion(); }
    juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const noexcept override { return audioBlock.msegHostPosition; }

    void addVoices();
    void initializeDefaultMsegs(); // envelopes/ProcessorEnvelopeShapes.cpp

    // The tables and samples the voices play (audio/ProcessorVoices.cpp, assets/, wavetables/).
    void updateVoiceSourceAssignments();
    void registerBuiltInWavetables();
    int selectConvertedWavetableForOsc (int osc, const SampleToWTJobResult& result);
    void writeWavetableStableIdsInto (juce::ValueTree& state) const;
    void updateVoiceWavetableAssignments();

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
    void writeEngineOwnedStateInto (juce::ValueTree& state);
    bool clearPublishedSampleAssetsForRestore();
    bool migrateModulationRoutesFromState (const std::function<bool()>& isSuperseded);
    int writeModulationRoute (int source, int destination, int lane, const juce::String& paramId,
                              const juce::String& displayName);
    void refreshOrluneEQRouteDescriptionsIn (juce::ValueTree state);
    void bindOrluneEQTelemetryAfterRebuild();
    void syncMsegsFromState();
    void syncForgeFromState();
    void syncAWCFromState();
    void syncGeneratedWavetablesFromState();
    void hydrateWavetableStableIdSelectionsFromState();
    void syncSamplesFromState();
    void rebuildZuzorudivChainFromState();
    void restoreZuzorudivModuleStatesFromState();
    juce::ValueTree createZuzorudivModuleStateTree() const;
    void writeZuzorudivChainStateInto (juce::ValueTree& state) const;
    void onStateReplaced();

    juce::AudioProcessorValueTreeState apvts;

    // Created before the coordinator that settles it and destroyed after it (the destructor
    // shuts it down first).
    std::unique_ptr<MidiLearnManager> midiLearnManager;

    orlune::state::SoundState sound;

    AudioBlockState audioBlock;
    PerformanceTelemetry performanceTelemetry; // also the wheels the voices play

    ProcessorParams processorParams;
    std::unique_ptr<ProcessorParamsPush> voiceParameterPush;
    std::unique_ptr<FxLaneParameterPush> fxLaneParameterPush;
    std::unique_ptr<OrluneEQLanePush> eqLanePush;

    orlune::envelopes::EnvelopeShapes envelopes{{apvts, voices, *this}};
    // The sample slots with each oscillator's sample hand-over, declared before the voices that
    // read it so it goes after them.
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
    // Source of new EQ instance ids; random version-4 UUIDs when empty. Message thread.
    std::function<juce::String()> orluneEQInstanceIdSource;

    GlobalModulation globalModulation;
    std::unique_ptr<HeliosController> heliosController;
    std::unique_ptr<ZuzorudivEngine> zuzorudivEngine;
    orlune::fx::FxRackState fxRackState{{apvts, *zuzorudivEngine, [this] { requestParameterPush(); }}};

    const std::atomic<float>* masterLevelParameter = apvts.getRawParameterValue ("MASTER_LEVEL");

    // Guards the list of loaded wavetable sets held by the catalog, and the per-oscillator
    // tables below; readers copy the pointers under it.
    juce::CriticalSection wavetableSetsMutex;
    std::unique_ptr<WavetableLibrary> wavetableLibrary;
    std::unique_ptr<orlune::wavetables::GeneratedWavetableRegistry> generatedWavetableState;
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
