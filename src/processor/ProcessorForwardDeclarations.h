#pragma once

#include <cstdint>

// The engine, component and state types MirewhelpAudioProcessor's interface names by pointer
// or reference only; their headers are included where they are used.
class DataSharing;
class VisualizerFeeds;
class WavetableLibrary;
class FilterResponseCache;
class FxLaneParameterPush;
class HeliosController;
class OrluneEQLanePush;
class MidiLearnManager;
class PresetManager;
class ProcessorParamsPush;
class SynthVoice;
class ZuzorudivEngine;
class ScopedNonParameterUndoTransaction;

namespace ORLUNE
{
class AtlasPreviews;
class ForgeTables;
class WavetableMutation;
class ZOZFlux;
} // namespace ORLUNE

namespace ORLUNE::DSP
{
class OrluneEQ;
class OrluneEQAnalyzerService;
}

namespace ORLUNE::Visualization
{
class AdvancedFilterAnalyzer;
} // namespace ORLUNE::Visualization

namespace orlune::samples
{
class OscillatorSampleSlots;
class SampleToWavetableConversions;
} // namespace orlune::samples

namespace orlune::wavetables
{
class GeneratedWavetableRegistry;
} // namespace orlune::wavetables

namespace orlune::online
{
class PresetPreviewEngine;
}

namespace orlune::state
{
class DeferredCommitScheduler;
class MidiLearnStateParticipant;
class StateTransitionCoordinator;
} // namespace orlune::state
