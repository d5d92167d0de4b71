/*
 * Drives one processor from four threads at once for a second and a half: three loops run until a
 * shared flag falls, while the test's own thread keeps replacing tables. No output is compared, so
 * a run passes by reaching its end without a crash, a hang or a sanitizer report.
 */
#include "dsp/voice/SynthVoice.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/mutation/WavetableMutation.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The oscillators' Dedav, mutated and ZOZ-flux tables are replaced on the message thread while
// the host's thread changes table parameters, the audio thread renders and another thread hands
// the tables to a synthesiser of its own. Under ThreadSanitizer (make test-tsan) any access to
// the tables outside their lock is reported.
TEST (ProcessorTableRace, TablesChangeWhileOtherThreadsReadThem)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    orlune::test::setRaw (processor, "OSC1_DNAFLUX_ENABLE", 1.0f);
    orlune::test::setRaw (processor, "OSC2_DNAFLUX_ENABLE", 1.0f);

    juce::Synthesiser other;
    for (int v = 0; v < 2; ++v)
        other.addVoice (new SynthVoice());

    std::atomic<bool> running{true};
    std::thread host ([&]
                      {
                          auto* table = processor.getValueTreeState().getParameter ("OSC1_WT_TABLE");
                          auto* forgeMode = processor.getValueTreeState().getParameter ("osc2_forge_mode");
                          for (int i = 0; running.load(); ++i)
                          {
                              // Steps through the values 1 to 5 and starts again, so each pass
                              // asks for a different table from the one before.
                              table->setValueNotifyingHost (table->convertTo0to1 ((float)(1 + i % 5)));
                              forgeMode->setValueNotifyingHost ((float)(i % 2));
                              std::this_thread::sleep_for (std::chrono::microseconds (200));
                          }
                      });
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> block (2, 256);
                           for (int i = 0; running.load(); ++i)
                           {
                               juce::MidiBuffer midi;
                               // A note starts every eighth block; as i is then a multiple of 8, i
                               // % 24 is 0, 8 or 16 and the notes are 48, 56 and 64.
                               if (i % 8 == 0)
                                   midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i % 24, 0.8f), 0);
                               processor.processBlock (block, midi);
                           }
                       });
    std::thread reader ([&]
                        {
                            while (running.load())
                                processor.assignWavetablesToVoices (other);
                        });

    const auto end = juce::Time::getMillisecondCounterHiRes() + 1500.0;
    for (int i = 0; juce::Time::getMillisecondCounterHiRes() < end; ++i)
    {
        processor.applyWavetableMutation (1, MirewhelpAudioProcessor::MutationSeedPolicy::FreshRandom);
        // The two arguments cycle with periods 4 and 3, so twelve passes in a row cover all twelve
        // pairs.
        processor.updateForgeWavetable (processor.getWavetableSet (i % 4), 1 + i % 3);
        processor.ensureZOZFluxReadyForOsc (1 + i % 2, true);
        processor.runGenerationTimerStep();
        orlune::test::pumpMessagesFor (5);
    }

    // The flag must fall before the joins, or they would wait for ever; the joins come before the
    // release so that no other thread still renders or reads tables by then.
    running.store (false);
    host.join();
    audio.join();
    reader.join();
    processor.releaseResources();
    SUCCEED();
}
