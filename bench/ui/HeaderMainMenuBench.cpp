#include "presets/BenchPresetLibrary.h"
#include "presets/PresetManager.h"
#include "support/MessagePump.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/SmallParameterTree.h"

#include <benchmark/benchmark.h>

// The header's main menu as a click builds it: the whole tree, with the preset index
// (5,000 user presets in five categories) copied and split into the category submenus.
// Message thread only.
void BM_HeaderMainMenu5000 (benchmark::State& state)
{
    auto& library = orlune::bench::library();
    orlune::test::ui::SmallParameterTree tree;
    PresetManager presets (tree.parameters, library.root);
    if (!orlune::test::pumpMessagesUntil ([&presets]
                                          { return presets.getIndex().getEntries().size() == orlune::bench::presetCount; },
                                          120000))
    {
        state.SkipWithError ("the library scan did not finish");
        return;
    }
    HeaderPanel header (presets);
    header.setBounds (0, 0, 1235, 40);

    for (auto _ : state)
    {
        auto menu = header.createQuickMenu();
        benchmark::DoNotOptimize (menu);
    }

    const auto menu = header.createQuickMenu();
    int items = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        ++items;
    state.counters["entries"] = (double)presets.getIndex().getEntries().size();
    state.counters["items"] = items;
}
BENCHMARK (BM_HeaderMainMenu5000)->Unit (benchmark::kMillisecond);
