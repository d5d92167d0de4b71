/*
 * Sorts a wavetable into one of four structure classes and rates how far that verdict can be
 * relied on. The table is first resampled to a small working set, each frame is measured on its
 * own, neighbouring frames are compared, and the averages of both become scores between 0 and 1.
 * Later scores are built from earlier ones, so the order of the assignments in classify matters:
 * the class needs the finished scores, the confidence needs the class margin, and the text row
 * comes last. Nothing is kept between calls except the caller's analysis counter. Inputs that
 * cannot be analysed give an unavailable profile with a reason instead of a class.
 */
#include "processor/atlas/WavetableStructureClassifier.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <vector>

namespace orlune::ui::WavetableStructureClassifier
{
namespace
{
using ORLUNE::Visualization::Atlas::kStructureProfileCsvHeader;
using ORLUNE::Visualization::Atlas::makeUnavailableStructureProfile;
using ORLUNE::Visualization::Atlas::toDisplayText;
using StructureClass = ORLUNE::Visualization::Atlas::WavetableAtlasStructureClass;

// These two caps bound the cost of an analysis: however large the table, at most 64 transforms of
// 256 points are run.
constexpr int kMaxFrames = 64;
constexpr int kMaxSamples = 256;
// Serves two tests in classify: it marks single frames as quiet, which lowers the confidence, and
// it helps to decide whether the whole table is silent.
constexpr float kQuietRms = 0.018f;

// Clamped to 0..1; NaN stays NaN, so that a broken measure shows in the final check.
template <typename T> T c01 (T x) noexcept
{
    return x < T (0) ? T (0) : (x > T (1) ? T (1) : x);
}

float meanOf (const std::vector<float>& values) noexcept
{
    double sum = 0.0;
    for (const float v : values)
        sum += v;
    return values.empty() ? 0.0f : (float)(sum / (double)values.size());
}

// Population standard deviation; 0 for fewer than two values.
float safeStdDev (const std::vector<float>& values) noexcept
{
    if (values.size() < 2)
        return 0.0f;
    const float mean = meanOf (values);
    double squares = 0.0;
    for (const float v : values)
        squares += ((double)v - mean) * ((double)v - mean);
    return (float)std::sqrt (squares / (double)values.size());
}

// Measures of one frame, each limited to 0..1 so that they can be mixed with fixed weights. The
// centroid blends a spectral and a time-domain position, and crest is a scaled peak-to-RMS ratio
// rather than the ratio itself.
struct FrameFeatures
{
    float rms = 0.0f, peak = 0.0f, crest = 0.0f, zeroCross = 0.0f, derivative = 0.0f, centroid = 0.0f, flatness = 0.0f,
          entropy = 0.0f, outlier = 0.0f;
};

// The table resampled to F frames of N samples (bilinear between frames and samples).
struct WorkingSet
{
    int frames = 0;  // F = min(frameCount, 64)
    int samples = 0; // N = the largest power of two not above min(samplesPerFrame, 256)
    std::vector<float> data;

    const float* frame (int i) const noexcept { return data.data() + (size_t)i * (size_t)samples; }
};

// Rounds down, so 200 gives 128 and 256 stays 256. The transform in measureFrame needs such a
// length.
int largestPowerOfTwoNotAbove (int n) noexcept
{
    int p = 1;
    while (p * 2 <= n)
        p *= 2;
    return n >= 1 ? p : 0;
}

// Needs at least two samples per frame in the result, since N - 1 is a divisor below; classify
// ensures this by refusing frames shorter than 32 samples.
WorkingSet resample (const Preview& preview)
{
    WorkingSet set;
    set.frames = std::min (preview.frameCount, kMaxFrames);
    set.samples = largestPowerOfTwoNotAbove (std::min (preview.samplesPerFrame, kMaxSamples));
    const int F = set.frames, N = set.samples, frameCount = preview.frameCount, length = preview.samplesPerFrame;
    set.data.resize ((size_t)F * (size_t)N);

    for (int i = 0; i < F; ++i)
    {
        // Spreads the F rows over the whole table with both ends included. With 100 source frames
        // and F = 64, row 1 lies at 99 / 63 = 1.57, a mix of frames 1 and 2, and row 63 lands on
        // frame 99.
        const double p = (double)i / (double)std::max (F - 1, 1) * (double)(frameCount - 1);
        const int a = std::clamp ((int)std::floor (p), 0, frameCount - 1);
        // At the last frame b equals a, so the interpolation stays inside the sample buffer; d
        // does the same for the last sample.
        const int b = std::min (a + 1, frameCount - 1);
        const double t = p - a;
        const float* frameA = preview.samples.data() + (size_t)a * (size_t)length;
        const float* frameB = preview.samples.data() + (size_t)b * (size_t)length;
        for (int j = 0; j < N; ++j)
        {
            const double q = (double)j / (double)(N - 1) * (double)(length - 1);
            const int c = std::clamp ((int)std::floor (q), 0, length - 1);
            const int d = std::min (c + 1, length - 1);
            const double u = q - c;
            const double va = frameA[c] + (frameA[d] - frameA[c]) * u;
            const double vb = frameB[c] + (frameB[d] - frameB[c]) * u;
            // The limit to -1..1 is what makes the divisors further on valid: two samples can then
            // differ by at most 2, and the squared difference by at most 4.
            set.data[(size_t)i * (size_t)N + (size_t)j] = (float)std::clamp (va + (vb - va) * t, -1.0, 1.0);
        }
    }
    return set;
}

// The dead band around zero keeps tiny noise from being counted as zero crossings.
int signOf (float x) noexcept
{
    return x > 0.0001f ? 1 : (x < -0.0001f ? -1 : 0);
}

// The frame's time-domain measures, and its spectral ones from `spectrum` (2N floats of
// scratch for the transform).
FrameFeatures measureFrame (const float* x, int N, juce::dsp::FFT& fft, juce::dsp::WindowingFunction<float>& window,
                            std::vector<float>& spectrum)
{
    FrameFeatures f;
    double squares = 0.0, magnitude = 0.0, weighted = 0.0, derivative = 0.0;
    float peak = 0.0f;
    int crossings = 0, lastSign = 0;
    for (int j = 0; j < N; ++j)
    {
        const double v = x[j];
        squares += v * v;
        magnitude += std::abs (v);
        weighted += (double)j * std::abs (v);
        peak = std::max (peak, std::abs (x[j]));
        if (j > 0)
            derivative += ((double)x[j] - x[j - 1]) * ((double)x[j] - x[j - 1]);
        // Samples in the dead band are skipped without clearing lastSign, so +, 0, - counts as one
        // crossing and +, 0, + as none.
        if (const int sign = signOf (x[j]); sign != 0)
        {
            crossings += lastSign != 0 && sign != lastSign;
            lastSign = sign;
        }
    }

    const double rms = std::sqrt (squares / N);
    f.rms = (float)std::min (1.0, rms);
    f.peak = std::min (1.0f, peak);
    // A ratio of 1 maps to 0 and a ratio of 6 or more to 1; a sine with a ratio of about 1.41
    // gives about 0.08. The floor under the RMS avoids a division by zero in a silent frame.
    f.crest = (float)c01 (((double)f.peak / std::max (0.0001, rms) - 1.0) / 5.0);
    f.zeroCross = std::min (1.0f, (float)crossings / (float)(N - 1));
    f.derivative = (float)c01 (derivative / (4.0 * (N - 1)));
    // Where the magnitude sits along the frame, 0 at the start and 1 at the end; a frame without
    // magnitude counts as centred.
    const double temporalCentroid = magnitude > 1.0e-9 ? c01 (weighted / ((N - 1) * magnitude)) : 0.5;

    // A sample is an outlier when it is both near full scale and far above the frame's RMS. At an
    // RMS of 0.3 the floor is 0.82, at 0.4 it is 0.88, and above about 0.455 it passes 1, so a
    // uniformly loud frame has none.
    const double outlierFloor = std::max (2.2 * f.rms, 0.82);
    double outlier = 0.0;
    for (int j = 0; j < N; ++j)
        if (std::abs ((double)x[j]) >= outlierFloor)
            outlier += std::abs ((double)x[j]);
    f.outlier = (float)c01 (outlier / std::max (1.0e-9, magnitude));

    // The transform works in place and leaves magnitudes where the samples were, so it gets a
    // copy; the frame itself is still needed for comparison with its neighbours. Clearing first
    // removes the previous frame's results from the shared scratch.
    std::fill (spectrum.begin(), spectrum.end(), 0.0f);
    std::copy (x, x + N, spectrum.begin());
    window.multiplyWithWindowingTable (spectrum.data(), (size_t)N);
    fft.performFrequencyOnlyForwardTransform (spectrum.data(), true);

    // The loops below start at bin 1, leaving out the constant offset, and D is the number of bins
    // they visit: 127 for N = 256.
    const int B = std::max (N / 2, 2);
    const int D = std::max (B - 1, 1);
    double logSum = 0.0, powerSum = 0.0, weightedPower = 0.0;
    for (int k = 1; k < B; ++k)
    {
        // The floor keeps the logarithm finite. It also gives a silent frame an even spectrum, so
        // its flatness and entropy come out near 1.
        const double power = std::max ((double)spectrum[(size_t)k] * spectrum[(size_t)k], 1.0e-12);
        logSum += std::log (power);
        powerSum += power;
        weightedPower += (double)k / (B - 1) * power;
    }
    // Geometric mean of the power over its arithmetic mean: an even spectrum gives 1 and a few
    // strong bins push it towards 0. Two bins with powers 1 and 4 would give 2 / 2.5 = 0.8.
    f.flatness = (float)c01 (std::exp (logSum / D) / std::max (1.0e-12, powerSum / D));
    const double spectralCentroid = powerSum > 1.0e-12 ? weightedPower / powerSum : 0.5;
    f.centroid = (float)c01 (0.62 * spectralCentroid + 0.38 * temporalCentroid);

    if (powerSum > 1.0e-12)
    {
        double entropy = 0.0;
        for (int k = 1; k < B; ++k)
        {
            const double p = std::max ((double)spectrum[(size_t)k] * spectrum[(size_t)k], 1.0e-12) / powerSum;
            if (p > 1.0e-12)
                entropy -= p * std::log (p);
        }
        // Dividing by the logarithm of the bin count, the largest entropy possible, brings the
        // value to 0..1; the minimum of 2 keeps the divisor from being zero.
        f.entropy = (float)c01 (entropy / std::log ((double)std::max (B - 1, 2)));
    }
    return f;
}

// Pearson correlation of two frames limited to 0..1; 0.5 when either is constant.
float correlationOf (const float* a, const float* b, int N) noexcept
{
    double meanA = 0.0, meanB = 0.0;
    for (int j = 0; j < N; ++j)
    {
        meanA += a[j];
        meanB += b[j];
    }
    meanA /= N;
    meanB /= N;
    double cross = 0.0, devA = 0.0, devB = 0.0;
    for (int j = 0; j < N; ++j)
    {
        cross += (a[j] - meanA) * (b[j] - meanB);
        devA += (a[j] - meanA) * (a[j] - meanA);
        devB += (b[j] - meanB) * (b[j] - meanB);
    }
    // A constant frame has no deviation to divide by, so the pair gets a neutral value instead of
    // counting as alike or unlike.
    if (devA <= 1.0e-12 || devB <= 1.0e-12)
        return 0.5f;
    // Negative correlation is cut to 0, so an inverted copy of a frame counts as unrelated to it.
    return (float)std::clamp (cross / std::sqrt (devA * devB), 0.0, 1.0);
}

// Explains a class already chosen, and does not influence the choice. Apart from the one for
// meanChange, the limits in the switch repeat those of the eligibility tests in decideClass, so a
// change there belongs here too. A class can win without being eligible, in which case few or none
// of its phrases may hold.
juce::String buildClassifierReason (StructureClass structureClass, const Profile& p, float meanChange)
{
    juce::StringArray phrases;
    const auto add = [&phrases] (bool holds, const char* phrase)
    {
        if (holds)
            phrases.add (phrase);
    };
    switch (structureClass)
    {
    case StructureClass::HeroSmooth:
        add (p.continuity >= 0.72f, "high continuity");
        add (p.correlationMean >= 0.74f, "strong inter-frame correlation");
        add (p.roughness <= 0.34f, "low roughness");
        add (p.shellWorthiness >= 0.68f, "shell-worthy silhouette");
        break;
    case StructureClass::Structured:
        add (p.continuity >= 0.48f, "readable continuity");
        add (p.roughness <= 0.62f, "controlled roughness");
        add (p.zeroCrossDensity <= 0.66f, "bounded line pressure");
        add (p.correlationMean >= 0.46f, "coherent frame progression");
        break;
    case StructureClass::Dense:
        add (p.zeroCrossDensity >= 0.58f, "high cross density");
        add (p.derivativeEnergy >= 0.54f, "elevated derivative energy");
        add (p.roughness >= 0.52f, "complex local texture");
        add (p.continuity >= 0.28f, "retained macro continuity");
        break;
    case StructureClass::Turbulent:
        add (p.continuity < 0.36f, "low continuity");
        add (p.correlationMean < 0.34f, "weak inter-frame correlation");
        add (p.centroidJitter >= 0.62f, "high centroid jitter");
        add (p.outlierEnergy >= 0.6f, "bursty outlier energy");
        add (meanChange >= 0.55f, "phase-like discontinuity");
        break;
    default:
        break;
    }
    // General phrases fill in when the class itself supplied fewer than two.
    if (phrases.size() < 2)
    {
        add (p.flatness >= 0.6f, "noise-leaning spectrum");
        add (p.shellWorthiness <= 0.32f, "low shell worthiness");
        add (p.shellWorthiness >= 0.68f, "stable shell candidate");
    }
    return phrases.isEmpty() ? juce::String ("feature-complete") : phrases.joinIntoString (" + ");
}

// The class scores and the winner (equal scores keep the listing order).
void decideClass (Profile& p, float meanChange) noexcept
{
    // Triangular preferences for a middling continuity: midBell is 1 at 0.45 and 0 at 0 and 0.9,
    // while highBell peaks at 0.58 and still gives about 0.28 at full continuity.
    const float midBell = c01 (1.0f - std::abs (p.continuity - 0.45f) / 0.45f);
    const float highBell = c01 (1.0f - std::abs (p.continuity - 0.58f) / 0.58f);

    // Eligibility is no gate: it adds a bonus to the class score below, and a class that misses it
    // can still win. The first three tests need all of their conditions, whereas one sign of
    // disorder is enough for the turbulent one.
    const bool heroEligible = p.correlationMean >= 0.74f && p.continuity >= 0.72f && p.centroidJitter <= 0.28f &&
                              p.roughness <= 0.34f && p.zeroCrossDensity <= 0.38f && p.shellWorthiness >= 0.68f;
    const bool structuredEligible = p.correlationMean >= 0.46f && p.continuity >= 0.48f && p.roughness <= 0.62f &&
                                    p.zeroCrossDensity <= 0.66f && p.shellWorthiness >= 0.42f;
    const bool denseEligible =
        p.zeroCrossDensity >= 0.58f && p.derivativeEnergy >= 0.54f && p.roughness >= 0.52f && p.continuity >= 0.28f;
    const bool turbulentEligible = p.continuity < 0.36f || p.correlationMean < 0.34f || p.outlierEnergy >= 0.6f ||
                                   p.centroidJitter >= 0.62f || p.volatility >= 0.64f;

    struct Candidate
    {
        StructureClass structureClass;
        float score;
    };
    // In each score the weights without the bonus add up to 1, which keeps the four comparable;
    // keep that sum when changing a weight. The clamp cuts off whatever the bonus lifts above 1.
    std::array<Candidate, 4> candidates{{
        {StructureClass::HeroSmooth,
         c01 (0.27f * p.continuity + 0.20f * p.correlationMean + 0.15f * (1.0f - p.roughness) +
              0.10f * (1.0f - p.zeroCrossDensity) + 0.08f * (1.0f - p.centroidJitter) +
              0.08f * (1.0f - p.outlierEnergy) + 0.12f * p.shellWorthiness + (heroEligible ? 0.18f : 0.0f))},
        {StructureClass::Structured,
         c01 (0.22f * p.continuity + 0.16f * p.correlationMean + 0.14f * (1.0f - p.roughness) +
              0.10f * (1.0f - p.zeroCrossDensity) + 0.08f * (1.0f - p.centroidJitter) + 0.10f * (1.0f - p.flatness) +
              0.10f * highBell + 0.10f * p.shellWorthiness + (structuredEligible ? 0.10f : 0.0f))},
        {StructureClass::Dense, c01 (0.24f * p.zeroCrossDensity + 0.20f * p.derivativeEnergy + 0.16f * p.roughness +
                                     0.10f * p.flatness + 0.10f * p.entropy + 0.08f * p.outlierEnergy +
                                     0.06f * p.volatility + 0.06f * midBell + (denseEligible ? 0.16f : 0.0f))},
        {StructureClass::Turbulent, c01 (0.22f * (1.0f - p.continuity) + 0.18f * (1.0f - p.correlationMean) +
                                         0.16f * p.centroidJitter + 0.16f * p.outlierEnergy + 0.14f * p.volatility +
                                         0.08f * meanChange + 0.06f * p.flatness + (turbulentEligible ? 0.20f : 0.0f))},
    }};
    std::stable_sort (candidates.begin(), candidates.end(),
                      [] (const Candidate& a, const Candidate& b) { return a.score > b.score; });
    p.structureClass = candidates[0].structureClass;
    // A lead of 0.45 or more over the runner-up counts as a full margin; scores of 0.80 and 0.62
    // give 0.18 / 0.45 = 0.4.
    p.classMargin = c01 ((candidates[0].score - candidates[1].score) / 0.45f);
}

// The class margin needs no entry in this list, because confidence is computed from it and carries
// a NaN onward.
bool allFinite (const Profile& p) noexcept
{
    for (const float x : {p.continuity, p.roughness, p.flatness, p.frameDelta, p.zeroCrossDensity, p.centroidJitter,
                          p.outlierEnergy, p.correlationMean, p.correlationMin, p.derivativeEnergy, p.crestFactor,
                          p.entropy, p.volatility, p.shellWorthiness, p.confidence})
        if (!std::isfinite (x))
            return false;
    return true;
}
} // namespace

// Writes 21 columns, 8 of general data and then 13 features, in an order that has to agree with
// kStructureProfileCsvHeader. The row is a copy of the fields at the time of the call, so it must
// be built again after one of them changes. Texts are not quoted and therefore must not contain a
// comma.
juce::String buildProfileCsvRow (const Profile& p)
{
    const auto real = [] (double x) { return juce::String (x, 4); };
    juce::StringArray columns{p.isUsable() ? "1" : "0",
                              p.getClassText(),
                              real (p.confidence),
                              real (p.shellWorthiness),
                              toDisplayText (p.failureReason),
                              juce::String (p.analysisRevision),
                              juce::String (p.sourcePreviewRevision),
                              real (p.analysisCostMs)};
    for (const float feature :
         {p.continuity, p.roughness, p.flatness, p.frameDelta, p.zeroCrossDensity, p.centroidJitter, p.outlierEnergy,
          p.correlationMean, p.correlationMin, p.derivativeEnergy, p.crestFactor, p.entropy, p.volatility})
        columns.add (real (feature));
    return columns.joinIntoString (",");
}

// The row is built last so that it includes the preview revision set just above it.
Profile makeFailureProfile (const Preview& preview, FailureReason reason, const juce::String& text, double nowMs)
{
    auto profile = makeUnavailableStructureProfile (reason, text);
    profile.sourcePreviewRevision = (int64_t)preview.previewRevision;
    profile.analysedAtMs = nowMs;
    profile.csvRow = buildProfileCsvRow (profile);
    return profile;
}

// The counter advances once a table has passed the input and silence checks, so those two failures
// leave it unchanged. The work buffers are local to the call.
Profile classify (const Preview& preview, uint64_t& analysisCounter, const AtlasMillisecondClock& clock)
{
    const double startMs = clock();
    // The row is built a second time because makeFailureProfile wrote it before the cost was
    // known.
    const auto finishFailure = [&] (FailureReason reason, const char* text)
    {
        auto profile = makeFailureProfile (preview, reason, text, clock());
        profile.analysisCostMs = profile.analysedAtMs - startMs;
        profile.csvRow = buildProfileCsvRow (profile);
        return profile;
    };

    // Two frames guarantee at least one pair to compare, and 32 samples give N of at least 32,
    // which keeps the divisors below above zero. A preview that has enough frames but fails the
    // validity test is also reported as insufficientSamples.
    if (!preview.isStructurallyValid() || preview.frameCount < 2 || preview.samplesPerFrame < 32)
        return makeFailureProfile (
            preview, preview.frameCount < 2 ? FailureReason::insufficientFrames : FailureReason::insufficientSamples,
            "analysisBufferBuildFailed", clock());

    const WorkingSet set = resample (preview);
    const int F = set.frames, N = set.samples;
    // The transform takes the exponent, 8 for N = 256; rounding absorbs any inexactness of the
    // logarithm. The transform, window and scratch are made once and shared by the frames.
    juce::dsp::FFT fft (juce::roundToInt (std::log2 ((double)N)));
    juce::dsp::WindowingFunction<float> window ((size_t)N, juce::dsp::WindowingFunction<float>::hann, true);
    std::vector<float> spectrum ((size_t)N * 2);

    std::vector<FrameFeatures> frames ((size_t)F);
    float loudestRms = 0.0f, highestPeak = 0.0f;
    int quietFrames = 0;
    for (int i = 0; i < F; ++i)
    {
        frames[(size_t)i] = measureFrame (set.frame (i), N, fft, window, spectrum);
        loudestRms = std::max (loudestRms, frames[(size_t)i].rms);
        highestPeak = std::max (highestPeak, frames[(size_t)i].peak);
        quietFrames += frames[(size_t)i].rms <= kQuietRms;
    }
    // Both limits must hold, so that a sparse table is not taken for silence: a single spike of
    // 0.2 in 256 samples has an RMS of only 0.0125, but its peak lets the analysis go on.
    if (loudestRms <= kQuietRms && highestPeak <= 0.05f)
        return finishFailure (FailureReason::silentTable, "lowEnergyTable");

    // Each list gets one entry per neighbouring pair, F - 1 in total.
    std::vector<float> correlation, rmsDifference, centroidDelta, zeroCrossDelta, change;
    for (int i = 1; i < F; ++i)
    {
        const float* a = set.frame (i - 1);
        const float* b = set.frame (i);
        double squares = 0.0;
        for (int j = 0; j < N; ++j)
            squares += ((double)b[j] - a[j]) * ((double)b[j] - a[j]);
        const auto& fa = frames[(size_t)i - 1];
        const auto& fb = frames[(size_t)i];
        // Dividing by 4N sets the scale: frames of constant +1 and -1 differ by 2 everywhere and
        // give exactly 1.
        rmsDifference.push_back ((float)std::min (1.0, std::sqrt (squares / (4.0 * N))));
        correlation.push_back (correlationOf (a, b, N));
        // The gain of 2 makes a difference of 0.5 count as full, here and for the centroid.
        zeroCrossDelta.push_back (std::min (1.0f, 2.0f * std::abs (fb.zeroCross - fa.zeroCross)));
        centroidDelta.push_back (std::min (1.0f, 2.0f * std::abs (fb.centroid - fa.centroid)));
        const float derivativeDelta = std::min (1.0f, 1.8f * std::abs (fb.derivative - fa.derivative));
        // Weights add up to 1, with lost correlation counting most. Identical non-constant frames
        // give 0; a full-scale sine followed by its inverse gives about 0.45 + 0.25 * 0.71 = 0.63.
        // The back() calls read this pair's values, so the pushes above must come first.
        change.push_back (c01 (0.25f * rmsDifference.back() + 0.45f * (1.0f - correlation.back()) +
                               0.15f * zeroCrossDelta.back() + 0.07f * centroidDelta.back() + 0.08f * derivativeDelta));
    }

    Profile p;
    p.analysisValid = true;
    p.sourcePreviewRevision = (int64_t)preview.previewRevision;
    p.analysisRevision = (int64_t)++analysisCounter;
    p.analysedAtMs = clock();

    // Collects one measure over the frames, chosen by member pointer, for the mean and deviation
    // helpers.
    const auto perFrame = [&frames] (float FrameFeatures::*measure)
    {
        std::vector<float> values;
        values.reserve (frames.size());
        for (const auto& f : frames)
            values.push_back (f.*measure);
        return values;
    };
    const float meanCorrelation = c01 (meanOf (correlation));
    // Dereferencing is valid because two or more frames leave at least one correlation.
    const float minCorrelation = *std::min_element (correlation.begin(), correlation.end());
    const float meanRmsDifference = meanOf (rmsDifference);
    const float sdRmsDifference = safeStdDev (rmsDifference);
    const float meanChange = c01 (meanOf (change));
    const float meanCentroidDelta = meanOf (centroidDelta);
    const float meanZeroCrossDelta = meanOf (zeroCrossDelta);
    const float sdCentroid = safeStdDev (perFrame (&FrameFeatures::centroid));
    const float meanZeroCross = meanOf (perFrame (&FrameFeatures::zeroCross));
    const float meanDerivative = meanOf (perFrame (&FrameFeatures::derivative));
    const float meanFlatness = meanOf (perFrame (&FrameFeatures::flatness));
    const float meanCrest = meanOf (perFrame (&FrameFeatures::crest));
    const float meanEntropy = meanOf (perFrame (&FrameFeatures::entropy));
    const float meanOutlier = meanOf (perFrame (&FrameFeatures::outlier));

    p.correlationMean = meanCorrelation;
    p.correlationMin = c01 (minCorrelation);
    p.frameDelta = c01 (meanRmsDifference);
    // Mixes the spread of centroids over the whole table with the average step between neighbours,
    // so a slow drift counts as well as a flicker. With the gain of 2.8, a deviation of about 0.36
    // is already full.
    p.centroidJitter = c01 (0.64f * c01 (2.8f * sdCentroid) + 0.36f * c01 (meanCentroidDelta));
    // High when neighbours resemble each other; the lowest correlation has a weight of its own, so
    // one hard break shows even in a long, otherwise smooth table. It reads the four scores
    // assigned just before it.
    p.continuity = c01 (0.36f * p.correlationMean + 0.18f * p.correlationMin + 0.16f * (1.0f - p.frameDelta) +
                        0.14f * (1.0f - p.centroidJitter) + 0.10f * (1.0f - c01 (meanZeroCrossDelta)) +
                        0.06f * (1.0f - meanChange));
    p.roughness = c01 (0.32f * meanDerivative + 0.22f * meanZeroCross + 0.18f * meanFlatness + 0.12f * meanCrest +
                       0.08f * meanEntropy + 0.08f * meanOutlier);
    p.flatness = c01 (meanFlatness);
    p.zeroCrossDensity = c01 (meanZeroCross);
    p.outlierEnergy = c01 (meanOutlier);
    p.derivativeEnergy = c01 (meanDerivative);
    p.crestFactor = c01 (meanCrest);
    p.entropy = c01 (meanEntropy);
    p.volatility = c01 (0.24f * p.centroidJitter + 0.34f * p.frameDelta + 0.20f * meanChange + 0.12f * meanOutlier +
                        0.10f * (1.0f - p.correlationMean));

    // Combines finished scores, so it has to follow continuity, roughness and the zero-crossing
    // and outlier values.
    p.shellWorthiness = c01 (0.34f * p.continuity + 0.24f * p.correlationMean + 0.14f * (1.0f - p.roughness) +
                             0.10f * (1.0f - p.zeroCrossDensity) + 0.08f * (1.0f - p.centroidJitter) +
                             0.10f * (1.0f - p.outlierEnergy));
    // How much material the verdict rests on, full from 32 frames of 128 samples. Sixteen frames
    // of 256 samples give 0.5 * 1 = 0.5.
    p.coverage = c01 ((float)F / 32.0f) * c01 ((float)N / 128.0f);

    // Must run after the scores it weighs and before the confidence, which uses the margin it
    // sets.
    decideClass (p, meanChange);

    const float quietFraction = std::min (1.0f, (float)quietFrames / (float)F);
    // With a coverage of 0.5 and no quiet frames, support is 0.36 + 0.28 = 0.64.
    const float support = c01 (0.72f * p.coverage + 0.28f * (1.0f - quietFraction));
    // Falls when the steps between frames are uneven, when the weakest pair lies far below the
    // average (a gap of 0.5 is full), or when many frames are quiet.
    const float consistency =
        c01 (0.44f * (1.0f - c01 (sdRmsDifference)) +
             0.28f * (1.0f - c01 (2.0f * (p.correlationMean - p.correlationMin))) + 0.28f * (1.0f - quietFraction));
    // A margin of 0.4, support of 0.64 and consistency of 0.9 give 0.136 + 0.269 + 0.216 = 0.62.
    p.confidence = c01 (0.34f * p.classMargin + 0.42f * support + 0.24f * consistency);

    p.reason = buildClassifierReason (p.structureClass, p, meanChange);
    // Taken before the row is built, because the row includes the cost.
    p.analysisCostMs = clock() - startMs;
    p.csvHeader = kStructureProfileCsvHeader;
    p.csvRow = buildProfileCsvRow (p);

    // Replaces the whole result when a score is not finite, so no class chosen from broken numbers
    // gets out. The failure takes a new revision of its own, which is why its row is built again.
    if (!allFinite (p))
    {
        auto failed = finishFailure (FailureReason::featureExtractionFailed, "nonFiniteStructureMetric");
        failed.analysisRevision = (int64_t)++analysisCounter;
        failed.csvRow = buildProfileCsvRow (failed);
        return failed;
    }
    return p;
}
} // namespace orlune::ui::WavetableStructureClassifier
