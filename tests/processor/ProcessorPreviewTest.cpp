#include "online/PresetPreviewEngine.h"
#include "processor/ProcessorTestSupport.h"
#include "support/FakePreviewLoads.h"
#include "support/PreviewReply.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace processor_preview_test
{
using Engine = orlune::online::PresetPreviewEngine;
using orlune::test::FakePreviewLoads;
using orlune::test::setRaw;

constexpr const char* kUrl = "https://previews.test/a.mp3";

bool waitForState (Engine& engine, int state)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (engine.previewSnapshot().state != state)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// A processor prepared at 48 kHz whose preview engine plays a second of constant 1.0 (left)
// and 0.5 (right) from fake loads; no note sounds, so the output is the preview alone.
struct PreviewingProcessor
{
    FakePreviewLoads loads;
    MirewhelpAudioProcessor processor;
    Engine& engine = processor.getPresetPreviewEngine();

    PreviewingProcessor()
    {
        loads.length = 48000;
        loads.install (engine);
        processor.prepareToPlay (48000.0, 256);
    }

    bool start()
    {
        engine.requestPreview (kUrl);
        return waitForState (engine, Engine::Playing);
    }

    juce::AudioBuffer<float> block (int samples = 256)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return buffer;
    }
};

// The preview joins the output after the synth and the rack and before the master level,
// which scales it with the sound.
TEST (ProcessorPreview, ThePreviewPlaysUnderTheMasterLevel)
{
    for (const float db : { 0.0f, -6.0f, 6.0f, -48.0f })
    {
        SCOPED_TRACE (db);
        PreviewingProcessor rig;
        setRaw (rig.processor, "MASTER_LEVEL", db);
        ASSERT_TRUE (rig.start());
        rig.block(); // past the fade-in
        const auto out = rig.block();
        const auto gain = std::pow (10.0f, db / 20.0f);
        EXPECT_NEAR (out.getSample (0, 100), Engine::kPreviewGain * gain, 1.0e-5f);
        EXPECT_NEAR (out.getSample (1, 100), 0.5f * Engine::kPreviewGain * gain, 1.0e-5f);
    }
}

// Preparing again at a rate within half a hertz keeps the preview; a real rate change and a
// release stop it at once.
TEST (ProcessorPreview, ARateChangeOrAReleaseSilencesThePreview)
{
    struct Case
    {
        const char* name;
        double rate; // 0: release
        bool keeps;
    };
    for (const auto& c : { Case { "0.4 Hz", 48000.4, true }, Case { "1 Hz", 48001.0, false }, Case { "release", 0.0, false } })
    {
        SCOPED_TRACE (c.name);
        PreviewingProcessor rig;
        ASSERT_TRUE (rig.start());
        rig.block();
        if (c.rate > 0.0)
            rig.processor.prepareToPlay (c.rate, 256);
        else
            rig.processor.releaseResources();

        EXPECT_EQ (rig.engine.previewSnapshot().state, c.keeps ? Engine::Playing : Engine::Idle);
        if (c.rate == 0.0)
            rig.processor.prepareToPlay (48000.0, 256);
        EXPECT_EQ (rig.block().getMagnitude (0, 0, 256) > 0.1f, c.keeps);
    }
}

// Deleting the processor while a preview download stalls cancels the download and returns
// promptly; no thread is killed.
TEST (ProcessorPreview, DeletingTheProcessorDuringAStalledDownloadIsPrompt)
{
    struct CapturingLogger final : juce::Logger
    {
        juce::StringArray lines;
        std::mutex lock;
        void logMessage (const juce::String& message) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            lines.add (message);
        }
    } logger;
    juce::Logger::setCurrentLogger (&logger);

    orlune::test::ScriptedHttpServer server;
    juce::MemoryBlock silence (100'000, true);
    auto stalled = orlune::test::makePreviewReply (silence);
    stalled.stallAfterBodyBytes = 2000;
    server.setDefaultReply (stalled);

    auto processor = std::make_unique<MirewhelpAudioProcessor>();
    processor->prepareToPlay (48000.0, 256);
    auto& engine = processor->getPresetPreviewEngine();
    engine.setApprovedHosts ({ "127.0.0.1" });
    engine.requestPreview (server.urlFor ("/stalled.mp3"));
    ASSERT_TRUE (server.waitForRequests (1, 20000));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_EQ (engine.previewSnapshot().state, Engine::Loading);

    const auto start = std::chrono::steady_clock::now();
    processor.reset();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_LT (took.count(), orlune::test::wallClockLimit (2.0));
    EXPECT_FALSE (logger.lines.joinIntoString ("\n").contains ("killing thread by force")) << logger.lines.joinIntoString ("\n");
}
} // namespace processor_preview_test
