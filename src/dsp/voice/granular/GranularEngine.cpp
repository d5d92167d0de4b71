/*
 * Plays a sample as a cloud of short overlapping grains, one stereo output sample per process
 * call. Starting a note seeds two random streams, one for the unison layout and one for the
 * grains. Each process call then clamps the settings, advances the scan, counts down to the next
 * grain, and sums the running grains. A grain fixes its pitch, pan, level, window and region when
 * it spawns, so later setting changes reach only new grains. The grain pool, the countdown and the
 * scan phase are the state that carries over between calls, and telemetry snapshots are published
 * from it through two alternating records.
 */
#include "dsp/voice/granular/GranularEngine.h"

#include "dsp/voice/sampling/SampleOscillator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace ORLUNE::Granular
{
namespace
{
constexpr uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ULL;
constexpr uint64_t kDefaultGrainRng = 0xa0761d6478bd642fULL;
constexpr float kInvSqrt2 = 0.70710677f;
constexpr float kSqrt2 = 1.4142135f;
constexpr double kPi = std::numbers::pi;

// The splitmix64 finaliser.
uint64_t mix (uint64_t z) noexcept
{
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ULL;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return z;
}

// A setting plus its modulation, clamped: a non-finite setting takes its default, a
// non-finite offset counts as 0 and a non-finite sum as 0.
float resolve (float value, float offset, float low, float high, float fallback) noexcept
{
    const float base = std::isfinite (value) ? value : fallback;
    float sum = base + (std::isfinite (offset) ? offset : 0.0f);
    // Two finite floats can still overflow to infinity when added, so the sum is checked again.
    if (!std::isfinite (sum))
        sum = 0.0f;
    return std::clamp (sum, low, high);
}

double fractionalPart (double x) noexcept
{
    // Rounding down makes negative values wrap upwards: -0.25 gives 0.75, which lets a backward
    // scan run round the region.
    return x - std::floor (x);
}

float smoothstep (float x) noexcept
{
    // Expects x in 0..1; the slope is zero at both ends, so a fade starts and stops without a
    // corner.
    return x * x * (3.0f - 2.0f * x);
}

// The grain window at progress x (0..1): 0 Hann, 1 Blackman-Harris, 2 Tukey with quarter tapers.
float windowAt (int window, float x) noexcept
{
    switch (window)
    {
    case 1:
    {
        // cos(4 pi x) and cos(6 pi x) from cos(2 pi x) by the double and triple angle formulas.
        const float c1 = std::cos (2.0f * (float)kPi * x);
        const float c2 = 2.0f * c1 * c1 - 1.0f;
        const float c3 = (4.0f * c1 * c1 - 3.0f) * c1;
        return 0.35875f - 0.48829f * c1 + 0.14128f * c2 - 0.01168f * c3;
    }
    case 2:
        // The taper rises from 0 at x = 0, where the cosine is -1, to 1 at x = 0.25, where it
        // meets the flat middle.
        if (x < 0.25f)
            return 0.5f * (1.0f + std::cos ((4.0f * x - 1.0f) * (float)kPi));
        if (x <= 0.75f)
            return 1.0f;
        return 0.5f * (1.0f + std::cos ((4.0f * x - 3.0f) * (float)kPi));
    default:
        return 0.5f - 0.5f * std::cos (2.0f * (float)kPi * x);
    }
}

// A grain count scaled by a rate ratio, rounded, at least 1.
int32_t scaledCount (int32_t value, double ratio) noexcept
{
    // An unusable ratio leaves the count as it is, and zero or negative counts become 0 instead of
    // being raised to 1.
    if (value <= 0 || !(std::isfinite (ratio) && ratio != 0.0))
        return std::max (value, 0);
    const double scaled = (double)value * ratio;
    // Checked before rounding, because converting a value beyond the integer range would be
    // undefined; an infinite product also ends here.
    if (!(scaled < (double)INT32_MAX))
        return INT32_MAX;
    return (int32_t)std::clamp<long long> (std::llround (scaled), 1, INT32_MAX);
}
} // namespace

// The settings of one sample after modulation and clamping.
struct GranularEngine::Resolved
{
    // scanRate is in region lengths per second, sizeMs in milliseconds, density in grains per
    // second and pitchSpread in semitones; the others run from 0 to 1.
    float position, scanRate, sizeMs, density, spray, pitchSpread, coherence, stereoField, anchor;
    int direction, window;
    bool freeze;
    // Region bounds and width as fractions of the sample, with lo never above hi.
    float lo, hi, len;
};

GranularEngine::GranularEngine() = default;

void GranularEngine::prepare (double rate) noexcept
{
    sampleRate = std::isfinite (rate) && rate > 0.0 ? rate : 44100.0;
    scanPhase = 0.0;
    countdown = 0.0;
    // Zero means no density has been seen yet, so the next process call skips the rescaling of the
    // countdown.
    lastDensity = 0.0;
}

void GranularEngine::setShape (float detune, float spread, float blend, float phaseRandom, float drift,
                               int mode) noexcept
{
    auto sane = [] (float v) { return std::clamp (std::isfinite (v) ? v : 0.0f, 0.0f, 1.0f); };
    // The layout is only marked here and recomputed in the next process call that gets that far,
    // so several setters in a row cost one recompute.
    if (core.assignShape (sane (detune), sane (spread), sane (blend), sane (phaseRandom), sane (drift),
                          std::clamp (mode, 0, 6)))
        layoutDirty = true;
}

void GranularEngine::setVoiceCount (int voices) noexcept
{
    if (core.voiceCount != voices)
    {
        core.voiceCount = voices;
        layoutDirty = true;
    }
}

void GranularEngine::beginNoteWithAsset (const Sampling::SampleAsset* newAsset, const DeterministicNoteContext& context,
                                         float seed) noexcept
{
    // A plain pointer that is never freed here: the caller must keep the asset alive until clear
    // or the next note replaces it.
    asset = newAsset;
    noteContext = context;
    const float s = std::isfinite (seed) ? std::clamp (seed, 0.0f, 1.0f) : 0.0f;
    // Spreads 0..1 over the full 32-bit range: 0.5 becomes 2147483648 and 1.0 becomes 4294967295,
    // which still fits.
    seedValue = (uint32_t)std::llround ((double)s * 4294967295.0);

    const uint64_t e = (((uint64_t)context.voiceSalt << 32) | seedValue) ^ ((uint64_t)context.noteSerial * kGoldenGamma) ^
                       ((uint64_t)context.midiNote << 16) ^ ((uint64_t)context.slot * 0xd1b54a32d192ed03ULL);
    const uint64_t z = e + kGoldenGamma;
    // mix turns 0 into 0, and the shift-and-xor generator in nextDraw could never leave a zero
    // state, so that one case takes a fixed seed.
    grainRng = z == 0 ? kDefaultGrainRng : mix (z);
    // A further mix with its own constant gives the layout a separate stream, so layout draws do
    // not shift the grain draws.
    layoutRng.seed ((uint32_t)mix ((mix (z) ^ 0x554e49534f4eULL) + kGoldenGamma));
    // Must be copied before the layout is drawn, so that it holds the state as seeded.
    seededLayoutRng = layoutRng;
    // Without an asset the note plays nothing, so its layout is never drawn.
    layoutDirty = asset == nullptr;
    if (!layoutDirty)
        UnisonLayoutEngine::computeLayoutFixed (core, layout, count, layoutRng);

    for (auto& grain : grains)
        grain.active = false;
    // maxActive is not reset with the other counters, so it holds the peak across notes.
    activeCount = 0;
    grainCounter = 0;
    resetRequested = false;
    scanPhase = 0.0;
    // With nothing left to wait for, the first process call brings this to -1 and spawns a grain
    // at once.
    countdown = 0.0;
    lastDensity = 0.0;
    spawnedCount = 0;
    droppedCount = 0;
    sampleCounter = 0;
}

void GranularEngine::clear() noexcept
{
    for (auto& grain : grains)
        grain = Grain{};
    activeCount = 0;
    asset = nullptr;
    resetRequested = false;
    countdown = 0.0;
    lastDensity = 0.0;
}

double GranularEngine::nextDraw() noexcept
{
    // The shifts are reversible, so a non-zero state stays non-zero. The top 24 bits of the
    // multiplied state are scaled by roughly 2^-24, giving about 0 to 1.
    uint64_t x = grainRng;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    grainRng = x;
    return (double)((x * 0x2545f4914f6cdd1dULL) >> 40) * 5.960465e-8;
}

void GranularEngine::transitionRenderRate (double newRate) noexcept
{
    const double oldRate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 44100.0;
    const double rate = std::isfinite (newRate) && newRate > 0.0 ? newRate : 44100.0;
    if (oldRate != rate)
    {
        // Going from 44100 to 96000, an increment of 1.0 becomes 0.459375 and a length of 4410
        // becomes 9600: smaller steps, more of them, over the same stretch of the sample.
        const double shrink = oldRate / rate;
        const double grow = rate / oldRate;
        for (auto& grain : grains)
        {
            if (!grain.active)
                continue;
            const double increment = grain.increment * shrink;
            // If scaling underflows to zero or overflows, the old increment stays, so a grain
            // never stalls.
            if (increment != 0.0 && std::isfinite (increment))
                grain.increment = increment;
            grain.length = scaledCount (grain.length, grow);
            // Length and remaining are rounded separately, so remaining is capped at length; age
            // is then derived so that the two still add up to it.
            grain.remaining = std::min (scaledCount (grain.remaining, grow), grain.length);
            grain.age = std::max (grain.length - grain.remaining, 0);
        }
        if (countdown > 0.0)
        {
            // The countdown is in output samples and must scale too, or the next grain would come
            // early or late.
            const double scaled = countdown * grow;
            countdown = std::isfinite (scaled) && scaled > 0.0 ? scaled : 0.0;
        }
    }
    sampleRate = rate;
}

void GranularEngine::process (float frequency, float regionA, float regionB, int rootNote, const Params& params,
                              const ModOffsets& offsets, float& outL, float& outR, double rate) noexcept
{
    // Cleared first, so the early return below gives silence.
    outL = 0.0f;
    outR = 0.0f;
    // An unusable rate is ignored and rendering goes on at the previous one.
    if (std::isfinite (rate) && rate > 0.0 && rate != sampleRate)
        transitionRenderRate (rate);
    if (asset == nullptr || !asset->isPlayable() || !(sampleRate > 0.0))
        return;

    if (layoutDirty)
    {
        UnisonLayoutEngine::computeLayoutFixedFromSeed (core, layout, count, layoutRng, seededLayoutRng);
        layoutDirty = false;
    }

    Resolved r{};
    r.position = resolve (params.position, offsets.position, 0.0f, 1.0f, 0.5f);
    r.scanRate = resolve (params.scanRate, offsets.scanRate, -4.0f, 4.0f, 0.0f);
    r.sizeMs = resolve (params.sizeMs, offsets.sizeMs, 5.0f, 500.0f, 90.0f);
    r.density = resolve (params.density, offsets.density, 0.25f, 120.0f, 12.0f);
    r.spray = resolve (params.spray, offsets.spray, 0.0f, 1.0f, 0.08f);
    r.pitchSpread = resolve (params.pitchSpread, offsets.pitchSpread, 0.0f, 24.0f, 0.0f);
    r.coherence = resolve (params.coherence, offsets.coherence, 0.0f, 1.0f, 0.72f);
    r.stereoField = resolve (params.stereoField, offsets.stereoField, 0.0f, 1.0f, 0.55f);
    r.anchor = resolve (params.anchor, offsets.anchor, 0.0f, 1.0f, 0.0f);
    r.direction = std::clamp ((int)params.direction, 0, 3);
    r.window = std::clamp ((int)params.window, 0, 2);
    r.freeze = params.freeze;
    const float a = std::isfinite (regionA) ? regionA : 0.0f;
    const float b = std::isfinite (regionB) ? regionB : 1.0f;
    // The ends may come in either order: 0.8 and 0.2 give lo 0.2, hi 0.8 and len 0.6.
    r.lo = std::clamp (std::min (a, b), 0.0f, 1.0f);
    r.hi = std::clamp (std::max (a, b), 0.0f, 1.0f);
    r.len = std::max (r.hi - r.lo, 0.0f);

    // A density change stretches the wait for the next grain at once.
    if (lastDensity > 0.0 && (double)r.density != lastDensity)
    {
        // Going from 10 to 20 grains per second gives 0.5, so a wait of 4000 samples drops to
        // 2000.
        const double ratio = lastDensity / (double)r.density;
        if (ratio > 0.0)
        {
            countdown *= ratio;
            if (!std::isfinite (countdown))
                countdown = 0.0;
        }
    }
    lastDensity = r.density;

    // Handled after the density rescale and before the countdown, so the new grain starts on this
    // very sample. Running grains play on.
    if (resetRequested)
    {
        resetRequested = false;
        scanPhase = 0.0;
        countdown = 0.0;
    }

    // A scan rate of 1 crosses the region once per second. Freezing holds the phase where it is
    // and does not reset it.
    if (!r.freeze)
        scanPhase = fractionalPart (scanPhase + (double)r.scanRate / sampleRate);

    countdown -= 1.0;
    // At most one grain spawns per sample; spawnGrain sets the next countdown whether or not it
    // found room.
    if (countdown <= 0.0)
        spawnGrain (frequency, rootNote, r);

    // Runs after spawning, so a new grain already sounds on this sample.
    renderGrains (outL, outR);

    outL = std::isfinite (outL) ? outL : 0.0f;
    outR = std::isfinite (outR) ? outR : 0.0f;
    maxActive = std::max (maxActive, activeCount);
    const uint64_t before = sampleCounter++;
    if ((before & 127) == 127)
        publishTelemetry (r);
}

void GranularEngine::spawnGrain (float frequency, int rootNote, const Resolved& r) noexcept
{
    auto free = std::find_if (grains.begin(), grains.end(), [] (const Grain& g) { return !g.active; });
    const int64_t frames = asset->lengthSamples;

    // A full pool, a sample too short to interpolate or an unusable frequency drops the grain. The
    // negated comparison also catches NaN.
    if (free == grains.end() || frames < 2 || !(frequency > 0.0f) || !std::isfinite (frequency))
    {
        ++droppedCount;
    }
    else
    {
        // y is the lack of coherence and k scales spray and stereo scatter from 0.2 at full
        // coherence to 1 at none. A coherence of 0.72 gives y 0.28 and k 0.424.
        const double y = 1.0 - (double)r.coherence;
        const double k = 0.2 + 0.8 * y;
        const auto& voice = layout[(size_t)(grainCounter % (uint64_t)std::max (count, 1))];

        // Position and scan wrap inside the region: 0.9 plus a phase of 0.3 gives 0.2, which in a
        // region from 0.2 with width 0.5 lands at 0.3.
        double t = fractionalPart ((double)r.position + scanPhase) * r.len + r.lo;
        if (r.anchor > 0.0f && asset->hasOnsets())
        {
            // The nearest onset (the first of equals) pulls the target towards it.
            double nearest = asset->onsets.front();
            for (const float onset : asset->onsets)
                if (std::abs ((double)onset - t) < std::abs (nearest - t))
                    nearest = onset;
            // With an anchor of 0.5, a target of 0.40 and an onset at 0.50 meet at 0.45. The onset
            // may lie outside the region; the next step clamps back into it.
            t = std::clamp (t + (nearest - t) * (double)r.anchor, 0.0, 1.0);
        }
        const double rel = r.len > 1.0e-6f ? std::clamp ((t - r.lo) / (double)r.len, 0.0, 1.0) : 0.0;
        // The order of the draws is part of the sound: adding, removing or moving one changes each
        // later grain of the note.
        const double u1 = nextDraw();
        const double start = std::clamp (rel + (2.0 * u1 - 1.0) * (double)r.spray * k, 0.0, 1.0) * r.len + r.lo;

        bool reversed = false;
        switch (r.direction)
        {
        case 1:
            reversed = true;
            break;
        case 2:
            // Even turns run forward and odd ones backward; dropped grains use up a turn as well.
            reversed = (grainCounter & 1) != 0;
            break;
        case 3:
            reversed = nextDraw() >= 0.5;
            break;
        default:
            break;
        }

        const double u3 = nextDraw();
        // The spread is symmetric in semitones. At 12 semitones it reaches about an octave either
        // way without coherence, and 3 semitones at full coherence.
        const double pitch = std::exp2 (((0.25 + 0.75 * y) * (double)r.pitchSpread * (2.0 * u3 - 1.0)) / 12.0);
        const double rootHz = 440.0 * std::exp2 (((double)std::clamp (rootNote, 0, 127) - 69.0) / 12.0);
        // Source frames per output sample: a 48000 Hz file rendered at 96000 Hz steps by 0.5 at
        // its root note, and by 1.0 an octave higher.
        double increment =
            (double)voice.pitchRatio * (asset->playbackRate() / sampleRate) * ((double)frequency / rootHz) * pitch;
        if (!std::isnormal (increment))
            increment = 1.0;
        if (reversed)
            increment = -increment;

        const double halfSecond = std::ceil (0.5 * sampleRate);
        // 90 ms at 44100 Hz gives 3969 samples. The cap of half a second matches the largest size
        // setting.
        const double length = std::clamp (std::round ((double)r.sizeMs * 0.001 * sampleRate), 1.0, halfSecond);

        const double u4 = nextDraw();
        // Combines the voice's own pan with random scatter, -1 being left and 1 right.
        const double q = (double)(voice.gainR - voice.gainL) * kInvSqrt2 + k * (double)r.stereoField * (2.0 * u4 - 1.0);
        // Maps the pan to an angle from 0 to a quarter turn for equal power: the centre gives both
        // gains 1, hard right gives 0 and 1.414.
        const double theta = q < -1.0 ? 0.0 : (std::min (q, 1.0) + 1.0) * kPi / 4.0;

        Grain& grain = *free;
        grain.active = true;
        // Scaled by the last frame index, so a start of 1.0 is still a valid frame.
        grain.position = start * (double)(frames - 1);
        grain.increment = increment;
        grain.regionStart = (double)r.lo * (double)(frames - 1);
        grain.regionEnd = (double)r.hi * (double)(frames - 1);
        grain.length = (int32_t)length;
        grain.remaining = grain.length;
        grain.age = 0;
        grain.gainL = kSqrt2 * (float)std::cos (theta);
        grain.gainR = kSqrt2 * (float)std::sin (theta);
        // Size times density is the average number of overlapping grains: 100 ms at 40 per second
        // gives 4, which halves the level. Below one overlap nothing is boosted.
        grain.amplitude = voice.level / std::sqrt (std::max (r.sizeMs * r.density * 0.001f, 1.0f));
        grain.startNormalised = (float)start;
        grain.window = r.window;
        ++spawnedCount;
    }

    // Advances for dropped grains too, so the voice rotation keeps its place when the pool is
    // full.
    ++grainCounter;
    const double u5 = nextDraw();
    // At 44100 Hz and 12 grains per second the wait is 3675 samples. Without coherence it varies
    // by up to about 22 percent either way; at full coherence it is regular.
    const double interval =
        (sampleRate / std::max ((double)r.density, 0.25)) * (1.0 + (1.0 - (double)r.coherence) * (2.0 * u5 - 1.0) * 0.22);
    countdown = std::max (1.0, interval);
}

void GranularEngine::renderGrains (float& outL, float& outR) noexcept
{
    const auto& buffer = asset->buffer;
    const int frames = (int)asset->lengthSamples;
    const bool stereo = asset->isStereo();
    const double fadeSamples = sampleRate > 0.0 ? std::max (0.005 * sampleRate, 1.0) : 220.5;

    // Recounted from scratch on each call, so it covers only grains that still run after this
    // sample.
    activeCount = 0;
    for (auto& grain : grains)
    {
        if (!grain.active)
            continue;
        if (grain.remaining < 1)
        {
            grain.active = false;
            continue;
        }

        const double pos = std::isfinite (grain.position) ? std::clamp (grain.position, 0.0, (double)(frames - 1)) : 0.0;
        const float left = Sampling::SampleOscillator::interpolateChannel (buffer, 0, pos, frames);
        const float right = stereo ? Sampling::SampleOscillator::interpolateChannel (buffer, 1, pos, frames) : left;

        // Starts at 0 and stops one step short of 1: a length of 4 gives 0, 0.25, 0.5 and 0.75.
        const float x = std::clamp (1.0f - (float)grain.remaining / (float)std::max (grain.length, 1), 0.0f, 1.0f);
        const float window = windowAt (grain.window, x);

        // A grain that would run out of its region fades out over the 5 ms before the edge.
        float fade = 1.0f;
        const double step = std::abs (grain.increment);
        if (std::isfinite (grain.increment) && grain.remaining > 1)
        {
            // The distance in frames to the edge the grain is heading for, which depends on its
            // direction.
            const double d = grain.increment > 0.0 ? grain.regionEnd - grain.position : grain.position - grain.regionStart;
            // Compares that distance with the steps still to come. With a step of 2, 100 frames to
            // go and 80 samples remaining, the grain has 50 samples left; at 44100 Hz that gives a
            // fade of about 0.13.
            if (d < (double)(grain.remaining - 1) * step)
                fade = d < step ? 0.0f : smoothstep ((float)std::clamp (d / step / fadeSamples, 0.0, 1.0));
        }

        const float g = window * fade * grain.amplitude;
        outL += left * g * grain.gainL;
        outR += right * g * grain.gainR;

        grain.position += grain.increment;
        --grain.remaining;
        ++grain.age;
        // Checked after the step, so a grain that leaves its region frees its slot now and is not
        // rendered outside it.
        if (grain.position < grain.regionStart || grain.position > grain.regionEnd || grain.remaining <= 0)
            grain.active = false;
        else
            ++activeCount;
    }
}

void GranularEngine::publishTelemetry (const Resolved& r) noexcept
{
    if (!isTelemetryEnabled())
        return;

    GrainTelemetryFrame frame;
    frame.sampleCounter = sampleCounter;
    frame.spawnedCount = spawnedCount;
    frame.droppedCount = droppedCount;
    // The same wrap into the region as in spawnGrain, before onset pull and spray.
    frame.scanPosition = std::clamp ((float)fractionalPart (scanPhase + (double)r.position), 0.0f, 1.0f) * r.len + r.lo;
    frame.fill = std::clamp ((float)activeCount / (float)kMaxGrains, 0.0f, 1.0f);
    frame.anchor = r.anchor;
    frame.activeCount = activeCount;
    frame.freeze = r.freeze ? 1 : 0;
    frame.hasOnsets = asset != nullptr && asset->hasOnsets() ? 1 : 0;
    frame.status = status;

    int reported = 0;
    for (const auto& grain : grains)
    {
        if (!grain.active || reported == GrainTelemetryFrame::kMaxGrains)
            continue;
        auto& entry = frame.grains[(size_t)reported++];
        entry.start = grain.startNormalised;
        entry.progress = 1.0f - (float)grain.remaining / (float)std::max (grain.length, 1);
        entry.relativeLength = std::clamp ((float)grain.length / (float)std::max (0.5 * sampleRate, 1.0), 0.0f, 1.0f);
        // Undoes the factor of 1.414 in the gains: a centred grain reports 0 and a hard right one
        // 1.
        entry.pan = std::clamp ((grain.gainR - grain.gainL) * kInvSqrt2, -1.0f, 1.0f);
    }
    frame.grainCount = reported;
    publishFrame (frame);
}

void GranularEngine::publishFrame (GrainTelemetryFrame frame) noexcept
{
    if (!isTelemetryEnabled())
        return;
    const uint64_t previous = publicationCounter.fetch_add (1);
    frame.publication = previous + 1;
    // Publication 1 goes to record 1, publication 2 to record 0, and so on. This matches the
    // lowest bit that readTelemetry uses, and leaves the newest finished frame untouched during a
    // write.
    telemetry[(size_t)(1 - (previous & 1))].write (frame);
    // Stored only after the frame is written, so a reader that sees this number finds that frame
    // complete or already being replaced.
    latestPublication.store (previous + 1, std::memory_order_release);
}

bool GranularEngine::readTelemetry (GrainTelemetryFrame& out) const noexcept
{
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        // Loaded again on each attempt, so a retry after a collision moves on to the newest
        // record. Numbers start at 1, so 0 means nothing was published.
        const uint64_t latest = latestPublication.load();
        if (latest == 0)
            return false;
        if (telemetry[(size_t)(latest & 1)].read (out))
            return true;
    }
    return false;
}
} // namespace ORLUNE::Granular
