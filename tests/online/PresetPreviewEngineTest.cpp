/*
 * Drives the preview engine without a network: fake load jobs on its pool publish constant
 * samples, or a failure text, and the tests then read the engine's snapshots and the samples it
 * mixes. A request is checked against the approved hosts, moves to Loading with a new request id,
 * and reaches Playing or Failed when its job reports back. Playback advances only when a block is
 * mixed, so most tests act as the audio thread themselves and can predict single samples. The last
 * two tests run a real audio thread against requests and publishing jobs. Positions, levels and
 * ids are read straight from the engine, so changes to its fade length, gain or state order show
 * up here.
 */
#include "online/PresetPreviewEngine.h"

#include "support/FakePreviewLoads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace preview_engine_test
{
using Engine = orlune::online::PresetPreviewEngine;
using orlune::test::FakePreviewLoads;

constexpr const char* kUrlA = "https://previews.test/a.mp3";
constexpr const char* kUrlB = "https://previews.test/b.mp3";
// Long enough for a flat stretch between the two 128-sample fades, samples 128 to 872, and
// divisible by four, so a quarter played is exactly 250 samples.
constexpr int kPreviewLength = 1000;
// The fakes publish 1.0 on the left channel, so a left sample outside the fades equals the gain
// itself, about 0.5012.
constexpr float kLevel = Engine::kPreviewGain;

// Polls every millisecond, because jobs finish on another thread. The predicate is tested before
// the deadline, so it runs at least once, and a timeout returns false instead of failing the test,
// which leaves the verdict to the caller.
template <typename Predicate>
bool waitFor (Predicate done, int timeoutMs = 60000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// `count` samples the engine mixes into silent blocks of `block` samples in `channels`
// channels, one block after the other.
juce::AudioBuffer<float> mixBlocks (Engine& engine, int count, int block = 64, int channels = 2)
{
    juce::AudioBuffer<float> out (channels, count);
    out.clear();
    juce::AudioBuffer<float> part (channels, block);
    for (int start = 0; start < count; start += block)
    {
        // The last block may be shorter: 1200 samples in blocks of 96 give twelve full blocks and
        // one of 48.
        const int length = std::min (block, count - start);
        part.setSize (channels, length, false, false, true);
        // The engine adds to what the block holds, so without clearing, the previous block's
        // samples would be counted again.
        part.clear();
        engine.mixInto (part);
        for (int channel = 0; channel < channels; ++channel)
            out.copyFrom (channel, start, part, channel, 0, length);
    }
    return out;
}

// An engine prepared at 48 kHz with fake loads that publish `length` samples of 1.0.
struct PlayingEngine
{
    // Declared before the engine so that it is destroyed after it: the engine's jobs work on these
    // loads.
    FakePreviewLoads loads;
    Engine engine;

    // Length and channels are set before any request can start a job that reads them.
    explicit PlayingEngine (int length = kPreviewLength, int channels = 2)
    {
        loads.length = length;
        loads.channels = channels;
        loads.install (engine);
        engine.prepare (48000.0);
    }

    // Returns true once the preview is published. No block has been mixed by then unless a test
    // runs its own audio thread, so the play position is still 0.
    bool start (const char* url = kUrlA)
    {
        engine.requestPreview (url);
        return waitFor ([this] { return engine.previewSnapshot().state == Engine::Playing; });
    }
};

TEST (PresetPreviewEngine, PreviewAddressesMustBeHttpsOnAnApprovedHost)
{
    const juce::StringArray community { "community.test", "www.community.test" };
    const juce::StringArray loopback { "127.0.0.1" };
    struct Case
    {
        const char* url;
        // A reference, yet the temporary list in the localhost row stays valid: brace
        // initialisation of the aggregate extends its life to that of the array.
        const juce::StringArray& hosts;
        bool allowed;
    };
    // The host must equal a list entry apart from its case, and a port, path or query does not
    // matter. A subdomain, a longer name that merely begins with an approved host, user info
    // before the host, or a scheme in capitals is refused. The localhost row shows that being
    // listed is not enough for plain http, which needs the address literal.
    const Case cases[] = {
        { "https://community.test/a.mp3", community, true },
        { "https://www.community.test/previews/a.mp3?x=1", community, true },
        { "https://community.test:8443/a.mp3", community, true },
        { "https://Community.TEST/a.mp3", community, true },
        { "https://community.test", community, true },
        { "HTTPS://community.test/a.mp3", community, false },
        { "https://u@community.test/a.mp3", community, false },
        { "https://other.test/a.mp3", community, false },
        { "https://community.test.other.test/a.mp3", community, false },
        { "https://sub.community.test/a.mp3", community, false },
        { "http://community.test/a.mp3", community, false },
        { "ftp://community.test/a.mp3", community, false },
        { "community.test/a.mp3", community, false },
        { "", community, false },
        // Plain http only to an approved loopback literal (a local test server).
        { "http://127.0.0.1:8080/a.mp3", loopback, true },
        { "https://127.0.0.1/a.mp3", loopback, true },
        { "http://127.0.0.1/a.mp3", community, false },
        { "http://localhost/a.mp3", juce::StringArray { "localhost" }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Engine::isAllowedUrl (c.url, c.hosts), c.allowed) << c.url;

    // The engine applies its own hosts; a refused request fails at once, without a job.
    FakePreviewLoads loads;
    // The job factory is set by hand below, so the hosts remain the ones passed to the
    // constructor.
    Engine engine (community);
    engine.setLoadJobFactoryForTesting ([&loads] (Engine& owner, std::uint64_t id, const juce::String& url)
                                        { return std::make_unique<FakePreviewLoads::Job> (owner, id, url, loads); });
    EXPECT_TRUE (engine.isAllowedUrl (juce::URL ("https://community.test:8443/a.mp3")));
    for (const char* refused : { "HTTPS://community.test/a.mp3", "https://u@community.test/a.mp3", "https://other.test/a.mp3" })
    {
        // The refusal happens inside the call, so the snapshot can be read without waiting. The
        // literal 4 pins the value of Engine::Failed.
        engine.requestPreview (refused);
        const auto snapshot = engine.previewSnapshot();
        EXPECT_EQ (snapshot.state, 4) << refused;
        EXPECT_EQ (snapshot.error, "Preview URL is not on an approved HTTPS host.") << refused;
    }
    // Surrounding spaces are trimmed before the check. This is the only request that may start a
    // job, so a count of 1 also proves that the three refusals started none.
    engine.requestPreview (" https://www.community.test/a.mp3 ");
    EXPECT_TRUE (waitFor ([&] { return engine.previewSnapshot().state == Engine::Playing; }));
    EXPECT_EQ (loads.started.load(), 1);

    // Replacing the list takes effect at once, and an empty list allows nothing.
    engine.setApprovedHosts ({});
    EXPECT_FALSE (engine.isAllowedUrl (juce::URL ("https://community.test/a.mp3")));
}

// A constant 1.0 plays at -6 dB, rising over its first 128 samples and falling over its
// last 128; the second channel plays its own samples.
TEST (PresetPreviewEngine, APreviewMixesInAtMinusSixDecibelsWithFadesAtBothEnds)
{
    constexpr int length = 1000;
    PlayingEngine rig (length);
    ASSERT_TRUE (rig.start());

    // Blocks of 96 do not line up with the 128-sample fades or with the end at 1000, so both fades
    // cross block borders and playback ends inside a block.
    const auto out = mixBlocks (rig.engine, length + 200, 96);
    const auto* left = out.getReadPointer (0);
    EXPECT_EQ (left[0], 0.0f);
    // The fade-in gain is i / 128: sample 64 gets 0.5 of 0.5011872, which is 0.2505936.
    EXPECT_NEAR (left[64], 0.2505936f, 1.0e-6f);
    // Both limits are at full level: the fade-out gain is (length - i) / 128, which is still 1 at
    // sample 872.
    for (int i = 128; i <= length - 128; ++i)
        ASSERT_NEAR (left[i], kLevel, 1.0e-6f) << i;
    EXPECT_NEAR (left[length - 64], kLevel * 0.5f, 1.0e-6f);
    // The last sample has a gain of 1 / 128, not 0; silence starts with the sample after it.
    EXPECT_NEAR (left[length - 1], kLevel / 128.0f, 1.0e-7f);
    for (int i = length; i < length + 200; ++i)
        ASSERT_EQ (left[i], 0.0f) << "playback never loops";
    // The fake's second channel holds 0.5, so a copy of the left channel would be twice as loud
    // here.
    EXPECT_NEAR (out.getSample (1, 500), kLevel * 0.5f, 1.0e-6f);

    EXPECT_FALSE (rig.engine.playing.load());
    const auto snapshot = rig.engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Stopped);
    // A preview that has ended reports progress 0, not 1.
    EXPECT_EQ (snapshot.progress, 0.0);
}

// A mono preview plays on both output channels, a one-channel output gets the left channel,
// and channels past the second get nothing; a block without channels still plays on.
TEST (PresetPreviewEngine, ThePreviewFollowsTheOutputsChannels)
{
    struct Case
    {
        int sourceChannels;
        int outputChannels;
        float left, right; // the level each of the first two outputs gets, 0 for none
    };
    // The fakes' left channel holds 1.0 and their right 0.5. A mono source therefore shows as 1.0
    // on both outputs, while 2 to 1 drops the right channel instead of averaging to 0.75.
    const Case cases[] = {
        { 2, 2, 1.0f, 0.5f },
        { 1, 2, 1.0f, 1.0f },
        { 2, 1, 1.0f, 0.0f },
        { 2, 3, 1.0f, 0.5f },
        { 1, 4, 1.0f, 1.0f },
        { 2, 0, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sourceChannels) + " -> " + juce::String (c.outputChannels));
        PlayingEngine rig (kPreviewLength, c.sourceChannels);
        ASSERT_TRUE (rig.start());

        juce::AudioBuffer<float> out (c.outputChannels, 256);
        // A non-zero background shows that the engine adds to the block rather than overwriting
        // it, and that channels past the second stay as they were.
        for (int channel = 0; channel < c.outputChannels; ++channel)
            juce::FloatVectorOperations::fill (out.getWritePointer (channel), 0.25f, 256);
        rig.engine.mixInto (out);

        // The position moves by the block's length even when the block has no channels.
        EXPECT_EQ (rig.engine.playPosition.load(), 256);
        const float expected[] = { c.left, c.right };
        for (int channel = 0; channel < c.outputChannels; ++channel)
        {
            const float level = channel < 2 ? expected[channel] : 0.0f;
            // Sample 200 lies past the fade-in and far from the fade-out. With a level of 0.5 the
            // sum is 0.25 + 0.5 * 0.5012, about 0.5006.
            EXPECT_NEAR (out.getSample (channel, 200), 0.25f + level * kLevel, 1.0e-6f) << channel;
        }
    }
}

// Unprepared, released, or given a block without samples, the engine mixes nothing and keeps
// its place.
TEST (PresetPreviewEngine, NothingMixesOutsidePreparationOrIntoAnEmptyBlock)
{
    PlayingEngine rig;
    ASSERT_TRUE (rig.start());

    juce::AudioBuffer<float> empty (2, 0);
    rig.engine.mixInto (empty);
    EXPECT_TRUE (rig.engine.playing.load());
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Playing);

    // The flag is cleared directly, not through release(), because release() would also drop the
    // preview and there would be no place left to keep.
    rig.engine.prepared = false;
    EXPECT_EQ (mixBlocks (rig.engine, 256).getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (rig.engine.playPosition.load(), 0);

    rig.engine.prepared = true;
    EXPECT_GT (mixBlocks (rig.engine, 256).getMagnitude (0, 256), 0.0f);
    // Unlike a stop, a release ends playback at once, without a fade: the next block is already
    // silent.
    rig.engine.release();
    EXPECT_FALSE (rig.engine.playing.load());
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Idle);
    EXPECT_EQ (mixBlocks (rig.engine, 256).getMagnitude (0, 256), 0.0f);
}

TEST (PresetPreviewEngine, PressingTheLoadedPreviewTogglesItWithAFadeAndRestartsFromTheStart)
{
    PlayingEngine rig;
    auto& engine = rig.engine;
    ASSERT_TRUE (rig.start());
    EXPECT_TRUE (engine.playing.load());
    EXPECT_EQ (engine.playPosition.load(), 0);
    // Kept to show that toggles and replays stay within the same request; only a new load or a
    // stop moves the id on.
    const auto id = engine.previewSnapshot().requestId;

    mixBlocks (engine, kPreviewLength / 4, 50); // a quarter played
    EXPECT_DOUBLE_EQ (engine.previewSnapshot().progress, 0.25);

    // Trailing and leading spaces name the same preview: a toggle, not a new download.
    engine.requestPreview (juce::String ("  ") + kUrlA + "  ");
    // The state reads Stopped as soon as the button is pressed, while the playing flag stays up
    // until the mixed blocks have finished the fade. The two must not be treated as the same
    // thing.
    auto snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Stopped);
    EXPECT_EQ (snapshot.requestId, id);
    EXPECT_TRUE (engine.playing.load()) << "the audio block ends it once the fade is done";

    // The next 128 samples fall from the playing level to silence, then playback ends.
    const auto fade = mixBlocks (engine, 256, 64);
    // The fade starts at sample 250, where the level is full, and is over by 378, long before the
    // preview's own fade-out at 872. Its gain is therefore (128 - i) / 128 alone.
    const auto* left = fade.getReadPointer (0);
    EXPECT_NEAR (left[0], kLevel, 1.0e-6f);
    EXPECT_NEAR (left[64], kLevel * 0.5f, 1.0e-6f);
    EXPECT_NEAR (left[127], kLevel / 128.0f, 1.0e-7f);
    for (int i = 1; i < 128; ++i)
        ASSERT_LT (left[i], left[i - 1]) << i;
    for (int i = 128; i < 256; ++i)
        ASSERT_EQ (left[i], 0.0f) << i;
    EXPECT_FALSE (engine.playing.load());
    // A flag left set here would turn the next replay into a fade-out.
    EXPECT_FALSE (engine.fadingOut.load());
    EXPECT_EQ (engine.previewSnapshot().state, Engine::Stopped);

    // The next press replays from sample 0 with its fade-in.
    engine.requestPreview (kUrlA);
    snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Playing);
    EXPECT_EQ (snapshot.requestId, id);
    EXPECT_EQ (snapshot.url, kUrlA);
    const auto replay = mixBlocks (engine, 200);
    EXPECT_EQ (replay.getSample (0, 0), 0.0f);
    EXPECT_NEAR (replay.getSample (0, 64), 0.2505936f, 1.0e-6f);
    EXPECT_NEAR (replay.getSample (0, 150), kLevel, 1.0e-6f);
    // Still one job: the replay used the buffer already loaded.
    EXPECT_EQ (rig.loads.started.load(), 1);

    // A stop fades out too, and forgets the preview.
    engine.stopPreview();
    // The replay had reached sample 200, past its fade-in, so the stop also fades from full level.
    // The state is Idle rather than Stopped because no preview is kept to replay.
    const auto stopped = mixBlocks (engine, 256);
    EXPECT_NEAR (stopped.getSample (0, 64), kLevel * 0.5f, 1.0e-6f);
    EXPECT_EQ (stopped.getMagnitude (0, 128, 128), 0.0f);
    EXPECT_EQ (engine.previewSnapshot().state, Engine::Idle);
}

// A toggle whose fade is still running when the preview ends leaves nothing pending: the next
// press replays the whole preview.
TEST (PresetPreviewEngine, AFadeCutShortByTheEndLeavesNothingPending)
{
    // With 250 of 300 samples played, only 50 remain for a fade that needs 128, so the preview's
    // end comes first.
    PlayingEngine rig (300);
    ASSERT_TRUE (rig.start());
    mixBlocks (rig.engine, 250);
    rig.engine.requestPreview (kUrlA);
    mixBlocks (rig.engine, 100);
    EXPECT_FALSE (rig.engine.playing.load());
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Stopped);

    rig.engine.requestPreview (kUrlA);
    const auto replay = mixBlocks (rig.engine, 300);
    // Sample 150 lies between the end of the fade-in at 128 and the start of the fade-out at 172,
    // so it is at full level unless the old fade is still pending.
    EXPECT_NEAR (replay.getSample (0, 150), kLevel, 1.0e-6f);
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Stopped);
    EXPECT_EQ (rig.loads.started.load(), 1);
}

// The old request's late result, a preview or a failure, changes nothing.
TEST (PresetPreviewEngine, ARequestDuringLoadingSupersedesTheRunningDownload)
{
    for (const bool oldFails : { false, true })
    {
        SCOPED_TRACE (oldFails ? "the old download fails" : "the old download publishes");
        FakePreviewLoads loads;
        // The gate holds each job back until the release below, which keeps the first request in
        // Loading while the second arrives.
        loads.gated = true;
        if (oldFails)
        {
            loads.failure = "Preview download failed (HTTP 500).";
            // Limits the failure to the first URL, so in this pass the second request has to use
            // the other URL to succeed.
            loads.failingUrl = kUrlA;
        }
        Engine engine;
        loads.install (engine);

        engine.requestPreview (kUrlA);
        EXPECT_EQ (engine.previewSnapshot().state, Engine::Loading);
        // Waits until the first job is really running; otherwise the test might supersede one that
        // is merely queued.
        ASSERT_TRUE (waitFor ([&] { return loads.started.load() == 1; }));
        const auto first = engine.previewSnapshot().requestId;

        // The same URL again while it loads is a new request, not a toggle; so is another URL.
        engine.requestPreview (oldFails ? kUrlB : kUrlA);
        const auto second = engine.previewSnapshot().requestId;
        EXPECT_GT (second, first);
        EXPECT_EQ (engine.previewSnapshot().state, Engine::Loading);

        loads.release.signal();
        // Both jobs must have reported before the snapshot is read, or the checks could pass
        // simply because the old result had not arrived yet.
        ASSERT_TRUE (waitFor ([&] { return loads.published.load() + loads.ignored.load() == 2; }));
        EXPECT_EQ (loads.ignored.load(), 1) << "the superseded download changes nothing";
        EXPECT_EQ (loads.published.load(), 1);
        const auto snapshot = engine.previewSnapshot();
        EXPECT_EQ (snapshot.state, Engine::Playing);
        EXPECT_EQ (snapshot.requestId, second);
        EXPECT_EQ (snapshot.url, oldFails ? kUrlB : kUrlA);
        EXPECT_TRUE (snapshot.error.isEmpty()) << snapshot.error;
    }
}

TEST (PresetPreviewEngine, FailuresReportTheirTextAndStopPlaying)
{
    struct Case
    {
        const char* name;
        const char* url;
        const char* jobFailure; // empty: the job would succeed
        const char* error;
        // Jobs started in addition to the one for the first preview.
        int jobsStarted;
    };
    const Case cases[] = {
        { "off the allow-list", "https://elsewhere.test/a.mp3", "", Engine::kNotAllowedError, 0 },
        { "the download fails", kUrlB, "Preview download failed.", "Preview download failed.", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakePreviewLoads loads;
        Engine engine;
        loads.install (engine);

        engine.requestPreview (kUrlA);
        ASSERT_TRUE (waitFor ([&] { return engine.previewSnapshot().state == Engine::Playing; }));

        // Set only once the first preview plays, so that the first load can succeed.
        loads.failure = c.jobFailure;
        engine.requestPreview (c.url);
        // No block is mixed in this test, so nothing can finish the fade and clear the flag before
        // it is read.
        EXPECT_TRUE (engine.fadingOut.load()) << "the old preview fades out";
        // A refused address has failed by now, but a failed download is reported from the pool, so
        // the wait covers both cases.
        ASSERT_TRUE (waitFor ([&] { return engine.previewSnapshot().state == Engine::Failed; }));
        const auto snapshot = engine.previewSnapshot();
        EXPECT_EQ (snapshot.error, c.error);
        EXPECT_EQ (snapshot.url, juce::String (c.url).trim());
        EXPECT_EQ (loads.started.load(), 1 + c.jobsStarted);
    }
}

// An engine built without a host list refuses by default, and does so within the call itself.
TEST (PresetPreviewEngine, WithoutApprovedHostsNoUrlIsAllowedAndNoDownloadStarts)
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
    FakePreviewLoads loads;
    Engine engine;
    loads.install (engine);

    // Leaves an error text behind first, so the test passes through a failure before the stop has
    // to show an empty error.
    engine.requestPreview ("https://elsewhere.test/x.mp3");
    ASSERT_EQ (engine.previewSnapshot().state, Engine::Failed);

    loads.gated = true;
    engine.requestPreview (kUrlA);
    ASSERT_TRUE (waitFor ([&] { return loads.started.load() == 1; }));
    const auto before = engine.previewSnapshot().requestId;

    engine.stopPreview();
    auto snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Idle);
    // The stop itself takes a new id, so the job still running carries an outdated one and its
    // result is ignored.
    EXPECT_GT (snapshot.requestId, before);
    EXPECT_TRUE (snapshot.url.isEmpty());
    EXPECT_TRUE (snapshot.error.isEmpty());
    EXPECT_EQ (snapshot.progress, 0.0);

    loads.release.signal();
    // Without this wait, Idle would prove nothing: the download might not have tried to publish
    // yet.
    ASSERT_TRUE (waitFor ([&] { return loads.ignored.load() == 1; }));
    snapshot = engine.previewSnapshot();
    EXPECT_EQ (snapshot.state, Engine::Idle);
    EXPECT_FALSE (engine.playing.load());
    EXPECT_EQ (snapshot.progress, 0.0);
}

// A change of the processor's rate by more than half a hertz stops the preview at once; a
// smaller one keeps it.
TEST (PresetPreviewEngine, ARealRateChangeStopsThePreviewAtOnce)
{
    // One second of audio, so the 768 samples mixed before the real rate change stay far from its
    // end.
    PlayingEngine rig (48000);
    ASSERT_TRUE (rig.start());
    mixBlocks (rig.engine, 512);

    rig.engine.prepare (48000.4);
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Playing);
    // Above 0.4 means close to the full 0.5012: the preview is still playing, not fading or
    // stopped.
    EXPECT_GT (mixBlocks (rig.engine, 256).getMagnitude (0, 256), 0.4f);

    // The samples were decoded for the old rate and would play at the wrong speed and pitch, so
    // they are dropped without a fade.
    rig.engine.prepare (48001.4);
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Idle);
    EXPECT_FALSE (rig.engine.playing.load());
    EXPECT_EQ (mixBlocks (rig.engine, 256).getMagnitude (0, 256), 0.0f);
    EXPECT_DOUBLE_EQ (rig.engine.sampleRate.load(), 48001.4);

    // The rate is limited to 8000 to 192000 Hz: 4000 becomes 8000, and 384000 becomes 192000.
    rig.engine.prepare (4000.0);
    EXPECT_EQ (rig.engine.sampleRate.load(), 8000.0);
    rig.engine.prepare (384000.0);
    EXPECT_EQ (rig.engine.sampleRate.load(), 192000.0);
}

// Requests, stops and snapshots on one thread while downloads publish on the pool and an
// audio thread mixes blocks: run under ThreadSanitizer (`make test-tsan`).
TEST (PresetPreviewEngine, RequestsStopsAndSnapshotsRaceNothingWithRunningDownloads)
{
    PlayingEngine rig;
    auto& engine = rig.engine;

    std::atomic<bool> running { true };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> block (2, 64);
            while (running.load())
            {
                block.clear();
                engine.mixInto (block);
                std::this_thread::yield();
            }
        });

    // Of every five steps, two request, one stops and two take snapshots. Steps 10 and 11 both ask
    // for the second URL, so the later one toggles the preview or supersedes its load, depending
    // on whether the first has been published.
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
                // Progress must stay within 0 to 1 even when a snapshot falls between a publish, a
                // mixed block and a stop.
                EXPECT_GE (snapshot.progress, 0.0);
                EXPECT_LE (snapshot.progress, 1.0);
                break;
            }
        }
        // Short pauses let some downloads finish, so that publishing is exercised as well as
        // superseding.
        if (i % 7 == 0)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    engine.stopPreview();
    engine.requestPreview (kUrlA);
    // Any state but Loading will do, since the audio thread may already have played the 1000
    // samples to their end. This must not become an ASSERT: returning before the join would
    // destroy a running std::thread, which terminates the program.
    EXPECT_TRUE (waitFor ([&] { return engine.previewSnapshot().state != Engine::Loading; }));
    running = false;
    audio.join();
}

// New previews publish again and again while an audio thread mixes blocks: a replaced buffer
// is freed only once no block reads it, so nothing the audio thread reads was freed (run
// under AddressSanitizer and ThreadSanitizer: `make test-asan`, `make test-tsan`) and every
// mixed sample is a faded share of the published level.
TEST (PresetPreviewEngine, ABufferIsNeverFreedWhileTheAudioBlockReadsIt)
{
    // At 4096 samples a preview spans 32 blocks of 128, so a new one often replaces it in the
    // middle of playback.
    PlayingEngine rig (4096);
    auto& engine = rig.engine;

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<int> bad { 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> block (2, 128);
            while (running.load())
            {
                block.clear();
                engine.mixInto (block);
                for (int i = 0; i < 128; ++i)
                {
                    const auto sample = block.getSample (0, i);
                    // The published left samples are 1.0 and the fades only scale them down, so
                    // each result lies between 0 and the gain, with a little room for rounding.
                    // The separate finite test is needed because a NaN passes both comparisons.
                    if (! std::isfinite (sample) || sample < 0.0f || sample > kLevel * 1.0001f)
                        ++bad;
                }
                ++blocks;
            }
        });

    for (int i = 0; i < 400; ++i)
    {
        // Read before the request: a fast job could otherwise publish before the count was taken,
        // and the wait would run to its limit.
        const int published = rig.loads.published.load();
        // The URLs alternate so that each press loads a new buffer; the same URL again would only
        // toggle the one already loaded.
        engine.requestPreview (i % 2 == 0 ? kUrlA : kUrlB);
        // A timeout is tolerated: the next request supersedes the slow load, and the final check
        // asks for only 300 of the 400 publishes.
        waitFor ([&] { return rig.loads.published.load() > published; }, 2000);
    }
    running = false;
    audio.join();

    EXPECT_EQ (bad.load(), 0);
    // Shows that the audio thread did mix; with no blocks, a count of zero bad samples would mean
    // nothing.
    EXPECT_GT (blocks.load(), 0);
    EXPECT_GE (rig.loads.published.load(), 300);
}
} // namespace preview_engine_test
