#pragma once

#include <juce_core/juce_core.h>

class MirewhelpAudioProcessor;

namespace orlune::envelopes
{
class EnvelopeShapes;

// The processor's envelope-shape calls (EnvelopeShapes.h, which says what each call does).
// MirewhelpAudioProcessor inherits it; the calls forward to its EnvelopeShapes
// (EnvelopeShapeCalls.cpp). Message thread only unless EnvelopeShapes says otherwise.
class EnvelopeShapeCalls
{
public:
    EnvelopeShapes& envelopeShapes() noexcept;
    const EnvelopeShapes& envelopeShapes() const noexcept;
    void updateMsegDataFromString (int index, const juce::String& json);
    juce::String getMsegPointsAsJson (int index) const;

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    EnvelopeShapeCalls() = default;
    ~EnvelopeShapeCalls() = default;
    EnvelopeShapeCalls (const EnvelopeShapeCalls&) = delete;
    EnvelopeShapeCalls& operator= (const EnvelopeShapeCalls&) = delete;

protected:
    void initializeDefaultMsegs();
    // Restore step: each envelope plays the shape the restored state holds.
    void syncMsegsFromState();
};
} // namespace orlune::envelopes
