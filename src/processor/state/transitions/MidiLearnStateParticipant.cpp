/*
 * Defines the per-thread publication context, which starts as nullptr.
 */
#include "processor/state/transitions/MidiLearnStateParticipant.h"

namespace orlune::state
{
thread_local const MidiLearnStateParticipant* gOrluneMidiLearnPublicationContext = nullptr;
} // namespace orlune::state
