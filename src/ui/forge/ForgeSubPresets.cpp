/*
 * Writes the parameters of a chosen sub-preset into the selected corner's generator and brings the
 * inspector sliders into line. The costly part, rendering and saving, is left to one asynchronous
 * call, so several choices made before the message loop runs again cost one render.
 */
#include "ui/forge/ForgePanel.h"

#include "dsp/generators/IGenerator.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

void ForgePanel::applySubPresetToSelectedCorner (int itemId)
{
    if (isRefreshingSelectors.load() || selectedCorner < 0 || selectedCorner > 3)
        return;
    // Ids below 2 are stored as 1 and change no parameter. From 2 on the id is the index plus 2,
    // so id 2 applies subPresets[0].
    subPresetIds[selectedCorner] = itemId < 2 ? 1 : itemId;
    if (itemId <= 1)
        return;

    const auto recipeId = selectedRecipeIds[selectedCorner];
    if (recipeId < 1 || recipeId > (int)recipeBook.size())
        return;
    const auto& subPresets = recipeBook[(std::size_t)recipeId - 1].subPresets;
    const auto index = (std::size_t)itemId - 2;
    auto* generator = generators[(std::size_t)selectedCorner].get();
    if (index >= subPresets.size() || generator == nullptr)
        return;

    // While this is set, a selector callback that leads back here returns at the first test.
    isRefreshingSelectors.exchange (true);
    for (const auto& [parameter, value] : subPresets[index].second)
        generator->setParameter (parameter, value);

    // The sliders show what the generator reports after the change, without notifying, so no
    // slider writes its value back.
    for (auto& row : inspectorSliders)
    {
        auto& slider = *row.first;
        const auto& tags = slider.getProperties();
        if (tags.contains ("paramKey"))
            slider.setValue (generator->getParameterValue (tags["paramKey"].toString()), juce::dontSendNotification);
        else if (tags.contains ("paramId"))
            slider.setValue (generator->getParameterValue ((int)tags["paramId"]), juce::dontSendNotification);
    }

    // exchange returns the old value, so only the first request posts a call.
    if (!subPresetApplyPending.exchange (true))
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<ForgePanel> (this)]
            {
                if (safe != nullptr)
                    safe->renderSubPresetCorner();
            });
    isRefreshingSelectors.exchange (false);
}

void ForgePanel::renderSubPresetCorner()
{
    // Cleared before the work, so that a choice made from here on posts a call of its own.
    subPresetApplyPending.exchange (false);
    if (selectedCorner >= 0 && selectedCorner <= 3)
        renderCornerPreview ((std::size_t)selectedCorner);
    updateBlendBufferAndVisuals();
    schedulePersistence();
    scheduleAutoSendLastEdit (140);
}
