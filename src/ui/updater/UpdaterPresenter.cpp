#include "ui/updater/UpdaterPresenter.h"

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
} // namespace

UpdaterPresenter::UpdaterPresenter (std::shared_ptr<ProductUpdaterCoordinator> coordinatorToShow)
    : coordinator (std::move (coordinatorToShow))
{
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xD9222222));
    statusLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    statusLabel.setEditable (false);
    addChildComponent (statusLabel);
    addChildComponent (progressBar);

    if (coordinator != nullptr)
    {
        const auto first = coordinator->snapshot();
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
    g.setFont (getFont());
    const auto insets = getLookAndFeel().getLabelBorderSize (*this);
    g.drawText (getText(), insets.subtractedFrom (getLocalBounds()), getJustificationType(), true);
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
    if (snapshot.generation == lastGeneration)
        return;
    lastGeneration = snapshot.generation;
    applySnapshot (snapshot, false);
}

void UpdaterPresenter::applySnapshot (const Snapshot& snapshot, bool)
{
    // Announcing a result in a dialog comes with the update alerts; the strip only shows it.
    // jlimit lets NaN through; a progress that is not a number shows as 0 %.
    const double progress = std::isfinite (snapshot.progress) ? juce::jlimit (0.0, 1.0, snapshot.progress) : 0.0;
    const auto text = statusText (snapshot, progress);
    const bool shown = text.isNotEmpty();

    progressValue = progress;
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setVisible (shown);
    progressBar.setVisible ((UpdatePhase)snapshot.phase == UpdatePhase::downloading);
    setVisible (shown);
    resized();
}

void UpdaterPresenter::resized()
{
    auto area = getLocalBounds();
    if (progressBar.isVisible())
        progressBar.setBounds (area.removeFromBottom (juce::jmin (kProgressBarHeight, area.getHeight())));
    statusLabel.setBounds (area);
}
} // namespace plinkhaus::updater
