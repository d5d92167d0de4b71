#pragma once

#include "dsp/voice/ModPoint.h"
#include "dsp/voice/SegmentShape.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace orlune::state
{
// Envelope shapes of the sound state: the properties "AMP_MSEG_JSON", "FILTER_MSEG_JSON",
// "MOD1_MSEG_JSON" and "MOD2_MSEG_JSON" of envelopes 0..3.
constexpr int kNumMsegEnvelopes = 4;

// One envelope's shape as read from the sound state: points in stored order and one segment
// code per segment.
struct MsegShape
{
    std::vector<ORLUNE::Envelopes::ModPoint> points;
    std::vector<ORLUNE::Envelopes::SegmentShape> codes;
};

// The processor's envelope shapes as read from the state, and the IDs that lead to them
// (state/MsegShapeState.cpp). Message thread, except the pending changes, which any thread
// notes for the timer.
struct MsegShapeRecords
{
    std::array<MsegShape, kNumMsegEnvelopes> msegShapes;
    std::array<juce::Identifier, kNumMsegEnvelopes> msegJsonProperties;
    std::array<juce::String, kNumMsegEnvelopes> msegModeSwitchIds;
    std::array<juce::String, kNumMsegEnvelopes> msegPlayModeIds;
    std::array<const std::atomic<float>*, kNumMsegEnvelopes> msegModeSwitchParameters{};
    std::array<const std::atomic<float>*, kNumMsegEnvelopes> msegPlayModeParameters{};
    // Bits 0..3: mode switch of envelope 0..3 changed; bits 4..7: its play mode changed.
    std::atomic<uint32_t> pendingMsegParameterChanges{0};
};
} // namespace orlune::state
