/*
 * Turns a slot number into a finished wavetable whose sound comes from a formula. A slot looks up
 * its recipe in a fixed list; the recipe fills a flat sample vector frame by frame through
 * buildFrames, and that vector is then loaded into a WavetableSet. The position m runs from 0 to 1
 * over the frames and steers the recipe's settings. Frames are rendered in ascending order, which
 * matters because several recipes carry a filter value, delay ring or random sequence from one
 * frame into the next. That memory lives in the recipe call or with its caller, so separate slots
 * can be rendered on separate threads.
 */
#include "dsp/generators/WavetableGenerator.h"

#include "core/HelperThreads.h"

#include "dsp/generators/Combiner_FM.h"
#include "dsp/generators/Combiner_Mixer.h"
#include "dsp/generators/GeneratorHelpers.h"
#include "dsp/generators/ProceduralRecipeMath.h"
#include "dsp/generators/Source_Oscillator.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

using namespace ProceduralRecipeMath;

namespace
{
// Must stay a power of two: buildVoidTextureScramble wraps its index with & (N - 1), which works
// for no other size.
constexpr int N = kFrameSize;
constexpr int kFrames = WavetableGenerator::kProceduralFrames;

// Runs `render (frameIndex, m, frame)` for the 64 frames of a table, m = f / 63, cleans each
// frame and lays it into `out`. The frame is a 2048-sample scratch vector.
template <typename Render>
void buildFrames (std::vector<float>& out, Render&& render)
{
    // Discards whatever the caller had in the vector. The copy below does no bounds check, so this
    // size must cover kFrames * N samples.
    out.assign ((size_t)WavetableGenerator::kProceduralSamples, 0.0f);
    std::vector<float> frame ((size_t)N);
    for (int f = 0; f < kFrames; ++f)
    {
        // The divisor is the frame count less one, so the last frame gets exactly m = 1. A
        // different frame count needs a new divisor, since buildHarmonicManifoldScaleLocked uses m
        // to index an eight-entry array that ends at m = 1.
        const float m = (float)f / 63.0f;
        // The scratch vector is shared by the frames, and buildShepardRissetSpiral adds into it,
        // so it would otherwise pile up on the frame before.
        std::fill (frame.begin(), frame.end(), 0.0f);
        render (f, m, frame.data());
        // Cleaning touches the scratch vector alone. Recipes with memory keep their own copy of
        // it, so cleaning never feeds back into the next frame.
        GeneratorHelpers::postProcessFrame (frame);
        std::copy (frame.begin(), frame.end(), out.begin() + (std::ptrdiff_t)f * N);
    }
}

// A pulse of width w with PolyBLEP edges at 0 and w.
inline float pulse (float t, float w) noexcept
{
    // The first blep smooths the rising step at 0, the second, subtracted, the falling step at w.
    // Adding 1 before frac keeps its argument positive when t is below w: t = 0.1 and w = 0.5 give
    // 0.6, and t = 0.75 gives 1.25, so 0.25 past the edge.
    return (t < w ? 1.0f : -1.0f) + blep (t) - blep (frac (t - w + 1.0f));
}

// Rounds halves away from zero, so 2.5 becomes 3 where a bare cast would cut it to 2.
int roundToInt (float x) noexcept
{
    return (int)std::round (x);
}
} // namespace

// The position in this list is the slot number less one, so moving an entry changes which sound a
// slot number gives. A null recipe selects buildBasicShapes.
const std::array<WavetableGenerator::BuiltInTable, WavetableGenerator::kNumBuiltInTables>&
WavetableGenerator::getBuiltInTables()
{
    using G = WavetableGenerator;
    // A function-local static is initialised once even when several workers arrive together. For
    // the two recipes that have two overloads, the type of the build field picks the one that
    // takes just the vector.
    static const std::array<BuiltInTable, kNumBuiltInTables> tables{{
        {"Basic Shapes", nullptr},
        {"Evolving Analog", &G::buildEvolvingAnalog},
        {"Digital Aggression", &G::buildDigitalAggression},
        {"Acoustic Hybrids", &G::buildAcousticHybrids},
        {"Warm Chorus Pad", &G::buildWarmChorusPad},
        {"Deep Bass Morph", &G::buildDeepBassMorph},
        {"Acid Screamer", &G::buildAcidScreamer},
        {"Polyphonic Brass", &G::buildPolyphonicBrass},
        {"Soft Sync Lead", &G::buildSoftSyncLead},
        {"Neuro Bass Formant", &G::buildNeuroBassFormant},
        {"Glassy Wavescanner", &G::buildGlassyWavescanner},
        {"Wavefolder Mayhem", &G::buildWavefolderMayhem},
        {"Glitch & Stutter", &G::buildGlitchStutter},
        {"FM Growl Machine", &G::buildFmGrowlMachine},
        {"Metallic Bell", &G::buildMetallicBell},
        {"Human Choir", &G::buildHumanChoir},
        {"Crystal Spires", &G::buildCrystalSpires},
        {"Resonant Feedback", &G::buildResonantFeedback},
        {"Phased Interference", &G::buildPhasedInterference},
        {"Recursive Distortion", &G::buildRecursiveDistortion},
        {"Harmonic Manifold", &G::buildHarmonicManifoldScaleLocked},
        {"Golden Choir", &G::buildGoldenFormantChoir},
        {"Phi Supersaw", &G::buildPhiSupersaw},
        {"Tamed Chaos", &G::buildTamedChaos},
        {"Bio-Mechanical Voice", &G::buildBioMechanicalVoice},
        {"Lorenz Attractor Trace", &G::buildLorenzAttractorTrace},
        {"Cryogenic Buckling", &G::buildCryogenicBuckling},
        {"Recursive Fold-Distort", &G::buildRecursiveFoldDistort},
        {"Quantum Quantizer", &G::buildQuantumQuantizer},
        {"Shepard-Risset Spiral", &G::buildShepardRissetSpiral},
        {"Plasma Interaction", &G::buildPlasmaInteraction},
        {"Hyper-Comb Feedback", &G::buildHyperCombFeedback},
        {"Tchebyshev Morph", &G::buildTchebyshevMorph},
        {"Void Texture Scramble", &G::buildVoidTextureScramble},
    }};
    return tables;
}

// Writes its four frames (sine, rising ramp, square, triangle) straight into the set, without
// buildFrames and so without the per-frame cleaning the recipes get.
void WavetableGenerator::buildBasicShapes (WavetableSet& set)
{
    std::vector<std::vector<float>> frames (4, std::vector<float> ((size_t)N));
    for (int i = 0; i < N; ++i)
    {
        const float t = framePosition (i);
        frames[0][(size_t)i] = clamp (sin2pi (t), -1.0f, 1.0f);
        frames[1][(size_t)i] = clamp (2.0f * t - 1.0f, -1.0f, 1.0f);
        frames[2][(size_t)i] = t < 0.5f ? 1.0f : -1.0f;
        // The triangle starts at its lowest point: t = 0 gives -1, t = 0.25 gives 0 and t = 0.5
        // gives the peak of 1.
        frames[3][(size_t)i] = clamp (1.0f - 4.0f * std::abs (t - 0.5f), -1.0f, 1.0f);
    }
    set.frames = std::move (frames);
    set.name = "Basic Shapes";
    set.sourceFile = juce::File();
    // Has to follow the move above, because the mipmaps are derived from the frames held at this
    // moment.
    set.rebuildMipmaps();
}

// Slots count from 1. A number outside the range yields a null pointer, so callers must check the
// result; an exception from a recipe passes through to them.
std::shared_ptr<WavetableSet> WavetableGenerator::buildBuiltInSet (int slot)
{
    if (slot < 1 || slot > kNumBuiltInTables)
        return nullptr;

    auto set = std::make_shared<WavetableSet>();
    const auto& table = getBuiltInTables()[(size_t)(slot - 1)];
    if (table.build == nullptr)
    {
        buildBasicShapes (*set);
    }
    else
    {
        std::vector<float> samples;
        table.build (samples);
        set->loadFromFloatVector (samples, table.name);
    }
    // Both branches meet here, so the basic shapes and the recipe tables get the same mark.
    set->builtIn = true;
    return set;
}

// Returns the sets in slot order, with slot 1 at index 0. If a slot throws, the caller gets that
// exception and no partial bank.
std::vector<std::shared_ptr<WavetableSet>> WavetableGenerator::buildBuiltInBank (int maxThreads)
{
    // Sized before the work starts, so the vector never reallocates and workers can store into
    // different elements without a lock.
    std::vector<std::shared_ptr<WavetableSet>> bank ((size_t)kNumBuiltInTables);
    std::atomic<int> nextSlot{1};
    std::exception_ptr failure;
    std::mutex failureLock;

    // Each worker takes the next unbuilt slot until none is left; a slot's set lands at its
    // own index, so the order in which workers finish does not matter.
    auto work = [&]
    {
        // The atomic post-increment hands a slot to one worker only. Workers that arrive after the
        // last slot draw a number past the end and leave.
        for (int slot = nextSlot++; slot <= kNumBuiltInTables; slot = nextSlot++)
        {
            // An exception that left the function of a std::thread would end the program, so it is
            // caught here and handed to the caller later.
            try
            {
                bank[(size_t)(slot - 1)] = buildBuiltInSet (slot);
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> lock (failureLock);
                // Several workers may fail at once; the first one to take the lock is reported and
                // the later ones are dropped.
                if (!failure)
                    failure = std::current_exception();
                // Moves the counter past the end, so other workers finish the slot they hold and
                // take no more.
                nextSlot = kNumBuiltInTables + 1;
            }
        }
    };

    // The calling thread counts towards maxThreads, hence the minus one: 8 asks for 7 helpers, and
    // 1, 0 or a negative value asks for none. The upper clamp avoids having more threads than
    // slots.
    orlune::runWithHelperThreads (std::clamp (maxThreads, 1, kNumBuiltInTables) - 1, work);

    // Read without the lock, which relies on the workers having ended by the time the call above
    // returns.
    if (failure)
        std::rethrow_exception (failure);
    return bank;
}

void WavetableGenerator::buildEvolvingAnalog (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // Stays at 0 for the first half of the table and then rises to 1, so the
                     // pulse takes no part until the second half; m = 0.75 gives 0.5.
                     const float a = clamp (2.0f * (m - 0.5f), 0.0f, 1.0f);
                     const float w = 0.5f - 0.4f * a;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         const float s = sin2pi (t);
                         const float q = pulse (t, w);
                         const float sw = saw (t);
                         // Two nested blends: a goes from saw to pulse, then m goes from sine to
                         // that result. With m = 0 only s is left; with m = 1, a is 1 as well and
                         // the sum reduces to q, by then a pulse of width 0.1.
                         const float x = ((q - sw) * a + sw - s) * m + s;
                         frame[i] = std::tanh (x * (1.0f + m));
                     }
                 });
}

void WavetableGenerator::buildDigitalAggression (std::vector<float>& out)
{
    using namespace ORLUNE::Generators;
    using Wave = Source_Oscillator::Waveform;

    auto carrier = std::make_unique<Source_Oscillator> (Wave::Sine, 1.0f);
    auto modulator = std::make_unique<Combiner_Mixer> (std::make_unique<Source_Oscillator> (Wave::Sine, 1.0f),
                                                       std::make_unique<Source_Oscillator> (Wave::Sine, 3.5f), 0.0f);
    // The combiner takes ownership of both inputs. It is built once and, like the buffer, reused
    // for all frames, so the lambda captures them by reference and they must outlive buildFrames.
    Combiner_FM combiner (std::move (carrier), std::move (modulator), 0.0f, 6.0f);
    juce::AudioBuffer<float> buffer (1, N);

    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     combiner.generateFrame (m, buffer);
                     const float* x = buffer.getReadPointer (0);
                     const float drive = 1.0f + 4.0f * m;
                     for (int i = 0; i < N; ++i)
                         frame[i] = std::tanh (x[i] * drive);
                 });
}

void WavetableGenerator::buildAcousticHybrids (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // The three curves fade one sound into the next: p is zero from the middle
                     // on, r is zero up to the middle, q peaks there. The max and min calls keep
                     // the bases from going negative, as pow with exponent 1.25 would then return
                     // NaN. At m = 0.25 both p and q are 0.5 to the power 1.25, so wA and wB are
                     // 0.5 each.
                     const float p = std::pow (std::max (1.0f - 2.0f * m, 0.0f), 1.25f);
                     const float q = std::pow (1.0f - std::min (std::abs (2.0f * m - 1.0f), 1.0f), 1.25f);
                     const float r = std::pow (std::max (2.0f * m - 1.0f, 0.0f), 1.25f);
                     const float g = p + q + r + 1e-12f;
                     const float wA = p / g;
                     const float wB = q / g;
                     const float wC = r / g;
                     // A bump centred on the middle of the table: 0.12 at m = 0.5, and down by a
                     // factor of exp(-10) at either end.
                     const float e = 0.12f * std::exp (-40.0f * (m - 0.5f) * (m - 0.5f));

                     // Indexed by harmonic number, so entries 0 and 1 stay unset and must not be
                     // read. The fundamental has its own weight in the sample loop.
                     float harmonicWeight[33];
                     for (int n = 2; n <= 32; ++n)
                         harmonicWeight[n] = wA / (float)n;

                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         const float fundamental = sin2pi (t);
                         float x = (0.9f * wB + wA) * fundamental;
                         for (int n = 2; n <= 32; ++n)
                             x += harmonicWeight[n] * sin2pi ((float)n * t);
                         x += wC * (fundamental + sin2pi (2.706f * t) + sin2pi (5.0f * t) + sin2pi (8.93f * t) +
                                    sin2pi (14.11f * t));
                         x += e * (sin2pi (2.17f * t) + sin2pi (3.62f * t) + sin2pi (4.41f * t) + sin2pi (6.83f * t));
                         frame[i] = x;
                     }
                 });
}

void WavetableGenerator::buildWarmChorusPad (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float d = 0.0015f + 0.012f * m * m;
                     // The smoothing factor is 1 up to the middle of the table, where y simply
                     // equals x, and then falls to 0.45 at m = 1, which darkens the sound.
                     const float c = 1.0f - 0.55f * std::pow (2.0f * std::max (m - 0.5f, 0.0f), 1.25f);
                     const float k = 0.006f + 0.004f * m;
                     // Restarts at zero for each frame, so a frame depends on m alone.
                     float y = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         // Covers only part of a cycle: l climbs from 0 to about 0.68 over the
                         // frame. It pushes p1 forward and p2 back, so the two saws drift apart as
                         // the frame goes on.
                         const float l = std::sin (t * 0.75398225f);
                         // p2 is negative for the first samples and is used as it is.
                         const float p1 = frac (t + d + 0.5f * k * l);
                         const float p2 = frac (t - d - 0.4f * k * l);
                         const float x = 0.5f * (saw (p1) + saw (p2));
                         y = y + (x - y) * c;
                         frame[i] = std::tanh (0.95f * y);
                     }
                 });
}

void WavetableGenerator::buildDeepBassMorph (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float w = 0.5f - 0.38f * m;
                     const float drive = 1.0f + 1.2f * m;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         const float q = pulse (t, w);
                         // Blends the pulse towards a sine without quite reaching it: m = 0 gives
                         // the plain square, m = 1 gives 0.1 of the pulse plus 0.9 of the sine.
                         const float x = q + (sin2pi (t) - q) * 0.9f * m;
                         frame[i] = std::tanh (x * drive);
                     }
                 });
}

void WavetableGenerator::buildAcidScreamer (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // The cube holds the drive low for most of the table: 1 at the start, 1.875
                     // at m = 0.5 and 8 at the end.
                     const float drive = 1.0f + 7.0f * m * m * m;
                     const float amount = 0.5f * (0.05f + 1.15f * m * m);
                     // The sine makes a whole number of cycles only in frames 0, 21, 42 and 63,
                     // where r is 1, 3, 5 and 7.
                     const float r = 1.0f + 6.0f * m;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         frame[i] = std::tanh ((sin2pi (r * t) * amount + saw (t)) * drive);
                     }
                 });
}

void WavetableGenerator::buildPolyphonicBrass (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float d = 0.001f + 0.004f * m;
                     const float w = 0.003f * m;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         // Needs no wrap: the wobble is zero at t = 0 and t = 1, and its steepest
                         // slope, 0.003 * 6 * 2 pi or about 0.11, is too small to turn the phase
                         // back, so p1 climbs steadily from 0 to 1. p2 is shifted by d and can
                         // pass 1, hence the frac there.
                         const float p1 = t + w * sin2pi (6.0f * t);
                         const float p2 = frac (p1 + d);
                         frame[i] = std::tanh (0.9f * 0.5f * (saw (p2) + saw (p1)));
                     }
                 });
}

void WavetableGenerator::buildSoftSyncLead (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // The number of ramps per frame, from 1 to 3. wrap restarts the saw each time
                     // the scaled phase passes a whole number, so at m = 1 the frame holds three
                     // full ramps.
                     const float r = 1.0f + 2.0f * m;
                     for (int i = 0; i < N; ++i)
                         frame[i] = saw (wrap (framePosition (i) * r));
                 });
}

void WavetableGenerator::buildNeuroBassFormant (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // Cycles per frame, from about 37.15 at m = 0 to about 60.37 at m = 1.
                     const float formant = (800.0f + 500.0f * m) / 21.533203f;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         const float a = std::tanh (2.0f * (0.5f * saw (1.003f * t) + sin2pi (t)));
                         // The factor in brackets stays between 0.2 and 1, so it changes the level
                         // of a but never its sign.
                         frame[i] = (0.4f * sin2pi (wrap (formant * t)) + 0.6f) * a;
                     }
                 });
}

void WavetableGenerator::buildGlassyWavescanner (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float stretch = 0.8f + 0.4f * std::sin (0.5f * kPi * m);
                     const float level = 0.8f + 0.2f * m;
                     // Worked out once per frame, which leaves one sine per partial in the sample
                     // loop. Both arrays are indexed from 1, so entry 0 is never set.
                     float amplitude[21];
                     float ratio[21];
                     for (int k = 1; k <= 20; ++k)
                     {
                         // The bracket lies between 0.2 and 1, so a partial swells and fades with
                         // m without dropping out or flipping sign.
                         amplitude[k] =
                             std::exp (-0.08f * (float)k) * (0.4f * std::sin ((float)k + kPi * m) + 0.6f);
                         // The partials sit close together rather than on whole multiples: the
                         // lowest is 1.096 at m = 0 and the highest 3.88 at m = 1.
                         ratio[k] = 1.0f + 0.12f * (float)k * stretch;
                     }
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         float x = 0.0f;
                         for (int k = 1; k <= 20; ++k)
                             x += amplitude[k] * sin2pi (ratio[k] * t);
                         frame[i] = 0.6f * level * x;
                     }
                 });
}

void WavetableGenerator::buildWavefolderMayhem (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // One fold at the start and 13 at m = 1. The square delays the build-up: m =
                     // 0.5 gives 1 + 3 = 4.
                     const int folds = 1 + (int)std::trunc (12.0f * m * m);
                     const float g = 0.6f + 0.4f * std::sin (kPi * m);
                     for (int i = 0; i < N; ++i)
                     {
                         float x = sin2pi (framePosition (i));
                         for (int k = 0; k < folds; ++k)
                         {
                             // Together these three lines map x to 2 * |x| - 1: 0 becomes -1, 0.5
                             // becomes 0 and 1 stays 1. The result stays within -1 to 1, so the
                             // pass can be repeated any number of times. At x = 1, u is 1, and
                             // wrapping it to 0 gives the same absolute value.
                             float u = 0.5f * x + 0.5f;
                             u = std::abs (2.0f * wrap (u) - 1.0f);
                             x = 2.0f * u - 1.0f;
                         }
                         frame[i] = g * x;
                     }
                 });
}

void WavetableGenerator::buildGlitchStutter (std::vector<float>& out)
{
    // The fixed seed makes every build produce the same table. The generator lives outside the
    // lambda, so the sequence runs on through the frames, and how many numbers a frame uses
    // depends on how many samples its bursts cover.
    XorShift32 random (12648430u);
    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     const int hold = std::max (roundToInt (15.0f * m + 1.0f), 1);
                     // The number of steps, not of values: 7 at the start and 1 at the end. It
                     // never reaches 0, which the division below depends on.
                     const float levels = (float)(roundToInt (8.0f - 6.0f * m) - 1);
                     const int burst = (int)std::trunc (56.0f * m + 8.0f);
                     const float chance = 0.05f + 0.3f * m;
                     int counter = 0;
                     int remaining = 0;
                     bool holding = false;
                     float held = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         // During a burst no random number is drawn and held stays put. The test
                         // reads remaining before the decrement, so the burst ends once the last
                         // held sample is out.
                         if (holding)
                         {
                             holding = remaining > 1;
                             --remaining;
                         }
                         else
                         {
                             const float u = random.next();
                             const float s = saw (framePosition (i));
                             if (chance > u)
                             {
                                 counter = 0;
                                 // The sample that triggers the burst counts as its first, so a
                                 // burst of 8 leaves 7 more to hold.
                                 remaining = burst - 1;
                                 holding = burst > 1;
                                 held = s;
                             }
                             else
                             {
                                 holding = false;
                                 // Outside bursts a new saw value is taken once in every `hold`
                                 // samples. A burst sets counter to 0, so the sample after it
                                 // picks up a fresh value.
                                 if (counter == 0)
                                     held = s;
                                 counter = (counter + 1) % hold;
                             }
                         }
                         // Maps -1..1 to 0..levels, rounds, and maps back. With levels = 7 there
                         // are eight possible outputs; with levels = 1 only -1 and 1 remain.
                         frame[i] = 2.0f * std::round ((held + 1.0f) * 0.5f * levels) / levels - 1.0f;
                     }
                 });
}

void WavetableGenerator::buildFmGrowlMachine (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // Measured in cycles, since it is added inside sin2pi; it grows from 0.1 to
                     // 12.
                     const float index = 0.1f + 11.9f * m * m;
                     const float feedback = 0.8f * m;
                     const float r = 1.0f + 5.0f * m;
                     float y = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         // Uses the output of the sample before, so the samples must be computed
                         // in order. The first one sees y = 0.
                         const float g = sin2pi (r * t + feedback * y);
                         y = sin2pi (t + index * g);
                         frame[i] = y;
                     }
                 });
}

void WavetableGenerator::buildMetallicBell (std::vector<float>& out)
{
    // The loops and the amplitude array below use a literal 6, so a change in the number of ratios
    // has to be made there too.
    static constexpr float kRatios[] = {1.0f, 2.7f, 4.9f, 7.9f, 12.1f, 18.0f};
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float a = 0.6f + 0.4f * m;
                     float amplitude[6];
                     for (int p = 0; p < 6; ++p)
                         amplitude[p] = a * std::exp (-0.6f * (kRatios[p] - 1.0f));
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         float x = 0.0f;
                         for (int p = 0; p < 6; ++p)
                             x += amplitude[p] * sin2pi (kRatios[p] * t);
                         // Blends by m from 0.7 * x to tanh (3 * x): a clean sum at the start, a
                         // saturated one at the end.
                         frame[i] = 0.7f * x + (std::tanh (3.0f * x) - 0.7f * x) * m;
                     }
                 });
}

void WavetableGenerator::buildHumanChoir (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float g = 0.6f + 0.4f * m;
                     const float formant = (800.0f - 450.0f * m) / 21.533203f;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         // Three sines of one frequency with fixed phase offsets add up to a
                         // single sine, so the shape of the frame comes from the factor in the
                         // next line.
                         const float x = 0.6f * (sin2pi (t) + sin2pi (t + 0.002f) + sin2pi (t - 0.003f));
                         // The level ripples between 0.9 and 1.1 at the formant rate, which falls
                         // from about 37.15 to 16.25 cycles per frame.
                         frame[i] = (0.1f * sin2pi (wrap (formant * t)) + 1.0f) * x * g;
                     }
                 });
}

void WavetableGenerator::buildCrystalSpires (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float g = 0.5f + 0.5f * m;
                     float amplitude[6][7];
                     float ratio[6][7];
                     for (int c = 0; c < 6; ++c)
                     {
                         const float weight = 0.5f * sin2pi (kPi * m + (float)c) + 0.5f;
                         for (int h = 1; h <= 6; ++h)
                         {
                             // Fades with both indexes: the factor is exp(-0.6) or about 0.55 for
                             // c = 0, h = 1 and about 0.0014 for c = 5, h = 6. Column 0 is never
                             // set in either array.
                             amplitude[c][h] = weight * std::exp (-0.6f * (float)(c + h));
                             // Each step in c stretches its six partials by another 1 percent, so
                             // c = 5, h = 6 lands on 6.3 cycles rather than 6.
                             ratio[c][h] = (float)h * (1.0f + 0.01f * (float)c);
                         }
                     }
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         float x = 0.0f;
                         for (int c = 0; c < 6; ++c)
                             for (int h = 1; h <= 6; ++h)
                                 x += amplitude[c][h] * sin2pi (ratio[c][h] * t);
                         frame[i] = g * x;
                     }
                 });
}

void WavetableGenerator::buildResonantFeedback (std::vector<float>& out)
{
    // The ring and its write position outlive the frame, so the end of one frame is heard in the
    // start of the next. The phase, by contrast, restarts in each frame.
    std::array<float, 256> ring{};
    int write = 0;
    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     const float k = 0.05f + 0.89f * std::pow (m, 1.2f);
                     // Runs from 64 samples at m = 0 to 120 at m = 1. The clamp keeps it within
                     // the ring of 256.
                     const int delay =
                         std::clamp (roundToInt (6.0f * std::sin (kPi * m) + 64.0f + 56.0f * m), 4, 254);
                     const float dry = 1.0f - 0.85f * m;
                     float phase = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         // The mask wraps a negative index as well: write = 10 and delay = 64 give
                         // -54, which becomes 202. It must stay one less than the ring size, which
                         // has to be a power of two.
                         const float delayed = ring[(size_t)((write - delay) & 255)];
                         // tanh keeps what goes back into the ring between -1 and 1, so the loop
                         // cannot run away although the gain of 1.8 times k exceeds 1 in later
                         // frames.
                         const float y = std::tanh (1.8f * (sin2pi (phase) * dry + delayed * k));
                         ring[(size_t)write] = y;
                         write = (write + 1) & 255;
                         phase += 0.0030679617f;
                         frame[i] = y;
                     }
                 });
}

void WavetableGenerator::buildPhasedInterference (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // The filters are made anew in each frame, so they start with fresh memory
                     // and fixed coefficients. Their centres rise from 200 to 1200, 500 to 2400
                     // and 900 to 3600.
                     auto first = Biquad::allPass (200.0f + 1000.0f * m, 1.2f);
                     auto second = Biquad::allPass (500.0f + 1900.0f * m, 1.2f);
                     auto third = Biquad::allPass (900.0f + 2700.0f * m, 1.2f);
                     const float gain = 0.9f + 0.1f * std::sin (kPi * m);
                     for (int i = 0; i < N; ++i)
                     {
                         // An all-pass filter shifts phase and leaves the level of each frequency
                         // alone, so the chain changes the shape of the saw far more than its
                         // harmonic balance.
                         const float y = third.process (second.process (first.process (saw (framePosition (i)))));
                         frame[i] = gain * y;
                     }
                 });
}

void WavetableGenerator::buildRecursiveDistortion (std::vector<float>& out)
{
    // Carries the waveform from frame to frame. Frame 0 is the plain sine, and frame f has been
    // through the distortion f times, using the settings of the frames before it.
    std::vector<float> state ((size_t)N);
    for (int i = 0; i < N; ++i)
        state[(size_t)i] = sin2pi (framePosition (i));

    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     // The frame is the state as it stands; the state then moves on.
                     std::copy (state.begin(), state.end(), frame);

                     const float drive = 1.2f + 3.3f * std::pow (m, 1.3f);
                     const float fold = 0.5f + 3.5f * m;
                     const float add = 0.02f + 0.05f * m;
                     float peak = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         const float a = state[(size_t)i] * drive;
                         // A triangle fold whose output stays within -1 to 1 however large a gets;
                         // a = 0 lands on -1.
                         const float o = 2.0f * std::abs (2.0f * wrap (0.5f * a * fold + 0.5f) - 1.0f) - 1.0f;
                         // A little of the original sine, 2 percent at first and 7 percent at the
                         // end, is mixed back in on each pass, so the fundamental keeps being
                         // renewed.
                         const float h =
                             sin2pi (framePosition (i)) * add + (0.5f * std::tanh (a) + 0.5f * o) * (1.0f - add);
                         state[(size_t)i] = h;
                         peak = std::max (peak, std::abs (h));
                     }
                     // Brings the peak back to 0.95 so that repeated passes neither grow nor fade.
                     // A near-silent state is left as it is, which avoids dividing by almost zero.
                     if (peak > 1e-6f)
                     {
                         const float scale = 0.95f / peak;
                         for (auto& h : state)
                             h *= scale;
                     }
                 });
}

void WavetableGenerator::buildHarmonicManifoldScaleLocked (std::vector<float>& out)
{
    float smoother = 0.0f;
    buildHarmonicManifoldScaleLocked (out, smoother);
}

// The caller owns the smoother value z. It is carried through the frames and left at its last
// value on return, so a second call with the same variable continues from there; the one-argument
// overload starts from 0.
void WavetableGenerator::buildHarmonicManifoldScaleLocked (std::vector<float>& out, float& z)
{
    static constexpr float kScale[] = {1.0f, 1.125f, 1.25f, 1.3333333f, 1.5f, 1.6666667f, 1.875f, 2.0f};
    float partialWeight[25];
    // These weights do not depend on m, so they are computed once for the whole table.
    for (int n = 1; n <= 24; ++n)
        partialWeight[n] =
            (1.0f - 0.25f * std::abs (std::sin (0.45f * (float)n))) * std::exp (-0.18f * (float)(n - 1));

    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     // 7 * m equals f / 9, so every ninth frame lands on an entry of kScale and
                     // the frames between slide from one entry to the next. At m = 1, j is 7 and k
                     // is min (7, 6) + 1 = 7, which keeps both indexes inside the eight entries.
                     const int j = (int)std::floor (7.0f * m);
                     const int k = std::min (j, 6) + 1;
                     const float stretch = kScale[j] + (kScale[k] - kScale[j]) * (7.0f * m - (float)j);
                     const float brightness = 0.75f + 0.4f * std::pow (m, 1.3f);
                     const float lambda = 0.88f - 0.28f * std::pow (m, 1.1f);
                     float amplitude[25];
                     float ratio[25];
                     for (int n = 1; n <= 24; ++n)
                     {
                         amplitude[n] = partialWeight[n] * brightness;
                         ratio[n] = stretch * (float)n;
                     }
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         float x = 0.0f;
                         for (int n = 1; n <= 24; ++n)
                             x += amplitude[n] * sin2pi (ratio[n] * t);
                         // One-pole smoothing whose factor falls from 0.88 to 0.6, so z lags
                         // further behind x in later frames.
                         z = z + (x - z) * lambda;
                         frame[i] = 0.6f * x + 0.4f * z;
                     }
                 });
}

void WavetableGenerator::buildGoldenFormantChoir (std::vector<float>& out)
{
    float smoother = 0.0f;
    buildGoldenFormantChoir (out, smoother);
}

// As in buildHarmonicManifoldScaleLocked, z belongs to the caller and runs on through the frames.
// The three entries of each array describe three voices, whose mix weights add up to 1.
void WavetableGenerator::buildGoldenFormantChoir (std::vector<float>& out, float& z)
{
    static constexpr float kOffset[] = {0.0f, 0.0025f, -0.0033f};
    static constexpr float kFirstScale[] = {1.0f, 1.0025f, 0.9967f};
    static constexpr float kSecondScale[] = {1.0f, 0.9975f, 1.0033f};
    static constexpr float kMix[] = {0.45f, 0.275f, 0.275f};

    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     const float v = std::pow (m, 0.618034f);
                     // Both curves join at v = 0.5, where either branch gives 800 for f1 and 1200
                     // for f2. They start at 300 and 800 and end at 350 and 2500. Because of the
                     // exponent in v, the join falls near m = 0.33, not in the middle of the
                     // table.
                     const float f1 = v < 0.5f ? 300.0f + 1000.0f * v : 800.0f - 900.0f * (v - 0.5f);
                     const float f2 = v < 0.5f ? 800.0f + 800.0f * v : 1200.0f + 2600.0f * (v - 0.5f);
                     const float rate = (5.8f + 0.9f * v) * kTwoPi;
                     const float depth = 0.0015f + 0.0025f * v;
                     const float lambda = 1.0f - 0.12f * v;

                     // Each voice needs its own pair of filters, because a filter remembers past
                     // samples of its input. The pairs are rebuilt for each frame, so only z
                     // survives from one to the next.
                     Biquad first[3] = {Biquad::bandPass (f1 * kFirstScale[0], 1.4f),
                                        Biquad::bandPass (f1 * kFirstScale[1], 1.4f),
                                        Biquad::bandPass (f1 * kFirstScale[2], 1.4f)};
                     Biquad second[3] = {Biquad::bandPass (f2 * kSecondScale[0], 2.2f),
                                         Biquad::bandPass (f2 * kSecondScale[1], 2.2f),
                                         Biquad::bandPass (f2 * kSecondScale[2], 2.2f)};
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         float mix = 0.0f;
                         for (int k = 0; k < 3; ++k)
                         {
                             // The vibrato of the voices is one radian apart, and each voice has a
                             // fixed phase offset, so they do not move in step.
                             const float p = std::sin (rate * t + (float)k) * depth + t + kOffset[k];
                             const float source = sin2pi (p) + 0.35f * sin2pi (2.0f * p);
                             mix += kMix[k] * second[k].process (first[k].process (source));
                         }
                         const float w = std::tanh (1.3f * mix);
                         z = z + (w - z) * lambda;
                         frame[i] = z;
                     }
                 });
}

void WavetableGenerator::buildPhiSupersaw (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // From 4 voices at m = 0 to 9 from about the middle onwards. The cap of 7
                     // before adding 2 is what keeps the index inside the two nine-entry arrays.
                     const int voices = std::min (roundToInt (2.0f + 7.0f * std::pow (m, 0.7f)), 7) + 2;
                     const float jitter = 0.006f * m;
                     const float spread = 0.0015f + 0.0165f * std::pow (m, 1.2f);
                     const float rate = (0.08f + 0.27f * m) * kTwoPi;
                     float theta[9];
                     float detune[9];
                     for (int k = 0; k < voices; ++k)
                     {
                         // Spreads the starting phases unevenly and folds them back below 2 pi: k
                         // = 2 gives 7.766, which becomes about 1.483.
                         theta[k] = std::fmod ((float)k * 3.8832221f, kTwoPi);
                         const float e = 0.2f + 0.8f * (float)k / (float)voices;
                         // Even voices shift forward and odd ones back, further out as k grows.
                         // With 4 voices the factors are 0.2, -0.4, 0.6 and -0.8.
                         detune[k] = ((k & 1) != 0 ? -e : e) * spread;
                     }
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         float sum = 0.0f;
                         for (int k = 0; k < voices; ++k)
                             sum += saw (frac (t + detune[k] + jitter * std::sin (theta[k] + rate * t)));
                         // Dividing by the voice count keeps the level from jumping when a frame
                         // has one voice more than the last.
                         frame[i] = std::tanh (1.05f * sum / (float)voices);
                     }
                 });
}

void WavetableGenerator::buildTamedChaos (std::vector<float>& out)
{
    // Outlives the frames, so the echo runs on across them, while x and phase restart in each.
    std::array<float, 192> ring{};
    int write = 0;
    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     // Ends at 3.81. Below 4, the step x = r * x * (1 - x) keeps x between 0 and
                     // 1; its largest value is r / 4, here about 0.95.
                     const float r = 3.2f + 0.61f * m;
                     // Gives 82 samples at either end of the table and about 100 in the middle,
                     // well inside the ring of 192.
                     const int delay = 64 + std::clamp (roundToInt (18.0f * (std::sin (kPi * m) + 1.0f)), -56, 126);
                     const float dry = 1.0f - 0.8f * m;
                     float x = 0.31f;
                     float phase = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         x = r * x * (1.0f - x);
                         // Wanders with x between about 0.66 and 0.83, so the feedback gain
                         // changes from sample to sample.
                         const float k = 0.75f + 0.18f * (x - 0.5f);
                         // In C++ the remainder of a negative number is negative, hence the second
                         // step: write = 10 and delay = 82 give -72, which becomes 120. A mask
                         // would not do, as 192 is not a power of two.
                         const float delayed = ring[(size_t)(((write - delay) % 192 + 192) % 192)];
                         const float y = std::tanh (1.9f * (sin2pi (phase) * dry + k * delayed));
                         ring[(size_t)write] = y;
                         write = (write + 1) % 192;
                         phase += 0.0030679617f;
                         frame[i] = y;
                     }
                 });
}

void WavetableGenerator::buildBioMechanicalVoice (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float q = 2.0f + 6.0f * m;
                     auto filter = Biquad::bandPass (300.0f + 4200.0f * m * m, 2.0f * q);
                     // Also guards the division: up to m = 0.6, levels is 1 or less and passes
                     // through zero and below. Above it, levels grows from just over 1 to 16, so
                     // the steps come in coarse and get finer.
                     const bool quantise = m > 0.6f;
                     const float levels = 1.0f + 37.5f * (m - 0.6f);
                     for (int i = 0; i < N; ++i)
                     {
                         float x = saw (framePosition (i));
                         if (quantise)
                             x = std::round (x * levels) / levels;
                         frame[i] = std::tanh (2.0f * filter.process (x));
                     }
                 });
}

void WavetableGenerator::buildLorenzAttractorTrace (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float sigma = 10.0f;
                     const float rho = 28.0f + 5.0f * m;
                     const float beta = 2.6666667f;
                     const float step = 0.002f + 0.01f * m;
                     // A small push off the origin. With x, y and z all zero, the equations below
                     // would stay at zero and the frame would be silent.
                     float x = 0.1f;
                     float y = 0.0f;
                     float z = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         // The three new values are computed from the old ones and stored
                         // afterwards, so no equation sees a half-updated state. The clamps bound
                         // the values if a step overshoots.
                         const float nx = clamp (x + step * sigma * (y - x), -100.0f, 100.0f);
                         const float ny = clamp (y + step * (x * (rho - z) - y), -100.0f, 100.0f);
                         const float nz = clamp (z + step * (x * y - beta * z), -100.0f, 100.0f);
                         x = nx;
                         y = ny;
                         z = nz;
                         frame[i] = std::tanh (0.05f * x);
                     }
                 });
}

void WavetableGenerator::buildCryogenicBuckling (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     const float k = 1.0f + 7.0f * m;
                     const float bend = 4.0f * (m - 0.75f);
                     // The bend starts smoothly from 0 at m = 0.75 and reaches -2 at m = 1. There
                     // the crest of the sine gives tanh (8) - 2, about -1, so the top of the wave
                     // is pushed right through to the bottom.
                     const float c = m > 0.75f ? -2.0f * bend * bend : 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         const float s = sin2pi (framePosition (i));
                         frame[i] = clamp (std::tanh (k * s) + c * s * s * s, -1.0f, 1.0f);
                     }
                 });
}

void WavetableGenerator::buildRecursiveFoldDistort (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // One pass at m = 0 and seven at m = 1. The outer sine keeps x within -1 to 1
                     // after each pass, whatever the gain.
                     const int passes = (int)std::trunc (6.0f * m) + 1;
                     const float g = 1.0f + 3.0f * m;
                     for (int i = 0; i < N; ++i)
                     {
                         float x = sin2pi (framePosition (i));
                         for (int k = 0; k < passes; ++k)
                             x = std::sin (x * g);
                         frame[i] = x;
                     }
                 });
}

void WavetableGenerator::buildQuantumQuantizer (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // Falls from 13 bits at m = 0 to 2.2 at m = 1, while the wobble adds up to 4
                     // bits in the last frame.
                     const float baseBits = 1.0f + 12.0f * std::pow (0.1f, m);
                     const float wobble = 4.0f * m;
                     const int period = (int)std::trunc (15.0f * m * m) + 1;
                     float held = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         const float t = framePosition (i);
                         // True for i = 0, so held is set before it is first used. The hold grows
                         // from 1 sample to 16.
                         if (i % period == 0)
                         {
                             const float bits = std::max (std::abs (sin2pi (2.0f * t)) * wobble + baseBits, 1.0f);
                             // Bits may be fractional, so q need not be whole: 2.2 bits give about
                             // 4.59 steps per unit.
                             const float q = std::exp2 (bits);
                             held = std::round (saw (t) * q) / q;
                         }
                         frame[i] = held;
                     }
                 });
}

void WavetableGenerator::buildShepardRissetSpiral (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // Eight sines an octave apart, added into the cleared frame. Raising m by 1
                     // moves each to the place of its upper neighbour, so the last frame comes
                     // close to the first, and scanning the table sounds like an endless rise.
                     for (int k = -4; k <= 3; ++k)
                     {
                         const float o = m + (float)k;
                         // A bell curve over pitch: loudest at one cycle per frame and down to
                         // about 0.005 four octaves away, so sines enter and leave almost unheard.
                         const float a = std::exp (-(o * o) / 3.0f);
                         if (!(a > 0.001f))
                             continue;
                         const float cycles = std::exp2 (o);
                         for (int i = 0; i < N; ++i)
                             frame[i] += a * sin2pi (cycles * framePosition (i));
                     }
                 });
}

void WavetableGenerator::buildPlasmaInteraction (std::vector<float>& out)
{
    // Seeded with a constant for a repeatable table and shared by the frames. One number is drawn
    // per sample, so each frame gets a different stretch of the noise.
    XorShift32 random (999u);
    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     // Falls from 0.8 to 0.05 and never reaches zero, so the division by it below
                     // is defined.
                     const float threshold = 0.8f - 0.75f * m * m;
                     const float alpha = 0.4f + 0.4f * m;
                     const float r = 1.0f + 19.0f * m;
                     float y = 0.0f;
                     for (int i = 0; i < N; ++i)
                     {
                         const float u = random.next();
                         const float t = framePosition (i);
                         const float x = 0.6f * sin2pi (t) + 0.4f * std::sin (kTwoPi * t * r + 2.0f * u);
                         const float magnitude = std::abs (x);
                         float gain = 1.2f;
                         if (magnitude < threshold)
                         {
                             // Quiet samples are pushed down by the cube of their distance to the
                             // threshold: at m = 0 a magnitude of 0.4 gets a gain of 0.125. At or
                             // above the threshold the gain jumps to 1.2, and the smoothing below
                             // softens that jump.
                             const float ratio = magnitude / threshold;
                             gain = ratio * ratio * ratio;
                         }
                         y = y + (gain * x - y) * alpha;
                         frame[i] = y;
                     }
                 });
}

void WavetableGenerator::buildHyperCombFeedback (std::vector<float>& out)
{
    std::vector<float> buffer ((size_t)N);
    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     // Each frame starts from a silent delay line, so unlike in the ring-based
                     // recipes nothing carries over.
                     std::fill (buffer.begin(), buffer.end(), 0.0f);
                     const float k = 0.6f + 0.39f * m;
                     // Shrinks from 120 samples to 2, which is also the least the next line
                     // allows.
                     int delay = (int)std::trunc (120.0f - 118.0f * m);
                     if (delay < 3)
                         delay = 2;
                     // The loop runs over the frame three times and keeps the third pass. The
                     // first two let the feedback settle, so the frame starts with the ringing
                     // already under way.
                     for (int n = 0; n < 3 * N; ++n)
                     {
                         const int j = n % N;
                         const float excitation = j <= 1024 ? 0.3f * saw (framePosition (j)) : 0.0f;
                         // The inner sum brings a negative index back into range: n = 0 and delay
                         // = 120 read entry 1928. As the delay is shorter than N, the entry read
                         // was written earlier in the same run or is still zero.
                         const float y = std::tanh (buffer[(size_t)(((n - delay) % N + N) % N)] * k + excitation);
                         buffer[(size_t)j] = y;
                         if (n >= 2 * N)
                             frame[j] = y;
                     }
                 });
}

void WavetableGenerator::buildTchebyshevMorph (std::vector<float>& out)
{
    buildFrames (out,
                 [] (int, float m, float* frame)
                 {
                     // The three weights add up to 1 at every m: at m = 0.25, w1 and wm are 0.5
                     // and wh is 0.
                     const float w1 = std::max (1.0f - 2.0f * m, 0.0f);
                     const float wm = std::max (1.0f - 2.0f * std::abs (m - 0.5f), 0.0f);
                     const float wh = std::max (2.0f * m - 1.0f, 0.0f);
                     for (int i = 0; i < N; ++i)
                     {
                         const float x = sin2pi (framePosition (i));
                         float t[9];
                         t[0] = 1.0f;
                         t[1] = x;
                         // The Chebyshev recurrence. Fed with a sine, t[n] holds the nth harmonic
                         // alone, up to sign and phase, so the weights below choose harmonics
                         // directly. The last turn, n = 7, fills t[8].
                         for (int n = 1; n < 8; ++n)
                             t[n + 1] = 2.0f * x * t[n] - t[n - 1];
                         frame[i] = w1 * t[1] + wm * (0.6f * t[3] + 0.4f * t[5]) + wh * 0.33f * (t[2] + t[4] + t[8]);
                     }
                 });
}

void WavetableGenerator::buildVoidTextureScramble (std::vector<float>& out)
{
    std::vector<float> source ((size_t)N);
    for (int i = 0; i < N; ++i)
        source[(size_t)i] = saw (framePosition (i));

    // Fixed seed, one sequence for the whole table. Frame 0 draws nothing from it, because its
    // jitter is 0.
    XorShift32 random (777u);
    std::vector<float> previous ((size_t)N);
    buildFrames (out,
                 [&] (int, float m, float* frame)
                 {
                     const int jitter = (int)std::trunc (100.0f * m);
                     if (jitter != 0)
                     {
                         for (int i = 0; i < N; ++i)
                         {
                             const int offset = (int)std::trunc ((2.0f * random.next() - 1.0f) * (float)jitter);
                             // The mask wraps on both sides: i = 0 with an offset of -5 reads
                             // sample 2043.
                             frame[i] = source[(size_t)((offset + i) & (N - 1))];
                         }
                     }
                     else
                     {
                         std::copy (source.begin(), source.end(), frame);
                     }

                     // First true at frame 13; earlier frames keep the raw scramble.
                     if (m > 0.2f)
                     {
                         const float c = 0.8f * m;
                         for (int pass = 0; pass < 3; ++pass)
                         {
                             // The copy keeps this pass reading values from before it began.
                             // Smoothing in place would mix in neighbours already changed.
                             std::copy (frame, frame + N, previous.begin());
                             for (int i = 0; i < N; ++i)
                             {
                                 // For i = 0 this is the last sample of the frame, so the
                                 // smoothing runs across the loop point. The two weights add up to
                                 // 1, which leaves the average level unchanged.
                                 const float before = previous[(size_t)((i + N - 1) % N)];
                                 frame[i] = (1.0f - c) * previous[(size_t)i] + c * before;
                             }
                         }
                     }
                 });
}
