#include <gtest/gtest.h>

#include "core/ParamIDs.h"
#include "core/VoiceParameterIds.h"

// The voice's per-index loops compose IDs that the named constants also spell; the two must
// never drift apart.
TEST (VoiceParameterIds, ComposedIdsMatchTheNamedConstants)
{
    using namespace VoiceParameterIds;
    const std::pair<juce::String, const char*> cases[] = {
        {oscillator (0, "ENGINE_TYPE"), ParamIDs::OSC1_ENGINE_TYPE},
        {oscillator (1, "WT_TABLE"), ParamIDs::OSC2_WT_TABLE},
        {oscillator (0, "UNISON_SPREAD"), ParamIDs::OSC1_UNISON_SPREAD},
        {envelope (2, "ATTACK"), ParamIDs::MOD1_ATTACK},
        {envelope (2, "MSEG_RELEASE_TIME"), ParamIDs::MOD1_MSEG_RELEASE_TIME},
        {envelope (3, "SUSTAIN"), ParamIDs::MOD2_SUSTAIN},
        {envelope (3, "MSEG_RATE_SYNC"), ParamIDs::MOD2_MSEG_RATE_SYNC},
        {filter (0, "CUTOFF"), ParamIDs::FILTER1_CUTOFF},
        {filter (1, "ENV_AMOUNT"), ParamIDs::FILTER2_ENV_AMOUNT},
        {filter (1, "CHARACTER"), ParamIDs::FILTER2_CHARACTER},
        // The amplitude envelope's four stages carry no prefix; its other fields do.
        {envelope (0, "RELEASE"), "RELEASE"},
        {envelope (0, "HOLD"), "AMP_HOLD"},
        {envelope (1, "DECAY"), "FILTER_DECAY"},
        {route (31, "DEPTH"), "MOD32_DEPTH"},
    };
    for (const auto& [composed, named] : cases)
        EXPECT_EQ (composed, juce::String (named));
}
