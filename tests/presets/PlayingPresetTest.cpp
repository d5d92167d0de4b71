/*
 * Looks up the playing sound in one fixed list of rows and compares the row index that rowIn
 * returns. A sound is given as a PresetInfo, with or without a state file, plus the name it
 * carries. The cases go from an exact file match, through a match by source and name, to a match
 * by name alone, and -1 means that no row fits.
 */
#include "presets/PlayingPreset.h"

#include <gtest/gtest.h>

namespace
{
using orlune::PlayingPreset;
using orlune::PresetInfo;
using orlune::PresetSourceType;

// A null path leaves stateFile empty, which stands for a sound that carries only its name.
PresetInfo row (PresetSourceType source, const char* name, const char* path)
{
    PresetInfo entry;
    entry.source = source;
    entry.name = name;
    if (path != nullptr)
        entry.stateFile = juce::File (path);
    return entry;
}
} // namespace

// One rule finds the preset that plays in a list, whether the sound came from a file or
// carries only its name (a fresh start, the init patch, a sound the session brought back).
TEST (PlayingPreset, FindsTheRowOfTheSoundThatPlays)
{
    // The expected values below are positions in this list, so a row put in or moved shifts them.
    // "Wobble Table" is there twice, as factory row 2 and user row 3, so that a match by name has
    // to choose between them.
    const std::vector<PresetInfo> rows{
        row (PresetSourceType::Factory, "Acid Line", "/lib/Factory/Acid Line.orlpreset"),
        row (PresetSourceType::Factory, "INIT", "/lib/Factory/INIT.orlpreset"),
        row (PresetSourceType::Factory, "Wobble Table", "/lib/Factory/Wobble Table.orlpreset"),
        row (PresetSourceType::User, "Wobble Table", "/data/Presets/Wobble Table.orlpreset"),
        row (PresetSourceType::User, "My Pad", "/data/Presets/My Pad.orlpreset"),
        row (PresetSourceType::Pack, "Dusk Keys", "/data/Packs/Dusk/Dusk Keys.orlpreset"),
        row (PresetSourceType::User, "pad", "/data/Presets/pad.orlpreset"),
    };

    // With a file, the path separates rows 2 and 3, and a file from elsewhere still finds row 5 by
    // its source and name. Without a file, a user row wins over a factory row of the same name.
    // Letter case is ignored for the factory row, so "Init" finds "INIT" at 1, but it counts for
    // user rows, so "Pad" does not find "pad".
    const struct
    {
        const char* what;
        PresetInfo current;
        const char* soundName;
        int expected;
    } cases[] = {
        {"a loaded file", row (PresetSourceType::User, "Wobble Table", "/data/Presets/Wobble Table.orlpreset"),
         "Wobble Table", 3},
        {"a loaded factory file", row (PresetSourceType::Factory, "Wobble Table", "/lib/Factory/Wobble Table.orlpreset"),
         "Wobble Table", 2},
        {"a file of another folder, the same source and name",
         row (PresetSourceType::Pack, "Dusk Keys", "/elsewhere/Dusk Keys.orlpreset"), "Dusk Keys", 5},
        {"a file the list does not hold", row (PresetSourceType::User, "Gone", "/data/Presets/Gone.orlpreset"),
         "Gone", -1},
        {"a fresh start: no file, no name", PresetInfo{}, "Init", 1},
        {"the init patch", row (PresetSourceType::User, "Init", nullptr), "Init", 1},
        {"a restored user sound", row (PresetSourceType::User, "My Pad", nullptr), "My Pad", 4},
        {"a restored name that is a user and a factory preset: the user's",
         row (PresetSourceType::User, "Wobble Table", nullptr), "Wobble Table", 3},
        {"a restored factory sound", row (PresetSourceType::User, "Acid Line", nullptr), "Acid Line", 0},
        {"a restored pack sound", row (PresetSourceType::User, "Dusk Keys", nullptr), "Dusk Keys", 5},
        {"user names keep their case", row (PresetSourceType::User, "Pad", nullptr), "Pad", -1},
        {"a sound made here", row (PresetSourceType::User, "Made Pad", nullptr), "Made Pad", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ ((PlayingPreset{c.current, c.soundName}.rowIn (rows)), c.expected);
    }
    // With no rows, even the init sound, which a full list finds, gives -1.
    EXPECT_EQ ((PlayingPreset{PresetInfo{}, "Init"}.rowIn ({})), -1);
}
