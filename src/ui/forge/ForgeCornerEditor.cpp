/*
 * Runs the inspector for the selected corner and the recipe generators behind the four corners.
 * setSelectedCorner discards the old rows and builds a slider and label for each distinct
 * parameter of that corner's generator. A slider edit goes straight into the generator, then one
 * posted refresh redraws the preview and blend and schedules saving and auto-send. While
 * isRefreshingSelectors is set, slider callbacks do nothing, so restoring a design isn't taken for
 * user edits.
 */
#include "ui/forge/ForgePanel.h"

#include "dsp/generators/IGenerator.h"
#include "dsp/generators/ParameterInfo.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

#include <iostream>
#include <map>

namespace
{
// Set once the extreme-density warning has been shown; it never repeats in this process.
bool densityWarningShown = false;

// A parameter with key "warp" is identified as "warp"; one with no key and id 7 becomes
// "legacy:7". The prefix keeps a bare id from matching a key that is itself a number.
juce::String identityOf (const ORLUNE::Generators::ParameterInfo& parameter)
{
    return parameter.key.isNotEmpty() ? parameter.key : "legacy:" + juce::String (parameter.id);
}

// One stderr line naming every identity more than one parameter shares; nothing when none does.
void reportDuplicateIdentities (const std::vector<ORLUNE::Generators::ParameterInfo>& parameters,
                                const juce::String& recipeName, int corner)
{
    // The count covers each parameter while the names are kept once, so three parameters with key
    // "amt" named A, A and B are reported as "identity=amt x3 names=[A|B]".
    std::map<juce::String, std::pair<int, juce::StringArray>> seen; // ordered by identity
    for (const auto& parameter : parameters)
    {
        auto& [count, names] = seen[identityOf (parameter)];
        ++count;
        names.addIfNotAlreadyThere (parameter.name);
    }
    juce::StringArray collisions;
    for (const auto& [identity, entry] : seen)
        if (entry.first > 1)
            collisions.add ("identity=" + identity + " x" + juce::String (entry.first) + " names=["
                            + entry.second.joinIntoString ("|") + "]");
    if (collisions.isEmpty())
        return;
    std::cerr << "ForgePanel duplicate parameter identities hidden | recipe=" << recipeName << " | corner=" << corner
              << " | collisions=" << collisions.joinIntoString (", ") << std::endl;
}

void warnOfExtremeDensityOnce (const juce::String& recipeName, const juce::String& parameterName,
                               const juce::Slider& slider)
{
    // The value is judged by its position in the range, not its size: on 0 to 10, a value of 7.9
    // stays silent and 8.5 warns. An empty range is rejected before the division by its length.
    const auto range = slider.getRange();
    if (densityWarningShown || !ForgePanel::isHeavyRecipe (recipeName)
        || !parameterName.containsIgnoreCase ("density") || range.getLength() <= 0.0
        || (slider.getValue() - range.getStart()) / range.getLength() < 0.8)
        return;
    // Set before the box is shown, because the box is asynchronous and further slider movement
    // would otherwise queue more of them.
    densityWarningShown = true;
    juce::AlertWindow::showMessageBoxAsync (
        juce::MessageBoxIconType::WarningIcon, "Extreme Spectral Lattice Density",
        "You have pushed Spectral Lattice Density into an extreme zone.\n\nThis region is highly CPU-intensive and "
        "can cause UI stutter,\nespecially in Dedav's Mandala visualizer.\n\nFor smoother interaction, consider "
        "backing Density down slightly\nor capture the result via SEND TO LIVE OSCILLATOR.");
}
} // namespace

void ForgePanel::setSelectedCorner (int corner)
{
    // An invalid corner leaves the selection and the inspector as they were.
    if (corner < 0 || corner > 3)
        return;
    // Choosing the corner that is already selected still rebuilds everything below;
    // updateGeneratorForCorner and hydrateFromJSON rely on this to show a replaced generator's
    // values.
    const auto previous = selectedCorner;
    selectedCorner = corner;
    // The tile is repainted with a 4 pixel margin, clipped to the panel.
    const auto repaintTile = [this] (int tile)
    { repaint (cornerBounds[(std::size_t)tile].expanded (4).getIntersection (getLocalBounds())); };
    if (previous != corner && previous >= 0 && previous <= 3)
        repaintTile (previous);
    repaintTile (corner);

    if (inspectorContent == nullptr)
    {
        inspectorContent = std::make_unique<juce::Component>();
        // Passing false leaves ownership with inspectorContent, so the viewport must not delete
        // it.
        inspectorViewport.setViewedComponent (inspectorContent.get(), false);
        inspectorViewport.setScrollBarsShown (true, false, true, false);
        inspectorViewport.setScrollBarThickness (12);
    }

    // removeAllChildren only detaches the rows; inspectorSliders owns them. They are destroyed
    // afterwards, from the back, label before slider.
    inspectorContent->removeAllChildren();
    while (!inspectorSliders.empty())
    {
        inspectorSliders.back().second.reset();
        inspectorSliders.back().first.reset();
        inspectorSliders.pop_back();
    }

    // Recipe ids are 1-based menu ids, so id 3 is recipeBook[2]. An id outside the book hides the
    // sub-preset menu.
    const auto recipeId = selectedRecipeIds[corner];
    subPresetSelector.clear (juce::dontSendNotification);
    if (recipeId < 1 || recipeId > (int)recipeBook.size())
        subPresetSelector.setVisible (false);
    else if (const auto& subPresets = recipeBook[(std::size_t)recipeId - 1].subPresets; subPresets.empty())
    {
        subPresetSelector.setVisible (false);
        subPresetIds[corner] = 1;
    }
    else
    {
        subPresetSelector.setVisible (true);
        subPresetSelector.addItem ("CUSTOM", 1);
        // Id 1 is taken by CUSTOM, so sub-preset k gets id k + 2. With three sub-presets the valid
        // ids are 1 to 4, and a stored 5 falls back to CUSTOM.
        for (int k = 0; k < (int)subPresets.size(); ++k)
            subPresetSelector.addItem (juce::String (subPresets[(std::size_t)k].first), k + 2);
        const auto stored = subPresetIds[corner];
        subPresetSelector.setSelectedId (stored >= 1 && stored <= (int)subPresets.size() + 1 ? stored : 1,
                                         juce::dontSendNotification);
    }

    if (auto* generator = generators[(std::size_t)corner].get())
    {
        const auto parameters = generator->getParameterInfo();
        const auto recipeName = getCleanRecipeNameFromSelector (corner);
        reportDuplicateIdentities (parameters, recipeName, corner);

        juce::StringArray taken;
        for (const auto& parameter : parameters)
        {
            // Of several parameters sharing an identity only the first gets a row, since they
            // would all write to the same target.
            const auto identity = identityOf (parameter);
            if (taken.contains (identity))
                continue;
            taken.add (identity);

            auto slider = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
            slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 70, 20);
            slider->setRange (parameter.minValue, parameter.maxValue, 0.001);
            const auto keyed = parameter.key.isNotEmpty();
            // The value is loaded without notification and before the callbacks are attached, so
            // building a row never counts as an edit. Keyed parameters are read and written by
            // key, the rest by id.
            slider->setValue (keyed ? generator->getParameterValue (parameter.key)
                                    : generator->getParameterValue (parameter.id),
                              juce::dontSendNotification);
            slider->getProperties().set ("paramId", parameter.id);
            if (keyed)
                slider->getProperties().set ("paramKey", parameter.key);

            // The flags are shared because the three callbacks and the posted refresh all use
            // them, and that refresh can run after the slider has been destroyed by a rebuild.
            auto dragging = std::make_shared<bool> (false);
            auto editedDuringDrag = std::make_shared<bool> (false);
            auto* rawSlider = slider.get();
            slider->onDragStart = [this, dragging, editedDuringDrag]
            {
                if (isRefreshingSelectors.load())
                    return;
                *dragging = true;
                *editedDuringDrag = false;
                ++autoSendEditGeneration;
            };
            slider->onDragEnd = [this, dragging, editedDuringDrag]
            {
                if (isRefreshingSelectors.load())
                    return;
                const auto wasDragging = *dragging;
                const auto edited = *editedDuringDrag;
                *dragging = false;
                *editedDuringDrag = false;
                // A press and release without a value change sends nothing.
                if (wasDragging && edited)
                    scheduleAutoSendLastEdit (110);
            };
            // Id, key and name are copied because the parameter list is local and gone by the time
            // the slider moves.
            slider->onValueChange = [this, id = parameter.id, key = parameter.key, keyed, name = parameter.name,
                                     rawSlider, dragging, editedDuringDrag]
            {
                if (isRefreshingSelectors.load() || selectedCorner < 0 || selectedCorner > 3)
                    return;
                // Looks up the generator at edit time, so an edit reaches the current object even
                // if the corner's generator was replaced.
                if (auto* target = generators[(std::size_t)selectedCorner].get())
                {
                    const auto value = (float)rawSlider->getValue();
                    if (keyed)
                        target->setParameter (key, value);
                    else
                        target->setParameter (id, value);
                }
                *editedDuringDrag = true;
                if (const auto& selector = parentSelectors[(std::size_t)selectedCorner])
                    warnOfExtremeDensityOnce (selector->getText(), name, *rawSlider);

                // Only the first edit posts a refresh; later ones find the flag set and return.
                // Twenty changes before the message runs cost one redraw, which still shows the
                // last value because the generator is already up to date.
                if (cornerRefreshPending.exchange (true))
                    return;
                juce::MessageManager::callAsync (
                    [safe = juce::Component::SafePointer<ForgePanel> (this), dragging]
                    {
                        // The drag state is read when the message runs, not when it was posted, so
                        // a drag that has just ended counts as finished.
                        if (safe != nullptr)
                            safe->refreshSelectedCornerAfterEdit (*dragging);
                    });
            };

            auto label = std::make_unique<juce::Label>();
            label->setText (buildParameterLabel (recipeName, parameter), juce::dontSendNotification);
            label->setJustificationType (juce::Justification::centredRight);
            inspectorContent->addAndMakeVisible (*label);
            inspectorContent->addAndMakeVisible (*slider);
            inspectorSliders.emplace_back (std::move (slider), std::move (label));
        }
    }

    refreshForgeControlPolicyColours();
    resized();
}

void ForgePanel::refreshSelectedCornerAfterEdit (bool dragging)
{
    // Cleared before the work starts, so an edit arriving from here on can post its own refresh.
    cornerRefreshPending.store (false);
    if (selectedCorner >= 0 && selectedCorner <= 3)
        renderCornerPreview ((std::size_t)selectedCorner);
    updateBlendBufferAndVisuals();
    schedulePersistence();
    // During a drag the auto-send is left to onDragEnd; wheel, keyboard and typed edits have no
    // drag end, so they are scheduled here.
    if (!dragging)
        scheduleAutoSendLastEdit (220);
}

void ForgePanel::updateGeneratorForCorner (int corner, bool applyMutation)
{
    if (corner < 0 || corner > 3 || parentSelectors[(std::size_t)corner] == nullptr || recipeBook.empty())
        return;
    // No selection, or an id beyond the book, falls back to the first recipe.
    auto id = parentSelectors[(std::size_t)corner]->getSelectedId();
    if (id < 1 || id > (int)recipeBook.size())
        id = 1;
    auto& generator = generators[(std::size_t)corner];
    // A fresh generator replaces the old one, and any parameter edits held by the old one are
    // lost. Callers that want them back must apply snapshots afterwards, as hydrateFromJSON does.
    generator = recipeBook[(std::size_t)id - 1].factory();
    if (applyMutation && generator != nullptr)
        generator->mutate ((float)mutationAmountSlider.getValue());
    // Comes after the mutation so the rebuilt sliders show the mutated values.
    if (corner == selectedCorner)
        setSelectedCorner (corner);
    requestGenerateAndBlend();
}

// Takes the name from the recipe book by id rather than from the menu's text, with the same
// fallback as updateGeneratorForCorner, so the name matches the generator that id would create.
juce::String ForgePanel::getCleanRecipeNameFromSelector (int corner) const
{
    if (corner < 0 || corner > 3 || parentSelectors[(std::size_t)corner] == nullptr || recipeBook.empty())
        return "Classic Saw";
    auto id = parentSelectors[(std::size_t)corner]->getSelectedId();
    if (id < 1 || id > (int)recipeBook.size())
        id = 1;
    return recipeBook[(std::size_t)id - 1].name;
}

void ForgePanel::refreshParentSelectors()
{
    // Keeps the earlier flag value and restores it at the end, so a call made during another
    // refresh doesn't lift that refresh's guard.
    const auto wasRefreshing = isRefreshingSelectors.exchange (true);
    const auto clamped = juce::jlimit (0, 3, selectedCorner);
    for (auto& selector : parentSelectors)
    {
        if (selector == nullptr)
            continue;
        // Read before clear, which drops the selection; the items are then added with ids one
        // above their book index.
        const auto selected = selector->getSelectedId();
        selector->clear (juce::dontSendNotification);
        for (int i = 0; i < (int)recipeBook.size(); ++i)
            selector->addItem (recipeBook[(std::size_t)i].name, i + 1);
        selector->setSelectedId (selected, juce::dontSendNotification);
    }
    if (clamped != selectedCorner)
        setSelectedCorner (clamped);
    isRefreshingSelectors.store (wasRefreshing);
}
