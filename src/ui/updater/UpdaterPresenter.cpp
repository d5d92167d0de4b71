/*
 * Carries updater snapshots from the coordinator to the strip and the dialogs. The timer drives
 * poll, which passes a snapshot with a new generation to applySnapshot; that sets text, bar and
 * visibility, then hands announced phases to the handler or to announce, which picks a dialog. A
 * click in the update alert goes through actOnAlert straight to the coordinator, so the strip
 * follows only when a later snapshot carries another generation.
 */
#include "ui/updater/UpdaterPresenter.h"

#include "ui/foundation/desktop/OpenUrlInBrowser.h"
#include "ui/updater/ThreeActionUpdateAlert.h"
#include "updater/ProductUpdaterCoordinator.h"

#include <cmath>

namespace plinkhaus::updater
{
namespace
{
constexpr int kPollMs = 100;
constexpr int kProgressBarHeight = 8;

// The strip's line for a phase; empty hides the strip.
juce::String statusText (const Snapshot& snapshot, double progress)
{
    const auto version = juce::String::fromUTF8 (snapshot.version.c_str());
    // There is no default label: a phase value outside the enumerators listed here falls through
    // to the empty text and hides the strip.
    switch ((UpdatePhase)snapshot.phase)
    {
    case UpdatePhase::checking:
        return "Checking for updates...";
    case UpdatePhase::updateAvailable:
    case UpdatePhase::replacementAvailable:
        return "Update " + version + " is available.";
    case UpdatePhase::updateSkipped:
        return "Update " + version + " is available (notifications skipped).";
    case UpdatePhase::downloading:
        // The cast cuts off the fraction, so 0.999 reads 99% and 100% appears only at a progress
        // of 1.0. The caller has already clamped the value, which keeps the cast in range.
        return "Downloading update... " + juce::String ((int)(progress * 100.0)) + "%";
    case UpdatePhase::installerReady:
        return "Verified installer ready in Downloads.";
    case UpdatePhase::checkFailed:
        return "Update check failed; audio is not affected.";
    case UpdatePhase::downloadFailed:
        return "Update download failed; no existing installer was changed.";
    case UpdatePhase::withdrawnNoReplacement:
        return "This installed version has been withdrawn; no compatible replacement is available.";
    case UpdatePhase::idle:
    case UpdatePhase::noUpdateAvailable:
    case UpdatePhase::upToDate:
        break;
    }
    return {};
}

// Whether applySnapshot announces the snapshot (see the class comment).
bool isAnnounced (const Snapshot& snapshot, bool firstApplication)
{
    switch ((UpdatePhase)snapshot.phase)
    {
    case UpdatePhase::installerReady:
    case UpdatePhase::downloadFailed:
        return true;
    case UpdatePhase::withdrawnNoReplacement:
        // A background result of this phase is announced at construction, while the same result
        // arriving later through poll stays on the strip unless it is interactive.
        return snapshot.interactive || firstApplication;
    case UpdatePhase::noUpdateAvailable:
    case UpdatePhase::upToDate:
    case UpdatePhase::updateAvailable:
    case UpdatePhase::updateSkipped:
    case UpdatePhase::checkFailed:
    case UpdatePhase::replacementAvailable:
        return snapshot.interactive;
    case UpdatePhase::idle:
    case UpdatePhase::checking:
    case UpdatePhase::downloading:
        break;
    }
    return false;
}

// Release notes open only at a plain https address: no user part, query or fragment that
// could make the browser show something other than the page the feed names.
bool isOpenableNotesUrl (const juce::String& url)
{
    // The scheme test is case-sensitive, so an upper-case scheme is refused too, and one listed
    // character anywhere in the string is enough to refuse it.
    return url.startsWith ("https://") && !url.containsAnyOf ("@#?");
}

// What a button of the update alert does, by the state at the moment of the click.
void actOnAlert (int result, const std::weak_ptr<ProductUpdaterCoordinator>& weakCoordinator,
                 const std::function<bool (const juce::String&)>& openInBrowser)
{
    // The lock holds the coordinator for the whole handler; if its last owner has gone while the
    // alert was open, the click does nothing.
    const auto coordinator = weakCoordinator.lock();
    if (coordinator == nullptr)
        return;
    // The numbers must match those given to addButton in showThreeActionDialog.
    switch (result)
    {
    case 1:
        coordinator->downloadAvailable();
        break;
    case 2:
        // Both captions of the middle button share result 2, so the current phase, not the
        // caption, picks between resuming and skipping. Without an offered release nothing is
        // written.
        if ((UpdatePhase)coordinator->snapshot().phase == UpdatePhase::updateSkipped)
            coordinator->writePersistence (std::nullopt, std::string(), std::nullopt);
        else if (const auto offered = coordinator->offeredRelease())
            coordinator->writePersistence (std::nullopt, offered->semver, std::nullopt);
        break;
    case 3:
        if (const auto offered = coordinator->offeredRelease())
            if (const auto url = juce::String::fromUTF8 (offered->notesUrl.c_str());
                isOpenableNotesUrl (url) && openInBrowser)
                openInBrowser (url);
        break;
    default:
        break;
    }
}

void showMessageBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (icon, title, message, {}, nullptr, nullptr);
}
} // namespace

// Reading the coordinator member for productName relies on it being declared first in the class,
// since members are initialised in declaration order; the parameter has been moved from by then. A
// null coordinator is accepted and gives an empty name.
UpdaterPresenter::UpdaterPresenter (std::shared_ptr<ProductUpdaterCoordinator> coordinatorToShow)
    : coordinator (std::move (coordinatorToShow))
    , productName (coordinator != nullptr
                       ? juce::String::fromUTF8 (coordinator->productConfiguration().displayName.c_str())
                       : juce::String())
    , openInBrowser ([] (const juce::String& url) { return orlune::ui::openUrlInBrowser (url); })
{
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xD9222222));
    statusLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    statusLabel.setEditable (false);
    // Both children are added hidden, and applySnapshot decides when they show.
    addChildComponent (statusLabel);
    addChildComponent (progressBar);

    if (coordinator != nullptr)
    {
        const auto first = coordinator->snapshot();
        // Recorded so that the first poll does not apply the same snapshot again, which would open
        // a second dialog for a finished installer. The announcement handler cannot be set yet, so
        // this first announcement goes to the dialogs.
        lastGeneration = first.generation;
        applySnapshot (first, true);
    }
    else
    {
        applySnapshot ({}, true);
    }
    startTimer (kPollMs);
}

void UpdaterPresenter::StatusLabel::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
    g.setColour (findColour (textColourId));
    const auto textFont = getFont();
    g.setFont (textFont);
    // Laid out as the framework's label lays out its text: a line that is too long for the
    // strip wraps into a second one rather than losing its end.
    const auto textArea = getLookAndFeel().getLabelBorderSize (*this).subtractedFrom (getLocalBounds());
    // The line count is what fits in the height: 40 pixels with a 15 pixel font give 2 lines, and
    // 12 pixels give 0, raised to 1.
    g.drawFittedText (getText(), textArea, getJustificationType(),
                      juce::jmax (1, (int)((float)textArea.getHeight() / textFont.getHeight())),
                      getMinimumHorizontalScale());
}

UpdaterPresenter::~UpdaterPresenter()
{
    stopTimer();
}

void UpdaterPresenter::poll()
{
    if (coordinator == nullptr)
        return;
    const auto snapshot = coordinator->snapshot();
    // Only the latest state is seen: if the generation goes from 7 to 9 between two polls, 8 is
    // never shown or announced.
    if (snapshot.generation == lastGeneration)
        return;
    lastGeneration = snapshot.generation;
    applySnapshot (snapshot, false);
}

void UpdaterPresenter::applySnapshot (const Snapshot& snapshot, bool firstApplication)
{
    // jlimit lets NaN through; a progress that is not a number shows as 0 %.
    const double progress = std::isfinite (snapshot.progress) ? juce::jlimit (0.0, 1.0, snapshot.progress) : 0.0;
    const auto text = statusText (snapshot, progress);
    const bool shown = text.isNotEmpty();

    // The progress bar holds a reference to this member and reads it on its own timer, so storing
    // the value is enough to move it.
    progressValue = progress;
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setVisible (shown);
    progressBar.setVisible ((UpdatePhase)snapshot.phase == UpdatePhase::downloading);
    setVisible (shown);
    // Showing or hiding the bar leaves the strip's own bounds unchanged, so the layout has to be
    // redone by hand.
    resized();

    if (!isAnnounced (snapshot, firstApplication))
        return;
    if (announcementHandler)
        announcementHandler (snapshot);
    else
        announce (snapshot);
}

void UpdaterPresenter::announce (const Snapshot& snapshot)
{
    using Icon = juce::MessageBoxIconType;
    switch ((UpdatePhase)snapshot.phase)
    {
    case UpdatePhase::noUpdateAvailable:
        showMessageBox (Icon::InfoIcon, productName + " Updates", "No updates are currently available.");
        break;
    case UpdatePhase::upToDate:
        showMessageBox (Icon::InfoIcon, productName + " Updates", productName + " is up to date.");
        break;
    case UpdatePhase::updateAvailable:
    case UpdatePhase::replacementAvailable:
        showThreeActionDialog (snapshot, "Skip This Version");
        break;
    case UpdatePhase::updateSkipped:
        showThreeActionDialog (snapshot, "Resume Notifications");
        break;
    case UpdatePhase::installerReady:
        showMessageBox (Icon::InfoIcon, productName + " Installer Ready",
                        "The verified installer is ready in Downloads:\n" +
                            juce::String::fromUTF8 (snapshot.installerPath.c_str()));
        break;
    case UpdatePhase::checkFailed:
        showMessageBox (Icon::WarningIcon, productName + " Update Check Failed",
                        "The update check did not complete. Audio is not affected.");
        break;
    case UpdatePhase::downloadFailed:
        showMessageBox (Icon::WarningIcon, productName + " Download Failed",
                        "The installer was not saved. No existing installer was changed.");
        break;
    case UpdatePhase::withdrawnNoReplacement:
        showMessageBox (Icon::WarningIcon, productName + " Update Notice",
                        "This installed version has been withdrawn. No compatible replacement is currently available.");
        break;
    // applySnapshot does not pass these phases on, because isAnnounced returns false for them.
    case UpdatePhase::idle:
    case UpdatePhase::checking:
    case UpdatePhase::downloading:
        break;
    }
}

void UpdaterPresenter::showThreeActionDialog (const Snapshot& snapshot, const juce::String& middleCaption)
{
    // Owned by the modal state: the final true passed to enterModalState deletes the alert once it
    // is dismissed.
    auto* alert = new ThreeActionUpdateAlert (productName + " Update Available",
                                              "Version " + juce::String::fromUTF8 (snapshot.version.c_str()) +
                                                  " is available.");
    alert->addButton ("Download", 1);
    alert->addButton (middleCaption, 2);
    alert->addButton ("Release Notes", 3);
    // The callback captures a weak pointer and a copy of the opener, nothing of the presenter
    // itself. Changing openInBrowser later does not affect an alert that is already open.
    alert->enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [weakCoordinator = std::weak_ptr<ProductUpdaterCoordinator> (coordinator),
                                 opener = openInBrowser] (int result) { actOnAlert (result, weakCoordinator, opener); }),
                            true);
}

void UpdaterPresenter::resized()
{
    auto area = getLocalBounds();
    // The bar is cut off first and the label gets the rest: a 24 pixel strip splits into 8 and 16,
    // while one of 5 pixels goes wholly to the bar.
    if (progressBar.isVisible())
        progressBar.setBounds (area.removeFromBottom (juce::jmin (kProgressBarHeight, area.getHeight())));
    statusLabel.setBounds (area);
}
} // namespace plinkhaus::updater
