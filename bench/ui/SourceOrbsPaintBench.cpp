#include "processor/PluginProcessor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/modulation/OrluneSourceOrbs.h"
#include "ui/modulation/SourceOrb.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The standard set of sixteen 40 px orbs in a row, in the themed look-and-feel; the LFOs
// cycle through the six shapes so every preview path is drawn.
class StandardOrbRow : public juce::Component
{
public:
    explicit StandardOrbRow (MirewhelpAudioProcessor& processor)
    {
        setLookAndFeel (&look);
        auto& tree = processor.getValueTreeState();
        for (int lfo = 1; lfo <= 8; ++lfo)
            if (auto* shape = tree.getParameter ("LFO" + juce::String (lfo) + "_SHAPE"))
                shape->setValueNotifyingHost ((float)((lfo - 1) % 6) / 5.0f);
        OrluneSourceOrbs::populateProductionSourceOrbs (orbs, tree, OrluneSourceOrbs::Standard, &processor);
        for (int i = 0; i < orbs.size(); ++i)
        {
            addAndMakeVisible (orbs[i]);
            orbs[i]->setBounds (4 + 48 * i, 4, 40, 40);
        }
        setSize (16 * 48 + 8, 48);
    }

    ~StandardOrbRow() override
    {
        orbs.clear();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (look.theme.background); }

    CustomLookAndFeel look;
    juce::OwnedArray<SourceOrb> orbs;
};
} // namespace

// One paint of the sixteen standard orbs (previews with their blurred glow, rings, labels)
// at interface scale 1 or 2; the label gives the time per orb.
void BM_SourceOrbsPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    StandardOrbRow row (processor);
    const auto scale = (float)state.range (0);

    juce::Image frame (juce::Image::ARGB, juce::roundToInt ((float)row.getWidth() * scale),
                       juce::roundToInt ((float)row.getHeight() * scale), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        row.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (frame.getPixelAt (20, 20));
    }
    // Seconds per orb painted (printed with its unit prefix, "u" for microseconds).
    state.counters["per_orb"] = benchmark::Counter ((double)row.orbs.size() * (double)state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel ("16 standard orbs at scale " + std::to_string ((int)scale));
}
BENCHMARK (BM_SourceOrbsPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
