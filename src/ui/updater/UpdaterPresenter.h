#pragma once

#include "updater/UpdaterRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace plinkhaus::updater
{
class ProductUpdaterCoordinator;

// The update status strip: one line of status over a dark plate and, while an installer
// downloads, a thin progress bar under it. It keeps no updater state of its own: every
// 100 ms it copies the coordinator's snapshot and shows it when its generation moved, so it
// repaints only on a change. The strip hides itself while there is nothing to show. Results
// the user should be told about open a dialog: a message box, or for an offered update the
// three-button alert, whose buttons download the installer, skip the version or resume
// notifications, and open the release notes.
// Message thread only; the coordinator's workers never refer to it.
class UpdaterPresenter : public juce::Component, public juce::Timer
{
public:
    // Shows the coordinator's current snapshot (announcing it as a first application does)
    // and starts the poll.
    explicit UpdaterPresenter (std::shared_ptr<ProductUpdaterCoordinator> coordinator);
    ~UpdaterPresenter() override;

    void resized() override;

    // Shows a snapshot: the status text, the strip's visibility and the download progress
    // (clamped to 0..1, 0 when not finite; the bar shows only while downloading), then
    // announces it when its phase asks for that: an installer ready or a download failed at
    // every application, a withdrawn version on the first one or when the user asked, the
    // other results only when the user asked. The first application is the one made at
    // construction.
    void applySnapshot (const Snapshot& snapshot, bool firstApplication);
    // One poll: applies the coordinator's snapshot when its generation differs from the last
    // one shown.
    void poll();
    // Opens the update alert for the snapshot's version with that middle button; returns at
    // once. Its buttons act only while the coordinator exists, also after the presenter went.
    void showThreeActionDialog (const Snapshot& snapshot, const juce::String& middleCaption);

    // The status line. It paints its own white text whatever the look-and-feel, since the
    // app's look-and-feel gives labels the theme's text colour, which a light theme makes
    // dark on the strip's dark plate.
    class StatusLabel : public juce::Label
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    const std::shared_ptr<ProductUpdaterCoordinator> coordinator;
    // When set, receives every announced snapshot instead of the dialogs. The editor leaves it
    // empty.
    std::function<void (const Snapshot&)> announcementHandler;
    // The product's name as the dialogs' titles use it.
    const juce::String productName;
    // Opens a release-notes address in the desktop's browser; a test records instead.
    std::function<bool (const juce::String& url)> openInBrowser;
    StatusLabel statusLabel;
    double progressValue = 0.0;
    juce::ProgressBar progressBar{progressValue};
    uint64_t lastGeneration = 0;

private:
    void timerCallback() override { poll(); }
    void announce (const Snapshot& snapshot);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdaterPresenter)
};
} // namespace plinkhaus::updater
