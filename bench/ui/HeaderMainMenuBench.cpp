#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/SmallParameterTree.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int entryCount = 5000;

// Half factory, half user presets in five categories: small state files, since the menu
// reads only the entries.
void writeLibrary (const juce::File& root)
{
    const juce::StringArray types{"Pad", "Bass", "Lead", "Keys", "Pluck"};
    for (int i = 0; i < entryCount; ++i)
    {
        const auto name = types[i % 5] + " " + juce::String (i);
        const auto file =
            root.getChildFile (i % 2 == 0 ? "FactoryPresets" : "Presets").getChildFile (name + ".orlpreset");
        orlune::test::writeStateFile (file);
        orlune::test::writeSidecar (file,
                                    "{\"name\": \"" + name + "\", \"tags\": {\"type\": [\"" + types[i % 5] + "\"]}}");
    }
}
} // namespace

// The header's main menu as a click builds it: the whole tree, with the preset index of
// 5,000 entries copied and split into the factory and user category submenus. Message
// thread only.
void BM_HeaderMainMenu5000 (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("orlune-header-menu-bench", {}, false);
    writeLibrary (root);
    {
        orlune::test::ui::SmallParameterTree tree;
        PresetManager presets (tree.parameters, root);
        orlune::test::runFullScan (presets.getIndex(), 120000);
        const auto listed = presets.getIndex().getEntries().size();
        if (listed != (size_t)entryCount)
        {
            state.SkipWithError (("the scan listed " + juce::String (listed) + " presets").toRawUTF8());
        }
        else
        {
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
            state.counters["entries"] = (double)listed;
            state.counters["items"] = items;
        }
    }
    root.deleteRecursively();
}
BENCHMARK (BM_HeaderMainMenu5000)->Unit (benchmark::kMillisecond);
