#include "ui/intent/VelmiraMediumPanel.h"

namespace orlune::intent
{
namespace
{
const juce::Colour kBackground (0xff121419);
const juce::Colour kPlaceholderText (0x8c7a919e);
const juce::Colour kText (0xf0dbebf5);

// Runs a controller action when it is set.
template <typename Action, typename... Args>
void run (const Action& action, Args... args)
{
    if (action)
        action (args...);
}
} // namespace

VelmiraMediumPanel::VelmiraMediumPanel (VelmiraViewModel& model, VelmiraController& shared)
    : viewModel (model)
    , controller (shared)
{
    setWantsKeyboardFocus (true);

    promptEditor.setTextToShowWhenEmpty ("Describe a sound...", kPlaceholderText);
    promptEditor.setColour (juce::TextEditor::textColourId, kText);
    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                    juce::TextEditor::focusedOutlineColourId})
        promptEditor.setColour (id, juce::Colours::transparentBlack);
    promptEditor.onTextChange = [this]
    {
        if (!syncing)
            run (controller.onPromptChanged, promptEditor.getText());
    };
    promptEditor.onReturnKey = [this] { run (controller.onGenerate); };
    promptEditor.onEscapeKey = [this] { run (controller.onClose); };
    addAndMakeVisible (promptEditor);

    const char* modeNames[] = {"Create", "Transform", "Library Seed"};
    for (int i = 0; i < 3; ++i)
    {
        auto& button = modeButtons[(size_t)i];
        button.setButtonText (modeNames[i]);
        button.setClickingTogglesState (false);
        button.onClick = [this, i] { run (controller.onModeSelected, i); };
        addAndMakeVisible (button);
    }

    generateButton.onClick = [this] { run (controller.onGenerate); };
    ideaButton.onClick = [this] { run (controller.onStarterIdea); };
    miniButton.setTooltip ("Switch to Mini Velmira panel");
    miniButton.onClick = [this] { run (onSwitchToMini); };
    closeButton.onClick = [this] { run (controller.onClose); };
    for (auto* button : {&generateButton, &ideaButton, &miniButton, &closeButton})
        addAndMakeVisible (*button);

    restoreButton.onClick = [this] { run (controller.onRestorePrevious); };
    detailsButton.onClick = [this] { run (controller.onToggleDetails); };
    acceptButton.onClick = [this] { run (controller.onAccept); };
    saveButton.onClick = [this] { run (controller.onSave); };
    for (auto* button : {&restoreButton, &detailsButton, &acceptButton, &saveButton})
        addAndMakeVisible (*button);

    detailsView.setMultiLine (true);
    detailsView.setReadOnly (true);
    addAndMakeVisible (detailsView);

    for (int i = 0; i < 4; ++i)
    {
        candidateRows[(size_t)i].onClick = [this, i] { run (controller.onPreviewCandidate, i); };
        addAndMakeVisible (candidateRows[(size_t)i]);
    }

    viewModel.addChangeListener (this);
    syncFromModel();
}

VelmiraMediumPanel::~VelmiraMediumPanel()
{
    viewModel.removeChangeListener (this);
}

void VelmiraMediumPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    syncFromModel();
}

void VelmiraMediumPanel::syncFromModel()
{
    const juce::ScopedValueSetter<bool> guard (syncing, true);
    const auto& state = viewModel.state;

    if (promptEditor.getText() != state.prompt)
        promptEditor.setText (state.prompt, false);
    for (int i = 0; i < 3; ++i)
        modeButtons[(size_t)i].setToggleState (i == state.modeIndex, juce::dontSendNotification);
    restoreButton.setButtonText (state.restoreButtonText);
    detailsButton.setButtonText (state.detailsButtonText);
    acceptButton.setButtonText (state.acceptButtonText);
    saveButton.setButtonText (state.saveButtonText);
    detailsView.setText (state.detailsText, false);
    for (int i = 0; i < 4; ++i)
    {
        const auto& candidate = state.candidates[(size_t)i];
        candidateRows[(size_t)i].setButtonText (candidate.longLabel.isNotEmpty() ? candidate.longLabel
                                                                                 : "Candidate " + juce::String (i + 1));
        candidateRows[(size_t)i].setEnabled (state.surfaceReady && candidate.available);
    }

    // The controls work only once sharing is on and the welcome acknowledged.
    for (juce::Component* control : {static_cast<juce::Component*> (&promptEditor), static_cast<juce::Component*> (&generateButton),
                                     static_cast<juce::Component*> (&ideaButton), static_cast<juce::Component*> (&restoreButton),
                                     static_cast<juce::Component*> (&detailsButton), static_cast<juce::Component*> (&acceptButton),
                                     static_cast<juce::Component*> (&saveButton)})
        control->setEnabled (state.surfaceReady);
    for (auto& button : modeButtons)
        button.setEnabled (state.surfaceReady);

    detailsExpanded = state.detailsExpanded;
    disabledState = state.participationOff;
    welcomeState = state.welcomePending;
    repaint();
}

void VelmiraMediumPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (kBackground);
    g.fillRoundedRectangle (bounds, 10.0f);
    g.setColour (kText.withMultipliedAlpha (0.3f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 10.0f, 1.0f);

    g.setColour (kText);
    g.setFont (juce::Font ("DejaVu Sans", 15.0f, juce::Font::bold));
    g.drawText (viewModel.state.title, 16, 12, getWidth() - 160, 20, juce::Justification::centredLeft);
    g.setColour (kText.withMultipliedAlpha (0.6f));
    g.setFont (juce::Font ("DejaVu Sans", 11.0f, juce::Font::plain));
    g.drawText (viewModel.state.subtitle, 16, 32, getWidth() - 160, 16, juce::Justification::centredLeft);
}

void VelmiraMediumPanel::resized()
{
    // Plain rows, top to bottom.
    auto area = getLocalBounds().reduced (16, 12);
    auto header = area.removeFromTop (36);
    closeButton.setBounds (header.removeFromRight (28).withSizeKeepingCentre (28, 24));
    header.removeFromRight (6);
    miniButton.setBounds (header.removeFromRight (56).withSizeKeepingCentre (56, 24));
    area.removeFromTop (8);

    promptEditor.setBounds (area.removeFromTop (32));
    area.removeFromTop (8);

    const auto row = [&area] (int height)
    {
        auto r = area.removeFromTop (height);
        area.removeFromTop (6);
        return r;
    };
    const auto split = [] (juce::Rectangle<int> r, juce::Component* const* parts, int count)
    {
        const int width = (r.getWidth() - 6 * (count - 1)) / count;
        for (int i = 0; i < count; ++i)
        {
            parts[i]->setBounds (r.removeFromLeft (width));
            r.removeFromLeft (6);
        }
    };

    juce::Component* modes[] = {&modeButtons[0], &modeButtons[1], &modeButtons[2]};
    split (row (28), modes, 3);
    auto generateRow = row (32);
    ideaButton.setBounds (generateRow.removeFromRight (80));
    generateRow.removeFromRight (6);
    generateButton.setBounds (generateRow);
    for (auto& candidate : candidateRows)
        candidate.setBounds (row (30));
    juce::Component* actions[] = {&restoreButton, &detailsButton, &acceptButton, &saveButton};
    split (row (28), actions, 4);
    detailsView.setBounds (area.withTrimmedBottom (36));

    if (onResized)
        onResized();
}
} // namespace orlune::intent
