/*
 * Supplies the default clock as a lambda that captures no state.
 */
#include "processor/atlas/AtlasClock.h"

#include <juce_core/juce_core.h>

namespace orlune::ui
{
AtlasMillisecondClock makeHighResolutionAtlasClock()
{
    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}
} // namespace orlune::ui
