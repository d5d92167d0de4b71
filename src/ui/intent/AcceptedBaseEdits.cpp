#include "ui/intent/AcceptedBaseEdits.h"

#include "core/ZuzorudivStateIds.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"

#include <map>

namespace orlune::intent
{
namespace
{
const juce::Identifier kRackViewType{"RackModules"};
const juce::Identifier kSampleAssetsType{"SampleAssets"};

juce::String childKey (const juce::ValueTree& child)
{
    const auto id = child.getProperty ("id").toString();
    return child.getType().toString() + (id.isNotEmpty() ? " " + id : juce::String());
}
} // namespace

juce::ValueTree editableSoundView (MirewhelpAudioProcessor& processor)
{
    auto view = processor.getValueTreeState().copyState();
    for (int i = view.getNumChildren(); --i >= 0;)
        if (const auto child = view.getChild (i); child.getType() == orlune::state::zuzorudivChainType ||
                                                   child.getType() == orlune::state::zuzorudivModuleStatesType ||
                                                   child.getType() == juce::Identifier ("ZuzorudivUI") ||
                                                   (child.getType() == kSampleAssetsType && child.getNumChildren() == 0))
            view.removeChild (i, nullptr);
    for (int i = view.getNumProperties(); --i >= 0;)
        if (const auto name = view.getPropertyName (i); name.toString().startsWith ("ui"))
            view.removeProperty (name, nullptr);

    juce::ValueTree rack (kRackViewType);
    if (const auto* engine = processor.getZuzorudivEngine())
        for (int p = 0; p < engine->getMirrorCount(); ++p)
        {
            const auto& entry = engine->getMirrorEntry (p);
            juce::ValueTree module ("Module");
            module.setProperty ("type", entry.type, nullptr);
            module.setProperty ("lane", (int) entry.lane, nullptr);
            module.setProperty ("bypass", entry.bypass, nullptr);
            rack.appendChild (module, nullptr);
        }
    view.appendChild (rack, nullptr);
    return view;
}

juce::StringArray differingParts (const juce::ValueTree& before, const juce::ValueTree& after, int limit)
{
    juce::StringArray parts;
    const auto add = [&parts, limit] (const juce::String& part)
    {
        if (parts.size() < limit)
            parts.add (part);
        else if (parts.size() == limit)
            parts.add ("...");
    };

    for (int i = 0; i < after.getNumProperties(); ++i)
        if (const auto name = after.getPropertyName (i); !before.hasProperty (name) || before[name] != after[name])
            add ("@" + name.toString());
    for (int i = 0; i < before.getNumProperties(); ++i)
        if (!after.hasProperty (before.getPropertyName (i)))
            add ("@" + before.getPropertyName (i).toString());

    std::map<juce::String, juce::ValueTree> earlier;
    for (const auto& child : before)
        earlier.try_emplace (childKey (child), child);
    for (const auto& child : after)
    {
        const auto found = earlier.find (childKey (child));
        if (found == earlier.end() || !found->second.isEquivalentTo (child))
            add (childKey (child));
        if (found != earlier.end())
            earlier.erase (found);
    }
    for (const auto& entry : earlier)
        add (entry.first);
    return parts;
}
} // namespace orlune::intent
