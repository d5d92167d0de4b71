#pragma once

#include "presets/AnalysisVector.h"
#include "presets/PresetSourceType.h"
#include "presets/TagSet.h"

#include <vector>

namespace orlune
{
class PresetIndex;
}

namespace orlune::intent
{
// A detached copy of what the seed search reads of every preset in the library, taken for
// one generation. It does not follow later changes of the index; once taken it may be read
// on any thread.
struct PresetSearchSnapshot
{
    struct Entry
    {
        juce::File stateFile;
        juce::String name;
        juce::String author;
        juce::String description;
        TagSet tags;
        AnalysisVector analysis;
        PresetSourceType source = PresetSourceType::User;
        juce::String packId;
        juce::StringArray macroNames; // the names of the preset's macros, in order
    };

    // One entry per preset the index holds now, of every source, in index order.
    // Message thread only: the index changes there and is read without locking.
    static PresetSearchSnapshot captureOnMessageThread (const PresetIndex& index);

    std::vector<Entry> entries;
};
} // namespace orlune::intent
