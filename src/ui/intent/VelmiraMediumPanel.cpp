/*
 * Wires the panel's controls to the shared controller, copies the shared view model into them and
 * lays them out. A click or typed text goes out as a controller action; the panel changes when the
 * view model next reports a change, which runs syncFromModel. That method ends in resized and
 * repaint, since the state also decides whether the details take up room. resized writes the
 * section rectangles that the painting code reads as frames. The constructor registers the
 * listeners and then syncs once, and the destructor takes the listeners off again.
 */
#include "ui/intent/VelmiraMediumPanel.h"

#include "ui/foundation/lookandfeel/NearestThemeMaterials.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/intent/VelmiraSurfaceParts.h"

#include <cmath>

namespace orlune::intent
{
namespace
{
using Role = VelmiraMediumPanel::MaterialButton::Role;

const juce::Colour kCyan (0xff14c7e6);
const juce::Colour kSteel (0xff7a919e);
const juce::Colour kOrange (0xffff6b14);

// Runs a controller action when it is set.
template <typename Action, typename... Args>
void run (const Action& action, Args... args)
{
    // An unset std::function must be skipped, because calling an empty one throws.
    if (action)
        action (args...);
}

// Shared setup of the themed buttons. They refuse the keyboard focus, so Return cannot press one
// by accident and key presses stay with the prompt or the panel.
void setUp (VelmiraMediumPanel::MaterialButton& button, const juce::String& text, Role role, juce::Colour accent,
            bool showsGlyph, bool glyphOnly)
{
    button.setButtonText (text);
    button.role = role;
    button.accent = accent;
    button.showsGlyph = showsGlyph;
    button.glyphOnly = glyphOnly;
    button.setWantsKeyboardFocus (false);
}

// A run of pixels (a column's height or a row's width) handed out from its start: take (n)
// gives up to n of what is left and returns where they start; `last` is how many it gave.
struct Span
{
    // The next free pixel and how many remain from there.
    int at, left;
    int last = 0;
    // A request larger than the rest is cut short, and later ones get nothing. From {12, 50}, take
    // (30) returns 12 with last 30, the next take (30) returns 42 with last 20, and a third
    // returns 62 with last 0. Read `last` before the next take overwrites it.
    int take (int n)
    {
        last = juce::jmin (n, left);
        const int start = at;
        left -= last;
        at += last;
        return start;
    }
};
} // namespace

// The model and the controller are held by reference, so both have to outlive the panel; the
// destructor still calls the model.
VelmiraMediumPanel::VelmiraMediumPanel (VelmiraViewModel& model, VelmiraController& shared)
    : viewModel (model)
    , controller (shared)
{
    setInterceptsMouseClicks (true, true);
    // Needed for keyPressed to receive Escape when the prompt does not hold the focus.
    setWantsKeyboardFocus (true);

    promptEditor.setLookAndFeel (&plainEditorLook);
    detailsView.setLookAndFeel (&plainEditorLook);
    // A single line without new lines lets Return arrive at onReturnKey.
    promptEditor.setMultiLine (false);
    promptEditor.setReturnKeyStartsNewLine (false);
    promptEditor.setTextToShowWhenEmpty ("Describe a sound...", juce::Colour (0x8c7a919e));
    promptEditor.setBorder ({});
    promptEditor.setIndents (10, 2);
    // The editor's own background and outline are invisible, so the section frame painted by the
    // panel shows through, with its focus mark.
    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                    juce::TextEditor::focusedOutlineColourId})
        promptEditor.setColour (id, juce::Colours::transparentBlack);
    promptEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xf0dbebf5));
    promptEditor.setFont (OrluneFonts::regular (14.0f));
    // Text put in by syncFromModel must not go back to the controller as if it had been typed.
    promptEditor.onTextChange = [this]
    {
        if (!syncingFromModel)
            run (controller.onPromptChanged, promptEditor.getText());
    };
    promptEditor.onReturnKey = [this] { run (controller.onGenerate); };
    // A focused editor consumes Escape, so keyPressed would not see it; both ways end in onClose.
    promptEditor.onEscapeKey = [this] { run (controller.onClose); };
    addAndMakeVisible (promptEditor);

    const struct
    {
        const char* text;
        Role role;
    } modes[] = {{"Create", Role::Create}, {"Transform", Role::Transform}, {"Library Seed", Role::LibrarySeed}};
    // The position in `modes` is the mode's number for onModeSelected and for modeIndex in the
    // view state, so the order matters.
    for (int i = 0; i < 3; ++i)
    {
        auto& button = modeButtons[(size_t) i];
        setUp (button, modes[i].text, modes[i].role, kCyan, true, false);
        // A click is just a request: the highlight moves when syncFromModel reads the new
        // modeIndex.
        button.setClickingTogglesState (false);
        button.onClick = [this, i] { run (controller.onModeSelected, i); };
        addAndMakeVisible (button);
    }

    setUp (generateButton, "Generate Candidates", Role::Generate, kCyan, true, false);
    generateButton.onClick = [this] { run (controller.onGenerate); };
    setUp (ideaButton, "Idea", Role::Idea, kSteel, true, false);
    ideaButton.onClick = [this] { run (controller.onStarterIdea); };
    setUp (miniButton, "MINI", Role::None, kSteel, false, false);
    miniButton.setTooltip ("Switch to Mini Velmira panel");
    miniButton.onClick = [this] { run (onSwitchToMini); };
    setUp (closeButton, "x", Role::Close, kSteel, false, true);
    closeButton.onClick = [this] { run (controller.onClose); };

    // The four action buttons start without text; syncFromModel fills it in from the view state.
    setUp (restoreButton, {}, Role::Restore, kOrange, true, false);
    restoreButton.onClick = [this] { run (controller.onRestorePrevious); };
    setUp (detailsButton, {}, Role::Details, kSteel, true, false);
    detailsButton.onClick = [this] { run (controller.onToggleDetails); };
    setUp (acceptButton, {}, Role::Accept, kCyan, true, false);
    acceptButton.onClick = [this] { run (controller.onAccept); };
    setUp (saveButton, {}, Role::Save, kOrange, true, false);
    saveButton.onClick = [this] { run (controller.onSave); };
    for (auto* button : {&generateButton, &ideaButton, &miniButton, &closeButton, &restoreButton, &detailsButton,
                         &acceptButton, &saveButton})
        addAndMakeVisible (*button);

    for (int i = 0; i < 4; ++i)
    {
        auto& row = candidateRows[(size_t) i];
        row.slotIndex = i;
        row.onClick = [this, i] { run (controller.onPreviewCandidate, i); };
        addAndMakeVisible (row);
    }

    styleDetailsView (detailsView, juce::Colour (0xdb020304), juce::Colour (0xb8dbebf5));
    // Added hidden; syncFromModel decides when it is shown.
    addChildComponent (detailsView);

    // Above every other child, so that dimmed controls never draw over its text.
    notReadyCard.onAnswer = [this]
    {
        // Decided by the flag that also chose the card's text, so the action matches what the user
        // has read.
        if (notReadyCard.participationOff)
            run (controller.onReenableParticipation);
        else
            run (controller.onStartCreating);
    };
    addChildComponent (notReadyCard);

    viewModel.addChangeListener (this);
    // Desktop reports focus changes of any component, including the prompt editor, which the panel
    // would not otherwise hear of.
    juce::Desktop::getInstance().addFocusChangeListener (this);
    // Change messages tell of later changes, so the first state is fetched here. This runs resized
    // while onResized is still unset, which run skips.
    syncFromModel();
}

// Both broadcasters keep a pointer to the panel, which would dangle after its destruction.
VelmiraMediumPanel::~VelmiraMediumPanel()
{
    viewModel.removeChangeListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

const OrluneUI::ThemeMaterials& VelmiraMediumPanel::materialsFor (const juce::Component& component)
{
    return OrluneUI::nearestThemeMaterials (component);
}

// Six pixels a character plus 18, held to 58 to 110: 4 characters give 42 and so 58, 8 give 66, 16
// give 114 and so 110. This is an estimate without measuring the font, and paintHeardStrip
// shortens text that is too long.
float VelmiraMediumPanel::heardChipWidth (const juce::String& term) noexcept
{
    return juce::jlimit (58.0f, 110.0f, 6.0f * (float) term.length() + 18.0f);
}

void VelmiraMediumPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    syncFromModel();
}

void VelmiraMediumPanel::globalFocusChanged (juce::Component*)
{
    const bool focused = promptEditor.hasKeyboardFocus (true);
    // The call comes for focus moves anywhere, so a repaint is made just when the prompt gains or
    // loses the focus.
    if (focused == promptFramedAsFocused)
        return;
    promptFramedAsFocused = focused;
    repaint (sectionBounds[0].getSmallestIntegerContainer());
}

void VelmiraMediumPanel::syncFromModel()
{
    // Set back on return; until then onTextChange stays silent.
    const juce::ScopedValueSetter<bool> guard (syncingFromModel, true);
    const auto& state = viewModel.state;
    const bool ready = state.surfaceReady;

    // Typed text has usually come from this editor, and leaving equal text alone keeps the caret
    // where it is.
    if (promptEditor.getText() != state.prompt)
        promptEditor.setText (state.prompt, false);
    // With a notification, setToggleState would count as a click and call onModeSelected again.
    for (int i = 0; i < 3; ++i)
        modeButtons[(size_t) i].setToggleState (i == state.modeIndex, juce::dontSendNotification);
    generateButton.setEnabled (ready && state.generateEnabled);
    ideaButton.setEnabled (ready);

    const struct
    {
        MaterialButton& button;
        const juce::String& text;
        bool enabled;
    } actions[] = {{restoreButton, state.restoreButtonText, state.restoreEnabled},
                   {detailsButton, state.detailsButtonText, state.detailsEnabled},
                   {acceptButton, state.acceptButtonText, state.acceptEnabled},
                   {saveButton, state.saveButtonText, state.saveEnabled}};
    for (const auto& action : actions)
    {
        if (action.button.getButtonText() != action.text)
        {
            action.button.setButtonText (action.text);
            action.button.repaint();
        }
        action.button.setEnabled (ready && action.enabled);
    }

    for (int i = 0; i < 4; ++i)
        candidateRows[(size_t) i].setSummary (state.candidates[(size_t) i]);

    if (detailsView.getText() != state.detailsText)
        detailsView.setText (state.detailsText, false);
    // The same condition gives the details their space in resized and their frame in paint.
    detailsView.setVisible (ready && state.detailsExpanded);
    promptEditor.setEnabled (ready);
    for (auto& button : modeButtons)
        button.setEnabled (ready);

    // Filled before it becomes visible, so that it does not appear with the previous text.
    if (!ready)
        notReadyCard.show (state.participationOff);
    notReadyCard.setVisible (!ready);

    // Copied before resized, whose last step calls onResized: the owner can read these flags
    // there.
    detailsExpanded = state.detailsExpanded;
    disabledState = state.participationOff;
    welcomeState = state.welcomePending;
    // Called directly because expanding the details can change the layout while the panel's size
    // stays the same.
    resized();
    repaint();
}

// Hands the height out from top to bottom with 12 pixels kept free at both ends: modes from 56,
// prompt from 94, heard strip from 144, candidates from 202, status from 394 and actions from 448
// to 484. In a panel too low for this, the later parts shrink to nothing.
void VelmiraMediumPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto& state = viewModel.state;
    miniButton.setBounds (w - 134, 18, 48, 24);
    closeButton.setBounds (w - 46, 18, 28, 24);

    const int x = 18, f = juce::jmax (w - 36, 0);
    Span column{12, juce::jmax (h - 24, 0)};
    // Leaves an 8-pixel gap, takes the section's height and stores its rectangle for painting.
    const auto section = [&] (int index, int height)
    {
        column.take (8);
        const int top = column.take (height);
        sectionBounds[(size_t) index] = juce::Rectangle<int> (x, top, f, column.last).toFloat();
        return juce::Rectangle<int> (x, top, f, column.last);
    };

    column.take (44); // header band: emblem, title, MINI and x

    const int modeTop = column.take (30), modeHeight = column.last;
    {
        // Two gaps of 8 come off first. At a width of 600, f is 564 and t is 182, so the buttons
        // start at 18, 208 and 398, with 2 pixels left over.
        const int t = (f - 16) / 3;
        Span run{x, f};
        for (size_t i = 0; i < 3; ++i)
        {
            if (i > 0)
                run.take (8);
            const int left = run.take (t);
            modeButtons[i].setBounds (left, modeTop, run.last, modeHeight);
        }
    }

    {
        const auto prompt = section (0, 42);
        const int rowWidth = juce::jmax (f - 14, 0), rowHeight = juce::jmax (prompt.getHeight() - 10, 0);
        const int rowY = prompt.getY() + 5;
        int right = 25 + rowWidth, left = rowWidth;
        // Serves the buttons from the right edge, and the prompt gets the remainder. At a width of
        // 600, Generate starts at 421, Idea at 366, and the prompt runs from 25 for 334 pixels.
        const auto fromRight = [&] (int n)
        {
            const int taken = juce::jmin (n, left);
            left -= taken;
            right -= taken;
            return taken;
        };
        const int generateWidth = fromRight (154);
        generateButton.setBounds (right, rowY, generateWidth, rowHeight);
        fromRight (7);
        const int ideaWidth = fromRight (48);
        ideaButton.setBounds (right, rowY, ideaWidth, rowHeight);
        fromRight (7);
        promptEditor.setBounds (25, rowY, left, rowHeight);
    }

    section (1, 50);

    {
        column.take (8);
        const int blockTop = column.take (184);
        // Three gaps of 6 come off the 184 pixels: (184 - 18) / 4 gives rows of 41, starting at
        // 202, 249, 296 and 343.
        const int k = (column.last - 18) / 4;
        Span rows{blockTop, column.last};
        for (size_t i = 0; i < 4; ++i)
        {
            if (i > 0)
                rows.take (6);
            const int top = rows.take (k);
            candidateRows[i].setBounds (x, top, f, rows.last);
        }
    }

    section (2, 46);

    const auto actions = section (3, 36);
    const int z = juce::jmax (f - 10, 0);
    {
        const int rowY = actions.getY() + 3, rowHeight = juce::jmax (actions.getHeight() - 6, 0);
        // The three gaps of 8 are not shared out. At a width of 600, b is 530 and the buttons get
        // 122, 101 and 164 pixels.
        const float b = (float) (z - 24);
        // To the nearest pixel, halves to the even one.
        const auto share = [b] (float fraction) { return (int) std::lrint ((double) fraction * (double) b); };
        Span run{23, z};
        // A width of -1 means all that is left, here 143, so rounding leaves no ragged right edge.
        const std::pair<MaterialButton*, int> buttons[] = {
            {&restoreButton, share (0.23f)}, {&detailsButton, share (0.19f)}, {&acceptButton, share (0.31f)}, {&saveButton, -1}};
        for (const auto& [button, width] : buttons)
        {
            if (button != &restoreButton)
                run.take (8);
            const int left = run.take (width < 0 ? run.left : width);
            button->setBounds (left, rowY, run.last, rowHeight);
        }
    }

    sectionBounds[4] = {};
    if (state.detailsExpanded && state.surfaceReady)
    {
        // The details take the whole remaining height: in a panel 700 high, 194 pixels from 494.
        column.take (10);
        const int top = column.at, rest = column.left;
        sectionBounds[4] = juce::Rectangle<int> (x, top, f, rest).toFloat();
        detailsView.setBounds (23, top + 4, z, juce::jmax (rest - 8, 0));
    }
    else
    {
        detailsView.setBounds ({});
    }

    // Starts below the header band, so MINI, x and dragging by the header stay usable while the
    // card covers the rest.
    const int cardTop = juce::jmin (h - 12, 60);
    notReadyCard.setBounds (12, cardTop, juce::jmax (w - 24, 0), juce::jmax ((h - 12) - cardTop, 0));

    // Last, so that the owner finds the finished layout.
    run (onResized);
}

void VelmiraMediumPanel::mouseDown (const juce::MouseEvent& event)
{
    const auto p = event.position;
    // Only the top 58 pixels drag the panel. Presses on the buttons there go to the buttons.
    if (p.x < 0.0f || p.x >= (float) getWidth() || p.y < 0.0f || p.y >= 58.0f)
        return;
    dragging = true;
    dragStartBounds = getBounds();
    // Kept in screen coordinates, because local ones shift as the panel moves under the pointer.
    dragStartScreenPosition = localPointToGlobal (p);
}

void VelmiraMediumPanel::mouseDrag (const juce::MouseEvent& event)
{
    if (!dragging)
        return;
    // Computed from the bounds at the press and not from the previous step, so that limits applied
    // on the way do not add up.
    setBounds (draggedSurfaceBounds (dragStartBounds, dragStartScreenPosition, event, constrainBounds));
    run (onUserMoved);
}

void VelmiraMediumPanel::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

bool VelmiraMediumPanel::keyPressed (const juce::KeyPress& key)
{
    // Compares the key code alone, so modifiers make no difference. Other keys return false and
    // travel on to the parent.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    run (controller.onClose);
    return true;
}

void VelmiraMediumPanel::CandidateRow::setSummary (const VelmiraCandidateSummary& newSummary)
{
    summary = newSummary;
    // A failed candidate is disabled even if it is marked available, which also stops its hover
    // look and its clicks.
    setEnabled (summary.available && summary.state != VelmiraCandidateSlotState::Failed);
    tooltipText = summary.tooltip;
    repaint();
}

void VelmiraMediumPanel::CandidateRow::mouseUp (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    // JUCE delivers mouse events to disabled components too, hence the check. A release outside
    // the row cancels the click.
    if (isEnabled() && p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < getHeight())
        run (onClick);
}

VelmiraMediumPanel::NotReadyCard::NotReadyCard()
{
    setUp (answerButton, {}, Role::None, kCyan, false, false);
    answerButton.onClick = [this] { run (onAnswer); };
    addAndMakeVisible (answerButton);
}

void VelmiraMediumPanel::NotReadyCard::show (bool sharingOff)
{
    // participationOff starts as true, so a first call with true would look unchanged; the still
    // empty button text lets it through.
    if (sharingOff == participationOff && answerButton.getButtonText().isNotEmpty())
        return;
    participationOff = sharingOff;
    answerButton.setButtonText (sharingOff ? "Re-enable Velmira" : "Start Creating");
    // Rebuilds the body text for the new flag, which a change of size alone would not do here.
    resized();
    repaint();
}
} // namespace orlune::intent
