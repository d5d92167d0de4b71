// The editor's hosting of the prompt-to-patch rail: which surface shows, where it sits, and
// its own always-on-top window while the performance page covers the editor.

#include "ui/editor/PluginEditor.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/GlobalUiProps.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/presets/PresetBrowserOverlay.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
// Limits a rail of w x h at `position` to `area`, 8 pixels from its edges; where the area is
// too small, at least 40 pixels of the rail stay inside horizontally and its top 32
// vertically. Without a size or an area the position stays.
juce::Point<int> clampRailPosition (juce::Point<int> position, int w, int h, juce::Rectangle<int> area)
{
    if (w <= 0 || h <= 0 || area.getWidth() <= 0 || area.getHeight() <= 0)
        return position;

    const auto limit = [] (int value, int low, int high, int fallbackLow, int fallbackHigh)
    {
        // An area smaller than the rail plus its two 8-pixel margins turns the range round, and
        // jlimit needs low <= high. With an area 200 high starting at 0 and a rail 270 high, the
        // range 8 to -78 gives way to 8 to 168, so a y of 300 becomes 168 and 32 rows stay in
        // reach.
        if (low > high)
        {
            // The fallback pair can come reversed as well: an area 30 wide and a rail 480 wide
            // give -440 and -448.
            low = juce::jmin (fallbackLow, fallbackHigh);
            high = juce::jmax (fallbackLow, fallbackHigh);
        }
        return juce::jlimit (low, high, value);
    };
    return {limit (position.x, area.getX() + 8, area.getRight() - w - 8, area.getX() - w + 40, area.getRight() - w + 2),
            limit (position.y, area.getY() + 8, area.getBottom() - h - 8, area.getY() + 8, area.getBottom() - 32)};
}
} // namespace

// The answer changes as soon as velmiraMediumPanelPreferred does, so code that still needs the old
// surface must fetch it before it changes the flag. The result is null only when the choice falls
// on a missing intentPanel.
juce::Component* MirewhelpAudioProcessorEditor::activeIntentSurface() const
{
    if (velmiraMediumPanelPreferred && intentMediumPanel != nullptr)
        return intentMediumPanel.get();
    return intentPanel.get();
}

// Looks at both panels, not just the active one, so a panel still showing counts whichever is
// preferred.
bool MirewhelpAudioProcessorEditor::isIntentSurfaceVisible() const
{
    return (intentPanel != nullptr && intentPanel->isVisible()) ||
           (intentMediumPanel != nullptr && intentMediumPanel->isVisible());
}

// The same figure serves the embedded rail, in logical pixels that contentRoot scales, and the
// floating window, in unscaled screen pixels.
int MirewhelpAudioProcessorEditor::intentRailWidth() const
{
    if (activeIntentSurface() == intentMediumPanel.get())
        return 600;
    return intentPanel != nullptr && intentPanel->isDetailsExpanded() ? 508 : 480;
}

// The greatest y the default placement allows, counted from the editor's top. It is smaller with
// details open, so the taller rail starts higher. It needs an active surface, which both callers
// here settle first.
int MirewhelpAudioProcessorEditor::intentRailTopLimit() const
{
    if (activeIntentSurface() == intentMediumPanel.get())
        return intentMediumPanel->detailsExpanded ? 92 : 138;
    return intentPanel != nullptr && intentPanel->isDetailsExpanded() ? 168 : 214;
}

int MirewhelpAudioProcessorEditor::getActiveVelmiraPreferredHeight() const
{
    const auto* surface = activeIntentSurface();
    if (surface == nullptr)
        return 0;
    if (surface == intentMediumPanel.get())
    {
        // These two states have a height of their own, whether or not details are open.
        if (intentMediumPanel->disabledState || intentMediumPanel->welcomeState)
            return 520;
        return intentMediumPanel->detailsExpanded ? 704 : 522;
    }
    // Not null here: an active surface exists and is not the medium panel, so it is intentPanel.
    const auto& mini = *intentPanel;
    if (!mini.isReady())
        return 266;
    // An open feedback card adds its height and an 8-pixel gap: with details open, a card of 120
    // makes 472 + 128 = 600.
    const int feedback = !mini.isFeedbackExpanded() ? 0 : mini.feedbackCardHeight() + 8;
    return (mini.isDetailsExpanded() ? 472 : 270) + feedback;
}

// The default place in contentRoot's logical coordinates. In an area of 1200 x 830 at 0,0 with no
// performance page, a mini rail of 480 x 270 wants x = 1200 - 480 - 24 = 696, which the anchor at
// 600 + 105 = 705 lets stand.
juce::Rectangle<int> MirewhelpAudioProcessorEditor::getIntentRailDefaultLocalBounds() const
{
    const auto* surface = activeIntentSurface();
    if (surface == nullptr)
        return {};

    const bool medium = surface == intentMediumPanel.get();
    const auto full = fullArea();
    const int w = intentRailWidth();
    const int h = getActiveVelmiraPreferredHeight();

    const int anchor = full.getX() + full.getWidth() / 2 + (medium ? 64 : 105);
    const int inset = !performancePageOpen ? 24 : (medium ? 64 : 300);
    int x = juce::jmax (full.getRight() - w - inset, full.getX() + 24);
    x = juce::jmin (x, anchor);
    if (anchor < full.getX() + 24)
        x = full.getX() + 24;

    // The rail hangs 96 above the bottom, but not below this limit nor within 56 of the top. In
    // the same area 830 - 270 - 96 = 464 is cut to 214.
    const int top = intentRailTopLimit();
    int y = juce::jmax (full.getBottom() - h - 96, full.getY() + 56);
    y = juce::jmin (y, top);
    if (top < full.getY() + 56)
        y = full.getY() + 56;
    return {x, y, w, h};
}

// The area must be in the same coordinates as the surface's position: screen pixels for a floating
// rail, logical ones for an embedded rail. A floating rail is held to the editor's own screen
// rectangle, not to the whole display.
juce::Rectangle<int> MirewhelpAudioProcessorEditor::getIntentRailClampAreaForCurrentHost() const
{
    const auto* surface = activeIntentSurface();
    if (surface != nullptr && surface->isOnDesktop())
    {
        const auto screen = getScreenBounds();
        if (!screen.isEmpty())
            return screen;

        // Reached only while the editor has no screen rectangle; the displays then stand in for
        // it, the primary one last.
        if (auto* peer = getPeer())
            if (const auto* display = displayHoldingMostOf (peer->getBounds()))
                return display->userArea;
        if (const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return primary->userArea;
    }
    return fullArea();
}

// Without resetPosition the rail keeps its place, takes its current size and is clamped again. A
// rail at y 500 in an area 830 high that grows from 270 to 472 moves up to 830 - 472 - 8 = 350
// instead of running out at the bottom.
void MirewhelpAudioProcessorEditor::layoutIntentRail (bool resetPosition)
{
    auto* surface = activeIntentSurface();
    if (surface == nullptr)
        return;

    const int w = intentRailWidth();
    const int h = getActiveVelmiraPreferredHeight();

    if (!surface->isOnDesktop())
    {
        // Empty bounds mean the surface has no place yet to keep, so it gets the default one.
        const auto position = resetPosition || surface->getBounds().isEmpty()
                                  ? getIntentRailDefaultLocalBounds().getPosition()
                                  : surface->getPosition();
        surface->setBounds (
            juce::Rectangle<int> (w, h).withPosition (clampRailPosition (position, w, h, getIntentRailClampAreaForCurrentHost())));
        // Raised without focus, since a plain window resize comes through here too.
        if (surface->isVisible())
            surface->toFront (false);
        return;
    }

    // The floating window is not scaled; the offsets from the editor's edges are.
    if (!surface->isVisible())
        return;
    auto position = surface->getPosition();
    const auto screen = getScreenBounds();
    if (resetPosition && !screen.isEmpty())
    {
        const bool medium = surface == intentMediumPanel.get();
        // At scale 2, with the editor at x 100 and 2400 wide, a mini rail 480 wide may lie from
        // 148 to 1510. It wants 2500 - 480 - 600 = 1420 and gets it.
        const float s = uiScale > 0.0f ? uiScale : 1.0f;
        const auto scaled = [s] (int offset) { return juce::roundToInt ((float)offset * s); };

        const int left = screen.getX() + scaled (24);
        const int right = juce::jmax (left, screen.getX() + screen.getWidth() / 2 + scaled (medium ? 64 : 105));
        const int top = screen.getY() + scaled (56);
        const int bottom = juce::jmax (top, screen.getY() + scaled (intentRailTopLimit()));
        // The insets 64 and 300 are those the default bounds use with the performance page open,
        // the case in which the rail floats.
        position = {juce::jlimit (left, right, screen.getRight() - w - scaled (medium ? 64 : 300)),
                    juce::jlimit (top, bottom, screen.getBottom() - h - scaled (96))};
    }
    else if (resetPosition)
    {
        // With no screen rectangle to measure from, the logical default is the starting point and
        // the clamp below brings it into the fallback area.
        position = getIntentRailDefaultLocalBounds().getPosition();
    }
    surface->setBounds (
        juce::Rectangle<int> (w, h).withPosition (clampRailPosition (position, w, h, getIntentRailClampAreaForCurrentHost())));
    // Unlike the embedded branch this asks for keyboard focus, even when only the height has
    // changed.
    surface->toFront (true);
}

// Undoes floatIntentSurface and can be called on a surface that is already embedded.
// addChildComponent leaves visibility as it was, so callers show the surface themselves.
void MirewhelpAudioProcessorEditor::embedIntentSurface (juce::Component& surface)
{
    if (surface.isOnDesktop())
        surface.removeFromDesktop();
    surface.removeKeyListener (&floatingRailKeys);
    surface.setAlwaysOnTop (false);
    surface.setTransform ({});
    if (surface.getParentComponent() != &contentRoot)
        contentRoot.addChildComponent (surface);
}

void MirewhelpAudioProcessorEditor::floatIntentSurface (juce::Component& surface)
{
    if (!surface.isOnDesktop())
    {
        // A component is either a child or a desktop window, so it leaves its parent before it
        // gets a window.
        if (auto* parent = surface.getParentComponent())
            parent->removeChildComponent (&surface);
        surface.addToDesktop (juce::ComponentPeer::windowIsSemiTransparent | juce::ComponentPeer::windowHasDropShadow |
                              juce::ComponentPeer::windowIsTemporary);
    }
    // A window of its own takes the keyboard focus, so the keys it leaves would reach
    // nothing; inside the editor they rise to it by themselves.
    surface.removeKeyListener (&floatingRailKeys);
    // The removal just above keeps this to one registration when a floating surface is floated
    // again.
    surface.addKeyListener (&floatingRailKeys);
    surface.setAlwaysOnTop (true);
}

MirewhelpAudioProcessorEditor::PageFocusKeeper::PageFocusKeeper (MirewhelpAudioProcessorEditor& owner)
    : editor (owner)
{
    // Registered for exactly this object's lifetime. It holds a reference to the editor, so it
    // must not outlive it.
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

MirewhelpAudioProcessorEditor::PageFocusKeeper::~PageFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

// Acts when focus lands on a component that contains the editor, where the page would get no keys,
// and passes it on to the open page. The grab causes another focus change, but that one names no
// parent of the editor, so it ends there.
void MirewhelpAudioProcessorEditor::PageFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    auto* page = editor.performancePage.get();
    if (focused == nullptr || !focused->isParentOf (&editor) || !editor.performancePageOpen || page == nullptr ||
        !OrluneUI::isShowingOnScreen (*page) || editor.isIntentSurfaceVisible() || editor.isCurrentlyBlockedByAnotherModalComponent())
        return;
    page->grabKeyboardFocus();
}

void MirewhelpAudioProcessorEditor::toggleIntentPanel()
{
    if (intentPanel == nullptr)
        return;
    if (isIntentSurfaceVisible())
        hideIntentPanel();
    else
        showIntentPanel();
}

void MirewhelpAudioProcessorEditor::showIntentPanel()
{
    if (intentPanel == nullptr)
        return;
    intentRailUserMoved = false;
    if (performancePageOpen)
    {
        openIntentFromPerformance();
        return;
    }

    intentOpenedFromPerformance = false;
    // Both panels are hidden first, so a change of preference since the last opening can't leave
    // two showing.
    intentPanel->setVisible (false);
    if (intentMediumPanel != nullptr)
        intentMediumPanel->setVisible (false);

    auto& surface = *activeIntentSurface();
    if (surface.isOnDesktop() || surface.getParentComponent() != &contentRoot)
        embedIntentSurface (surface);

    if (presetBrowserOverlay != nullptr && presetBrowserOverlay->isVisible())
    {
        presetBrowserOverlay->setPerformanceBackdrop (false);
        presetBrowserOverlay->hide();
    }

    surface.setVisible (true);
    intentPanel->notifyVelmiraSurfaceVisibility (true);
    if (headerPanel != nullptr)
        headerPanel->setHeroSystemActiveState (performancePageOpen, true);
    layoutIntentRail (true);
    surface.toFront (true);
    surface.grabKeyboardFocus();
}

void MirewhelpAudioProcessorEditor::openIntentFromPerformance()
{
    auto* surface = activeIntentSurface();
    if (surface == nullptr || !performancePageOpen || intentPanel == nullptr || performancePage == nullptr)
    {
        showIntentPanel();
        return;
    }

    if (presetBrowserOverlay != nullptr && presetBrowserOverlay->isVisible())
    {
        // Cleared before hide(), so whatever hide() sets off already finds it false.
        browserOpenedFromPerformance = false;
        presetBrowserOverlay->setPerformanceBackdrop (false);
        presetBrowserOverlay->hide();
    }

    // Tells hideIntentPanel to bring the page back and give it the focus.
    intentOpenedFromPerformance = true;
    intentPanel->setVisible (false);
    if (intentMediumPanel != nullptr)
        intentMediumPanel->setVisible (false);

    performancePage->setPremiumBrowserBackdropActive (false);
    performancePage->setVisible (true);
    performancePage->toFront (false);

    floatIntentSurface (*surface);
    // Must come before layoutIntentRail, which returns early for a hidden floating surface and
    // would leave it unplaced.
    surface->setVisible (true);
    intentPanel->notifyVelmiraSurfaceVisibility (true);
    if (headerPanel != nullptr)
        headerPanel->setHeroSystemActiveState (true, true);
    layoutIntentRail (true);
    surface->toFront (true);
    surface->grabKeyboardFocus();
}

void MirewhelpAudioProcessorEditor::hideIntentPanel()
{
    if (intentPanel == nullptr)
        return;

    // Read before the panel is notified, so the return to the page doesn't depend on what that
    // call changes.
    const bool openedFromPerformance = intentOpenedFromPerformance;
    intentPanel->notifyVelmiraSurfaceHidden();
    intentPanel->setVisible (false);
    if (intentMediumPanel != nullptr)
        intentMediumPanel->setVisible (false);
    if (headerPanel != nullptr)
        headerPanel->setHeroSystemActiveState (performancePageOpen, false);

    // Done once the surface is hidden, so it doesn't show for a moment inside the editor.
    if (auto* surface = activeIntentSurface(); surface->isOnDesktop())
        embedIntentSurface (*surface);

    if (openedFromPerformance)
    {
        intentOpenedFromPerformance = false;
        if (performancePageOpen && performancePage != nullptr)
        {
            performancePage->setPremiumBrowserBackdropActive (false);
            performancePage->setVisible (true);
            performancePage->toFront (false);
            performancePage->grabKeyboardFocus();
            applyPerformanceModeVisibilityGuard();
        }
    }
    resized();
}

void MirewhelpAudioProcessorEditor::setVelmiraMediumPanelPreference (bool preferred)
{
    if (intentPanel == nullptr || intentMediumPanel == nullptr || preferred == velmiraMediumPanelPreferred)
        return;

    // Everything about the old surface is read before the flag changes, and its bounds before
    // embedding, while they are still screen coordinates for a floating rail.
    const bool wasShown = isIntentSurfaceVisible();
    auto& previous = *activeIntentSurface();
    const bool wasFloating = previous.isOnDesktop();
    const auto previousBounds = previous.getBounds();

    previous.setVisible (false);
    if (wasFloating)
        embedIntentSurface (previous);

    velmiraMediumPanelPreferred = preferred;
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue ("velmiraMediumPanelEnabled", preferred);
    settings.saveIfNeeded();
    // Follows the flag, because the target is found through activeIntentSurface.
    moveFeedbackControlsToActiveSurface();

    if (!wasShown)
        return;

    auto& next = *activeIntentSurface();
    if (wasFloating)
        floatIntentSurface (next);
    else if (next.isOnDesktop() || next.getParentComponent() != &contentRoot)
        embedIntentSurface (next);
    // Both surfaces have the same host, so the old position is valid for the new one; the layout
    // below keeps it and only clamps.
    if (!previousBounds.isEmpty())
        next.setBounds (previousBounds.getX(), previousBounds.getY(), intentRailWidth(),
                        getActiveVelmiraPreferredHeight());
    next.setVisible (true);
    layoutIntentRail (false);
    next.toFront (true);
    next.grabKeyboardFocus();
}

juce::Rectangle<int> MirewhelpAudioProcessorEditor::clampIntentRailBounds (juce::Rectangle<int> bounds) const
{
    return bounds.withPosition (clampRailPosition (bounds.getPosition(), bounds.getWidth(), bounds.getHeight(),
                                                   getIntentRailClampAreaForCurrentHost()));
}

// intentPanel must exist by now; the medium panel may be absent. The callbacks hold a plain this,
// so the panels must not call them after the editor is gone.
void MirewhelpAudioProcessorEditor::connectPromptSurfaces()
{
    auto& mini = *intentPanel;
    mini.onClose = [this] { hideIntentPanel(); };
    mini.onPreferredHeightChanged = [this]
    {
        if (activeIntentSurface() != nullptr)
            layoutIntentRail (false);
    };
    mini.onSwitchToMedium = [this] { setVelmiraMediumPanelPreference (true); };
    mini.onSaveAsPreset = [this] { openNormalPresetSaveDialogFromVelmira(); };
    mini.constrainBounds = [this] (juce::Rectangle<int> bounds) { return clampIntentRailBounds (bounds); };
    mini.onUserMoved = [this] { intentRailUserMoved = true; };

    if (intentMediumPanel == nullptr)
        return;
    auto& medium = *intentMediumPanel;
    medium.onSwitchToMini = [this] { setVelmiraMediumPanelPreference (false); };
    medium.constrainBounds = [this] (juce::Rectangle<int> bounds) { return clampIntentRailBounds (bounds); };
    medium.onUserMoved = [this] { intentRailUserMoved = true; };
    // The feedback controls are laid out by intentPanel even while they sit in the medium panel,
    // so its resizes are passed on.
    medium.onResized = [this]
    {
        if (intentPanel != nullptr)
            intentPanel->layoutFeedbackPresentation();
    };
}

void MirewhelpAudioProcessorEditor::moveFeedbackControlsToActiveSurface()
{
    auto* surface = activeIntentSurface();
    if (surface == nullptr)
        return;
    intentPanel->moveFeedbackControlsTo (*surface);
}
