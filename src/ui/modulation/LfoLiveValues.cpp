/*
 * Hands the synthesiser's published LFO data to the UI through the abstract reader: the factory
 * makes one adapter per call, whose getters forward straight to the processor's global modulation.
 */
#include "ui/modulation/LfoLiveValues.h"

#include "processor/PluginProcessor.h"

namespace
{
class PublishedLfoValues final : public LfoLiveValues
{
public:
    explicit PublishedLfoValues (const GlobalModulation& modulation)
        : global (modulation)
    {
    }

    float getOutput (int lfo) const noexcept override { return global.getLfoValue (lfo); }
    float getPhase (int lfo) const noexcept override { return global.getLfoPhase (lfo); }
    // The cycle number is the trace's own generation count, read afresh on each call.
    int32_t getCycle (int lfo) const noexcept override { return global.getLfoTrace (lfo).getGeneration(); }
    bool readBin (int lfo, int bin, LfoTrace::Bin& out) const noexcept override
    {
        return global.getLfoTrace (lfo).readBin (bin, out);
    }

private:
    // A reference, not a copy: the modulation object has to outlive this reader.
    const GlobalModulation& global;
};
} // namespace

std::unique_ptr<LfoLiveValues> LfoLiveValues::of (juce::AudioProcessor& processor)
{
    if (auto* synth = dynamic_cast<MirewhelpAudioProcessor*> (&processor))
        return std::make_unique<PublishedLfoValues> (synth->getGlobalModulation());
    return nullptr;
}
