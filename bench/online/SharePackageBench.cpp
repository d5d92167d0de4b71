#include "intent/BenchProcessorSeeds.h"
#include "online/OrlShareExporter.h"
#include "online/OrlSharePackageVerifier.h"
#include "online/SharePackageFixtures.h"
#include "presets/PresetStorage.h"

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

// One export of a User preset (copy, sidecar, manifest, level-9 ZIP, verification and the
// rename into place), as the browser's Export and Share run it on the message thread.
void exportPresetOnce (benchmark::State& state, const juce::File& stateFile)
{
    auto preset = orlune::PresetStorage::loadMeta (stateFile);
    preset.name = "Bench Lead";
    const auto output = benchFolder().getChildFile ("out.orlshare");
    orlune::OrlShareBuildResult result;
    for (auto _ : state)
        result = orlune::OrlShareExporter().buildPackageFromPreset (preset, output);
    state.counters["preset_bytes"] = (double) stateFile.getSize();
    state.counters["package_bytes"] = (double) output.getSize();
    benchFolder().deleteRecursively();
    if (! result.ok)
        state.SkipWithError (("the preset did not export: " + result.errorCode).toRawUTF8());
}

// The whole-sound state of a fresh processor: 2139 parameters and its child trees.
void BM_ExportPackage_RealPreset (benchmark::State& state)
{
    const auto stateFile = benchFolder().getChildFile ("Real.orlpreset");
    benchFolder().createDirectory();
    orlune::PresetStorage::saveStateTree (stateFile, processorSeeds().canonical);
    exportPresetOnce (state, stateFile);
}
BENCHMARK (BM_ExportPackage_RealPreset)->Unit (benchmark::kMillisecond)->UseRealTime();

// A state file of 100 KB.
void BM_ExportPackage_100KB (benchmark::State& state)
{
    const auto stateFile = benchFolder().getChildFile ("Padded.orlpreset");
    benchFolder().createDirectory();
    // Random hex digits: a text that compresses as little as a real state's numbers do (the
    // verifier refuses a package that expands more than twenty times).
    juce::MemoryBlock noise (51'000);
    juce::Random (5).fillBitsRandomly (noise.getData(), noise.getSize());
    stateFile.replaceWithText ("<PARAMS_V2><!-- " + juce::String::toHexString (noise.getData(), (int) noise.getSize(), 0)
                               + " --><PARAM id=\"PAN\" value=\"0.25\"/></PARAMS_V2>");
    exportPresetOnce (state, stateFile);
}
BENCHMARK (BM_ExportPackage_100KB)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
