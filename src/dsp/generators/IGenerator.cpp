/*
 * Gives every recipe access to its parameters by key and restores it from saved snapshots, built
 * on the by-id operations the recipe supplies. A key is looked up in the recipe's own parameter
 * list and the call passed on by id. A restore first turns the snapshots into a list of pending
 * writes while counting repeats, then reports what it found, and only then writes, so the reports
 * appear before any value changes.
 */
#include "dsp/generators/IGenerator.h"

#include <cstdio>
#include <map>

namespace ORLUNE::Generators
{
namespace
{
// Flushed at once, so the line is out even if the process ends soon after.
void writeDiagnosticLine (const juce::String& line)
{
    std::fputs ((line + "\n").toRawUTF8(), stderr);
    std::fflush (stderr);
}
} // namespace

void IGenerator::setParameter (const juce::String& key, float value)
{
    const int id = resolveParameterIdForKey (key);
    if (id >= 0)
        setParameter (id, value);
}

float IGenerator::getParameterValue (const juce::String& key)
{
    const int id = resolveParameterIdForKey (key);
    return id >= 0 ? getParameterValue (id) : 0.0f;
}

int IGenerator::resolveParameterIdForKey (const juce::String& key) const
{
    // Parameters addressed by id only have empty keys, so without this check an empty key would
    // match the first of them.
    if (key.isEmpty())
        return -1;

    for (const auto& info : getParameterInfo())
        if (info.key == key)
            return info.id;
    return -1;
}

void IGenerator::setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots)
{
    struct PendingAction
    {
        bool byKey;
        bool legacy;
        int id;
        juce::String key;
        float value;
    };

    // How many parameters of this recipe share each id: a legacy by-id write reaches all.
    std::map<int, int> topologyCount;
    for (const auto& info : getParameterInfo())
        if (info.id >= 0)
            ++topologyCount[info.id];

    std::map<int, int> idCount;
    std::map<juce::String, int> keyCount;
    std::map<int, int> legacyBroadcastCount;
    // Index into actions of the first legacy write for each id. A repeat overwrites the value
    // there and keeps the place: id 3 = 0.2, id 5 = 1, id 3 = 0.7 becomes 3 = 0.7 followed by 5 =
    // 1.
    std::map<int, size_t> legacyPosition;
    std::vector<PendingAction> actions;
    actions.reserve (snapshots.size());

    for (const auto& snapshot : snapshots)
    {
        // Counted by key or id whatever the schema version, so a legacy snapshot that has a key is
        // counted under the key although it is written by id.
        if (snapshot.key.isNotEmpty())
            ++keyCount[snapshot.key];
        else
            ++idCount[snapshot.id];

        if (snapshot.schemaVersion <= 1)
        {
            // Legacy snapshots carry no usable key: one write per id, the last value wins.
            const auto known = legacyPosition.find (snapshot.id);
            if (known == legacyPosition.end())
            {
                legacyPosition[snapshot.id] = actions.size();
                actions.push_back ({false, true, snapshot.id, {}, snapshot.value});
            }
            else
            {
                actions[known->second].value = snapshot.value;
            }

            // An id held by a single parameter is no broadcast and goes unreported.
            const auto topology = topologyCount.find (snapshot.id);
            if (topology != topologyCount.end() && topology->second >= 2)
                ++legacyBroadcastCount[snapshot.id];
        }
        else
        {
            // Newer snapshots are not merged; each becomes its own write in the order given.
            actions.push_back ({snapshot.key.isNotEmpty(), false, snapshot.id, snapshot.key, snapshot.value});
        }
    }

    juce::StringArray collisions;
    for (const auto& [id, count] : idCount)
        if (count > 1)
            collisions.add ("id=" + juce::String (id) + " x" + juce::String (count));
    for (const auto& [key, count] : keyCount)
        if (count > 1)
            collisions.add ("key=" + key + " x" + juce::String (count));
    if (!collisions.isEmpty())
        writeDiagnosticLine ("IGenerator::setParametersFromSnapshots collision-detected | recipe=" + getRecipeName() +
                             " | collisions=" + collisions.joinIntoString (", "));

    juce::StringArray migrated;
    for (const auto& [id, count] : legacyBroadcastCount)
        migrated.add ("id=" + juce::String (id) + " snapshots=" + juce::String (count) +
                      " topologyMatches=" + juce::String (topologyCount[id]));
    if (!migrated.isEmpty())
        writeDiagnosticLine ("IGenerator::setParametersFromSnapshots legacy-broadcast-migration | recipe=" +
                             getRecipeName() + " | migrated=" + migrated.joinIntoString (", "));

    // Collisions are only reported: every action runs, so the last of a repeated key wins.
    for (const auto& action : actions)
    {
        // Keyed writes go through the key lookup, so a key this recipe doesn't know is dropped.
        // Unkeyed and legacy ones go straight to the recipe's by-id setter, which decides about
        // unknown ids.
        if (action.byKey && action.key.isNotEmpty())
            setParameter (action.key, action.value);
        else
            setParameter (action.id, action.value);
    }
}
} // namespace ORLUNE::Generators
