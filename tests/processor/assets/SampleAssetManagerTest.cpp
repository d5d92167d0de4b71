#include "dsp/fx/FXInputGuard.h"
#include "processor/assets/SampleFileFixtures.h"
#include "support/AllocationCounter.h"
#include "support/AudioFileBytes.h"
#include "support/TempFolder.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <tuple>

using ORLUNE::Sampling::SampleAssetManager;
using Status = SampleAssetManager::LoadStatus;
using namespace orlune::test;

namespace
{
SampleAssetManager::LoadResult loadOne (const juce::File& dataRoot, SampleAssetManager::LoadRequest request)
{
    ResultLog log;
    SampleAssetManager manager (dataRoot, log.callback());
    manager.enqueueRequest (std::move (request));
    EXPECT_TRUE (log.waitFor (1));
    return log.results.empty() ? SampleAssetManager::LoadResult{} : log.results.front();
}
} // namespace

// A fresh load decodes, hashes and caches: the asset, its descriptor and the cache file agree,
// and the cached copy decodes to the same hash.
TEST (SampleAssetManager, FreshLoadCachesUnderItsHash)
{
    TempFolder root;
    const auto source = root / "in/Kick 01.aif";
    source.getParentDirectory().createDirectory();
    writeWithFormat (source, "aiff", pcm16Signal (4000), 48000.0);

    const auto result = loadOne (root / "data", freshLoad (1, source));
    ASSERT_EQ (result.status, Status::Succeeded) << result.message;
    EXPECT_EQ (result.message, "Sample loaded.");
    ASSERT_NE (result.asset, nullptr);
    const auto& asset = *result.asset;
    const auto& hash = asset.contentHash;
    EXPECT_EQ (hash.length(), 64);
    EXPECT_EQ (asset.assetId, hash);
    EXPECT_EQ (asset.numChannels, 2);
    EXPECT_EQ (asset.lengthSamples, 4000);
    EXPECT_EQ (asset.sampleRate, 48000.0);
    EXPECT_TRUE (asset.onsetMapReady);
    EXPECT_GT (asset.peak, 0.0f);
    EXPECT_EQ (asset.originalPath, source.getFullPathName());

    const auto relative = "Samples/User/" + hash + "/Kick 01.wav";
    EXPECT_EQ (result.descriptor.cachedRelativePath, relative);
    EXPECT_EQ (juce::File (asset.cachedFilePath), (root / "data").getChildFile (relative));
    EXPECT_EQ (juce::File (asset.cachedFilePath).getSize(), 44 + 4000 * 2 * 4);
    EXPECT_EQ (result.descriptor.osc, 1);
    EXPECT_EQ (result.descriptor.displayName, "Kick 01.aif");
    EXPECT_EQ (result.descriptor.contentHash, hash);
    EXPECT_EQ (result.descriptor.numChannels, 2);
    EXPECT_EQ (result.descriptor.lengthSamples, 4000);
    EXPECT_FALSE (result.descriptor.missing);

    // The cache copy is float audio of the same values.
    auto fromCache = freshLoad (2, juce::File (asset.cachedFilePath));
    const auto again = loadOne (root / "data2", fromCache);
    ASSERT_EQ (again.status, Status::Succeeded);
    EXPECT_EQ (again.asset->contentHash, hash);
}

// Every rejection and failure carries its exact message; the worker goes on to the next
// request after each.
TEST (SampleAssetManager, RejectionsCarryTheirMessages)
{
    TempFolder root;
    const auto file = [&root] (const char* name) { return root / name; };
    writePcm16Wav (file ("three.wav"), 3, 100, 44100.0, [] (int, int64_t) { return (int16_t)1; });
    writePcm16Wav (file ("max.wav"), 2, 0, 44100.0, {}, 16777216);
    writePcm16Wav (file ("over.wav"), 2, 0, 44100.0, {}, 16777217);
    writePcm16Wav (file ("empty.wav"), 1, 0, 44100.0);
    (root / "folder.wav").createDirectory();
    ASSERT_EQ (::mkfifo (file ("pipe.wav").getFullPathName().toRawUTF8(), 0600), 0);

    // Damaged files: garbage, truncated headers, a chunk size past the end.
    file ("noise.wav").replaceWithText ("this is not audio at all, only text");
    file ("short.wav").replaceWithData ("RIFF\x24\0\0\0WAVE", 12);
    file ("bad.aiff").replaceWithData ("FORM\xff\xff\xff\x7f" "AIFFCOMM\0\0\0\x12\0\x02", 22);
    file ("bad.flac").replaceWithData ("fLaC\0\0\0\x22\x10\0", 10);
    {
        juce::MemoryBlock flac;
        writeWithFormat (file ("cut.flac"), "flac", pcm16Signal (20000), 44100.0);
        file ("cut.flac").loadFileAsData (flac);
        file ("cut.flac").replaceWithData (flac.getData(), 60);
    }
    writeWithFormat (file ("good.wav"), "wav", pcm16Signal (500), 44100.0);

    const std::tuple<const char*, Status, juce::String> cases[] = {
        {"three.wav", Status::Rejected, "ORLUNE V1 accepts mono or stereo samples only."},
        {"over.wav", Status::Rejected, "Sample exceeds the 128 MB decoded-memory limit per oscillator."},
        {"empty.wav", Status::Rejected, "Sample length is unsupported."},
        {"absent.wav", Status::NotFound, "Sample file is missing: " + file ("absent.wav").getFullPathName()},
        {"folder.wav", Status::NotFound, "Sample file is missing: " + file ("folder.wav").getFullPathName()},
        {"pipe.wav", Status::Rejected, "Unsupported or unreadable sample file: pipe.wav"},
        {"noise.wav", Status::Rejected, "Unsupported or unreadable sample file: noise.wav"},
        {"short.wav", Status::Rejected, "Unsupported or unreadable sample file: short.wav"},
        {"bad.aiff", Status::Rejected, "Unsupported or unreadable sample file: bad.aiff"},
        {"bad.flac", Status::Rejected, "Unsupported or unreadable sample file: bad.flac"},
        {"cut.flac", Status::Failed, {}}, // a cut stream: whatever the decoder makes of it, the worker goes on
        {"max.wav", Status::Succeeded, "Sample loaded."},
        {"good.wav", Status::Succeeded, "Sample loaded."},
    };

    ResultLog log;
    SampleAssetManager manager (root / "data", log.callback());
    for (const auto& [name, status, message] : cases)
    {
        const auto before = log.results.size();
        manager.enqueueRequest (freshLoad (1, file (name)));
        ASSERT_TRUE (log.waitFor (before + 1)) << name;
        const auto& result = log.results.back();
        if (juce::String (name) == "cut.flac")
        {
            EXPECT_TRUE (result.message.isNotEmpty());
            continue;
        }
        EXPECT_EQ (result.status, status) << name;
        EXPECT_EQ (result.message, message) << name;
        EXPECT_EQ (result.asset != nullptr, status == Status::Succeeded) << name;
        if (status == Status::NotFound)
        {
            EXPECT_TRUE (result.descriptor.missing);
            EXPECT_EQ (result.descriptor.osc, 1);
        }
    }
    // 16,777,216 stereo frames: exactly 128 MiB of floats.
    const auto& max = log.results[11];
    ASSERT_NE (max.asset, nullptr);
    EXPECT_EQ (max.asset->lengthSamples, 16777216);
    EXPECT_EQ (max.asset->numChannels, 2);
}

// A small file whose header claims 2^25 frames is refused as damaged before anything is
// allocated for the claim, and no cache file is written; the same file with its true header
// loads. (It used to allocate 128 MB and cache 134 MB of silence as "Sample loaded.")
TEST (SampleAssetManager, HeadersClaimingMoreAudioThanTheFileHoldsAreRefused)
{
    constexpr uint32_t kClaim = 1u << 25;
    struct Case
    {
        const char* name;
        const char* format;
        int frames;
        std::function<void (juce::MemoryBlock&)> lie;
    };
    const auto flacClaim = [] (juce::MemoryBlock& bytes) { putBigEndian32 (bytes, 22, kClaim); };
    const Case cases[] = {
        {"lying.wav", "wav", 1000,
         [] (juce::MemoryBlock& bytes)
         {
             putLittleEndian32 (bytes, 4, 36u + 2u * kClaim);
             putLittleEndian32 (bytes, findWavDataChunk (bytes) + 4, 2u * kClaim);
         }},
        {"lying.aiff", "aiff", 1000,
         [] (juce::MemoryBlock& bytes)
         {
             putBigEndian32 (bytes, findChunk (bytes, "COMM") + 10, kClaim);
             putBigEndian32 (bytes, findChunk (bytes, "SSND") + 4, 8u + 2u * kClaim);
         }},
        // STREAMINFO starts at byte 8; its total-sample count ends at byte 25.
        {"lying.flac", "flac", 1000, flacClaim},
        // Large enough that its size could hold the claim: only decoding the stream shows the lie.
        {"lying-long.flac", "flac", 60000, flacClaim},
    };

    TempFolder root;
    juce::Random random (25);

    std::atomic<int> decodedChunks{0};
    SampleAssetManager::Hooks hooks;
    hooks.decodeProgress = [&] (int64_t) { ++decodedChunks; };
    ResultLog log;
    SampleAssetManager manager (root / "data", log.callback(), hooks);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioBuffer<float> mono (1, c.frames);
        for (int i = 0; i < c.frames; ++i)
            mono.setSample (0, i, (float)(random.nextInt (2001) - 1000) / 32768.0f);
        const auto honest = root / (juce::String ("honest-") + c.name);
        writeWithFormat (honest, c.format, mono, 44100.0);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (honest.loadFileAsData (bytes));
        if (c.frames == 1000)
            EXPECT_LT (bytes.getSize(), 2200u);
        else
            EXPECT_GT (bytes.getSize() * 8192, (size_t)kClaim);
        c.lie (bytes);
        ASSERT_TRUE ((root / c.name).replaceWithData (bytes.getData(), bytes.getSize()));

        {
            const orlune::test::ScopedLargestAllocation largest;
            decodedChunks = 0;
            manager.enqueueRequest (freshLoad (1, root / c.name));
            ASSERT_TRUE (log.waitFor (log.results.size() + 1));
            const auto& refused = log.results.back();
            EXPECT_EQ (refused.status, Status::Rejected);
            EXPECT_EQ (refused.message,
                       juce::String ("Sample file is damaged: ") + c.name + " claims more audio than it holds.");
            EXPECT_EQ (refused.asset, nullptr);
            EXPECT_EQ (decodedChunks.load(), 0);
            EXPECT_LT (largest.largest(), (size_t)1 << 20);
            EXPECT_FALSE ((root / "data/Samples").exists());
        }

        manager.enqueueRequest (freshLoad (2, honest));
        ASSERT_TRUE (log.waitFor (log.results.size() + 1));
        EXPECT_EQ (log.results.back().status, Status::Succeeded);
        ASSERT_NE (log.results.back().asset, nullptr);
        EXPECT_EQ (log.results.back().asset->lengthSamples, c.frames);
        (root / "data/Samples").deleteRecursively();
    }
}

// A damaged float file loads bounded, in the asset, the hash and the cache file: samples that
// are not numbers become 0 and huge ones (1e30 used to pass) the effects rack's bound.
TEST (SampleAssetManager, NonFiniteAndHugeSamplesLoadBounded)
{
    TempFolder root;
    juce::AudioBuffer<float> damaged (1, 64);
    juce::AudioBuffer<float> bounded (1, 64);
    for (int i = 0; i < 64; ++i)
    {
        damaged.setSample (0, i, 0.01f * (float)i);
        bounded.setSample (0, i, 0.01f * (float)i);
    }
    const std::tuple<int, float, float> stored[] = {
        {5, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {9, -std::numeric_limits<float>::infinity(), 0.0f},
        {12, 1.0e30f, FXInputGuard::kLargestSample},
        {13, -1.0e30f, -FXInputGuard::kLargestSample},
        {14, 2.5f, 2.5f}, // loud but plausible: kept
    };
    for (const auto& [index, written, loaded] : stored)
    {
        damaged.setSample (0, index, written);
        bounded.setSample (0, index, loaded);
    }
    writeWithFormat (root / "damaged.wav", "wav", damaged, 48000.0, 32);

    const auto result = loadOne (root / "data", freshLoad (2, root / "damaged.wav"));
    ASSERT_EQ (result.status, Status::Succeeded) << result.message;
    for (const auto& [index, written, loaded] : stored)
        EXPECT_EQ (result.asset->buffer.getSample (0, index), loaded) << index;
    EXPECT_EQ (result.asset->contentHash, SampleAssetManager::computeContentHash (bounded, 48000.0));
    EXPECT_FLOAT_EQ (result.asset->peak, FXInputGuard::kLargestSample);
}

// Of two back-to-back loads for oscillator 1 the first is answered Superseded without its
// file being opened (it does not even exist); a load for oscillator 2 stays untouched. A
// restore of the cached copy reuses it without writing and without a hash check.
TEST (SampleAssetManager, NewerRequestsSupersedeOlderOnesOfTheirOscillator)
{
    TempFolder root;
    writeWithFormat (root / "a.wav", "wav", pcm16Signal (800), 44100.0);
    writeWithFormat (root / "b.wav", "wav", pcm16Signal (900), 44100.0);

    std::atomic<bool> gate{false};
    SampleAssetManager::Hooks hooks;
    hooks.decodeProgress = [&gate] (int64_t)
    {
        while (! gate.load())
            juce::Thread::sleep (1);
    };
    ResultLog log;
    SampleAssetManager manager (root / "data", log.callback(), hooks);
    manager.enqueueRequest (freshLoad (2, root / "b.wav")); // holds the worker in its decode
    manager.enqueueRequest (freshLoad (1, root / "never-opened.wav"));
    manager.enqueueRequest (freshLoad (1, root / "a.wav"));
    gate.store (true);
    ASSERT_TRUE (log.waitFor (3));
    EXPECT_EQ (log.results[0].osc, 2);
    EXPECT_EQ (log.results[0].status, Status::Succeeded);
    EXPECT_EQ (log.results[1].status, Status::Superseded);
    EXPECT_EQ (log.results[1].message, "Superseded by a newer sample request.");
    EXPECT_EQ (log.results[2].status, Status::Succeeded);
    EXPECT_EQ (log.results[2].generation, manager.getLatestGeneration (1));

    // The cached copy, tampered with since but whole: reused as it is, under the stored hash.
    const auto cached = juce::File (log.results[2].asset->cachedFilePath);
    const auto relative = log.results[2].descriptor.cachedRelativePath;
    auto otherAudio = pcm16Signal (800);
    otherAudio.applyGain (0.5f);
    juce::String error;
    ASSERT_TRUE (SampleAssetManager::writeCanonicalFloatWav (cached, otherAudio, 44100.0, error));
    const auto modified = cached.getLastModificationTime();

    SampleAssetManager::LoadRequest restore;
    restore.osc = 1;
    restore.path = cached.getFullPathName();
    restore.expectedHash = log.results[2].asset->contentHash;
    restore.descriptor = log.results[2].descriptor;
    restore.hasDescriptor = true;
    restore.sourceKind = SampleAssetManager::SourceKind::CachedCopy;
    manager.enqueueRequest (restore);
    ASSERT_TRUE (log.waitFor (4));
    EXPECT_EQ (log.results[3].status, Status::Succeeded) << log.results[3].message;
    EXPECT_EQ (log.results[3].descriptor.cachedRelativePath, relative);
    EXPECT_EQ (log.results[3].descriptor.contentHash, restore.expectedHash);
    EXPECT_EQ (log.results[3].asset->contentHash, restore.expectedHash);
    EXPECT_EQ (log.results[3].asset->buffer.getSample (0, 1), otherAudio.getSample (0, 1));
    EXPECT_EQ (cached.getLastModificationTime(), modified);

    // A copy of another length is not the stored sample: the original file is read instead.
    ASSERT_TRUE (SampleAssetManager::writeCanonicalFloatWav (cached, pcm16Signal (300), 44100.0, error));
    manager.enqueueRequest (restore);
    ASSERT_TRUE (log.waitFor (5));
    EXPECT_EQ (log.results[4].status, Status::Succeeded) << log.results[4].message;
    EXPECT_EQ (log.results[4].asset->lengthSamples, 800);
    EXPECT_EQ (log.results[4].descriptor.contentHash, restore.expectedHash);
    EXPECT_EQ (log.results[4].descriptor.cachedRelativePath, relative);
    EXPECT_EQ (cached.getSize(), 44 + 800 * 2 * 4) << "cached again from the original";

    // The same audio from a referenced file must match the stored hash.
    restore.path = (root / "b.wav").getFullPathName();
    restore.sourceKind = SampleAssetManager::SourceKind::ReferencedFile;
    manager.enqueueRequest (restore);
    ASSERT_TRUE (log.waitFor (6));
    EXPECT_EQ (log.results[5].status, Status::Rejected);
    EXPECT_EQ (log.results[5].message, "Located sample does not match the preset sample hash.");

    // An invalidated slot answers its queued request Superseded.
    gate.store (false);
    manager.enqueueRequest (freshLoad (2, root / "b.wav"));
    manager.enqueueRequest (freshLoad (1, root / "a.wav"));
    manager.invalidateSlot (1);
    gate.store (true);
    ASSERT_TRUE (log.waitFor (8));
    EXPECT_EQ (log.results[7].status, Status::Superseded);
}

// Teardown in the middle of a decode: the worker notices and leaves; the destructor waits
// for it (never kills it) and no result reaches the callback. A queued request is dropped.
TEST (SampleAssetManager, TeardownMidDecodeStopsTheWorkerPromptly)
{
    TempFolder root;
    writePcm16Wav (root / "long.wav", 2, 0, 48000.0, {}, 48000 * 60);

    juce::WaitableEvent decoding;
    std::atomic<int64_t> lastProgress{0};
    SampleAssetManager::Hooks hooks;
    hooks.decodeProgress = [&] (int64_t frames)
    {
        lastProgress.store (frames);
        decoding.signal();
        juce::Thread::sleep (20); // a slow disk
    };

    ResultLog log;
    auto manager = std::make_unique<SampleAssetManager> (root / "data", log.callback(), hooks);
    manager->enqueueRequest (freshLoad (1, root / "long.wav"));
    manager->enqueueRequest (freshLoad (2, root / "long.wav"));
    ASSERT_TRUE (decoding.wait (10000));
    const auto start = juce::Time::getMillisecondCounterHiRes();
    manager.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, orlune::test::wallClockLimit (2.0) * 1000.0);
    EXPECT_LT (lastProgress.load(), 48000 * 60) << "the decode stopped part-way";
    pumpMessagesFor (100);
    EXPECT_TRUE (log.results.empty());
    EXPECT_FALSE ((root / "data/Samples").exists());
}
