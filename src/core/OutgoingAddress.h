#pragma once

#include <juce_core/juce_core.h>

// The app's one rule for the addresses it sends to or asks from: the dataset-ingest service,
// the Community catalog and its downloads, the update feed. HttpClient's callers give it as
// their `mayRequest`. Any thread.
namespace orlune
{
// True when the app may send to or ask this address: an https URL with a host, or an http URL
// whose host is this machine's loopback, written as the literal "localhost", an IPv4
// address in 127.0.0.0/8 or [::1]. Decided from the text alone, with no name lookup, so
// no name can be made to point elsewhere. Any thread.
bool isIngestEndpointAllowed (const juce::String& endpoint);

// True when `host` is a dotted IPv4 literal of the loopback network 127.0.0.0/8 (four decimal
// parts of at most three digits, each at most 255). Any thread.
bool isLoopbackIpv4Literal (const juce::String& host);
} // namespace orlune
