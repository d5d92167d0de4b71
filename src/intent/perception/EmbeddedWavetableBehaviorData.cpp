/*
 * Decodes the JSON bytes compiled into the program as UTF-8, using their stored size, and returns
 * them as a new string.
 */
#include "intent/perception/EmbeddedWavetableBehaviorData.h"

#include <OrluneWavetableBehaviorData.h>

namespace ORLUNE::Perception
{
juce::String getEmbeddedWavetableBehaviorJson()
{
    return juce::String::fromUTF8 (OrluneWavetableBehaviorData::wavetable_behavior_models_json,
                                   OrluneWavetableBehaviorData::wavetable_behavior_models_jsonSize);
}
} // namespace ORLUNE::Perception
