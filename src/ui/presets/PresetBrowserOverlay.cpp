/*
 * Shows the preset browser as an overlay above its parent: a search bar, a source rail, a result
 * list and a details pane, with a second list and details pane for Community. The child panes
 * report user actions through callbacks set in the constructor. Those about searching and sources
 * write to currentQuery, after which refreshQueryResults() fills the visible list from the preset
 * index, the installed Community cache or the online catalog. Loads from the local list and
 * details pane go through performBrowserPresetLoad(), and changes announced by the preset manager
 * come back through changeListenerCallback(). show() and hide() set targetVisibility and a timer
 * moves fadeLevel towards it, so the component stays visible until the fade-out has ended.
 */
#include "ui/presets/PresetBrowserOverlay.h"

#include "online/CommunityPresetCache.h"
#include "online/SharePackageLayout.h"
#include "presets/PresetFileIdentity.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/presets/BrowserButtonRole.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/BrowserSubtreeColours.h"
#include "ui/presets/PresetDiscoveryCallout.h"

#include <iostream>
#include <set>

namespace orlune
{
namespace
{
constexpr int fadeIntervalMs = 16;
constexpr int panelInsetWithoutArea = 40;
// The test is a strict "less than": a panel 619 pixels high gets the compact layout, one of
// exactly 620 the regular one.
constexpr int compactBelowHeight = 620;
// Shared by the panel body, its outline and its shadow in paintPanel(), so the three keep the same
// edge.
constexpr float panelCorner = 12.0f;

// The layout's numbers, dense or regular.
struct BrowserMetrics
{
    // railMax and detailsMax are upper limits that resized() cuts down when the panel is narrow.
    // The two constants below are filled by position, so a new or moved field needs the same
    // change in both.
    int closeColumn, closeTop, inset, gap, railMax, detailsMax;
    // barWithoutChips is the whole bar height when there are no chips. With chips the height is
    // barBase plus the rows, and chipReserve is width kept back from them.
    int barWithoutChips, barBase, chipRow, chipRowGap, chipGap, chipReserve;
};

constexpr BrowserMetrics compactMetrics { 44, 8, 10, 8, 168, 252, 52, 52, 20, 5, 5, 24 };
constexpr BrowserMetrics regularMetrics { 52, 14, 12, 10, 196, 286, 66, 68, 22, 6, 6, 28 };

const BrowserMetrics& metricsFor (bool compact)
{
    return compact ? compactMetrics : regularMetrics;
}

constexpr double quickConfirmWindowMs = 750.0;
constexpr int similarPresetLimit = 200;

juce::Colour atAlpha (juce::uint32 rgb, float amount)
{
    // The literals passed in carry no alpha byte, so full alpha is added first; otherwise
    // juce::Colour would read them as fully transparent.
    return OrluneUI::withAlphaAmount (juce::Colour (0xff000000u | rgb), amount);
}

// The browser's diagnostics: one line each on the standard error stream, flushed at once.
void writeBrowserDiagnostic (const juce::String& line)
{
    std::cerr << line << std::endl;
}
} // namespace

PresetBrowserOverlay::PresetBrowserOverlay (PresetManager& manager, const juce::String& communityBaseUrl)
    : presetManager (manager)
    , catalogService (communityBaseUrl)
    , shareSubmissionClient (communityBaseUrl)
{
    // browserLookAndFeel is a member and is held here by pointer only, so the destructor has to
    // detach it again.
    setLookAndFeel (&browserLookAndFeel);
    setInterceptsMouseClicks (true, true);
    setOpaque (false);
    setWantsKeyboardFocus (true);
    // The browser listens to its own keys: Escape arrives in the two-argument keyPressed() at the
    // end.
    addKeyListener (this);

    for (auto* pane : std::initializer_list<juce::Component*> { &topBar, &sourceTree, &presetList, &detailsPane,
                                                                &onlineList, &onlineDetails })
        addAndMakeVisible (pane);
    // The local and Community panes share the same places in the layout, so one pair starts
    // hidden. refreshQueryResults() swaps the pairs from then on.
    onlineList.setVisible (false);
    onlineDetails.setVisible (false);

    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::TextButton::textColourOffId, activeBrowserPalette().textSecondary);
    // Neither tabbing nor clicking moves the keyboard focus to this button, so it stays where it
    // was, for instance in the search box.
    closeButton.setWantsKeyboardFocus (false);
    closeButton.setMouseClickGrabsKeyboardFocus (false);
    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this] { hide(); };
    addAndMakeVisible (closeButton);

    const auto dismiss = [] { PresetDiscoveryCallout::dismissCurrentNow(); };
    // The four top bar callbacks follow one order: dismiss the callout, change currentQuery,
    // refresh the rows, then sync the navigation context. The sync comes last so that it runs with
    // the new query and rows in place.
    topBar.onSearchTextChanged = [this, dismiss] (const juce::String& text)
    {
        dismiss();
        currentQuery.text = text;
        refreshQueryResults();
        syncNavigationContext();
    };
    topBar.onTagsChanged = [this, dismiss] (TagSet tags)
    {
        dismiss();
        currentQuery.tags = std::move (tags);
        refreshQueryResults();
        syncNavigationContext();
    };
    topBar.onSortChanged = [this, dismiss] (QuerySort sort)
    {
        dismiss();
        currentQuery.sort = sort;
        refreshQueryResults();
        syncNavigationContext();
    };
    // Resets text, tags and sort but leaves currentQuery.source and currentPackId alone, so the
    // user stays in the chosen source.
    topBar.onClearAll = [this, dismiss]
    {
        dismiss();
        currentQuery.text = {};
        currentQuery.tags = {};
        currentQuery.sort = QuerySort::NameAscending;
        refreshQueryResults();
        syncNavigationContext();
    };
    sourceTree.onSourceSelected = [this] (PresetSourceType source, const juce::String& packId)
    { sourceSelected (source, packId); };
    presetList.onSelectionChanged = [this, dismiss] (const PresetInfo& preset)
    {
        dismiss();
        detailsPane.setPreset (preset);
    };
    // Activating a row loads the preset and leaves the browser open, while confirming it, below,
    // loads and closes. performBrowserPresetLoad() recognises a confirm that quickly follows an
    // activation and does not load twice.
    presetList.onPresetActivated = [this, dismiss] (const PresetInfo& preset)
    {
        dismiss();
        performBrowserPresetLoad (preset, false);
    };
    presetList.onPresetConfirmed = [this, dismiss] (const PresetInfo& preset)
    {
        dismiss();
        performBrowserPresetLoad (preset, true);
    };
    presetList.onToggleFavorite = [this] (const PresetInfo& preset) { toggleFavorite (preset); };
    presetList.onShowIngredients = [this] (const PresetInfo& preset, juce::Rectangle<int> area)
    { presentPresetDiscoveryCallout (&presetList, area, preset); };
    detailsPane.onLoadRequested = [this] (const PresetInfo& preset) { performBrowserPresetLoad (preset, true); };
    detailsPane.onAssignToSlot = [this] (const PresetInfo& preset, ABSlot slot) { assignPresetToSlot (preset, slot); };
    detailsPane.onOverwriteRequested = [this] (const PresetInfo& preset) { requestOverwrite (preset); };
    detailsPane.onMoreLikeThis = [this] (const PresetInfo& preset) { showPresetsLike (preset); };
    detailsPane.onMetadataChanged = [this] (PresetInfo edited) { saveEditedMetadata (std::move (edited)); };
    detailsPane.onSurpriseMe = [this] { surpriseMe(); };
    detailsPane.onExportRequested = [this] (const PresetInfo& preset) { beginOrlShareExport (preset); };
    detailsPane.onShareRequested = [this] (const PresetInfo& preset) { presentOrlShareDialog (preset); };
    // The message boxes, the clock, the file chooser, the package builder and the submission are
    // reached through callable members, so each can be replaced without touching the methods that
    // use it.
    showOverwriteBox = [] (const juce::MessageBoxOptions& options, std::function<void (int)> answer)
    { juce::NativeMessageBox::showAsync (options, std::move (answer)); };
    millisecondClock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    showResultBox = [] (const juce::MessageBoxOptions& options) { juce::NativeMessageBox::showAsync (options, nullptr); };
    chooseExportFile = [this] (const juce::File& offered, std::function<void (const juce::File&)> chosen)
    {
        // launchAsync() returns at once, so the chooser has to live on in a member; a local one
        // would be destroyed here and take its dialog with it. Opening another export replaces the
        // previous chooser.
        exportChooser = std::make_unique<juce::FileChooser> (
            "Export ORLUNE share package", offered, juce::String ("*") + online::sharepackage::shareExtension, true);
        // A cancelled dialog also ends in this callback, with getResult() giving an empty File, so
        // whatever is passed as chosen must cope with one.
        exportChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                        | juce::FileBrowserComponent::warnAboutOverwriting,
                                    [chosen = std::move (chosen)] (const juce::FileChooser& chooser)
                                    { chosen (chooser.getResult()); });
    };
    buildSharePackage = [] (const PresetInfo& preset, const juce::File& output)
    { return OrlShareExporter().buildPackageFromPreset (preset, output); };
    submitShare = [this] (online::OrlShareSubmissionClient::SubmitRequest request,
                          std::function<void (const online::OrlShareSubmissionClient::Result&)> onComplete)
    { shareSubmissionClient.submit (std::move (request), std::move (onComplete)); };
    onlineList.onItemChosen = [this] (const online::PresetItem& item) { showOnlinePresetDetail (item); };
    onlineList.onLoadMore = [this] { requestOnlineCatalogList (true); };
    onlineDetails.onInstall = [this] (const online::DetailResponse& detail) { beginOnlineCommunityInstall (detail); };
    onlineDetails.onLoad = [this] (const online::DetailResponse& detail)
    { loadInstalledOnlineCommunityPreset (detail); };
    // The preview is played by whoever owns the browser. The three hooks are optional: without
    // them play and stop do nothing, and the snapshot below is a default one.
    onlineDetails.onPlayPreview = [this] (const juce::String& url)
    {
        if (onPreviewRequest)
            onPreviewRequest (url);
    };
    onlineDetails.onStopPreview = [this]
    {
        if (onPreviewStop)
            onPreviewStop();
    };
    onlineDetails.getPreviewSnapshot = [this]
    { return onPreviewSnapshot ? onPreviewSnapshot() : online::PresetPreviewEngine::Snapshot {}; };

    presetManager.addChangeListener (this);

    currentQuery = {};
    // Fills the rail and the list once by hand, since change messages cover only what happens from
    // now on. The browser then stays hidden until show().
    updatePacksFromIndex();
    refreshQueryResults();
    setVisible (false);
}

PresetBrowserOverlay::~PresetBrowserOverlay()
{
    // The callout lives on the window's outermost component; its posted deletion would be
    // dropped once the message loop has stopped.
    PresetDiscoveryCallout::deleteCurrentNow();
    // This calls the owner's onPreviewStop during destruction, so whatever that callback captures
    // must still exist when the browser is deleted.
    stopCommunityPreview();
    communityInstaller.cancel();
    // No answer reaches a browser that is gone: its share packages go now.
    for (const auto& package : sharePackagesInFlight)
        package.deleteFile();
    // Must happen before the members go: the Component base class outlives browserLookAndFeel and
    // would be left pointing at a destroyed object.
    setLookAndFeel (nullptr);
    // The preset manager is held by reference and may outlive the browser, so it must not keep
    // this listener. For the same reason it has to exist until this line has run.
    presetManager.removeChangeListener (this);
    removeKeyListener (this);
}

//==============================================================================
void PresetBrowserOverlay::show()
{
    applyBrowserTheme();
    // An already open browser is just brought to the front, keeping its selection. One that is
    // still fading out has a target of 0, so it goes on below and fades back in from its present
    // fadeLevel.
    if (isVisible() && targetVisibility >= 1.0f)
    {
        toFront (true);
        grabKeyboardFocus();
        return;
    }

    // Forgets the last quick load, so a confirm right after reopening loads its preset instead of
    // merely closing the browser.
    lastQuickLoadPath = {};
    lastQuickLoadMs = 0.0;
    selectPlayingPreset();
    setVisible (true);
    toFront (true);
    grabKeyboardFocus();
    onlineDetails.updatePreviewControls();

    targetVisibility = 1.0f;
    startTimer (fadeIntervalMs);

    // An open browser called to the front has returned above and does not reach this. The box
    // appears only when there is a problem text to show.
    if (const auto problem = presetManager.getIndex().getFactoryMarks().takeLoadProblem(); problem.isNotEmpty())
        showResultBox (makeResultBox (false, "Marks Not Read", problem));
}

void PresetBrowserOverlay::selectPlayingPreset()
{
    if (showsCommunity())
        return;

    // The sound may have changed while the browser was closed (the arrows, the header's
    // menu, an undo): the row and details of another preset would offer to load that one.
    const auto playing = presetManager.getPlayingPreset();
    // A negative row means that the playing preset is not among the rows now listed.
    int row = playing.rowIn (presetList.results);

    // A preset the list does not show: the browser shows the list that holds it, as a choice
    // on the source rail does; with none that holds it, an empty list gives way to the
    // factory library.
    if (row < 0)
    {
        const auto& current = playing.current;
        const auto entry = presetManager.findPlayingPresetEntry();
        bool shown = false;
        // The order decides which list wins. The index entry comes first since it names the exact
        // source and pack. An installed Community file is looked for only when no entry was found,
        // and Factory is tried only when the present list is empty, so a list the user has filled
        // is not taken away.
        if (entry.has_value())
            shown = sourceTree.selectSource (entry->source, entry->packId, juce::sendNotification);
        else if (playing.hasFile() && current.source == PresetSourceType::Installed)
            shown = sourceTree.selectSource (PresetSourceType::Installed, {}, juce::sendNotification);
        else if (presetList.results.empty() && hasFactoryPresets())
            shown = sourceTree.selectSource (PresetSourceType::Factory, "FactoryCore", juce::sendNotification);
        // The sources are selected with a notification so that sourceSelected() runs and refills
        // presetList.results. The row must therefore be looked up again, as the earlier answer
        // belonged to the old rows.
        if (shown)
            row = playing.rowIn (presetList.results);
    }

    // Still no row: the selection and the details are both cleared, so neither offers some other
    // preset as if it were the one playing.
    if (row < 0)
    {
        presetList.listBox.deselectAllRows();
        detailsPane.clearPreset();
        return;
    }

    presetList.listBox.selectRow (row);
    // Selecting the row already selected tells nobody; the details are set either way.
    detailsPane.setPreset (presetList.results[(size_t) row]);
}

void PresetBrowserOverlay::hide()
{
    // Visibility ends with the fade, not here, so a second call during the fade-out passes this
    // test and repeats the steps below. They must bear being run twice.
    if (! isVisible())
        return;

    stopCommunityPreview();
    lastQuickLoadPath = {};
    lastQuickLoadMs = 0.0;
    cancelCommunityInstall();
    PresetDiscoveryCallout::dismissCurrentNow();
    // Destroys an open share dialog together with whatever had been typed into it.
    shareDialog.reset();

    // Starts the fade only. setVisible (false) and onHidden follow in timerCallback() once the
    // level has reached 0.
    targetVisibility = 0.0f;
    startTimer (fadeIntervalMs);
    presetManager.clearNavigationContext();
}

void PresetBrowserOverlay::timerCallback()
{
    const float distance = targetVisibility - fadeLevel;
    // Each tick covers a quarter of what is left, so the level would never quite arrive without
    // this snap. From 0 to 1 it goes 0.25, 0.4375, 0.578 and so on; after 17 steps about 0.0075 is
    // left and the 18th tick finishes, at 16 ms a tick roughly 0.3 s.
    if (std::abs (distance) < 0.01f)
    {
        fadeLevel = targetVisibility;
        stopTimer();
        // Reached only at the end of a fade-out; a finished fade-in leaves the level at 1.
        // repaint() still runs after onHidden, so the handler must not delete the browser
        // directly.
        if (fadeLevel <= 0.0f)
        {
            setVisible (false);
            if (onHidden)
                onHidden();
        }
    }
    else
    {
        fadeLevel += 0.25f * distance;
    }
    repaint();
}

void PresetBrowserOverlay::setContentArea (juce::Rectangle<int> area)
{
    // An unchanged area is dropped here, as resized() also reapplies the whole theme and is not
    // cheap to repeat.
    if (area == contentArea)
        return;
    contentArea = area;
    resized();
    repaint();
}

void PresetBrowserOverlay::setPerformanceBackdrop (bool shouldDrawPerformanceBackdrop)
{
    performanceBackdrop = shouldDrawPerformanceBackdrop;
    repaint();
}

void PresetBrowserOverlay::stopCommunityPreview()
{
    // The controls are hidden even when no onPreviewStop is set.
    onlineDetails.hidePreviewControls();
    if (onPreviewStop)
        onPreviewStop();
}

//==============================================================================
void PresetBrowserOverlay::applyBrowserTheme()
{
    const OrluneUI::ThemeMaterials* editorMaterials = nullptr;
    // The search starts at the parent because the browser's own look and feel is
    // browserLookAndFeel. The nearest ancestor with a CustomLookAndFeel supplies the materials;
    // without one, for instance before the browser has a parent, the fallback materials are used.
    for (auto* c = getParentComponent(); c != nullptr && editorMaterials == nullptr; c = c->getParentComponent())
        if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&c->getLookAndFeel()))
            editorMaterials = &themed->materials;

    browserLookAndFeel.applyMaterials (editorMaterials != nullptr ? *editorMaterials : browserFallbackThemeMaterials());
    // The general pass over all children comes first and the individual colours below refine it.
    // In the other order it could overwrite them.
    applyBrowserMaterialColoursToSubtree (*this);

    const auto& p = activeBrowserPalette();
    auto& search = topBar.searchBox;
    search.setTextToShowWhenEmpty (topBar.mode == BrowserMode::Local ? "Search Presets..." : "Search Community...",
                                   liftedMutedInk (p, 0.25f));
    search.setColour (juce::TextEditor::textColourId, p.textPrimary);
    search.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    search.setColour (juce::TextEditor::highlightColourId, p.accentSoft);
    search.setColour (juce::CaretComponent::caretColourId, p.accent);
    // textColourId affects only text entered later, so text already in the box has to be
    // recoloured separately after a theme change.
    search.applyColourToAllText (p.textPrimary, true);
    styleRoleButton (topBar.clearButton, juce::Colours::transparentBlack, p.textSecondary, buttonrole::ghost,
                     juce::Colours::transparentBlack);
    topBar.sortBox.setColour (juce::ComboBox::textColourId, p.textPrimary.withAlpha ((juce::uint8) 0xe0));
    topBar.sortBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    topBar.sortBox.setColour (juce::ComboBox::backgroundColourId, p.inputFill);
    topBar.sortBox.setColour (juce::ComboBox::arrowColourId, p.textSecondary);
    for (auto* chip : topBar.chips)
        chip->repaint();
    topBar.repaint();

    for (auto* button : sourceTree.buttons)
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button->setColour (juce::TextButton::buttonOnColourId, p.accentSoft);
        button->setColour (juce::TextButton::textColourOffId, p.textSecondary);
        button->setColour (juce::TextButton::textColourOnId, p.accent);
    }
    sourceTree.repaint();

    presetList.listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    presetList.listBox.repaint();
    presetList.repaint();

    const auto clear = juce::Colours::transparentBlack;
    styleRoleButton (detailsPane.loadButton, p.highlight.withAlpha ((juce::uint8) 0x33),
                     p.isMaterialTheme ? p.highlight.darker (0.25f) : p.textPrimary, buttonrole::solid,
                     p.highlight.withAlpha ((juce::uint8) 0xd9));
    // The save orange is a light colour: on a light card it is drawn at half brightness.
    const auto saveOrange = juce::Colours::orange.withSaturation (0.8f);
    styleRoleButton (detailsPane.overwriteButton, clear,
                     p.cardFill.getPerceivedBrightness() > 0.5f ? saveOrange.darker (1.0f) : saveOrange,
                     buttonrole::outline, clear);
    for (auto* button : { &detailsPane.slotAButton, &detailsPane.slotBButton, &detailsPane.moreLikeThisButton,
                          &detailsPane.surpriseButton })
        styleRoleButton (*button, clear, p.accent, buttonrole::outline, clear);
    styleRoleButton (detailsPane.exportButton, clear, p.accent, buttonrole::ghost, clear);
    styleRoleButton (detailsPane.shareButton, clear, p.accent, buttonrole::ghost, clear);
    styleRoleButton (detailsPane.editTagsButton, clear, p.accent.withAlpha ((juce::uint8) 0xe6), buttonrole::ghost, clear);
    detailsPane.applyNotesPalette();
    detailsPane.updateButtonVisibility();
    detailsPane.repaint();

    onlineList.listBox.setColour (juce::ListBox::backgroundColourId, clear);
    styleRoleButton (onlineList.loadMoreButton, p.accentSoft.withAlpha ((juce::uint8) 0x80), p.accent,
                     buttonrole::outline, clear);
    onlineList.listBox.repaint();
    onlineList.repaint();
    onlineDetails.applyPalette();

    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    closeButton.setColour (juce::TextButton::buttonOnColourId, p.accentSoft);
    closeButton.setColour (juce::TextButton::textColourOffId, p.textSecondary);
    closeButton.setColour (juce::TextButton::textColourOnId, p.textPrimary);
    setBrowserButtonRole (closeButton, buttonrole::close, juce::Colours::transparentBlack);

    // The dialog exists only while a share is being prepared, hence the null test; it recolours
    // its own children.
    if (shareDialog != nullptr)
        shareDialog->applyPalette();
    repaint();
}

//==============================================================================
void PresetBrowserOverlay::refreshQueryResults()
{
    const bool community = showsCommunity();
    presetList.setVisible (! community);
    detailsPane.setVisible (! community);
    onlineList.setVisible (community);
    onlineDetails.setVisible (community);
    // This branch leaves before any preset query is made, so the text and tags the user enters
    // here do not touch the local rows.
    if (community)
    {
        // The preset list keeps its rows while hidden.
        if (onlineDetails.state == OnlineCatalogDetailsPane::OnlineDetailsState::Idle)
            onlineDetails.repaint();
        requestOnlineCatalogList (false);
        return;
    }

    // Installed presets are read from the Community cache, not from the index, so the query engine
    // plays no part. buildInstalledCommunityResults() applies the text, tags and sort of
    // currentQuery itself.
    if (currentQuery.source == PresetSourceType::Installed)
    {
        presetList.setEmptyMessage ("No installed presets yet.\nInstall Community presets to see them here.");
        auto rows = buildInstalledCommunityResults();
        // Must be read before the move on the next line, after which rows no longer says anything
        // about the result.
        const bool none = rows.empty();
        presetList.setResults (std::move (rows));
        if (none)
            detailsPane.clearPreset();
        return;
    }

    // An empty Factory list says why; the other local sources show their header only.
    presetList.setEmptyMessage (currentQuery.source == PresetSourceType::Factory ? factoryEmptyMessage() : juce::String());
    auto rows = presetManager.getQueryEngine().query (currentQuery);
    // Removes in place and keeps the order of the remaining rows, so the sort made by the query
    // engine survives the narrowing.
    const auto keepOnly = [&rows] (auto&& wanted)
    { rows.erase (std::remove_if (rows.begin(), rows.end(), [&wanted] (const PresetInfo& p) { return ! wanted (p); }), rows.end()); };
    // For Favorites sourceSelected() has set allSources, so the query spans the sources and the
    // mark is tested here. A Pack source with an empty currentPackId is not narrowed and lists the
    // presets of all packs.
    if (currentQuery.source == PresetSourceType::Favorites)
        keepOnly ([] (const PresetInfo& p) { return p.favorite; });
    else if (currentQuery.source == PresetSourceType::Pack && currentPackId.isNotEmpty())
        keepOnly ([this] (const PresetInfo& p) { return p.packId == currentPackId; });
    presetList.setResults (std::move (rows));
}

bool PresetBrowserOverlay::hasFactoryPresets() const
{
    const auto& entries = presetManager.getIndex().getEntries();
    return std::any_of (entries.begin(), entries.end(), [] (const PresetInfo& p) { return p.source == PresetSourceType::Factory; });
}

juce::String PresetBrowserOverlay::factoryEmptyMessage() const
{
    // Tells two empty lists apart: if the index holds factory presets, the filter has hidden them
    // all; if it holds none, the message names the folder that was searched.
    if (hasFactoryPresets())
        return factoryFilteredMessage;
    return "No factory presets were found in\n" + presetManager.getIndex().factoryDir.getFullPathName();
}

std::vector<PresetInfo> PresetBrowserOverlay::buildInstalledCommunityResults() const
{
    std::vector<juce::String> skipped;
    // An unusable cache entry does not stop the scan: the good rows are listed and the reasons for
    // the others go to the diagnostics only, not to a message box.
    auto rows = online::CommunityPresetCache::scanInstalledPresetInfos (&skipped);
    for (const auto& reason : skipped)
        writeBrowserDiagnostic ("Installed Community cache skipped: " + reason);
    rows = filterInstalledCommunityRows (std::move (rows));
    sortInstalledCommunityRows (rows);
    return rows;
}

std::vector<PresetInfo> PresetBrowserOverlay::filterInstalledCommunityRows (std::vector<PresetInfo> rows) const
{
    // Prepared once for all rows: a search for "  Warm Pad " is matched as "warm pad".
    const auto needle = currentQuery.text.trim().toLowerCase();
    const auto wanted = currentQuery.tags.flattenAll();
    rows.erase (std::remove_if (rows.begin(), rows.end(), [&needle, &wanted] (const PresetInfo& row)
                                { return ! PresetQueryEngine::matchesTextAndAllTags (row, needle, wanted); }),
                rows.end());
    return rows;
}

void PresetBrowserOverlay::sortInstalledCommunityRows (std::vector<PresetInfo>& rows) const
{
    // std::sort needs a strict order, so each comparison uses < or > and must not become <= or >=.
    // It is not stable either: two presets with the same rating may come out in any order.
    const auto by = [&rows] (auto&& before) { std::sort (rows.begin(), rows.end(), before); };
    switch (currentQuery.sort)
    {
        case QuerySort::NameDescending:
            by ([] (const PresetInfo& a, const PresetInfo& b) { return a.name.compareIgnoreCase (b.name) > 0; });
            break;
        case QuerySort::Newest:
            by ([] (const PresetInfo& a, const PresetInfo& b) { return a.modifiedUtc > b.modifiedUtc; });
            break;
        case QuerySort::MostUsed:
            by ([] (const PresetInfo& a, const PresetInfo& b) { return a.usageCount > b.usageCount; });
            break;
        case QuerySort::Rating:
            by ([] (const PresetInfo& a, const PresetInfo& b) { return a.rating > b.rating; });
            break;
        // Any sort value without a case of its own falls back to ascending names, ignoring case.
        case QuerySort::NameAscending:
        default:
            by ([] (const PresetInfo& a, const PresetInfo& b) { return a.name.compareIgnoreCase (b.name) < 0; });
            break;
    }
}

void PresetBrowserOverlay::surpriseMe()
{
    const int rows = (int) presetList.results.size();
    // With fewer than two rows there is no other preset to surprise with, and nextInt (rows - 1)
    // below would be given an empty range.
    if (rows < 2)
        return;
    const int selected = presetList.listBox.getSelectedRow();
    int pick = 0;
    if (selected >= 0 && selected < rows)
    {
        // Picks evenly among the rows other than the selected one by drawing from one row fewer
        // and stepping over the gap. With 5 rows and row 2 selected the draw is 0 to 3: 0 and 1
        // stay, 2 becomes 3 and 3 becomes 4.
        pick = surpriseRandom.nextInt (rows - 1);
        if (pick >= selected)
            ++pick;
    }
    else
    {
        // Nothing valid is selected, so every row may be drawn.
        pick = surpriseRandom.nextInt (rows);
    }
    // The selection moves the details pane; the load is the one a click on the row makes.
    const auto chosen = presetList.results[(size_t) pick];
    // chosen is a copy, not a reference into presetList.results, so it stays valid if selecting or
    // loading refills that list.
    presetList.listBox.selectRow (pick);
    performBrowserPresetLoad (chosen, false);
}

//==============================================================================
void PresetBrowserOverlay::performBrowserPresetLoad (const PresetInfo& preset, bool closeAfterLoad)
{
    // A refusal is said on the details pane as well when it shows this preset, so the user
    // sees why nothing changed.
    const auto refuse = [this, &preset] (const juce::String& diagnostic, const juce::String& reason)
    {
        writeBrowserDiagnostic (diagnostic);
        // The pane may be showing a different preset from the one refused. Comparing the files
        // keeps the message from appearing under the wrong name.
        if (isSamePresetFile (detailsPane.preset.stateFile, preset.stateFile))
            detailsPane.showLoadFailure (reason);
    };

    const auto& file = preset.stateFile;
    // Tested before the scan status, so a file that has gone since it was scanned is reported as
    // missing and not with an outdated validation message.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || preset.name.isEmpty())
        return refuse ("Preset browser load rejected: invalid preset.",
                       "The preset file is missing. It may have been moved or deleted.");
    // Only these two scan results block a load; a preset with any other status goes on to the
    // preset manager.
    if (preset.scanStatus == PresetScanStatus::XmlUnreadable || preset.scanStatus == PresetScanStatus::ValidationFailed)
    {
        const auto reason = preset.scanMessage.isNotEmpty() ? preset.scanMessage
                                                            : juce::String ("Unknown state validation failure.");
        // A file that gives no sound is refused in the words of every other load path.
        return refuse ("Preset browser load rejected by state validation: " + reason,
                       preset.scanStatus == PresetScanStatus::XmlUnreadable ? PresetManager::unreadableFileRefusal (reason)
                                                                            : reason);
    }

    const auto path = file.getFullPathName();
    const double now = millisecondClock();
    // An activation followed at once by a confirm, as in a double click, must not load the same
    // preset twice. If the first load ended at 1000 ms, a confirm at 1600 ms only closes the
    // browser, while one at 1800 ms is 800 ms later, outside the window of 750, and loads again. A
    // stored time of 0 means no quick load, and a negative difference is rejected.
    if (closeAfterLoad && lastQuickLoadPath == path && lastQuickLoadMs > 0.0 && now - lastQuickLoadMs >= 0.0
        && now - lastQuickLoadMs <= quickConfirmWindowMs)
    {
        syncNavigationContext();
        hide();
        return;
    }

    juce::String error;
    // The preset goes into whichever A/B slot is current. On failure the method returns before any
    // callback and the browser stays open.
    if (! presetManager.tryLoadPreset (preset, presetManager.getCurrentSlot(), &error))
    {
        // Without a reason the preset manager has told the user itself.
        if (error.isNotEmpty())
            refuse ("Preset browser load blocked/failed: " + error, error);
        return;
    }
    // Called after each successful load, but not by the quick confirm above, where the first load
    // has already reported itself.
    if (onPresetLoaded)
        onPresetLoaded();
    syncNavigationContext();
    if (closeAfterLoad)
    {
        hide();
    }
    else
    {
        lastQuickLoadPath = path;
        // The clock is read again after the load, so a slow load does not use up the time the user
        // has to confirm.
        lastQuickLoadMs = millisecondClock();
    }
}

void PresetBrowserOverlay::assignPresetToSlot (const PresetInfo& preset, ABSlot slot)
{
    const auto tree = PresetStorage::loadStateTree (preset.stateFile);
    // If no valid state comes from the file, the slot keeps what it held.
    if (tree.isValid())
        presetManager.getABState().setSlot (slot, tree, preset.name);
}

void PresetBrowserOverlay::requestOverwrite (const PresetInfo& preset)
{
    // The order of the buttons matters: they are numbered from 0 as they are added, so Cancel is 0
    // and Overwrite is 1, the value tested in the answer below.
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("Overwrite Preset")
                             .withMessage ("Are you sure you want to overwrite '" + preset.name
                                           + "' with the current synth settings?")
                             .withButton ("Cancel")
                             .withButton ("Overwrite");
    // The box may outlive the browser: its answer then changes nothing.
    juce::Component::SafePointer<PresetBrowserOverlay> browser (this);
    // The preset is captured by value, because the details pane may be showing another one by the
    // time the user answers.
    showOverwriteBox (options, [browser, preset] (int result)
    {
        if (result != 1 || browser == nullptr)
            return;
        PresetManager::PresetSaveRequest request;
        request.operation = 1;
        request.name = preset.name;
        request.target = preset;
        browser->presetManager.runSaveWithGate (std::move (request), nullptr);
    });
}

void PresetBrowserOverlay::saveEditedMetadata (PresetInfo edited)
{
    // The edit arrives by value, so the time stamp goes into this copy and what is stored carries
    // the moment of saving.
    edited.modifiedUtc = juce::Time (juce::Time::currentTimeMillis());
    storeMetadata (edited);
}

bool PresetBrowserOverlay::storeMetadata (const PresetInfo& edited)
{
    juce::String error;
    if (presetManager.storePresetMetadata (edited, &error))
        return true;
    // The failure is reported to the user right here, so callers need no message of their own and
    // may ignore the returned false.
    showResultBox (makeResultBox (false, "Change Not Saved",
                                  "The change to '" + edited.name + "' could not be kept.\n" + error));
    return false;
}

void PresetBrowserOverlay::showPresetsLike (const PresetInfo& reference)
{
    // Replaces the rows but leaves currentQuery as it is, so the next refreshQueryResults() brings
    // back the ordinary list. At most 200 rows are asked for.
    presetList.setResults (presetManager.getQueryEngine().similarTo (reference, similarPresetLimit));
}

void PresetBrowserOverlay::updatePacksFromIndex()
{
    // The set merges duplicates and sorts: 40 presets of one pack give a single entry on the rail,
    // and the entries are ordered by id.
    std::set<juce::String> packIds;
    for (const auto& entry : presetManager.getIndex().getEntries())
        if (entry.source == PresetSourceType::Pack)
            packIds.insert (entry.packId);
    sourceTree.setPackEntries ({ packIds.begin(), packIds.end() });
}

void PresetBrowserOverlay::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The refresh sets the Community detail pane idle; the detail it showed comes back with
    // its availability as it is now (an install may have finished meanwhile).
    std::optional<online::DetailResponse> shownDetail;
    if (showsCommunity() && onlineDetails.hasDetail)
        shownDetail = onlineDetails.detail;

    // Runs on any change the preset manager announces. The rail is rebuilt first, so a pack that
    // has just appeared or gone is reflected along with the rows.
    updatePacksFromIndex();
    refreshQueryResults();
    if (shownDetail.has_value())
        updateOnlineDetailPaneWithAccess (*shownDetail);
}

void PresetBrowserOverlay::sourceSelected (PresetSourceType source, const juce::String& packId)
{
    PresetDiscoveryCallout::dismissCurrentNow();
    stopCommunityPreview();

    // Each source starts unfiltered. Clearing the query here and the controls of the top bar
    // further down belong together: without the second half the bar would show filters that are no
    // longer applied.
    currentQuery.text = {};
    currentQuery.tags = {};
    currentQuery.sort = QuerySort::NameAscending;
    currentQuery.source = source;
    // Favorites and Recents are not places where presets are stored but selections across the
    // other sources, so the query must not be limited to one.
    currentQuery.allSources = source == PresetSourceType::Favorites || source == PresetSourceType::Recents;
    currentPackId = packId;
    onlinePackId = source == PresetSourceType::OnlineCatalog ? packId : juce::String();

    topBar.setMode (source == PresetSourceType::OnlineCatalog ? BrowserMode::Community : BrowserMode::Local);
    // The text, chips and sort box are reset without notifications. Otherwise their callbacks
    // would refresh the list several times over before this method does so once at the end.
    topBar.searchBox.setText ({}, false);
    for (auto* chip : topBar.chips)
        chip->setToggleState (false, juce::dontSendNotification);
    // Item 1 has to stay the entry for NameAscending, which was set in the query above.
    topBar.sortBox.setSelectedId (1, juce::dontSendNotification);

    // The bar has just changed its mode and its height depends on its chips, so the panes below it
    // are laid out again.
    resized();
    detailsPane.clearPreset();
    refreshQueryResults();
    syncNavigationContext();
}

void PresetBrowserOverlay::toggleFavorite (const PresetInfo& preset)
{
    PresetDiscoveryCallout::dismissCurrentNow();
    // Installed rows are built from the Community cache and not from the index, so no favourite
    // mark is stored for them here.
    if (preset.source == PresetSourceType::Installed)
        return;

    auto marked = preset;
    marked.favorite = ! marked.favorite;
    marked.modifiedUtc = juce::Time::getCurrentTime();
    storeMetadata (marked);
    // Refreshes after a failed store too, so the list is filled again from the index instead of
    // from the flipped copy. In Favorites this also takes an unmarked preset off the list.
    refreshQueryResults();
}

//==============================================================================
int PresetBrowserOverlay::topBarHeightFor (int panelWidth, int panelHeight) const
{
    const auto& m = metricsFor (compact);
    // A regular panel 1000 wide leaves 1000 - 52 - 28 = 920 pixels for chips. The metrics depend
    // on compact, so resized() must set that before calling this.
    const int room = juce::jmax (0, panelWidth - m.closeColumn) - m.chipReserve;
    int height = m.barWithoutChips;
    if (! topBar.chips.isEmpty() && room > 0)
    {
        int rows = 1, run = 0;
        for (auto* chip : topBar.chips)
        {
            const int width = chip->getBestWidthForHeight (m.chipRow);
            // The run > 0 test lets a chip wider than the room take a row of its own; without it
            // an empty row would be counted before it.
            if (run > 0 && run + width > room)
            {
                ++rows;
                run = 0;
            }
            run += width + m.chipGap;
        }
        // Two rows give 68 + 22 * 2 + 6 = 118 pixels in the regular layout and 52 + 20 * 2 + 5 =
        // 97 in the compact one.
        height = m.barBase + m.chipRow * rows + m.chipRowGap * (rows - 1);
    }
    return juce::jmin (height, panelHeight);
}

void PresetBrowserOverlay::resized()
{
    applyBrowserTheme();

    const int w = getWidth();
    const int h = getHeight();
    panelArea = {};
    if (contentArea.getWidth() >= 1 && contentArea.getHeight() >= 1)
        panelArea = contentArea.getIntersection ({ 0, 0, w, h });
    // Used when no content area is set or it lies outside the component. A browser of 900 by 700
    // then gets a panel of 820 by 620, inset by 40 on each side.
    if (panelArea.isEmpty())
        panelArea = { panelInsetWithoutArea, panelInsetWithoutArea, juce::jmax (0, w - 2 * panelInsetWithoutArea),
                      juce::jmax (0, h - 2 * panelInsetWithoutArea) };
    // With no room at all the children keep their earlier bounds, and paint() skips the empty
    // panel.
    if (panelArea.isEmpty() || w < 1)
        return;

    // Decided before anything is measured, as metricsFor() and topBarHeightFor() below both depend
    // on it.
    compact = panelArea.getHeight() < compactBelowHeight;
    topBar.setCompact (compact);
    // compact is a plain field on this pane, so setting it lays nothing out. The bounds may also
    // stay the same, in which case setBounds() would not call resized() either.
    if (detailsPane.compact != compact)
    {
        detailsPane.compact = compact;
        detailsPane.resized();
        detailsPane.repaint();
    }
    presetList.setCompact (compact);
    sourceTree.setCompact (compact);

    const auto& m = metricsFor (compact);
    const int x = panelArea.getX();
    const int y = panelArea.getY();
    const int W = panelArea.getWidth();
    const int H = panelArea.getHeight();

    const int barHeight = topBarHeightFor (W, H);
    const int closeColumn = juce::jmin (W, m.closeColumn);
    // Centres the 30 pixel button in its column and then moves it 6 to the left. In the regular
    // layout it starts 52 - 11 + 6 = 47 pixels from the panel's right edge.
    closeButton.setBounds (x + W - closeColumn + (closeColumn - 30) / 2 - 6, y + m.closeTop, 30, 30);
    topBar.setBounds (x, y, W - closeColumn, barHeight);

    const int innerW = juce::jmax (0, W - 2 * m.inset);
    const int left = x + m.inset;
    const int top = y + barHeight;
    const int bodyH = juce::jmax (0, juce::jmax (0, H - barHeight) - m.inset);
    // Width is handed out in order: rail, gap, details, gap, and the list takes the rest. In a
    // regular panel 1000 wide, 976 remain inside the insets; the rail takes 196, the details 286
    // and the gaps 10 each, leaving 474 for the list. When space is short the list shrinks to 0
    // first, and the jmin calls keep every width from going negative.
    const int railW = juce::jmin (innerW, m.railMax);
    int rest = innerW - railW;
    const int gap1 = juce::jmin (rest, m.gap);
    const int listX = left + railW + gap1;
    rest -= gap1;
    const int detailsW = juce::jmin (rest, m.detailsMax);
    const int detailsX = left + innerW - detailsW;
    rest -= detailsW;
    const int gap2 = juce::jmin (rest, m.gap);
    const int listW = rest - gap2;

    sourceTree.setBounds (left, top, railW, bodyH);
    presetList.setBounds (listX, top, listW, bodyH);
    // The Community panes get the same bounds as the local ones, so switching the source needs
    // only a change of visibility.
    onlineList.setBounds (listX, top, listW, bodyH);
    detailsPane.setBounds (detailsX, top, detailsW, bodyH);
    onlineDetails.setBounds (detailsX, top, detailsW, bodyH);
}

//==============================================================================
void PresetBrowserOverlay::paint (juce::Graphics& g)
{
    if (fadeLevel <= 0.0f)
        return;

    const auto& p = activeBrowserPalette();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    if (! performanceBackdrop)
    {
        // Only the backdrop is scaled by fadeLevel; the panel itself is painted at full strength
        // for as long as the level is above 0.
        g.setColour (OrluneUI::withScaledAlpha (p.backdrop, fadeLevel));
        g.fillAll();
    }
    else
    {
        // Darkens from top to bottom, from 46% through 38% at two fifths of the height to 34%. A
        // faint tint from left to right is then laid over it, and all of these follow the fade.
        juce::ColourGradient vertical (atAlpha (0x030507, 0.46f * fadeLevel), w / 2.0f, 0.0f,
                                       atAlpha (0x000000, 0.34f * fadeLevel), w / 2.0f, h, false);
        vertical.addColour (0.4, atAlpha (0x05090c, 0.38f * fadeLevel));
        g.setGradientFill (vertical);
        g.fillAll();
        g.setGradientFill (juce::ColourGradient (atAlpha (0x0dc7eb, 0.07f * fadeLevel), 0.0f, h / 2.0f,
                                                 atAlpha (0xff6e14, 0.055f * fadeLevel), w, h / 2.0f, false));
        g.fillAll();
    }

    if (panelArea.getWidth() > 0 && panelArea.getHeight() > 0)
        paintPanel (g);
}

void PresetBrowserOverlay::paintPanel (juce::Graphics& g)
{
    const auto& p = activeBrowserPalette();
    const bool material = p.isMaterialTheme;
    const int x = panelArea.getX();
    const int y = panelArea.getY();
    const int W = panelArea.getWidth();
    const int H = panelArea.getHeight();

    const int radius = material ? 14 : 26;
    // The image needs room around the panel for the blur and its 4 pixel drop: radius 14 gives a
    // margin of 22, radius 26 one of 34, so a panel 800 wide with the larger radius needs an image
    // 868 wide.
    const int margin = radius + 8;
    // Blurring is costly and a fade repaints every 16 ms, so the shadow is kept as an image. It is
    // rebuilt when the size, radius or colour changes; anything else that comes to affect its look
    // must join this test. The position is not part of it, as the image is merely drawn elsewhere.
    if (panelShadowImage.isNull() || panelShadowWidth != W || panelShadowHeight != H || panelShadowRadius != radius
        || panelShadowColour != p.shadow)
    {
        panelShadowImage = juce::Image (juce::Image::ARGB, W + 2 * margin, H + 2 * margin, true);
        juce::Graphics shadowGraphics (panelShadowImage);
        juce::Path outline;
        outline.addRoundedRectangle ((float) margin, (float) margin, (float) W, (float) H, panelCorner);
        juce::DropShadow (p.shadow, radius, { 0, 4 }).drawForPath (shadowGraphics, outline);
        panelShadowWidth = W;
        panelShadowHeight = H;
        panelShadowRadius = radius;
        panelShadowColour = p.shadow;
    }
    g.drawImageAt (panelShadowImage, x - margin, y - margin);

    const auto body = panelArea.toFloat();
    // The fill starts slightly lighter at the top and reaches the plain panel colour after 220
    // pixels, or at the bottom of a lower panel.
    g.setGradientFill (juce::ColourGradient (p.panelFill.brighter (material ? 0.02f : 0.035f), (float) x, (float) y,
                                             p.panelFill, (float) x, (float) (y + juce::jmin (H, 220)), false));
    g.fillRoundedRectangle (body, panelCorner);

    // The highlight stops 12 pixels short of each side to stay clear of the rounded corners, and
    // the test keeps its width above 0.
    if (W > 24)
    {
        g.setColour (OrluneUI::whiteWithAlpha ((juce::uint8) (material ? 0x38 : 0x09)));
        g.fillRect (x + 12, y + 1, W - 24, 1);
    }

    g.setColour (p.panelOutline);
    g.drawRoundedRectangle (body, panelCorner, 1.0f);

    if (W > 28)
    {
        g.setColour (OrluneUI::withScaledAlpha (p.hairline, 1.4f));
        // The divider has a fixed height, 6 pixels above the end of a compact bar without chips
        // (52) and 8 above a regular one (66). It does not move when rows of chips make the bar
        // taller.
        g.fillRect (x + 14, y + (compact ? 46 : 58), W - 28, 1);
    }
}

//==============================================================================
void PresetBrowserOverlay::mouseUp (const juce::MouseEvent& event)
{
    // Clicks on the child panes go to them and not here, so this sees the backdrop and the bare
    // parts of the panel. It is the point of release that must lie outside the panel.
    if (fadeLevel > 0.0f && ! panelArea.contains (event.getPosition()))
        hide();
}

bool PresetBrowserOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto held = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                      | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;
    // testFlags() is true if any one of the flags is held, so Shift+Escape or Ctrl+Escape is not
    // taken. Returning false leaves the key to other handlers, while true below marks it as used.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().testFlags (held))
        return false;
    hide();
    return true;
}
} // namespace orlune
