#pragma once

#include "dsp/generators/WavetableSet.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace ORLUNE
{
// The Dedav tables rendered last, by design (its JSON text) and target, so that restoring a
// sound whose designs were rendered a moment ago (an undo, a preview undone, the same preset
// loaded again) installs them again at once. Holds at most kCapacity tables; the one used
// longest ago goes first. Message thread only.
class RenderedDesignCache
{
public:
    static constexpr std::size_t kCapacity = 4;

    // The table rendered for the design and target, or null.
    std::shared_ptr<const WavetableSet> find (const juce::String& designJson, int target);
    void add (const juce::String& designJson, int target, std::shared_ptr<const WavetableSet> table);

private:
    struct Entry
    {
        juce::String designJson;
        int target = 0;
        std::shared_ptr<const WavetableSet> table;
    };
    std::vector<Entry> entries; // the one used last at the back
};
} // namespace ORLUNE
