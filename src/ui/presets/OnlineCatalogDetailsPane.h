#pragma once

#include "online/CatalogRecords.h"
#include "online/PresetPreviewEngine.h"
#include "ui/presets/OnlineAccessResolution.h"
#include "ui/presets/OnlinePreviewButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orlune
{
// The Community detail pane of the preset browser: one catalog item's title, byline, summary,
// requirements, package facts and availability, its description, a play/stop control for its audio preview
// and one action button that installs the item's package or loads the installed preset. The
// browser fills it (setIdle, showLoading, setDetail, setError) and answers its callbacks; while a ready
// preview shows, the pane follows the preview engine's snapshot every 83 ms. Message thread
// only.
class OnlineCatalogDetailsPane : public juce::Component, public juce::Timer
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
    static constexpr int previewRefreshMs = 83;

    OnlineCatalogDetailsPane();
    ~OnlineCatalogDetailsPane() override;

    // Back to "Select a Community preset...": no item, no detail, the reset availability, the
    // description emptied and hidden, the preview stopped and its controls hidden.
    void setIdle();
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
    // Recolours the description, the button and the preview label from the active browser
    // palette.
    void applyPalette();

    // Shows the preview button, its label and the refresh timer for a shown detail whose
    // preview is ready at a URL, and hides and stops them otherwise.
    void updatePreviewControls();
    // Draws the preview engine's snapshot on the preview button and its label: the play form
    // ("Preview") while the engine is busy with another URL, else loading, playing with its
    // progress, or the error with the engine's message.
    void syncPreviewUi();
    // Stops the refresh timer and hides the preview button and its label.
    void hidePreviewControls();

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    OnlineDetailsState state = OnlineDetailsState::Idle;
    bool hasDetail = false;
    online::PresetItem item;
    online::DetailResponse detail;
    OnlineAccessResolution access;
    juce::String loadingTitle;
    juce::String errorText;

    juce::TextEditor descriptionEditor;
    juce::TextButton actionButton;
    OnlinePreviewButton previewButton;
    juce::Label previewLabel;

    // The action button's click, with the shown detail.
    std::function<void (const online::DetailResponse&)> onInstall;
    std::function<void (const online::DetailResponse&)> onLoad;
    // Starts (or toggles) the audio preview of a URL.
    std::function<void (const juce::String& url)> onPlayPreview;
    // Stops the Community audio preview; called whenever the shown item changes.
    std::function<void()> onStopPreview;
    // The preview engine's state; unset reads as the idle snapshot.
    std::function<online::PresetPreviewEngine::Snapshot()> getPreviewSnapshot;

private:
    void timerCallback() override;
    void actionClicked();
    void previewClicked();
    void stopPreview();
    // A shown detail whose preview is ready at a URL.
    bool offersPreview() const;
    juce::String previewUrl() const { return item.preview.url.trim(); }
    online::PresetPreviewEngine::Snapshot takeSnapshot() const;
    void setDescription (const juce::String& text, bool visible);
    // Draws the title and the metadata rows from the top of `area`, or only measures them
    // without a Graphics; returns the height they take.
    int drawMetadata (juce::Graphics* g, juce::Rectangle<int> area) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnlineCatalogDetailsPane)
};

// "512 bytes", "1.5 KB", "1.0 MB"; empty for 0 or less.
juce::String formatPackageSize (juce::int64 bytes);
} // namespace orlune
