#pragma once

#include "presets/PresetInfo.h"

#include <vector>

namespace orlune
{
// Which entry of a list of presets the sound that plays comes from: the one rule that the
// browser's selection and the header's arrows both follow.
//   - A sound loaded or saved from a file is the entry of that file, else the entry of its
//     source with its name.
//   - A sound without a file (a fresh start, the init patch, a sound brought back with the
//     session, which carries its name but not its file) is the entry of the name it carries:
//     of its own source first, then of the factory library, then of any source. The init patch
//     is named "Init", the factory's sound of it "INIT": factory names compare ignoring case.
// Any thread: it reads only its own copies.
struct PlayingPreset
{
    PresetInfo current;     // the preset manager's current preset
    juce::String soundName; // the name the live sound carries

    bool hasFile() const { return current.stateFile.getFullPathName().isNotEmpty(); }

    // The row of `rows` the sound that plays is, or -1 when the list does not hold it.
    int rowIn (const std::vector<PresetInfo>& rows) const;
};
} // namespace orlune
