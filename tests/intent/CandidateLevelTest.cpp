#include "intent/PanelGenerationRig.h"

#include <cstdio>

// How loud the candidates of a Create play, every candidate of the set previewed: none over
// full scale, none far over the level the factory library plays at, none far over its siblings.
namespace
{
using namespace orlune;
using test::Heard;
using test::PanelGenerationRig;

using CandidateLevelTest = PanelGenerationRig;
ORLUNE_FROM_EVERY_APP_START (CandidateLevelTest);

// The loudest 50 ms of the render (mean square of both channels), dBFS: the level a listener
// hears, as the factory library's levelling measures it.
double loudestDb (const Heard& h)
{
    constexpr size_t steps = 10; // 5 ms each
    double loudest = 0.0;
    for (size_t i = 0; i + steps <= h.envelope.size(); ++i)
    {
        double sum = 0.0;
        for (size_t j = i; j < i + steps; ++j)
            sum += h.envelope[j] * h.envelope[j];
        loudest = std::max (loudest, sum / (double)steps);
    }
    return test::decibels (loudest);
}

double samplePeakDb (const Heard& h)
{
    return 20.0 * std::log10 (std::max ((double)h.audio.getMagnitude (0, h.audio.getNumSamples()), 1.0e-15));
}

// Prompts musicians type across the families, FM-bright sounds among them (whose driven filter
// stages once played tens of dB over full scale).
constexpr const char* kPrompts[] = {
    "glassy bell with long tail", "warm pad with big hall reverb", "short plucky synth", "fm bass",
    "supersaw lead", "acid bass", "tubular bells", "fm piano", "dark drone", "metallic pluck", "bell keys",
    "laser lead", "hard lead", "reese bass", "sub bass", "glass pad", "shimmer pad", "choir pad", "string pad",
    "brass stab", "organ", "electric piano", "flute", "vibraphone", "glockenspiel", "riser", "impact",
    "granular cloud", "noise sweep", "psy bass", "growl bass", "trance arp", "dub stab", "crystal texture",
    "wooden pluck", "kalimba", "distorted guitar", "sync lead", "fm lead", "ambient wash", "metallic fm lead",
    "icy bell pad", "bright fm keys with drive"};

// A candidate that plays random parts (noise, random modulation, drifting unison) peaks
// differently on every note, its sample peak by up to 3 dB from take to take: each candidate
// is judged by the loudest of kTakes takes, as a listener who plays it a few times hears it.
// Each take draws every random part from its own seed: a voice's noise is otherwise seeded by
// the clock when the processor is made, and the verdict would be one process's luck.
const int kTakes = orlune::test::roundsForBuild (5, 2);

// The factory library plays one held note with its loudest 50 ms near -21.5 dBFS; a candidate
// may be louder than that (A3 at velocity 100, driven sounds), but not by more than this.
constexpr double kLoudestCeilingDb = -8.0;
constexpr double kSamplePeakCeilingDb = -3.0;
constexpr double kOverSiblingsDb = 10.0;

// The loudest 50 ms and sample peak of a candidate's takes, each the highest of them, and how
// far its takes' sample peaks spread.
struct Takes
{
    int count = 0;
    double loudest = -300.0, peak = -300.0, quietestPeak = 300.0;

    void add (const Heard& take)
    {
        ++count;
        loudest = std::max (loudest, loudestDb (take));
        peak = std::max (peak, samplePeakDb (take));
        quietestPeak = std::min (quietestPeak, samplePeakDb (take));
    }
    juce::String describe() const
    {
        return " (the loudest of " + juce::String (count) + " takes, their peaks " + juce::String (peak - quietestPeak, 2)
               + " dB apart)";
    }
};

TEST_P (CandidateLevelTest, NoCandidatePlaysOverFullScaleOrFarOverItsSiblings)
{
    std::vector<double> all;
    for (const auto* prompt : kPrompts)
    {
        const auto result = generate (prompt, false);
        ASSERT_EQ (result.candidates.size(), 4) << prompt << ": " << result.userMessage;
        std::vector<double> loudest, peaks;
        std::vector<Takes> takes;
        for (const auto& candidate : result.candidates)
        {
            ASSERT_TRUE (preview (candidate, false));
            Takes heard;
            while (heard.count < kTakes)
            {
                const auto seed = 179 + heard.count;
                processor().reseedRandomSources (seed);
                heard.add (test::listen (processor(), 1, seed));
            }
            loudest.push_back (heard.loudest);
            peaks.push_back (heard.peak);
            takes.push_back (heard);
        }
        backToStart();

        auto sorted = loudest;
        std::sort (sorted.begin(), sorted.end());
        const auto siblings = 0.5 * (sorted[1] + sorted[2]);
        juce::String lines;
        for (size_t slot = 0; slot < loudest.size(); ++slot)
        {
            lines << "\n  candidate " << (int)slot + 1 << ": loudest 50 ms " << juce::String (loudest[slot], 1)
                  << " dBFS, sample peak " << juce::String (peaks[slot], 2) << " dBFS" << takes[slot].describe();
            EXPECT_LE (peaks[slot], kSamplePeakCeilingDb) << prompt << ", candidate " << slot + 1;
            EXPECT_LE (loudest[slot], kLoudestCeilingDb) << prompt << ", candidate " << slot + 1;
            EXPECT_LE (loudest[slot] - siblings, kOverSiblingsDb)
                << prompt << ", candidate " << slot + 1 << " over the median of its set";
            all.push_back (loudest[slot]);
        }
        printWhenAsked (prompt, lines);
    }
    std::sort (all.begin(), all.end());
    if (std::getenv ("ORLUNE_EAR_TEST_PRINT") != nullptr)
        std::printf ("loudest 50 ms of %d candidates: min %.1f, 10 %% %.1f, median %.1f, 90 %% %.1f, max %.1f dBFS\n",
                     (int)all.size(), all.front(), all[all.size() / 10], all[all.size() / 2], all[all.size() * 9 / 10],
                     all.back());
}
} // namespace
