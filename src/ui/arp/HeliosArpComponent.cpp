/*
 * Turns mouse input, button clicks and a 16 ms tick into edits of the arpeggiator's step
 * parameters and into a selection of steps. A press in mouseDown fixes dragMode and dragStep,
 * mouseDrag writes the value for that mode, and mouseUp or mouseExit closes the press. The
 * optional dragEdit spans one press: while it is open the tick leaves the engine's display copy
 * alone, and once it closes the tick copies the parameters there again. Selection changes end in
 * updateSelectionState, which rewrites the tree and notifies the page. The pattern buttons write
 * parameters and leave the picture to a later tick or repaint.
 */
#include "ui/arp/HeliosArpComponent.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/arpeggiator/HeliosController.h"
#include "processor/PluginProcessor.h"
#include "ui/arp/ArpPanel.h"
#include "ui/arp/StepFocusLanes.h"
#include "ui/arp/StepMatrixGeometry.h"
#include "ui/foundation/edit/SoundEdit.h"

namespace
{
const juce::Identifier selectedStepsType{"SelectedSteps"};
const juce::Identifier stepType{"Step"};
const juce::Identifier indexProperty{"index"};

// Scales a 32-bit draw by 2^-32, so 2147483648 gives 0.5. The smallest result is 0, and the cast
// to float can round the very largest draws up to 1.
float unitFrom (std::mt19937& rng) noexcept
{
    return (float)((double)rng() * (1.0 / 4294967296.0));
}
} // namespace

HeliosArpComponent::HeliosArpComponent (juce::AudioProcessorValueTreeState& parameters)
    : apvts (parameters)
    , rng (std::random_device{}())
{
    const auto lookUp = [&parameters] (const juce::String& id) { return parameters.getParameter (id); };
    for (int i = 0; i < maxSteps; ++i)
    {
        // Parameter ids count steps from 1 while the arrays count from 0, so index 0 holds
        // "ARP_STEP_1" and index 15 holds "ARP_STEP_16".
        const auto n = juce::String (i + 1);
        stepOnParameters[(size_t)i] = lookUp ("ARP_STEP_" + n);
        velocityParameters[(size_t)i] = lookUp ("ARP_VEL_" + n);
        gateParameters[(size_t)i] = lookUp ("ARP_GATE_" + n);
        // These atomics give the value in the parameter's own units without a conversion; the
        // parameter pointers above serve writes and normalised reads.
        stepOnValues[(size_t)i] = parameters.getRawParameterValue ("ARP_STEP_" + n);
        velocityValues[(size_t)i] = parameters.getRawParameterValue ("ARP_VEL_" + n);
        gateValues[(size_t)i] = parameters.getRawParameterValue ("ARP_GATE_" + n);
        for (int lane = 0; lane < StepFocusLanes::count; ++lane)
            focusParameters[(size_t)lane][(size_t)i] = lookUp (StepFocusLanes::parameterId (lane, i));
    }

    for (auto [button, tooltip] : {std::pair{&randomizeButton, "Randomize pattern"},
                                   std::pair{&humanizeButton, "Humanize pattern"}, std::pair{&clearButton, "Clear pattern"}})
    {
        // The buttons do not own this look, so the destructor takes it off them again.
        button->setLookAndFeel (&buttonLookAndFeel);
        button->setTooltip (tooltip);
        addAndMakeVisible (*button);
    }
    clearButton.getProperties().set (OrluneUI::ArpCore::LookAndFeel::quietProperty, true);
    randomizeButton.onClick = [this] { randomizePattern(); };
    humanizeButton.onClick = [this] { humanizePattern(); };
    clearButton.onClick = [this] { clearPattern(); };

    startTimer (16);
    setOpaque (true);
    // Setting the size calls resized() at once, so the buttons have their places before the first
    // paint.
    setSize (1024, 498);
}

HeliosArpComponent::~HeliosArpComponent()
{
    endAdvancedGesture();
    stopTimer();
    for (auto* button : {&randomizeButton, &humanizeButton, &clearButton})
        button->setLookAndFeel (nullptr);
}

StepMatrixGeometry HeliosArpComponent::geometry() const
{
    return {getWidth(), getHeight(), numSteps()};
}

int HeliosArpComponent::numSteps() const noexcept
{
    // An index below this count fits both the engine's steps and the 16-entry arrays here.
    return juce::jmin (maxSteps, HeliosController::kNumSteps);
}

void HeliosArpComponent::setController (const HeliosController* engine)
{
    // The pointer is borrowed: whoever destroys the engine must first pass null or another engine
    // here.
    controller = engine;
    repaint();
}

juce::String HeliosArpComponent::advancedParameterId (int step) const
{
    return StepFocusLanes::parameterId (focusLane, step);
}

// Ranges are half open, so {step, step + 1} holds one step. With steps 2 and 5 selected, a toggle
// on 5 leaves 2, while a plain press on 5 leaves 5 alone. Pressing the sole selected step changes
// nothing in the set, but the state is still sent.
void HeliosArpComponent::selectColumn (int step, bool toggle)
{
    const auto selected = selectedSteps.contains (step);
    if (toggle)
    {
        if (selected)
            selectedSteps.removeRange ({step, step + 1});
        else
            selectedSteps.addRange ({step, step + 1});
    }
    else if (! (selected && selectedSteps.size() == 1))
    {
        selectedSteps.clear();
        selectedSteps.addRange ({step, step + 1});
    }
    updateSelectionState();
}

void HeliosArpComponent::updateSelectionState()
{
    // An unset tree is skipped, yet the callback below still runs. The null undo manager in each
    // tree call keeps selection changes out of the undo history.
    if (selectionTree.isValid())
    {
        auto steps = selectionTree.getChildWithName (selectedStepsType);
        if (! steps.isValid())
        {
            steps = juce::ValueTree (selectedStepsType);
            selectionTree.appendChild (steps, nullptr);
        }
        // Counting down keeps the remaining child indices valid while children are removed.
        for (int i = steps.getNumChildren(); --i >= 0;)
            steps.removeChild (i, nullptr);
        // The set sorts and merges its ranges, so clicking 5 and then 2 still writes 2, 5.
        for (int i = 0; i < selectedSteps.size(); ++i)
        {
            juce::ValueTree step (stepType);
            step.setProperty (indexProperty, selectedSteps[i], nullptr);
            steps.appendChild (step, nullptr);
        }
    }
    if (onSelectionChanged)
        onSelectionChanged();
}

bool HeliosArpComponent::beginAdvancedGesture (int step)
{
    endAdvancedGesture();
    if (focusLane < 0 || focusLane >= StepFocusLanes::count || step < 0 || step >= maxSteps)
        return false;
    // Kept for the whole press, so later drag events write the same parameter. mouseDown closes
    // the gesture before it changes focusLane, so this parameter and the lane that converts its
    // value stay matched.
    gestureParameter = focusParameters[(size_t)focusLane][(size_t)step];
    if (gestureParameter == nullptr)
        return false;
    dragEdit.emplace (apvts, "Arp Step Value", orlune::ui::SoundEdit::HostGestures{gestureParameter});
    return true;
}

// Velocity and gate presses end here too, because they share dragEdit. Calling it with no press
// open has no effect, which lets every new press start with it.
void HeliosArpComponent::endAdvancedGesture()
{
    gestureParameter = nullptr;
    dragEdit.reset();
}

void HeliosArpComponent::writeInDrag (juce::RangedAudioParameter* parameter, float value)
{
    // The temporary edit in the other branch lives until its statement ends, which completes that
    // single write.
    if (dragEdit)
        dragEdit->setValue (parameter, value);
    else
        orlune::ui::SoundEdit (apvts, "Arp Step Value").setValue (parameter, value);
}

void HeliosArpComponent::updateAdvancedFocusFromY (int step, float y)
{
    // An open gesture's parameter wins. The range checks guard the fallback, where lane and step
    // index the array directly.
    auto* parameter = gestureParameter;
    if (parameter == nullptr && focusLane >= 0 && focusLane < StepFocusLanes::count && step >= 0 && step < maxSteps)
        parameter = focusParameters[(size_t)focusLane][(size_t)step];
    if (parameter == nullptr)
        return;
    const auto fraction = geometry().plotFraction (y);
    writeInDrag (parameter, (float)StepFocusLanes::valueFromFraction (focusLane, fraction, stepSeconds));
}

void HeliosArpComponent::mouseDown (const juce::MouseEvent& e)
{
    if (controller == nullptr)
        return;

    // The old press is cleared before any of the early returns below, so a press that lands on a
    // focus box or the footer cannot leave an earlier drag running.
    endAdvancedGesture();
    dragMode = none;
    dragStep = -1;
    // A double click's reset continues the step its first press made.
    if (e.getNumberOfClicks() < 2)
        pressGeneration = orlune::ui::SoundEdit::currentGeneration (apvts);

    const auto geo = geometry();
    const auto position = e.position;
    // The boxes are tested first because the next check drops presses in the footer. Changing the
    // lane returns before any selection code, so the selected steps stay as they are.
    for (int k = 0; k < StepFocusLanes::count; ++k)
    {
        if (geo.focusBoxes[(size_t)k].contains (position))
        {
            focusLane = k;
            repaint();
            return;
        }
    }
    if (geo.footer.contains (position) || geo.numSteps < 1)
        return;

    const auto shift = e.mods.isShiftDown();
    if (geo.matrix.contains (position))
    {
        // The step is fixed here for the whole press: a drag that wanders over a neighbouring
        // column keeps editing this one.
        const auto k = geo.stepAt (position.x);
        dragStep = k;
        switch (geo.laneAt (position.y))
        {
            case StepMatrixGeometry::Lane::header:
                selectColumn (k, shift);
                dragMode = selectOnly;
                break;
            case StepMatrixGeometry::Lane::pulse:
                selectColumn (k, shift);
                dragMode = pulseSelect;
                break;
            case StepMatrixGeometry::Lane::plot:
                selectColumn (k, shift);
                // Shift extends the selection without touching the value. A plain press writes the
                // value at the pointer's height at once, and if the lane has no parameter dragMode
                // stays none, so later drag events are ignored.
                if (shift)
                    dragMode = selectOnly;
                else if (beginAdvancedGesture (k))
                {
                    dragMode = focusDrag;
                    updateAdvancedFocusFromY (k, position.y);
                }
                break;
            case StepMatrixGeometry::Lane::step:
            {
                // Shift affects the selection alone; the step toggles with or without it.
                selectColumn (k, shift);
                dragMode = stepToggled;
                // The parameter, not the display, says whether the step is on: the display
                // takes the parameters on the next tick, so right after an undo it may still
                // show the value before.
                auto& shown = controller->getDisplayStep (k);
                const auto* onParameter = stepOnParameters[(size_t)k];
                const auto wasOn = onParameter != nullptr ? onParameter->getValue() >= 0.5f
                                                          : shown.on.load (std::memory_order_relaxed);
                // Writing the display copy as well lets the repaint below show the new state
                // without waiting for the tick.
                shown.on.store (! wasOn, std::memory_order_relaxed);
                const orlune::ui::SoundEdit edit (apvts, "Arp Step Toggle");
                edit.setValue (stepOnParameters[(size_t)k], wasOn ? 0.0f : 1.0f);
                break;
            }
            case StepMatrixGeometry::Lane::velocity:
                selectColumn (k, shift);
                dragMode = velocityDrag;
                // Opening the edit changes no value yet: velocity, like gate, is first written by
                // mouseDrag, so a click without movement just selects the step.
                dragEdit.emplace (apvts, "Arp Step Velocity");
                break;
            case StepMatrixGeometry::Lane::gate:
                selectColumn (k, shift);
                dragMode = gateDrag;
                dragEdit.emplace (apvts, "Arp Step Gate");
                break;
            case StepMatrixGeometry::Lane::none:
                break;
        }
    }
    else
    {
        // Shift keeps the earlier selection and adds the marquee's steps to it. The cleared set is
        // published at the press, so a plain click outside the matrix deselects everything.
        if (! shift)
            selectedSteps.clear();
        marqueeActive = true;
        dragMode = marquee;
        marqueeBounds = {(int)position.x, (int)position.y, 0, 0};
        updateSelectionState();
    }
    repaint();
}

void HeliosArpComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (controller == nullptr)
        return;

    if (dragMode == marquee && marqueeActive)
    {
        const auto from = e.mouseDownPosition.toInt();
        const auto to = e.position.toInt();
        // Building the rectangle from two corners sorts them, so the marquee can be pulled in any
        // direction.
        marqueeBounds = juce::Rectangle<int> (from, to);
        repaint();
        return;
    }

    const auto geo = geometry();
    if ((dragMode != velocityDrag && dragMode != gateDrag && dragMode != focusDrag) || dragStep < 0
        || dragStep >= geo.numSteps)
        return;

    auto& shown = controller->getDisplayStep (dragStep);
    if (dragMode == focusDrag)
    {
        updateAdvancedFocusFromY (dragStep, e.position.y);
    }
    else if (dragMode == gateDrag)
    {
        // The horizontal place in the column is the gate. With the column's left edge at 100 and a
        // width of 60, x = 130 gives 0.5, and x = 90 clamps to 0 and is then raised to the floor
        // of 0.01.
        const auto gate = juce::jmax (0.01f, juce::jlimit (0.0f, 1.0f, (e.position.x - geo.columnLeft (dragStep))
                                                                           / geo.columnWidth));
        shown.gate.store (gate, std::memory_order_relaxed);
        writeInDrag (gateParameters[(size_t)dragStep], gate);
    }
    else
    {
        // The top of the lane is full velocity. With a top of 100 and a height of 50, y = 110
        // gives r = 0.2 and a velocity of 0.8; above the lane it holds at 1, below it at 0.
        const auto r = (e.position.y - geo.velocityTop) / geo.velocityHeight;
        const auto velocity = r < 0.0f ? 1.0f : 1.0f - juce::jmin (r, 1.0f);
        shown.velocity.store (velocity, std::memory_order_relaxed);
        writeInDrag (velocityParameters[(size_t)dragStep], velocity);
    }
    repaint (geo.stepRepaintArea (dragStep));
}

void HeliosArpComponent::mouseUp (const juce::MouseEvent&)
{
    endAdvancedGesture();
    if (marqueeActive)
    {
        marqueeActive = false;
        const auto geo = geometry();
        const auto steps = controller != nullptr ? geo.numSteps : 16;
        for (int i = 0; i < steps; ++i)
        {
            const auto column = juce::Rectangle<float> (geo.columnLeft (i), geo.matrix.getY(), geo.columnWidth,
                                                        geo.matrix.getHeight())
                                    .toNearestInt();
            // Touching a column anywhere in the matrix's height is enough. An empty marquee
            // intersects nothing, so a click without a drag adds no steps.
            if (column.intersects (marqueeBounds))
                selectedSteps.addRange ({i, i + 1});
        }
        updateSelectionState();
        repaint();
    }
    dragMode = none;
    dragStep = -1;
}

void HeliosArpComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto geo = geometry();
    // Resetting belongs to the plot area; a double click on the lanes above has already acted
    // through its presses.
    if (controller == nullptr || geo.numSteps < 1 || ! geo.matrix.contains (e.position)
        || e.position.y < geo.plotAreaTop)
        return;

    endAdvancedGesture();
    const auto k = geo.stepAt (e.position.x);
    // With shift held, the presses have toggled the step, so the selection is settled on this step
    // alone whatever they left behind.
    if (! (selectedSteps.contains (k) && selectedSteps.size() == 1))
    {
        selectedSteps.clear();
        selectedSteps.addRange ({k, k + 1});
    }
    updateSelectionState();

    if (focusLane >= 0 && focusLane < StepFocusLanes::count)
    {
        if (auto* parameter = focusParameters[(size_t)focusLane][(size_t)k])
        {
            // The first click's press wrote the value at its height; that and the reset are one step.
            orlune::ui::SoundEdit edit (apvts, "Arp Step Reset", orlune::ui::SoundEdit::Continuing{pressGeneration});
            edit.holdGesture (parameter);
            edit.setValue (parameter, (float)StepFocusLanes::resetValue (focusLane));
        }
    }
    repaint (geo.stepRepaintArea (k));
}

// A hover exists over the plot area alone and is -1 elsewhere. Moving within one column returns
// early; a change repaints the column left behind and then the one entered.
void HeliosArpComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto geo = geometry();
    auto step = -1;
    if (controller != nullptr && geo.numSteps > 0 && geo.matrix.contains (e.position) && e.position.y >= geo.plotAreaTop)
        step = geo.stepAt (e.position.x);
    if (step == hoverStep)
        return;
    if (hoverStep >= 0)
        repaint (geo.stepRepaintArea (hoverStep));
    hoverStep = step;
    if (hoverStep >= 0)
        repaint (geo.stepRepaintArea (hoverStep));
}

void HeliosArpComponent::mouseExit (const juce::MouseEvent&)
{
    endAdvancedGesture();
    // Dropping the flag here discards an unfinished marquee without selecting the steps under it.
    marqueeActive = false;
    hoverStep = -1;
    dragMode = none;
    dragStep = -1;
    repaint();
}

void HeliosArpComponent::resized()
{
    // The buttons hang from the right and bottom edges. At 1024 by 498, x is 1000 - 183 = 817 and
    // y is 416 + 16 = 432, and the 64 pixel pitch leaves gaps of 6 between buttons 58 wide.
    const auto x = juce::jmax (0, getWidth() - 24) - 183;
    const auto y = juce::jmax (0, getHeight() - 82) + 16;
    randomizeButton.setBounds (x, y, 58, 34);
    humanizeButton.setBounds (x + 64, y, 58, 34);
    clearButton.setBounds (x + 128, y, 58, 34);
}

void HeliosArpComponent::refreshStepSeconds()
{
    auto* processor = dynamic_cast<MirewhelpAudioProcessor*> (&apvts.processor);
    const auto tempo = processor != nullptr ? processor->getHostTempo() : 120.0;
    const auto rate = processor != nullptr ? processor->getArpRateIndex() : -1;
    const auto seconds = ArpPanel::stepDurationSeconds (tempo, rate);
    // Equal inputs give an equal result, so the exact comparison is enough to keep the callback
    // quiet until tempo or rate changes.
    if (seconds == stepSeconds)
        return;
    stepSeconds = seconds;
    if (onStepSecondsChanged)
        onStepSecondsChanged (seconds);
}

void HeliosArpComponent::takeStepParametersIntoDisplay()
{
    // During a drag the display already holds what the mouse wrote.
    if (controller == nullptr || dragEdit)
        return;
    // Each atomic stands alone and none announces another, so relaxed order is enough.
    constexpr auto relaxed = std::memory_order_relaxed;
    for (size_t k = 0; k < (size_t)numSteps(); ++k)
    {
        auto& shown = controller->getDisplayStep ((int)k);
        if (const auto* on = stepOnValues[k])
            if (const bool value = on->load (relaxed) > 0.5f; shown.on.load (relaxed) != value)
                shown.on.store (value, relaxed);
        for (auto [raw, field] : {std::pair{velocityValues[k], &shown.velocity}, std::pair{gateValues[k], &shown.gate}})
            if (raw != nullptr)
                if (const auto value = raw->load (relaxed); field->load (relaxed) != value)
                    field->store (value, relaxed);
    }
}

void HeliosArpComponent::timerCallback()
{
    // Runs before the visibility check, so the page hears of a new step length even while the
    // matrix is hidden.
    refreshStepSeconds();
    if (! OrluneUI::isShowingOnScreen (*this))
        return;
    takeStepParametersIntoDisplay();
    // A full flash fades in 13 ticks, about 208 ms. The decay comes before the repaint call, which
    // may latch a new trigger at full strength.
    if (flashLevel > 0.0f)
        flashLevel = juce::jmax (0.0f, flashLevel - 0.08f);
    repaintChangedColumns (geometry());
}

void HeliosArpComponent::randomizePattern()
{
    juce::Random random;
    random.setSeedRandomly();
    const orlune::ui::SoundEdit edit (apvts, "Arp Randomize Pattern");
    for (size_t i = 0; i < (size_t)maxSteps; ++i)
    {
        const auto on = random.nextFloat();
        const auto velocity = random.nextFloat();
        const auto gate = random.nextFloat();
        edit.setNormalised (stepOnParameters[i], on);
        edit.setValue (velocityParameters[i], velocity);
        // Maps the draw to 0.01..1, the same floor a gate drag keeps; a draw of 0.5 gives 0.505.
        edit.setValue (gateParameters[i], 0.01f + 0.99f * gate);
    }
}

// Resets on, velocity and gate for all 16 steps under one edit. The focus lanes' values are left
// alone.
void HeliosArpComponent::clearPattern()
{
    const orlune::ui::SoundEdit edit (apvts, "Arp Clear Pattern");
    for (size_t i = 0; i < (size_t)maxSteps; ++i)
    {
        edit.setValue (stepOnParameters[i], 0.0f);
        edit.setValue (velocityParameters[i], 0.0f);
        edit.setValue (gateParameters[i], 0.5f);
    }
}

void HeliosArpComponent::humanizePattern()
{
    if (controller == nullptr)
        return;
    const auto& timing = focusParameters[StepFocusLanes::humanizeTiming];
    const auto& velocity = focusParameters[StepFocusLanes::humanizeVelocity];
    // Checks all parameters before the edit opens, so a missing one cannot leave the pattern half
    // humanised.
    for (size_t i = 0; i < (size_t)maxSteps; ++i)
        if (timing[i] == nullptr || velocity[i] == nullptr)
            return;

    // The host sees a gesture per value; the history, one step for the pattern.
    orlune::ui::SoundEdit edit (apvts, "Arp Humanize Pattern");
    for (size_t i = 0; i < (size_t)maxSteps; ++i)
    {
        const auto u1 = unitFrom (rng);
        const auto u2 = unitFrom (rng);
        // Centres each draw on zero: timing spans ±0.05 and velocity ±0.075, so u1 = 0.75 gives
        // 0.025. The values replace the old ones, so repeated clicks do not add up.
        for (auto [parameter, value] : {std::pair{timing[i], (u1 - 0.5f) * 0.1f}, std::pair{velocity[i], (u2 - 0.5f) * 0.15f}})
        {
            edit.holdGesture (parameter);
            edit.setValue (parameter, value);
            edit.releaseGesture (parameter);
        }
    }
    repaint();
}
