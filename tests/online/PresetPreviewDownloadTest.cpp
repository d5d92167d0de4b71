#include "online/PresetPreviewEngine.h"

#include "support/PreviewReply.h"
#include "support/PreviewWavBytes.h"
#include "support/ScriptedHttpServer.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace preview_download_test
{
using Engine = orlune::online::PresetPreviewEngine;
using Reply = orlune::test::ScriptedHttpServer::Reply;
using orlune::test::makePreviewWav;

// Tones of 1.0 s at 44.1 kHz, 440 Hz at half scale, encoded at a constant bit rate without
// a bit reservoir or an info frame: one mono, one stereo with the right channel silent.
juce::MemoryBlock fixture (const char* name)
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (juce::File (ORLUNE_TEST_DATA_DIR "/online").getChildFile (name).loadFileAsData (bytes)) << name;
    return bytes;
}

Reply audioReply (const juce::MemoryBlock& bytes, const juce::String& type = "audio/mpeg")
{
    return orlune::test::makePreviewReply (bytes, type);
}

Reply redirectTo (const juce::String& location)
{
    Reply reply;
    reply.status = 302;
    reply.contentType = {};
    if (location.isNotEmpty())
        reply.extraHeaders = "Location: " + location + "\r\n";
    return reply;
}

// An engine prepared at `rate` that may load previews from the local server.
struct LocalPreview
{
    orlune::test::ScriptedHttpServer server;
    Engine engine { juce::StringArray { "127.0.0.1" } };

    explicit LocalPreview (double rate = 48000.0) { engine.prepare (rate); }

    int state() const { return engine.previewSnapshot().state; }

    // Waits until the request is no longer loading.
    bool settle (int timeoutMs = 20000)
    {
        const auto end = std::chrono::steady_clock::now()
                         + std::chrono::milliseconds ((int) (timeoutMs * orlune::test::kWallClockScale));
        while (state() == Engine::Loading)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        return true;
    }

    // Mixes blocks of 512 samples into `played` until playback ends (at most `maxSamples`);
    // the samples the blocks held, at most 511 more than were played.
    int playToEnd (int maxSamples, juce::AudioBuffer<float>& played)
    {
        played.setSize (2, maxSamples);
        played.clear();
        int done = 0;
        while (engine.playing.load() && done + 512 <= maxSamples)
        {
            juce::AudioBuffer<float> block (played.getArrayOfWritePointers(), 2, done, 512);
            engine.mixInto (block);
            done += 512;
        }
        return done;
    }
};

double rms (const juce::AudioBuffer<float>& audio, int channel, int start, int count)
{
    return audio.getRMSLevel (channel, start, count);
}

// The MP3 previews load (1), play (2) and end (3) with every decoded sample; the loaded
// preview toggles and replays without another download, and after a stop it downloads again.
TEST (PresetPreviewDownload, AnMp3LoadsPlaysToItsEndAndReplaysWithoutADownload)
{
    struct Case
    {
        const char* file;
        bool rightSilent; // else both channels equal
    };
    for (const auto& c : { Case { "preview-tone-mono.mp3", false }, Case { "preview-tone-left.mp3", true } })
    {
        SCOPED_TRACE (c.file);
        LocalPreview rig;
        rig.server.setDefaultReply (audioReply (fixture (c.file)));
        const auto url = rig.server.urlFor ("/previews/tone.mp3");

        rig.engine.requestPreview (" " + url + " ");
        EXPECT_EQ (rig.state(), Engine::Loading);
        ASSERT_TRUE (rig.settle());
        ASSERT_EQ (rig.state(), Engine::Playing) << rig.engine.previewSnapshot().error;
        const auto requests = rig.server.getRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].target, "/previews/tone.mp3");
        EXPECT_EQ (requests[0].header ("Accept"), "audio/mpeg, audio/mp3");
        EXPECT_EQ (requests[0].header ("User-Agent"), "Orlune/preset-preview");

        // The decoder's length at 44.1 kHz, as many samples at 48 kHz.
        juce::AudioBuffer<float> played;
        const int samples = rig.playToEnd (96000, played);
        EXPECT_EQ (rig.state(), Engine::Stopped);
        EXPECT_GT (samples, 48000);
        EXPECT_LE (samples, 53000);
        EXPECT_GT (rms (played, 0, 10000, 20000), 0.1) << "a tone at half scale, at -6 dB";
        if (c.rightSilent)
            EXPECT_LT (rms (played, 1, 10000, 20000), 0.01);
        else
            for (int i = 0; i < 40000; i += 97)
                ASSERT_EQ (played.getSample (0, i), played.getSample (1, i)) << i;

        // Again: a replay from the start, no request; while it plays: a fade-out (3).
        rig.engine.requestPreview (url);
        EXPECT_EQ (rig.state(), Engine::Playing);
        EXPECT_EQ (rig.engine.playPosition.load(), 0);
        juce::AudioBuffer<float> block (2, 512);
        rig.engine.mixInto (block);
        rig.engine.requestPreview (url);
        EXPECT_EQ (rig.state(), Engine::Stopped);
        rig.engine.mixInto (block);
        EXPECT_FALSE (rig.engine.playing.load());
        rig.engine.requestPreview (url);
        EXPECT_EQ (rig.state(), Engine::Playing);
        EXPECT_EQ (rig.server.getRequestCount(), 1);

        // After a stop the same URL downloads again.
        rig.engine.stopPreview();
        EXPECT_EQ (rig.state(), Engine::Idle);
        rig.engine.requestPreview (url);
        EXPECT_EQ (rig.state(), Engine::Loading);
        ASSERT_TRUE (rig.settle());
        EXPECT_EQ (rig.state(), Engine::Playing);
        EXPECT_EQ (rig.server.getRequestCount(), 2);
    }
}

// A new URL while one downloads: the old download is cancelled and never publishes, and its
// late failure changes nothing.
TEST (PresetPreviewDownload, ANewUrlDuringADownloadSupersedesIt)
{
    const auto mp3 = fixture ("preview-tone-mono.mp3");
    auto stalled = audioReply (mp3);
    stalled.stallAfterBodyBytes = 1000;
    Reply lateFailure;
    lateFailure.status = 404;
    lateFailure.delayMs = 400;
    for (const auto& first : { stalled, lateFailure })
    {
        SCOPED_TRACE (first.status);
        LocalPreview rig;
        rig.server.queueReply (first);
        rig.server.queueReply (audioReply (mp3));

        rig.engine.requestPreview (rig.server.urlFor ("/old.mp3"));
        ASSERT_TRUE (rig.server.waitForRequests (1, 20000));
        const auto newUrl = rig.server.urlFor ("/new.mp3");
        rig.engine.requestPreview (newUrl);
        ASSERT_TRUE (rig.settle());
        std::this_thread::sleep_for (std::chrono::milliseconds (600));

        const auto snapshot = rig.engine.previewSnapshot();
        EXPECT_EQ (snapshot.state, Engine::Playing);
        EXPECT_EQ (snapshot.url, newUrl);
        EXPECT_TRUE (snapshot.error.isEmpty()) << snapshot.error;
        EXPECT_EQ (rig.server.getRequestCount(), 2);
    }
}

// At most three redirects are followed, each only to an approved host over https (or to the
// approved local server); a refused target is never opened.
TEST (PresetPreviewDownload, RedirectsAreFollowedThreeTimesOnlyToApprovedHosts)
{
    struct Case
    {
        const char* name;
        int redirects;            // to the local server before the last answer
        juce::String lastLocation; // the last redirect's target; empty: the preview itself
        const char* error;        // empty: it plays
        int requests;
    };
    const Case cases[] = {
        { "three redirects", 3, {}, "", 4 },
        { "a fourth", 4, {}, "Preview redirect refused: redirect limit exceeded.", 4 },
        { "to plain http elsewhere", 0, "http://example.org/x", "Preview redirect refused: target is not HTTPS.", 1 },
        { "without a location", 0, "-", "Preview redirect refused: target is not HTTPS.", 1 },
        { "a relative location", 0, "/hop", "Preview redirect refused: target is not HTTPS.", 1 },
        { "to another https host", 1, "https://other.test/x",
          "Preview redirect refused: target is not on an approved HTTPS host.", 2 },
        { "to an approved host in capitals", 0, "HTTPS://127.0.0.1/x",
          "Preview redirect refused: target is not on an approved HTTPS host.", 1 },
    };
    const auto mp3 = fixture ("preview-tone-mono.mp3");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalPreview rig;
        for (int hop = 1; hop <= c.redirects; ++hop)
            rig.server.queueReply (redirectTo (rig.server.urlFor ("/hop" + juce::String (hop))));
        if (c.lastLocation.isNotEmpty())
            rig.server.queueReply (redirectTo (c.lastLocation == "-" ? juce::String() : c.lastLocation));
        else
            rig.server.queueReply (audioReply (mp3));

        rig.engine.requestPreview (rig.server.urlFor ("/hop0"));
        ASSERT_TRUE (rig.settle());
        const auto snapshot = rig.engine.previewSnapshot();
        if (juce::String (c.error).isEmpty())
            EXPECT_EQ (snapshot.state, Engine::Playing) << snapshot.error;
        else
            EXPECT_EQ (snapshot.state, Engine::Failed);
        EXPECT_EQ (snapshot.error, c.error);
        EXPECT_EQ (rig.server.getRequestCount(), c.requests);
        const auto requests = rig.server.getRequests();
        if (! requests.empty())
        {
            EXPECT_EQ (requests.back().target, "/hop" + juce::String (c.requests - 1));
        }
    }
}

// The status, the declared length and the type are checked before the body is read, the
// body's length while it is read, then what it decodes to at the processor's rate.
TEST (PresetPreviewDownload, ResponsesAreCheckedBeforeTheyAreDecoded)
{
    constexpr std::int64_t limit = 20971520;
    // Exactly 20 MiB: a WAV far longer than a minute, which only the duration check refuses.
    const auto twentyMiB = makePreviewWav (8000, 1, (limit - 44) / 2);
    ASSERT_EQ ((std::int64_t) twentyMiB.getSize(), limit);
    auto overLimit = twentyMiB;
    overLimit.append ("x", 1);

    const auto mp3 = fixture ("preview-tone-mono.mp3");
    auto declaredTooLong = audioReply (overLimit);
    declaredTooLong.stallAfterBodyBytes = 1000; // reading on would wait for the stalled body
    auto undeclaredTooLong = audioReply (overLimit);
    undeclaredTooLong.sendContentLength = false;
    Reply notFound;
    notFound.status = 404;
    notFound.body = "missing";
    const auto threeChannels = audioReply (makePreviewWav (8000, 3, 8000));
    auto cutShort = audioReply (mp3);
    cutShort.closeAfterBodyBytes = (int64_t) mp3.getSize() / 2;

    struct Case
    {
        const char* name;
        Reply reply;
        double rate;
        const char* error; // empty: it plays
    };
    const Case cases[] = {
        { "exactly 20 MiB declared", audioReply (twentyMiB), 48000.0, "Preview exceeds the 60 second limit." },
        { "20 MiB and a byte declared", declaredTooLong, 48000.0, "Preview exceeds the 20 MiB limit." },
        { "20 MiB and a byte undeclared", undeclaredTooLong, 48000.0, "Preview exceeds the 20 MiB limit." },
        { "type in capitals with a parameter", audioReply (mp3, "Audio/MPEG; charset=x"), 48000.0, "" },
        { "audio/x-mp3", audioReply (mp3, "audio/x-mp3"), 48000.0, "" },
        { "no type", audioReply (mp3, {}), 48000.0, "Preview response is not MPEG audio." },
        { "another type", audioReply (mp3, "audio/ogg"), 48000.0, "Preview response is not MPEG audio." },
        { "HTTP 404", notFound, 48000.0, "Preview download failed (HTTP 404)." },
        { "an empty body", audioReply ({}), 48000.0, "Preview download was empty." },
        { "a body cut short", cutShort, 48000.0, "Preview download was interrupted before it was complete." },
        { "text sent as MPEG audio", audioReply (juce::MemoryBlock ("no audio here, only words\n", 26)), 48000.0,
          "Preview MP3 is malformed or unsupported." },
        { "three channels", threeChannels, 48000.0, "Preview MP3 is malformed or unsupported." },
        { "60.0 s", audioReply (makePreviewWav (8000, 1, 480000)), 48000.0, "" },
        { "60.01 s", audioReply (makePreviewWav (8000, 1, 480080)), 48000.0, "Preview exceeds the 60 second limit." },
        { "no samples", audioReply (makePreviewWav (8000, 1, 0)), 48000.0, "Preview exceeds the 60 second limit." },
        { "50 s at 192 kHz", audioReply (makePreviewWav (8000, 1, 400000)), 192000.0,
          "Decoded preview exceeds the memory limit." },
        { "50 s at 48 kHz", audioReply (makePreviewWav (8000, 1, 400000)), 48000.0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LocalPreview rig (c.rate);
        rig.server.queueReply (c.reply);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        rig.engine.requestPreview (rig.server.urlFor ("/preview.mp3"));
        ASSERT_TRUE (rig.settle());
        const auto snapshot = rig.engine.previewSnapshot();
        EXPECT_EQ (snapshot.error, c.error);
        EXPECT_EQ (snapshot.state, juce::String (c.error).isEmpty() ? Engine::Playing : Engine::Failed);
        EXPECT_EQ (rig.engine.playing.load(), juce::String (c.error).isEmpty());
        if (c.reply.stallAfterBodyBytes >= 0)
        {
            EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 3000.0 * orlune::test::kWallClockScale)
                << "refused without waiting for the body";
        }
    }

    // A 60 s preview decodes to 60 s at the processor's rate.
    LocalPreview rig (44100.0);
    rig.server.queueReply (audioReply (makePreviewWav (8000, 1, 480000)));
    rig.engine.requestPreview (rig.server.urlFor ("/preview.mp3"));
    ASSERT_TRUE (rig.settle());
    rig.engine.playPosition = 44100 * 30;
    EXPECT_NEAR (rig.engine.previewSnapshot().progress, 0.5, 1.0e-9);
}

TEST (PresetPreviewDownload, AnUnreachableServerIsAConnectionFailure)
{
    LocalPreview rig;
    rig.engine.requestPreview ("http://127.0.0.1:" + juce::String (orlune::test::ScriptedHttpServer::findClosedPort())
                               + "/a.mp3");
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.engine.previewSnapshot().error, "Preview connection failed.");
    EXPECT_EQ (rig.state(), Engine::Failed);
}
} // namespace preview_download_test
