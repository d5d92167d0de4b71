#pragma once

#include <functional>

namespace orlune::ui
{
// Milliseconds on a monotonic high-resolution counter: the atlas's time stamps, costs and
// telemetry rates all read one of these, so tests can drive time themselves.
using AtlasMillisecondClock = std::function<double()>;

// juce::Time::getMillisecondCounterHiRes.
AtlasMillisecondClock makeHighResolutionAtlasClock();
} // namespace orlune::ui
