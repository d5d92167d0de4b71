#pragma once

#include "intent/OrluneIntentTypes.h"

// Whether a prompt asks for something Velmira makes. A prompt of nonsense ("asdfghjkl", "!!!")
// or one that asks for a drum gets a plain answer instead of four fallback sounds. Pure
// functions of the prompt; any thread.
namespace orlune::intent
{
enum class UnmadeRequest
{
    none,              // it names something Velmira makes
    nothingRecognised, // no sound, descriptor, genre or target word, nor one for a texture
    drumsOnly          // a drum ("kick", "hi hat", "808 clap"), with no tonal sound besides
};

// Reads the prompt as typed and its parsed spec. A drum named beside a tonal sound ("kick
// bass", "kick-drum-like pluck") is honoured as that sound; genres and pitched instruments
// spelt with a drum word ("drum and bass", "steel drum") name no drum.
UnmadeRequest unmadeRequestFor (const juce::String& prompt, const OrluneIntentSpec& spec);

// What the user reads instead of candidates: why, and prompts that work.
juce::String unmadeRequestMessage (UnmadeRequest);
} // namespace orlune::intent
