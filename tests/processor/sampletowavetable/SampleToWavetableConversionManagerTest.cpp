#include "dsp/voice/sampling/SampleFixtures.h"
#include "processor/sampletowavetable/SampleToWavetableConversionManager.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ORLUNE::Conversion;
using namespace orlune::test;

namespace
{
std::shared_ptr<const ORLUNE::Sampling::SampleAsset> tone()
{
    auto asset = makeSampleAsset (1, 44100, 44100.0, [] (int, int i)
                                  { return (float)std::sin (2.0 * std::numbers::pi * (i % 100) / 100.0); });
    asset->displayName = "Tone.wav";
    asset->contentHash = "c0ffee";
    return asset;
}
} // namespace

// Destroyed while a conversion runs, the manager waits for its worker, which leaves the
// conversion at its next check; no result arrives afterwards and nothing is written.
TEST (SampleToWavetableConversionManager, TeardownMidConversion)
{
    TempFolder root;
    juce::WaitableEvent converting;
    int results = 0;
    SampleToWavetableConversionHooks hooks;
    hooks.progress = [&] (float, const juce::String& stage)
    {
        if (stage != "Extracting texture frames")
            return;
        converting.signal();
        // Hold the conversion until the destructor asks the worker to leave.
        while (!juce::Thread::currentThreadShouldExit())
            juce::Thread::sleep (1);
    };

    auto manager = std::make_unique<SampleToWavetableConversionManager> (
        root.get(), [&] (SampleToWTJobResult) { ++results; }, hooks);
    manager->enqueue (1, tone(), ConvertOptions::forRequest (SampleToWavetableMode::Texture64, 0.0f, 1.0f));
    ASSERT_TRUE (converting.wait (10000));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    manager.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, orlune::test::wallClockLimit (5.0) * 1000.0);

    pumpMessagesFor (100);
    EXPECT_EQ (results, 0);
    EXPECT_EQ (root.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// A newer request for an oscillator makes the older job stale: it is answered "Conversion
// cancelled." without a table; the newer one and another oscillator's job complete.
TEST (SampleToWavetableConversionManager, NewerRequestSupersedesOlder)
{
    TempFolder root;
    std::vector<SampleToWTJobResult> results;
    SampleToWavetableConversionManager manager (root.get(), [&] (SampleToWTJobResult r) { results.push_back (std::move (r)); });

    const auto texture = ConvertOptions::forRequest (SampleToWavetableMode::Texture64, 0.0f, 1.0f);
    const auto older = manager.enqueue (1, tone(), texture);
    const auto newer = manager.enqueue (1, tone(), ConvertOptions::forRequest (SampleToWavetableMode::SingleCycle, 0.0f, 1.0f));
    const auto other = manager.enqueue (2, tone(), texture);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return results.size() == 3; }, 60000));

    for (const auto& r : results)
    {
        if (r.generation == older)
        {
            EXPECT_EQ (r.status, (int32_t)ConvertStatus::Cancelled);
            EXPECT_EQ (r.message, "Conversion cancelled.");
            EXPECT_EQ (r.table, nullptr);
        }
        else
        {
            EXPECT_TRUE (r.generation == newer || r.generation == other);
            EXPECT_EQ (r.status, (int32_t)ConvertStatus::Succeeded) << r.message;
            ASSERT_NE (r.table, nullptr);
            EXPECT_EQ (juce::File (r.cacheFilePath), r.table->sourceFile);
            EXPECT_TRUE (juce::File (r.cacheFilePath).existsAsFile());
            EXPECT_EQ (r.table->name, r.descriptor.displayName.toStdString());
        }
    }
    EXPECT_EQ (manager.getLatestGeneration (1), newer);
}
