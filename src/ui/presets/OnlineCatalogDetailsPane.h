#pragma once

#include "online/CatalogRecords.h"
#include "ui/presets/OnlineAccessResolution.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune
{
// The Community detail pane of the preset browser: one catalog item's title, byline, summary,
// package facts and availability, its description and one action button that installs the
// item's package or loads the installed preset. The browser fills it (showLoading, setDetail,
// setError) and answers its callbacks. Message thread only.
class OnlineCatalogDetailsPane : public juce::Component
{
public:
    enum class OnlineDetailsState
    {
        Idle,
        Loading,
        Ready,
        Error
    };

    static constexpr const char* idleText = "Select a Community preset to inspect server metadata and access state.";
    static constexpr const char* hintText =
        "Community install is explicit: select details first, then Install, then Load from local cache.";

    OnlineCatalogDetailsPane();
    ~OnlineCatalogDetailsPane() override;

    // Shows "Loading details for <title>..." for the chosen item: no detail, the reset
    // availability, the description emptied and hidden, the preview stopped.
    void showLoading (const online::PresetItem& chosen);
    // Shows the detail with its availability: the description (or the excerpt, or "No
    // description supplied.") and the action the resolution offers. A new preview address
    // stops the preview.
    void setDetail (const online::DetailResponse& shown, const OnlineAccessResolution& resolution);
    // Shows a failed detail request: "Offline" when the service was unreachable, else "API
    // error", the message (or "Could not load Community preset details."), no action, and
    // the item's excerpt as description.
    void setError (const online::PresetItem& shownItem, const juce::String& message, bool offline);

    // Applies `hasDetail` and `access` to the action button: shown when an action is offered
    // or an install runs, enabled only when neither busy nor blocked.
    void updateActionButton();
    // Recolours the description and the button from the active browser palette.
    void applyPalette();

    void paint (juce::Graphics&) override;
    void resized() override;

    OnlineDetailsState state = OnlineDetailsState::Idle;
    bool hasDetail = false;
    online::PresetItem item;
    online::DetailResponse detail;
    OnlineAccessResolution access;
    juce::String loadingTitle;
    juce::String errorText;

    juce::TextEditor descriptionEditor;
    juce::TextButton actionButton;

    // The action button's click, with the shown detail.
    std::function<void (const online::DetailResponse&)> onInstall;
    std::function<void (const online::DetailResponse&)> onLoad;
    // Stops the Community audio preview; called whenever the shown item changes.
    std::function<void()> onStopPreview;

private:
    void actionClicked();
    void stopPreview();
    void setDescription (const juce::String& text, bool visible);
    void drawMetadata (juce::Graphics& g, juce::Rectangle<int> area) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlineCatalogDetailsPane)
};

// "512 bytes", "1.5 KB", "1.0 MB"; empty for 0 or less.
juce::String formatPackageSize (juce::int64 bytes);
} // namespace orlune
