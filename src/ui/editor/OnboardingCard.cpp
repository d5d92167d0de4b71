/*
 * Shows a card of one or more steps over another component and reports once how it was left. A
 * step change rebuilds the button models, then the buttons, then their places. A timer does the
 * rest: it keeps the card on its target or area, moves the fade on and deletes the card after
 * closing, so the card must be created with new. Buttons that close, Escape, a click beside the
 * card and a lost target all end in dismiss.
 */
#include "ui/editor/OnboardingCard.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "OrluneOnboardingData.h"

namespace
{
using Card = OnboardingCard;

constexpr int kTickMs = 16;
constexpr float kEase = 0.24f;
constexpr float kRestScale = 0.965f;

// One step of the fade, landing exactly on the target once it is closer than a grey level.
float easeTowards (float value, float target)
{
    // Each step covers 24% of what is left: from 0 towards 1 the values run 0.24, 0.4224, 0.561.
    // Landing on the target lets timerCallback test for equality to see that the fade has settled.
    const float next = value + (target - value) * kEase;
    return std::abs (target - next) < 1.0f / 1024.0f ? target : next;
}

int layoutClass (int kind)
{
    // Indexed by the step's kind: kind 5 gives class 1, kind 3 gives class 3. A kind outside 0..8
    // falls back to class 0, so a new kind needs an entry here.
    static constexpr int classes[] = {0, 1, 2, 3, 1, 1, 2, 2, 2};
    return kind >= 0 && kind < (int)std::size (classes) ? classes[kind] : 0;
}

bool hasPicture (const Card::Step& step) { return step.media.type != 0 && step.media.image.isValid(); }

// Keywords of an action's label, tested in this order, case-insensitively.
Card::DismissReason reasonForLabel (const juce::String& label)
{
    // The order decides when a label holds several keywords: "Start later" is Skipped, because
    // "later" is tested before "start".
    const auto lower = label.toLowerCase();
    if (lower.contains ("skip") || lower.contains ("later"))
        return Card::Skipped;
    if (lower.contains ("done") || lower.contains ("got it") || lower.contains ("nice"))
        return Card::Completed;
    if (lower.contains ("start"))
        return Card::Completed;
    return Card::ActionButton;
}

const juce::Colour kOrange{0xffff8c00};

void setStyleColours (juce::TextButton& button, Card::ButtonStyle style)
{
    using juce::TextButton;
    switch (style)
    {
    case Card::Primary:
        button.setColour (TextButton::buttonColourId, kOrange.withAlpha ((juce::uint8)0x94));
        button.setColour (TextButton::buttonOnColourId, kOrange.withAlpha ((juce::uint8)0xbd));
        button.setColour (TextButton::textColourOffId, juce::Colours::white);
        button.setColour (TextButton::textColourOnId, juce::Colours::white);
        break;
    case Card::Secondary:
        button.setColour (TextButton::buttonColourId, juce::Colours::white.withAlpha ((juce::uint8)0x18));
        button.setColour (TextButton::buttonOnColourId, juce::Colours::white.withAlpha ((juce::uint8)0x29));
        button.setColour (TextButton::textColourOffId, juce::Colour (0xffffc07a));
        button.setColour (TextButton::textColourOnId, juce::Colours::white);
        break;
    case Card::Ghost:
        button.setColour (TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (TextButton::buttonOnColourId, juce::Colours::white.withAlpha ((juce::uint8)0x0d));
        button.setColour (TextButton::textColourOffId, juce::Colours::white.withAlpha ((juce::uint8)0xa8));
        button.setColour (TextButton::textColourOnId, juce::Colours::white.withAlpha ((juce::uint8)0xe0));
        break;
    }
}

// `count` equal spans along `length` from `start`, `gap` apart, each cut to what is left of
// the length: `emit (position, size)` for each, first to last.
template <typename Emit>
void forEachSpan (int start, int length, int count, int gap, Emit&& emit)
{
    // The count must be above 0, as it divides here. For 948 px, three spans and gaps of 14, each
    // span is (948 - 28) / 3 = 306, at offsets 0, 320 and 640; the 2 px lost in the division stay
    // free at the end.
    const int size0 = (length - gap * (count - 1)) / count;
    int rem = length;
    int position = start;
    for (int index = 0; index < count; ++index)
    {
        const int size = std::min (size0, rem);
        rem -= size;
        emit (position, std::max (0, size));
        const int step = std::min (gap, rem);
        position += size + step;
        rem -= step;
    }
}
} // namespace

OnboardingCard::OnboardingCard (std::vector<Step> stepsToShow, std::function<void (DismissReason)> dismissCallback)
    : steps (std::move (stepsToShow)), onDismiss (std::move (dismissCallback))
{
    // Without a step there would be no current step to read and no valid index range for goToStep.
    if (steps.empty())
    {
        Step welcome;
        welcome.eyebrow = "WELCOME";
        welcome.title = "Welcome to ORLUNE";
        welcome.glyph = OrluneIconography::GlyphArchetype::helix;
        welcome.showGlyph = true;
        steps.push_back (std::move (welcome));
    }
    for (auto& step : steps)
        if (step.kind == 0 && hasPicture (step))
            step.kind = 1;

    setVisible (false);
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);

    // The steps must be final here, since the buttons are built from the current one.
    rebuildButtons();
    startTimer (kTickMs);
}

OnboardingCard::OnboardingCard (Content content, std::function<void (DismissReason)> dismissCallback)
    : OnboardingCard (std::vector<Step>{std::move (content)}, std::move (dismissCallback))
{
}

OnboardingCard::~OnboardingCard()
{
    stopTimer();
    while (!buttons.isEmpty())
        buttons.removeLast();
}

// Without actions of their own, three steps get Skip and Next, then Skip, Next and Back, then Done
// and Back. The order matters: resized places the buttons that aren't Ghost from the right in this
// order, so Next or Done ends up rightmost with Back on its left.
std::vector<OnboardingCard::ButtonModel> OnboardingCard::makeButtonModelsForCurrentStep()
{
    std::vector<ButtonModel> models;
    const auto& step = getCurrentStep();
    if (!step.actions.empty())
    {
        for (const auto& action : step.actions)
            models.push_back ({action.label, action.onClick, action.style, true, reasonForLabel (action.label)});
        return models;
    }

    const int n = (int)steps.size();
    const int i = getCurrentIndex();
    const bool last = i == n - 1;
    const bool single = n < 2;
    juce::Component::SafePointer<OnboardingCard> safeThis (this);

    if (!last && !single)
        models.push_back ({step.skipLabel.isNotEmpty() ? step.skipLabel : juce::String ("Skip"), {}, Ghost, true,
                           Skipped});
    if (last)
    {
        const auto label = step.doneLabel.isNotEmpty() ? step.doneLabel : juce::String (single ? "Got it" : "Done");
        models.push_back ({label, {}, Primary, true, Completed});
    }
    else
    {
        models.push_back ({step.nextLabel.isNotEmpty() ? step.nextLabel : juce::String ("Next"),
                           [safeThis]
                           {
                               if (safeThis != nullptr)
                                   safeThis->goToStep (safeThis->getCurrentIndex() + 1);
                           },
                           Primary, false, ActionButton});
    }
    if (i != 0 && !single)
        models.push_back ({"Back",
                           [safeThis]
                           {
                               if (safeThis != nullptr)
                                   safeThis->goToStep (safeThis->getCurrentIndex() - 1);
                           },
                           Secondary, false, ActionButton});
    return models;
}

void OnboardingCard::goToStep (int index)
{
    // Past either end the clamp gives the current index again, and the call returns before the
    // buttons are rebuilt.
    const int clamped = juce::jlimit (0, (int)steps.size() - 1, index);
    if (clamped == getCurrentIndex())
        return;
    currentIndex = clamped;
    rebuildButtons();
    repaint();
}

// Replaces buttons and models together, so that button n belongs to model n; the click handlers
// and resized both rely on the shared index.
void OnboardingCard::rebuildButtons()
{
    while (!buttons.isEmpty())
        buttons.removeLast();
    buttonModels = makeButtonModelsForCurrentStep();
    for (size_t index = 0; index < buttonModels.size(); ++index)
    {
        auto* button = new juce::TextButton (buttonModels[index].label);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        setStyleColours (*button, buttonModels[index].style);
        // Focus stays on the card, where keyPressed handles Escape; a focused button would lose it
        // when the next step deletes that button.
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->onClick = [this, index] { buttonClicked ((int)index); };
        addAndMakeVisible (button);
        buttons.add (button);
    }
    // A step change leaves the card's own bounds as they are, so JUCE wouldn't call this, and the
    // new buttons would have no size.
    resized();
}

void OnboardingCard::buttonClicked (int index)
{
    if (index < 0 || index >= (int)buttonModels.size())
        return;
    // Next and Back rebuild the buttons, deleting the one that was clicked: copy first.
    const ButtonModel model = buttonModels[(size_t)index];
    // The callback may delete the card, so the members are out of reach after it until this
    // pointer has been checked.
    juce::Component::SafePointer<OnboardingCard> safeThis (this);
    if (model.onClick)
        model.onClick();
    if (safeThis != nullptr && model.closesCard)
        dismiss (model.reason);
}

// Starts the closing and reports the reason. The flag is set before the callback, so a dismiss
// made from inside it returns at once and the first reason stands. The card is hidden here, but
// the object lives on until the timer has run its alpha down.
void OnboardingCard::dismiss (DismissReason reason)
{
    if (closing)
        return;
    closing = true;
    if (!dismissNotified)
    {
        dismissNotified = true;
        if (onDismiss)
            onDismiss (reason);
    }
    setVisible (false);
}

// Centres the card, up to a maximum size for which value cards count before the layout class, and
// the class before a picture. In 1170 x 832 the margin is 46 (1170 / 22 = 53, capped), and a text
// step gets its full 650 x 430 at (260, 201). The floor of 320 x 260 holds even in a smaller
// component, where the card runs past the edges.
juce::Rectangle<int> OnboardingCard::getCardBounds() const
{
    const auto& step = getCurrentStep();
    const int cls = layoutClass (step.kind);
    juce::Point<int> maximum{650, 430};
    if (!step.valueCards.empty())
        maximum = {1060, 660};
    else if (cls == 2)
        maximum = {1040, 670};
    else if (cls == 3)
        maximum = {720, 500};
    else if (hasPicture (step))
        maximum = {1040, 692};

    const int W = getWidth();
    const int H = getHeight();
    const int margin = juce::jlimit (22, 46, W / 22);
    const int width = std::min (maximum.x, std::max (320, W - 2 * margin));
    const int height = std::min (maximum.y, std::max (260, H - 2 * margin));
    return {(W - width) / 2, (H - height) / 2, width, height};
}

// Divides the card from top to bottom. Each height is cut to what is left before the next is
// taken, so in a low card the lower parts shrink or become empty instead of running into the
// buttons.
OnboardingCard::Layout OnboardingCard::calculateLayout() const
{
    const auto& step = getCurrentStep();
    Layout layout;
    layout.card = getCardBounds();
    const int x = layout.card.getX();
    const int y = layout.card.getY();
    const int w = layout.card.getWidth();
    const int hc = std::max (64, layout.card.getHeight());

    layout.content = {x + 38, y + 32, std::max (0, w - 76), hc - 64};
    const auto& content = layout.content;
    layout.buttonRow = {content.getX(), y + hc - 84, content.getWidth(), 52};

    if (layoutClass (step.kind) == 3)
    {
        layout.badge = {content.getX() + (content.getWidth() - 116) / 2, y + 37, 116, 116};
        // The texts share the space from y + 158 to 14 px above the button row. A card 500 high
        // has 244 there: a gap of 12, the header's 106, a gap of 10 and 100 for the hero text.
        const int room = hc - 256;
        const int g1 = std::min (room, 12);
        layout.header = {content.getX(), y + 158 + g1, content.getWidth(), std::min (room - g1, 106)};
        const int rest = room - g1 - layout.header.getHeight();
        const int g2 = std::min (rest, 10);
        layout.heroText = {content.getX(), layout.header.getBottom() + g2, content.getWidth(),
                           std::min (rest - g2, 100)};
        return layout;
    }

    const bool withCards = !step.valueCards.empty();
    const int avail = hc - 130;
    const int blockHeight = withCards ? 146 : (step.body.length() > 180 ? 174 : 142);
    const int t = std::min (avail, blockHeight);
    layout.header = {content.getX(), content.getY(), content.getWidth(), t};
    if (step.showGlyph)
    {
        // The glyph takes a 76 px column off the header's right, and the 58 px badge sits in its
        // middle.
        const int bw = std::min (content.getWidth(), 76);
        layout.header.setWidth (content.getWidth() - bw);
        layout.badge = {content.getX() + content.getWidth() - bw + (bw - 58) / 2, content.getY() + (t - 58) / 2, 58,
                        58};
    }

    int top = content.getY() + t;
    int rest = avail - t;
    if (withCards || hasPicture (step))
    {
        const int gap = std::min (rest, 10);
        rest -= gap;
        const int cls = layoutClass (step.kind);
        const float share = withCards ? 0.82f : (cls == 2 ? 0.76f : 0.78f);
        const int cap = withCards ? 356 : (cls == 2 ? 368 : 386);
        // In a picture card of class 1, 692 high with a 142 px header, 410 are left after the gap,
        // and 78% makes the picture 320 high. The second gap then leaves 78, of which the footer
        // takes the bottom 18.
        const int wanted = juce::roundToInt ((float)rest * share);
        const int mh = std::min (rest, std::min (wanted, cap));
        layout.media = {content.getX(), top + gap, content.getWidth(), mh};
        const int gap2 = std::min (rest - mh, 12);
        top += gap + mh + gap2;
        rest -= mh + gap2;
    }
    const int fh = std::min (rest, 18);
    layout.footer = {content.getX(), top + rest - fh, content.getWidth(), fh};
    return layout;
}

void OnboardingCard::resized()
{
    // Two passes share one shrinking row, Ghost buttons from the left and then the others from the
    // right, so the groups can't overlap. Once the row is used up, later buttons get width 0.
    auto row = calculateLayout().buttonRow;
    for (size_t index = 0; index < buttonModels.size() && index < (size_t)buttons.size(); ++index)
    {
        if (buttonModels[index].style != Ghost)
            continue;
        const int len = buttonModels[index].label.length();
        const int width = std::min (row.getWidth(), len < 6 ? 76 : std::min (7 * len, 134) + 38);
        buttons[(int)index]->setBounds (row.getX(), row.getY(), width, row.getHeight());
        row.removeFromLeft (width + std::min (row.getWidth() - width, 8));
    }
    for (size_t index = 0; index < buttonModels.size() && index < (size_t)buttons.size(); ++index)
    {
        if (buttonModels[index].style == Ghost)
            continue;
        const int len = buttonModels[index].label.length();
        // "Next" gets 116 px, a label of 12 characters 96 + 38 = 134.
        const int width = std::min (row.getWidth(), len < 10 ? 116 : std::min (8 * len, 230) + 38);
        buttons[(int)index]->setBounds (row.getRight() - width, row.getY(), width, row.getHeight());
        row.removeFromRight (width + std::min (row.getWidth() - width, 12));
    }
}

void OnboardingCard::attachToContainer (juce::Component* container, juce::Rectangle<int> newArea,
                                        juce::Component::SafePointer<juce::Component> newTarget)
{
    if (container == nullptr)
        return;
    target = newTarget;
    // Remembered apart from the pointer, which turns null when the target is deleted: this tells a
    // lost target from a card that never had one.
    attachedToTarget = target != nullptr;
    area = newArea;

    setVisible (true);
    container->addChildComponent (this);
    container->setVisible (true);
    container->toFront (false);
    // A first position only; the next tick moves the card to the target's bounds or, for an empty
    // area, the container's.
    setBounds (area);
    toFront (true);
    // Comes last because JUCE gives focus only to a component that is showing, and Escape needs
    // it.
    grabKeyboardFocus();
}

void OnboardingCard::updateAttachmentBounds()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    if (!parent->isVisible())
    {
        dismiss (TargetLost);
        return;
    }

    juce::Rectangle<int> wanted;
    if (attachedToTarget)
    {
        if (target == nullptr || !OrluneUI::isShowingOnScreen (*target))
        {
            dismiss (TargetLost);
            return;
        }
        // The target needn't be a child of the parent, so its bounds are converted to the parent's
        // coordinates.
        wanted = parent->getLocalArea (target.getComponent(), target->getLocalBounds());
    }
    else
    {
        wanted = area.getWidth() >= 1 && area.getHeight() >= 1 ? area : parent->getLocalBounds();
    }
    if (wanted != getBounds())
        setBounds (wanted);
    // Siblings raised since the last tick go below again; false leaves the keyboard focus alone.
    toFront (false);
}

void OnboardingCard::timerCallback()
{
    // Comes first, since it may start the closing, which the fade below then follows in the same
    // tick.
    updateAttachmentBounds();

    const float targetAlpha = closing ? 0.0f : 1.0f;
    const float targetScale = closing ? kRestScale : 1.0f;
    const float nextAlpha = easeTowards (alpha, targetAlpha);
    const float nextScale = easeTowards (scale, targetScale);
    if (nextAlpha == alpha && nextScale == scale)
        return; // settled: the card covers the editor, so a repaint here would redraw every page below
    alpha = nextAlpha;
    scale = nextScale;

    // JUCE stores a component's alpha in 8 bits, so the value is brought to the same steps first:
    // 0.24 becomes 61 / 255. Otherwise the comparison below would rarely find them equal.
    const float buttonAlpha = (float)juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)) / 255.0f;
    for (auto* button : buttons)
        if (button->getAlpha() != buttonAlpha)
            button->setAlpha (buttonAlpha);

    // At 24% a tick, an alpha of 1 falls below 0.02 on the 15th, about 240 ms into the closing. No
    // member may be touched after the deletion, hence the return.
    if (closing && alpha < 0.02f)
    {
        delete this;
        return;
    }
    repaint();
}

void OnboardingCard::mouseDown (const juce::MouseEvent& event)
{
    // Clicks on the card's free parts end here without effect; the buttons are children and get
    // their own.
    if (getCardBounds().contains (event.getPosition()))
        return;
    dismiss (ClickedOutside);
}

bool OnboardingCard::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    // Escape with a modifier is left unhandled, like other keys, and goes on to the parents.
    const auto modifiers = key.getModifiers();
    if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;
    dismiss (EscapeKey);
    return true;
}

OnboardingCard::Media OnboardingCard::makeBinaryImage (std::initializer_list<const char*> names)
{
    // The names are alternatives in order of preference: one that isn't found or doesn't decode
    // gives way to the next.
    for (const auto* name : names)
    {
        int size = 0;
        const auto* data = OrluneOnboardingData::getNamedResource (name, size);
        if (data == nullptr || size <= 0)
            continue;
        auto image = juce::ImageCache::getFromMemory (data, size);
        if (image.isValid())
            return {1, image, {0.0f, 0.0f, 1.0f, 1.0f}};
    }
    return {};
}

// Turns a crop in fractions of the picture into pixels: (0.25, 0, 0.5, 1) of 800 x 600 gives (200,
// 0, 400, 600). The position is limited before the size, so the result ends inside a picture that
// isn't empty and is at least 1 px each way.
juce::Rectangle<int> OnboardingCard::sourceRectangleForCrop (juce::Rectangle<float> crop, int width, int height)
{
    const float nx = juce::jlimit (0.0f, 1.0f, crop.getX());
    const float ny = juce::jlimit (0.0f, 1.0f, crop.getY());
    const float nw = crop.getWidth() < 0.01f ? 0.01f : std::min (1.0f - nx, crop.getWidth());
    const float nh = crop.getHeight() < 0.01f ? 0.01f : std::min (1.0f - ny, crop.getHeight());
    const int sx = juce::jlimit (0, std::max (0, width - 1), juce::roundToInt (nx * (float)width));
    const int sy = juce::jlimit (0, std::max (0, height - 1), juce::roundToInt (ny * (float)height));
    const int sw = juce::jlimit (1, std::max (1, width - sx), juce::roundToInt (nw * (float)width));
    const int sh = juce::jlimit (1, std::max (1, height - sy), juce::roundToInt (nh * (float)height));
    return {sx, sy, sw, sh};
}

std::vector<juce::Rectangle<int>> OnboardingCard::layoutValueCards (juce::Rectangle<int> media, int count,
                                                                    bool withNote)
{
    std::vector<juce::Rectangle<int>> cards;
    // forEachSpan divides by the count, so zero has to stop here.
    if (count <= 0)
        return cards;
    juce::Rectangle<int> inner{media.getX() + 18, media.getY() + 16, std::max (0, media.getWidth() - 36),
                               std::max (0, media.getHeight() - 32)};
    if (withNote)
    {
        // The note's 42 px and a gap of 8 come off the bottom before the cards are divided.
        inner.removeFromBottom (std::min (42, inner.getHeight()));
        inner.removeFromBottom (std::min (8, inner.getHeight()));
    }

    // The full media width decides, not the inset one: at 984 px, 948 inside, three cards stand
    // side by side, each 306 wide; below 756 they are stacked at full inner width.
    if (media.getWidth() >= 756)
        forEachSpan (inner.getX(), inner.getWidth(), count, 14,
                     [&] (int x, int w) { cards.push_back ({x, inner.getY(), w, inner.getHeight()}); });
    else
        forEachSpan (inner.getY(), inner.getHeight(), count, 14,
                     [&] (int y, int h) { cards.push_back ({inner.getX(), y, inner.getWidth(), h}); });
    return cards;
}
