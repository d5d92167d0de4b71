#include "online/PresetPreviewEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Engine = orlune::online::PresetPreviewEngine;

constexpr const char* kUrlA = "https://previews.test/a.mp3";
constexpr const char* kUrlB = "https://previews.test/b.mp3";
constexpr int kPreviewLength = 1000;

template <typename Predicate>
bool waitFor (Predicate done, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// A download job as the engine's own would end: it waits until the test releases it (at once
// when `gated` is off), then publishes a short preview or fails with `failure`.
struct FakeLoads
{
    bool gated = false;
    juce::String failure;
    juce::WaitableEvent release{true};
    std::atomic<int> started{0};
    std::atomic<int> published{0};
    std::atomic<int> ignored{0};

    struct Job final : Engine::LoadJob
    {
        Job (Engine& engine, std::uint64_t id, const juce::String& url, FakeLoads& owner)
            : Engine::LoadJob (engine, id, url)
            , loads (owner)
        {
        }

        JobStatus runJob() override
        {
            ++loads.started;
            while (loads.gated && !loads.release.wait (5))
                if (shouldExit())
                    return jobHasFinished;

            bool accepted = false;
            if (loads.failure.isNotEmpty())
            {
                accepted = fail (loads.failure);
            }
            else
            {
                auto preview = std::make_unique<Engine::Preview>();
                preview->audio.setSize (1, kPreviewLength);
                preview->audio.clear();
                accepted = publish (std::move (preview));
            }
            ++(accepted ? loads.published : loads.ignored);
            return jobHasFinished;
        }

        FakeLoads& loads;
    };

    void install (Engine& engine)
    {
        engine.setUrlAllowListForTesting ([] (const juce::URL& url)
                                          { return url.toString (false).startsWith ("https://previews.test/"); });
        engine.setLoadJobFactoryForTesting (
            [this] (Engine& owner, std::uint64_t id, const juce::String& url)
            { return std::make_unique<Job> (owner, id, url, *this); });
    }
};

// What the audio block does once it has faded a stopped preview out.
void audioBlockFinishesFade (Engine& engine)
{
    engine.fadeOutSamplesRemaining = 0;
    engine.fadingOut = false;
    engine.playing = false;
    engine.playPosition = 0;
}

TEST (PresetPreviewEngine, PressingTheLoadedPreviewTogglesItWithAFadeAndRestartsFromTheStart)
{
    FakeLoads loads;
    Engine engine;
    loads.install (engine);

    engine.requestPreview (kUrlA);
    ASSERT_TRUE (waitFor ([&] { return engine.previewSnapshot().state == Engine::Playing; }));
    EXPECT_TRUE (engine.playing.load());
    EXPECT_EQ (engine.playPosition.load(), 0);
    const auto id = engine.previewSnapshot().requestId;

    engine.playPosition = kPreviewLength / 4; // the audio block has played a quarter
    EXPECT_DOUBLE_EQ (engine.previewSnapshot().progress, 0.25);

    // Trailing and leading spaces name the same preview: a toggle, not a new download.
    engine.requestPreview (juce::String ("  ") + kUrlA + "  ");
    auto snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Stopped);
    EXPECT_EQ (snapshot.requestId, id);
    EXPECT_TRUE (engine.fadingOut.load());
    EXPECT_EQ (engine.fadeOutSamplesRemaining.load(), Engine::kFadeSamples);
    EXPECT_TRUE (engine.playing.load()) << "the audio block clears it once the fade is done";

    audioBlockFinishesFade (engine);
    engine.requestPreview (kUrlA);
    snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Playing);
    EXPECT_EQ (snapshot.requestId, id);
    EXPECT_EQ (snapshot.url, kUrlA);
    EXPECT_TRUE (engine.playing.load());
    EXPECT_FALSE (engine.fadingOut.load());
    EXPECT_EQ (engine.playPosition.load(), 0);
    EXPECT_EQ (loads.started.load(), 1);
}

TEST (PresetPreviewEngine, ARequestDuringLoadingSupersedesTheRunningDownload)
{
    FakeLoads loads;
    loads.gated = true;
    Engine engine;
    loads.install (engine);

    engine.requestPreview (kUrlA);
    EXPECT_EQ (engine.previewSnapshot().state, Engine::Loading);
    ASSERT_TRUE (waitFor ([&] { return loads.started.load() == 1; }));
    const auto first = engine.previewSnapshot().requestId;

    // The same URL again while it loads is a new request, not a toggle.
    engine.requestPreview (kUrlA);
    const auto second = engine.previewSnapshot().requestId;
    EXPECT_GT (second, first);
    EXPECT_EQ (engine.previewSnapshot().state, Engine::Loading);

    loads.release.signal();
    ASSERT_TRUE (waitFor ([&] { return loads.published.load() + loads.ignored.load() == 2; }));
    EXPECT_EQ (loads.ignored.load(), 1) << "the superseded download publishes nothing";
    EXPECT_EQ (loads.published.load(), 1);
    const auto snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Playing);
    EXPECT_EQ (snapshot.requestId, second);
}

TEST (PresetPreviewEngine, FailuresReportTheirTextAndStopPlaying)
{
    struct Case
    {
        const char* name;
        const char* url;
        const char* jobFailure; // empty: the job would succeed
        const char* error;
        int jobsStarted;
    };
    const Case cases[] = {
        {"off the allow-list", "https://elsewhere.test/a.mp3", "", Engine::kNotAllowedError, 0},
        {"the download fails", kUrlB, "Preview download failed.", "Preview download failed.", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeLoads loads;
        Engine engine;
        loads.install (engine);

        engine.requestPreview (kUrlA);
        ASSERT_TRUE (waitFor ([&] { return engine.previewSnapshot().state == Engine::Playing; }));

        loads.failure = c.jobFailure;
        engine.requestPreview (c.url);
        EXPECT_TRUE (engine.fadingOut.load()) << "the old preview fades out";
        ASSERT_TRUE (waitFor ([&] { return engine.previewSnapshot().state == Engine::Failed; }));
        const auto snapshot = engine.previewSnapshot();
        EXPECT_EQ (snapshot.error, c.error);
        EXPECT_EQ (snapshot.url, juce::String (c.url).trim());
        EXPECT_EQ (loads.started.load(), 1 + c.jobsStarted);
    }
}

TEST (PresetPreviewEngine, WithoutTheTestSeamsNoUrlIsAllowedAndNoDownloadStarts)
{
    Engine engine;
    EXPECT_FALSE (engine.isAllowedUrl (juce::URL (kUrlA)));
    engine.requestPreview (kUrlA);
    const auto snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Failed);
    EXPECT_EQ (snapshot.error, Engine::kNotAllowedError);
    EXPECT_FALSE (engine.playing.load());
}

TEST (PresetPreviewEngine, StopClearsEverythingAndALateDownloadPublishesNothing)
{
    FakeLoads loads;
    Engine engine;
    loads.install (engine);

    engine.requestPreview ("https://elsewhere.test/x.mp3");
    ASSERT_EQ (engine.previewSnapshot().state, Engine::Failed);

    loads.gated = true;
    engine.requestPreview (kUrlA);
    ASSERT_TRUE (waitFor ([&] { return loads.started.load() == 1; }));
    const auto before = engine.previewSnapshot().requestId;

    engine.stopPreview();
    auto snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Idle);
    EXPECT_GT (snapshot.requestId, before);
    EXPECT_TRUE (snapshot.url.isEmpty());
    EXPECT_TRUE (snapshot.error.isEmpty());
    EXPECT_EQ (snapshot.progress, 0.0);

    loads.release.signal();
    ASSERT_TRUE (waitFor ([&] { return loads.ignored.load() == 1; }));
    snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Idle);
    EXPECT_FALSE (engine.playing.load());
    EXPECT_EQ (snapshot.progress, 0.0);
}

// Requests, stops and snapshots on one thread while downloads publish on the pool and an
// audio block reads the atomics: run under ThreadSanitizer (`make test-tsan`).
TEST (PresetPreviewEngine, RequestsStopsAndSnapshotsRaceNothingWithRunningDownloads)
{
    FakeLoads loads;
    Engine engine;
    loads.install (engine);

    std::atomic<bool> running{true};
    std::thread audio (
        [&]
        {
            std::int64_t sink = 0;
            while (running.load())
            {
                if (engine.playing.load() && !engine.fadingOut.load())
                    sink += engine.playPosition.fetch_add (64);
                else if (engine.fadingOut.load())
                    audioBlockFinishesFade (engine);
                std::this_thread::yield();
            }
            EXPECT_GE (sink, 0);
        });

    for (int i = 0; i < 300; ++i)
    {
        switch (i % 5)
        {
        case 0:
        case 1:
            engine.requestPreview (i % 3 == 0 ? kUrlA : kUrlB);
            break;
        case 2:
            engine.stopPreview();
            break;
        default:
        {
            const auto snapshot = engine.previewSnapshot();
            EXPECT_GE (snapshot.state, Engine::Idle);
            EXPECT_LE (snapshot.state, Engine::Failed);
            EXPECT_GE (snapshot.progress, 0.0);
            EXPECT_LE (snapshot.progress, 1.0);
            break;
        }
        }
        if (i % 7 == 0)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    engine.stopPreview();
    engine.requestPreview (kUrlA);
    EXPECT_TRUE (waitFor ([&] { return engine.previewSnapshot().state == Engine::Playing; }));
    running = false;
    audio.join();
}
} // namespace
