/*
 * Builds the panel, in which four parent shapes feed a blend steered by an XY pad, with an
 * inspector and controls for saving, exporting and sending beside them; also tears it down and
 * paints its background and selection frame. The constructor works in a fixed order: look and
 * recipe book, buffers, child widgets, callbacks, and then the first design and theme. The
 * destructor detaches the panel from the processor and the look before its members go.
 */
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/text/DrawableTextEditorFont.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

#include "dsp/generators/IGenerator.h"
#include "processor/PluginProcessor.h"

ForgePanel::ForgePanel (MirewhelpAudioProcessor& processorToUse)
    : processor (processorToUse), forgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial())
{
    // File dialogs, delays and message boxes are reached through three function members, so each
    // can be replaced without touching its callers. fileChooser is dereferenced at the call and
    // must be set by then. If the user cancels, chosen receives an empty File.
    showFileDialog = [this] (const FileDialogRequest& request, std::function<void (const juce::File&)> chosen)
    {
        fileChooser->launchAsync (request.flags, [chosen = std::move (chosen)] (const juce::FileChooser& chooser)
                                  { chosen (chooser.getResult()); });
    };
    // The send code runs its watch, its debouncing and its return to idle through this member, and
    // its callbacks hold a SafePointer because the panel may be gone when they fire.
    callAfterDelay = [this] (int delayMs, std::function<void()> callback)
    { delayedCalls.callAfterDelay (delayMs, std::move (callback)); };
    showMessageBox = [] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text)
    { juce::AlertWindow::showMessageBoxAsync (icon, title, text); };

    forgeLookAndFeel = std::make_unique<ForgeLookAndFeel>();
    forgeLookAndFeel->applyForgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial());
    // The panel keeps only a plain pointer to the look, and its children inherit the look from it.
    setLookAndFeel (forgeLookAndFeel.get());
    // The panel fills itself: the pages and window under it are not painted when its pictures turn.
    setOpaque (forgeMaterial.shell.background.isOpaque());
    processor.addChangeListener (this);
    // Has to run before the corner loop below, which fills the selectors from the book.
    buildRecipeBook();
    // One channel of 2048 samples, the same size as each corner and blend input buffer. setSize
    // does not zero new memory, hence the explicit clears.
    blendBuffer.setSize (1, 2048);
    for (auto* buffer : {&cornerBuffers[0], &cornerBuffers[1], &cornerBuffers[2], &cornerBuffers[3], &blendInputs[0],
                         &blendInputs[1], &blendInputs[2], &blendInputs[3]})
    {
        buffer->setSize (1, 2048);
        buffer->clear();
    }
    blendBuffer.clear();

    parentBankGroup.setText ("PARENT ZOZ BANK");
    addAndMakeVisible (parentBankGroup);
    // Each corner gets a preview and a selector, and its index also picks its colours and its
    // starting recipe.
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        auto& preview = parentPreviews[corner];
        preview = std::make_unique<MandalaVisualizer>();
        preview->setQuality (MandalaVisualizer::Standard);
        preview->setTurnImagesEnabled (true);
        preview->setThemeColours (cornerColours[corner].first, cornerColours[corner].second);
        addAndMakeVisible (*preview);
        parentSelectors[corner] = std::make_unique<juce::ComboBox>();
        parentSelectors[corner]->setTooltip ("Choose the base algorithm for this Parent from the Recipe Book.");
        addAndMakeVisible (*parentSelectors[corner]);
        // These are item ids, not indices: a combo box reserves 0 for no selection, so recipe i is
        // added as i + 1. Corner 1 with id 3 therefore starts on recipeBook[2], and id 6 needs a
        // book of at least six recipes.
        static constexpr int initialRecipeIds[] = {1, 3, 4, 6};
        selectedRecipeIds[corner] = initialRecipeIds[corner];
        for (int i = 0; i < (int)recipeBook.size(); ++i)
            parentSelectors[corner]->addItem (recipeBook[(std::size_t)i].name, i + 1);
        // Silent, like the other starting values set with dontSendNotification, so that building
        // the panel does not count as an edit.
        parentSelectors[corner]->setSelectedId (initialRecipeIds[corner], juce::dontSendNotification);
    }
    refreshParentSelectors();

    mutateAllButton.setButtonText ("MUTATE ALL");
    mutateAllButton.setTooltip (
        "Generates new, musically useful variations for all four Parents based on the 'Mutation Amount'.");
    addAndMakeVisible (mutateAllButton);
    mutationAmountSlider.setRange (0.0, 1.0, 0.01);
    // A narrow value box: JUCE's 80 px one left the track about 15 px of a 95 px row.
    mutationAmountSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 34, 20);
    mutationAmountSlider.setValue (0.25, juce::dontSendNotification);
    mutationAmountSlider.setTooltip ("Controls the intensity of the MUTATE function, from subtle to extreme.");
    addAndMakeVisible (mutationAmountSlider);
    mutationAmountLabel.setText ("Mutation Amount:", juce::dontSendNotification);
    mutationAmountLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (mutationAmountLabel);

    incubatorGroup.setText ("INCUBATOR");
    addAndMakeVisible (incubatorGroup);
    // The pad takes the first colour of each corner's pair, so its corners match the parent
    // previews.
    xyPad = std::make_unique<XY_PadComponent>();
    xyPad->setCornerColours (cornerColours[0].first, cornerColours[1].first, cornerColours[2].first,
                             cornerColours[3].first);
    xyPad->updateVisuals();
    // The puck is the page's largest mandala (about 245 px at the default window size, some 27
    // MB of turn images); drawn directly it was most of the page's cost at rest.
    constexpr int puckTurnImagePixels = 8 * 1024 * 1024;
    xyPad->getPuck().setTurnImagesEnabled (true, puckTurnImagePixels);
    addAndMakeVisible (*xyPad);
    zDomainRail = std::make_unique<ForgeZDomainRail> (forgeMaterial);
    zDomainRail->setRange (zStart, zEnd);
    zDomainRail->setPreview (zPreview);
    addAndMakeVisible (*zDomainRail);

    // Added without being made visible, so it stays hidden until something shows it.
    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.forge", juce::String());
    addChildComponent (*helpHotspot);

    inspectorGroup.setText ("ZOZ INSPECTOR");
    addAndMakeVisible (inspectorGroup);
    visualizerSlot = std::make_unique<ForgeVisualizerSlot>();
    addAndMakeVisible (*visualizerSlot);
    addAndMakeVisible (subPresetSelector);
    // Hidden again at once: the selector belongs to the panel from the start but does not show
    // yet.
    subPresetSelector.setVisible (false);
    subPresetSelector.setTextWhenNothingSelected ("CUSTOM");
    subPresetSelector.setTooltip ("Select a generator sub-preset for the currently selected corner. This applies a "
                                  "parameter snapshot to the selected corner only.");

    presetNameEditor.setText ("MyForgeSound", true);
    orlune::ui::keepTextDrawable (presetNameEditor, presetNameEditor.getFont());
    addAndMakeVisible (presetNameEditor);
    saveButton.setButtonText ("SAVE");
    loadButton.setButtonText ("LOAD");
    exportButton.setButtonText ("EXPORT");
    exportButton.setTooltip ("Export as standard .wav file.");
    saveToLibraryButton.setButtonText ("SAVE TO LIBRARY");
    saveToLibraryButton.setTooltip ("Save this recipe to the internal Dedav User Library.");
    for (auto* button : {&saveButton, &loadButton, &exportButton, &saveToLibraryButton})
        addAndMakeVisible (*button);

    finishLabel.setText ("FINISH", juce::dontSendNotification);
    finishLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (finishLabel);
    finishSelector.addItem ("RAW", 1);
    finishSelector.addItem ("GENTLE", 2);
    finishSelector.addItem ("STANDARD", 3);
    // Id 3 is STANDARD, the finish a new panel starts with.
    finishSelector.setSelectedId (3, juce::dontSendNotification);
    finishSelector.setTooltip ("Dedav Finish: controls the final refinement applied to the blended Dedav result. "
                               "Affects visuals, send, and export.");
    addAndMakeVisible (finishSelector);

    osc1TargetButton.setButtonText ("OSC 1");
    osc2TargetButton.setButtonText ("OSC 2");
    // Both oscillators start as targets. handleTargetButtonClicked later keeps at least one of
    // them on.
    for (auto* target : {&osc1TargetButton, &osc2TargetButton})
    {
        target->setClickingTogglesState (true);
        target->setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (*target);
    }

    autoSendLabel.setText ("AUTO SEND", juce::dontSendNotification);
    autoSendLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (autoSendLabel);
    autoSendLastPuckButton.setButtonText ("LAST PUCK");
    autoSendLastEditButton.setButtonText ("LAST EDIT");
    addAndMakeVisible (autoSendLastPuckButton);
    addAndMakeVisible (autoSendLastEditButton);

    sendButton.setButtonText ("SEND TO LIVE OSCILLATOR");
    addAndMakeVisible (sendButton);
    resetButton.setButtonText ("RESET");
    resetButton.setTooltip ("Reset Dedav Engine - clears pending Dedav jobs and restarts the Dedav worker.");
    // Colours set on the button itself take precedence over those of the look. updateSendStatusUI
    // rewrites the off-state text colour with each send state, while the other three stay as set
    // until something else changes them.
    resetButton.setColour (juce::TextButton::buttonColourId, forgeMaterial.utilityFill);
    resetButton.setColour (juce::TextButton::buttonOnColourId, forgeMaterial.utilityFill);
    resetButton.setColour (juce::TextButton::textColourOffId, forgeMaterial.utilityText);
    resetButton.setColour (juce::TextButton::textColourOnId, forgeMaterial.utilityTextOn);
    addAndMakeVisible (resetButton);
    sendStatusLabel.setJustificationType (juce::Justification::centred);
    sendStatusLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (sendStatusLabel);

    addAndMakeVisible (inspectorViewport);
    // Comes after the widgets held by pointer, such as the pad, the rail and the previews, have
    // been created.
    installCallbacks();

    updateSendStatusUI();
    refreshForgeActionAffordances();
    // The selectors already hold their starting ids from the corner loop, so the generators can be
    // built from them before a corner is selected and the initial design is loaded.
    rebuildGeneratorsFromSelectors();
    setSelectedCorner (0);
    loadInitialDesign();
    // The first registered theme replaces the legacy dark material used during construction; the
    // registry must therefore not be empty.
    applyThemeMaterials (buildMaterialsForDescriptor (registry().front()));

    // A parameter the state does not have is skipped. Each attachment calls back on the message
    // thread when its parameter changes.
    for (const auto* id : {"OSC1_WT_POSITION", "OSC2_WT_POSITION"})
        if (auto* position = processor.getValueTreeState().getParameter (id))
            wavetablePositionWatches.push_back (std::make_unique<juce::ParameterAttachment> (
                *position, [this] (float) { followLinkedWavetablePosition(); }));
    // An attachment does not report the value its parameter already has, so the starting position
    // is taken over by this direct call.
    followLinkedWavetablePosition();
}

ForgePanel::~ForgePanel()
{
    // A preview scrub still locking through Key Seal must not leave its gesture on the rail
    // that goes with the panel.
    if (auto* service = KeysealInteractionService::findFor (processor); service != nullptr && zDomainRail != nullptr)
        if (auto& adapter = *service->gestureAdapter;
            adapter.isGestureActive() && adapter.getGestureOwner() == zDomainRail.get())
            adapter.cancelUserGesture();
    // Ended by hand while the child widgets still exist, rather than whenever member destruction
    // reaches it.
    previewEdit.reset();
    // The processor was given a plain pointer to this panel and would otherwise go on notifying a
    // deleted listener.
    processor.removeChangeListener (this);
    // The look is a member and is destroyed before the Component base, which must not still point
    // to it by then.
    setLookAndFeel (nullptr);
}

// Being visible is not enough: a panel inside a hidden page is not showing, and the refresh is
// skipped then.
void ForgePanel::visibilityChanged()
{
    if (OrluneUI::isShowingOnScreen (*this))
        updateSendStatusUI();
}

void ForgePanel::paint (juce::Graphics& g)
{
    // An opaque component must cover all its pixels, which is why the constructor ties setOpaque
    // to this colour being opaque.
    g.fillAll (forgeMaterial.shell.background);
}

// Drawn after the children, so the frame lies on top of the selected corner's widgets.
void ForgePanel::paintOverChildren (juce::Graphics& g)
{
    if (selectedCorner < 0 || selectedCorner > 3)
        return;
    // The frame's four sides as drawRect lays them (top and bottom the whole width, the sides
    // between them), each filled as whole pixels and only where the repainted area reaches it:
    // the corners' mandalas and the puck repaint many times a second inside or away from it.
    auto frame = cornerBounds[(std::size_t)selectedCorner];
    const auto clip = g.getClipBounds();
    // 0xCC is 204 of 255, an alpha of 80 %.
    g.setColour (forgeMaterial.corners[selectedCorner].colour.withAlpha ((juce::uint8)0xCC));
    // Each cut shrinks the frame, and a braced list is evaluated from left to right, so the strips
    // never overlap. A corner of 100 by 80 gives two strips of 100 by 2 and then two of 2 by 76.
    // Overlapping ends would show as denser spots in the translucent colour.
    constexpr int thickness = 2;
    for (const auto side : {frame.removeFromTop (thickness), frame.removeFromBottom (thickness),
                            frame.removeFromLeft (thickness), frame.removeFromRight (thickness)})
        if (side.intersects (clip))
            g.fillRect (side);
}
