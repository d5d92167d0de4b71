#include "dsp/fx/ZuzorudivEngine.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/intent/IntentPanelTestFixture.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

// A candidate asking for an effect the FX rack has no room for: the panel's status line says
// plainly which effect could not be added, within the line's 72 letters, whether the preview
// put the sound back (a Transform) or played the new sound without it (a new sound from a seed
// whose rack was full); the details say how to make room.
namespace
{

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
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel),
               "The FX rack is full: no room for the Reverb. Your patch was restored.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsText (*panel).contains (
        "The FX rack is full: no room for the Reverb. Remove a module from the rack to make room."));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[0]);
    EXPECT_FALSE (processor->isIntentPreviewActive());
    EXPECT_EQ (liveHash(), before);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::viewModel (*panel).state.statusMessage,
               OrluneDevIntentPanelTestAccess::statusText (*panel)) << "shown whole";
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).developerFailureReason.contains (
        "Cannot materialise requested Reverb: no Zuzorudiv slot is available."));

    // As the user reads it, in the default dark theme and the light one.
    for (const auto& [row, file] : {std::pair{(size_t) 0, "prompt-panel-full-rack.png"}, std::pair{(size_t) 8, "prompt-panel-full-rack-light.png"}})
    {
        CustomLookAndFeel look;
        look.loadTheme (registry()[row]);
        panel->setLookAndFeel (&look);
        orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*panel), file);
        panel->setLookAndFeel (nullptr);
    }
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
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Preview 1 plays without its Reverb: the FX rack is full.");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::viewModel (*panel).state.statusMessage,
               OrluneDevIntentPanelTestAccess::statusText (*panel)) << "shown whole";
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 1);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Preview 2: Richer Body - not Current");
}
} // namespace
