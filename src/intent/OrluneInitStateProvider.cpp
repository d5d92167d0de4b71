#include "intent/OrluneInitStateProvider.h"

#include "intent/compiler/ParamTreeLookup.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "processor/PluginProcessor.h"

namespace orlune::intent
{
namespace
{
constexpr const char* kFactoryInitSource = "factory_init_preset_dahdsr";
constexpr const char* kDefaultsSource = "processor_parameter_defaults_from_createLayout";

// A layout with fewer parameters than this was registered incompletely.
constexpr int kExpectedMinimumParameterCount = 64;

// Sets the value of the first direct child whose "id" (or else "ID") names the parameter;
// deeper levels are not searched and a tree without such a child is left as it is.
void setChildParamValue (juce::ValueTree& tree, const juce::String& paramId, float value)
{
    for (auto child : tree)
    {
        if (child.getProperty ("id").toString() == paramId || child.getProperty ("ID").toString() == paramId)
        {
            writeParamChildValue (child, (double)value);
            return;
        }
    }
}

// Puts all four envelopes in their plain DAHDSR mode and drops any drawn shapes, so that the
// ATTACK ... RELEASE values are what plays. The layout's defaults put the amp and filter
// envelopes in MSEG mode, which stored sounds rely on; a neutral start must not.
void useDahdsrEnvelopes (juce::ValueTree& tree)
{
    for (const auto* modeSwitch : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
        setChildParamValue (tree, modeSwitch, 0.0f);
    for (const auto* shape : {"AMP_MSEG_JSON", "FILTER_MSEG_JSON", "MOD1_MSEG_JSON", "MOD2_MSEG_JSON"})
        tree.removeProperty (shape, nullptr);
}

// The first factory preset named INIT that loads with children, in DAHDSR mode; invalid when
// there is none.
juce::ValueTree loadFactoryInit (const std::vector<orlune::PresetInfo>& entries)
{
    for (const auto& entry : entries)
    {
        if (entry.source != orlune::PresetSourceType::Factory || !entry.name.equalsIgnoreCase ("INIT"))
            continue;

        auto tree = orlune::PresetStorage::loadStateTree (entry.stateFile);
        if (!tree.isValid() || tree.getNumChildren() == 0)
            continue;

        useDahdsrEnvelopes (tree);
        return tree;
    }
    return {};
}
} // namespace

OrluneInitStateProvider::Result OrluneInitStateProvider::createInitState() const
{
    Result result;

    if (auto factoryInit = loadFactoryInit (processor.getPresetManager().getIndex().getEntries()); factoryInit.isValid())
    {
        result.state = factoryInit;
        result.source = kFactoryInitSource;
        result.success = true;
        return result;
    }

    result.source = kDefaultsSource;

    auto stateType = processor.getValueTreeState().state.getType().toString();
    if (stateType.isEmpty())
        stateType = "PARAMS_V2";
    juce::ValueTree state{juce::Identifier (stateType)};

    // Each default becomes a parameter child, the shape preset trees and the live parameter
    // tree have, so every reader of sound states (scoring, snapshots, probes) sees it.
    int written = 0;
    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;
        const auto id = ranged->getParameterID().trim();
        if (id.isEmpty())
            continue;
        state.appendChild (makeParamChild (id, (double)ranged->convertFrom0to1 (ranged->getDefaultValue())), nullptr);
        ++written;
    }

    if (written < 1)
    {
        result.error = "Could not construct init state from processor parameter defaults.";
        return result;
    }

    useDahdsrEnvelopes (state);
    result.state = state;
    if (written < kExpectedMinimumParameterCount)
        result.warnings.add ("Init state contains fewer parameters than expected; verify build registration and APVTS layout.");
    result.success = true;
    result.warnings.add ("Init state was built from processor parameter default values, not from the loaded patch.");
    return result;
}
} // namespace orlune::intent
