#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/editor/PluginEditor.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/panels/ModulatableKnob.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace
{
void setRouteParameter (MirewhelpAudioProcessor& processor, int slot, const char* suffix, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter ("MOD" + juce::String (slot + 1) + suffix);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// All 32 slots in use: plain routes over the synth and FX-rack destinations, some of them on
// lanes, and grain routes, all at `depth`.
void fillRouteSlots (MirewhelpAudioProcessor& processor, float depth = 0.25f)
{
    auto state = processor.getValueTreeState().state;
    for (int slot = 0; slot < 32; ++slot)
    {
        const bool grain = slot % 4 == 3;
        const int destination = grain ? 0 : (slot % 2 == 0 ? 8 + slot % 7 : 134 + slot);
        setRouteParameter (processor, slot, "_DST", (float)destination);
        setRouteParameter (processor, slot, "_GRAIN_DST", grain ? (float)(1 + slot % 18) : 0.0f);
        setRouteParameter (processor, slot, "_DEPTH", depth);
        setRouteParameter (processor, slot, "_SRC", (float)(1 + slot % 25));
        state.setProperty ("MOD" + juce::String (slot + 1) + "_LANE", slot % 8, nullptr);
    }
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return (double)usage.ru_utime.tv_sec + (double)usage.ru_stime.tv_sec +
           ((double)usage.ru_utime.tv_usec + (double)usage.ru_stime.tv_usec) * 1.0e-6;
}

// 200 knobs of the editor in a window of their own, 20 of them with routes. The window has no
// native peer, so the knobs' repaint requests are counted but nothing is drawn.
class KnobWall : public orlune::test::ui::HeadlessWindow
{
public:
    explicit KnobWall (MirewhelpAudioProcessorEditor& editor)
    {
        for (int i = 0; i < 200; ++i)
        {
            const int destination = i < 20 ? 8 + i % 7 : 15 + i % 30;
            auto knob = std::make_unique<ModulatableKnob> (editor, destination, -1, juce::String(), juce::String(), 0);
            knob->setBounds ((i % 20) * 50, (i / 20) * 50, 48, 48);
            addAndMakeVisible (*knob);
            knobs.push_back (std::move (knob));
        }
        setBounds (0, 0, 1000, 500);
        addToDesktop (0);
        setVisible (true);
    }

    ~KnobWall() override { removeFromDesktop(); }

    std::vector<std::unique_ptr<ModulatableKnob>> knobs;
};
} // namespace

// The route cache's rebuild with all 32 slots in use: what one burst of route edits costs
// the message thread (it should stay under 0.5 ms).
void BM_ModulationRouteRebuild (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    fillRouteSlots (processor);
    ModulationManager manager (processor.getValueTreeState());

    for (auto _ : state)
    {
        manager.rebuildMap();
        benchmark::DoNotOptimize (manager.routesByDestination.size());
    }
    state.SetLabel ("32 routes");
}
BENCHMARK (BM_ModulationRouteRebuild)->Unit (benchmark::kMicrosecond);

// A burst of route edits from the calling thread (every burst moves the depths of all 32
// slots), then the message loop: one rebuild for the whole burst.
void BM_ModulationRouteBurst (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    ModulationManager manager (processor.getValueTreeState());
    const int rebuildsBefore = ModulationManager::rebuildsRun();

    int bursts = 0;
    for (auto _ : state)
    {
        fillRouteSlots (processor, bursts % 2 == 0 ? 0.5f : 0.25f);
        orlune::test::pumpPostedMessages();
        ++bursts;
    }
    state.counters["rebuilds_per_burst"] = (double)(ModulationManager::rebuildsRun() - rebuildsBefore) / bursts;
    state.SetLabel ("32 depth changes");
}
BENCHMARK (BM_ModulationRouteBurst)->Unit (benchmark::kMicrosecond);

// One 33 ms tick of 200 knobs on screen (20 with routes, which repaint), and the same tick
// while the page that holds them is hidden (the performance page hides every page).
void BM_KnobTimerTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    fillRouteSlots (processor);
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    KnobWall wall (*editor);
    const bool hidden = state.range (0) != 0;
    wall.setVisible (!hidden);

    double seconds = 0.0;
    for (auto _ : state)
    {
        const double start = juce::Time::getMillisecondCounterHiRes();
        for (auto& knob : wall.knobs)
            knob->timerCallback();
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) * 1.0e-3;
    }
    // One tick every 33 ms, as a share of one core.
    state.counters["cpu_percent"] = 100.0 * seconds / (double)state.iterations() / 0.033;
    state.SetLabel (hidden ? "200 knobs, page hidden" : "200 knobs showing");
}
BENCHMARK (BM_KnobTimerTick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// The process's CPU time while the message loop runs one second with 200 knobs showing and
// nothing touched (timers, repaints of the routed knobs), as a share of one core; against the
// same second without the knobs.
void BM_IdleCpuWith200Knobs (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    fillRouteSlots (processor);
    auto editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    std::unique_ptr<KnobWall> wall;
    if (state.range (0) != 0)
        wall = std::make_unique<KnobWall> (*editor);
    orlune::test::pumpMessagesFor (200);

    double cpu = 0.0, elapsed = 0.0;
    for (auto _ : state)
    {
        const double cpuStart = processCpuSeconds();
        const double start = juce::Time::getMillisecondCounterHiRes();
        orlune::test::pumpMessagesFor (1000);
        elapsed += (juce::Time::getMillisecondCounterHiRes() - start) * 1.0e-3;
        cpu += processCpuSeconds() - cpuStart;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / elapsed;
    state.SetLabel (wall != nullptr ? "1 s of message loop, 200 knobs showing" : "1 s of message loop, no knobs");
}
BENCHMARK (BM_IdleCpuWith200Knobs)->Arg (0)->Arg (1)->Iterations (3)->Unit (benchmark::kMillisecond);
