#include "online/OrlSharePackageVerifier.h"
#include "online/SharePackageFixtures.h"

#include <benchmark/benchmark.h>

namespace
{
using orlune::online::OrlSharePackageVerifier;

// The packages lie in the temporary folder, each removed when its benchmark ends.
juce::File benchFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("orlune-share-package-bench");
}

juce::MemoryBlock randomBytes (size_t count)
{
    juce::MemoryBlock bytes (count);
    juce::Random random (11);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    return bytes;
}

// The digest the installer records and the verifier compares, over a package of the largest
// size the verifier takes (50 MiB). Reported in bytes per second.
void BM_ComputeFileSha256_50MiB (benchmark::State& state)
{
    const auto file = orlune::test::writeBytes (benchFolder().getChildFile ("50MiB.bin"), randomBytes (50 << 20));
    juce::String digest;
    for (auto _ : state)
    {
        digest = OrlSharePackageVerifier::computeFileSha256 (file);
        benchmark::DoNotOptimize (digest);
    }
    state.SetBytesProcessed (state.iterations() * file.getSize());
    benchFolder().deleteRecursively();
    if (digest.length() != 64)
        state.SkipWithError ("no digest");
}
BENCHMARK (BM_ComputeFileSha256_50MiB)->Unit (benchmark::kMillisecond)->UseRealTime();

// One whole verification (digest, archive walk, both JSON entries, identity) of a 100 KB
// package whose preset entry does not compress.
void BM_VerifyPackage_100KB (benchmark::State& state)
{
    using namespace orlune::test;
    auto entries = packageEntries();
    entries[1].content = randomBytes (100 * 1024 - 1500);
    const auto file = writeBytes (benchFolder().getChildFile ("100KB.orlshare"), makeZip (entries));
    const auto digest = OrlSharePackageVerifier::computeFileSha256 (file);
    const auto detail = fixtureDetail();

    bool verified = false;
    for (auto _ : state)
        verified = OrlSharePackageVerifier().verify (file, detail, digest).ok;

    state.counters["package_bytes"] = (double) file.getSize();
    benchFolder().deleteRecursively();
    if (! verified)
        state.SkipWithError ("the package did not verify");
}
BENCHMARK (BM_VerifyPackage_100KB)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
