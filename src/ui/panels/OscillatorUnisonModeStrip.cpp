/*
 * Turns a JUCE slider with values 0 to 6 into a selector of seven equal segments and ties it to
 * the panel's parameters. A click picks a segment and sets the slider value. valueChanged() turns
 * that value into a short glide, which the timer plays by moving displayedPosition for the
 * look-and-feel to draw. From two voices up the same timer keeps a pulse going; with one voice it
 * stops once the glide is over. Input handlers stamp lastInteractionMs, and the panel compares
 * that stamp with the clock to decide whether a change deserves a bubble.
 */
#include "ui/panels/OscillatorPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/keyseal/KeysealGestureAdapter.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>
#include <limits>

namespace
{
// Indexed by mode, in step with modeLabelTexts and with the slider's value, so a reorder has to
// touch both tables alike.
constexpr juce::uint32 legacyModeColours[OscillatorPanel::UnisonModeStrip::modeCount] = {
    0xFF3CC8FFu, 0xFFFF8C00u, 0xFFE040FBu, 0xFF00E676u, 0xFFFF1744u, 0xFF536DFEu, 0xFFFFD740u};
constexpr const char* modeLabelTexts[OscillatorPanel::UnisonModeStrip::modeCount] = {
    "Classic", "Hyper", "Diffused", "Binaural", "Chaos", "Shadow", "Fifth"};
constexpr float stripTwoPi = juce::MathConstants<float>::twoPi;

// Equal within the smallest normal float, or within one epsilon of the larger magnitude.
bool stripNearlyEqual (float a, float b)
{
    const float d = std::abs (a - b);
    return d < std::numeric_limits<float>::min()
           || d <= std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (a), std::abs (b));
}

int stripClampedMode (int index)
{
    // Keeps the index valid for the label and colour arrays: -1 becomes 0 and 7 becomes 6.
    return juce::jlimit (0, OscillatorPanel::UnisonModeStrip::modeCount - 1, index);
}
} // namespace

// ---- The strip -------------------------------------------------------------------------

OscillatorPanel::UnisonModeStrip::UnisonModeStrip()
{
    for (int i = 0; i < modeCount; ++i)
        modeLabels[(size_t)i] = modeLabelTexts[i];
    applyLegacyModeColours();
}

OscillatorPanel::UnisonModeStrip::~UnisonModeStrip()
{
    // Stopped first, so no tick can reach a strip whose members are being destroyed.
    stopTimer();
}

juce::uint32 OscillatorPanel::UnisonModeStrip::nowMs() const
{
    // An installed millisecondCounter replaces JUCE's clock. Touch stamps and the bubble's age
    // test both read time here, so they stay comparable.
    return millisecondCounter ? millisecondCounter() : juce::Time::getMillisecondCounter();
}

double OscillatorPanel::UnisonModeStrip::nowHiResMs() const
{
    // A separate clock with fractions of a millisecond, which the pulse needs to measure the time
    // between ticks.
    return hiResClock ? hiResClock() : juce::Time::getMillisecondCounterHiRes();
}

void OscillatorPanel::UnisonModeStrip::applyLegacyModeColours()
{
    for (int i = 0; i < modeCount; ++i)
        modeColours[(size_t)i] = juce::Colour (legacyModeColours[i]);
}

int OscillatorPanel::UnisonModeStrip::segmentIndexAt (int x) const
{
    // The floor of one pixel avoids a division by zero before the strip has a width. On a strip
    // 210 wide a segment is 30, so x = 95 gives 3.17 and segment 3. A drag to x = -4 gives -1,
    // which is clamped to 0.
    const float segment = juce::jmax ((float)getWidth() / (float)modeCount, 1.0f);
    return stripClampedMode ((int)std::floor ((float)x / segment));
}

juce::String OscillatorPanel::UnisonModeStrip::tooltipText (int index) const
{
    return "UNISON: " + modeLabels[(size_t)stripClampedMode (index)] + "  x" + juce::String (voiceCount);
}

void OscillatorPanel::UnisonModeStrip::noteHover (int index)
{
    // An index of -1 means that no segment is under the pointer. The field is set before the
    // callback, so code run from there already reads the new hover.
    hoveredIndex = index;
    if (onHoverIndexChanged)
        onHoverIndexChanged (index);
    repaint();
}

void OscillatorPanel::UnisonModeStrip::mouseMove (const juce::MouseEvent& e)
{
    const int index = segmentIndexAt (e.x);
    // Reports only when the pointer crosses into another segment, which spares a tooltip update
    // and repaint for each pixel of movement.
    if (index != hoveredIndex)
        noteHover (index);
    OrluneKeysealPlainSlider::mouseMove (e);
}

void OscillatorPanel::UnisonModeStrip::mouseExit (const juce::MouseEvent& e)
{
    noteHover (-1);
    OrluneKeysealPlainSlider::mouseExit (e);
}

void OscillatorPanel::UnisonModeStrip::mouseDown (const juce::MouseEvent& e)
{
    // Stamped before the base call, so a value change raised inside it already counts as the
    // user's own.
    lastInteractionMs = nowMs();
    OrluneKeysealPlainSlider::mouseDown (e);
    const int index = segmentIndexAt (e.x);
    // Read after the base call. In state 0 the strip sets its own value, and the parameter
    // attachment carries it on from there.
    if (getKeysealGestureState() == 0)
    {
        setValue ((double)index, juce::sendNotificationAsync);
        return;
    }
    // In state 1 a running gesture owns the edit: its adapter gets the index first, and the slider
    // follows only if the adapter accepts it. With dontSendNotification the slider's listeners,
    // the parameter attachment among them, are not told a second time.
    if (getKeysealGestureState() == 1)
        if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (processor, this))
            if (adapter->updateDiscreteIndex (parameterId, index))
                setValue ((double)index, juce::dontSendNotification);
}

void OscillatorPanel::UnisonModeStrip::mouseDrag (const juce::MouseEvent& e)
{
    lastInteractionMs = nowMs();
    OrluneKeysealPlainSlider::mouseDrag (e);
}

void OscillatorPanel::UnisonModeStrip::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    lastInteractionMs = nowMs();
    OrluneKeysealPlainSlider::mouseWheelMove (e, wheel);
}

bool OscillatorPanel::UnisonModeStrip::keyPressed (const juce::KeyPress& key)
{
    lastInteractionMs = nowMs();
    return OrluneKeysealPlainSlider::keyPressed (key);
}

void OscillatorPanel::UnisonModeStrip::valueChanged()
{
    const float v = (float)getValue();
    // A repeat of the current target leaves a running glide alone instead of starting it again.
    if (! stripNearlyEqual (v, targetPosition))
    {
        if (glideSteps > 0)
        {
            targetPosition = v;
            glideStepsLeft = glideSteps;
            // Starts from the position now drawn, so a new choice in mid-glide bends the movement
            // without a jump. From 1 to 4 in six steps each tick adds 0.5.
            glideStep = (v - displayedPosition) / (float)glideSteps;
        }
        else
        {
            displayedPosition = targetPosition = v;
            glideStepsLeft = 0;
        }
    }
    // Started even with one voice, since the glide needs ticks; timerCallback() stops it again
    // when nothing is left to move.
    if (! isTimerRunning())
        startTimer (tickMs);
}

void OscillatorPanel::UnisonModeStrip::timerCallback()
{
    if (glideStepsLeft > 0)
    {
        --glideStepsLeft;
        // The last step takes the target itself, so rounding errors from the added steps never
        // remain in the resting position.
        displayedPosition = glideStepsLeft == 0 ? targetPosition : displayedPosition + glideStep;
        if (voiceCount <= 1)
            pulse = 0.0f;
        else
            updatePulse();
        repaint();
        return;
    }
    if (voiceCount <= 1)
    {
        pulse = 0.0f;
        stopTimer();
        return;
    }
    updatePulse();
    repaint();
}

void OscillatorPanel::UnisonModeStrip::updatePulse()
{
    const double t = nowHiResMs();
    // Seconds since the last pulse step. A clock that went back counts as no time, and a gap
    // counts as 0.1 s at most, so a timer that was stopped for a while resumes without a leap.
    const double dt = (t - lastTickMs) * 0.001;
    lastTickMs = t;
    // The pulse makes 1.2 turns a second: a tick of 16 ms adds 0.0192 of a turn, about 0.12
    // radians.
    pulsePhase += (dt < 0.0 ? 0.0f : (float)juce::jmin (dt, 0.1) * 1.2f) * stripTwoPi;
    if (pulsePhase > stripTwoPi)
        pulsePhase = std::fmod (pulsePhase, stripTwoPi);
    // Moves the sine from -1..1 to 0..1, the range the drawing code scales its alphas by.
    pulse = 0.5f + 0.5f * std::sin (pulsePhase);
}

void OscillatorPanel::UnisonModeStrip::setVoiceCount (float voices)
{
    // The parameter delivers a float, so it is rounded first and then held to 1..16, the number of
    // pips drawn.
    const int n = juce::jlimit (1, 16, (int)std::nearbyint (voices));
    if (n != voiceCount)
    {
        voiceCount = n;
        // One voice has no pulse, so only a count of two or more needs the timer here.
        if (n >= 2 && ! isTimerRunning())
            startTimer (tickMs);
        repaint();
    }
    // A running glide is left to finish; timerCallback() then stops the timer itself.
    if (voiceCount <= 1 && glideStepsLeft == 0 && isTimerRunning())
        stopTimer();
}

// ---- The panel's side ------------------------------------------------------------------

void OscillatorPanel::buildUnisonModeStrip (const juce::String& voicesId)
{
    const juce::String modeId = "OSC" + juce::String (oscillatorNumber()) + "_UNISON_MODE";
    auto& strip = unisonModeStrip;
    strip.setRange (0.0, 6.0, 1.0);
    strip.setSliderStyle (juce::Slider::LinearHorizontal);
    strip.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    strip.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    strip.setWantsKeyboardFocus (true);
    strip.setLookAndFeel (&unisonModeStripLookAndFeel);
    strip.glideSteps = 6;
    // Starts the pulse clock at the present, so the first step doesn't measure from an unset time.
    strip.lastTickMs = strip.nowHiResMs();
    addAndMakeVisible (strip);

    // Creating the attachment pushes the parameter's value into the strip at once, and that runs
    // valueChanged() with glideSteps already at 6. The three glide fields are therefore reset
    // right after it.
    unisonModeAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (valueTreeState, modeId, strip);
    // The attachment's first value is where the strip starts, not a glide.
    strip.displayedPosition = strip.targetPosition = (float)strip.getValue();
    strip.glideStepsLeft = 0;
    // Borrowed pointers, not owned by the strip. mouseDown() needs the processor and parameterId
    // to find and update a running gesture.
    strip.processor = &audioProcessor;
    strip.parameters = &valueTreeState;
    strip.parameterId = modeId;

    strip.onHoverIndexChanged = [this] (int index)
    { refreshUnisonStripTooltip (index >= 0 ? index : juce::roundToInt (unisonModeStrip.getValue())); };
    // Installed after the attachment has delivered its first value, so building the panel doesn't
    // call the bubble code.
    strip.onValueChange = [this] { showUnisonModeBubble(); };

    if (auto* voices = valueTreeState.getParameter (voicesId))
    {
        unisonVoicesWatcher = std::make_unique<juce::ParameterAttachment> (
            *voices,
            [this] (float value)
            {
                unisonModeStrip.setVoiceCount (value);
                // A change of voices while the pointer rests on the strip keeps the hovered mode's
                // name in the tooltip instead of falling back to the selected one.
                const int hovered = unisonModeStrip.hoveredIndex;
                refreshUnisonStripTooltip (hovered >= 0 ? hovered : juce::roundToInt (unisonModeStrip.getValue()));
            },
            nullptr);
        // The watcher reports later changes only, so the present value is fetched by hand.
        // getValue() is normalised to 0..1 and has to be converted to a voice count.
        strip.setVoiceCount (voices->convertFrom0to1 (voices->getValue()));
    }
    refreshUnisonStripTooltip (juce::roundToInt (strip.getValue()));
}

void OscillatorPanel::refreshUnisonStripTooltip (int index)
{
    unisonModeStrip.setTooltip (unisonModeStrip.tooltipText (index));
}

juce::Colour OscillatorPanel::bubbleTextColour (const MirewhelpAudioProcessorEditor* reachableEditor) const
{
    // Without an editor there is no theme to ask, so the label colour of the look-and-feel stands
    // in.
    const auto colour = reachableEditor != nullptr
                            ? buildMaterialsForDescriptor (themeRowFor (reachableEditor->currentThemeKey())).shell.textPrimary
                            : getLookAndFeel().findColour (juce::Label::textColourId);
    return colour.withAlpha ((juce::uint8)0xD9);
}

void OscillatorPanel::showUnisonModeBubble()
{
    showUnisonModeBubble (&editor);
}

void OscillatorPanel::showUnisonModeBubble (const MirewhelpAudioProcessorEditor* reachableEditor)
{
    auto& strip = unisonModeStrip;
    const int index = stripClampedMode (juce::roundToInt (strip.getValue()));
    // Done before the age test below, because the tooltip has to follow presets and automation
    // too.
    refreshUnisonStripTooltip (index);
    // Only a user's own change shows the bubble: presets, automation and undo arrive later
    // than 220 ms after the strip's last touch.
    if (strip.nowMs() - strip.lastInteractionMs >= 221)
        return;

    // Built on first use and then kept; 150 is its fade-out time in milliseconds.
    if (unisonModeBubble == nullptr)
        unisonModeBubble = std::make_unique<juce::BubbleMessageComponent> (150);
    auto* top = getTopLevelComponent();
    // The top-level component can differ from the last time, so the bubble is moved when its
    // parent no longer matches. A panel that is itself the top level doesn't adopt it.
    if (top != nullptr && top != this && unisonModeBubble->getParentComponent() != top)
        top->addChildComponent (*unisonModeBubble);

    const auto text = bubbleTextColour (reachableEditor);
    const juce::Font plain (OrluneFonts::typefaceName, 14.0f, juce::Font::plain);
    const juce::Font bold (OrluneFonts::typefaceName, 14.0f, juce::Font::bold);
    juce::AttributedString message;
    message.setJustification (juce::Justification::centred);
    message.setWordWrap (juce::AttributedString::byWord);
    message.append ("UNISON: ", plain, text);
    message.append (strip.modeLabels[(size_t)index], bold, strip.modeColours[(size_t)index]);
    message.append ("  x" + juce::String (strip.voiceCount), plain, text);

    unisonModeBubble->toFront (false);
    // Shown for 1200 ms or until a mouse click. The last argument stops the bubble from deleting
    // itself, which it must not do while unisonModeBubble owns it.
    unisonModeBubble->showAt (&strip, message, 1200, true, false);
    unisonModeBubble->setAlpha (1.0f);
    unisonModeBubble->setVisible (true);
}
