/*
 * Looks for the ingest address in the environment first and falls back to the one compiled in.
 */
#include "intent/IngestEndpoint.h"

#ifndef ORLUNE_INTENT_INGEST_DEFAULT_ENDPOINT
#define ORLUNE_INTENT_INGEST_DEFAULT_ENDPOINT ""
#endif

namespace orlune::intent
{
juce::String resolveIngestEndpoint()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("ORLUNE_INTENT_INGEST_ENDPOINT", {}).trim();
    // A variable holding only blanks is empty after trimming and counts as unset.
    if (fromEnvironment.isNotEmpty())
        return fromEnvironment;

    return juce::String (ORLUNE_INTENT_INGEST_DEFAULT_ENDPOINT).trim();
}
} // namespace orlune::intent
