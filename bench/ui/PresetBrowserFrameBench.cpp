/*
 * Times a full software repaint of the open preset browser, over a preset manager rooted in a new
 * temporary folder. The inner scope destroys the browser, the manager and the tree before that
 * folder is deleted.
 */
#include "presets/PresetManager.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/support/SmallParameterTree.h"

#include <benchmark/benchmark.h>

namespace
{
// One frame of the open browser at 1340 x 832 in the editor's content area: the dim, the
// panel with its kept shadow, and every pane.
void BM_PresetBrowserOpenFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("orlune-browser-bench", {}, false);
    {
        orlune::test::ui::SmallParameterTree tree;
        PresetManager manager (tree.parameters, root);
        orlune::PresetBrowserOverlay browser (manager, "http://127.0.0.1:9/community");
        browser.setBounds (0, 0, 1340, 832);
        browser.setContentArea ({ 40, 40, 1260, 665 });
        browser.show();
        // Steps the opening to its end by hand; the loop relies on a callback stopping the timer.
        while (browser.isTimerRunning())
            browser.timerCallback();

        juce::Image image (juce::Image::ARGB, 1340, 832, true, juce::SoftwareImageType());
        for (auto _ : state)
        {
            // Without the clear, translucent parts would blend onto the previous frame. Its cost
            // is part of the measured time.
            image.clear (image.getBounds());
            juce::Graphics g (image);
            browser.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }
    root.deleteRecursively();
}
BENCHMARK (BM_PresetBrowserOpenFrame)->Unit (benchmark::kMillisecond);
} // namespace
