#include "ui/header/HeaderPanel.h"

#include "core/ClientVersion.h"
#include "ui/foundation/ColourContrast.h"
#include "ui/foundation/OrluneFonts.h"

namespace
{
// Opacity of the accent plate behind the lit page button's caption.
constexpr float litPlateAlpha = 0.85f;

const char* const writeOffTooltip = "Click: Arm Key Seal WRITE | Double-click: Open Full Panel | Right-click: Menu";

// The WRITE button's tooltip for a state; off wins over everything, then waiting for a note.
juce::String writeTooltip (bool armed, bool noteSelected, bool capturing)
{
    if (!armed)
        return writeOffTooltip;
    if (!noteSelected)
        return "Key Seal WRITE - waiting for note | Double-click: Open Full Panel | Right-click: Menu";
    if (!capturing)
        return "Key Seal WRITE - note selected | Double-click: Open Full Panel | Right-click: Menu";
    return "Key Seal WRITE - capturing local Lock | Double-click: Open Full Panel | Right-click: Menu";
}

// Cuts slots of nominal widths from the left of a span; a slot takes what is left when less
// than its width remains, so on a narrow bar the later slots shrink to nothing.
struct SlotCutter
{
    int x, end;

    juce::Range<int> take (int width)
    {
        const int taken = juce::jlimit (0, juce::jmax (0, end - x), width);
        const juce::Range<int> slot (x, x + taken);
        x += taken;
        return slot;
    }
};
} // namespace

HeaderPanel::HeaderPanel (PresetManager& presetManagerToUse)
    : presetManager (presetManagerToUse)
    , themeDescriptor (registry().front())
{
    navigationEntries = {
        {&forgeButton, Dedav, 5},   {&synthButton, Synth, 0}, {&sampleButton, Sample, -1}, {&filterButton, Filter, -1},
        {&matrixButton, Matrix, 1}, {&arpButton, Arp, 2},     {&fxButton, Fx, 3},          {&globalButton, Global, 4},
    };

    for (const auto& entry : navigationEntries)
    {
        auto& button = *entry.button;
        addAndMakeVisible (button);
        button.addListener (this);
        button.setClickingTogglesState (true);
        button.setRadioGroupId (1);
        button.setLookAndFeel (&navButtonLookAndFeel);
        button.setWantsKeyboardFocus (false);
        button.setToggleState (entry.pageIndex == 0, juce::dontSendNotification);
    }

    for (auto* button : {&genomeButton, &velmiraButton, &undoButton, &redoButton, &helpButton, &keysealWriteButton})
    {
        addAndMakeVisible (*button);
        button->setButtonText ({});
        button->setWantsKeyboardFocus (false);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    }
    undoButton.setTooltip ("Undo");
    redoButton.setTooltip ("Redo");
    genomeButton.setTooltip ("Open Genome");
    velmiraButton.setTooltip ("Open Velmira");
    for (auto* button : {&genomeButton, &velmiraButton})
    {
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->addListener (this);
    }
    undoButton.addListener (this);
    redoButton.addListener (this);
    helpButton.setTooltip ("Help Mode");
    helpButton.setClickingTogglesState (true);
    helpButton.addListener (this);
    // WRITE reacts to presses, not clicks, so the header listens to its mouse.
    keysealWriteButton.setTooltip (writeOffTooltip);
    keysealWriteButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    keysealWriteButton.addMouseListener (this, false);

    applyThemeDescriptor (themeDescriptor);
}

HeaderPanel::~HeaderPanel()
{
    for (const auto& entry : navigationEntries)
        entry.button->removeListener (this);
    genomeButton.removeListener (this);
    velmiraButton.removeListener (this);
    undoButton.removeListener (this);
    redoButton.removeListener (this);
    helpButton.removeListener (this);
    keysealWriteButton.removeMouseListener (this);
}

void HeaderPanel::paint (juce::Graphics& g)
{
    const auto& theme = themeDescriptor.theme;
    g.fillAll (theme.panel);
    g.setColour (theme.outline);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);

    g.setColour (theme.textMuted);
    g.setFont (OrluneFonts::bold (16.0f));
    g.drawText ("HeaderPanel", getLocalBounds().reduced (14, 0), juce::Justification::centredRight, false);

    paintCommandButton (g, genomeButton, "GEN", genomeActive);
    paintCommandButton (g, velmiraButton, "VEL", velmiraActive);
    paintCommandButton (g, keysealWriteButton, "WRITE", keysealWriteArmed);
    paintCommandButton (g, undoButton, {}, false);
    paintCommandButton (g, redoButton, {}, false);
    paintCommandButton (g, helpButton, {}, helpModeActive);
}

void HeaderPanel::paintCommandButton (juce::Graphics& g, const juce::Button& button, const juce::String& caption,
                                      bool lit) const
{
    const auto area = button.getBounds().toFloat();
    if (area.isEmpty())
        return;

    const auto& theme = themeDescriptor.theme;
    const float alpha = button.isEnabled() ? 1.0f : 0.35f;
    g.setColour ((lit ? theme.accent : theme.outline).withMultipliedAlpha (alpha));
    if (lit)
        g.fillRoundedRectangle (area, 4.0f);
    else
        g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);

    g.setColour ((lit ? theme.panel : theme.textMuted).withMultipliedAlpha (alpha));
    if (&button == &helpButton)
    {
        g.setFont (OrluneFonts::bold (area.getHeight() * 0.7f));
        g.drawText ("?", button.getBounds(), juce::Justification::centred, false);
        return;
    }
    if (caption.isNotEmpty())
    {
        g.setFont (OrluneFonts::bold (juce::jmin (13.0f, area.getHeight() * 0.55f)));
        g.drawFittedText (caption, button.getBounds(), juce::Justification::centred, 1, 0.7f);
        return;
    }

    // Undo and redo: a half-turn arrow ending at the top, pointing left for undo; redo is
    // its mirror image.
    const auto centre = area.getCentre();
    const float radius = area.getWidth() * 0.22f;
    const float head = radius * 0.75f;
    juce::Path glyph;
    glyph.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::pi, true);
    juce::Path arrowHead;
    arrowHead.addTriangle (centre.x - head, centre.y - radius, centre.x + head * 0.3f, centre.y - radius - head,
                           centre.x + head * 0.3f, centre.y - radius + head);
    if (&button == &redoButton)
    {
        const auto mirror = juce::AffineTransform::scale (-1.0f, 1.0f, centre.x, centre.y);
        glyph.applyTransform (mirror);
        arrowHead.applyTransform (mirror);
    }
    g.strokePath (glyph, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillPath (arrowHead);
}

void HeaderPanel::resized()
{
    const int inner = juce::jmax (0, getWidth() - 24);
    int right = getWidth() - 24 >= 813 ? juce::jmin (inner * 48 / 100, 560) : 390;
    right = juce::jmin (right, inner);

    const int pagesWidth = juce::jmax (0, inner - right - 12);
    const int height = juce::jmax (0, getHeight() - 12);
    const int count = (int)navigationEntries.size();
    for (int i = 0; i < count; ++i)
        navigationEntries[(size_t)i].button->setBounds (18 + i * (pagesWidth / count), 6, pagesWidth / count, height);

    // The right block from its left edge: the Genome, Velmira and WRITE buttons, then undo,
    // redo and help as squares centred in their slots.
    const int blockLeft = 12 + inner - right;
    SlotCutter cutter{blockLeft, blockLeft + right};
    for (auto* hero : {&genomeButton, &velmiraButton, &keysealWriteButton})
    {
        const auto slot = cutter.take (32);
        hero->setBounds (slot.getStart() + 1, 6, juce::jmax (0, slot.getLength() - 2), height);
        cutter.take (hero == &keysealWriteButton ? 7 : 3);
    }
    for (auto* button : {&undoButton, &redoButton, &helpButton})
    {
        const auto slot = cutter.take (28);
        const auto box = juce::Rectangle<int> (slot.getStart(), 0, slot.getLength(), getHeight()).reduced (2);
        const int side = juce::jmax (0, juce::jmin (slot.getLength() - 4, height));
        button->setBounds (box.withSizeKeepingCentre (side, side));
    }
}

void HeaderPanel::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &keysealWriteButton)
    {
        if (event.mods.isRightButtonDown() || event.mods.isCtrlDown())
        {
            juce::Component::SafePointer<HeaderPanel> safeThis (this);
            createKeysealWriteMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&keysealWriteButton),
                                                    [safeThis] (int itemId)
                                                    {
                                                        if (safeThis != nullptr)
                                                            safeThis->keysealWriteMenuItemChosen (itemId);
                                                    });
            return;
        }
        if (event.mods.isLeftButtonDown())
        {
            // The first press of a double-click has toggled already; the second toggles back,
            // so a double-click only opens the page.
            const int clicks = event.getNumberOfClicks();
            if (clicks <= 2 && onKeysealWriteToggle)
                onKeysealWriteToggle();
            if (clicks == 2 && onOpenKeysealPanel)
                onOpenKeysealPanel();
            return;
        }
    }

    if (!onPageSelected || !event.mods.isRightButtonDown())
        return;
    onPageSelected (event.mods.isCtrlDown() ? 1001 : 1000);
}

juce::PopupMenu HeaderPanel::createKeysealWriteMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("KEY SEAL");
    menu.addItem (1, "Open Full Panel", onOpenKeysealPanel != nullptr);
    menu.addItem (2, keysealWriteArmed ? "Disarm WRITE" : "Arm WRITE", onKeysealWriteToggle != nullptr);
    return menu;
}

juce::PopupMenu HeaderPanel::createQuickMenu()
{
    juce::PopupMenu menu;
    juce::Component::SafePointer<HeaderPanel> safeThis (this);
    // An item that runs the slot once the menu has closed; an empty slot lists nothing.
    const auto addSlotItem = [&menu, safeThis] (const juce::String& label, std::function<void()> HeaderPanel::*slot)
    {
        if (!(safeThis.getComponent()->*slot))
            return;
        juce::PopupMenu::Item item (label);
        item.itemID = -1; // the action does the work
        item.action = [safeThis, slot]
        {
            if (safeThis != nullptr && safeThis.getComponent()->*slot)
                (safeThis.getComponent()->*slot)();
        };
        menu.addItem (std::move (item));
    };

    menu.addSectionHeader ("Help & Community");
    addSlotItem ("Check for Updates... (current v" + orlune::build::getClientVersionString() + ")",
                 &HeaderPanel::onCheckForUpdates);

    menu.addSectionHeader ("Getting Started");
    addSlotItem ("Replay Welcome", &HeaderPanel::onReplayWelcome);
    addSlotItem ("Replay Synth Tour", &HeaderPanel::onReplaySynthTour);
    addSlotItem ("Replay Dedav Tour", &HeaderPanel::onReplayForgeTour);
    addSlotItem ("Reset Synth Tour", &HeaderPanel::onResetSynthTour);
    addSlotItem ("Reset Dedav Tour", &HeaderPanel::onResetForgeTour);
    return menu;
}

void HeaderPanel::keysealWriteMenuItemChosen (int itemId)
{
    if (itemId == 1 && onOpenKeysealPanel)
        onOpenKeysealPanel();
    else if (itemId == 2 && onKeysealWriteToggle)
        onKeysealWriteToggle();
}

void HeaderPanel::setActivePage (int pageIndex)
{
    for (const auto& entry : navigationEntries)
        entry.button->setToggleState (pageIndex >= 0 && entry.pageIndex == pageIndex, juce::dontSendNotification);
}

void HeaderPanel::setActiveNavigationTarget (NavigationTarget target)
{
    for (const auto& entry : navigationEntries)
        entry.button->setToggleState (entry.target == target, juce::dontSendNotification);
}

void HeaderPanel::setKeysealWriteState (bool armed, bool noteSelected, bool capturing)
{
    if (armed == keysealWriteArmed && noteSelected == keysealNoteSelected && capturing == keysealCapturing)
        return;

    keysealWriteArmed = armed;
    keysealNoteSelected = noteSelected;
    keysealCapturing = capturing;
    keysealWriteButton.setTooltip (writeTooltip (armed, noteSelected, capturing));
    repaint (keysealWriteButton.getBounds().expanded (3).getIntersection (getLocalBounds()));
}

void HeaderPanel::setHelpModeState (bool active)
{
    if (helpModeActive == active && helpButton.getToggleState() == active)
        return;
    helpModeActive = active;
    helpButton.setToggleState (active, juce::dontSendNotification);
    helpButton.setTooltip (active ? "Exit Help Mode" : "Help Mode");
    repaint (helpButton.getBounds().expanded (3).getIntersection (getLocalBounds()));
}

void HeaderPanel::setHeroSystemActiveState (bool genome, bool velmira)
{
    if (genome == genomeActive && velmira == velmiraActive)
        return;

    genomeActive = genome;
    velmiraActive = velmira;
    juce::Rectangle<int> area;
    for (const auto* button : {&genomeButton, &velmiraButton})
        if (!button->getBounds().isEmpty())
            area = area.isEmpty() ? button->getBounds() : area.getUnion (button->getBounds());
    repaint (area.expanded (3).getIntersection (getLocalBounds()));
}

void HeaderPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeDescriptor = descriptor;
    const auto& theme = descriptor.theme;
    // The lit caption stands on the accent plate (drawn over the bar at litPlateAlpha), where
    // the theme's text colour may be the accent itself; it takes the ink that reads best.
    const auto litPlate = theme.panel.overlaidWith (theme.accent.withAlpha (litPlateAlpha));
    const auto litCaption = OrluneUI::readableInk (litPlate, {theme.text, theme.background, juce::Colours::white});
    for (const auto& entry : navigationEntries)
    {
        auto& button = *entry.button;
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::buttonOnColourId, theme.accent);
        button.setColour (juce::TextButton::textColourOffId, theme.textMuted);
        button.setColour (juce::TextButton::textColourOnId, litCaption);
    }
    repaint();
}

void HeaderPanel::buttonClicked (juce::Button* button)
{
    if (button == &helpButton)
    {
        helpModeActive = helpButton.getToggleState();
        helpButton.setTooltip (helpModeActive ? "Exit Help Mode" : "Help Mode");
        repaint (helpButton.getBounds().expanded (3).getIntersection (getLocalBounds()));
        if (onHelpModeChanged)
            onHelpModeChanged (helpModeActive);
        return;
    }
    if (button == &undoButton || button == &redoButton)
    {
        if (auto& command = button == &undoButton ? onUndo : onRedo)
            command();
        return;
    }
    if (button == &genomeButton || button == &velmiraButton)
    {
        if (auto& command = button == &genomeButton ? onOpenGenome : onOpenVelmira)
            command();
        return;
    }

    for (const auto& entry : navigationEntries)
    {
        if (entry.button != button)
            continue;
        // The radio group switches the lit button off with a click message of its own before
        // the clicked one turns on; only the button that is on asks for its page.
        if (!button->getToggleState())
            return;
        if (onNavigate)
            onNavigate (entry.target);
        else if (entry.pageIndex >= 0 && onPageSelected)
            onPageSelected (entry.pageIndex);
        return;
    }
}

juce::Font HeaderPanel::NavButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return OrluneFonts::bold (juce::jmin (16.0f, (float)buttonHeight * 0.6f), 0.05f);
}

void HeaderPanel::NavButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                              const juce::Colour& background, bool highlighted, bool)
{
    const auto area = button.getLocalBounds().toFloat().reduced (2.0f, 1.0f);
    if (button.getToggleState())
    {
        g.setColour (background.withAlpha (litPlateAlpha));
        g.fillRoundedRectangle (area, 4.0f);
    }
    else if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::textColourOffId).withAlpha (0.12f));
        g.fillRoundedRectangle (area, 4.0f);
    }
}
