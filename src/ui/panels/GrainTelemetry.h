#pragma once

#include "dsp/voice/granular/GrainTelemetryFrame.h"

class MirewhelpAudioProcessor;

// The interface's one door to the voices' grain telemetry. Interest: one set of object
// addresses per processor and oscillator; the first object in switches capture on in every
// voice for that oscillator, the last one out switches it off. Reads: the newest frame of
// every voice, copied without locking against the audio thread and combined into one.
// Oscillator numbers of 0 or less count as 1, of 2 or more as 2. Message thread only.
namespace ORLUNE::UI::GrainTelemetry
{
// Registers or withdraws `key`'s interest; idempotent per key. A null key does nothing. The
// voices are touched only when the set turns empty or stops being empty.
void setInterested (MirewhelpAudioProcessor& processor, int oscillator, const void* key, bool interested);

// Whether `key` is registered for that oscillator of that processor.
bool isInterested (const MirewhelpAudioProcessor& processor, int oscillator, const void* key);

// The voices' frames combined: counters and active grains summed, the largest fill, the
// grain records in voice order up to 32, and the counter, scan position, anchor, flags and
// status of the voice that rendered most (the later voice on a tie). False, leaving `out`
// untouched, when no voice had a frame to read. Allocates nothing; the synthesiser's lock is
// taken only to fetch each voice.
bool readCombined (MirewhelpAudioProcessor& processor, int oscillator, ORLUNE::Granular::GrainTelemetryFrame& out);
} // namespace ORLUNE::UI::GrainTelemetry
