#pragma once

#include "online/CatalogService.h"
#include "online/CommunityApi.h"
#include "online/CommunityPresetInstaller.h"
#include "online/PresetPreviewEngine.h"
#include "presets/QuerySpec.h"
#include "ui/presets/OnlineAccessResolution.h"
#include "ui/presets/OnlineCatalogDetailsPane.h"
#include "ui/presets/SourceTreePane.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <optional>

class PresetManager;

namespace orlune
{
// The full-window preset browser. For now the editor's placeholder of the browser: it keeps
// the panel area the editor gives it (the rectangle its panel occupies inside the
// full-window overlay), shows and hides itself (Escape hides it), draws over the performance page when told so
// and repaints when re-themed. Its Community source shows a chosen catalog item in the
// Community detail pane, installs the item's package with visible progress and loads the
// installed preset. Message thread.
class PresetBrowserOverlay : public juce::Component
{
public:
    // `communityBaseUrl`: the Community API the catalog requests and installs go to.
    explicit PresetBrowserOverlay (PresetManager& manager,
                                   const juce::String& communityBaseUrl = online::getCommunityApiBaseUrl());
    // Cancels a running Community install without waiting for more than its short stop.
    ~PresetBrowserOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // Escape hides the browser.
    bool keyPressed (const juce::KeyPress&) override;
    // Re-themes the browser from its look-and-feel.
    void applyBrowserTheme();

    // Re-themes, shows the overlay in front with keyboard focus and aims it at full
    // visibility; already shown, it only comes to the front and takes focus.
    void show();
    // Aims the overlay at invisibility; at the end of the fade it is hidden and `onHidden`
    // runs. The fade comes with the browser's own work, so for now it ends at once. Stops the
    // Community preview and cancels a running Community install (its item then offers
    // "Retry Install" where delivery allows).
    void hide();

    //==============================================================================
    // Community

    // The Community list's choice of an item: shows it loading and asks for its detail, shown
    // when it is still the newest choice and the source is still the Community catalog.
    void showOnlinePresetDetail (const online::PresetItem& entry);
    // What the detail pane offers for an item: a running or failed install of its package,
    // else what the package's schema, the local cache and the server's delivery allow.
    OnlineAccessResolution resolveOnlineAccess (const online::DetailResponse& detail) const;
    // Shows the detail in the pane with its current availability (Community source only).
    void updateOnlineDetailPaneWithAccess (const online::DetailResponse& detail);
    // Installs the item's package when its availability offers an install or a retry.
    void beginOnlineCommunityInstall (const online::DetailResponse& detail);
    // The availability shown while an install reports progress: busy, its step as the text.
    static OnlineAccessResolution makeInstallProgressAccess (const online::CommunityInstallProgress& progress);
    // Loads the installed package's preset into the live sound (source Installed, pack id =
    // the package key), then closes the browser; a failure is shown for the item.
    void loadInstalledOnlineCommunityPreset (const online::DetailResponse& detail);
    // Hands the browser query to the preset manager's next and previous; the Community
    // catalog clears it instead.
    void syncNavigationContext();

    juce::Rectangle<int> panelArea;
    float targetVisibility = 0.0f; // 0..1; above 0.5 means shown or showing
    bool performanceBackdrop = false; // drawn with the performance page as its backdrop
    std::function<void()> onHidden;       // the fade-out has ended
    std::function<void()> onPresetLoaded; // a preset was loaded from the browser

    // The Community panes' previews: start or toggle one by its URL, stop it, and read its
    // state. The browser itself plays nothing.
    std::function<void (const juce::String& url)> onPreviewRequest;
    std::function<void()> onPreviewStop;
    std::function<online::PresetPreviewEngine::Snapshot()> onPreviewSnapshot;

    PresetManager& presetManager;
    QuerySpec currentQuery;     // its source decides whether the Community code acts
    juce::String currentPackId; // the pack chosen with the source

    SourceTreePane sourceTree;
    OnlineCatalogDetailsPane onlineDetails;
    online::CatalogService catalogService;
    online::CommunityPresetInstaller communityInstaller;
    // Each Community install running or failed while the browser exists, by package key; it
    // overrides the item's availability.
    std::map<juce::String, OnlineAccessResolution> onlineInstallAccess;
    juce::uint64 onlineDetailSequence = 0; // the newest detail request
    online::PresetItem selectedOnlineItem; // the Community item chosen last

private:
    void sourceSelected (PresetSourceType source, const juce::String& packId);
    bool showsCommunity() const noexcept { return currentQuery.source == PresetSourceType::OnlineCatalog; }
    void showDetailResult (juce::uint64 sequence, const online::PresetItem& entry,
                           const online::CatalogService::DetailResult& result);
    void finishInstall (const online::CommunityInstallResult& result, const online::DetailResponse& detail);
    void cancelCommunityInstall();

    // The item whose install runs (its completion is still to come).
    std::optional<online::DetailResponse> runningInstall;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserOverlay)
};
} // namespace orlune
