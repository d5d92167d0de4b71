#pragma once

#include "dsp/voice/PointBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>

// What a voice reads from its owner (the processor) besides the per-block inputs it is
// handed (parameter record, global modulation buffer, Key Seal runtime). A voice without a
// host still plays: its MSEG shapes stay as they are, the wheels start at rest, the filter
// settings version counts as 0 and the cutoff envelope uses the current law.
//
// Every call comes from the audio thread, once per block or once per note start.
class VoiceHost
{
public:
    virtual ~VoiceHost() = default;

    // The prepared MSEG point set of an envelope role (ProcessorParams::kAmpEnvelope ..
    // kMod2Envelope), null when the role has no points. The host copies the pointer under
    // its MSEG mutex, the only lock a voice takes, and keeps every set it handed out alive
    // until no voice holds it any more, so a voice never frees a set.
    virtual std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> getMsegPointSet (int role) const = 0;

    // The pitch wheel position 0..1 (0.5 at rest) and the mod wheel value 0..1.
    virtual float getPitchWheelPosition() const noexcept = 0;
    virtual float getModWheelValue() const noexcept = 0;

    // Raised whenever filter settings change by a parameter push or a state restore.
    virtual int32_t getFilterSettingsVersion() const noexcept = 0;

    // Raised by every restore of a whole sound (a preset load, a host restore). A voice's
    // first note after it starts at the new sound's values instead of gliding from where the
    // voice's last note of the sound before ended.
    virtual uint32_t getSoundLoadCount() const noexcept = 0;

    // The cutoff-envelope law of the sound: below 2 selects the legacy law.
    virtual int32_t getCutoffEnvLawVersion() const noexcept = 0;

    // The host's latest transport position.
    virtual juce::AudioPlayHead::CurrentPositionInfo getHostPosition() const noexcept = 0;
};
