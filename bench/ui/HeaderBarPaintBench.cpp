#include "presets/PresetManager.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/SmallParameterTree.h"

#include <benchmark/benchmark.h>

namespace
{
// The states a bar is painted in: nothing lit; everything lit (a page, Genome and Velmira,
// WRITE capturing, help mode); the preset well's and the housings' buttons held down with
// undo and redo disabled; and everything lit in the light theme.
enum HeaderBarState
{
    rest,
    lit,
    pressed,
    litLight,
};

void putInState (HeaderPanel& header, int state)
{
    const bool light = state == litLight;
    header.applyThemeDescriptor (*ThemeManager::findThemeByKey (light ? "orlune.paper_lantern" : "orlune.ember_night"));
    if (state == lit || state == litLight)
    {
        header.setActivePage (0);
        header.setHeroSystemActiveState (true, true);
        header.setKeysealWriteState (true, true, true);
        header.setHelpModeState (true);
    }
    else
    {
        header.setActivePage (-1);
    }
    if (state == pressed)
    {
        for (auto* button : {&header.presetNameButton, &header.mainMenuButton, &header.genomeButton,
                             &header.velmiraButton, &header.keysealWriteButton, &header.helpButton,
                             &header.savePresetButton})
            button->setState (juce::Button::buttonDown);
        header.undoButton.setEnabled (false);
        header.redoButton.setEnabled (false);
    }
}
} // namespace

// One paint of the whole 1235 x 40 bar with its buttons' captions into an image, at a scale
// (1 or 2) and in a state. Message thread only.
void BM_HeaderBarPaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("orlune-header-paint-bench", {}, false);
    {
        orlune::test::ui::SmallParameterTree tree;
        PresetManager presets (tree.parameters, root);
        HeaderPanel header (presets);
        header.setBounds (0, 0, 1235, 40);
        putInState (header, (int)state.range (1));

        const int scale = (int)state.range (0);
        juce::Image image (juce::Image::ARGB, 1235 * scale, 40 * scale, true, juce::SoftwareImageType());
        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float)scale));
            header.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }
    }
    root.deleteRecursively();
}
BENCHMARK (BM_HeaderBarPaint)
    ->ArgNames ({"scale", "state"})
    ->ArgsProduct ({{1, 2}, {rest, lit, pressed, litLight}})
    ->Unit (benchmark::kMillisecond);
