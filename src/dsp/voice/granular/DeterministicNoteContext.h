#pragma once

#include <cstdint>

namespace ORLUNE::Granular
{
// What makes a note's grain stream repeatable: the same context, seed and settings give the
// same grains. The voice fills it at note start.
struct DeterministicNoteContext
{
    uint32_t voiceSalt = 0;  // the voice's index
    uint32_t noteSerial = 0; // the voice's note counter
    uint32_t midiNote = 60;
    uint32_t slot = 1; // oscillator 1 or 2
};
} // namespace ORLUNE::Granular
