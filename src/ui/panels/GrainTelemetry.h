#pragma once

class MirewhelpAudioProcessor;

// Which interface objects want grain telemetry of an oscillator: one set of object addresses
// per processor and oscillator. Oscillator numbers of 0 or less count as 1, of 2 or more as
// 2. The voices' capture switch follows the set once the granular engines take it from the
// message thread. Message thread only.
namespace ORLUNE::UI::GrainTelemetry
{
// Registers or withdraws `key`'s interest; idempotent per key. A null key does nothing.
void setInterested (MirewhelpAudioProcessor& processor, int oscillator, const void* key, bool interested);

// Whether `key` is registered for that oscillator of that processor.
bool isInterested (const MirewhelpAudioProcessor& processor, int oscillator, const void* key);
} // namespace ORLUNE::UI::GrainTelemetry
