#pragma once

#include "presets/PresetSourceType.h"
#include "presets/QuerySort.h"
#include "presets/TagSet.h"

namespace orlune
{
// One browser query over the preset index.
struct QuerySpec
{
    PresetSourceType source = PresetSourceType::User;
    juce::String text;       // the search text as typed
    TagSet tags;             // an empty list does not filter
    QuerySort sort = QuerySort::NameAscending;
    bool allSources = false; // list every source and ignore `source`
};
} // namespace orlune
