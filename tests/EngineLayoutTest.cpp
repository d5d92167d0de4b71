#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
// The interface sits on the engine, never the other way round: no file outside src/ui may
// include a UI header (the engine library does not link the UI library, and an included
// inline UI header would hide that until link time). src/app is the standalone app's own
// start-up glue, built into the app, which links both.
TEST (EngineLayout, NoEngineFileIncludesAUiHeader)
{
    const juce::File sources (ORLUNE_SOURCE_DIR);
    const auto uiFolder = sources.getChildFile ("ui");
    const auto appFolder = sources.getChildFile ("app");
    ASSERT_TRUE (sources.isDirectory());

    int checked = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (sources, true, "*.h;*.cpp", juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        if (file.isAChildOf (uiFolder) || file.isAChildOf (appFolder))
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
                EXPECT_FALSE (target.startsWith ("\"ui/") || target.startsWith ("<ui/"))
                    << file.getRelativePathFrom (sources) << ": " << trimmed;
            }
        }
    }
    EXPECT_GT (checked, 100);
}
} // namespace
