#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "processor/midilearn/MidiLearnCapability.h"

TEST (MidiLearnCapability, ReviewedIdsAndLaneSuffixesOnly)
{
    const struct
    {
        const char* id;
        int capability;
    } cases[] = {
        {"OSC1_SEMITONE", 2},
        {"OSC2_UNISON_VOICES", 2},
        {"DELTA_WAVE", 2},
        {"zuzorudiv_3_delay_rhythm", 2},
        {"FILTER1_CUTOFF", 1},
        {"OSC2_GRAIN_ANCHOR", 1},
        {"MOD2_MSEG_RELEASE_TIME", 1},
        {"zuzorudiv_3_oeq_b2_gain", 1},
        {"zuzorudiv_0_oeq_output", 1},
        {"zuzorudiv_7_dist_drive", 1},
        {"zuzorudiv_3_dist_algo", 0},    // a lane parameter that is not reviewed
        {"zuzorudiv_8_dist_drive", 0},   // lanes run 0..7
        {"zuzorudiv_3xdist_drive", 0},   // the lane's underscore is missing
        {"zuzorudiv_3_", 0},             // nothing after the prefix
        {"filter1_cutoff", 0},           // IDs match exactly
        {"FILTER1_CUTOFF_", 0},
        {"OSC1_ENGINE_TYPE", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ (OrluneMidiLearn::capabilityForParameterId (c.id), c.capability) << c.id;
}

TEST (MidiLearnCapability, EveryLearnableIdOfTheEngineListIsAParameter)
{
    // The exact table names parameters of the layout: 127 of them are learnable.
    MirewhelpAudioProcessor processor;
    int engineIds = 0;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (!ranged->getParameterID().startsWith ("zuzorudiv_")
                && OrluneMidiLearn::capabilityForParameterId (ranged->getParameterID()) != 0)
                ++engineIds;
    EXPECT_EQ (engineIds, 127);
}
