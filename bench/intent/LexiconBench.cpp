#include "intent/BenchPrompts.h"
#include "intent/IntentLexicon.h"
#include "intent/lexicon/LexiconTextMatching.h"

#include <benchmark/benchmark.h>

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
    static const auto text = normalised (orlune::bench::typicalPrompt());
    runTextPasses (state, text);
}

void randomEightLetterWords (benchmark::State& state)
{
    runTextPasses (state, normalised (orlune::bench::randomEightLetterWords (512)));
}
} // namespace

BENCHMARK (typicalPrompt)->Unit (benchmark::kMicrosecond);
BENCHMARK (randomEightLetterWords)->Unit (benchmark::kMicrosecond);
