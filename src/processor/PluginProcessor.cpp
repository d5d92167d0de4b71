// Construction and teardown of the processor and its listeners.
#include "processor/PluginProcessor.h"

#include "core/OrluneDataPaths.h"
#include "dsp/arpeggiator/HeliosController.h"
#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/voice/filters/AdvancedFilterAnalyzer.h"
#include "online/CommunityApi.h"
#include "online/CommunityPresetCache.h"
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
#include "processor/mutation/WavetableMutation.h"
#include "processor/mutation/ZOZFlux.h"
#include "processor/params/FxLaneParameterPush.h"
#include "processor/params/OrluneEQLanePush.h"
#include "processor/params/ProcessorParamsPush.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/sampletowavetable/SampleToWavetableConversions.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/restore/StateSyncParameterWrites.h"
#include "processor/state/transitions/StateTransitionCoordinator.h"
#include "processor/state/undo/UndoHistory.h"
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
        apvts, wavetableSetsMutex, synth, *this, [this] { publishVisualizerWavetables(); }, [this] { wakeTimer(); }});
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
    presetManager = std::make_unique<PresetManager> (apvts, orlune::OrluneDataPaths::getDataRoot(),
                                                     orlune::OrluneDataPaths::getFactoryPresetsDir());
    presetManager->onStateReplaced = [this] { onStateReplaced(); };
    presetManager->scanInstalledPackages = &orlune::online::CommunityPresetCache::scanInstalledPresetInfosIn;
    presetPreviewEngine = std::make_unique<orlune::online::PresetPreviewEngine> (orlune::online::getCommunityPreviewHosts());

    keySeal.start ({apvts, envelopes.pointSets(), zozFluxState->getActiveFlags(),
                    [this] (const juce::String& name) { beginNonParameterUndoTransaction (name); },
                    [this] { endNonParameterUndoTransaction(); }, [this] { cancelNonParameterUndoTransaction(); },
                    [this]
                    {
                        // A lock edit is a tracked change of the sound. The change messages reach
                        // the editor, panels and preset views (asynchronous; nothing is posted
                        // without listeners).
                        if (presetManager != nullptr)
                        {
                            presetManager->getDirtyTracker().setCurrentState (apvts.copyState());
                            presetManager->sendChangeMessage();
                        }
                        sendChangeMessage();
                    }});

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

juce::AudioProcessorEditor* MirewhelpAudioProcessor::createEditor()
{
    if (const auto create = orlune::processor::getEditorCreator())
        return create (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}
