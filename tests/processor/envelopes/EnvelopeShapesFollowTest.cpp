#include "core/MsegUtils.h"
#include "processor/envelopes/EnvelopeShapes.h"
#include "support/InertAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

using orlune::envelopes::EnvelopeShapes;

namespace
{
// The envelope shapes on a parameter tree of their own: the four envelopes' mode switch and
// play mode (0 envelope, 1 LFO, 2 LFO sync), no voices.
struct ShapesRig
{
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout parameters;
        for (const auto* prefix : {"AMP_", "FILTER_", "MOD1_", "MOD2_"})
        {
            const juce::String id (prefix);
            parameters.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{id + "MODE_SWITCH", 1},
                                                                         id + "mode", 0.0f, 1.0f, 0.0f));
            parameters.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{id + "MSEG_PLAY_MODE", 1},
                                                                         id + "play mode", 0.0f, 2.0f, 0.0f));
        }
        return parameters;
    }

    void set (const char* id, float value)
    {
        auto* parameter = apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The (time, level) pairs of the point set envelope `index` publishes.
    std::vector<std::pair<double, double>> published (int index) const
    {
        std::vector<std::pair<double, double>> points;
        if (const auto set = shapes.pointSets().get (index))
            for (const auto& point : set->points)
                points.emplace_back (point.t, point.l);
        return points;
    }

    orlune::test::InertAudioProcessor processor{"envelope shapes"};
    juce::AudioProcessorValueTreeState apvts{processor, nullptr, "PARAMS_V2", layout()};
    std::array<SynthVoice*, 16> voices{};
    juce::ChangeBroadcaster changes;
    EnvelopeShapes shapes{{apvts, voices, changes}};
};

juce::String shapeText (double level)
{
    return "{\"points\":[{\"t\":0.0,\"l\":0.0,\"c\":0.0},{\"t\":0.5,\"l\":" + juce::String (level) +
           ",\"c\":0.0}],\"segments\":[1]}";
}
} // namespace

// Switched to MSEG without a usable shape, an envelope plays the fallback shape: at once on
// the message thread; from another thread only when the timer follows the noted change.
TEST (EnvelopeShapes, ModeSwitchWithoutAShapePlaysTheFallbackOnTheMessageThreadOnly)
{
    ShapesRig rig;
    EXPECT_FALSE (rig.shapes.followParameter ("OSC1_LEVEL"));

    rig.set ("AMP_MODE_SWITCH", 1.0f);
    bool followed = false;
    std::thread other ([&] { followed = rig.shapes.followParameter ("AMP_MODE_SWITCH"); });
    other.join();
    EXPECT_TRUE (followed);
    EXPECT_TRUE (rig.published (0).empty()) << "nothing published off the message thread";

    rig.shapes.followPendingChanges();
    EXPECT_EQ (rig.published (0).size(), 4u) << "the fallback shape";
    EXPECT_EQ (rig.shapes.getMsegShape (0).points.size(), 4u);

    rig.set ("MOD2_MODE_SWITCH", 1.0f);
    EXPECT_TRUE (rig.shapes.followParameter ("MOD2_MODE_SWITCH"));
    EXPECT_EQ (rig.published (3).size(), 4u) << "on the message thread at once";
    EXPECT_TRUE (rig.published (1).empty()) << "other envelopes untouched";
}

// A stored pair plays the side of the envelope's play mode; a play-mode change plays the other
// side again from the state. Only properties of the state root count.
TEST (EnvelopeShapes, PlayModeChoosesTheSideOfAStoredPair)
{
    ShapesRig rig;
    const juce::Identifier property ("FILTER_MSEG_JSON");
    rig.apvts.state.setProperty (property, ORLUNE::MsegUtils::pack (shapeText (0.25), shapeText (0.75)), nullptr);

    auto child = rig.apvts.state.getOrCreateChildWithName ("Other", nullptr);
    EXPECT_FALSE (rig.shapes.followProperty (child, property));
    EXPECT_FALSE (rig.shapes.followProperty (rig.apvts.state, "OTHER_PROPERTY"));
    EXPECT_TRUE (rig.published (1).empty());

    EXPECT_TRUE (rig.shapes.followProperty (rig.apvts.state, property));
    ASSERT_EQ (rig.published (1).size(), 2u);
    EXPECT_DOUBLE_EQ (rig.published (1)[1].second, 0.25) << "the envelope side";

    for (const auto& [mode, level] : {std::pair{1.0f, 0.75}, {2.0f, 0.75}, {0.0f, 0.25}})
    {
        SCOPED_TRACE (mode);
        rig.set ("FILTER_MSEG_PLAY_MODE", mode);
        EXPECT_TRUE (rig.shapes.followParameter ("FILTER_MSEG_PLAY_MODE"));
        ASSERT_EQ (rig.published (1).size(), 2u);
        EXPECT_DOUBLE_EQ (rig.published (1)[1].second, level);
        EXPECT_DOUBLE_EQ (rig.shapes.getMsegShape (1).points[1].level, level);
    }
}
