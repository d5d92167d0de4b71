#pragma once

#include "dsp/fx/OrluneEQResponseSnapshot.h"
#include "dsp/fx/OrluneEQSpectrumFrame.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class OrluneEQOwnerCalls;

namespace Zuzorudiv
{
// What a dynamic EQ panel asks of the EQ analyzer for its instance: the instance's telemetry
// identity, the three switches of its lane and the lane's latest publications. The
// processor's analyzer by default; tests put a fake in its place. Message thread.
class OrluneEQAnalyzerLink
{
public:
    struct Identity
    {
        int lane = -1;
        uint64_t ownerToken = 0;
        uint64_t processorToken = 0;
    };

    virtual ~OrluneEQAnalyzerLink() = default;

    // False when the id names no registered instance.
    virtual bool resolve (const juce::String& instanceId, Identity& identity) = 0;
    virtual void setVisibleCount (const Identity&, int count) = 0;
    virtual void setAnalyzerEnabled (const Identity&, bool enabled) = 0;
    virtual void setRackBypassed (const Identity&, bool bypassed) = 0;
    // Whether the lane is bound to exactly this identity; whether it analyses; its generation.
    virtual bool isBoundTo (const Identity&) const = 0;
    virtual bool isLaneActive (int lane) const = 0;
    virtual uint64_t laneGeneration (int lane) const = 0;
    // The rate the analyzer runs at.
    virtual double sampleRate() const = 0;
    // The clock spectrum frames are stamped by, in milliseconds.
    virtual double nowMs() const = 0;
    // The lane's latest publications; false when there is none (or it kept moving).
    virtual bool readLatestResponse (int lane, ORLUNE::DSP::OrluneEQResponseSnapshot& out) const = 0;
    virtual bool readLatestSpectrum (int lane, ORLUNE::DSP::OrluneEQSpectrumFrame& out) const = 0;
};

// The link to the processor's analyzer service, through the processor's EQ-owner calls.
class ProcessorOrluneEQAnalyzerLink final : public OrluneEQAnalyzerLink
{
public:
    explicit ProcessorOrluneEQAnalyzerLink (OrluneEQOwnerCalls& owners);

    bool resolve (const juce::String& instanceId, Identity& identity) override;
    void setVisibleCount (const Identity&, int count) override;
    void setAnalyzerEnabled (const Identity&, bool enabled) override;
    void setRackBypassed (const Identity&, bool bypassed) override;
    bool isBoundTo (const Identity&) const override;
    bool isLaneActive (int lane) const override;
    uint64_t laneGeneration (int lane) const override;
    double sampleRate() const override;
    double nowMs() const override;
    bool readLatestResponse (int lane, ORLUNE::DSP::OrluneEQResponseSnapshot& out) const override;
    bool readLatestSpectrum (int lane, ORLUNE::DSP::OrluneEQSpectrumFrame& out) const override;

private:
    OrluneEQOwnerCalls& owners;
};
} // namespace Zuzorudiv
