#pragma once

#include "keyseal/LockInfo.h"
#include "keyseal/LockMode.h"
#include "keyseal/TargetDefinition.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class MirewhelpAudioProcessor;
class KeysealInteractionService;

namespace ORLUNE::KeySeal
{
class Controller;
} // namespace ORLUNE::KeySeal

// The Key Seal page (page 6): the locks of one MIDI note, the page note (the service's
// selected note, else the controller's remembered one). The user picks the note on the note
// map or with the chevrons, arms WRITE, selects a lock, drags or types its value, chooses a
// discrete lock's value from a menu, switches its mode, adds locks from the target picker,
// removes them and copies, pastes or clears the whole note; every edit is one undo step and
// its outcome shows in the status toast. Everything is drawn on a 1217 x 770 design canvas,
// scaled uniformly and centred, but for the type, which never shrinks below its design size
// (textPixels); only the value editor is a child component.
//
// The 33 ms timer runs only while the page is the editor's page and showing; it repaints the
// pulsing parts. Message thread only.
class KeysealPanel : public juce::Component, public juce::Timer
{
public:
    static constexpr float designWidth = 1217.0f;
    static constexpr float designHeight = 770.0f;
    static constexpr int visibleRows = 5;
    static constexpr int maxLocks = 16;
    static constexpr int timerIntervalMs = 33;

    // The page's fixed accents; they do not follow the theme.
    static constexpr juce::uint32 kSealAmber = 0xfff2ac40;
    static constexpr juce::uint32 kSealAmberHot = 0xffffc75c;
    static constexpr juce::uint32 kSealCyan = 0xff23b8e3;
    static constexpr juce::uint32 kSealGreen = 0xff28e1aa;
    static constexpr juce::uint32 kSealRed = 0xffee5d52;

    // The page's regions in component pixels.
    struct Layout
    {
        float scale = 1.0f;
        juce::Point<float> origin;
        juce::Rectangle<float> canvas, header, noteBar, noteSelector, noteMap, writeBlock, lockListCard, inspectorCard,
            listHeader, listRows, listActions, modeSegments, valueDial, valueReadout, rangeBar, inspectorButtons;

        // A design rectangle in component pixels.
        juce::Rectangle<float> design (float x, float y, float w, float h) const;
        // Row i (0..4) of the visible list.
        juce::Rectangle<float> row (int i) const;
        // The note strip of the note map, the four action buttons, the two mode halves, the
        // two inspector buttons and the two chevrons.
        juce::Rectangle<float> noteStrip() const;
        juce::Rectangle<float> actionButton (int index) const;
        juce::Rectangle<float> modeHalf (bool absolute) const;
        juce::Rectangle<float> inspectorButton (bool remove) const;
        juce::Rectangle<float> chevron (bool next) const;
    };

    enum class HitRegion
    {
        none = 0,
        noteMap = 1,
        previousNote = 2,
        nextNote = 3,
        writeToggle = 4,
        lockRow = 5,
        addLock = 6,
        copyNote = 7,
        pasteNote = 8,
        clearNote = 9,
        relativeMode = 10,
        absoluteMode = 11,
        valueDial = 12,
        jumpToControl = 13,
        removeLock = 14
    };

    struct Hit
    {
        HitRegion region = HitRegion::none;
        int index = -1; // the lock's index in `locks` for a lockRow, -1 otherwise
        bool operator== (const Hit&) const = default;
    };

    KeysealPanel (MirewhelpAudioProcessor& processor, KeysealInteractionService& service);
    ~KeysealPanel() override;

    // The editor tells the page whether it is the page shown; the Key Seal service hears it.
    void setPageActive (bool active);
    // Reloads the page note's locks from the controller, keeping the selection while its
    // row exists; a state replaced under a running drag cancels the drag.
    void refreshFromController (bool repaint);
    // Re-themes the page and its value editor.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    Layout computeLayout() const;
    Hit hitTestPanel (juce::Point<float> position) const;
    // Whether the list's action button `index` (as Layout::actionButton numbers them) can be
    // used now: a lock can be added below the most a note holds, a note cleared that has one.
    bool actionButtonEnabled (int index) const;

    // The page note: the service's selected note, else the remembered one, 0..127.
    int pageNote() const;
    // The definition of the selected row; null without a selection or for a legacy row.
    const ORLUNE::KeySeal::TargetDefinition* selectedDefinition() const;
    // The selected row, or null.
    const ORLUNE::KeySeal::LockInfo* selectedLock() const;

    // Input.
    void selectAdjacentOccupied (int direction);
    void selectNoteAt (float x);
    void selectRow (int index);
    void beginValueDrag (const juce::MouseEvent& event);
    void endValueDrag();
    void cancelValueDragForAuthorityChange();
    void showOperationError (const juce::String& title, const juce::String& detail);

    // Commands (KeysealPanelCommands.cpp).
    juce::PopupMenu buildTargetPickerMenu() const;
    void showTargetPicker();
    void addLockForTarget (ORLUNE::KeySeal::TargetId target);
    void showDiscreteValueMenu();
    void commitDiscreteIndex (int index, const juce::String& undoName);
    void showValueTextEditor();
    void commitValueTextEditor();
    void commitNativeValue (float native, const juce::String& undoName);
    void switchSelectedMode (ORLUNE::KeySeal::LockMode mode);
    void removeSelectedLock();
    void copyNote();
    void pasteNote();
    void clearNote();
    bool isJumpToControlAvailable() const;
    void jumpToSelectedControl();

    // Value texts (KeysealValueText.cpp). parseNativeText reads what formatNative writes,
    // with the unit suffixes named in the page's entry error.
    juce::String formatNative (const ORLUNE::KeySeal::TargetDefinition& definition, float native) const;
    juce::String formatDiscreteIndex (const ORLUNE::KeySeal::TargetDefinition& definition, int index) const;
    juce::String selectedNoteName() const;
    static bool parseNativeText (const ORLUNE::KeySeal::TargetDefinition& definition, const juce::String& text,
                                 float& value);
    // The value the target takes at a native value: a discrete index rounded and clamped, a
    // continuous value clamped and snapped to its steps.
    static float fitNativeValue (const ORLUNE::KeySeal::TargetDefinition& definition, double value);
    // " · ", the separator of every composed text on the page.
    static juce::String spacedMiddleDot();

    // Text in an accent colour: the accent itself on dark themes, at a quarter of its brightness
    // on the light one, where the light accents would not read against the light surfaces.
    juce::Colour accentInk (juce::Colour accent) const;
    // Whether the page's small hints are drawn bold: where the plain face would not read.
    bool hintsBold() const;
    // Their ink: the value ink, lifted where it would fall under 4.5:1 on the page's plates.
    juce::Colour hintInk() const;

    // The lock's index (clamped), as stored or from its stored position.
    static int lockIndexOf (const ORLUNE::KeySeal::TargetDefinition& definition, const ORLUNE::KeySeal::LockInfo& lock);
    // The parameter's plain value, the range start when the tree lacks it.
    float parentValueOf (const ORLUNE::KeySeal::TargetDefinition& definition) const;

    void paint (juce::Graphics&) override;
    // The same drawing without the page's kept layers (what the layers hold, drawn directly).
    void paintUncached (juce::Graphics&) const;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void visibilityChanged() override;
    // Repaints what pulses: the note's marker, eligible rows and the inspector's range bar.
    void timerCallback() override;

    // Filled by the editor, both with a target's parameter id: whether the page may offer the
    // jump to the target's control, and the jump itself (true when the control then shows).
    std::function<bool (const juce::String&)> canJumpToControl;
    std::function<bool (const juce::String&)> jumpToControl;
    // The millisecond clock the marks pulse by; tests hold it still.
    juce::uint32 (*millisecondClock)() = [] { return juce::Time::getMillisecondCounter(); };

    MirewhelpAudioProcessor& processor;
    KeysealInteractionService& service;
    ORLUNE::KeySeal::Controller& controller;
    ThemeDescriptor theme;
    OrluneUI::ThemeMaterials materials;
    std::vector<ORLUNE::KeySeal::LockInfo> locks;
    juce::String selectedTargetId;
    int listScroll = 0;
    bool pageActive = false;

    bool valueDragActive = false;
    bool valueDragCommitted = false;
    int dragNote = -1;
    ORLUNE::KeySeal::TargetId dragTarget = 0;
    ORLUNE::KeySeal::LockMode dragMode = ORLUNE::KeySeal::LockMode::Relative;
    float dragStartUnit = 0.0f;
    float dragStartY = 0.0f;
    std::uint64_t dragAuthorityGeneration = 0;
    ORLUNE::KeySeal::LockInfo dragOriginalLock;
    bool dragRollbackArmed = false;

    juce::TextEditor valueEditor;
    bool suppressEditorCallbacks = false;
    juce::String valueEditorOpeningText; // what the editor showed when it opened
    juce::String statusText;
    bool statusIsError = false;

private:
    // Hides a visible value editor without committing it, and repaints.
    void hideValueEditor();
    void placeValueEditor();
    void updateTimer();
    void openUndoBracket (const juce::String& name);
    void closeUndoBracket();
    void cancelUndoBracket();
    // One lock write as its own undo step: a refused write leaves no step and shows its error.
    bool commitLockWrite (const juce::String& undoName, int note, ORLUNE::KeySeal::TargetId target,
                          const std::function<bool (juce::String& error)>& write);
    void showNotice (const juce::String& text);
    // After a paste or clear: caches relisted, the first row selected, the notice shown.
    void wholeNoteReplaced (const juce::String& notice);
    void handOverNote (int note);
    void scrollSelectionIntoView();
    void repaintHover (Hit now);

    // Painting (KeysealPanelPainting.cpp, KeysealInspectorPainting.cpp).
    // A text of `units` design units: scaled up with the page above the design size, but not
    // down below it (there the layout shrinks, the type keeps its size), and never under
    // minimumTextPixels.
    static float textPixels (float units, float scale) noexcept;
    static constexpr float minimumTextPixels = 10.0f;
    const juce::Font& font (float units, bool bold) const;
    const juce::Font& fontOfHeight (float pixels, bool bold) const;
    // A text in capitals is judged by its capitals, not its font height: the face's are half
    // its height, and at 10 px an S read as an 8. It is drawn large enough for its capitals to
    // stand minimumCapitalPixels tall (scaled with the page above its design size) as far as
    // its area's width holds it on one line, never smaller than its size.
    static constexpr float minimumCapitalPixels = 7.0f;
    static bool isInCapitals (const juce::String& text);
    const juce::Font& fontForCapitals (const juce::String& text, float units, bool bold, float width) const;
    bool light() const noexcept { return materials.shell.tone == 1; }
    float lightOr (float dark, float lightValue) const noexcept { return light() ? lightValue : dark; }
    bool isHovered (juce::Rectangle<float> area) const;
    // The text's ink is made to read on the page's plates at the pixels it draws where it falls
    // short; a dimmed text (a button that cannot be used now) only to be seen, at `dimmedFloor`.
    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float units, bool bold,
                   juce::Colour colour, juce::Justification justification, int fittedLines = 0, bool dimmed = false) const;
    static constexpr float dimmedFloor = 2.4f;
    void drawPanelFrame (juce::Graphics& g, juce::Rectangle<float> area, float radius, bool raised, bool accent) const;
    // A sunken band: drop shadow, vertical gradient, outline and top highlight, each factor
    // given as {dark, light}.
    struct InsetLook
    {
        float radius, shadowDrop, shadow[2], topMix[2], bottomMix[2], outline[2], outlineWidth, highlightInset,
            highlight[2], highlightWidth;
    };
    void drawInset (juce::Graphics& g, juce::Rectangle<float> area, const InsetLook& look) const;
    void drawSegment (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool active,
                      bool enabled) const;
    void drawButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool enabled,
                     bool active, bool danger) const;
    // drawButton through drawKept: for a button with nothing of its part drawn under it.
    void drawKeptButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool enabled,
                         bool active, bool danger) const;
    void drawChevronButton (juce::Graphics& g, juce::Rectangle<float> area, int direction, bool enabled) const;
    void drawStaticLayer (juce::Graphics& g, const Layout& layout) const;
    void drawHeader (juce::Graphics& g, const Layout& layout) const;
    void drawNoteBar (juce::Graphics& g, const Layout& layout) const;
    void drawContent (juce::Graphics& g, const Layout& layout) const;
    void drawPulsing (juce::Graphics& g, const Layout& layout) const;
    // The content in parts, drawn in this order; each has its own key and area.
    enum ContentPart
    {
        noteBarPart,
        noteMapPart,
        writeBlockPart,
        listTitlePart,
        emptyListPart,
        firstRowPart, // then one part per visible row
        listActionsPart = firstRowPart + visibleRows,
        scrollbarPart,
        inspectorPart,
        toastPart,
        contentPartCount
    };
    void drawContentPart (juce::Graphics& g, const Layout& layout, int part) const;
    // Draws what does not change with the values over the background inside `area`: while
    // the content layer is drawn (keepPieces), from an image kept under `key` until the
    // background changes; nothing drawn before it in the same part may reach into `area`.
    void drawKept (juce::Graphics& g, const juce::String& key, juce::Rectangle<int> area,
                   const std::function<void (juce::Graphics&)>& draw) const;
    juce::Rectangle<int> contentPartBounds (const Layout& layout, int part) const;
    juce::String contentPartKey (int part) const;
    void appendLockReads (juce::String& key, const ORLUNE::KeySeal::LockInfo& lock) const;
    void drawNoteMap (juce::Graphics& g, const Layout& layout) const;
    void drawNoteMarker (juce::Graphics& g, const Layout& layout, float pulse) const;
    void drawWriteBlock (juce::Graphics& g, const Layout& layout) const;
    void drawListTitle (juce::Graphics& g, const Layout& layout) const;
    void drawEmptyList (juce::Graphics& g, const Layout& layout) const;
    void drawListActions (juce::Graphics& g, const Layout& layout) const;
    void drawListScrollbar (juce::Graphics& g, const Layout& layout) const;
    void drawLockRow (juce::Graphics& g, const Layout& layout, const ORLUNE::KeySeal::LockInfo& lock,
                      juce::Rectangle<float> row) const;
    bool isRowHovered (const ORLUNE::KeySeal::LockInfo& lock, juce::Rectangle<float> row) const;
    void drawRowFrame (juce::Graphics& g, juce::Rectangle<float> row, bool selected, bool hovered) const;
    void drawLockRowContent (juce::Graphics& g, const Layout& layout, const ORLUNE::KeySeal::LockInfo& lock,
                             juce::Rectangle<float> row) const;
    static juce::Rectangle<float> stateDotOf (const Layout& layout, juce::Rectangle<float> row);
    void drawEligibleDot (juce::Graphics& g, const Layout& layout, juce::Rectangle<float> row, float pulse) const;
    static juce::Rectangle<float> rangeTrackOf (const Layout& layout);
    void drawRangeMarkers (juce::Graphics& g, const Layout& layout, float pulse) const;
    void drawStatusToast (juce::Graphics& g, const Layout& layout) const;
    void drawInspector (juce::Graphics& g, const Layout& layout) const;
    void drawContinuousInspector (juce::Graphics& g, const Layout& layout, const ORLUNE::KeySeal::TargetDefinition&,
                                  const ORLUNE::KeySeal::LockInfo& lock) const;
    void drawDiscreteInspector (juce::Graphics& g, const Layout& layout, const ORLUNE::KeySeal::TargetDefinition&,
                                const ORLUNE::KeySeal::LockInfo& lock) const;

    Hit hoverHit;            // the region under the mouse, as last seen
    bool hoverOnArm = false; // the mouse over the WRITE block's ARM button
    mutable std::map<int, juce::Font> fonts; // by pixel height x 64 and face; cleared on resize
    juce::Image staticLayer;                 // the unchanging drawing
    bool staticLayerValid = false;           // cleared on resize and theme change
    juce::Image contentLayer;                // the background with everything but the pulsing marks
    std::vector<juce::String> contentPartKeys; // what contentLayer shows, by part; empty: redraw all
    mutable bool keepPieces = false;                       // drawKept keeps what it draws
    mutable std::map<juce::String, juce::Image> keptPieces; // drawKept's images; cleared with staticLayer
    juce::Path badgeGlyph;                   // in design units, built once
};
