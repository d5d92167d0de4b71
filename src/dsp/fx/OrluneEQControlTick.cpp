// The dynamic EQ's control tick, run every 16 samples: glides of settings and modulation, dynamics,
// coefficient updates and the response snapshot for the analyzer.
#include "dsp/fx/OrluneEQ.h"

#include "dsp/fx/OrluneEQTelemetrySink.h"

#include <cmath>

namespace ORLUNE::DSP
{
namespace
{
// Applied alike to Hz, q and dB. Neighbouring floats from 20 Hz upwards lie more than 1e-6 apart,
// so for frequencies any change at all counts.
constexpr double kDesignTolerance = 1.0e-8;
// Lies below the lowest threshold of -60 dB, so a silent detector causes no dynamic gain.
constexpr float kLevelFloorDb = -80.0f;

// The range of a band value and the scale modulation travels on.
struct FieldRange
{
    double low, high;
    bool logarithmic;

    double toPosition (double value) const noexcept
    {
        // Maps low to 0 and high to 1. On the logarithmic scale equal ratios are equal distances:
        // in 20 to 20000 Hz, 200 Hz sits at 1/3.
        return logarithmic ? std::log (value / low) / std::log (high / low) : (value - low) / (high - low);
    }

    double fromPosition (double position) const noexcept
    {
        return logarithmic ? low * std::pow (high / low, position) : low + position * (high - low);
    }

    // The base clamped to the range (the lower bound when not finite), moved by a signed
    // modulation amount towards the range's top or bottom.
    double modulate (double base, float amount) const noexcept
    {
        const auto clamped = std::isfinite (base) ? std::clamp (base, low, high) : low;
        // Without modulation the clamped base is returned as it is, with no rounding from a trip
        // through the scale.
        if (! std::isfinite (amount) || amount == 0.0f)
            return clamped;

        const auto m = (double) std::clamp (amount, -1.0f, 1.0f);
        auto p = toPosition (clamped);
        p = std::isfinite (p) ? std::clamp (p, 0.0, 1.0) : 0.0;
        // The amount is a share of the distance left to the bound, so full modulation just reaches
        // it. 200 Hz with amount 0.5 moves from 1/3 to 2/3, which is 2000 Hz; a gain of 12 dB with
        // -0.5 moves from 0.75 to 0.375, which is -6 dB.
        p = m >= 0.0 ? p + m * (1.0 - p) : p + m * p;
        return fromPosition (std::clamp (p, 0.0, 1.0));
    }
};

// Frequency, q, gain, threshold and amount, in the order of the band fields.
constexpr std::array<FieldRange, 5> kRanges { {
    { 20.0, 20000.0, true },
    { 0.1, 18.0, true },
    { -24.0, 24.0, false },
    { -60.0, 0.0, false },
    { -1.0, 1.0, false },
} };

bool differs (float a, float b) noexcept
{
    return std::abs ((double) a - (double) b) > kDesignTolerance;
}

bool isDynamicShape (int32_t type) noexcept
{
    // These are the shapes whose design uses the gain; for the others a dynamic gain would change
    // nothing.
    return type == OrluneEQLaneSnapshot::LowShelf || type == OrluneEQLaneSnapshot::HighShelf
           || type == OrluneEQLaneSnapshot::Peak;
}
} // namespace

float OrluneEQ::levelDbOf (double envelope) noexcept
{
    // Keeps zero, negative and non-finite envelopes away from the logarithm. An envelope of 0.001
    // gives -60 dB.
    if (! std::isfinite (envelope) || envelope <= 0.0)
        return kLevelFloorDb;
    return std::max ((float) (20.0 * std::log10 (envelope)), kLevelFloorDb);
}

float OrluneEQ::dynamicGainDb (float amount, float thresholdDb, float levelDb) noexcept
{
    // Only the part of the level above the threshold counts. Amount -0.5, threshold -30 dB and
    // level -10 dB give -0.5 * 20 = -10 dB; a positive amount boosts instead.
    return std::clamp (amount * (std::max (thresholdDb, levelDb) - thresholdDb), -24.0f, 24.0f);
}

// The order matters: glides first, then the effective values, then the dynamics that read them,
// then the coefficients that need the total gain, and last the snapshot of the result.
void OrluneEQ::runControlTick() noexcept
{
    for (size_t b = 0; b < (size_t) kNumBands; ++b)
    {
        auto& bandRamps = ramps[b];
        for (auto& ramp : bandRamps)
            ramp.advance (kControlInterval);

        // Modulation glides to its newest value like a setting does.
        std::array<float, numFields> m {};
        for (size_t f = 0; f < (size_t) numFields; ++f)
        {
            auto& glide = modulationRamps[b][f];
            glide.retarget (modulation[b][f], smoothingLength);
            glide.advance (kControlInterval);
            m[f] = (float) glide.current;
        }

        auto& e = effective[b];
        // The frequency and q ramps hold natural logarithms, so they glide in equal ratios and
        // need exp here; gain, threshold and amount glide linearly.
        const auto frequency = kRanges[frequencyField].modulate (std::exp (bandRamps[frequencyField].current), m[frequencyField]);
        // The lower bound is applied last, so 20 Hz wins over a smaller maximumFrequency.
        e.frequency = (float) std::max (std::min (frequency, maximumFrequency), 20.0);
        e.q = (float) std::clamp (kRanges[qField].modulate (std::exp (bandRamps[qField].current), m[qField]), 0.1, 18.0);
        e.staticGain = (float) std::clamp (kRanges[gainField].modulate (bandRamps[gainField].current, m[gainField]), -24.0, 24.0);
        e.threshold = (float) std::clamp (kRanges[thresholdField].modulate (bandRamps[thresholdField].current, m[thresholdField]),
                                          -60.0, 0.0);
        e.amount = (float) std::clamp (kRanges[amountField].modulate (bandRamps[amountField].current, m[amountField]), -1.0, 1.0);

        updateDynamics ((int) b);
    }

    const auto previousOutput = outputRamp.current;
    outputRamp.advance (kControlInterval);
    // The power is recomputed only while the ramp moves. A ramp value that is not finite falls
    // back to unity gain.
    if (outputRamp.current != previousOutput)
        outputGain = std::isfinite (outputRamp.current) ? std::pow (10.0, outputRamp.current / 20.0) : 1.0;

    // Both banks follow the same effective values; bankB needs them only while a transition runs.
    updateBankCoefficients (bankA);
    if (transitioning)
        updateBankCoefficients (bankB);

    if (blockBinding.isValid())
        publishResponse();
}

// Sets level, dynamicGain and totalGain of one band. It relies on the static gain, threshold and
// amount that runControlTick has stored just before, and on the envelopes gathered by the
// detector.
void OrluneEQ::updateDynamics (int bandIndex) noexcept
{
    const auto b = (size_t) bandIndex;
    auto& detector = detectors[b];
    auto& e = effective[b];
    const auto& section = bankA.bands[b];

    const auto active = section.on && current.bands[b].dynOn != 0 && isDynamicShape (section.type)
                        && std::abs (e.amount) > 1.0e-9f;
    if (! active)
    {
        // Re-arming later starts from silence.
        if (detector.armed || e.dynamicGain != 0.0f)
            detector.resetToPassThrough();
        detector.armed = false;
        e.dynamicGain = 0.0f;
        e.totalGain = std::clamp (e.staticGain, -24.0f, 24.0f);
        e.level = kLevelFloorDb;
        return;
    }

    if (! detector.armed)
    {
        detector.states = {};
        detector.envelopes = {};
        detector.armed = true;
    }

    if (differs (e.frequency, detector.designedFrequency) || differs (e.q, detector.designedQ))
    {
        // On failure the designed values stay as they were, so the old band-pass keeps running and
        // the next tick tries again.
        if (OrluneEQBiquad::designBand (OrluneEQLaneSnapshot::BandPass, e.frequency, e.q, 0.0, sampleRate,
                                        detector.coefficients))
        {
            detector.designedFrequency = e.frequency;
            detector.designedQ = e.q;
        }
    }

    // With more than one channel the envelope follows what the EQ processes: mid, side, or
    // otherwise the louder of left and right, so both channels get one common gain.
    auto envelope = detector.envelopes[monoPath];
    if (channelCount > 1)
    {
        switch (bankA.spec.mode)
        {
            case OrluneEQLaneSnapshot::MidOnly: envelope = detector.envelopes[midPath]; break;
            case OrluneEQLaneSnapshot::SideOnly: envelope = detector.envelopes[sidePath]; break;
            default: envelope = std::max (detector.envelopes[leftPath], detector.envelopes[rightPath]); break;
        }
    }

    e.level = levelDbOf (envelope);
    e.dynamicGain = dynamicGainDb (e.amount, e.threshold, e.level);
    // The sum is limited again: 18 dB static plus 10 dB dynamic gives 24 dB.
    e.totalGain = std::clamp (e.staticGain + e.dynamicGain, -24.0f, 24.0f);
}

void OrluneEQ::updateBankCoefficients (TopologyBank& bank) noexcept
{
    for (size_t b = 0; b < (size_t) kNumBands; ++b)
    {
        auto& section = bank.bands[b];
        if (! section.on || section.stageCount < 1)
            continue;

        const auto& e = effective[b];
        // The shape is not part of this comparison, so a changed type alone does not cause a new
        // design here.
        if (! differs (e.frequency, section.cachedFrequency) && ! differs (e.q, section.cachedQ)
            && ! differs (e.totalGain, section.cachedGain))
            continue;

        Coefficients designed;
        if (! OrluneEQBiquad::designBand (section.type, e.frequency, e.q, e.totalGain, sampleRate, designed))
            continue; // the previous coefficients stay

        // Each stage in use gets the same design. The cached values are updated only after
        // success, so a refused design is tried again on the next tick.
        for (int s = 0; s < section.stageCount; ++s)
            section.stages[(size_t) s].coefficients = designed;
        section.cachedFrequency = e.frequency;
        section.cachedQ = e.q;
        section.cachedGain = e.totalGain;
    }
}

// Requires a valid blockBinding, which runControlTick checks, because the sink is used without a
// further test.
void OrluneEQ::publishResponse() noexcept
{
    // The snapshot is a member reused from tick to tick, so a field left unwritten here would
    // carry its old value along.
    auto& r = response;
    r.lane = blockBinding.lane;
    r.ownerKey = blockBinding.ownerKey;
    r.instanceKey = blockBinding.instanceKey;
    r.sampleRate = sampleRate;
    r.sequence = ++publicationSequence;
    r.mode = bankA.spec.mode;
    r.previousMode = bankB.spec.mode;
    r.outputGain = (float) outputRamp.current;
    r.transitioning = transitioning;
    // Counts the current step as done: position 0 of length 4 reports 0.25 and position 3 reports
    // 1. The max avoids a division by zero.
    r.progress = transitioning
                     ? std::min ((float) (crossfadePosition + 1) / (float) std::max (crossfadeLength, 1), 1.0f)
                     : 1.0f;

    const auto copySection = [] (const BandSection& from, OrluneEQResponseSnapshot::Section& to)
    {
        to.on = from.on;
        to.type = from.type;
        to.slope = from.slope;
        to.stageCount = std::clamp (from.stageCount, 0, kMaxStages);
        // Copies the unused stages too, which overwrites what an earlier, longer cascade left in
        // the reused snapshot.
        for (size_t s = 0; s < (size_t) kMaxStages; ++s)
        {
            const auto& c = from.stages[s].coefficients;
            to.stages[s] = c.isFinite() ? OrluneEQResponseSnapshot::Stage { c.b0, c.b1, c.b2, c.a1, c.a2 }
                                        : OrluneEQResponseSnapshot::Stage {};
        }
    };

    for (size_t b = 0; b < (size_t) kNumBands; ++b)
    {
        auto& band = r.bands[b];
        const auto& settings = current.bands[b];
        const auto& e = effective[b];
        // On, type and slope come from the current settings, whereas each bank's section carries
        // its own, which can differ between the banks during a transition.
        band.on = settings.on != 0;
        band.type = (int32_t) settings.type;
        band.slope = (int32_t) settings.slope;
        band.frequency = e.frequency;
        band.q = e.q;
        band.staticGain = e.staticGain;
        band.dynamicGain = e.dynamicGain;
        band.totalGain = e.totalGain;
        band.threshold = e.threshold;
        band.amount = e.amount;
        copySection (bankA.bands[b], band.bankA);
        copySection (bankB.bands[b], band.bankB);
    }

    blockBinding.sink->publishResponseSnapshot (r);
}
} // namespace ORLUNE::DSP
