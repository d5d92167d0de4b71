/*
 * Two passes over the rack's mirror entries turn a module type into lane numbers: the first finds
 * the id of the shown instance, the second gathers lanes by that id or by type alone.
 */
#include "processor/state/intentpreview/IntentFxRackLanes.h"

#include "dsp/fx/ZuzorudivEngine.h"

#include <algorithm>

namespace orlune::state
{
std::vector<int> intentProjectionLanesForType (const ZuzorudivEngine* rack, const juce::String& type, bool allInstances)
{
    std::vector<int> lanes;
    if (rack == nullptr)
        return lanes;

    // The id of the instance the editor shows.
    juce::String targetId;
    // With ordinal 1 and entries Delay on lane 0, EQ, Delay on lane 2, the second Delay supplies
    // the id and the result is {2}.
    const int ordinal = std::max (0, rack->getEditorTargetIndex (ZuzorudivEngine::typeToEditorTargetIndex (type)));
    int seen = 0;
    int firstLane = -1;
    bool anyOfType = false;
    for (int p = 0; p < rack->getMirrorCount(); ++p)
    {
        const auto& entry = rack->getMirrorEntry (p);
        if (entry.type != type)
            continue;
        if (!anyOfType)
            firstLane = entry.lane;
        anyOfType = true;
        if (seen++ == ordinal)
            targetId = entry.id;
    }
    // Past this point firstLane holds a real entry's lane, so its initial -1 can't reach the
    // result.
    if (!anyOfType)
        return lanes;

    for (int p = 0; p < rack->getMirrorCount(); ++p)
    {
        const auto& entry = rack->getMirrorEntry (p);
        if (entry.type != type)
            continue;
        // An empty id must not match, or every entry of the type lacking one would count as the
        // target.
        if ((allInstances || (targetId.isNotEmpty() && entry.id == targetId)) &&
            std::find (lanes.begin(), lanes.end(), entry.lane) == lanes.end())
            lanes.push_back (entry.lane);
    }

    // Reached only without allInstances, when the ordinal lies beyond the last instance or the
    // target's id is empty.
    if (lanes.empty())
        lanes.push_back (firstLane);
    return lanes;
}
} // namespace orlune::state
