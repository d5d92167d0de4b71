#include <gtest/gtest.h>

#include "core/ZuzorudivParams.h"
#include "processor/PluginProcessor.h"
#include "support/GoldenParameterLayout.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

// The parameter IDs, ranges and defaults are the stored sound format and their order is the
// index order hosts see. tests/data/parameter_layout.tsv holds every parameter as written
// down independently of the layout code; these tests hold the live layout against it.

namespace
{
using orlune::test::GoldenParameter;
using orlune::test::loadGoldenParameterLayout;

// getDefaultValue() is private in the concrete parameter classes.
const juce::AudioProcessorParameter& asParameter (const juce::AudioProcessorParameter& p)
{
    return p;
}

// What JUCE stores for a default: the nearest legal value of the range, so a default that
// lies off the value grid is moved onto it.
float storedDefault (const juce::NormalisableRange<float>& range, float def)
{
    return range.convertFrom0to1 (range.convertTo0to1 (range.snapToLegalValue (def)));
}

void expectFloatParameter (const GoldenParameter& g, juce::AudioParameterFloat& p, float rawValue)
{
    const auto& r = p.range;
    EXPECT_FLOAT_EQ (r.start, g.start);
    EXPECT_FLOAT_EQ (r.end, g.end);
    EXPECT_FLOAT_EQ (r.interval, g.interval);
    EXPECT_FALSE (r.symmetricSkew);
    // The default as given to the parameter, before any snapping.
    EXPECT_FLOAT_EQ (p.get(), g.defaultValue);

    if (g.logScale)
    {
        // Equal ratios per equal travel: the midpoint is the geometric mean.
        EXPECT_NEAR (r.convertFrom0to1 (0.5f), std::sqrt (g.start * g.end), 1e-3f * g.end);
        const auto expected = std::log (g.defaultValue / g.start) / std::log (g.end / g.start);
        EXPECT_NEAR (asParameter (p).getDefaultValue(), expected, 1e-5f);
        EXPECT_NEAR (rawValue, g.defaultValue, 1e-4f * g.end);
        return;
    }

    EXPECT_NEAR (r.skew, g.skew, 1e-6f);
    const juce::NormalisableRange<float> golden (g.start, g.end, g.interval, g.skew);
    EXPECT_NEAR (asParameter (p).getDefaultValue(), golden.convertTo0to1 (golden.snapToLegalValue (g.defaultValue)),
                 1e-6f);
    EXPECT_NEAR (rawValue, storedDefault (golden, g.defaultValue), 1e-5f * (g.end - g.start));
}

void expectMatches (const GoldenParameter& g, juce::RangedAudioParameter& param, float rawValue)
{
    EXPECT_EQ (param.paramID, g.id);
    EXPECT_EQ (param.getName (1024), g.name);
    EXPECT_EQ (param.getVersionHint(), 0);
    EXPECT_TRUE (param.getLabel().isEmpty());
    EXPECT_EQ (param.getCategory(), juce::AudioProcessorParameter::genericParameter);
    EXPECT_TRUE (param.isAutomatable());
    EXPECT_FALSE (param.isMetaParameter());
    EXPECT_FALSE (param.isOrientationInverted());

    if (g.kind == "float")
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (&param);
        ASSERT_NE (p, nullptr) << "not a float";
        expectFloatParameter (g, *p, rawValue);
    }
    else if (g.kind == "int")
    {
        auto* p = dynamic_cast<juce::AudioParameterInt*> (&param);
        ASSERT_NE (p, nullptr) << "not an int";
        EXPECT_EQ (p->getRange().getStart(), (int)g.start);
        EXPECT_EQ (p->getRange().getEnd(), (int)g.end);
        EXPECT_EQ (p->get(), (int)g.defaultValue);
        EXPECT_EQ (rawValue, g.defaultValue);
    }
    else if (g.kind == "bool")
    {
        auto* p = dynamic_cast<juce::AudioParameterBool*> (&param);
        ASSERT_NE (p, nullptr) << "not a bool";
        EXPECT_EQ (p->get(), g.defaultValue >= 0.5f);
        EXPECT_EQ (rawValue, g.defaultValue);
    }
    else
    {
        ASSERT_EQ (g.kind, "choice");
        auto* p = dynamic_cast<juce::AudioParameterChoice*> (&param);
        ASSERT_NE (p, nullptr) << "not a choice";
        EXPECT_EQ (p->choices, g.labels);
        EXPECT_EQ (p->getIndex(), (int)g.defaultValue);
        EXPECT_EQ (rawValue, g.defaultValue);
    }
}

// The "value" of every "PARAM" child of the stored state, by "id".
std::map<juce::String, std::vector<float>> storedParamValues (const juce::ValueTree& state)
{
    std::map<juce::String, std::vector<float>> values;
    for (const auto& child : state)
        if (child.hasType ("PARAM"))
            values[child.getProperty ("id").toString()].push_back (static_cast<float> (child.getProperty ("value")));
    return values;
}

juce::RangedAudioParameter& parameter (MirewhelpAudioProcessor& processor, const juce::String& id)
{
    auto* p = processor.getValueTreeState().getParameter (id);
    if (p == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *p;
}

float setAndRead (MirewhelpAudioProcessor& processor, const juce::String& id, float value)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

float setNormalisedAndRead (MirewhelpAudioProcessor& processor, const juce::String& id, float normalised)
{
    parameter (processor, id).setValueNotifyingHost (normalised);
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}
} // namespace

TEST (ParameterLayout, EveryParameterMatchesTheGoldenTable)
{
    const auto golden = loadGoldenParameterLayout();
    ASSERT_FALSE (golden.empty());

    MirewhelpAudioProcessor processor;
    auto& apvts = processor.getValueTreeState();
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), (int)golden.size());

    // The constructor's empty route leaves slot 1's depth at 0; the rest of the check reads
    // the layout's own default.
    auto* firstDepth = apvts.getParameter ("MOD1_DEPTH");
    EXPECT_EQ (apvts.getRawParameterValue ("MOD1_DEPTH")->load(), 0.0f);
    firstDepth->setValueNotifyingHost (firstDepth->getDefaultValue());

    const auto stored = storedParamValues (apvts.state);
    EXPECT_EQ (stored.size(), golden.size());

    for (const auto& g : golden)
    {
        SCOPED_TRACE (g.id.toStdString() + " at " + std::to_string (g.index));
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[g.index]);
        ASSERT_NE (param, nullptr);
        ASSERT_EQ (param->getParameterIndex(), g.index);

        const auto* raw = apvts.getRawParameterValue (g.id);
        ASSERT_NE (raw, nullptr);
        expectMatches (g, *param, raw->load());

        const auto child = stored.find (g.id);
        ASSERT_NE (child, stored.end()) << "no PARAM child";
        EXPECT_EQ (child->second, std::vector<float>{raw->load()}); // exactly one, holding the value
    }
}

// Defaults that lie off their value grid keep their range: JUCE stores the nearest legal
// value, while AudioParameterFloat::get() reads the unsnapped default until the first set.
TEST (ParameterLayout, OffGridDefaultsAreStoredOnTheGrid)
{
    struct Case
    {
        const char* id;
        float given, stored;
    };
    const Case cases[] = {
        {"MOD1_SUSTAIN", 0.0005f, 0.0f},                                        // grid 0.01 from 0
        {"MOD2_SUSTAIN", 0.0005f, 0.0f},    {"DELAY_TAP_TIME_1", 1.0f, 1.005f}, // grid 0.125 + 0.01k
        {"DELAY_TAP_TIME_8", 1.0f, 1.005f}, {"zuzorudiv_7_delay_tap_time_mult_8", 1.0f, 1.005f},
    };

    MirewhelpAudioProcessor processor;
    auto& apvts = processor.getValueTreeState();
    const auto stored = storedParamValues (apvts.state);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (&parameter (processor, c.id));
        ASSERT_NE (p, nullptr);
        EXPECT_NEAR (asParameter (*p).getDefaultValue(), p->range.convertTo0to1 (c.stored), 1e-6f);
        EXPECT_NEAR (apvts.getRawParameterValue (c.id)->load(), c.stored, 1e-5f);
        ASSERT_EQ (stored.at (c.id).size(), 1u);
        EXPECT_NEAR (stored.at (c.id)[0], c.stored, 1e-5f);
        EXPECT_FLOAT_EQ (p->get(), c.given);
    }
}

TEST (ParameterLayout, SkewedRangesMapMidTravelAsSpecified)
{
    struct Case
    {
        const char* id;
        float normalised, expected, tolerance;
    };
    const Case cases[] = {
        {"ATTACK", 0.5f, 0.25f, 1e-4f},
        {"RELEASE", 0.0f, 0.0005f, 1e-7f},
        {"MOD2_DECAY", 1.0f, 4.0f, 1e-6f},
        {"FILTER1_CUTOFF", 0.5f, 4302.0f, 1.0f},
        {"LFO1_RATE", 0.5f, 2.99f, 0.005f},
        {"LFO7_RATE", 0.5f, 2.99f, 0.005f},
        {"AMP_DELAY", 0.5f, 0.397f, 0.0005f},
        {"MSEG_TIME_SCALE", 0.5f, 1.1875f, 0.006f},
        {"MOD1_MSEG_RELEASE_TIME", 0.5f, 0.398f, 0.0005f},
    };

    MirewhelpAudioProcessor processor;
    for (const auto& c : cases)
        EXPECT_NEAR (setNormalisedAndRead (processor, c.id, c.normalised), c.expected, c.tolerance) << c.id;
}

TEST (ParameterLayout, ValuesSnapToTheirStepAndClampToTheirRange)
{
    struct Case
    {
        const char* id;
        float set, expected;
    };
    const Case cases[] = {
        {"OSC1_FINE", 12.3456f, 12.35f},           // short form: steps of 0.01
        {"OSC1_UNISON_BLEND", 0.12345f, 0.12345f}, // continuous
        {"OSC1_WT_TABLE", 5000.0f, 4096.0f},
        {"OSC1_WT_TABLE", 0.0f, 1.0f},
        {"OSC1_SEMITONE", 12.4f, 12.0f},
        {"OSC1_PW", 0.02f, 0.05f},
        {"FM_AMOUNT", 0.1234f, 0.123f},
        {"PAN", 0.1234f, 0.12f},
        {"FILTER1_ENV_AMOUNT", -20000.0f, -10000.0f},
        {"arpStepHTiming_3", 0.01234f, 0.012f},
        {"arpStepHVel_3", 0.1234f, 0.12f},
        {"arpStepPitch_15", 30.0f, 24.0f},
        {"MOD5_DST", 55.0f, 55.0f},
    };

    MirewhelpAudioProcessor processor;
    for (const auto& c : cases)
        EXPECT_NEAR (setAndRead (processor, c.id, c.set), c.expected, 1e-5f) << c.id;
}

// For every lane, the IDs built from the eleven binding lists are exactly the lane's
// parameters: its 129 in the FX lane block and its 56 in the six-band EQ block.
TEST (ParameterLayout, LaneBindingsNameExactlyEachLanesParameters)
{
    MirewhelpAudioProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 2139);
    const auto idAt = [&params] (int index)
    { return dynamic_cast<juce::RangedAudioParameter&> (*params[index]).paramID; };

    const char* const types[] = {"Distortion", "EQ",       "Delay", "Reverb",   "Chorus",  "Phaser",
                                 "Parallax",   "Rerarera", "Prism", "Dynamics", "OrluneEQ"};

    for (int lane = 0; lane < 8; ++lane)
    {
        std::set<juce::String> fromBindings;
        for (const auto* type : types)
            for (const auto& binding : Orlune::ZuzorudivParams::getBindingsForType (type))
                fromBindings.insert (Orlune::ZuzorudivParams::makeLaneParamId (lane, type, binding.suffix));

        std::set<juce::String> inLayout;
        for (int i = 0; i < 129; ++i)
            inLayout.insert (idAt (520 + 129 * lane + i));
        for (int i = 0; i < 56; ++i)
            inLayout.insert (idAt (1659 + 56 * lane + i));

        EXPECT_EQ (fromBindings.size(), 185u) << lane;
        EXPECT_EQ (fromBindings, inLayout) << lane;
    }
}
