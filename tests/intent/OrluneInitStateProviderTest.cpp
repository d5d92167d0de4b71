#include "intent/OrluneInitStateProvider.h"

#include "intent/compiler/ParamTreeLookup.h"
#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace orlune::intent
{
namespace
{
const char* const kModeSwitches[]{"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"};
const char* const kShapes[]{"AMP_MSEG_JSON", "FILTER_MSEG_JSON", "MOD1_MSEG_JSON", "MOD2_MSEG_JSON"};

// An INIT preset left in MSEG mode: every envelope switched to its shape, the shapes stored,
// one switch spelled "Value" as older presets have it, plus content that must survive.
juce::ValueTree msegInitState()
{
    auto state = test::makeState ({"FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH", "MASTER_LEVEL"});
    for (auto child : state)
        child.setProperty ("value", 1.0, nullptr);
    juce::ValueTree amp{"PARAM"};
    amp.setProperty ("id", "AMP_MODE_SWITCH", nullptr);
    amp.setProperty ("Value", 1.0, nullptr);
    state.appendChild (amp, nullptr);
    for (const auto* shape : kShapes)
        state.setProperty (shape, "{\"points\":[]}", nullptr);
    state.setProperty ("uiPresetName", "INIT", nullptr);
    state.appendChild (juce::ValueTree ("MidiLearnMap"), nullptr);
    return state;
}

class InitStateProviderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    // Points the processor's preset index at a library holding only `presets` (relative path
    // below the data root and state) and waits for the scan.
    void useLibrary (std::initializer_list<std::pair<const char*, juce::ValueTree>> presets)
    {
        for (const auto& [path, state] : presets)
            test::writeStateFile (library / path, state);
        auto& index = processor->getPresetManager().getIndex();
        index.useLibraryFolders (library.get());
        ASSERT_TRUE (test::runFullScan (index));
        ASSERT_EQ (index.getEntries().size(), presets.size());
    }

    test::TempFolder library;
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

TEST_F (InitStateProviderTest, AFactoryInitComesBackInDahdsrModeWithItsOtherContentKept)
{
    useLibrary ({{"FactoryPresets/init.orlpreset", msegInitState()}});

    const auto result = OrluneInitStateProvider (*processor).createInitState();

    ASSERT_TRUE (result.success);
    EXPECT_EQ (result.source, "factory_init_preset_dahdsr");
    EXPECT_TRUE (result.warnings.isEmpty());
    for (const auto* modeSwitch : kModeSwitches)
        EXPECT_EQ (readNativeParamValue (result.state, modeSwitch), 0.0f) << modeSwitch;
    auto amp = findParamChild (result.state, "AMP_MODE_SWITCH");
    EXPECT_FALSE (amp.hasProperty ("value")) << "the switch keeps its own spelling";
    for (const auto* shape : kShapes)
        EXPECT_FALSE (result.state.hasProperty (shape)) << shape;
    EXPECT_EQ (result.state["uiPresetName"].toString(), "INIT");
    EXPECT_TRUE (result.state.getChildWithName ("MidiLearnMap").isValid());
    EXPECT_EQ (readNativeParamValue (result.state, "MASTER_LEVEL"), 1.0f);
}

TEST_F (InitStateProviderTest, WithoutAUsableFactoryInitTheDefaultsAreBuiltAsParameterChildren)
{
    // A user INIT and a factory INIT without children do not qualify.
    useLibrary ({{"Presets/INIT.orlpreset", msegInitState()},
                 {"FactoryPresets/Init.orlpreset", juce::ValueTree ("PARAMS_V2")}});

    const auto result = OrluneInitStateProvider (*processor).createInitState();

    ASSERT_TRUE (result.success);
    EXPECT_EQ (result.source, "processor_parameter_defaults_from_createLayout");
    EXPECT_EQ (result.warnings,
               juce::StringArray ("Init state was built from processor parameter default values, not from the loaded patch."));
    EXPECT_EQ (result.state.getType().toString(), "PARAMS_V2");
    EXPECT_EQ (result.state.getNumProperties(), 0) << "defaults live in PARAM children, not root properties";

    // One child per ranged parameter, in the processor's order, holding its default; the
    // envelopes alone are put in DAHDSR mode, whatever the layout's default (stored sounds
    // rely on the amp and filter envelopes defaulting to MSEG, so that default stays).
    int index = 0;
    for (auto* parameter : processor->getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto child = result.state.getChild (index++);
        ASSERT_EQ (child.getType().toString(), "PARAM");
        ASSERT_EQ (child["id"].toString(), ranged->getParameterID());
        ASSERT_TRUE (child["value"].isDouble());
        const auto isModeSwitch =
            juce::StringArray (kModeSwitches, (int)std::size (kModeSwitches)).contains (ranged->getParameterID());
        ASSERT_FLOAT_EQ ((float)(double)child["value"],
                         isModeSwitch ? 0.0f : ranged->convertFrom0to1 (ranged->getDefaultValue()))
            << ranged->getParameterID();
    }
    for (const auto* modeSwitch : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH"})
        EXPECT_NE (processor->getValueTreeState().getParameter (modeSwitch)->getDefaultValue(), 0.0f) << modeSwitch;
    EXPECT_EQ (result.state.getNumChildren(), index);
    EXPECT_GE (index, 2000);
}
} // namespace
} // namespace orlune::intent
