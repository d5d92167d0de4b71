#include <gtest/gtest.h>

#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"

using namespace ORLUNE::KeySeal;

// The registry keeps its own copy of every range; this keeps that copy honest against the
// parameter layout the sound actually has.
TEST (TargetRegistry, EveryTargetMatchesItsParameterInTheLayout)
{
    MirewhelpAudioProcessor processor;
    auto& parameters = processor.getValueTreeState();
    ASSERT_EQ (processor.getParameters().size(), 2139);
    int boolTargets = 0;

    for (const auto& definition : kDefinitions)
    {
        SCOPED_TRACE (definition.persistentId);
        auto* parameter = parameters.getParameter (definition.persistentId);
        ASSERT_NE (parameter, nullptr);
        const auto& range = parameter->getNormalisableRange();

        if (! definition.isDiscrete)
        {
            // The registry carries interval 0 where the layout snaps to a grid: only start,
            // end and skew must agree.
            EXPECT_FLOAT_EQ (definition.range.start, range.start);
            EXPECT_FLOAT_EQ (definition.range.end, range.end);
            EXPECT_FLOAT_EQ (definition.range.skew, range.skew);
        }
        else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            EXPECT_EQ (definition.maxNativeIndex, choice->choices.size() - 1);
        }
        else if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        {
            EXPECT_EQ (definition.maxNativeIndex, 1);
            ++boolTargets;
        }
        else
        {
            EXPECT_EQ (definition.maxNativeIndex, juce::roundToInt (range.end - range.start));
        }
    }

    EXPECT_EQ (boolTargets, 11);
}
