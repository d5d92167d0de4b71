/*
 * Finds the list row of the playing sound by trying identity tests from strictest to loosest, and
 * the first test that matches any row decides.
 */
#include "presets/PlayingPreset.h"

#include "presets/PresetFileIdentity.h"

#include <functional>

namespace orlune
{
int PlayingPreset::rowIn (const std::vector<PresetInfo>& rows) const
{
    using Test = std::function<bool (const PresetInfo&)>;
    const auto firstRow = [&rows] (const Test& matches)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (matches (rows[i]))
                return (int) i;
        return -1;
    };

    std::vector<Test> tests;
    if (hasFile())
    {
        // The tests capture this, which is sound because they live only as long as this call.
        tests.push_back ([this] (const PresetInfo& row) { return isSamePresetFile (row.stateFile, current.stateFile); });
        tests.push_back ([this] (const PresetInfo& row)
                         { return row.source == current.source && row.name == current.name && current.name.isNotEmpty(); });
    }
    else if (soundName.isNotEmpty())
    {
        tests.push_back ([this] (const PresetInfo& row) { return row.source == current.source && row.name == soundName; });
        tests.push_back ([this] (const PresetInfo& row)
                         { return row.source == PresetSourceType::Factory && row.name.equalsIgnoreCase (soundName); });
        tests.push_back ([this] (const PresetInfo& row) { return row.name == soundName; });
    }

    // Each test scans the whole list before the next one starts, so an exact match in row 5 beats
    // a looser one in row 0.
    for (const auto& matches : tests)
        if (const auto row = firstRow (matches); row >= 0)
            return row;
    return -1;
}
} // namespace orlune
