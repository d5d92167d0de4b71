// The editor's size: the interface scale, the macro dock's width and fitting the window to its monitor.

#include "ui/editor/PluginEditor.h"

#include "core/GlobalUiProps.h"
#include "ui/editor/InterfaceScale.h"
#include "ui/master/MasterReactorPanel.h"

namespace
{
constexpr int kLogicalHeight = orlune::ui::kEditorLogicalHeight;

const juce::Identifier uiScaleId ("uiScale");
const juce::Identifier uiMacroOpenId ("uiMacroOpen");
} // namespace

void MirewhelpAudioProcessorEditor::setUiScale (float scale)
{
    uiScale = orlune::ui::clampUiScale (scale);
    if (masterReactorPanel != nullptr)
        masterReactorPanel->interfaceScale = uiScale;

    sizeWindowToDock();

    uiState().setProperty (uiScaleId, (double)uiScale, nullptr);
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue ("uiScaleGlobal", (double)uiScale);
    settings.saveIfNeeded();
    resized();
}

void MirewhelpAudioProcessorEditor::sizeWindowToDock()
{
    const int logicalWidth = orlune::ui::editorLogicalWidth (macroDockOpen);
    setBounds (getX(), getY(), juce::roundToInt ((float)logicalWidth * uiScale),
               juce::roundToInt ((float)kLogicalHeight * uiScale));
}

void MirewhelpAudioProcessorEditor::toggleMacroDock()
{
    if (macroDockPhase == 1 || macroDockPhase == 3)
        return;

    macroDockOpen = !macroDockOpen;
    uiState().setProperty (uiMacroOpenId, macroDockOpen, nullptr);
    if (macroDockOpen)
    {
        // The window widens before the dock slides in.
        macroDockPhase = 1;
        sizeWindowToDock();
    }
    else
    {
        // The window keeps its width until the dock has slid out.
        macroDockPhase = 3;
    }
    repaint();
    startTimer (16);
}

void MirewhelpAudioProcessorEditor::scaleToMonitor()
{
    juce::Component* window = this;
    while (window != nullptr && !window->isOnDesktop())
        window = window->getParentComponent();
    if (window == nullptr)
        return;

    auto& desktop = juce::Desktop::getInstance();
    bool known = false;
    for (int i = 0; i < desktop.getNumComponents() && !known; ++i)
        known = desktop.getComponent (i) == window;
    if (!known)
        return;

    const auto* best = displayHoldingMostOf (window->getScreenBounds());
    if (best == nullptr)
        return;
    const auto userArea = best->userArea;

    setUiScale (orlune::ui::fitScaleToUserArea (userArea, macroDockOpen));

    // The window has grown with the editor, its content, about its top-left corner: when that
    // took it, frame included, past the display's user area, it moves back inside.
    auto outer = window->getScreenBounds();
    if (auto* peer = window->getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            outer = (*frame).addedTo (outer);
    const auto placed = orlune::ui::keepWindowInside (outer, userArea);
    if (placed != outer)
        window->setTopLeftPosition (window->getPosition() + (placed.getPosition() - outer.getPosition()));

    // The window's own frame is painted again once the system has taken the new size: a
    // repaint asked for now is clipped to the old one.
    juce::MessageManager::callAsync (
        [grown = juce::Component::SafePointer<juce::Component> (window)]
        {
            if (grown != nullptr)
                grown->repaint();
        });
}

const juce::Displays::Display* MirewhelpAudioProcessorEditor::displayHoldingMostOf (juce::Rectangle<int> area)
{
    const juce::Displays::Display* best = nullptr;
    juce::int64 bestOverlap = -1;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto overlap = display.totalArea.getIntersection (area);
        const auto size = (juce::int64)overlap.getWidth() * overlap.getHeight();
        if (size >= bestOverlap)
        {
            bestOverlap = size;
            best = &display;
        }
    }
    return best;
}

void MirewhelpAudioProcessorEditor::setScaleToMonitorMode (bool on)
{
    scaleToMonitorMode = on;
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue ("uiScaleToMonitor", on);
    settings.saveIfNeeded();
    if (masterReactorPanel != nullptr)
        masterReactorPanel->scaleToMonitor = on;
    if (on)
        scaleToMonitor();
}
