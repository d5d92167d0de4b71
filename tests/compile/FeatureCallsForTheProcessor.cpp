// The other half of FeatureCallsMisuse.*: the class the interfaces name as their friend may
// derive from each of them and be built, so those tests fail for no reason but access. Building
// this file is the check; it is never linked.
#include "processor/assets/WavetableCatalogCalls.h"
#include "processor/atlas/AtlasPreviewCalls.h"
#include "processor/audio/AudioBlockReadoutCalls.h"
#include "processor/datasharing/DataSharingCalls.h"
#include "processor/envelopes/EnvelopeShapeCalls.h"
#include "processor/feeds/FilterResponseCalls.h"
#include "processor/feeds/VisualizerFeedCalls.h"
#include "processor/forge/ForgeCalls.h"
#include "processor/fx/FxRackCalls.h"
#include "processor/midilearn/MidiLearnCalls.h"
#include "processor/modulation/ModulationRouteCalls.h"
#include "processor/modulation/OrluneEQOwnerCalls.h"
#include "processor/mutation/WavetableMutationCalls.h"
#include "processor/mutation/ZOZFluxCalls.h"
#include "processor/samples/SampleSlotCalls.h"
#include "processor/wavetables/GeneratedWavetableCalls.h"

class MirewhelpAudioProcessor : public WavetableCatalogCalls,
                                public ORLUNE::AtlasPreviewCalls,
                                public AudioBlockReadoutCalls,
                                public DataSharingCalls,
                                public orlune::envelopes::EnvelopeShapeCalls,
                                public FilterResponseCalls,
                                public VisualizerFeedCalls,
                                public ORLUNE::ForgeCalls,
                                public orlune::fx::FxRackCalls,
                                public MidiLearnCalls,
                                public ModulationRouteCalls,
                                public OrluneEQOwnerCalls,
                                public ORLUNE::WavetableMutationCalls,
                                public ORLUNE::ZOZFluxCalls,
                                public orlune::samples::SampleSlotCalls,
                                public orlune::wavetables::GeneratedWavetableCalls
{
};

void buildTheProcessorsBases();
void buildTheProcessorsBases()
{
    MirewhelpAudioProcessor processor;
    (void) processor;
}
