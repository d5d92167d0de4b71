#include "processor/PluginProcessor.h"
#include "ui/modulation/LFOVisualizer.h"
#include "ui/support/HeadlessWindow.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace
{
// A frame of the sweep bench as one symbol, for callgrind (--toggle-collect='*timedSweepFrame*').
[[gnu::noinline]] void timedSweepFrame (const std::function<void()>& frame)
{
    frame();
}

// Four LFO pictures of a full hub page on screen (276 x 126 each), LFO 1..4 alternating S&H and
// S&G at 8 Hz over a processor that has played a second of blocks, so every trace is recorded.
struct ShowingRecordedPictures
{
    ShowingRecordedPictures()
    {
        auto& tree = processor.getValueTreeState();
        for (int n = 1; n <= 4; ++n)
        {
            const auto prefix = "LFO" + juce::String (n) + "_";
            auto& shape = *tree.getParameter (prefix + "SHAPE");
            shape.setValueNotifyingHost (shape.convertTo0to1 (n % 2 == 1 ? 4.0f : 5.0f));
            auto& rate = *tree.getParameter (prefix + "RATE");
            rate.setValueNotifyingHost (rate.convertTo0to1 (8.0f));
        }
        processor.prepareToPlay (48000.0, 256);
        playBlocks (188);

        window.setBounds (0, 0, 600, 300);
        for (int i = 0; i < 4; ++i)
        {
            const auto prefix = "LFO" + juce::String (i + 1) + "_";
            auto& picture = pictures[(size_t)i];
            picture = std::make_unique<LFOVisualizer> (processor, tree, prefix + "SHAPE", prefix + "BIPOLAR",
                                                       prefix + "ENVELOPE", i);
            picture->setBounds ((i % 2) * 300, (i / 2) * 140, 276, 126);
            window.addAndMakeVisible (*picture);
        }
        window.addToDesktop (0);
        window.setVisible (true);
        tick();
    }
    ~ShowingRecordedPictures()
    {
        window.removeAllChildren();
        processor.releaseResources();
    }

    void playBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
            processor.processBlock (buffer, midi);
    }
    void tick()
    {
        for (auto& picture : pictures)
            picture->update();
    }

    MirewhelpAudioProcessor processor;
    juce::AudioBuffer<float> buffer{2, 256};
    juce::MidiBuffer midi;
    orlune::test::ui::HeadlessWindow window;
    std::array<std::unique_ptr<LFOVisualizer>, 4> pictures;
};

// One module tick of a full hub page: four recorded pictures each read their LFO's 256 trace
// bins and bring their row of cycles up to date (one block played between ticks).
void BM_LfoHubRecordedTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ShowingRecordedPictures showing;
    for (auto _ : state)
    {
        state.PauseTiming();
        showing.playBlocks (3);
        state.ResumeTiming();
        showing.tick();
    }
}
BENCHMARK (BM_LfoHubRecordedTick)->Unit (benchmark::kMicrosecond);

// One paint of LFO 1's picture, its shape the argument: 0 a sine (the 240-segment curve), 4
// S&H with its full row of recorded cycles.
void BM_LfoPicturePaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ShowingRecordedPictures showing;
    auto& shape = *showing.processor.getValueTreeState().getParameter ("LFO1_SHAPE");
    shape.setValueNotifyingHost (shape.convertTo0to1 ((float)state.range (0)));
    auto& picture = *showing.pictures[0];
    juce::Image image (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    juce::Graphics g (image);
    for (auto _ : state)
        picture.paintEntireComponent (g, false);
}
BENCHMARK (BM_LfoPicturePaint)->Arg (0)->Arg (4)->Unit (benchmark::kMicrosecond);

// One 16 ms frame of the GLOBAL page's four sweeping pictures at its default size (493 x 160
// each, the default sines at 0.5 Hz): the ticks after three blocks, then the paint of what
// they asked to repaint, cleared first as the window does; 250 frames are two whole cycles, so
// every run times the same frames, two starts of a cycle (the inside of each frame) among them.
void BM_LfoPictureSweepFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1050, 340);
    auto& tree = processor.getValueTreeState();
    std::array<std::unique_ptr<LFOVisualizer>, 4> pictures;
    for (int i = 0; i < 4; ++i)
    {
        const auto prefix = "LFO" + juce::String (i + 1) + "_";
        auto& picture = pictures[(size_t)i];
        picture = std::make_unique<LFOVisualizer> (processor, tree, prefix + "SHAPE", prefix + "BIPOLAR",
                                                   prefix + "ENVELOPE", i);
        picture->setBounds (12 + (i % 2) * 521, 7 + (i / 2) * 170, 493, 160);
        window.addAndMakeVisible (*picture);
    }
    window.addToDesktop (0);
    window.setVisible (true);

    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
    const std::function<void()> frame = [&]
    {
        for (auto& picture : pictures)
            picture->update();
        const auto area = window.getRepaintedArea();
        for (const auto& r : area)
            image.clear (r);
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        window.paintEntireComponent (g, true);
    };
    for (int warm = 0; warm < 150; ++warm) // a cycle and more: every layer is made
    {
        for (int b = 0; b < 3; ++b)
            processor.processBlock (buffer, midi);
        window.clearRepaintedArea();
        frame();
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int b = 0; b < 3; ++b)
            processor.processBlock (buffer, midi);
        window.clearRepaintedArea();
        state.ResumeTiming();
        timedSweepFrame (frame);
    }
    window.removeAllChildren();
    processor.releaseResources();
}
BENCHMARK (BM_LfoPictureSweepFrame)->Iterations (250)->Unit (benchmark::kMicrosecond);
} // namespace
