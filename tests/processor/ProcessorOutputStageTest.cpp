/*
 * Renders the same note through a fresh processor at several master levels and compares samples of
 * each result with the render at 0 dB, which is also the reference for the meter.
 */
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using orlune::test::render;
using orlune::test::setRaw;

// The master level scales the whole output by its gain in dB (+6 dB is x1.9952623), and the
// meters measure what leaves the processor.
TEST (ProcessorOutputStage, MasterLevelAndMeters)
{
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);

    auto renderAt = [&] (float db, float* peakDb = nullptr)
    {
        MirewhelpAudioProcessor processor;
        orlune::test::useAnalogueEngines (processor);
        setRaw (processor, "MASTER_LEVEL", db);
        processor.prepareToPlay (48000.0, 480);
        auto out = render (processor, 4800, 480, events);
        if (peakDb != nullptr)
        {
            *peakDb = processor.getLevelMeters().getPeakDb (0);
            EXPECT_FALSE (processor.clearClipIndicator());
        }
        return out;
    };

    float peakDb = 0.0f;
    const auto unity = renderAt (0.0f, &peakDb);
    // Silence would pass the scaling checks below at every level, since 0 times any gain is 0, so
    // the reference must carry sound.
    ASSERT_GT (unity.getMagnitude (0, 0, 4800), 0.05f);
    // Ten blocks have run by then, so the reading has to hold the peak of the whole render, not of
    // the last block alone.
    EXPECT_NEAR (peakDb, juce::Decibels::gainToDecibels (unity.getMagnitude (0, 0, 4800)), 0.01f);

    // Each gain is 10^(dB/20): -48 dB gives 10^-2.4, about 0.00398.
    const std::pair<float, double> cases[] = {{6.0f, 1.9952623}, {-6.0f, 0.5011872}, {-48.0f, 0.0039810717}};
    for (const auto& [db, gain] : cases)
    {
        const auto scaled = renderAt (db);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 4800; i += 7)
                ASSERT_NEAR (scaled.getSample (ch, i), unity.getSample (ch, i) * gain,
                             1.0e-6 + std::abs (unity.getSample (ch, i)) * 1.0e-6)
                    << db << " dB at " << i;
    }
}
