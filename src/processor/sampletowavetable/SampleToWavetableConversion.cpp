// Sample-to-wavetable conversion: mono mix, period search, cycle extraction, frame finishing,
// Texture 64 alignment and the generated id.
#include "processor/sampletowavetable/SampleToWavetableConversion.h"

#include <juce_cryptography/juce_cryptography.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ORLUNE::Conversion
{
using detail::PeriodEstimate;
using detail::Region;

namespace
{
// Lowest estimate confidence at which Single Cycle trusts the period enough to start on a zero
// crossing. A dip from 0.4 to 0.1 scores 0.75 and passes; one from 0.4 to 0.3 scores 0.25 and does
// not.
constexpr float kConfidentPeriod = 0.35f;
constexpr float kQuietFrameShare = 0.12f;
constexpr float kMaxQuietLift = 6.0f;

inline float sanitised (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

// Non-finite samples are skipped, so one infinity cannot become the peak and drive the gains to
// zero.
float peakOf (const float* x, size_t n) noexcept
{
    float peak = 0.0f;
    for (size_t i = 0; i < n; ++i)
        if (std::isfinite (x[i]))
            peak = std::max (peak, std::abs (x[i]));
    return peak;
}

float peakOf (const std::vector<float>& x) noexcept
{
    return peakOf (x.data(), x.size());
}

void sanitise (std::vector<float>& x) noexcept
{
    for (auto& v : x)
        v = sanitised (v);
}

// Multiplies every sample by `gain`; non-finite samples become 0.
void scale (float* x, size_t n, float gain) noexcept
{
    for (size_t i = 0; i < n; ++i)
        x[i] = std::isfinite (x[i]) ? x[i] * gain : 0.0f;
}

void removeMean (std::vector<float>& x) noexcept
{
    if (x.empty())
        return;
    // Summed in double so that long buffers do not lose small samples to rounding.
    double sum = 0.0;
    for (const float v : x)
        sum += v;
    const auto mean = (float)(sum / (double)x.size());
    for (auto& v : x)
        v -= mean;
}

void report (IProgressSink* sink, float fraction, const char* stage)
{
    if (sink == nullptr)
        return;
    sink->reportProgress (std::clamp (fraction, 0.0f, 1.0f),
                          stage != nullptr ? juce::String::fromUTF8 (stage) : juce::String());
}

bool cancelled (const ICancelToken* token)
{
    return token != nullptr && token->shouldCancel();
}

ConvertResult refuse (ConvertStatus status, const char* message)
{
    ConvertResult result;
    result.status = status;
    result.message = message;
    return result;
}

ConvertResult cancelledResult()
{
    return refuse (ConvertStatus::Cancelled, "Conversion cancelled.");
}

// Values other than 1 are Single Cycle.
bool isTexture (const ConvertOptions& options) noexcept
{
    return options.mode == (int32_t)SampleToWavetableMode::Texture64;
}

void normalisePeak (std::vector<float>& x, float target, float floorPeak) noexcept
{
    if (x.empty())
        return;
    // A peak at or below the floor leaves the samples unscaled, which avoids a division by zero
    // and keeps near-silence from being blown up. With target 0.8, a peak of 0.4 gives a gain of
    // 2.
    const float peak = peakOf (x);
    if (peak > std::max (floorPeak, 1e-12f))
        scale (x.data(), x.size(), target / peak);
}

// The period the detected root note implies, 0 without one.
double expectedPeriodOf (const Sampling::SampleAsset& asset)
{
    // Note 0 and below count as no note, like an asset without a detected root.
    if (!asset.rootDetected || asset.detectedRootNote < 1)
        return 0.0;
    // Equal temperament with note 69 at 440 Hz: at 44100 Hz, note 69 gives about 100.2 samples and
    // note 57, an octave lower, about 200.5.
    return asset.sampleRate / (440.0 * std::pow (2.0, (asset.detectedRootNote - 69) / 12.0));
}

// A period to fall back on: 100 Hz at the sample's rate, at least 32 and at most the width.
double fallbackPeriod (double sampleRate, int32_t width)
{
    const double p = sampleRate / 100.0;
    // At 48000 Hz this is 480 samples, or 200 in a region 200 wide. The lower bound of 32 ignores
    // the width, which holds because both converters refuse narrower regions before they call
    // this.
    return p < 32.0 ? 32.0 : std::min (p, (double)width);
}

// The rising zero crossing (x[i - 1] <= 0 < x[i]) nearest to `centre` within about one
// period of it, the earlier one on equal distance; `chosen` when there is none.
int32_t nearestRisingZeroCrossing (const std::vector<float>& x, Region region, int32_t centre, double period,
                                   int32_t chosen)
{
    const int32_t halfWidth = region.width() / 2;
    const int32_t cap = halfWidth < 5 ? 4 : halfWidth;
    // The search reaches at least 8 samples unless half the region is less, so a very short period
    // still finds a nearby crossing.
    const auto radius = (int32_t)std::min<double> (std::round (std::max (period, 8.0)), cap);
    // The lower bound is start + 1 because the crossing test reads x[i - 1], which must lie inside
    // the region as well.
    const auto bound = [&] (int32_t i) { return i <= region.start ? region.start + 1 : std::min (i, region.end - 1); };
    const int32_t from = bound (centre - radius);
    const int32_t to = bound (centre + radius);

    int32_t best = chosen;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (int32_t i = from; i <= to; ++i)
    {
        if (i < 1 || i >= (int32_t)x.size() || !(x[(size_t)i - 1] <= 0.0f && x[(size_t)i] > 0.0f))
            continue;
        const int64_t distance = std::abs ((int64_t)i - centre);
        // The scan runs upwards and the comparison is strict, which is what keeps the earlier of
        // two equally distant crossings.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// `length` samples of x from `start` stretched to `frameSize` samples by Catmull-Rom
// interpolation: exactly one period, without repeating its first sample at the end.
std::vector<float> resampleToFrameSize (const std::vector<float>& x, double start, double length, int frameSize)
{
    std::vector<float> out ((size_t)frameSize, 0.0f);
    // The negated test also rejects a NaN length. The caller still gets a frame of the full size,
    // filled with silence.
    if (x.empty() || !(length > 0.0))
        return out;

    const auto last = (int64_t)x.size() - 1;
    // Neighbours beyond either end repeat the edge sample, so the four-point formula needs no
    // special case at the borders.
    const auto at = [&] (int64_t j) { return (double)sanitised (x[(size_t)std::clamp<int64_t> (j, 0, last)]); };
    for (int i = 0; i < frameSize; ++i)
    {
        // i / frameSize stays below 1: a length of 100 over 2048 samples ends at start + 99.95,
        // and the next step would be the first sample again.
        const double p = std::clamp (start + (double)i / frameSize * length, 0.0, (double)last);
        const auto j = (int64_t)std::floor (p);
        const double t = p - (double)j;
        const double xm1 = at (j - 1), x0 = at (j), x1 = at (j + 1), x2 = at (j + 2);
        // The curve passes through the samples themselves: t = 0 gives x0, and t towards 1
        // approaches x1.
        const double v = 0.5 * (2.0 * x0 + (x1 - xm1) * t + (2.0 * xm1 - 5.0 * x0 + 4.0 * x1 - x2) * t * t +
                                (3.0 * x0 - xm1 - 3.0 * x1 + x2) * t * t * t);
        out[(size_t)i] = sanitised ((float)v);
    }
    return out;
}

// Rotates `frame` so that it lines up best with `previous` (largest correlation over circular
// shifts of at most maxAlignShift; the most negative shift wins a tie).
void alignToPrevious (const std::vector<float>& previous, std::vector<float>& frame, int32_t maxAlignShift)
{
    const auto m = (int64_t)std::min (previous.size(), frame.size());
    if (m == 0)
        return;
    const int64_t maxShift = maxAlignShift < 0 ? 0 : std::min<int64_t> (m / 2, maxAlignShift);
    // Frames longer than 1024 samples are compared at every second sample, which halves the work;
    // the shifts themselves are still tried one by one.
    const int64_t step = m > 1024 ? 2 : 1;

    int64_t bestShift = 0;
    double bestSum = -std::numeric_limits<double>::infinity();
    for (int64_t d = -maxShift; d <= maxShift; ++d)
    {
        double sum = 0.0;
        // The remainder of a negative number is negative in C++, so m is added before the second
        // remainder: i = 0 with d = -3 and m = 2048 reads sample 2045.
        for (int64_t i = 0; i < m; i += step)
            sum += (double)previous[(size_t)i] * (double)frame[(size_t)(((i + d) % m + m) % m)];
        if (sum > bestSum)
        {
            bestSum = sum;
            bestShift = d;
        }
    }

    const auto length = (int64_t)frame.size();
    // std::rotate needs an offset inside the frame. A shift of -3 becomes 2045 for 2048 samples,
    // so sample 2045 moves to the front, as in the correlation above.
    const auto rotation = ((bestShift % length) + length) % length;
    std::rotate (frame.begin(), frame.begin() + rotation, frame.end());
}

void fillMetadata (ConvertResult& result, const Sampling::SampleAsset& asset, const ConvertOptions& options,
                   int32_t frameCount)
{
    auto& m = result.metadata;
    m.sourceSampleHash = asset.contentHash;
    m.sourceSampleDisplayName = asset.displayName;
    m.modeName = isTexture (options) ? "Texture 64" : "Single Cycle";

    // Cuts at the last dot only: "Kick.01.wav" gives "Kick.01". A name such as ".wav" would leave
    // nothing and is therefore used whole.
    const int dot = asset.displayName.lastIndexOfChar ('.');
    auto base = (dot >= 0 ? asset.displayName.substring (0, dot) : asset.displayName).trim();
    if (base.isEmpty())
        base = asset.displayName.trim();
    m.displayName = base + juce::String::fromUTF8 (" \xe2\x80\x94 ") + (isTexture (options) ? "Texture64" : "SC");

    m.frameSize = options.frameSize;
    m.frameCount = frameCount;
    // These are the requested fractions, not the sample bounds that makeRegion derives from them.
    // The generated id hashes them, so they must be set before it is computed.
    m.regionStart01 = std::clamp (options.regionStart01, 0.0f, 1.0f);
    m.regionEnd01 = std::clamp (options.regionEnd01, 0.0f, 1.0f);
    m.sourceSampleRate = asset.sampleRate;
    m.sourceChannels = asset.numChannels;
    m.sourceLengthSamples = asset.lengthSamples;
}

ConvertResult succeed (std::vector<float> frames, const char* message, const Sampling::SampleAsset& asset,
                       const ConvertOptions& options, int32_t frameCount)
{
    ConvertResult result;
    result.status = ConvertStatus::Succeeded;
    result.message = message;
    result.frames = std::move (frames);
    fillMetadata (result, asset, options, frameCount);
    // Comes last because the id is hashed from the stored frames and from the metadata filled in
    // just above.
    result.metadata.generatedId = detail::computeGeneratedId (result.frames, result.metadata, options);
    return result;
}

ConvertResult convertSingleCycle (const std::vector<float>& x, const Sampling::SampleAsset& asset, Region region,
                                  const ConvertOptions& options, const ICancelToken* token, IProgressSink* sink)
{
    const int32_t width = region.width();
    // This also keeps the clamps below valid, whose lower bounds of 16 and 32 must not exceed the
    // width.
    if (width < 32)
        return refuse (ConvertStatus::RegionTooShort, "Selected region is too short for single-cycle conversion.");

    report (sink, 0.16f, "Analysing cycle");
    const double expected = expectedPeriodOf (asset);
    auto [period, confidence] = detail::estimatePeriodAMDF (x, region, asset.sampleRate, expected);
    if (period <= 0.0)
    {
        // A period of 0 means that the search found nothing. Confidence drops to 0 as well, so the
        // guess takes the centred path and the result carries the fallback message.
        period = expected > 0.0 ? expected : fallbackPeriod (asset.sampleRate, width);
        confidence = 0.0f;
    }

    if (cancelled (token))
        return cancelledResult();

    period = std::clamp (period, 16.0, (double)width);
    const int32_t centre = region.start + width / 2;

    double start = 0.0;
    if (confidence < kConfidentPeriod)
    {
        period = std::clamp (period, 32.0, (double)width);
        // Without a trusted period the cycle is simply centred: region 0 to 1000 with period 441
        // starts at 500 - 220.5 = 279.5.
        start = std::min (centre - period / 2.0, region.end - period);
        if (start < region.start)
            start = region.start;
    }
    else
    {
        const int32_t chosen =
            nearestRisingZeroCrossing (x, region, centre, period, std::min (centre, region.end - 1));
        // A crossing too near the end is moved back until a whole period fits: in region 0 to 1000
        // with period 441, a crossing at 700 gives a start of 559.
        start = std::min<double> (chosen, std::max<double> (region.start, region.end - std::ceil (period)));
    }

    report (sink, 0.48f, "Extracting cycle");
    auto frame = resampleToFrameSize (x, start, period, options.frameSize);
    detail::postProcessFrame (frame, options);
    // Normalising follows the post-processing, because removing the mean and fading the ends both
    // change the peak.
    normalisePeak (frame, options.targetPeak, options.minPeak);

    if (cancelled (token))
        return cancelledResult();

    // The fallback is a success too; only the message tells the two cases apart.
    return succeed (std::move (frame),
                    confidence >= kConfidentPeriod
                        ? "Created single-cycle wavetable."
                        : "Created fallback single-cycle wavetable; pitch detection was unstable.",
                    asset, options, 1);
}

ConvertResult convertTexture64 (const std::vector<float>& x, const Sampling::SampleAsset& asset, Region region,
                                const ConvertOptions& options, const ICancelToken* token, IProgressSink* sink)
{
    // Zero or a negative count means the default of 64, and larger requests stop at 128.
    const int32_t frames = options.frameCount <= 0 ? 64 : std::min (options.frameCount, 128);
    const int32_t width = region.width();
    if (width < 64)
        return refuse (ConvertStatus::RegionTooShort, "Selected region is too short for Texture 64 conversion.");

    const auto frameSize = (size_t)options.frameSize;
    std::vector<float> out ((size_t)frames * frameSize, 0.0f);

    const double expected = expectedPeriodOf (asset);
    // The period carried from frame to frame: each search is centred on it, and the smoothed
    // result replaces it at the end of the loop.
    double running = expected > 0.0 ? expected : fallbackPeriod (asset.sampleRate, width);
    std::vector<float> previous;

    for (int32_t k = 0; k < frames; ++k)
    {
        if (cancelled (token))
            return cancelledResult();
        report (sink, 0.2f + 0.56f * (float)k / (float)std::max (1, frames - 1), "Extracting texture frames");

        // Centres run evenly from the region's first sample to its last. With 64 frames over 6400
        // samples they lie 6399 / 63, or about 101.6, apart.
        const double u = frames == 1 ? 0.0 : (double)k / (double)(frames - 1);
        const auto centre = (int32_t)std::round (u * (width - 1) + region.start);

        // About six periods around the frame's place in the region.
        const auto span = (int32_t)std::round (6.0 * running);
        // The estimator analyses half of its region. Six periods therefore leave it about three,
        // enough room for lags up to twice the running period; at the region's edges the window is
        // cut and the range shrinks.
        const int32_t half = span < 64 ? 32 : std::min (width, span) / 2;
        Region window;
        window.start = centre - half < region.start ? region.start : std::min (centre - half, region.end - 1);
        window.end = std::min (centre + half, region.end);
        if (window.end <= region.start)
            window.end = region.start + 1;
        if (window.width() < 32)
            window = region;

        // Passing the running period limits the search to half to double of it, so one odd window
        // cannot jump to a far-off pitch.
        double period = detail::estimatePeriodAMDF (x, window, asset.sampleRate, running).period;
        if (period <= 0.0)
            period = running;
        period = std::clamp (period, 16.0, (double)width);
        // Moves only a quarter of the way to the new estimate: from 100, an estimate of 120 gives
        // 105. The first frame has no predecessor and takes its estimate whole.
        if (k > 0)
            period = 0.75 * running + 0.25 * period;

        const int32_t chosen = nearestRisingZeroCrossing (x, region, centre, period,
                                                          std::clamp (centre, region.start, region.end - 1));
        double start = chosen;
        // The cycle is moved back so that it ends at the region's end instead of reading beyond
        // it.
        if (chosen + period > region.end)
            start = region.end - period;
        if (start < region.start)
            start = region.start;

        auto frame = resampleToFrameSize (x, start, period, options.frameSize);
        detail::postProcessFrame (frame, options);
        // Each frame is aligned to its already aligned predecessor, so neighbouring frames stay in
        // phase along the table. The first frame sets the phase for the rest.
        if (k > 0)
            alignToPrevious (previous, frame, options.maxAlignShift);

        // The copy must come before the move below, which empties the frame.
        std::copy (frame.begin(), frame.end(), out.begin() + (std::ptrdiff_t)((size_t)k * frameSize));
        previous = std::move (frame);
        running = period;
    }

    report (sink, 0.8f, "Normalising texture");
    // One gain for the whole table keeps the level differences between frames; the loop below then
    // evens out only the quiet ones.
    if (const float peak = peakOf (out); peak > options.minPeak)
        scale (out.data(), out.size(), options.targetPeak / peak);

    // Frames quieter than 12 % of the target come up towards it, by at most a factor of 6.
    const float quietLevel = kQuietFrameShare * options.targetPeak;
    for (int32_t k = 0; k < frames; ++k)
    {
        float* frame = out.data() + (size_t)k * frameSize;
        const float peak = peakOf (frame, frameSize);
        // With a target of 1 the quiet level is 0.12: a peak of 0.06 is doubled, while a peak of
        // 0.01 would need 12, gets 6 and ends at 0.06. Frames at or below minPeak stay as they
        // are, so near-silence is not lifted.
        if (peak > options.minPeak && peak < quietLevel)
            scale (frame, frameSize, std::min (kMaxQuietLift, quietLevel / peak));
    }

    return succeed (std::move (out), "Created Texture 64 wavetable.", asset, options, frames);
}

// One channel of finite samples from the asset's one or two channels.
std::vector<float> mixToMono (const Sampling::SampleAsset& asset, int32_t channelMix)
{
    const auto n = (size_t)asset.lengthSamples;
    std::vector<float> mono (n, 0.0f);
    const float* left = asset.buffer.getReadPointer (0);
    if (asset.numChannels == 1)
    {
        if (channelMix != 3) // the side of a mono signal is silence
            for (size_t i = 0; i < n; ++i)
                mono[i] = sanitised (left[i]);
        return mono;
    }

    const float* right = asset.buffer.getReadPointer (1);
    for (size_t i = 0; i < n; ++i)
    {
        const float l = sanitised (left[i]);
        const float r = sanitised (right[i]);
        // The sum or difference of two huge finite samples can overflow to infinity, so the mixed
        // value is sanitised again.
        switch (channelMix)
        {
        case 1: mono[i] = l; break;
        case 2: mono[i] = r; break;
        case 3: mono[i] = sanitised ((l - r) * 0.5f); break;
        default: mono[i] = sanitised ((l + r) * 0.5f); break;
        }
    }
    return mono;
}
} // namespace

ConvertOptions ConvertOptions::forRequest (SampleToWavetableMode mode, float regionStart01, float regionEnd01)
{
    ConvertOptions options;
    // Mode and texture flag are set together, since both go into the generated id.
    options.mode = (int32_t)mode;
    options.textureFlag = mode == SampleToWavetableMode::Texture64 ? 1 : 0;
    options.regionStart01 = regionStart01;
    options.regionEnd01 = regionEnd01;
    return options;
}

namespace detail
{
// Gives a half-open sample range. With n = 1000, 0 to 1 becomes [0, 1000) and 0.25 to 0.5 becomes
// [249, 501). A non-finite marker falls back to its own end of the sample.
Region makeRegion (float start01, float end01, int32_t n)
{
    const auto fraction = [] (float v, float otherwise)
    { return std::isfinite (v) ? (double)std::clamp (v, 0.0f, 1.0f) : (double)otherwise; };
    const double s = fraction (start01, 0.0f);
    const double e = fraction (end01, 1.0f);
    const double last = n < 2 ? 0.0 : (double)(n - 1);
    const double a = std::floor (s * last);
    const double b = std::ceil (e * last) + 1.0;

    Region region;
    // Taking the smaller and larger bound puts crossed markers in order. If nothing lies between
    // them, the region still gets one sample, provided there is one.
    region.start = (int32_t)std::clamp (std::min (a, b), 0.0, (double)std::max (n, 0));
    const auto upper = (int32_t)std::clamp (std::max (a, b), 0.0, (double)std::max (n, 0));
    region.end = upper > region.start ? upper : std::min (region.start + 1, n);
    return region;
}

// For each lag, takes the mean absolute difference between the window and its shifted self; the
// lag with the smallest mean is the period. The depth of that dip against the largest mean is the
// confidence. A default result, with a period of 0, means no estimate.
PeriodEstimate estimatePeriodAMDF (const std::vector<float>& x, Region region, double sampleRate,
                                   double expectedPeriod)
{
    const int32_t width = region.width();
    if (width < 32 || region.start < 0 || (size_t)region.end > x.size())
        return {};

    const double rate = std::isfinite (sampleRate) ? std::clamp (sampleRate, 8000.0, 384000.0) : 44100.0;
    // Keeps the top lag at least one above the bottom, even where width - 2 would be lower, so the
    // clamp's bounds stay in order.
    const auto lagRangeTop = [width] (int64_t lag, int64_t lower)
    { return std::clamp<int64_t> (lag, lower + 1, std::max<int64_t> (lower + 1, width - 2)); };

    // 4 kHz down to 20 Hz, or half to double the expected period.
    auto minLag = (int64_t)std::floor (rate / 4000.0);
    minLag = minLag < 2 ? 2 : std::min<int64_t> (minLag, width / 2);
    auto maxLag = lagRangeTop ((int64_t)std::ceil (rate / 20.0), minLag);
    // An expected period replaces the wide range: 100 samples searches lags 50 to 200, whereas
    // 44100 Hz without one starts from 11 to 2205.
    if (expectedPeriod > 0.0)
    {
        const auto lower = (int64_t)std::floor (0.5 * expectedPeriod);
        minLag = lower < 2 ? 2 : std::min<int64_t> (lower, maxLag - 1);
        maxLag = lagRangeTop ((int64_t)std::ceil (2.0 * expectedPeriod), minLag);
    }

    // The analysis window: at most 4096 samples in the middle of the region.
    const int32_t length = std::min (width / 2, 4096);
    // The window holds half the region, centred: region 0 to 1000 gives samples 250 to 750.
    int32_t windowStart = region.start + width / 2 - length / 2;
    windowStart = windowStart < region.start ? region.start : std::min (windowStart, region.end - 2);
    const int32_t windowEnd = std::min (region.end, windowStart + length);
    const int32_t windowLength = windowEnd - windowStart;

    // Leaves at least two samples of overlap at the longest lag. In a short window this can use up
    // the whole range, and then there is no estimate.
    maxLag = std::min<int64_t> (maxLag, windowLength - 2);
    if (maxLag <= minLag)
        return {};

    const int32_t step = windowLength > 2048 ? 2 : 1;
    double smallest = std::numeric_limits<double>::infinity();
    double largest = 0.0;
    int64_t bestLag = 0;
    bool evaluated = false;
    for (int64_t lag = minLag; lag <= maxLag; ++lag)
    {
        if (windowStart + lag >= windowEnd)
            continue;
        double sum = 0.0;
        int64_t count = 0;
        for (int64_t i = windowStart; i + lag < windowEnd; i += step, ++count)
            sum += std::abs ((double)x[(size_t)i] - (double)x[(size_t)(i + lag)]);
        // Longer lags compare fewer pairs, so the sum is divided by the count; raw sums would
        // favour the long lags.
        const double mean = sum / (double)count;
        // The strict comparison keeps the shortest of equal lags. A perfect cycle of 100 also
        // matches at 200, and 100 is the one wanted.
        if (!evaluated || mean < smallest)
        {
            smallest = mean;
            bestLag = lag;
        }
        largest = evaluated ? std::max (largest, mean) : mean;
        evaluated = true;
    }

    // A constant or silent window differs from itself nowhere, so no lag stands out and the
    // division below would be by zero.
    if (!evaluated || largest <= 1e-12)
        return {};
    return {(double)bestLag, (float)std::clamp ((largest - smallest) / largest, 0.0, 1.0)};
}

void postProcessFrame (std::vector<float>& frame, const ConvertOptions& options)
{
    // Must come before the mean, which a single NaN would turn into NaN for the whole frame.
    sanitise (frame);
    removeMean (frame);

    // Both ends are pulled towards their common middle so the frame loops without a click;
    // the innermost faded sample keeps its value.
    const auto n = (int64_t)frame.size();
    // At most a quarter of the frame at each end, so the two fades cannot overlap: 512 samples of
    // 2048.
    const int64_t fade = options.edgeFadeSamples < 0 ? 0 : std::min<int64_t> (n / 4, options.edgeFadeSamples);
    if (fade > 0 && n >= 2)
    {
        const float middle = (frame.front() + frame.back()) * 0.5f;
        for (int64_t i = 0; i < fade; ++i)
        {
            // The weight rises along a half cosine. With a fade of 4 it starts at about 0.15 and
            // reaches 1 at the fourth sample.
            const auto w = (float)(0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * (double)(i + 1) / (double)fade));
            auto& head = frame[(size_t)i];
            auto& tail = frame[(size_t)(n - 1 - i)];
            head = (head - middle) * w + middle;
            tail = (tail - middle) * w + middle;
        }
    }

    // The fade shifts the average again, so the mean is removed a second time.
    removeMean (frame);
}

// The same frames, source hash and settings give the same id, so repeating a conversion leads back
// to the table already made. The sample's name is not hashed. Field order and widths are part of
// the id: changing them gives new ids to tables already stored.
juce::String computeGeneratedId (const std::vector<float>& frames, const GeneratedWavetableMetadata& metadata,
                                 const ConvertOptions& options)
{
    static constexpr char kMagic[] = "ORLUNE_GENERATED_WT_V1"; // hashed with its zero byte
    // The region is hashed as whole millionths, so 0.25 counts as 250000 and smaller differences
    // do not change this part.
    const auto millionths = [] (float v) { return (int32_t)std::nearbyint (v * 1000000.0f); };

    juce::MemoryOutputStream stream (sizeof (kMagic) + 64 + (size_t)metadata.sourceSampleHash.getNumBytesAsUTF8() +
                                     frames.size() * 4);
    stream.write (kMagic, sizeof (kMagic));
    stream.writeInt (metadata.frameSize);
    stream.writeInt (metadata.frameCount);
    stream.writeInt (options.mode);
    stream.writeInt (options.channelMix);
    stream.writeInt (options.textureFlag);
    stream.write (metadata.sourceSampleHash.toRawUTF8(), metadata.sourceSampleHash.getNumBytesAsUTF8());
    stream.writeInt (millionths (metadata.regionStart01));
    stream.writeInt (millionths (metadata.regionEnd01));
    for (const float v : frames)
        stream.writeFloat (sanitised (v)); // little-endian; non-finite as +0
    return juce::SHA256 (stream.getData(), stream.getDataSize()).toHexString();
}
} // namespace detail

ConvertResult convertSampleToWavetable (const Sampling::SampleAsset& asset, const ConvertOptions& options,
                                        const ICancelToken* cancel, IProgressSink* progress)
{
    report (progress, 0.0f, "Validating sample");
    if (cancelled (cancel))
        return cancelledResult();
    // The length must match the buffer, because mixToMono reads that many samples from each
    // channel.
    if ((asset.numChannels != 1 && asset.numChannels != 2) || asset.lengthSamples <= 0 ||
        asset.lengthSamples != (int64_t)asset.buffer.getNumSamples())
        return refuse (ConvertStatus::Unusable, "Sample is not usable.");
    // An asset that claims two channels but holds one would make the mix read a channel that does
    // not exist.
    if (asset.buffer.getNumChannels() < asset.numChannels)
        return refuse (ConvertStatus::UnsupportedChannels, "Only mono/stereo samples can be converted.");
    if (asset.lengthSamples <= 31)
        return refuse (ConvertStatus::SampleTooShort, "Sample is too short for wavetable conversion.");
    if (options.frameSize != 2048)
        return refuse (ConvertStatus::InternalError, "Converter must emit ORLUNE's native 2048-sample wavetable frames.");

    report (progress, 0.08f, "Mixing mono source");
    const auto mono = mixToMono (asset, options.channelMix);
    // Tested after the mix, because the mix itself can cancel out: the side of two identical
    // channels is silence and is refused here.
    if (!(peakOf (mono) > options.minPeak))
        return refuse (ConvertStatus::Unusable, "Sample is too quiet for wavetable conversion.");

    const auto region = detail::makeRegion (options.regionStart01, options.regionEnd01, (int32_t)mono.size());
    if (region.width() <= 31)
        return refuse (ConvertStatus::RegionTooShort, "Selected region is too short.");

    auto result = isTexture (options) ? convertTexture64 (mono, asset, region, options, cancel, progress)
                                      : convertSingleCycle (mono, asset, region, options, cancel, progress);
    // Refusals and cancellations come back as they are, without the finishing steps below.
    if (result.status != ConvertStatus::Succeeded)
        return result;

    if (result.frames.size() != (size_t)result.metadata.frameSize * (size_t)std::max (0, result.metadata.frameCount))
        return refuse (ConvertStatus::InternalError, "Generated wavetable has an invalid frame count.");

    sanitise (result.frames);
    // The margin of 0.01 lets rounding differences pass; only a table clearly above the target is
    // scaled down.
    if (peakOf (result.frames) > options.targetPeak + 0.01f)
        normalisePeak (result.frames, options.targetPeak, options.minPeak);
    // The steps above may have changed the frames, so the id is computed again from the final
    // samples. Anything that alters frames must stay ahead of this line.
    result.metadata.generatedId = detail::computeGeneratedId (result.frames, result.metadata, options);

    report (progress, 0.85f, "Conversion complete");
    return result;
}
} // namespace ORLUNE::Conversion
