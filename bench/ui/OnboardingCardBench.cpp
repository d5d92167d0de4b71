#include "ui/editor/OnboardingCard.h"

#include <benchmark/benchmark.h>

namespace
{
// One paint of the tour card over a 1340 x 832 editor, as every 16 ms tick asks for while a
// card exists: a media step with its picture and progress dots, once settled and once while
// fading (the panel then draws through a transparency layer).
void BM_OnboardingCardPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const bool fading = state.range (0) != 0;

    juce::Component container;
    container.setBounds (0, 0, 1340, 832);
    std::vector<OnboardingCard::Step> steps (4);
    for (auto& step : steps)
    {
        step.eyebrow = "1 / 3 - OSCILLATORS";
        step.title = "Choose the source.";
        step.body = "Each oscillator can run Virtual Analog, Wavetable, Dedav material, or Sample playback. Pick the "
                    "engine first, then set pitch, level, unison, and the source-specific control.";
        step.media = OnboardingCard::makeBinaryImage ({"synth_overview_png"});
        step.kind = 1;
    }
    auto* card = new OnboardingCard (std::move (steps), {});
    card->attachToContainer (&container, container.getLocalBounds(), nullptr);
    for (int tick = 0; tick < (fading ? 4 : 60); ++tick)
        card->timerCallback();

    juce::Image image (juce::Image::ARGB, 1340, 832, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        card->paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    state.counters["has_picture"] = card->calculateLayout().media.isEmpty() ? 0.0 : 1.0;
    delete card;
}
BENCHMARK (BM_OnboardingCardPaint)->Arg (0)->Arg (1)->ArgName ("fading")->Unit (benchmark::kMillisecond);
} // namespace
