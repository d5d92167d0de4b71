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

    // The display the window lies most on before it grows or shrinks keeps it.
    auto* window = ownWindow();
    const auto* display = window != nullptr ? displayHoldingMostOf (outerBounds (*window)) : nullptr;
    sizeWindowToDock();
    if (window != nullptr && display != nullptr)
        keepWindowInside (*window, display->userArea);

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

juce::Component* MirewhelpAudioProcessorEditor::ownWindow()
{
    juce::Component* window = this;
    while (window != nullptr && !window->isOnDesktop())
        window = window->getParentComponent();
    if (window == nullptr)
        return nullptr;

    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i) == window)
            return window;
    return nullptr;
}

void MirewhelpAudioProcessorEditor::scaleToMonitor()
{
    auto* window = ownWindow();
    if (window == nullptr)
        return;
    if (const auto* best = displayHoldingMostOf (window->getScreenBounds()))
        setUiScale (orlune::ui::fitScaleToUserArea (best->userArea, macroDockOpen));
}

juce::Rectangle<int> MirewhelpAudioProcessorEditor::outerBounds (juce::Component& window)
{
    auto outer = window.getScreenBounds();
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            outer = (*frame).addedTo (outer);
    return outer;
}

void MirewhelpAudioProcessorEditor::keepWindowInside (juce::Component& window, juce::Rectangle<int> userArea)
{
    // The window has grown or shrunk with the editor, its content, about its top-left corner:
    // when that took it, frame included, past an edge of the area, it moves back inside, as
    // much of it as fits.
    const auto outer = outerBounds (window);
    const auto placed = orlune::ui::keepWindowInside (outer, userArea);
    if (placed != outer)
        window.setTopLeftPosition (window.getPosition() + (placed.getPosition() - outer.getPosition()));

    // The window's own frame is painted again once the system has taken the new size: a
    // repaint asked for now is clipped to the old one.
    juce::MessageManager::callAsync (
        [resized = juce::Component::SafePointer<juce::Component> (&window)]
        {
            if (resized != nullptr)
                resized->repaint();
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
