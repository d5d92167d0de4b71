#pragma once

#include "intent/OrluneIntentTypes.h"

// Whether a prompt asks for something Velmira makes. A prompt of nonsense ("asdfghjkl", "!!!"),
// one that asks for a drum or one that names only a genre gets a plain answer instead of four
// fallback sounds. Pure functions of the prompt; any thread.
namespace orlune::intent
{
enum class UnmadeRequest
{
    none,              // it names something Velmira makes
    nothingRecognised, // no sound, descriptor, genre or target word, nor one for a texture
    drumsOnly,         // a drum ("kick", "hi hat", "808 clap"), with no tonal sound besides
    genreOnly          // a genre the tables do not score ("techno", "synthwave"), and nothing else
};

// Reads the prompt as typed and its parsed spec. A drum named beside a tonal sound ("kick
// bass", "kick-drum-like pluck") is honoured as that sound; genres and pitched instruments
// spelt with a drum word ("drum and bass", "steel drum") name no drum.
UnmadeRequest unmadeRequestFor (const juce::String& prompt, const OrluneIntentSpec& spec);

// What the user reads instead of candidates: why, and prompts that work. The answer to a genre
// names the genre of the prompt and sounds to add to it ("Try: techno bass, ...").
juce::String unmadeRequestMessage (UnmadeRequest, const juce::String& prompt = {});
} // namespace orlune::intent
