#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/readouts/OrluneReadouts.h"

#include "ui/support/ManualReadoutClock.h"

#include <benchmark/benchmark.h>

namespace
{
// One drag of 1,000 steps at 1 ms each, the value text changing at every step, with a paint of
// the box after each request as the message loop would do. Reports the paints, how often the
// texts were measured (at most twelve times a second of drag) and the time of one paint.
void BM_ReadoutDragWithPaints (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    orlune::test::ui::ManualReadoutClock clock;
    OrluneReadouts::modeStorage() = OrluneReadouts::native;

    juce::Component host, knob;
    host.setSize (1000, 600);
    knob.setBounds (100, 200, 40, 40);
    host.addAndMakeVisible (knob);
    const auto area = knob.getLocalBounds().toFloat();

    constexpr int steps = 1000;
    double paintSeconds = 0.0;
    int paints = 0, measurements = 0, boundsChanges = 0;

    for (auto _ : state)
    {
        OrluneNativeReadoutOverlay overlay;
        juce::Image image (juce::Image::ARGB, 316, 58, true, juce::SoftwareImageType());
        const auto measuredBefore = overlay.getTextMeasureCount();
        overlay.showFor (knob, host, area.getCentre(), area, "Cutoff", "0.00 Hz", {}, "BASE", juce::Colours::orange,
                         false, OrluneNativeReadoutOverlay::Trigger::press, true);
        auto bounds = overlay.getBounds();
        for (int i = 0; i < steps; ++i)
        {
            clock.advance (1.0);
            overlay.showFor (knob, host, area.getCentre(), area, "Cutoff", juce::String (20.0 + i * 19.98, 2) + " Hz",
                             {}, "BASE", juce::Colours::orange, false, OrluneNativeReadoutOverlay::Trigger::drag,
                             false);
            boundsChanges += overlay.getBounds() != bounds ? 1 : 0;
            bounds = overlay.getBounds();

            const auto start = juce::Time::getHighResolutionTicks();
            {
                juce::Graphics g (image);
                overlay.paintEntireComponent (g, true);
            }
            paintSeconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
            ++paints;
        }
        measurements += overlay.getTextMeasureCount() - measuredBefore;
        benchmark::ClobberMemory();
    }

    const auto runs = (double)state.iterations();
    state.counters["paints"] = paints / runs;
    state.counters["text_measurements"] = measurements / runs;
    state.counters["bounds_changes"] = boundsChanges / runs;
    state.counters["us_per_paint"] = paintSeconds * 1.0e6 / paints;
    state.SetLabel ("1,000 drag requests at 1 ms steps, one paint each");
}
BENCHMARK (BM_ReadoutDragWithPaints)->Unit (benchmark::kMillisecond);
} // namespace
