// The fade of a change of the whole sound, sample by sample: asked for while a thread renders, the
// sound falls to silence over 5 ms from the next block on whatever the block's size, the asking
// thread waits for that silence and no longer, the notes end before the next block renders and
// the output stays silent until the change is written; asked for between blocks (nothing
// renders), the next block ends the notes and lets the last sample fall to zero. Keys struck
// while it is silent play once the new sound does.
#include "processor/audio/SoundChangeFade.h"

#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
const int kFadeSamples = (int)std::lround (SoundChangeFade::kFadeSeconds * kRate);

// A block of the sound before the change: every sample 1 (or `level`).
void fill (juce::AudioBuffer<float>& block, float level)
{
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (block.getWritePointer (ch), level, block.getNumSamples());
}

// An audio thread that renders blocks of 1.0 through the fade until told to stop, as a device
// asks for them, and keeps what came out and what each block's plan said.
struct FadedAudio
{
    explicit FadedAudio (SoundChangeFade& f, int size) : fade (f), blockSize (size) {}

    void start()
    {
        thread = std::thread ([this]
                              {
                                  juce::AudioBuffer<float> block (2, blockSize);
                                  while (!stop.load())
                                  {
                                      const auto plan = fade.beginBlock (blockSize);
                                      fill (block, 1.0f);
                                      fade.endBlock (block);
                                      {
                                          const std::lock_guard lock (mutex);
                                          for (int i = 0; i < blockSize; ++i)
                                              output.push_back (block.getSample (0, i));
                                          plans.push_back (plan);
                                      }
                                      std::this_thread::sleep_for (std::chrono::microseconds (300));
                                  }
                              });
    }
    void finish()
    {
        stop.store (true);
        thread.join();
    }
    size_t rendered()
    {
        const std::lock_guard lock (mutex);
        return output.size();
    }
    void waitForBlocks (size_t blocks)
    {
        const auto until = rendered() + blocks * (size_t)blockSize;
        const auto limit = std::chrono::steady_clock::now()
                           + std::chrono::duration<double> (orlune::test::wallClockLimit (30.0));
        while (rendered() < until && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        ASSERT_GE (rendered(), until) << "the audio thread stopped rendering";
    }

    SoundChangeFade& fade;
    const int blockSize;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<float> output;
    std::vector<SoundChangeFade::BlockPlan> plans;
};
} // namespace

TEST (SoundChangeFade, FallsToSilenceOverFiveMillisecondsBeforeTheChangeAndPlaysOnceItIsWritten)
{
    for (const int blockSize : {32, 64, 240, 512, 1024})
    {
        SCOPED_TRACE ("block of " + std::to_string (blockSize));
        // The fade waits a few blocks' time for the silence and then gives up, so that a stalled
        // device never holds the message thread. This audio thread is not a realtime one: on a
        // machine too busy to let it render the fade's blocks in that time, it is tried again.
        for (int attempt = 1;; ++attempt)
        {
            SoundChangeFade fade;
            fade.prepare (kRate, blockSize);
            FadedAudio audio (fade, blockSize);
            audio.start();
            audio.waitForBlocks (3);

            // The message thread goes on only once the sound is silent.
            const auto asked = audio.rendered();
            const bool silenced = fade.fadeOut();
            const auto atSilence = audio.rendered();
            if (!silenced && atSilence < asked + (size_t)(kFadeSamples + 2 * blockSize) && attempt < 5)
            {
                audio.finish();
                continue;
            }
            EXPECT_TRUE (silenced) << attempt << " tries";
            EXPECT_TRUE (fade.isSilent());
            audio.waitForBlocks (4);
            fade.changeDone();
            audio.waitForBlocks (3);
            audio.finish();

            const auto& out = audio.output;
            // The fade starts on a block's first sample and falls by 1/240 a sample to zero.
            size_t first = 0;
            while (first < out.size() && out[first] == 1.0f)
                ++first;
            ASSERT_LT (first, out.size());
            EXPECT_EQ (first % (size_t)blockSize, 0u);
            for (int i = 0; i < kFadeSamples; ++i)
                ASSERT_NEAR (out[first + (size_t)i], 1.0f - (float)(i + 1) / (float)kFadeSamples, 1.0e-4f) << i;
            EXPECT_LE (first + (size_t)kFadeSamples, atSilence) << "no wait beyond the silence's block";
            EXPECT_GE (atSilence, first + (size_t)kFadeSamples);

            // Silent until the change is written, playing again after; the blocks after the fade end
            // the notes and hold note-ons until the one that plays again, which replays them.
            size_t back = first + (size_t)kFadeSamples;
            while (back < out.size() && out[back] == 0.0f)
                ++back;
            ASSERT_LT (back, out.size());
            EXPECT_EQ (back % (size_t)blockSize, 0u);
            EXPECT_GE (back, atSilence + 4 * (size_t)blockSize) << "silent while the change is written";
            for (size_t i = back; i < out.size(); ++i)
                ASSERT_EQ (out[i], 1.0f);

            const auto silentBlock = (first + (size_t)kFadeSamples + (size_t)blockSize - 1) / (size_t)blockSize;
            const auto playsBlock = back / (size_t)blockSize;
            for (size_t b = 0; b < audio.plans.size(); ++b)
            {
                const auto& plan = audio.plans[b];
                const bool endsNotes = b >= silentBlock && b <= playsBlock;
                EXPECT_EQ (plan.endNotes, endsNotes) << b;
                EXPECT_EQ (plan.holdNoteOns, endsNotes && b < playsBlock) << b;
                EXPECT_EQ (plan.replayHeldNoteOns, b == playsBlock) << b;
            }
            EXPECT_FALSE (fade.isSilent());
            break;
        }
    }
}

// An audio thread that stalls in a block while the change is asked for (a busy machine, a
// device that hangs): the message thread stops waiting and writes the new sound, and the block
// the thread then finishes, which could play the old notes through the new sound's values, falls
// from the last sample heard to zero instead. The next block ends the notes and plays on.
TEST (SoundChangeFade, ABlockRenderedWhileTheChangeIsWrittenWithoutWaitingIsSilenced)
{
    SoundChangeFade fade;
    fade.prepare (kRate, 64);
    juce::AudioBuffer<float> block (2, 64);
    std::atomic<int> step{0};
    std::vector<float> stalled;
    std::thread audio (
        [&]
        {
            fade.beginBlock (64);
            fill (block, 0.5f);
            fade.endBlock (block);
            fade.beginBlock (64);
            step = 1;
            while (step.load() < 2)
                std::this_thread::sleep_for (std::chrono::microseconds (100));
            fill (block, 2.0f); // the old notes through the new sound's filter and gain
            fade.endBlock (block);
            for (int i = 0; i < 64; ++i)
                stalled.push_back (block.getSample (1, i));
        });
    while (step.load() < 1)
        std::this_thread::sleep_for (std::chrono::microseconds (100));
    EXPECT_FALSE (fade.fadeOut()) << "the thread stalls in its block: the change goes on";
    step = 2;
    audio.join();

    ASSERT_EQ (stalled.size(), 64u);
    for (int i = 0; i < 64; ++i)
        ASSERT_NEAR (stalled[(size_t)i], 0.5f * (float)(kFadeSamples - 1 - i) / (float)kFadeSamples, 1.0e-5f) << i;
    EXPECT_TRUE (fade.isSilent());

    fade.changeDone();
    const auto next = fade.beginBlock (64);
    EXPECT_TRUE (next.endNotes);
    EXPECT_TRUE (next.replayHeldNoteOns);
    fill (block, 1.0f);
    fade.endBlock (block);
    EXPECT_FALSE (fade.isSilent());
    for (int i = 0; i < 64; ++i)
        ASSERT_GE (block.getSample (0, i), 1.0f) << "the new sound plays, the fall going on under it";
}

// A change made while nothing renders (an offline render, between its blocks): nothing waits,
// and the next block ends the notes and lets the sound fall from its last sample to zero.
TEST (SoundChangeFade, AChangeBetweenBlocksEndsTheNotesAndFallsFromTheLastSample)
{
    SoundChangeFade fade;
    fade.prepare (kRate, 64);
    juce::AudioBuffer<float> block (2, 64);
    fill (block, 0.8f);
    EXPECT_FALSE (fade.beginBlock (64).endNotes);
    fade.endBlock (block);

    EXPECT_FALSE (fade.fadeOut()) << "the thread that rendered asks: no other thread renders, nothing waits";
    fade.changeDone();

    std::vector<float> out;
    for (int b = 0; b < 6; ++b)
    {
        const auto plan = fade.beginBlock (64);
        EXPECT_EQ (plan.endNotes, b == 0) << b;
        EXPECT_FALSE (plan.holdNoteOns);
        block.clear(); // the notes ended: the new sound is silent until a key is struck
        fade.endBlock (block);
        for (int i = 0; i < 64; ++i)
            out.push_back (block.getSample (1, i));
    }
    float previous = 0.8f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_LE (std::abs (out[i] - previous), 0.8f / (float)kFadeSamples + 1.0e-6f) << i;
        previous = out[i];
    }
    EXPECT_EQ (out[(size_t)kFadeSamples], 0.0f);
    EXPECT_EQ (out.back(), 0.0f);
}

// Keys struck while the output is silent wait for the new sound: each plays once, in order, at
// the start of the new sound's first block, unless it was let go meanwhile; everything else
// passes as it came.
TEST (SoundChangeFade, KeysStruckDuringTheSilencePlayOnceTheNewSoundDoes)
{
    SoundChangeFade fade;
    fade.prepare (kRate, 512);
    SoundChangeFade::BlockPlan silent;
    silent.endNotes = silent.holdNoteOns = true;
    SoundChangeFade::BlockPlan plays;
    plays.endNotes = plays.replayHeldNoteOns = true;

    juce::MidiBuffer played;
    played.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 3);
    played.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8)90), 10);
    played.addEvent (juce::MidiMessage::noteOn (2, 67, (juce::uint8)80), 20);
    played.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 30);
    played.addEvent (juce::MidiMessage::noteOff (1, 64), 40); // let go meanwhile
    played.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)110), 50); // struck again: once
    const auto& duringSilence = fade.notesToPlay (played, silent);
    std::vector<juce::MidiMessage> passed;
    for (const auto event : duringSilence)
        passed.push_back (event.getMessage());
    ASSERT_EQ (passed.size(), 2u);
    EXPECT_TRUE (passed[0].isSustainPedalOn());
    EXPECT_TRUE (passed[1].isNoteOff());

    juce::MidiBuffer next;
    next.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8)70), 5);
    std::vector<std::pair<juce::MidiMessage, int>> first;
    for (const auto event : fade.notesToPlay (next, plays))
        first.emplace_back (event.getMessage(), event.samplePosition);
    ASSERT_EQ (first.size(), 3u);
    EXPECT_EQ (first[0].first.getChannel(), 2);
    EXPECT_EQ (first[0].first.getNoteNumber(), 67);
    EXPECT_EQ (first[0].second, 0);
    EXPECT_EQ (first[1].first.getNoteNumber(), 60);
    EXPECT_EQ (first[1].first.getVelocity(), 110);
    EXPECT_EQ (first[1].second, 0);
    EXPECT_EQ (first[2].first.getNoteNumber(), 72);
    EXPECT_EQ (first[2].second, 5);

    // Played once: a later block replays nothing, and a block that plays passes its notes on.
    const auto& later = fade.notesToPlay (next, plays);
    EXPECT_EQ (later.getNumEvents(), 1);
    EXPECT_EQ (&fade.notesToPlay (next, {}), &next);
}
