#include "dsp/voice/VoiceRig.h"
#include "keyseal/Document.h"
#include "keyseal/TargetRegistry.h"

#include <gtest/gtest.h>

using ORLUNE::Envelopes::OrluneMseg;
using orlune::test::peakOf;
using orlune::test::VoiceRig;

namespace
{
std::shared_ptr<const ORLUNE::Envelopes::PointBuffer> envelopeShape()
{
    return ORLUNE::Envelopes::PointBuffer::prepare (
        {{0.0, 0.0, 0.0f}, {0.01, 1.0, 0.0f}, {0.2, 0.7, 0.0f}},
        {ORLUNE::Envelopes::SegmentShape::Linear, ORLUNE::Envelopes::SegmentShape::Linear});
}

// Analogue oscillators, an amplitude MSEG shape at hand and the amp MSEG in an LFO play
// mode, which would never end a note on its own.
void setUpLfoModeAmp (VoiceRig& rig, float ampModeSwitch)
{
    rig.set ("OSC1_ENGINE_TYPE", 0.0f);
    rig.set ("OSC2_ENGINE_TYPE", 0.0f);
    rig.set ("AMP_MODE_SWITCH", ampModeSwitch);
    rig.set ("AMP_MSEG_PLAY_MODE", 1.0f);
    rig.msegSets[0] = envelopeShape();
    rig.render (16);
}

juce::MidiBuffer noteOff (int note)
{
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    return m;
}
} // namespace

// A note whose amplitude envelope is an MSEG ends on note-off even while the amp MSEG play
// mode is an LFO mode: when a per-note lock chose the MSEG, and when the mode switch moves to
// DAHDSR during the held note.
TEST (SynthVoiceEnvelopes, AmplitudeMsegNotesEndOnNoteOff)
{
    // The note's lock selects the MSEG while the parameter says DAHDSR.
    juce::ValueTree sound ("PARAMS_V2");
    const auto modeSwitch = ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("AMP_MODE_SWITCH")->id;
    ASSERT_TRUE (ORLUNE::KeySeal::Document::setDiscreteLock (sound, 60, modeSwitch, 1, nullptr));
    auto runtime = std::make_unique<ORLUNE::KeySeal::Runtime>();
    ASSERT_TRUE (ORLUNE::KeySeal::Document::compile (sound, *runtime, nullptr));
    runtime->revision = 1;

    for (const bool byLock : {true, false})
    {
        SCOPED_TRACE (byLock ? "selected by a lock" : "switch changed during the note");
        VoiceRig rig;
        setUpLfoModeAmp (rig, byLock ? 0.0f : 1.0f);
        if (byLock)
            rig.runtime = runtime.get();

        rig.render (4800, VoiceRig::noteOn (60));
        auto* voice = rig.activeVoice();
        ASSERT_NE (voice, nullptr);
        ASSERT_TRUE (voice->usesMseg (0));
        EXPECT_EQ (voice->getMseg (0).getPlayMode(), OrluneMseg::Envelope);
        if (!byLock)
            rig.set ("AMP_MODE_SWITCH", 0.0f);

        rig.render (4800);
        rig.render (1, noteOff (60));
        const auto tail = rig.render (9600);
        EXPECT_EQ (rig.activeVoiceCount(), 0);
        EXPECT_EQ (peakOf (tail, 7200), 0.0f);
    }
}

// An amplitude MSEG is used only when it holds a shape of at least two points; otherwise the
// DAHDSR plays the note. A processor shape with no points gives the flat default shape.
TEST (SynthVoiceEnvelopes, AmplitudeMsegNeedsAShape)
{
    VoiceRig withoutShape;
    withoutShape.set ("OSC1_ENGINE_TYPE", 0.0f);
    withoutShape.set ("AMP_MODE_SWITCH", 1.0f);
    const auto audible = withoutShape.render (4800, VoiceRig::noteOn (60));
    ASSERT_NE (withoutShape.activeVoice(), nullptr);
    EXPECT_FALSE (withoutShape.activeVoice()->usesMseg (0));
    EXPECT_GT (peakOf (audible), 0.05f);

    VoiceRig emptyShape;
    emptyShape.set ("OSC1_ENGINE_TYPE", 0.0f);
    emptyShape.set ("AMP_MODE_SWITCH", 1.0f);
    emptyShape.msegSets[0] = std::make_shared<ORLUNE::Envelopes::PointBuffer>();
    emptyShape.render (16);
    const auto silent = emptyShape.render (4800, VoiceRig::noteOn (60));
    ASSERT_NE (emptyShape.activeVoice(), nullptr);
    EXPECT_TRUE (emptyShape.activeVoice()->usesMseg (0));
    EXPECT_EQ (peakOf (silent), 0.0f);
}

// Envelope times, sustain and curve from the parameters, their locks and their modulation,
// each limited to its range.
TEST (SynthVoiceEnvelopes, DahdsrCoefficientsFromParametersAndModulation)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
        float attack, sustain, curve;
    };
    const Case cases[] = {
        {"attack 0 is the shortest attack", {{"ATTACK", 0.0f}}, 0.0005f, 1.0f, 0.0f},
        {"a full route adds 2 s of attack",
         {{"ATTACK", 1.0f}, {"MOD1_DST", 85.0f}, {"MOD1_DEPTH", 1.0f}},
         3.0f,
         1.0f,
         0.0f},
        {"attack is limited to 4 s", {{"ATTACK", 3.0f}, {"MOD1_DST", 85.0f}, {"MOD1_DEPTH", 1.0f}}, 4.0f, 1.0f, 0.0f},
        {"sustain travels up", {{"SUSTAIN", 0.5f}, {"MOD1_DST", 88.0f}, {"MOD1_DEPTH", 1.0f}}, 0.005f, 1.0f, 0.0f},
        {"sustain travels down", {{"SUSTAIN", 0.5f}, {"MOD1_DST", 88.0f}, {"MOD1_DEPTH", -0.5f}}, 0.005f, 0.25f, 0.0f},
        {"curve is limited to 1", {{"AMP_CURVE", 0.8f}, {"MOD1_DST", 90.0f}, {"MOD1_DEPTH", 0.5f}}, 0.005f, 1.0f, 1.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig;
        rig.set ("OSC1_ENGINE_TYPE", 0.0f);
        rig.set ("AMP_MODE_SWITCH", 0.0f);
        rig.set ("MOD1_SRC", 25.0f); // mod wheel, fully up at the note start
        rig.modWheelValue = 1.0f;
        for (const auto& [id, value] : c.settings)
            rig.set (id, value);
        rig.render (16, VoiceRig::noteOn (60));
        ASSERT_NE (rig.activeVoice(), nullptr);
        const auto& coefficients = rig.activeVoice()->getDahdrs (0).getCoefficients();
        EXPECT_NEAR (coefficients.attackSec, c.attack, 1.0e-6f);
        EXPECT_NEAR (coefficients.sustain, c.sustain, 1.0e-6f);
        EXPECT_NEAR (coefficients.curve, c.curve, 1.0e-6f);
    }
}
