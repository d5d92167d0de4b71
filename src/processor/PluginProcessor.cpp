// Construction and teardown of the processor, its listeners and the forwarding of the FX
// rack edits.
#include "processor/PluginProcessor.h"

#include "core/OrluneDataPaths.h"
#include "dsp/arpeggiator/HeliosController.h"
#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "online/CommunityApi.h"
#include "online/PresetPreviewEngine.h"
#include "presets/PresetManager.h"
#include "processor/EditorCreator.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/atlas/AtlasPreviews.h"
#include "processor/datasharing/DataSharing.h"
#include "processor/forge/ForgeTables.h"
#include "processor/feeds/FilterResponseCache.h"
#include "processor/feeds/VisualizerFeeds.h"
#include "processor/midilearn/MidiLearnManager.h"
#include "processor/modulation/KeySealTargetResolvers.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/mutation/ZOZFlux.h"
#include "processor/params/FxLaneParameterPush.h"
#include "processor/params/OrluneEQLanePush.h"
#include "processor/params/ProcessorParamsPush.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/samples/SampleToWavetableConversions.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/ScopedNonParameterUndoTransaction.h"
#include "processor/state/StateSyncParameterWrites.h"
#include "processor/state/StateTransitionCoordinator.h"
#include "processor/state/UndoHistory.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"
#include "updater/OrluneProductConfiguration.h"
#include "updater/ProductionDependencies.h"

MirewhelpAudioProcessor::MirewhelpAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMS_V2", createLayout()),
      sound (*this, eqModRouting),
      voiceParameterPush (std::make_unique<ProcessorParamsPush> (apvts, ProcessorParamsPush::Routes::fromRouteMirror)),
      fxLaneParameterPush (std::make_unique<FxLaneParameterPush> (apvts, processorParams)),
      sampleSlotState (std::make_unique<orlune::samples::OscillatorSampleSlots> (apvts.state, *this,
                                                                                 [this] { updateVoiceSourceAssignments(); })),
      zuzorudivEngine (std::make_unique<ZuzorudivEngine>()),
      wavetableLibrary (std::make_unique<WavetableLibrary> (wavetableSetsMutex)),
      generatedWavetableState (std::make_unique<orlune::wavetables::GeneratedWavetableRegistry> (wavetableLibrary->getCatalog(), apvts.state))
{
    visualizerFeeds = std::make_unique<VisualizerFeeds> (wavetableSetsMutex, processorParams, globalModulation, synth);

    // Both analyzer threads start at once and sleep until something asks for a spectrum.
    eqAnalyzer = std::make_unique<ORLUNE::DSP::OrluneEQAnalyzerService>();

    // The dynamic EQ's lane parameters, resolved once for the parameter push.
    eqLanePush = std::make_unique<OrluneEQLanePush> (apvts, processorParams);

    filterAnalyzer = std::make_unique<ORLUNE::Visualization::AdvancedFilterAnalyzer>();
    filterResponseCache = std::make_unique<FilterResponseCache>();

    initialiseRouteSlotIds();
    initialiseMsegIds();
    rebuildOrluneEQModRoutingFromState();

    // The product's update coordinator, when the build names a release host. Nothing of it
    // runs before the first editor announces itself.
    if (const auto releaseHost = plinkhaus::updater::configuredReleaseHost(); ! releaseHost.empty())
        updaterConsumer = plinkhaus::updater::acquireConsumer (plinkhaus::updater::orluneProductConfiguration (releaseHost),
                                                               plinkhaus::updater::productionDependencies());

    // The saved data-sharing choice rules the data log and the uploader from the start.
    dataSharing = std::make_unique<DataSharing>();

    heliosController = std::make_unique<HeliosController>();

    forgeState = std::make_unique<ORLUNE::ForgeTables> (ORLUNE::ForgeTables::Host{
        apvts, wavetableSetsMutex, synth, *this, [this] { publishVisualizerWavetables(); }});
    mutationState = std::make_unique<ORLUNE::WavetableMutation> (
        ORLUNE::WavetableMutation::Host{apvts, wavetableSetsMutex, *this, wavetableLibrary->getRealtimeSlots(), *forgeState,
                                        wavetableTableParameters, [this] { updateVoiceWavetableAssignments(); }});
    zozFluxState = std::make_unique<ORLUNE::ZOZFlux> (
        ORLUNE::ZOZFlux::Host{apvts, wavetableSetsMutex, *this, wavetableLibrary->getCatalog(), *forgeState, *mutationState,
                              wavetableTableParameters, [this] { updateVoiceWavetableAssignments(); }});
    atlasState = std::make_unique<ORLUNE::AtlasPreviews> (ORLUNE::AtlasPreviews::Host{forgeModeParameters, *mutationState});

    for (const auto& id : getAllParameterIDs())
        apvts.addParameterListener (id, this);

    apvts.state.addListener (this);

    for (auto* parameter : getParameters())
        parameter->addListener (this);

    midiLearnManager = std::make_unique<MidiLearnManager> (apvts);
    sound.attachMidiLearnParticipant(midiLearnManager.get());
    sound.createCoordinator (static_cast<orlune::state::StateTransitionHost&> (*this));

    addVoices();

    // The sample loader's and the sample-to-wavetable conversion's threads start here.
    sampleSlotState->startLoader (getSampleDataRootDirectory());
    sampleConversionState = std::make_unique<orlune::samples::SampleToWavetableConversions> (
        sampleSlots(), apvts, *this,
        [this] (int osc, const SampleToWTJobResult& result)
        {
            const bool madeBefore = generatedWavetables().slotOf (result.descriptor.generatedId) > 0;
            return orlune::samples::SampleToWavetableConversions::PlacedTable{selectConvertedWavetableForOsc (osc, result),
                                                                              madeBefore};
        });
    sampleConversions().setHooks ({});

    // The built-in wavetables take slots 1 to 34, then the factory packs follow.
    registerBuiltInWavetables();

    // The rack starts empty: its chain tree, the rack panel's tree and the module states.
    if (!apvts.state.getChildWithName (orlune::state::zuzorudivChainType).isValid())
        orlune::state::replaceStateChild (apvts.state, orlune::state::makeEmptyZuzorudivChainState());
    if (!apvts.state.getChildWithName ("ZuzorudivUI").isValid())
    {
        juce::ValueTree ui ("ZuzorudivUI");
        ui.setProperty ("version", 1, nullptr);
        ui.setProperty ("focusedIndex", -1, nullptr);
        apvts.state.appendChild (ui, nullptr);
    }
    syncZuzorudivModuleStateTreeToEngine();

    // The preset folders are created and their first scan starts here.
    presetManager = std::make_unique<PresetManager> (apvts, orlune::OrluneDataPaths::getDataRoot());
    presetManager->onStateReplaced = [this] { onStateReplaced(); };
    presetPreviewEngine = std::make_unique<orlune::online::PresetPreviewEngine> (orlune::online::getCommunityPreviewHosts());

    createKeySealController();

    refreshRealtimeWavetableSlotsFromCatalog();

    // Each oscillator's Dedav table is a one-frame saw until its first render.
    forgeState->installInitialTables();

    updateParamsFromAPVTS();
    updateVoiceSourceAssignments();

    forgeState->startWorker();
    startTimer (16);

    initializeDefaultMsegs();

    // Two empty routes: each sets the first free slot's depth to 0 and leaves it free.
    writeModulationRoute (0, 0, -1, {}, {});
    writeModulationRoute (0, 0, -1, {}, {});

    scanUserLibraries();
    refreshRealtimeWavetableSlotsFromCatalog();

    runWavetableBehaviorPrecomputeIfRequested();
}

MirewhelpAudioProcessor::~MirewhelpAudioProcessor()
{
    // The claim on the update coordinator goes first; a check still running finishes on its
    // own thread and publishes nothing.
    updaterConsumer.reset();

    // The MIDI learn stops first: no controller value reaches a parameter from here on. The
    // coordinator and then the manager go with the members (declaration order).
    midiLearnManager->shutdown();

    // The preview goes silent and a running download is cancelled, then its job is waited for.
    presetPreviewEngine->invalidateAndStop();
    presetPreviewEngine.reset();

    // Still to come, before the uploader: the deferred undo and state-load objects, each told
    // to exit and waited for, never killed.

    // The uploader abandons a request in flight and is waited for, never killed.
    dataSharing->stop();

    // The conversion worker leaves its conversion at the next check and the sample loader its
    // decode at the next chunk; results still travelling are dropped.
    sampleConversionState->stopWorker();
    sampleSlotState->stopLoader();

    stopTimer();
    // The worker leaves its render at the next frame; it is waited for, never killed.
    forgeState->stopWorker();

    apvts.state.removeListener (this);

    for (const auto& id : getAllParameterIDs())
        apvts.removeParameterListener (id, this);

    for (auto* parameter : getParameters())
        parameter->removeListener (this);

    synth.allNotesOff (0, false);
}

// Value and gesture notifications of every parameter object. Gestures made on the
// message thread feed the undo history; values are not acted on yet.
void MirewhelpAudioProcessor::parameterValueChanged (int, float) {}

void MirewhelpAudioProcessor::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        sound.undoHistory().gestureChanged (gestureIsStarting);
}

// Each rack edit is one undo step of its own, named as the rack editor names it; inside an
// edit the editor has already bracketed (an add that also creates an EQ owner) it joins that
// step. The bracket opens before the rack changes, so the step is recorded here even when the
// editor opens its own bracket only after telling the rack (a bypass click).
juce::String MirewhelpAudioProcessor::insertModuleAt (int index, const juce::String& type)
{
    if (zuzorudivEngine == nullptr)
        return {};
    const ScopedNonParameterUndoTransaction step (*this, "Zuzorudiv Add Module");
    return zuzorudivEngine->insertModuleAt (index, type);
}

void MirewhelpAudioProcessor::removeModule (const juce::String& id)
{
    if (zuzorudivEngine == nullptr)
        return;
    const ScopedNonParameterUndoTransaction step (*this, "Zuzorudiv Remove Module");
    zuzorudivEngine->removeModule (id);
}

void MirewhelpAudioProcessor::moveModule (int from, int to)
{
    if (zuzorudivEngine == nullptr)
        return;
    const ScopedNonParameterUndoTransaction step (*this, "Zuzorudiv Reorder Module");
    zuzorudivEngine->moveModule (from, to);
}

void MirewhelpAudioProcessor::setModuleBypass (const juce::String& id, bool bypass)
{
    if (zuzorudivEngine == nullptr)
        return;
    const ScopedNonParameterUndoTransaction step (*this, "Zuzorudiv Bypass Module");
    zuzorudivEngine->setModuleBypass (id, bypass);
}

void MirewhelpAudioProcessor::openModuleEditor (const juce::String& id)
{
    if (zuzorudivEngine != nullptr)
        zuzorudivEngine->openModuleEditor (id);
}

juce::AudioProcessorEditor* MirewhelpAudioProcessor::createEditor()
{
    if (const auto create = orlune::processor::getEditorCreator())
        return create (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}

void MirewhelpAudioProcessor::createKeySealController()
{
    keySealController = std::make_unique<ORLUNE::KeySeal::Controller> (apvts, keySealPublication);
    keySealResolvers =
        std::make_unique<KeySealTargetResolvers> (apvts, msegPointSets, zozFluxState->getActiveFlags(), *keySealController);

    ORLUNE::KeySeal::Controller::Callbacks callbacks;
    callbacks.beginUndoTransaction = [this] (const juce::String& name) { beginNonParameterUndoTransaction (name); };
    callbacks.endUndoTransaction = [this] { endNonParameterUndoTransaction(); };
    callbacks.cancelUndoTransaction = [this] { cancelNonParameterUndoTransaction(); };
    callbacks.stateChanged = [this] { keySealStateChanged(); };
    callbacks.targetEligible = [this] (auto target) { return keySealResolvers->targetEligible (target); };
    callbacks.targetEligibleForNote = [this] (auto target, int note)
    { return keySealResolvers->targetEligibleForNote (target, note); };
    callbacks.discreteValueAllowed = [this] (auto target, int note, int index)
    { return keySealResolvers->discreteValueAllowed (target, note, index); };
    keySealController->setCallbacks (std::move (callbacks));

    // An initial state that does not compile publishes nothing: voices then play without locks.
    if (auto sync = keySealController->prepareStateSync (apvts.copyState(), nullptr); sync.isValid())
        sync.commit();
}

void MirewhelpAudioProcessor::keySealStateChanged()
{
    // A lock edit is a tracked change of the sound. The change messages reach the editor,
    // panels and preset views (asynchronous; nothing is posted without listeners).
    if (presetManager != nullptr)
    {
        presetManager->getDirtyTracker().setCurrentState (apvts.copyState());
        presetManager->sendChangeMessage();
    }
    sendChangeMessage();
}
