#pragma once

#include "dsp/voice/ModPoint.h"
#include "dsp/voice/SegmentShape.h"
#include "processor/envelopes/MsegPointSets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class SynthVoice;

namespace orlune::envelopes
{
// Envelopes 0..3 (amplitude, filter, mod 1, mod 2) and their shape properties of the sound
// state: "AMP_MSEG_JSON", "FILTER_MSEG_JSON", "MOD1_MSEG_JSON" and "MOD2_MSEG_JSON".
constexpr int kNumMsegEnvelopes = 4;

// One envelope's shape as read from the sound state: points in stored order and one segment
// code per segment.
struct MsegShape
{
    std::vector<ORLUNE::Envelopes::ModPoint> points;
    std::vector<ORLUNE::Envelopes::SegmentShape> codes;
};

// The envelope shapes of the sound state: each envelope's "..._MSEG_JSON" property is read
// into the point set the voices play (with the step grid they use for tempo sync), and the
// start-up shapes are written here. The shapes follow the envelopes' mode switch and play
// mode parameters and their properties in the state tree. Message thread only, unless a line
// says otherwise.
class EnvelopeShapes
{
public:
    // What the shapes need of the processor that holds them: its parameters and state, its
    // voices (for the step grid; null entries are skipped) and its change broadcaster, told
    // after every shape a state change or a parameter republished.
    struct Host
    {
        juce::AudioProcessorValueTreeState& apvts;
        const std::array<SynthVoice*, 16>& voices;
        juce::ChangeBroadcaster& changes;
    };

    // Resolves the envelopes' property IDs and parameters; publishes nothing.
    explicit EnvelopeShapes (Host host);

    // The start-up shapes: every property first holds the packed default pair, then each
    // envelope plays the envelope default and its property holds it as a single shape.
    void initializeDefaultMsegs();

    // Plays the shape text (a shape pair, a single shape or an array of points) on envelope
    // 0..3: picks the pair's side by the envelope's play mode, hands every voice the shape's
    // step grid and publishes its point set. Text without two usable points plays a fallback
    // shape; any other index does nothing.
    void updateMsegDataFromString (int index, const juce::String& json);
    // The envelope's published shape as {"points", "segments"}; an index outside 1..3 means
    // the amplitude envelope.
    juce::String getMsegPointsAsJson (int index) const;
    // A copy of the envelope's shape as last read from the state; an index outside 1..3
    // means the amplitude envelope.
    MsegShape getMsegShape (int index) const;

    // Plays every envelope's property of the state tree again, then tells the host once.
    void syncFromState();

    // A mode switch or play-mode parameter of an envelope (true when the ID is one). Any
    // thread: off the message thread the change is only noted for followPendingChanges.
    bool followParameter (const juce::String& parameterID);
    // The changes followParameter noted off the message thread (the processor's timer).
    void followPendingChanges();
    // Whether followParameter noted a change off the message thread that waits. Any thread.
    bool hasPendingChanges() const noexcept { return pendingMsegParameterChanges.load() != 0; }
    // A "..._MSEG_JSON" property of the state root (true when it was one).
    bool followProperty (const juce::ValueTree& tree, const juce::Identifier& property);

    // The point sets the voices read (any thread, see MsegPointSets).
    MsegPointSets& pointSets() noexcept { return msegPointSets; }
    const MsegPointSets& pointSets() const noexcept { return msegPointSets; }

private:
    void publishMsegShape (int index, MsegShape shape);
    void followParameterChanges (uint32_t changes);
    void playProperty (size_t role);

    Host host;
    MsegPointSets msegPointSets;
    std::array<MsegShape, kNumMsegEnvelopes> msegShapes;
    std::array<juce::Identifier, kNumMsegEnvelopes> msegJsonProperties;
    std::array<juce::String, kNumMsegEnvelopes> msegModeSwitchIds;
    std::array<juce::String, kNumMsegEnvelopes> msegPlayModeIds;
    std::array<const std::atomic<float>*, kNumMsegEnvelopes> msegModeSwitchParameters{};
    std::array<const std::atomic<float>*, kNumMsegEnvelopes> msegPlayModeParameters{};
    // Bits 0..3: mode switch of envelope 0..3 changed; bits 4..7: its play mode changed.
    std::atomic<uint32_t> pendingMsegParameterChanges{0};

    JUCE_DECLARE_NON_COPYABLE (EnvelopeShapes)
};
} // namespace orlune::envelopes
