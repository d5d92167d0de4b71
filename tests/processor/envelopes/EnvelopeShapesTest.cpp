/*
 * Feeds shape text to a whole processor and checks what the voices get from it. Text goes in
 * through updateMsegDataFromString, a write to a state property, a host restore, an undo or the
 * init preset; the result is read back as the published point set and as the step grid in the
 * synth's voices. The reads follow the writes without waiting, so publishing has to be finished
 * when the writing call returns. The last test instead renders on a second thread while shapes are
 * being replaced, and counts the heap calls made there.
 */
#include <gtest/gtest.h>

#include "core/MsegUtils.h"
#include "dsp/voice/SynthVoice.h"
#include "presets/PresetManager.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/state/StateTestSupport.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

using namespace orlune::test;
using ORLUNE::Envelopes::SegmentShape;

namespace
{
struct PointLevel
{
    double t, l;
};

// The point set envelope `index` publishes to the voices, as (time, level) and codes.
std::vector<PointLevel> publishedPoints (MirewhelpAudioProcessor& processor, int index)
{
    // With no set published the result is an empty vector, so a caller fails on its size check
    // instead of dereferencing null.
    std::vector<PointLevel> points;
    if (const auto set = processor.envelopeShapes().pointSets().get (index))
        for (const auto& p : set->points)
            points.push_back ({p.t, p.l});
    return points;
}

std::vector<int> publishedCodes (MirewhelpAudioProcessor& processor, int index)
{
    std::vector<int> codes;
    if (const auto set = processor.envelopeShapes().pointSets().get (index))
        for (const auto code : set->shapes)
            codes.push_back ((int)code);
    return codes;
}

// The step grid every voice holds for envelope `index`; fails the test when voices differ.
std::pair<bool, int> voicesStepGrid (MirewhelpAudioProcessor& processor, int index)
{
    // Starts as {false, 0}. A synth without voices would return this unchanged and still fail the
    // tests, because they expect a grid that is off to read {false, 1}.
    std::pair<bool, int> grid;
    for (int v = 0; v < processor.getSynth().getNumVoices(); ++v)
    {
        // The cast to a reference throws std::bad_cast for a voice of another type, so such a
        // voice cannot pass unnoticed.
        const auto& mseg = dynamic_cast<SynthVoice&> (*processor.getSynth().getVoice (v)).getMseg (index);
        const std::pair<bool, int> voiceGrid{mseg.isStepGridEnabled(), mseg.getStepGridSteps()};
        if (v == 0)
            grid = voiceGrid;
        EXPECT_EQ (voiceGrid, grid) << "voice " << v;
    }
    return grid;
}

void expectPoints (const std::vector<PointLevel>& actual, std::initializer_list<PointLevel> expected,
                   const std::string& context)
{
    // ASSERT_EQ leaves only this helper, which has to return void for it; the calling test runs
    // on. The size check comes first because actual[i] below is not bounds-checked.
    ASSERT_EQ (actual.size(), expected.size()) << context;
    size_t i = 0;
    for (const auto& e : expected)
    {
        EXPECT_DOUBLE_EQ (actual[i].t, e.t) << context << ", point " << i;
        EXPECT_DOUBLE_EQ (actual[i].l, e.l) << context << ", point " << i;
        ++i;
    }
}

// A shape of points at `times` (level = time), with `codes`, and optional step-grid keys.
juce::String shapeJson (std::initializer_list<double> times, std::initializer_list<int> codes,
                        juce::String extraMembers = {})
{
    juce::StringArray points;
    for (const auto t : times)
        points.add ("{\"t\":" + juce::String (t) + ",\"l\":" + juce::String (t) + ",\"c\":0}");
    juce::StringArray codeTexts;
    for (const auto c : codes)
        codeTexts.add (juce::String (c));
    // extraMembers is pasted in as raw JSON, so it must be whole members without a leading comma.
    // The codes are written as given, even when their number does not fit: n points have n - 1
    // segments, and some tests break that on purpose.
    return "{\"points\":[" + points.joinIntoString (",") + "],\"segments\":[" + codeTexts.joinIntoString (",") + "]"
           + (extraMembers.isEmpty() ? "" : "," + extraMembers) + "}";
}

// Two equal steps with code 16 would be recognised as a 2-step grid even without the keys, so
// reading back 8 shows that the declared count wins.
const juce::String kStepGridShape = shapeJson ({0.0, 0.5, 1.0}, {16, 16}, "\"stepGridEnabled\":true,\"stepGridSteps\":8");
} // namespace

TEST (MsegShapeState, TextWithoutTwoUsablePointsPlaysTheFallbackWithTheGridOff)
{
    MirewhelpAudioProcessor processor;
    for (const juce::String& text : {juce::String(), juce::String ("null"), juce::String ("42"),
                                     juce::String ("\"points\""), juce::String ("{not json"),
                                     shapeJson ({0.3}, {}), juce::String ("[{\"t\":0.1}]"),
                                     juce::String ("{\"points\":[1,2,3]}")})
    {
        // Put back in each round, so that the {false, 1} checked below comes from this text and is
        // not left over from the text before it.
        processor.updateMsegDataFromString (0, kStepGridShape);
        ASSERT_EQ (voicesStepGrid (processor, 0), std::make_pair (true, 8));

        processor.updateMsegDataFromString (0, text);
        const auto context = "text " + text.toStdString();
        // The fallback has four points, while the default after construction has three. Other
        // tests rely on that difference to tell which of the two is playing.
        expectPoints (publishedPoints (processor, 0), {{0.0, 0.0}, {0.001, 1.0}, {0.25, 1.0}, {0.5, 1.0}}, context);
        EXPECT_EQ (publishedCodes (processor, 0), std::vector<int> ({1, 1, 1})) << context;
        EXPECT_EQ (voicesStepGrid (processor, 0), std::make_pair (false, 1)) << context;
    }

    // Envelopes outside 0..3 do not exist: nothing a voice sees changes.
    const auto before = processor.envelopeShapes().pointSets().get (0);
    // These are the first indices outside the range on either side. The shape would switch on an
    // 8-step grid, so a write that landed on envelope 0 would show in the checks below.
    for (const int index : {-1, 4})
        processor.updateMsegDataFromString (index, kStepGridShape);
    EXPECT_EQ (processor.envelopeShapes().pointSets().get (0), before);
    EXPECT_EQ (voicesStepGrid (processor, 0), std::make_pair (false, 1));
}

TEST (MsegShapeState, ASegmentListOfTheWrongLengthPlaysAllZeros)
{
    MirewhelpAudioProcessor processor;
    struct Case
    {
        juce::String json;
        std::vector<int> codes;
    };
    // In the first case five points make four segments but only three codes are given: the result
    // is four zeros, not 1, 2, 3 and a filler. The last case has two codes for two segments, and
    // they pass through unchanged.
    const Case cases[] = {
        {shapeJson ({0.0, 0.1, 0.2, 0.3, 0.4}, {1, 2, 3}), {0, 0, 0, 0}},
        {shapeJson ({0.0, 0.1}, {}), {0}},
        {"[{\"t\":0,\"l\":0},{\"t\":0.2,\"l\":1},{\"t\":0.4}]", {0, 0}}, // a bare array has no codes
        {shapeJson ({0.0, 0.1, 0.2}, {7, 13}), {7, 13}},
    };
    for (const auto& c : cases)
    {
        processor.updateMsegDataFromString (1, c.json);
        EXPECT_EQ (publishedCodes (processor, 1), c.codes) << c.json;
    }

    // Points keep their values and play in time order; getMsegPointsAsJson writes them back
    // as stored.
    processor.updateMsegDataFromString (2, R"({"points":[{"t":0.5,"l":0.2,"c":0.25},{"t":0.0,"l":3.0}],"segments":[9]})");
    // The level 3.0 is published as it is, so levels are not limited to 0..1.
    expectPoints (publishedPoints (processor, 2), {{0.0, 3.0}, {0.5, 0.2}}, "unsorted");
    const auto written = juce::JSON::parse (processor.getMsegPointsAsJson (2));
    // The point at 0.5 is still first here, so sorting by time touches the published set and not
    // the stored text.
    EXPECT_DOUBLE_EQ ((double)written["points"][0]["t"], 0.5);
    EXPECT_DOUBLE_EQ ((double)written["points"][0]["c"], 0.25);
    EXPECT_EQ ((int)written["segments"][0], 9);
}

TEST (MsegShapeState, APairPlaysTheSideOfTheEnvelopesPlayMode)
{
    MirewhelpAudioProcessor processor;
    // The two sides differ in their number of points, three against four, so the size alone tells
    // which side is playing.
    const auto env = shapeJson ({0.0, 0.2, 0.4}, {1, 1});
    const auto lfo = shapeJson ({0.0, 0.3, 0.6, 0.9}, {2, 2, 2});
    auto& state = processor.getValueTreeState().state;
    // Reads the published set anew on each call, because a write to the property or the play mode
    // may have replaced it.
    const auto sideSize = [&] { return publishedPoints (processor, 3).size(); };

    state.setProperty ("MOD2_MSEG_JSON", ORLUNE::MsegUtils::pack (env, lfo), nullptr);
    EXPECT_EQ (sideSize(), 3u) << "Envelope";
    for (const float mode : {1.0f, 2.0f})
    {
        // No shape text is written in this loop: the change of play mode alone has to publish the
        // other side.
        setRaw (processor, "MOD2_MSEG_PLAY_MODE", mode);
        EXPECT_EQ (sideSize(), 4u) << "play mode " << mode;
    }

    // A side that is an empty object, or null, plays the other side.
    state.setProperty ("MOD2_MSEG_JSON", R"({"env":)" + env + R"(,"lfo":{}})", nullptr);
    // The play mode is still 2 from the loop above, which asks for the LFO side; its empty object
    // gives way to the three envelope points.
    EXPECT_EQ (sideSize(), 3u);
    setRaw (processor, "MOD2_MSEG_PLAY_MODE", 0.0f);
    state.setProperty ("MOD2_MSEG_JSON", R"({"env":null,"lfo":)" + lfo + "}", nullptr);
    EXPECT_EQ (sideSize(), 4u);

    // Each side carries its own step grid.
    state.setProperty ("MOD2_MSEG_JSON", ORLUNE::MsegUtils::pack (kStepGridShape, env), nullptr);
    // The play mode is back at 0, so the envelope side with its declared grid plays. The side
    // packed second has code 1 and no grid keys, which gives {false, 1} once the mode changes.
    EXPECT_EQ (voicesStepGrid (processor, 3), std::make_pair (true, 8));
    setRaw (processor, "MOD2_MSEG_PLAY_MODE", 1.0f);
    EXPECT_EQ (voicesStepGrid (processor, 3), std::make_pair (false, 1));
}

TEST (MsegShapeState, StepGridIsDeclaredOrRecognisedFromEqualSteps)
{
    MirewhelpAudioProcessor processor;
    struct Case
    {
        juce::String json;
        bool enabled;
        int steps;
    };
    // One segment with code 1 is not recognised as a grid by itself, so the result in these cases
    // can only come from the declared keys.
    const auto declared = [] (const char* steps)
    { return shapeJson ({0.0, 1.0}, {1}, juce::String ("\"stepGridEnabled\":true,\"stepGridSteps\":") + steps); };
    // Declared counts are held to 1..128; 1e300 does not fit an int, so it has to be limited
    // before it is converted. A declared "false" does not stop recognition. That needs code 16
    // throughout and nearly equal intervals: 0.25, 0.27, 0.25, 0.25 is refused because 0.02 / 0.25
    // is 8 %, while 0.26 in that place is 4 % off and passes as four steps.
    const Case cases[] = {
        {declared ("0"), true, 1},
        {declared ("12"), true, 12},
        {declared ("500"), true, 128},
        {declared ("1e300"), true, 128},
        {shapeJson ({0.0, 0.25, 0.5}, {16, 16}, "\"stepGridEnabled\":false"), true, 2},
        {shapeJson ({0.0, 0.25, 0.5, 0.75, 1.0}, {16, 16, 16, 16}), true, 4},
        {shapeJson ({0.0, 0.25, 0.52, 0.77, 1.02}, {16, 16, 16, 16}), false, 1}, // one interval 8 % off
        {shapeJson ({0.0, 0.25, 0.51, 0.76, 1.01}, {16, 16, 16, 16}), true, 4},  // 4 % off
        {shapeJson ({0.0, 0.25, 0.5, 0.75, 1.0}, {16, 16, 1, 16}), false, 1},
        {shapeJson ({0.0, 0.25, 0.5}, {16}), false, 1},
        {shapeJson ({0.5, 0.5, 1.0}, {16, 16}), false, 1}, // no width
    };
    for (const auto& c : cases)
    {
        processor.updateMsegDataFromString (0, c.json);
        EXPECT_EQ (voicesStepGrid (processor, 0), std::make_pair (c.enabled, c.steps)) << c.json;
    }
}

TEST (MsegShapeState, AfterConstructionEveryEnvelopeHoldsTheEnvelopeDefault)
{
    MirewhelpAudioProcessor processor;
    for (int index = 0; index < orlune::envelopes::kNumMsegEnvelopes; ++index)
    {
        // The names stand in the order of the envelope indices, and that order is what ties a
        // property to the point set checked below.
        const auto property = juce::StringArray ({"AMP", "FILTER", "MOD1", "MOD2"})[index] + "_MSEG_JSON";
        const auto parsed = juce::JSON::parse (processor.getValueTreeState().state[juce::Identifier (property)].toString());
        auto* object = parsed.getDynamicObject();
        ASSERT_NE (object, nullptr) << property;

        const auto& members = object->getProperties();
        // Exactly two members means that the default carries no step-grid keys. Checking them by
        // position works because a juce::NamedValueSet keeps the order in which members were
        // added.
        ASSERT_EQ (members.size(), 2) << property;
        EXPECT_EQ (members.getName (0).toString(), "points");
        EXPECT_EQ (members.getName (1).toString(), "segments");

        const double expected[][3] = {{0.0, 0.0, 0.0}, {0.001, 1.0, 0.0}, {0.5, 1.0, 0.0}};
        const auto* points = parsed["points"].getArray();
        ASSERT_NE (points, nullptr);
        ASSERT_EQ (points->size(), 3) << property;
        for (int i = 0; i < 3; ++i)
        {
            const auto& point = points->getReference (i);
            // Three properties are t, l and c, so a further key in a default point would fail
            // here.
            EXPECT_EQ (point.getDynamicObject()->getProperties().size(), 3);
            EXPECT_DOUBLE_EQ ((double)point["t"], expected[i][0]) << property;
            EXPECT_DOUBLE_EQ ((double)point["l"], expected[i][1]) << property;
            EXPECT_DOUBLE_EQ ((double)point["c"], expected[i][2]) << property;
        }
        // The comparison is on text, so it depends on JUCE's one-line form with a space after the
        // comma.
        EXPECT_EQ (juce::JSON::toString (parsed["segments"], true), "[1, 1]") << property;

        expectPoints (publishedPoints (processor, index), {{0.0, 0.0}, {0.001, 1.0}, {0.5, 1.0}}, property.toStdString());
        EXPECT_EQ (voicesStepGrid (processor, index), std::make_pair (false, 1));
    }

    // Any index but 1..3 reads the amplitude envelope.
    processor.updateMsegDataFromString (0, shapeJson ({0.0, 0.7}, {1}));
    // Envelope 0 was changed just before this. While all four held the same default, these
    // comparisons would pass whichever envelope was read, and the last check could not hold.
    for (const int index : {-3, 7})
        EXPECT_EQ (processor.getMsegPointsAsJson (index), processor.getMsegPointsAsJson (0));
    EXPECT_NE (processor.getMsegPointsAsJson (1), processor.getMsegPointsAsJson (0));
}

TEST (MsegShapeState, RestoresUndoAndTheInitPatchRepublishEveryEnvelope)
{
    MirewhelpAudioProcessor processor;
    const auto shape = shapeJson ({0.0, 0.1, 0.2, 0.3, 0.4}, {16, 16, 16, 16});

    auto state = processor.createCanonicalFullSoundState();
    // Only the first side is filled. The shape has no grid keys, so the four steps expected after
    // the restore come from recognition: four intervals of 0.1 with code 16.
    state.setProperty ("FILTER_MSEG_JSON", ORLUNE::MsegUtils::pack (shape, {}), nullptr);
    state.removeProperty ("MOD1_MSEG_JSON", nullptr);
    hostRestore (processor, toBlob (state));
    EXPECT_EQ (publishedPoints (processor, 1).size(), 5u);
    EXPECT_EQ (voicesStepGrid (processor, 1), std::make_pair (true, 4));
    EXPECT_EQ (publishedPoints (processor, 2).size(), 4u) << "a missing property plays the fallback";

    // An envelope edit is one undo step; undo brings the restored shape back.
    ASSERT_TRUE (waitForStateLoadClear (processor));
    // The property write has to lie between begin and end to be recorded as a step that undo can
    // take back.
    processor.beginNonParameterUndoTransaction ("Filter MSEG Edit");
    processor.getValueTreeState().state.setProperty ("FILTER_MSEG_JSON", shapeJson ({0.0, 1.0}, {1}), nullptr);
    processor.endNonParameterUndoTransaction();
    EXPECT_EQ (publishedPoints (processor, 1).size(), 2u);
    processor.soundState().undoHistory().undo();
    EXPECT_EQ (publishedPoints (processor, 1).size(), 5u);

    ASSERT_TRUE (waitForStateLoadClear (processor));
    processor.getPresetManager().loadInitPreset();
    // Three codes belong to the fallback's four points; the default after construction has only
    // two codes, so the init patch is told apart from a fresh processor.
    for (int index = 0; index < orlune::envelopes::kNumMsegEnvelopes; ++index)
        EXPECT_EQ (publishedCodes (processor, index), std::vector<int> ({1, 1, 1})) << index;
}

// While 16 voices play all four envelopes as shapes, the message thread republishes the
// shapes at 60 Hz: the audio thread neither allocates nor frees, and no set it held is
// freed under it.
TEST (MsegShapeState, RepublishingWhileVoicesPlayAllocatesNothingOnTheAudioThread)
{
    MirewhelpAudioProcessor processor;
    for (const auto* id : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
        setRaw (processor, id, 1.0f);
    useAnalogueEngines (processor);
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer notes;
    for (int v = 0; v < 16; ++v)
        notes.addEvent (juce::MidiMessage::noteOn (1, 40 + v, (juce::uint8)100), 0);
    // Warm-up before anything is counted: the note-ons are played in the first block and then
    // cleared, so they are not sent again, and work done at note start stays out of the count.
    for (int i = 0; i < 8; ++i)
    {
        processor.processBlock (buffer, notes);
        notes.clear();
    }

    std::atomic<bool> stop{false};
    std::atomic<size_t> heapCalls{0};
    std::atomic<int> blocks{0};
    std::atomic<float> level{0.0f};
    std::thread audio (
        [&]
        {
            // Both buffers are built before the counter starts, so their own allocations are not
            // charged to processBlock.
            juce::AudioBuffer<float> block (2, 256);
            juce::MidiBuffer none;
            const ScopedAllocationCount counted;
            while (!stop.load())
            {
                processor.processBlock (block, none);
                ++blocks;
            }
            // Read once, after the last block; the main thread may use it only after join.
            heapCalls = counted.count();
            level = block.getMagnitude (0, 256);
        });

    // The shapes differ in point count and in grid, four points without one against five points
    // with one, so a swap changes both under the playing voices.
    const juce::String shapes[] = {shapeJson ({0.0, 0.01, 0.2, 0.4}, {1, 2, 3}),
                                   shapeJson ({0.0, 0.05, 0.1, 0.15, 0.2}, {16, 16, 16, 16})};
    // At least 40 frames of edits, and on until the audio thread has rendered some blocks
    // among them, however slowly a loaded machine schedules it.
    for (int frame = 0; frame < 40 || (blocks.load() <= 10 && frame < 4000); ++frame)
    {
        // With (frame + index) % 2 neighbouring envelopes hold different shapes, and each envelope
        // changes shape on every frame: envelope 0 takes shape 0, then 1, then 0.
        for (int index = 0; index < orlune::envelopes::kNumMsegEnvelopes; ++index)
            processor.updateMsegDataFromString (index, shapes[(frame + index) % 2]);
        juce::Thread::sleep (16);
    }
    stop = true;
    // The join comes before the checks and before releaseResources, so no block is still being
    // rendered when the processor is released.
    audio.join();

    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (heapCalls.load(), 0u) << "allocations and releases";
    EXPECT_GT (level.load(), 0.0f) << "the voices play";
    processor.releaseResources();
}
