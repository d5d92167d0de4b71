#include "intent/BenchPrompts.h"
#include "intent/IntentLexicon.h"
#include "intent/PromptToIntentLocal.h"

#include <benchmark/benchmark.h>

// One parse (redaction, SHA-256, lexicon analysis) and one seed-mode suggestion, which the
// prompt panel runs on every edit. Budgets for a parse: a typical 200-character prompt under
// 2 ms, 512 characters of random 8-letter words under 5 ms, a pasted megabyte under 100 ms.

namespace
{
using namespace orlune::intent;

void runParse (benchmark::State& state, const juce::String& prompt)
{
    const PromptToIntentLocal parser;
    parser.parse (prompt, {}); // builds the lexicon caches
    for (auto _ : state)
        benchmark::DoNotOptimize (parser.parse (prompt, {}));
    state.SetLabel (std::to_string (prompt.length()) + " characters");
}

juce::String megabytePrompt()
{
    return juce::String::repeatedString (orlune::bench::typicalPrompt() + " ", (1 << 20) / 200);
}

void parseTypicalPrompt (benchmark::State& state)
{
    runParse (state, orlune::bench::typicalPrompt());
}

void parseRandomEightLetterWords (benchmark::State& state)
{
    runParse (state, orlune::bench::randomEightLetterWords (512));
}

void parseMegabyteOfWords (benchmark::State& state)
{
    runParse (state, megabytePrompt());
}

void parseMegabyteOfRandomWords (benchmark::State& state)
{
    runParse (state, orlune::bench::randomEightLetterWords (1 << 20));
}

void suggestSeedModeMegabyte (benchmark::State& state)
{
    const auto prompt = megabytePrompt();
    for (auto _ : state)
        benchmark::DoNotOptimize (IntentLexicon::suggestSeedMode (prompt));
}
} // namespace

BENCHMARK (parseTypicalPrompt)->Unit (benchmark::kMicrosecond);
BENCHMARK (parseRandomEightLetterWords)->Unit (benchmark::kMicrosecond);
BENCHMARK (parseMegabyteOfWords)->Unit (benchmark::kMillisecond);
BENCHMARK (parseMegabyteOfRandomWords)->Unit (benchmark::kMillisecond);
BENCHMARK (suggestSeedModeMegabyte)->Unit (benchmark::kMillisecond);
