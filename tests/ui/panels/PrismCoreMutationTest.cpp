#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"
#include "ui/panels/PrismCoreFixture.h"
#include "ui/support/UiTestSupport.h"

#include "processor/mutation/MutationSeeds.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/mutation/RebakeSignature.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/PrismAuditionPreview.h"
#include "ui/panels/PrismCoreComponent.h"
#include "ui/panels/PrismCoreGeometry.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

#include <functional>
#include <vector>

// The Prism core's actions on the suite's processor. Deferred calls are collected and run by
// hand, so no test waits for a delay to pass; the editor's own two cores get none.
class PrismCoreMutationTest : public PrismCoreFixture
{
protected:
    using Aspect = PrismCoreComponent::Aspect;

    struct Deferred
    {
        int delayMs;
        std::function<void()> call;
    };

    void SetUp() override
    {
        PrismCoreFixture::SetUp();
        for (auto* child : editor->getChildren())
            silenceEditorCores (*child);
        for (const char* id : {"OSC1_PRISM_UI_JSON", "OSC1_AUTO_MUTATE_ENABLED", "OSC1_IS_MUTATED",
                               "OSC1_MUTATE_SRC_TABLE", "OSC1_MUTATE_SEED", "OSC1_FORGE_MUTATE_SEED", "OSC1_DNAFLUX_SEED"})
            uiState().removeProperty (id, nullptr);
        for (const char* id : {"OSC1_DNAFLUX_ENABLE", "OSC1_DNAFLUX_MODE", "OSC1_DNAFLUX_AMOUNT", "OSC1_MUTATE_MODE",
                               "OSC1_WARP_MODE", "OSC1_MUTATE_AMOUNT", "OSC1_MUTATE_SMF_DENSITY",
                               "OSC1_MUTATE_SMF_DECAY", "OSC1_MUTATE_SMF_GAIN", "osc1_forge_mode", "OSC1_WT_TABLE"})
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());

        // One block draws the oscillators' display waveforms the audition starts from.
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
    }

    // The editor's cores follow the same parameters: they neither re-mutate nor write the view
    // state the test's core listens to.
    static void silenceEditorCores (juce::Component& c)
    {
        if (auto* core = dynamic_cast<PrismCoreComponent*> (&c))
        {
            core->deferredCall = [] (int, std::function<void()>) {};
            core->persistencePending = true;
        }
        for (auto* child : c.getChildren())
            silenceEditorCores (*child);
    }

    std::unique_ptr<PrismCoreComponent> makeCore()
    {
        auto core = PrismCoreFixture::makeCore();
        core->deferredCall = [this] (int delayMs, std::function<void()> call) {
            deferred.push_back ({delayMs, std::move (call)});
        };
        return core;
    }

    // Runs the collected calls in order (as their one-shot timers would fire), and those they
    // ask for, until none is left; returns their delays.
    std::vector<int> runDeferred()
    {
        std::vector<int> delays;
        while (!deferred.empty())
        {
            auto calls = std::exchange (deferred, {});
            for (auto& d : calls)
            {
                delays.push_back (d.delayMs);
                d.call();
            }
        }
        return delays;
    }

    static const void* mutatedTable() { return processor->wavetableMutation().getMutatedWavetableForOsc (1).get(); }
    static juce::int64 storedSeed() { return ORLUNE::seedFromVar (uiState()["OSC1_MUTATE_SEED"]); }

    std::vector<Deferred> deferred;
};

TEST_F (PrismCoreMutationTest, ModeChangesBringTheirAspectForwardUnlessBinding)
{
    auto core = makeCore();
    show (*core);
    processor->setAutoMutateEnabled (1, true);
    ASSERT_EQ (core->currentAspect, Aspect::Warp);

    // A mutate mode set elsewhere: the mutate aspect at once, the 14-tick flip, Chaos Core's
    // row in the footer and a re-mutation asked for 160 ms later.
    setParameter ("OSC1_MUTATE_MODE", 5.0f);
    EXPECT_EQ (core->currentAspect, Aspect::Mutate);
    EXPECT_TRUE (core->flipAnimating);
    EXPECT_TRUE (core->satellites[0].slider->isVisible());
    ASSERT_EQ (deferred.size(), 1u);
    EXPECT_EQ (deferred[0].delayMs, 160);
    deferred.clear();
    // Its controls are bound after the parameter's callback, on the next message-loop turn.
    EXPECT_EQ (core->satellites[0].attachment, nullptr);
    int ticks = 0;
    while (core->flipAnimating && ticks < 30)
    {
        core->timerCallback();
        ++ticks;
    }
    EXPECT_EQ (ticks, 14);
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return core->satellites[0].attachment != nullptr; }));

    // A warp mode brings warp forward; so does choosing one in the (hidden) dropdown.
    setParameter ("OSC1_WARP_MODE", 3.0f);
    EXPECT_EQ (core->currentAspect, Aspect::Warp);
    setParameter ("OSC1_MUTATE_MODE", 2.0f);
    EXPECT_EQ (core->currentAspect, Aspect::Mutate);
    core->warpModeDropdown.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (core->currentAspect, Aspect::Warp);
    deferred.clear();

    // While binding, changes are ignored.
    core->bindingInProgress = true;
    setParameter ("OSC1_MUTATE_MODE", 1.0f);
    EXPECT_EQ (core->currentAspect, Aspect::Warp);
    core->bindingInProgress = false;
    EXPECT_TRUE (deferred.empty());
    processor->setAutoMutateEnabled (1, false);

    // A core deleted before its controls are bound: the binding is dropped with it.
    setParameter ("OSC1_MUTATE_MODE", 2.0f);
    ASSERT_EQ (core->currentAspect, Aspect::Mutate);
    core.reset();
    EXPECT_TRUE (orlune::test::pumpPostedMessages());
}

TEST_F (PrismCoreMutationTest, ReforgeDrawsFreshVariationsThatAutoKeeps)
{
    auto core = makeCore();
    setParameter ("OSC1_WT_TABLE", 3.0f);

    // From the warp aspect: mutated without flipping, with the pulse.
    core->triggerReforge();
    EXPECT_EQ (core->currentAspect, Aspect::Warp);
    EXPECT_TRUE (core->reforgePulseActive);
    const auto firstSeed = storedSeed();
    const auto* firstTable = mutatedTable();
    ASSERT_NE (firstSeed, 0);
    ASSERT_NE (firstTable, nullptr);

    core->auditionToggle.setToggleState (true, juce::sendNotificationSync);
    core->triggerFlipToAspect (Aspect::Mutate);
    deferred.clear();
    core->reforgeButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return storedSeed() != firstSeed; }));
    const auto secondSeed = storedSeed();
    EXPECT_NE (mutatedTable(), firstTable);
    // The audition refresh 100 ms later.
    core->auditionVisualizer->setWaveformToDisplay (juce::AudioBuffer<float> (1, 8));
    EXPECT_EQ (runDeferred(), std::vector<int>{100});
    EXPECT_GT (core->auditionVisualizer->getDisplayBuffer().getMagnitude (0, 0, 256), 0.5f);

    // The next automatic re-mutation keeps the second seed.
    core->autoMutateButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return processor->isAutoMutateEnabled (1); }));
    const auto* beforeAuto = mutatedTable();
    EXPECT_EQ (runDeferred(), (std::vector<int>{20, 80}));
    EXPECT_NE (mutatedTable(), beforeAuto);
    EXPECT_EQ (storedSeed(), secondSeed);

    // The Dedav flag sends Reforge down the Dedav path: its own fresh seed, the wavetable's stays.
    setParameter ("osc1_forge_mode", 1.0f);
    const auto forgeSeed = [] { return ORLUNE::seedFromVar (uiState()["OSC1_FORGE_MUTATE_SEED"]); };
    core->triggerReforge();
    const auto firstForgeSeed = forgeSeed();
    EXPECT_NE (firstForgeSeed, 0);
    core->triggerReforge();
    EXPECT_NE (forgeSeed(), firstForgeSeed);
    EXPECT_EQ (storedSeed(), secondSeed);
    runDeferred();

    // AUTO on the Dedav path keeps that seed; a changed design changes the source hash, so the
    // next control change re-mutates although the controls are as before.
    const auto dedavTable = [] { return (const void*)processor->forgeTables().getForgeWavetableForOsc (1).get(); };
    const auto reforged = forgeSeed();
    core->mutationAmountSlider.setValue (0.35, juce::sendNotificationSync);
    const auto* beforeDedavAuto = dedavTable();
    runDeferred();
    EXPECT_NE (dedavTable(), beforeDedavAuto);
    EXPECT_EQ (forgeSeed(), reforged);
    const auto* settled = dedavTable();
    core->scheduleAutoMutateRebake (160);
    runDeferred();
    EXPECT_EQ (dedavTable(), settled) << "equal inputs";
    uiState().setProperty ("OSC1_FORGE_JSON", uiState()["OSC1_FORGE_JSON"].toString() + " ", nullptr);
    core->scheduleAutoMutateRebake (160);
    runDeferred();
    EXPECT_NE (dedavTable(), settled);
    processor->setAutoMutateEnabled (1, false);
}

// Reforge at the default amount of 0 records a mutation that changes nothing: it says so over
// the amount control. With an amount to hear, no hint.
TEST_F (PrismCoreMutationTest, ReforgeAtAmountZeroSaysToRaiseTheAmount)
{
    auto core = makeCore();
    show (*core);
    for (const auto& [amount, hinted] : {std::pair{0.0f, true}, std::pair{0.8f, false}})
    {
        SCOPED_TRACE (amount);
        setParameter ("OSC1_MUTATE_AMOUNT", amount);
        core->amountHint.hide();
        core->triggerReforge();
        EXPECT_EQ (core->amountHint.bubbleShowing() != nullptr, hinted);
    }
}

TEST_F (PrismCoreMutationTest, FollowsZOZFluxSwitchedElsewhere)
{
    auto core = makeCore();
    show (*core);
    core->triggerFlipToAspect (Aspect::Mutate);
    core->flipAnimating = false;
    core->flipPosition = 1.0f;
    core->timerCallback();
    EXPECT_FALSE (core->isTimerRunning()) << "nothing moves";

    uiState().setProperty ("OSC1_DNAFLUX_SEED", (juce::int64)777, nullptr);
    setParameter ("OSC1_DNAFLUX_ENABLE", 1.0f);
    EXPECT_TRUE (core->isTimerRunning()) << "the switch wakes the timer";
    const auto seedBefore = uiState()["OSC1_DNAFLUX_SEED"];
    core->timerCallback();
    EXPECT_TRUE (core->zozFluxViewActive);
    EXPECT_TRUE (core->zozFluxToggle.getToggleState());
    EXPECT_EQ (uiState()["OSC1_DNAFLUX_SEED"], seedBefore) << "entering keeps the stored seed";
    EXPECT_NE (ORLUNE::seedFromVar (uiState()["OSC1_DNAFLUX_SEED"]), 0);
    EXPECT_EQ (core->reforgeButton.getComponentID(), "PrismCore.RerollZOZ");
    EXPECT_EQ (core->reforgeButton.getName(), "Reroll ZOZ");
    EXPECT_EQ (core->reforgeButton.getTooltip(), "Reroll ZOZ variant");
    EXPECT_TRUE (core->reforgeButton.getButtonText().isEmpty());
    EXPECT_TRUE (core->prismLookAndFeel.zozFluxLive);

    // The mutate aspect's controls move the ZOZ-flux parameters.
    ASSERT_NE (core->zozFluxModeAttachment, nullptr);
    EXPECT_EQ (core->mutateModeAttachment, nullptr);
    core->mutateModeDropdown.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (valueOf ("OSC1_DNAFLUX_MODE"), 1.0f);
    EXPECT_EQ (core->zozFluxAmountKnob->textFromValueFunction (0.0), "FLUX 0.00");
    EXPECT_TRUE (core->zozFluxAmountKnob->isVisible());
    core->mutateModeDropdown.setSelectedItemIndex (5, juce::sendNotificationSync);
    core->satellites[0].slider->setValue (1.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (valueOf ("OSC1_DNAFLUX_SMF_DENSITY"), 1.25f);
    EXPECT_TRUE (deferred.empty()) << "no re-mutation with ZOZ flux on";

    // Reroll: a new seed and the pulse; from the warp aspect only the flip.
    core->triggerReforge();
    const auto rerolled = uiState()["OSC1_DNAFLUX_SEED"];
    EXPECT_NE (rerolled, seedBefore);
    EXPECT_TRUE (core->reforgePulseActive);
    core->reforgePulseActive = false;
    core->triggerFlipToAspect (Aspect::Warp);
    core->triggerReforge();
    EXPECT_EQ (core->currentAspect, Aspect::Mutate);
    EXPECT_EQ (uiState()["OSC1_DNAFLUX_SEED"], rerolled);
    EXPECT_FALSE (core->reforgePulseActive);

    // Off again: the mutation mode is bound back.
    setParameter ("OSC1_DNAFLUX_ENABLE", 0.0f);
    core->timerCallback();
    EXPECT_FALSE (core->zozFluxViewActive);
    EXPECT_NE (core->mutateModeAttachment, nullptr);
    EXPECT_EQ (core->zozFluxModeAttachment, nullptr);
    EXPECT_EQ (core->reforgeButton.getComponentID(), "PrismCore.Reforge");

    // Without a ZOZ-flux id the button is always Reforge.
    setParameter ("OSC1_DNAFLUX_ENABLE", 1.0f);
    core->zozFluxEnableParamID = {};
    core->syncZOZFluxViewFromAPVTS();
    core->updateZOZFluxVisualIdentity();
    EXPECT_EQ (core->reforgeButton.getName(), "Reforge");

    for (const auto& [value, id] : {std::pair{5.6f, 7}, std::pair{-1.0f, 1}, std::pair{9.0f, 8}, std::pair{0.0f, 1}})
        EXPECT_EQ (PrismCoreComponent::zozFluxModeItemId (value, 8), id) << value;
    setParameter ("OSC1_DNAFLUX_ENABLE", 0.0f);
}

TEST_F (PrismCoreMutationTest, AutoReMutatesOnceAfterABurstWithUnchangedInputsSkipped)
{
    auto core = makeCore();
    setParameter ("OSC1_WT_TABLE", 3.0f);
    core->triggerFlipToAspect (Aspect::Mutate);
    setParameter ("OSC1_MUTATE_MODE", 1.0f);
    core->triggerReforge(); // a stored seed, so the signature no longer bootstraps
    processor->setAutoMutateEnabled (1, true);
    deferred.clear();

    // Binding and hydration hide the badge; it shows again when they end (the timer may rest).
    core->hydrateViewStateFromJSON ("{\"aspect\": \"mutate\"}");
    EXPECT_TRUE (core->autoMutateButton.isVisible());
    EXPECT_TRUE (core->autoMutateButton.isEnabled());
    core->setMutateParameters ("OSC1_MUTATE_AMOUNT", "OSC1_MUTATE_MODE", "OSC1_MUTATE_SMF_DENSITY",
                               "OSC1_MUTATE_SMF_DECAY", "OSC1_MUTATE_SMF_GAIN");
    EXPECT_TRUE (core->autoMutateButton.isVisible());

    // Two seconds of drags, a move per 16 ms: one re-mutation, 160 ms after the last move.
    auto& amount = core->mutationAmountSlider;
    const auto seed = storedSeed();
    for (int step = 0; step < 125; ++step)
        amount.setValue (0.2 + 0.01 * (step % 60), juce::sendNotificationSync);
    ASSERT_EQ (deferred.size(), 125u);
    const auto* before = mutatedTable();
    int mutations = 0;
    for (auto& d : std::exchange (deferred, {}))
    {
        EXPECT_EQ (d.delayMs, 160);
        const auto* was = mutatedTable();
        d.call();
        mutations += mutatedTable() != was ? 1 : 0;
    }
    EXPECT_EQ (mutations, 1);
    EXPECT_NE (mutatedTable(), before);
    EXPECT_EQ (storedSeed(), seed) << "StableSeed keeps the variation";
    EXPECT_EQ (core->lastRebakeSignature, orlune::ui::buildRebakeSignature (processor->getValueTreeState(), 1, false));

    // The badge flash: started now, repainted while it lasts, then the timer rests.
    EXPECT_TRUE (core->autoMutateButton.rebakeFlashStartMs > 0.0);
    show (*core);
    core->autoMutateButton.rebakeFlashStartMs = juce::Time::getMillisecondCounterHiRes() - 1000.0;
    core->flipAnimating = false;
    core->reforgePulseActive = false;
    core->timerCallback();
    EXPECT_FALSE (core->isTimerRunning());

    // Moved and back within the debounce: nothing to do.
    const double value = amount.getValue();
    amount.setValue (0.9, juce::sendNotificationSync);
    amount.setValue (value, juce::sendNotificationSync);
    const auto* settled = mutatedTable();
    runDeferred();
    EXPECT_EQ (mutatedTable(), settled);

    // AUTO switched on with unchanged controls re-mutates after 20 ms.
    core->autoMutateButton.setToggleState (false, juce::dontSendNotification);
    processor->setAutoMutateEnabled (1, false);
    core->autoMutateButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return processor->isAutoMutateEnabled (1); }));
    EXPECT_EQ (runDeferred(), std::vector<int>{20});
    EXPECT_NE (mutatedTable(), settled);

    // Refused in the warp aspect and with ZOZ flux on.
    core->triggerFlipToAspect (Aspect::Warp);
    amount.setValue (0.3, juce::sendNotificationSync);
    core->scheduleAutoMutateRebake (160);
    EXPECT_TRUE (deferred.empty());
    core->triggerFlipToAspect (Aspect::Mutate);
    setParameter ("OSC1_DNAFLUX_ENABLE", 1.0f);
    amount.setValue (0.4, juce::sendNotificationSync);
    EXPECT_TRUE (deferred.empty());
    setParameter ("OSC1_DNAFLUX_ENABLE", 0.0f);

    // A failed re-mutation keeps the old signature, so equal inputs are tried again.
    uiState().setProperty ("OSC1_MUTATE_SRC_TABLE", 100000, nullptr);
    const auto lastGood = core->lastRebakeSignature;
    amount.setValue (0.55, juce::sendNotificationSync);
    const auto* unchanged = mutatedTable();
    runDeferred();
    EXPECT_EQ (mutatedTable(), unchanged);
    EXPECT_EQ (core->lastRebakeSignature, lastGood);
    EXPECT_NE (core->lastRebakeSignature, orlune::ui::buildRebakeSignature (processor->getValueTreeState(), 1, false));
    processor->setAutoMutateEnabled (1, false);
}

TEST_F (PrismCoreMutationTest, AuditionFollowsTheShownControlsAndTheirColours)
{
    auto core = makeCore();
    core->auditionToggle.setToggleState (true, juce::sendNotificationSync);
    core->triggerFlipToAspect (Aspect::Mutate);

    // With ZOZ flux on, the ZOZ amount and the ZOZ mode's item drive the picture.
    setParameter ("OSC1_DNAFLUX_ENABLE", 1.0f);
    core->syncZOZFluxViewFromAPVTS();
    core->updateControlMapping();
    setParameter ("OSC1_DNAFLUX_MODE", 1.0f);
    setParameter ("OSC1_DNAFLUX_AMOUNT", 0.8f);
    setParameter ("OSC1_MUTATE_AMOUNT", 0.1f);
    core->updateAuditionPreview();
    juce::AudioBuffer<float> wave, expected;
    processor->getVisualizerWaveformForOsc (1, wave);
    PrismAuditionPreview reference;
    PrismAuditionPreview::Settings settings;
    settings.warpAspect = false;
    settings.itemIndex = 1;
    settings.amount = (float)core->zozFluxAmountKnob->getValue();
    settings.seed = core->auditionStartMs;
    for (size_t i = 0; i < 3; ++i)
        settings.satellites[i] = (float)core->satellites[i].slider->getValue();
    ASSERT_TRUE (reference.render (wave, settings, expected));
    ASSERT_EQ (core->previewBuffer.getNumSamples(), expected.getNumSamples());
    for (int i = 0; i < expected.getNumSamples(); ++i)
        ASSERT_FLOAT_EQ (core->previewBuffer.getSample (0, i), expected.getSample (0, i)) << i;

    // Colours: the dark pairs, ZOZ flux counting only in the mutate aspect.
    auto& viz = *core->auditionVisualizer;
    const auto pair = [&viz] { return std::pair{viz.primaryColour.getARGB(), viz.secondaryColour.getARGB()}; };
    core->applyThemeDescriptor (registry()[0]);
    EXPECT_EQ (pair(), (std::pair{0xff8b7bffu, 0xffd08a33u}));
    core->triggerFlipToAspect (Aspect::Warp);
    core->refreshAuditionVisualizerTheme();
    EXPECT_EQ (pair(), (std::pair{0xff20a0e0u, 0xffd05c00u}));
    setParameter ("OSC1_DNAFLUX_ENABLE", 0.0f);
    core->syncZOZFluxViewFromAPVTS();
    core->triggerFlipToAspect (Aspect::Mutate);
    core->refreshAuditionVisualizerTheme();
    EXPECT_EQ (pair(), (std::pair{0xff20a0e0u, 0xffd05c00u}));

    // Row 9: derived from the theme's signal, trace and display colours.
    core->applyThemeDescriptor (registry()[8]);
    const auto m = buildMaterialsForDescriptor (registry()[8]);
    ASSERT_EQ (m.shell.tone, 1);
    const auto a = m.fxDisplays.signalBlue, b = m.fxDisplays.signalBlueBright;
    EXPECT_EQ (viz.primaryColour, a);
    EXPECT_EQ (viz.secondaryColour, m.display.trace.interpolatedWith (b, 0.5f));
    core->triggerFlipToAspect (Aspect::Warp);
    core->refreshAuditionVisualizerTheme();
    EXPECT_EQ (viz.primaryColour, a.darker (0.22f).interpolatedWith (m.display.trace, 0.2f));
    EXPECT_EQ (viz.secondaryColour, a);
    core->triggerFlipToAspect (Aspect::Mutate);
    setParameter ("OSC1_DNAFLUX_ENABLE", 1.0f);
    core->syncZOZFluxViewFromAPVTS();
    EXPECT_EQ (viz.primaryColour, m.oscillatorVisuals.forgeTrace.interpolatedWith (b, 0.6f).brighter (0.08f));
    EXPECT_EQ (viz.secondaryColour, b.interpolatedWith (m.display.highlight, 0.22f));

    // A locked visualizer keeps its colours.
    viz.setColours (juce::Colours::red, juce::Colours::green);
    core->applyThemeDescriptor (registry()[0]);
    EXPECT_EQ (pair(), (std::pair{0xffff0000u, 0xff008000u}));
    setParameter ("OSC1_DNAFLUX_ENABLE", 0.0f);
}

TEST_F (PrismCoreMutationTest, GalleryOfZOZFluxWithAudition)
{
    using namespace orlune::test::ui;
    for (int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        setParameter ("OSC1_DNAFLUX_ENABLE", 0.0f);
        auto core = makeCore();
        core->applyThemeDescriptor (descriptor);
        core->triggerFlipToAspect (Aspect::Mutate);
        core->flipAnimating = false;
        core->flipPosition = 1.0f;
        const auto plain = paintToImage (*core);

        setParameter ("OSC1_DNAFLUX_ENABLE", 1.0f);
        core->syncZOZFluxViewFromAPVTS();
        core->updateControlMapping();
        core->auditionToggle.setToggleState (true, juce::sendNotificationSync);
        core->animator.cancelAllAnimations (true);
        const auto image = paintToImage (*core);
        writeToGallery (image, "prism-core-zoz-" + descriptor.key + ".png");

        // "ZOZ FLUX" on the tab, the violet indicator, the reroll glyph, the mandala over the core.
        EXPECT_GT (countPixelsDifferingFrom (image, {165, 8, 100, 14}, image.getPixelAt (160, 14)), 10);
        const auto tabPlate = image.getPixelAt (160, 14);
        EXPECT_GE (OrluneUI::contrastRatio (mostContrasting (image, {165, 8, 100, 14}, tabPlate), tabPlate), 3.0f)
            << "the tab's label reads in every theme";
        const auto strip = PrismCoreGeometry::bandsFor (300, 260).topStrip;
        const auto dot = image.getPixelAt ((int)(strip.getRight() - 7.0f), (int)(strip.getY() + 8.0f));
        EXPECT_GT (dot.getBlue(), dot.getGreen()) << dot.toDisplayString (true);
        int changed = 0;
        for (int y = 40; y < 180; y += 2)
            for (int x = 60; x < 240; x += 2)
                changed += image.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (changed, 200) << "audition drawn over the core";
        EXPECT_GT (countPixelsDifferingFrom (image, {268, 36, 18, 18}, image.getPixelAt (277, 45)), 4) << "reroll glyph";
    }
    setParameter ("OSC1_DNAFLUX_ENABLE", 0.0f);
}

namespace
{
// Records the areas a component asks to repaint, and keeps them from travelling further.
struct PrismRepaintAreas final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return areas.push_back ({0, 0, 1 << 20, 1 << 20}), false; }
    bool invalidate (const juce::Rectangle<int>& area) override { return areas.push_back (area), false; }
    void releaseResources() override {}
    std::vector<juce::Rectangle<int>> areas;
};
} // namespace

TEST_F (PrismCoreMutationTest, AnimationsRepaintTheirOwnRegionAndTheTimerRestsAfterwards)
{
    auto core = makeCore();
    show (*core);
    setParameter ("OSC1_WT_TABLE", 3.0f);
    const auto core_area = PrismCoreGeometry::bandsFor (300, 260).coreArea.toNearestInt().expanded (2);
    auto* areas = new PrismRepaintAreas();
    core->setCachedComponentImage (areas);

    // The pulse repaints the core window only, while it lasts.
    core->triggerReforge();
    ASSERT_TRUE (core->isTimerRunning());
    areas->areas.clear();
    core->timerCallback();
    ASSERT_FALSE (areas->areas.empty());
    for (const auto& r : areas->areas)
        EXPECT_TRUE (core_area.contains (r)) << r.toString();
    core->reforgePulseStart -= 2.0f;
    orlune::test::ui::paintToImage (*core); // the paint that finds the second over ends the pulse
    areas->areas.clear();
    core->timerCallback();
    EXPECT_TRUE (areas->areas.empty());
    EXPECT_FALSE (core->isTimerRunning());

    // The flip repaints the core window between its ends (the middle re-lays everything once).
    core->buttonClicked (&core->flipToggle);
    for (int tick = 1; tick <= 14; ++tick)
    {
        areas->areas.clear();
        core->timerCallback();
        if (tick != 7)
        {
            for (const auto& r : areas->areas)
                EXPECT_TRUE (core_area.contains (r)) << "tick " << tick << " " << r.toString();
        }
    }
    EXPECT_FALSE (core->flipAnimating);
    core->timerCallback();
    EXPECT_FALSE (core->isTimerRunning());
    core->setCachedComponentImage (nullptr);
}
