#pragma once

#include <juce_core/juce_core.h>

namespace orlune::intent
{
// The address of the dataset-ingest service: ORLUNE_INTENT_INGEST_ENDPOINT, trimmed, when it
// is set and not empty; otherwise the address the build was configured with (the CMake cache
// value ORLUNE_INTENT_INGEST_DEFAULT_ENDPOINT, empty unless set). Read anew at every call.
// Any thread.
juce::String resolveIngestEndpoint();

// True when shared data may go to this address: an https URL with a host, or an http URL
// whose host is this machine's loopback, written as the literal "localhost", an IPv4
// address in 127.0.0.0/8 or [::1]. Decided from the text alone, with no name lookup, so
// no name can be made to point elsewhere. Any thread.
bool isIngestEndpointAllowed (const juce::String& endpoint);

// True when `host` is a dotted IPv4 literal of the loopback network 127.0.0.0/8 (four decimal
// parts of at most three digits, each at most 255). Any thread.
bool isLoopbackIpv4Literal (const juce::String& host);
} // namespace orlune::intent
