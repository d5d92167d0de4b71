#include "core/GlobalUiProps.h"
#include "support/IsolatedHome.h"

#include <benchmark/benchmark.h>

// Benchmarks run in a temporary home, like the tests: what they save (UI settings, caches,
// libraries) never reaches the real one.
int main (int argc, char** argv)
{
    const auto root = orlune::test::isolateHome ("orlune-bench");
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    orlune::ui::releaseGlobalUiProps();

    std::error_code ignored;
    std::filesystem::remove_all (root, ignored);
    return 0;
}
