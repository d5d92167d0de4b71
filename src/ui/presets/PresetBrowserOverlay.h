#pragma once

#include "online/CatalogService.h"
#include "online/CommunityApi.h"
#include "online/CommunityPresetInstaller.h"
#include "online/OrlShareExporter.h"
#include "online/OrlShareSubmissionClient.h"
#include "online/PresetPreviewEngine.h"
#include "presets/QuerySpec.h"
#include "ui/presets/BrowserLookAndFeel.h"
#include "ui/presets/BrowserTopBar.h"
#include "ui/presets/OnlineAccessResolution.h"
#include "ui/presets/OnlineCatalogDetailsPane.h"
#include "ui/presets/OnlineCatalogListPane.h"
#include "ui/presets/PresetDetailsPane.h"
#include "ui/presets/OrlShareDialogOverlay.h"
#include "ui/presets/PresetListPane.h"
#include "ui/presets/SourceTreePane.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class PresetManager;

namespace orlune
{
// The full-window preset browser. Over the editor's page it dims everything behind it and
// draws a framed, shadowed panel holding the top bar and its close button, the source rail,
// and either the local pair (preset list and details) or the Community pair (catalog list
// and details) in the same places. It opens and closes with a short fade of the dim; the
// panel itself is drawn at full strength from the first frame. It is the browser's
// switchboard: the panes report through callbacks bound once here, and only the overlay
// talks to the preset manager and the Community services. Its Community source lists the
// online catalog page by page, shows a chosen catalog item in the Community detail pane,
// installs the item's package with visible progress and loads the installed preset. A User
// preset can be exported as a share package or shared with the Community. Message thread.
class PresetBrowserOverlay : public juce::Component,
                             public juce::ChangeListener,
                             public juce::Timer,
                             public juce::KeyListener
{
public:
    // `communityBaseUrl`: the Community API the catalog requests and installs go to.
    explicit PresetBrowserOverlay (PresetManager& manager,
                                   const juce::String& communityBaseUrl = online::getCommunityApiBaseUrl());
    // Stops the Community preview and cancels a running Community install (waiting at most
    // for its short stop); neither hides the browser nor calls `onHidden`.
    ~PresetBrowserOverlay() override;

    // Opens the browser: re-themes it, selects the row of the preset that plays with its
    // details (showing the list of its source when the list shown does not hold it; no row
    // when the sound is no library preset), makes it visible in front with keyboard focus and
    // fades the dim in (from where it is, when closing). Already open or opening, it
    // only comes to the front and takes focus. Marks on factory presets that could not be read
    // at start are told here once.
    void show();
    // Starts closing: stops the Community preview, cancels a running Community install (its
    // item then offers "Retry Install" where delivery allows), dismisses the ingredients
    // callout, fades the dim out and clears the preset manager's navigation context. At the
    // end of the fade the browser turns invisible and `onHidden` runs. Nothing while
    // invisible.
    void hide();
    // Open or opening.
    bool isOpen() const noexcept { return targetVisibility > 0.5f; }

    // The area the editor offers for the panel; a change lays the browser out again.
    void setContentArea (juce::Rectangle<int> area);
    // Draws the performance page's backdrop instead of the plain dim.
    void setPerformanceBackdrop (bool shouldDrawPerformanceBackdrop);

    // Re-derives the browser palette from the editor's theme (the fallback theme without one)
    // and re-colours every pane.
    void applyBrowserTheme();

    // Shows the pair of panes the current source uses and rebuilds the rows of the current
    // query from scratch (the Community source asks for its first page instead).
    void refreshQueryResults();
    // The Installed source's rows: the installed Community presets that pass the query's text
    // and every one of its tags (in any category), in the query's order. Unreadable packages
    // are left out, each with one line on the standard error stream.
    std::vector<PresetInfo> buildInstalledCommunityResults() const;
    // Asks the catalog for the Community list's first page (the list shows "Loading..." and the
    // detail pane returns to idle) or for the next page after those listed (nothing while one
    // is on its way or none is left). Only the newest request's answer is applied, and only
    // while the Community source is shown. Nothing under another source.
    void requestOnlineCatalogList (bool loadMore);
    // The catalog request for one page of the query: 48 per page, the search text, the
    // Community chips' "source:", "class:", "genre:" and "preview:" tokens (prefixes ignoring
    // case, the last of a kind wins), the first plain token as the tag, and the name and date
    // sorts (the others leave the server's order). "source" is "community" unless a pack id
    // came with the source or a token names another.
    static online::CatalogService::ListQuery makeOnlineListQuery (const QuerySpec& query, const juce::String& packId,
                                                                  int page);
    // A list answer: applied only when it answers request `sequence`, the newest one, while
    // the Community source is shown. A first page replaces the rows (a failure empties them
    // and shows it on the list's card), a further page appends the items not listed yet (a
    // failure keeps the rows and writes one line on the standard error stream).
    void applyOnlineListResult (juce::uint64 sequence, bool loadMore, const online::CatalogService::ListResult& result);
    std::vector<PresetInfo> filterInstalledCommunityRows (std::vector<PresetInfo> rows) const;
    void sortInstalledCommunityRows (std::vector<PresetInfo>& rows) const;
    // Replaces the rail's pack entries by one per distinct pack id of the library.
    void updatePacksFromIndex();
    // Marks or unmarks a preset as a favourite (in its sidecar, or in the user's marks on
    // factory presets) and refreshes the rows; a failure is told in a result box. Installed
    // Community presets cannot be marked.
    void toggleFavorite (const PresetInfo& preset);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;
    using juce::Component::keyPressed;
    // Escape without modifiers closes the browser.
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;
    // One step of the fade.
    void timerCallback() override;
    // The library was scanned again.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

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

    //==============================================================================
    // Share and export (User presets only)

    // Offers "<name>.orlshare" beside the preset's state file (in the documents folder when
    // that file is missing) in a save chooser, writes the package there and reports the
    // outcome in a message box.
    void beginOrlShareExport (const PresetInfo& preset);
    // Opens the share dialog over the panel, filled in from the preset; an open one is replaced.
    void presentOrlShareDialog (const PresetInfo& preset);
    // The dialog's Share: closes the dialog, builds the package in the per-user share folder,
    // uploads it and reports the answer in a message box; a successful share reloads the
    // Community list's first page.
    void beginOrlShareSubmission (OrlShareDialogSubmission submission);
    // The dialog's dismissal: hidden at once, deleted on the next message-loop turn.
    void dismissOrlShareDialog();
    // The preset's name trimmed and made a legal file name; "ORLUNE_Preset" when nothing is left.
    static juce::String safeShareFileName (const PresetInfo& preset);

    // Shows a result box (export and share outcomes, marks that were not kept). Tests read it
    // themselves.
    std::function<void (const juce::MessageBoxOptions&)> showResultBox;
    // Asks where an export goes, starting at the offered file; an empty file is a cancel.
    // Tests answer it themselves.
    std::function<void (const juce::File& offered, std::function<void (const juce::File&)> chosen)> chooseExportFile;
    // Builds a share package (the exporter by default); tests put in their own.
    std::function<OrlShareBuildResult (const PresetInfo&, const juce::File&)> buildSharePackage;
    // Uploads a share (the submission client by default); tests put in their own.
    std::function<void (online::OrlShareSubmissionClient::SubmitRequest,
                        std::function<void (const online::OrlShareSubmissionClient::Result&)>)>
        submitShare;

    //==============================================================================
    // Preset actions

    // Loads a preset into the current comparison slot and closes the browser afterwards when
    // asked. A confirming load of the preset a quick load brought in at most 750 ms before
    // only closes. Invalid and unrepaired presets are refused with a line on standard error.
    void performBrowserPresetLoad (const PresetInfo& preset, bool closeAfterLoad);
    // Stores a preset's state in a comparison slot without touching the live sound.
    void assignPresetToSlot (const PresetInfo& preset, ABSlot slot);
    // Asks before overwriting a preset with the current sound; the manager saves and reports.
    void requestOverwrite (const PresetInfo& preset);
    // Keeps a metadata edit (in the preset's sidecar, or in the user's marks on factory
    // presets); a failure is told in a result box.
    void saveEditedMetadata (PresetInfo edited);
    // Lists the presets most like `reference` in place of the query's rows, until the next refresh.
    void showPresetsLike (const PresetInfo& reference);
    // SURPRISE ME: selects a random other row of the list (the details follow) and loads it as
    // a click does; nothing when the list holds no other row.
    void surpriseMe();

    // Shows the overwrite box and hands its answer (1 overwrite, else cancel) to the callback.
    // Tests answer it themselves.
    std::function<void (const juce::MessageBoxOptions&, std::function<void (int)>)> showOverwriteBox;
    // The millisecond counter the quick-confirm window is measured with; tests set their own.
    std::function<double()> millisecondClock;
    // The random source SURPRISE ME picks with; tests seed it.
    juce::Random surpriseRandom;

    juce::String lastQuickLoadPath; // the preset a load that kept the browser open brought in
    double lastQuickLoadMs = 0.0;   // when it did

    std::function<void()> onHidden;       // the fade-out has ended and the browser is invisible
    std::function<void()> onPresetLoaded; // a preset was loaded from the browser

    // The Community panes' previews: start or toggle one by its URL, stop it, and read its
    // state. The browser itself plays nothing.
    std::function<void (const juce::String& url)> onPreviewRequest;
    std::function<void()> onPreviewStop;
    std::function<online::PresetPreviewEngine::Snapshot()> onPreviewSnapshot;

    PresetManager& presetManager;
    BrowserTopBar topBar;
    SourceTreePane sourceTree; // the editor selects the Community source on it
    // What an empty Factory list shows: that the search or the tags hide every factory preset,
    // or, when the library holds none, the folder it was looked for in.
    static constexpr const char* factoryFilteredMessage = "No factory preset matches. Clear the search and tags.";
    juce::String factoryEmptyMessage() const;
    PresetListPane presetList;
    PresetDetailsPane detailsPane;
    OnlineCatalogListPane onlineList;
    OnlineCatalogDetailsPane onlineDetails;
    online::CatalogService catalogService;
    online::CommunityPresetInstaller communityInstaller;
    online::OrlShareSubmissionClient shareSubmissionClient;
    // Each Community install running or failed while the browser exists, by package key; it
    // overrides the item's availability.
    std::map<juce::String, OnlineAccessResolution> onlineInstallAccess;
    BrowserLookAndFeel browserLookAndFeel;

    QuerySpec currentQuery;     // its source decides which panes show
    juce::String currentPackId; // the pack chosen with the source
    juce::String onlinePackId;  // the pack id that came with the Community source
    bool performanceBackdrop = false;

    // The panel's drop shadow, kept for the size, colour and radius it was drawn for.
    juce::Image panelShadowImage;
    int panelShadowWidth = 0, panelShadowHeight = 0, panelShadowRadius = 0;
    juce::Colour panelShadowColour;

    juce::uint64 onlineListSequence = 0;   // the newest list request
    juce::uint64 onlineDetailSequence = 0; // the newest detail request
    // Paging of the listed Community pages, from the last answer.
    int onlinePage = 1, onlinePerPage = 12, onlineTotal = 0, onlineTotalPages = 0;
    bool onlineHasMore = false;     // the catalog has items after those listed
    bool onlineLoadingMore = false; // a Load More request is on its way
    online::PresetItem selectedOnlineItem; // the Community item chosen last

    float fadeLevel = 0.0f;        // the dim's opacity, 0..1
    float targetVisibility = 0.0f; // 1 open or opening, 0 closed or closing
    bool compact = false;          // dense metrics while the panel is lower than 620
    juce::Rectangle<int> panelArea;   // the browser panel, from the last layout
    juce::Rectangle<int> contentArea; // offered by the editor; empty: inset by 40
    juce::TextButton closeButton { "X" };
    std::unique_ptr<juce::FileChooser> exportChooser; // the last export's chooser
    std::unique_ptr<OrlShareDialogOverlay> shareDialog; // the open share dialog

private:
    void sourceSelected (PresetSourceType source, const juce::String& packId);
    // Selects the row and shows the details of the preset that plays, in the list that holds
    // it; with none that holds it, an empty list gives way to the factory library.
    void selectPlayingPreset();
    bool hasFactoryPresets() const;
    // Keeps a favourite or metadata edit through the preset manager; a failure is told.
    bool storeMetadata (const PresetInfo& edited);
    static juce::MessageBoxOptions makeResultBox (bool success, const juce::String& title, const juce::String& message);
    bool showsCommunity() const noexcept { return currentQuery.source == PresetSourceType::OnlineCatalog; }
    void stopCommunityPreview();
    int topBarHeightFor (int panelWidth, int panelHeight) const;
    void paintPanel (juce::Graphics& g);
    void showDetailResult (juce::uint64 sequence, const online::PresetItem& entry,
                           const online::CatalogService::DetailResult& result);
    void finishInstall (const online::CommunityInstallResult& result, const online::DetailResponse& detail);
    void cancelCommunityInstall();
    void resetOnlinePaging();
    void clearOnlineList();
    void exportTo (const PresetInfo& preset, const juce::File& chosen);
    void showShareOutcome (const online::OrlShareSubmissionClient::Result& result);
    // Hides the open dialog and deletes it on the next message-loop turn (or with the browser).
    void retireShareDialog();

    // Packages built for a share whose answer is still to come; the browser's end removes them.
    juce::Array<juce::File> sharePackagesInFlight;
    // Dismissed or submitted dialogs, hidden until their deletion.
    std::vector<std::unique_ptr<OrlShareDialogOverlay>> closedShareDialogs;

    // The item whose install runs (its completion is still to come).
    std::optional<online::DetailResponse> runningInstall;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserOverlay)
};
} // namespace orlune
