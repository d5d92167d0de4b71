#pragma once

#include "ui/intent/VelmiraViewModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace OrluneUI
{
struct ThemeMaterials;
}

namespace orlune::intent
{
// The medium prompt-to-patch surface: a 600-pixel card with the whole flow (prompt, modes,
// Generate Candidates, four candidate rows, base and status, the four actions, the details).
// It shows the mini panel's state from the shared view model and sends every action through
// the shared controller; it owns no feature state. While the surface is not ready (sharing
// off, welcome pending) a card over the controls says why and offers the way on. Message
// thread only; painting in VelmiraMediumPanelPaint.cpp.
class VelmiraMediumPanel : public juce::Component, private juce::ChangeListener, private juce::FocusChangeListener
{
public:
    // A themed button: a face, an underline while hovered or toggled, and a line glyph of its
    // role above its text (or the glyph alone).
    class MaterialButton : public juce::TextButton
    {
    public:
        using Role = VelmiraButtonRole;

        juce::Colour accent{0xff7a919e};
        Role role = Role::None;
        bool showsGlyph = true;
        bool glyphOnly = false;

        void paintButton (juce::Graphics&, bool over, bool down) override;
        static void drawRoleGlyph (juce::Graphics&, juce::Rectangle<float> area, Role, juce::Colour);
        // Where paintButton puts the glyph and the text of a glyph-and-text button of height h.
        static juce::Rectangle<float> glyphArea (float width, float height) noexcept;
        static juce::Rectangle<int> textArea (float width, float height) noexcept;
    };

    // One candidate slot: icon tile, number, long and short label, state chip, level bar.
    class CandidateRow : public juce::Component, public juce::TooltipClient
    {
    public:
        int slotIndex = -1;
        std::function<void()> onClick;
        VelmiraCandidateSummary summary;
        juce::String tooltipText;

        void setSummary (const VelmiraCandidateSummary&);
        juce::String getTooltip() override { return tooltipText; }
        void paint (juce::Graphics&) override;
        void mouseEnter (const juce::MouseEvent&) override { repaint(); }
        void mouseExit (const juce::MouseEvent&) override { repaint(); }
        void mouseUp (const juce::MouseEvent&) override;
        // The chip's text for a summary.
        static juce::String chipText (const VelmiraCandidateSummary&);
    };

    // The card over the controls while the surface is not ready: title, body and its answer.
    class NotReadyCard : public juce::Component
    {
    public:
        NotReadyCard();
        void show (bool participationOff);
        void paint (juce::Graphics&) override;
        void resized() override;

        bool participationOff = true;
        MaterialButton answerButton;
        std::function<void()> onAnswer;

    private:
        juce::TextLayout body;
    };

    VelmiraMediumPanel (VelmiraViewModel& model, VelmiraController& controller);
    ~VelmiraMediumPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Copies the view model into the controls.
    void syncFromModel();
    static const OrluneUI::ThemeMaterials& materialsFor (const juce::Component&);
    // The chip width of a heard term.
    static float heardChipWidth (const juce::String& term) noexcept;

    // Set by the owner; an empty slot does nothing.
    std::function<void()> onSwitchToMini;
    std::function<void()> onUserMoved;                                         // after each drag step
    std::function<juce::Rectangle<int> (juce::Rectangle<int>)> constrainBounds; // while dragged
    std::function<void()> onResized;                                           // end of resized

    // The view-model flags the owner reads, as last copied.
    bool detailsExpanded = false;
    bool disabledState = false; // data sharing off
    bool welcomeState = false;  // welcome not yet seen

    // The text editors draw exactly the colours they are given, in every theme. Declared before
    // them, so it outlives them.
    juce::LookAndFeel_V4 plainEditorLook;
    juce::TextEditor promptEditor;
    std::array<MaterialButton, 3> modeButtons;
    MaterialButton generateButton, ideaButton, miniButton, closeButton;
    MaterialButton restoreButton, detailsButton, acceptButton, saveButton;
    std::array<CandidateRow, 4> candidateRows;
    juce::TextEditor detailsView;
    NotReadyCard notReadyCard;
    // 0 prompt, 1 heard, 2 status, 3 actions, 4 details (empty while collapsed)
    std::array<juce::Rectangle<float>, 5> sectionBounds;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    // The prompt section's frame shows whether the prompt holds the focus: redrawn on a change.
    void globalFocusChanged (juce::Component*) override;
    void drawSectionFrame (juce::Graphics&, juce::Rectangle<float>, juce::Colour tint) const;
    void paintHeader (juce::Graphics&) const;
    void paintHeardStrip (juce::Graphics&) const;
    void paintStatus (juce::Graphics&) const;

    VelmiraViewModel& viewModel;
    VelmiraController& controller;
    bool syncingFromModel = false;
    bool dragging = false;
    bool promptFramedAsFocused = false;
    juce::Rectangle<int> dragStartBounds;
    juce::Point<float> dragStartScreenPosition;
};
} // namespace orlune::intent
