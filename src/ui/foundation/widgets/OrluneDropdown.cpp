/*
 * Eases three amounts between 0 and 1 towards targets read from the component's live state. The
 * event handlers set no amount themselves: they start the timer, and each tick reads the targets
 * again, moves the amounts one step, repaints if one moved visibly and stops the timer once they
 * have settled. Handlers that call the base class do so first, so the combo box has already
 * reacted.
 */
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

namespace
{
constexpr int stepIntervalMs = 16;
constexpr float repaintThreshold = 0.0008f; // a step that moves less than this repaints nothing
constexpr float settledDistance = 0.003f;   // the timer stops once every amount is this close
} // namespace

OrluneDropdown::OrluneDropdown()
{
    setWantsKeyboardFocus (true);
    updateTargets();
}

OrluneDropdown::~OrluneDropdown()
{
    stopTimer();
}

float OrluneDropdown::easeTowards (float amount, float target) noexcept
{
    // The step is a share of the remaining distance, so the motion slows near the target: from 0
    // towards 1 it gives 0.24, then 0.4224; from 1 towards 0 it gives 0.82, then 0.6724.
    const float rate = amount < target ? 0.24f : 0.18f;
    return juce::jlimit (0.0f, 1.0f, amount + (target - amount) * rate);
}

void OrluneDropdown::mouseEnter (const juce::MouseEvent&)
{
    startAnimationIfNeeded();
}

void OrluneDropdown::mouseExit (const juce::MouseEvent&)
{
    startAnimationIfNeeded();
}

void OrluneDropdown::mouseDown (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseDown (e);
    startAnimationIfNeeded();
}

void OrluneDropdown::mouseUp (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseUp (e);
    startAnimationIfNeeded();
}

void OrluneDropdown::visibilityChanged()
{
    updateTargets();
    startAnimationIfNeeded();
}

void OrluneDropdown::enablementChanged()
{
    juce::ComboBox::enablementChanged();
    updateTargets();
    startAnimationIfNeeded();
    repaint();
}

void OrluneDropdown::focusGained (FocusChangeType cause)
{
    juce::ComboBox::focusGained (cause);
    startAnimationIfNeeded();
}

void OrluneDropdown::focusLost (FocusChangeType cause)
{
    juce::ComboBox::focusLost (cause);
    startAnimationIfNeeded();
}

void OrluneDropdown::timerCallback()
{
    updateTargets();

    const float before[] = {hoverAmount, pressAmount, focusAmount};
    hoverAmount = easeTowards (hoverAmount, hoverTarget);
    pressAmount = easeTowards (pressAmount, pressTarget);
    focusAmount = easeTowards (focusAmount, focusTarget);

    const float after[] = {hoverAmount, pressAmount, focusAmount};
    const float targets[] = {hoverTarget, pressTarget, focusTarget};
    bool moved = false, settled = true;
    for (int i = 0; i < 3; ++i)
    {
        moved = moved || std::abs (after[i] - before[i]) > repaintThreshold;
        settled = settled && std::abs (after[i] - targets[i]) <= settledDistance;
    }

    if (moved)
        repaint();
    // A proportional step only approaches its target, hence the tolerance: a full rise from 0 to 1
    // settles after 22 steps, about 350 ms.
    if (settled)
        stopTimer();
}

void OrluneDropdown::updateTargets()
{
    const bool enabled = isEnabled();
    // Passing true also counts the pointer over a child, such as the box's text label.
    hoverTarget = enabled && isMouseOver (true) ? 1.0f : 0.0f;
    pressTarget = enabled && isMouseButtonDown() ? 1.0f : 0.0f;
    focusTarget = enabled && hasKeyboardFocus (false) ? 1.0f : 0.0f;
}

void OrluneDropdown::startAnimationIfNeeded()
{
    if (OrluneUI::isShowingOnScreen (*this) && isEnabled())
    {
        // Starting a running timer again would restart its interval, so a burst of events could
        // hold back the next step.
        if (!isTimerRunning())
            startTimer (stepIntervalMs);
    }
    else
    {
        stopTimer();
    }
}
