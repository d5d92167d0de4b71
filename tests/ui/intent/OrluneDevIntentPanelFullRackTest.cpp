#include "dsp/fx/ZuzorudivEngine.h"
#include "ui/intent/IntentPanelTestFixture.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"

// A candidate asking for an effect the FX rack has no room for: the panel says plainly which
// effect could not be added, whether the preview put the sound back (a Transform) or played
// the new sound without it (a new sound from a seed whose rack was full).
namespace
{
constexpr const char* kNoRoomForReverb =
    "The FX rack is full, so the Reverb this sound asks for could not be added. Remove a module from the rack to make room.";

// The live rack with eight modules, none a Reverb.
void fillRackWithoutAReverb (MirewhelpAudioProcessor& processor)
{
    auto& rack = *processor.getZuzorudivEngine();
    for (const auto* type : {"Distortion", "EQ", "Delay", "Chorus", "Phaser", "Parallax", "Rerarera", "Dynamics"})
        ASSERT_FALSE (rack.insertModuleAtWithLane (rack.getMirrorCount(), type, -1).isEmpty()) << type;
    processor.syncZuzorudivChainTreeToEngine();
    ASSERT_EQ (rack.getMirrorCount(), 8);
}

using FullRack = OrluneDevIntentPanelGenerateTest;

TEST_F (FullRack, APreviewThatCannotAddItsEffectSaysWhichAndPutsTheSoundBack)
{
    ASSERT_NO_FATAL_FAILURE (fillRackWithoutAReverb (*processor));
    auto script = scriptedCandidates (4);
    for (auto& candidate : script.candidates)
        orlune::state::writeIntentNativeValueToState (candidate.state, "REVERB_MIX", 0.4f);
    engine->result = script;
    const auto before = liveHash();
    setPrompt ("add some hall reverb");
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);

    ASSERT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).seedMode, OrluneSeedMode::VariationOfCurrent);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), juce::String (kNoRoomForReverb) + " Your patch was restored.");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[0]);
    EXPECT_FALSE (processor->isIntentPreviewActive());
    EXPECT_EQ (liveHash(), before);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).developerFailureReason.contains (
        "Cannot materialise requested Reverb: no Zuzorudiv slot is available."));
}

TEST_F (FullRack, ANewSoundWithoutRoomForItsEffectPlaysAndSaysWhatIsMissing)
{
    ASSERT_NO_FATAL_FAILURE (fillRackWithoutAReverb (*processor));
    auto script = scriptedCandidates (4);
    for (auto& candidate : script.candidates)
        orlune::state::writeIntentNativeValueToState (candidate.state, "REVERB_MIX", 0.4f);
    script.candidates.getReference (1).state = processor->getValueTreeState().copyState(); // it asks for nothing missing
    engine->result = script;
    setPrompt ("pad with big hall reverb");
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 0);
    OrluneDevIntentPanelTestAccess::generate (*panel);

    EXPECT_TRUE (processor->soundState().intentPreview().fullPresetPreviewActive);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel),
               juce::String ("Preview 1: Safe Core - not Current. ") + kNoRoomForReverb);
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 1);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Preview 2: Richer Body - not Current");
}
} // namespace
