#include "intent/IntentLexicon.h"
#include "intent/lexicon/LexiconTextMatching.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

// Typo correction and synonym rewriting of one prompt, the two text passes a generation
// runs before any term is matched. Budgets: a typical prompt well under 0.5 ms, the
// corrector's worst case under 3 ms.

namespace
{
using namespace orlune::intent;

std::string normalised (const juce::String& prompt)
{
    return IntentLexicon::normalizeForMatching (prompt).toStdString();
}

void runTextPasses (benchmark::State& state, const std::string& text)
{
    lexicon::applySynonyms (lexicon::fuzzyCorrectTypos (text)); // builds the caches
    for (auto _ : state)
        benchmark::DoNotOptimize (lexicon::applySynonyms (lexicon::fuzzyCorrectTypos (text)));
    state.SetLabel (std::to_string (text.size()) + " characters");
}

void typicalPrompt (benchmark::State& state)
{
    // About 200 characters with a few typos, phrases and synonyms.
    static const auto text =
        normalised ("Warm evolving pad with slow movement, a bit of shimmery reverb and no delay; darker, "
                    "wider, analog character like an old juno pad, subtle chorus, atmospere and glassy "
                    "highs for a cinematic intro scene");
    runTextPasses (state, text);
}

void randomEightLetterWords (benchmark::State& state)
{
    // 512 characters of random 8-letter words: every token is long, unknown and compared
    // with most of the vocabulary.
    std::mt19937 random (56);
    std::uniform_int_distribution<int> letter (0, 25);
    std::string prompt;
    while (prompt.size() + 9 <= 512)
    {
        for (int i = 0; i < 8; ++i)
            prompt.push_back (static_cast<char> ('a' + letter (random)));
        prompt.push_back (' ');
    }
    prompt.resize (512, 'x');
    runTextPasses (state, normalised (prompt));
}
} // namespace

BENCHMARK (typicalPrompt)->Unit (benchmark::kMicrosecond);
BENCHMARK (randomEightLetterWords)->Unit (benchmark::kMicrosecond);
