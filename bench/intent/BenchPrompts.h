#pragma once

#include <juce_core/juce_core.h>

#include <random>
#include <string>

// Prompts the intent benchmarks share.
namespace orlune::bench
{
// About 200 characters with a few typos, phrases and synonyms.
inline juce::String typicalPrompt()
{
    return "Warm evolving pad with slow movement, a bit of shimmery reverb and no delay; darker, "
           "wider, analog character like an old juno pad, subtle chorus, atmospere and glassy "
           "highs for a cinematic intro scene";
}

// Random 8-letter words filling `length` characters: every word is long, unknown and
// compared with most of the typo corrector's vocabulary.
inline juce::String randomEightLetterWords (std::size_t length)
{
    std::mt19937 random (56);
    std::uniform_int_distribution<int> letter (0, 25);
    std::string prompt;
    while (prompt.size() + 9 <= length)
    {
        for (int i = 0; i < 8; ++i)
            prompt.push_back (static_cast<char> ('a' + letter (random)));
        prompt.push_back (' ');
    }
    prompt.resize (length, 'x');
    return juce::String (prompt);
}
} // namespace orlune::bench
