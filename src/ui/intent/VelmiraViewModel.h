#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

namespace orlune::intent
{
// What a button of either prompt-to-patch surface does, which picks the glyph it shows.
enum class VelmiraButtonRole : int
{
    None = 0,
    Create,
    Transform,
    LibrarySeed,
    Generate,
    Idea,
    Restore,
    Details,
    Accept,
    Save,
    Close
};

// What a candidate slot is doing, as the medium surface shows it.
enum class VelmiraCandidateSlotState : int
{
    Unavailable = 0,
    Ready = 1,
    Previewing = 2,
    Current = 3,
    Failed = 4
};

// One candidate slot as the surfaces show it.
struct VelmiraCandidateSummary
{
    bool available = false;
    VelmiraCandidateSlotState state = VelmiraCandidateSlotState::Unavailable;
    juce::String shortLabel;
    juce::String longLabel;
    juce::String tooltip;
    juce::Colour axisColour{0xff14c7e6};
    int glyph = 14; // an OrluneIconography::GlyphArchetype
};

// The flat snapshot of the prompt-to-patch state that the medium surface shows. A fresh state
// is a valid one in which nothing has been generated yet.
struct VelmiraViewState
{
    juce::String title{"ORLUNE VELMIRA"};
    juce::String subtitle{"Deterministic Sound Design"};
    juce::String prompt;
    int modeIndex = 0; // 0 Create, 1 Transform, 2 Library Seed
    juce::StringArray heardTerms;
    std::array<VelmiraCandidateSummary, 4> candidates;
    juce::String baseLabel;
    juce::String statusMessage;
    bool statusIsError = false;
    bool statusMarksCurrent = false;
    // The mini panel's own buttons, enabled with their parents.
    bool generateEnabled = false;
    bool restoreEnabled = false;
    bool detailsEnabled = false;
    bool acceptEnabled = false;
    bool saveEnabled = false;
    juce::String restoreButtonText{"Restore Previous"};
    juce::String detailsButtonText{"Technical Details"};
    juce::String acceptButtonText{"Accept as Current"};
    juce::String saveButtonText{"Save Preset"};
    juce::String detailsText;
    bool detailsExpanded = false;
    bool participationOff = false; // data sharing is off
    bool welcomePending = false;   // sharing on, welcome not yet acknowledged
    bool surfaceReady = true;      // both on: the controls work
};

// The mini panel publishes its state here and broadcasts; the medium surface listens.
// Message thread only.
class VelmiraViewModel : public juce::ChangeBroadcaster
{
public:
    VelmiraViewState state;
};

// The user's actions from either surface, filled by the mini panel with its own operations.
// An empty member does nothing. Message thread only.
struct VelmiraController
{
    std::function<void (const juce::String& text)> onPromptChanged;
    std::function<void (int index)> onModeSelected;
    std::function<void()> onGenerate;
    std::function<void()> onStarterIdea;
    std::function<void (int index)> onPreviewCandidate;
    std::function<void()> onRestorePrevious;
    std::function<void()> onToggleDetails;
    std::function<void()> onAccept;
    std::function<void()> onSave;
    std::function<void()> onClose;
    // The answers of the card shown while the surface is not ready: sharing back on, and the
    // welcome acknowledged.
    std::function<void()> onReenableParticipation;
    std::function<void()> onStartCreating;
};
} // namespace orlune::intent
