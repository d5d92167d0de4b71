#include "ui/presets/PresetBrowserOverlay.h"

#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PlaceholderPanelPainting.h"

namespace orlune
{
namespace
{
constexpr int detailsColumnWidth = 286;
constexpr int panelInset = 12;
constexpr int topBarHeight = 66;
} // namespace

PresetBrowserOverlay::PresetBrowserOverlay (PresetManager& manager, const juce::String& communityBaseUrl)
    : presetManager (manager)
    , catalogService (communityBaseUrl)
{
    setWantsKeyboardFocus (true);
    addChildComponent (onlineDetails);

    sourceTree.onSourceSelected = [this] (PresetSourceType source, const juce::String& packId)
    { sourceSelected (source, packId); };
    onlineDetails.onInstall = [this] (const online::DetailResponse& detail) { beginOnlineCommunityInstall (detail); };
    onlineDetails.onLoad = [this] (const online::DetailResponse& detail)
    { loadInstalledOnlineCommunityPreset (detail); };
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
}

PresetBrowserOverlay::~PresetBrowserOverlay()
{
    communityInstaller.cancel();
}

void PresetBrowserOverlay::applyBrowserTheme()
{
    ui::PlaceholderCallLog::record ("presetBrowserOverlay.applyBrowserTheme");
    onlineDetails.applyPalette();
    repaint();
}

void PresetBrowserOverlay::show()
{
    const bool fullyShown = isVisible() && targetVisibility >= 1.0f;
    if (!fullyShown)
    {
        applyBrowserTheme();
        targetVisibility = 1.0f;
        setVisible (true);
        onlineDetails.updatePreviewControls();
    }
    toFront (true);
}

void PresetBrowserOverlay::hide()
{
    onlineDetails.stopTimer();
    if (onPreviewStop)
        onPreviewStop();
    cancelCommunityInstall();

    targetVisibility = 0.0f;
    setVisible (false);
    if (onHidden)
        onHidden();
}

bool PresetBrowserOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    hide();
    return true;
}

void PresetBrowserOverlay::sourceSelected (PresetSourceType source, const juce::String& packId)
{
    if (onPreviewStop)
        onPreviewStop();
    currentQuery.source = source;
    currentPackId = packId;
    onlineDetails.setVisible (showsCommunity());
}

void PresetBrowserOverlay::resized()
{
    // The Community detail pane keeps the browser's details column at the panel's right.
    const auto panel = panelArea.isEmpty() ? getLocalBounds() : panelArea;
    auto content = panel.reduced (panelInset).withTrimmedTop (topBarHeight - panelInset);
    onlineDetails.setBounds (content.removeFromRight (juce::jmin (detailsColumnWidth, content.getWidth())));
}

void PresetBrowserOverlay::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, performanceBackdrop ? "PresetBrowserOverlay (over the performance page)"
                                                         : "PresetBrowserOverlay");
}
} // namespace orlune
