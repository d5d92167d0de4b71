#include "intent/BenchPrompts.h"
#include "intent/OrluneRecipePlanner.h"
#include "intent/PromptToIntentLocal.h"

#include <benchmark/benchmark.h>

// One generation plans at most 12 attempts, one recipe per attempt index. Budget: all 12 under
// 1 ms together.

namespace
{
using namespace orlune::intent;

void runTwelveAttempts (benchmark::State& state, const juce::String& prompt)
{
    const auto spec = PromptToIntentLocal{}.parse (prompt, {});
    const auto catalogs = makeIntentCatalogs();
    const OrluneRecipePlanner planner;
    for (auto _ : state)
        for (int index = 0; index < 12; ++index)
            benchmark::DoNotOptimize (planner.plan (spec, catalogs, index));
    state.SetLabel (std::to_string (prompt.length()) + " characters");
}

void planTwelveAttemptsTypicalPrompt (benchmark::State& state)
{
    runTwelveAttempts (state, orlune::bench::typicalPrompt());
}

// The longest redacted prompt the parser leaves: 512 characters.
void planTwelveAttemptsLongestPrompt (benchmark::State& state)
{
    runTwelveAttempts (state, orlune::bench::randomEightLetterWords (512));
}
} // namespace

BENCHMARK (planTwelveAttemptsTypicalPrompt)->Unit (benchmark::kMicrosecond);
BENCHMARK (planTwelveAttemptsLongestPrompt)->Unit (benchmark::kMicrosecond);
