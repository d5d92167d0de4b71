/*
 * Moves the forge design between the panel and the JSON text stored for each of the two
 * oscillators. Edits call schedulePersistence, which waits for a quiet moment and then captures
 * the panel and writes it to the targeted oscillators. hydrateFromJSON does the reverse.
 * lastForgeJson holds the text last written or loaded per oscillator, and changeListenerCallback
 * compares against it so the panel reloads only when the stored text differs.
 */
#include "ui/forge/ForgePanel.h"

#include "core/JsonValue.h"
#include "core/ShallowParsing.h"
#include "dsp/generators/IGenerator.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "processor/PluginProcessor.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/widgets/XY_PadComponent.h"

namespace
{
const juce::Identifier forgeJsonProperties[] = {"OSC1_FORGE_JSON", "OSC2_FORGE_JSON"};

juce::String storedForgeJson (MirewhelpAudioProcessor& processor, int osc)
{
    return processor.getValueTreeState().state.getProperty (forgeJsonProperties[osc == 1 ? 0 : 1]).toString();
}
} // namespace

// Bit 1 is oscillator 1 and bit 2 is oscillator 2: both on gives 3, neither gives 0.
int ForgePanel::resolveSendTargetMask() const
{
    return (osc1TargetButton.getToggleState() ? 1 : 0) | (osc2TargetButton.getToggleState() ? 2 : 0);
}

// A design can be loaded from one oscillator only, so a mask of 0 or 3 falls back to the preferred
// one.
int ForgePanel::resolveHydrationTarget() const
{
    const auto mask = resolveSendTargetMask();
    return mask == 1 ? 1 : mask == 2 ? 2 : preferredHydrationTarget;
}

ORLUNE::OrluneForgePreset ForgePanel::captureCurrentForgePreset() const
{
    ORLUNE::OrluneForgePreset design;
    design.presetName = presetNameEditor.getText();
    design.xyPadX = xyPad->getPadX();
    design.xyPadY = xyPad->getPadY();
    const auto finishId = finishSelector.getSelectedId();
    design.finishMode = finishId == 1   ? ORLUNE::ForgeFinishMode::Raw
                        : finishId == 2 ? ORLUNE::ForgeFinishMode::Gentle
                                        : ORLUNE::ForgeFinishMode::Standard;
    // The two ends are clamped and then sorted, so a start of 0.8 and an end of 0.2 are stored as
    // 0.2 and 0.8.
    const auto a = limitToUnit (zStart);
    const auto b = limitToUnit (zEnd);
    design.zStart = std::min (a, b);
    design.zEnd = std::max (a, b);
    for (int corner = 0; corner < 4; ++corner)
    {
        auto& stored = design.corners[(std::size_t)corner];
        stored.recipe = getCleanRecipeNameFromSelector (corner);
        if (auto& generator = generators[(std::size_t)corner])
            stored.tweaks = generator->getParameterSnapshots();
    }
    return design;
}

void ForgePanel::serializeCurrentStateToJSON (int targetMask)
{
    if (targetMask == 0 || isRefreshingSelectors.load())
        return;

    const auto json = juce::JSON::toString (captureCurrentForgePreset().toVar());
    bool changed[2] = {};
    // The oscillator number doubles as its mask bit, which holds for 1 and 2 but not for a third.
    // Identical text is not written again.
    for (int osc = 1; osc <= 2; ++osc)
        changed[osc - 1] = (targetMask & osc) != 0 && storedForgeJson (processor, osc) != json;

    if (changed[0] || changed[1])
    {
        // One edit object spans both writes, and none is created when nothing differs.
        const orlune::ui::SoundEdit edit (processor.getValueTreeState(), "Dedav Edit");
        for (int osc = 1; osc <= 2; ++osc)
        {
            if (!changed[osc - 1])
                continue;
            processor.updateForgeJSON (osc, json);
            // Recorded so that a later changeListenerCallback recognises this text as the panel's
            // own and doesn't reload it.
            lastForgeJson[osc - 1] = json;
        }
        return;
    }

    for (int osc = 1; osc <= 2; ++osc)
        if ((targetMask & osc) != 0)
            lastForgeJson[osc - 1] = json;
}

void ForgePanel::schedulePersistence()
{
    if (isRefreshingSelectors.load())
        return;
    const auto mask = resolveSendTargetMask();
    if (mask == 0)
        return;

    // The mask is fixed when the edit happens, so switching a target button during the wait
    // doesn't redirect the save; a newer edit replaces it.
    persistenceTargetMask = mask;
    persistencePending.store (true);
    // Each call outdates the earlier ones: after three edits within 75 ms, only the third callback
    // finds its own generation and saves.
    const auto generation = ++persistenceGeneration;
    callAfterDelay (75,
                                 [this, generation]
                                 {
                                     if (persistenceGeneration.load() != generation)
                                         return;
                                     if (persistencePending.exchange (false))
                                         serializeCurrentStateToJSON (persistenceTargetMask);
                                 });
}

void ForgePanel::hydrateFromJSON (const juce::String& json)
{
    if (json.isEmpty())
        return;
    // Text that doesn't parse to an object is rejected before anything is touched, leaving the
    // current design in place.
    const auto parsed = orlune::parsing::parseJson (json);
    if (!orlune::isJsonObject (parsed))
        return;

    // The guard stops control changes from being saved as edits. A save still waiting belongs to
    // the design being replaced, so it is dropped and its delayed callback outdated.
    isRefreshingSelectors.store (true);
    persistencePending.store (false);
    ++persistenceGeneration;
    const auto design = ORLUNE::OrluneForgePreset::fromVar (parsed);

    auto name = design.presetName.trim();
    if (name.isEmpty() || name.equalsIgnoreCase ("untitled") || name.equalsIgnoreCase ("untitled_forge"))
        name = "MyForgeSound";
    presetNameEditor.setText (name, false);

    const auto mode = (int)design.finishMode;
    // Modes 0 to 2 become menu ids 1 to 3; anything else selects id 3, which
    // captureCurrentForgePreset reads as Standard.
    finishSelector.setSelectedId (mode >= 0 && mode <= 2 ? mode + 1 : 3, juce::dontSendNotification);
    finishState = ORLUNE::DSP::ForgePostProcessor::kFirstFrameGainState;

    xyPad->setPadPosition (limitToUnit (design.xyPadX), limitToUnit (design.xyPadY));
    xyPad->updateVisuals();
    xyPad->resized();

    const auto a = limitToUnit (design.zStart);
    const auto b = limitToUnit (design.zEnd);
    zStart = std::min (a, b);
    zEnd = std::max (a, b);
    zPreview = limitToUnit (zPreview);
    if (zDomainRail != nullptr)
    {
        zDomainRail->setRange (zStart, zEnd);
        zDomainRail->setPreview (zPreview);
    }

    for (int corner = 0; corner < 4; ++corner)
    {
        const auto& stored = design.corners[(std::size_t)corner];
        // A recipe name not found in the book selects the first recipe.
        int id = 1;
        for (int i = 0; i < (int)recipeBook.size(); ++i)
            if (recipeBook[(std::size_t)i].name == stored.recipe)
            {
                id = i + 1;
                break;
            }
        if (auto& selector = parentSelectors[(std::size_t)corner])
            selector->setSelectedId (id, juce::dontSendNotification);
        selectedRecipeIds[corner] = id;
        // The order matters: updateGeneratorForCorner reads the selector set just above and
        // creates a new generator, so the stored tweaks can only be applied after it.
        updateGeneratorForCorner (corner, false);
        if (auto& generator = generators[(std::size_t)corner])
            generator->setParametersFromSnapshots (stored.tweaks);
    }

    isRefreshingSelectors.store (false);
    requestGenerateAndBlend();
    // Rebuilds the inspector once more, because the rows made inside the loop were filled before
    // the tweaks were applied.
    setSelectedCorner (selectedCorner);
}

void ForgePanel::rebuildGeneratorsFromSelectors()
{
    for (int corner = 0; corner < 4; ++corner)
        updateGeneratorForCorner (corner, false);
}

void ForgePanel::loadInitialDesign()
{
    const auto target = resolveHydrationTarget();
    const auto text = storedForgeJson (processor, target);
    lastForgeJson[target - 1] = text;
    if (text.isNotEmpty())
    {
        hydrateFromJSON (text);
        return;
    }
    rebuildGeneratorsFromSelectors();
    requestGenerateAndBlend();
    setSelectedCorner (selectedCorner);
}

void ForgePanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &processor)
        return;

    const auto rememberedCorner = juce::jlimit (0, 3, selectedCorner);
    refreshParentSelectors();
    refreshForgeActionAffordances();
    updateSendStatusUI();

    const auto target = resolveHydrationTarget();
    const auto text = storedForgeJson (processor, target);
    // The text is recorded even if it failed to parse, so the same bad text isn't tried again on
    // each notification.
    if (text != lastForgeJson[target - 1])
    {
        if (text.isNotEmpty())
            hydrateFromJSON (text);
        else
            rebuildGeneratorsFromSelectors();
        lastForgeJson[target - 1] = text;
    }

    if (selectedCorner != rememberedCorner)
        setSelectedCorner (rememberedCorner);
    checkForgeSendCompletion();
}

// Fires once and writes a waiting save at once. Raising the generation and taking the pending flag
// keeps the delayed callback from writing it again.
void ForgePanel::timerCallback()
{
    stopTimer();
    ++persistenceGeneration;
    if (persistencePending.exchange (false))
        serializeCurrentStateToJSON (persistenceTargetMask);
}
