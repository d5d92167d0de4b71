#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
// The interface sits on the engine, never the other way round: no file outside src/ui may
// include a UI header (the engine library does not link the UI library, and an included
// inline UI header would hide that until link time). src/app is the standalone app's own
// start-up glue, built into the app, which links both. The atlas's data side
// (ui/panels/visualizers/atlas) is engine code: the engine may include it, and it includes
// no other UI header and nothing of JUCE's GUI modules.
TEST (EngineLayout, NoEngineFileIncludesAUiHeader)
{
    const juce::File sources (ORLUNE_SOURCE_DIR);
    const auto uiFolder = sources.getChildFile ("ui");
    const auto appFolder = sources.getChildFile ("app");
    const auto atlasFolder = uiFolder.getChildFile ("panels/visualizers/atlas");
    ASSERT_TRUE (sources.isDirectory());
    ASSERT_TRUE (atlasFolder.isDirectory());

    int checked = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (sources, true, "*.h;*.cpp", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        const bool atlasData = file.isAChildOf (atlasFolder);
        if ((file.isAChildOf (uiFolder) && !atlasData) || file.isAChildOf (appFolder))
            continue;

        ++checked;
        juce::StringArray lines;
        file.readLines (lines);
        for (const auto& line : lines)
        {
            const auto trimmed = line.trim();
            if (trimmed.startsWith ("#include"))
            {
                const auto target = trimmed.fromFirstOccurrenceOf ("#include", false, false).trim();
                const bool uiHeader = target.startsWith ("\"ui/") || target.startsWith ("<ui/");
                EXPECT_FALSE (uiHeader && !target.startsWith ("\"ui/panels/visualizers/atlas/"))
                    << file.getRelativePathFrom (sources) << ": " << trimmed;
                EXPECT_FALSE (atlasData && target.contains ("juce_gui_"))
                    << file.getRelativePathFrom (sources) << ": " << trimmed;
            }
        }
    }
    EXPECT_GT (checked, 100);
}
} // namespace
