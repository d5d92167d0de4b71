#pragma once

#include <juce_core/juce_core.h>

namespace orlune::intent
{
// The address of the dataset-ingest service: ORLUNE_INTENT_INGEST_ENDPOINT, trimmed, when it
// is set and not empty; otherwise the address the build was configured with (the CMake cache
// value ORLUNE_INTENT_INGEST_DEFAULT_ENDPOINT, empty unless set). Read anew at every call.
// Any thread.
juce::String resolveIngestEndpoint();
} // namespace orlune::intent
