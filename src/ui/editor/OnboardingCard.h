#pragma once

#include "ui/foundation/drawing/OrluneIconography.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <vector>

// The card of the guided tours: a dark backdrop over an area of the editor (a page, or the
// whole editor) with a rounded card centred in it that shows one step of a tour at a time
// (caption, headline, paragraph, an optional picture or panel of value cards, a glyph badge,
// progress dots and a row of buttons).
//
// A tour creates the card with new, keeps only a SafePointer to it and attaches it to a
// container. The card reports once, through its callback, why it closed, hides at once and
// deletes itself a few timer ticks later. An owner that deletes the card early (to replace it,
// or on teardown) gets no callback. Message thread only.
class OnboardingCard : public juce::Component, public juce::Timer
{
public:
    struct Media
    {
        int type = 0; // 0 no picture, 1 picture
        juce::Image image;
        juce::Rectangle<float> crop{0.0f, 0.0f, 1.0f, 1.0f}; // fractions of the picture's size
    };

    struct ValueCard
    {
        juce::String label;
        juce::String value;
        juce::String detail;
        bool accent = false; // highlighted in orange
    };

    enum ButtonStyle : int
    {
        Primary = 0,   // filled orange
        Secondary = 1, // faint white with amber text
        Ghost = 2,     // transparent, laid out from the left
    };

    struct Action
    {
        juce::String label;
        std::function<void()> onClick;
        ButtonStyle style = Primary;
    };

    enum DismissReason : int
    {
        ActionButton = 0,
        Completed = 1,
        Skipped = 2,
        ClickedOutside = 3,
        EscapeKey = 4,
        TargetLost = 5,
    };

    struct ButtonModel
    {
        juce::String label;
        std::function<void()> onClick;
        ButtonStyle style = Primary;
        bool closesCard = false;
        DismissReason reason = ActionButton;
    };

    // Kinds 0..8 map to the layout classes 0 1 2 3 1 1 2 2 2 (0 text, 1 and 2 media, 3 hero);
    // any other kind is class 0.
    struct Step
    {
        juce::String eyebrow;
        juce::String title;
        juce::String body;
        Media media;
        int kind = 0;
        std::vector<ValueCard> valueCards; // take the picture's place
        juce::String valueCardsNote;
        OrluneIconography::GlyphArchetype glyph{};
        bool showGlyph = false;
        std::vector<OrluneIconography::GlyphArchetype> glyphRow;
        std::vector<Action> actions; // when not empty, replace the default buttons
        juce::String nextLabel;      // empty: "Next"
        juce::String doneLabel;      // empty: "Done", or "Got it" on a one-step card
        juce::String skipLabel;      // empty: "Skip"
    };
    using Content = Step; // the one-step form

    // Rectangles of one step in the card's own coordinates; unused ones are empty.
    struct Layout
    {
        juce::Rectangle<int> card, content, header, media, heroText, footer, buttonRow, badge;
    };

    // An empty list gets the default welcome step. A text step with a picture becomes a media
    // step. The card starts invisible with its 16 ms timer running.
    OnboardingCard (std::vector<Step> steps, std::function<void (DismissReason)> onDismiss);
    OnboardingCard (Content content, std::function<void (DismissReason)> onDismiss);
    ~OnboardingCard() override;

    // Shows the card over `area` of `container` (nothing for a null container). A live
    // `target` makes the card follow that component's area; once it is gone or hidden the
    // card closes with TargetLost, as it does when the container is hidden.
    void attachToContainer (juce::Component* container, juce::Rectangle<int> area,
                            juce::Component::SafePointer<juce::Component> target);

    // The first embedded picture under one of the names (decoded once, through the image
    // cache); type 0 when none exists.
    static Media makeBinaryImage (std::initializer_list<const char*> names);

    Layout calculateLayout() const;
    juce::Rectangle<int> getCardBounds() const;

    // The part of a W x H picture a crop shows: at least one pixel, inside the picture.
    static juce::Rectangle<int> sourceRectangleForCrop (juce::Rectangle<float> crop, int width, int height);
    // Value-card rectangles inside a media panel: side by side from 756 pixels wide, stacked
    // below; the note, when there is one, keeps the bottom of the panel.
    static std::vector<juce::Rectangle<int>> layoutValueCards (juce::Rectangle<int> media, int count, bool withNote);
    // The paragraph's font height and line limit for a body of `length` characters.
    static float paragraphHeightFor (int length) { return length > 180 ? 17.2f : 18.5f; }
    static int paragraphLinesFor (int length) { return length > 180 ? 5 : 3; }

    int getCurrentIndex() const { return juce::jlimit (0, (int)steps.size() - 1, currentIndex); }
    int getNumSteps() const { return (int)steps.size(); }
    const Step& getCurrentStep() const { return steps[(size_t)getCurrentIndex()]; }
    const std::vector<ButtonModel>& getButtonModels() const { return buttonModels; }
    juce::TextButton* getButton (int index) const { return buttons[index]; }
    int getNumButtons() const { return buttons.size(); }
    float getAlpha() const { return alpha; }
    bool isClosing() const { return closing; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    // Follows the target, eases the fade, and deletes the card once a dismissal has faded.
    void timerCallback() override;

private:
    void rebuildButtons();
    std::vector<ButtonModel> makeButtonModelsForCurrentStep();
    void updateAttachmentBounds();
    void goToStep (int index);
    void buttonClicked (int index);
    void dismiss (DismissReason reason);

    // Draws the panel and the current step into panelImage unless it already shows them at
    // this size, pixel scale and glyph phase.
    void refreshPanelImage (const Layout&, float pixelScale);
    void paintHero (juce::Graphics&, const Layout&, const Step&) const;
    void paintStandard (juce::Graphics&, const Layout&, const Step&) const;
    void paintValueCards (juce::Graphics&, juce::Rectangle<int> media, const Step&) const;
    void paintPicture (juce::Graphics&, juce::Rectangle<int> media, const Step&) const;

    std::vector<Step> steps;
    int currentIndex = 0;
    std::function<void (DismissReason)> onDismiss;
    bool dismissNotified = false;
    bool closing = false;
    juce::OwnedArray<juce::TextButton> buttons;
    std::vector<ButtonModel> buttonModels;
    juce::Component::SafePointer<juce::Component> target;
    juce::Rectangle<int> area;
    bool attachedToTarget = false;
    float alpha = 0.0f;
    float scale = 0.965f;
    juce::Image panelImage;
    int panelImageStep = -1;
    juce::Rectangle<int> panelImageBounds;
    float panelImageScale = 1.0f;
    int panelImageGlyphPhase = 0; // alpha in 1/256 steps when the step has glyphs

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnboardingCard)
};
