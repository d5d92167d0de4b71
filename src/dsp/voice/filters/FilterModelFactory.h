#pragma once

#include "dsp/voice/filters/BaseFilter.h"

#include <memory>

namespace ORLUNEFilters
{
// Number of filter types; the type index is the choice index of the filter type parameters.
inline constexpr int numFilterTypes = 13;

// Builds a new, unprepared model for a filter type 0..12; any other type builds type 0.
// Allocates: message thread or a worker, never the audio thread. Every model it returns owns
// all its state, so a display query on one never touches a model that renders audio.
std::unique_ptr<BaseFilter> createFilterModel (int type);
} // namespace ORLUNEFilters
