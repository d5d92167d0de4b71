// The envelope panel's behaviour after construction: which envelope a paged panel shows,
// DAHDSR or MSEG, which of the envelope's two shapes the editor holds, and keeping the editor
// in step with the parameters, the sound state and the voices' playhead.

#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/MsegUtils.h"
#include "processor/PluginProcessor.h"
#include "ui/envelopes/EnvelopeViewLockButton.h"
#include "ui/envelopes/GraphicalEnvelopeDisplay.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"
#include "ui/panels/ModSourceComponent.h"
#include "ui/panels/ModulatableKnob.h"

namespace
{
// Indexed by envelope, in the same order as the level arrays in tickInputs and updatePlayhead.
// Reordering only one of them would pair an envelope with another's shapes or playhead.
const char* const kMsegPropertyNames[] = {"AMP_MSEG_JSON", "FILTER_MSEG_JSON", "MOD1_MSEG_JSON", "MOD2_MSEG_JSON"};

// The limit is the length of the name table. An envelope outside it, or a negative index, has no
// stored shapes and gets no playhead.
bool hasMsegProperty (int envIndex)
{
    return juce::isPositiveAndBelow (envIndex, 4);
}

// A missing parameter reads as the fallback, so with the default a page without a mode switch
// counts as DAHDSR, and one without a play mode as played as an envelope.
float valueOf (const std::atomic<float>* value, float fallback = 0.0f)
{
    return value != nullptr ? value->load() : fallback;
}

// The AMP envelope is an MSEG only in the envelope play mode: true when it set it back. The
// play mode follows the envelope mode: part of whatever step set that.
bool coerceAmpPlaybackModeToEnvelope (juce::AudioProcessorValueTreeState& tree, int envIndex,
                                      const AdvancedEnvelopePanel::ParamSet& params)
{
    if (envIndex != 0 || params.playModeParameter == nullptr || params.modeSwitch == nullptr)
        return false;
    // Both values are compared with 0.5, so play mode 1 and 2 are both set back to the lowest
    // value. In DAHDSR mode the play mode is left alone.
    if (valueOf (params.modeSwitch) > 0.5f && valueOf (params.playMode) > 0.5f)
    {
        orlune::ui::SoundEdit (tree, "Envelope Play Mode", orlune::ui::SoundEdit::Part{})
            .setNormalised (params.playModeParameter, 0.0f);
        // updateControlStatesMseg ends its tick on true, since the play mode it was handed is then
        // out of date.
        return true;
    }
    return false;
}

// Item ids start at 1, so play mode n is item n + 1; setPage relies on that. The list is emptied
// without a notification, so refilling it does not count as a choice by the user.
void repopulatePlaybackModeSelector (juce::ComboBox& combo, int envIndex, AdvancedEnvelopePanel::DisplayMode mode)
{
    combo.clear (juce::dontSendNotification);
    if (envIndex == 0)
        combo.addItem ("Env", 1);
    else if (mode == AdvancedEnvelopePanel::Compact)
        combo.addItemList ({"Env", "Retrig", "Sync"}, 1);
    else
        combo.addItemList ({"Env", "LFO Retrig", "LFO Sync"}, 1);
}

void setVisibleIfChanged (juce::Component* component, bool visible)
{
    if (component != nullptr && component->isVisible() != visible)
        component->setVisible (visible);
}

void setEnabledIfChanged (juce::Component* component, bool enabled)
{
    // isEnabled also asks the parents, so under a disabled parent a request to enable is passed on
    // each time.
    if (component != nullptr && component->isEnabled() != enabled)
        component->setEnabled (enabled);
}

void setAlphaIfChanged (juce::Component& component, float alpha)
{
    // Alpha is kept as a byte, so compare what would be stored.
    if (juce::roundToInt (component.getAlpha() * 255.0f) != juce::roundToInt (alpha * 255.0f))
        component.setAlpha (alpha);
}

// Without a colour the button's own setting is removed and it falls back to the look and feel's.
void setModeButtonColour (juce::ToggleButton& button, std::optional<juce::Colour> colour)
{
    for (const auto id : {juce::ToggleButton::textColourId, juce::ToggleButton::tickColourId})
    {
        if (colour.has_value())
            button.setColour (id, *colour);
        else
            button.removeColour (id);
    }
}
} // namespace

// ---- Pages ------------------------------------------------------------------------------------

void AdvancedEnvelopePanel::saveViewport()
{
    if (display == nullptr)
        return;
    // The view is filed under the envelope still active, so this has to run before activeEnvIndex
    // changes.
    auto& view = envViewStates[activeEnvIndex];
    // Zoom 1 stands for 0.01 s per pixel, so 0.005 s per pixel is saved as 2. A scale that is not
    // positive is saved as 1 instead of being divided by.
    view.zoom = display->secondsPerPixel > 0.0 ? (float)(0.01 / display->secondsPerPixel) : 1.0f;
    // The left edge is the centre less half the width: centred on 2 s at 0.005 s per pixel, a 400
    // px display starts at 1 s.
    view.viewStartTime =
        (float)(display->viewCentreTime - display->secondsPerPixel * (double)juce::jmax (display->getWidth(), 1) * 0.5);
    view.viewportUserSet = display->viewportUserSet;
    view.viewLocked = display->viewLocked;
}

// Moves the whole panel to one envelope: its view, knobs, shape, attachments, click handlers and
// mode. The order matters, since the later steps read activeEnvIndex and the current knobs set by
// the first ones.
void AdvancedEnvelopePanel::setPage (bool secondPage)
{
    saveViewport();
    showingSecondPage = secondPage;
    wakeTicks();
    activeEnvIndex = secondPage ? envIndexB : envIndexA;
    // An unpaired panel stays on its first set of knobs even if asked for the second page.
    pointKnobsAt (secondPage && isPaired ? controlsB : controlsA);
    // The knobs of both pages are hidden here; setMode further down shows those of the new page
    // that suit its mode.
    setAllEnvelopeControlsVisible (false);
    if (modSourceChip != nullptr)
        modSourceChip->setModSourceId (activeEnvIndex + 5);

    const auto& params = activeParams();
    // Taking over the new page's play mode keeps the next tick from seeing the difference between
    // two envelopes as a switch, which would file the shape under the wrong half.
    if (const auto* playMode = params.playMode)
        lastPlayModeValue = playMode->load();

    if (displayMode == Compact && isPaired)
    {
        const auto& title = secondPage ? titleB : titleA;
        pageTitleLabel.setText (title, juce::dontSendNotification);
        // The toggle shows the title's last character, so a title ending in 2 gives "2"; a title
        // of one character or none is used whole.
        const auto toggleText = title.length() < 2 ? title : title.substring (title.length() - 1);
        if (pageToggle.getButtonText() != toggleText)
            pageToggle.setButtonText (toggleText);
    }

    // The state's shape comes first, and the processor's is used only if the state has none the
    // editor could load.
    if (display != nullptr && !loadFromStateProperty())
        loadFromProcessorShape();

    // bindPage appends to these lists. Without clearing them, the shared controls would stay tied
    // to the previous page's parameters as well.
    pageSliderAttachments.clear();
    pageButtonAttachments.clear();
    pageComboAttachments.clear();

    coerceAmpPlaybackModeToEnvelope (processor.getValueTreeState(), activeEnvIndex, params);
    repopulatePlaybackModeSelector (*playModeCombo, activeEnvIndex, displayMode);
    if (const auto* playMode = params.playMode; playMode != nullptr && playModeCombo->getNumItems() > 0)
    {
        // The value is rounded and kept within the list: 1 selects id 2, anything negative id 1,
        // and the AMP envelope's one-item list allows only id 1.
        const int n = (int)std::nearbyint (playMode->load());
        const int id = n < 0 ? 1 : juce::jmin (n + 1, playModeCombo->getNumItems());
        if (playModeCombo->getSelectedId() != id)
            playModeCombo->setSelectedId (id, juce::dontSendNotification);
    }
    const bool choosable = activeEnvIndex != 0;
    playModeCombo->setEnabled (choosable);
    playModeCombo->setInterceptsMouseClicks (choosable, choosable);

    // The combo attachments select an item as they are created, so the list has to be filled
    // before this.
    if (displayMode == Compact)
        bindPage();

    // The handlers are replaced on each page change and hold the id by value, so a click writes to
    // the page shown. They only write the parameter; followInputs sees the new value and calls
    // setMode. If routeModeClickToKeySeal takes the click, nothing is written.
    const auto modeSwitchId = params.modeSwitchId;
    dahdsrModeButton.onClick = [this, modeSwitchId]
    {
        if (routeModeClickToKeySeal (dahdsrModeButton, modeSwitchId, 0))
            return;
        orlune::ui::writeNormalised (apvts, "Envelope Mode", apvts.getParameter (modeSwitchId), 0.0f);
    };
    msegModeButton.onClick = [this, modeSwitchId]
    {
        if (routeModeClickToKeySeal (msegModeButton, modeSwitchId, 1))
            return;
        orlune::ui::writeNormalised (apvts, "Envelope Mode", apvts.getParameter (modeSwitchId), 1.0f);
    };

    const bool mseg = valueOf (params.modeSwitch) > 0.5f;
    setMode (mseg);
    // This follows setMode, whose time scale and release tail calls act on the display's view too
    // and would otherwise come after the restored one.
    restoreViewportForActiveEnvelope (mseg);
    resized();
}

// Ties the shared controls to the active page's parameters. It expects setPage to have dropped the
// old attachments and filled the combos.
void AdvancedEnvelopePanel::bindPage()
{
    const auto& params = activeParams();
    const auto bindPagedKnob = [this] (juce::Slider* slider, juce::Label& label, const juce::String& id)
    {
        if (slider == nullptr)
            return;
        // The style, text box, justification and font are each compared first, so a page change
        // sets only what differs.
        if (slider->getSliderStyle() != juce::Slider::RotaryHorizontalVerticalDrag)
            slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        if (slider->getTextBoxPosition() != juce::Slider::NoTextBox || slider->isTextBoxEditable()
            || slider->getTextBoxWidth() != 0 || slider->getTextBoxHeight() != 0)
            slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        if (label.getJustificationType() != juce::Justification::centred)
            label.setJustificationType (juce::Justification::centred);
        if (label.getFont().getHeight() != 12.0f || label.getFont().isBold())
            label.setFont (juce::Font (12.0f, juce::Font::plain));
        if (auto* knob = dynamic_cast<ModulatableKnob*> (slider))
            knob->setReadoutTarget (id, {});
        // An id that names no parameter leaves the knob in place but unbound.
        if (apvts.getParameter (id) != nullptr)
            pageSliderAttachments.push_back (
                std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, id, *slider));
    };
    const auto dahdsrId = [&params] (int i) { return i < params.dahdsrIds.size() ? params.dahdsrIds[i] : juce::String(); };

    // The ids are matched to the columns by position, so dahdsrIds has to follow the order of
    // dahdsrColumnControls, which the layout uses as well.
    const auto columns = dahdsrColumnControls();
    for (int i = 0; i < 7; ++i)
        bindPagedKnob (columns[(size_t)i].knob, *columns[(size_t)i].caption, dahdsrId (i));
    bindPagedKnob (msegTimeKnob, msegTimeLabel, params.timeScaleId);
    bindPagedKnob (msegReleaseKnob, msegReleaseLabel, params.releaseTimeId);

    if (apvts.getParameter (params.loopEnableId) != nullptr)
        pageButtonAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, params.loopEnableId, *loopToggle));
    for (auto [combo, id] : {std::pair<juce::ComboBox*, juce::String>{playModeCombo.get(), params.playModeId},
                             std::pair<juce::ComboBox*, juce::String>{rateSyncCombo.get(), params.rateSyncId}})
        if (apvts.getParameter (id) != nullptr)
            pageComboAttachments.push_back (
                std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, id, *combo));

    // The bridge is cancelled while it still holds the previous page's parameter id, and only then
    // pointed at the new one.
    loopToggle->bridge.cancel();
    loopToggle->bridge.processor = &processor;
    loopToggle->bridge.parameters = &apvts;
    loopToggle->bridge.parameterId = params.loopEnableId;
    loopToggle->keysealEnabled = true;
    rateSyncCombo->bridge.cancel();
    // The combo holds the parameter id itself and again in its bridge; both have to change
    // together, or they would refer to different pages.
    rateSyncCombo->parameters = &apvts;
    rateSyncCombo->parameterId = params.rateSyncId;
    rateSyncCombo->bridge.processor = &processor;
    rateSyncCombo->bridge.parameters = &apvts;
    rateSyncCombo->bridge.parameterId = params.rateSyncId;
}

// Only an MSEG takes the saved view back into the display. For DAHDSR just the lock button is
// brought up to date.
void AdvancedEnvelopePanel::restoreViewportForActiveEnvelope (bool msegMode)
{
    if (display == nullptr)
        return;
    const auto saved = envViewStates.find (activeEnvIndex);
    const bool hasSaved = saved != envViewStates.end();
    if (msegMode)
    {
        if (hasSaved)
        {
            display->restoreViewport (saved->second.viewStartTime, saved->second.zoom, saved->second.viewportUserSet);
            display->viewLocked = saved->second.viewLocked;
            // The path is generated anew after the view changes and before the repaint.
            display->envelopePath = display->generateMsegPath();
            display->repaint();
        }
        else
        {
            display->setViewLock (true);
        }
    }
    if (viewLockButton != nullptr)
    {
        // An envelope with no saved view counts as locked, in line with the lock switched on above
        // for an MSEG.
        const bool locked = hasSaved ? saved->second.viewLocked : true;
        viewLockButton->setToggleState (locked, juce::dontSendNotification);
        setViewLockShown (locked);
    }
}

// ---- Shapes from the state ----------------------------------------------------------------------

bool AdvancedEnvelopePanel::loadFromStateProperty()
{
    // True means the editor has taken a shape from the state. On false setPage turns to the
    // processor's shape, even though the halves cached here may already be filled.
    const int index = activeEnvIndex;
    if (!hasMsegProperty (index))
        return false;
    const juce::Identifier property (kMsegPropertyNames[index]);
    if (!apvts.state.hasProperty (property))
    {
        // With no property there is no text the panel agrees with, so text that turns up later
        // counts as new.
        lastSyncedMsegJson = {};
        return false;
    }

    const auto value = apvts.state.getProperty (property).toString();
    // The text is noted even if its shape then fails to load, so reloadFromState will not try the
    // same text again.
    lastSyncedMsegJson = value;
    auto& state = envShapeStates[index];
    state.envShape = ORLUNE::MsegUtils::extract (value, false);
    state.lfoShape = ORLUNE::MsegUtils::extract (value, true);
    state.envShapeKnown = state.envShape.isNotEmpty();
    // A single shape (an older state) is the envelope's; it has no LFO shape yet.
    if (state.lfoShape == state.envShape)
    {
        state.lfoShape = {};
        state.lfoShapeKnown = false;
    }
    else
    {
        state.lfoShapeKnown = state.lfoShape.isNotEmpty();
    }

    // A single-shape state in an LFO play mode ends up here with an empty LFO half, so nothing is
    // loaded and the result is false.
    const auto& chosen = valueOf (activeParams().playMode) > 0.5f ? state.lfoShape : state.envShape;
    return chosen.isNotEmpty() && display->loadFromJsonString (chosen);
}

void AdvancedEnvelopePanel::loadFromProcessorShape()
{
    // The display must exist, which setPage checks. An empty point list leaves the editor as it
    // is.
    if (!hasMsegProperty (activeEnvIndex))
        return;
    const auto shape = processor.envelopeShapes().getMsegShape (activeEnvIndex);
    if (!shape.points.empty())
        display->setMsegData (shape.points, shape.codes);
}

void AdvancedEnvelopePanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &processor || display == nullptr)
        return;
    // The timer may be asleep when the processor announces a change, so the ticks are woken before
    // the shapes are compared.
    wakeTicks();
    reloadFromState();
}

// Brings the editor and the cached halves in line with the state after an outside change. Text the
// panel already knows is ignored, a loadable shape replaces both halves, and otherwise the
// processor's shape fills the half in use.
void AdvancedEnvelopePanel::reloadFromState()
{
    const int index = activeEnvIndex;
    if (!hasMsegProperty (index))
        return;
    const juce::Identifier property (kMsegPropertyNames[index]);
    const auto& params = activeParams();

    if (apvts.state.hasProperty (property))
    {
        const auto value = apvts.state.getProperty (property).toString();
        bool echo = false;
        // The marker for the panel's own write serves once and is cleared whether or not it
        // matches, so a later restore of the same text is not taken for an echo through it.
        if (lastWrittenEnvIndex == index)
        {
            echo = value == lastWrittenMsegJson;
            lastWrittenEnvIndex = -1;
            lastWrittenMsegJson = {};
        }
        // The echo of the panel's own edit keeps the editor and its local undo as they are.
        // The processor also announces changes that leave the shapes alone (a play-mode
        // switch, the panel's own swap): the timer deals with play-mode changes then.
        if (echo || value == lastSyncedMsegJson)
            return;

        // The play mode is recorded along with the shape. The parameter may still hold its old
        // value at this point, so playModeValueFresh lets swapShapeForPlayMode accept one switch
        // that arrives just after without swapping shapes.
        const float q = valueOf (params.playMode);
        lastPlayModeValue = q;
        playModeValueFresh = true;
        const bool wantLfo = q >= 0.5f;

        // Someone else's change (a restore, undo or redo) replaces both halves; a single shape
        // (an older state) is the envelope's and brings no LFO shape.
        const auto envelope = ORLUNE::MsegUtils::extract (value, false);
        const auto lfoShape = ORLUNE::MsegUtils::extract (value, true);
        const bool single = envelope == lfoShape;
        const auto& shape = wantLfo ? lfoShape : envelope;
        if (shape.isNotEmpty() && display->loadFromJsonString (shape))
        {
            lastSyncedMsegJson = value;
            auto& state = envShapeStates[index];
            state.envShape = envelope;
            state.envShapeKnown = envelope.isNotEmpty();
            // In an LFO play mode a single shape is the one now in the editor, so it is kept as
            // the LFO half too. In the envelope mode that half stays unknown, and the first switch
            // to LFO starts from defaultLfoShape.
            state.lfoShape = single && !wantLfo ? juce::String() : lfoShape;
            state.lfoShapeKnown = state.lfoShape.isNotEmpty();
            // The local undo steps belong to the shape just replaced; applying one would bring the
            // previous sound's points back.
            display->clearLocalUndoHistory();
            return;
        }
        // Text that could not be loaded is still noted, so the next change message with the same
        // text returns early.
        lastSyncedMsegJson = value;
    }
    else
    {
        lastSyncedMsegJson = {};
    }

    // No usable shape in the state: the processor's.
    const auto shape = processor.envelopeShapes().getMsegShape (index);
    display->setMsegData (shape.points, shape.codes);
    display->clearLocalUndoHistory();
    // The cache holds shapes as text, so the processor's points are read back from the editor in
    // that form. The other half is emptied, since it belonged to the previous sound.
    const auto j = display->pointsToJson();
    const float q = valueOf (params.playMode);
    auto& state = envShapeStates[index];
    if (q >= 0.5f)
    {
        state.lfoShape = j;
        state.lfoShapeKnown = true;
        state.envShape = {};
        state.envShapeKnown = false;
    }
    else
    {
        state.envShape = j;
        state.envShapeKnown = true;
        state.lfoShape = {};
        state.lfoShapeKnown = false;
    }
    lastPlayModeValue = q;
    playModeValueFresh = true;
}

// Runs on the MSEG ticks and acts only when the play mode crosses between envelope and LFO. It
// files the editor's shape under the half being left, loads the other half, and writes both back
// to the state.
void AdvancedEnvelopePanel::swapShapeForPlayMode (bool lfo, float playMode)
{
    // Only the side of 0.5 matters: going from play mode 1 to 2 stays LFO, so the value is noted
    // and the shape stays.
    const bool wasLfo = lastPlayModeValue > 0.5f;
    if (lfo == wasLfo || display == nullptr)
    {
        // A tick that sees no change ends the reload's claim on the next one.
        playModeValueFresh = false;
        lastPlayModeValue = playMode;
        return;
    }
    // The reload has already put in the shape that goes with this switch. Swapping now would file
    // it under the wrong half.
    if (playModeValueFresh)
    {
        playModeValueFresh = false;
        lastPlayModeValue = playMode;
        return;
    }

    const int index = activeEnvIndex;
    if (hasMsegProperty (index))
    {
        // A restore, undo or redo whose change message has not arrived yet: take its shape
        // instead of writing the shapes cached from the previous sound over it.
        const juce::Identifier property (kMsegPropertyNames[index]);
        if (apvts.state.getProperty (property).toString() != lastSyncedMsegJson)
        {
            // The reload picks the half by the current play mode itself, so no swap is needed
            // after it.
            reloadFromState();
            lastPlayModeValue = playMode;
            return;
        }
    }

    auto& state = envShapeStates[index];
    // The editor's points are the latest version of the half being left, newer than the cache, so
    // they are taken before anything else is loaded.
    const auto j = display->pointsToJson();
    if (wasLfo)
    {
        state.lfoShape = j;
        state.lfoShapeKnown = true;
    }
    else
    {
        state.envShape = j;
        state.envShapeKnown = true;
    }

    if (lfo)
    {
        // The first time an envelope turns LFO it starts from the default shape instead of a copy
        // of the envelope.
        if (!state.lfoShapeKnown)
        {
            state.lfoShape = defaultLfoShape;
            state.lfoShapeKnown = true;
        }
    }
    else if (!state.envShapeKnown)
    {
        // Getting here means LFO was just left and its half stored above, so an envelope without a
        // shape of its own starts as a copy of the one on screen.
        state.envShape = state.lfoShapeKnown ? state.lfoShape : j;
        state.envShapeKnown = true;
    }

    const auto& result = lfo ? state.lfoShape : state.envShape;
    if (result.isNotEmpty())
        display->loadFromJsonString (result);

    if (hasMsegProperty (index))
    {
        const auto packed = ORLUNE::MsegUtils::pack (state.envShape, state.lfoShape);
        // The text is noted before it is written, so a reload set off by the write finds it known
        // and returns. The null undo manager keeps the swap from becoming an undo step of its own.
        lastSyncedMsegJson = packed;
        apvts.state.setProperty (juce::Identifier (kMsegPropertyNames[index]), packed, nullptr);
    }
    lastPlayModeValue = playMode;
}

// ---- Modes ----------------------------------------------------------------------------------

void AdvancedEnvelopePanel::setSyncMode (int mode)
{
    if (display == nullptr || display->syncMode == mode)
        return;
    display->syncMode = mode;
    // The step grid goes with the tempo-synced mode, so leaving that mode switches it off and
    // forgets its step count.
    if (mode == 0)
    {
        display->stepGridEnabled = false;
        display->stepGridSteps = 0;
    }
    display->repaint();
}

// Expects a display. The span is a plain field, so a view call has to follow for the picture to
// take it in: a locked view goes through setViewLock again, a free one through resized. A view the
// user has set is not marked for a refit.
void AdvancedEnvelopePanel::setReleaseTail (float seconds)
{
    display->releaseTailSpan = seconds;
    if (!display->viewportUserSet)
        display->releaseTailPending = true;
    if (display->viewLocked)
        display->setViewLock (true);
    else
        display->resized();
}

void AdvancedEnvelopePanel::applySpan (float scale)
{
    // What setMsegTimeScale would make of the scale: only a change is applied, so a steady
    // tick repaints nothing.
    const float span = juce::jlimit (0.05f, 30.0f, juce::jmax (0.05f, scale) * display->timeExtent);
    // With an extent of 4 s a scale of 2 gives 8 s, and a scale of 0 is raised to 0.05 and gives
    // 0.2 s. The exact comparison holds only while this formula matches the one in
    // setMsegTimeScale.
    if (display->visibleSpan != span)
        display->setMsegTimeScale (scale);
}

void AdvancedEnvelopePanel::applyTail (float seconds)
{
    // setReleaseTail redoes the view on each call, so a tick only goes there when the value has
    // changed.
    if (display->releaseTailSpan != seconds)
        setReleaseTail (seconds);
}

// Switches the panel to a mode it is given; it does not write the mode parameter. Both setPage and
// the tick come through here, the tick after a click, automation or a restore has changed the
// parameter.
void AdvancedEnvelopePanel::setMode (bool msegMode)
{
    msegModeActive = msegMode;
    // The next tick clears this and stops after the control states, which also keeps the timer
    // from going to sleep right after a switch.
    modeChangePending = true;
    wakeTicks();
    if (display != nullptr)
    {
        const auto& params = activeParams();
        if (msegMode)
        {
            // The play mode is set back before it is read below, so the AMP envelope is not set up
            // as an LFO.
            coerceAmpPlaybackModeToEnvelope (processor.getValueTreeState(), activeEnvIndex, params);
            display->setInteractivity (true);
            const auto* playMode = params.playMode;
            const bool lfo = playMode != nullptr && playMode->load() >= 0.5f;
            display->tempoSyncEnabled = lfo;
            display->hostBpm = processor.getHostTempo();
            // An LFO cycle has no release and its length comes from the rate, so the span is fixed
            // at scale 1 with no tail. followInputs applies the same values, so the next ticks
            // have nothing to change.
            if (lfo)
            {
                setSyncMode (1);
                setReleaseTail (0.0f);
                display->setMsegTimeScale (1.0f);
            }
            else
            {
                setSyncMode (0);
                if (const auto* scale = params.timeScale)
                    display->setMsegTimeScale (scale->load());
                if (const auto* release = params.releaseTime)
                    setReleaseTail (juce::jmax (release->load(), 0.0f));
            }
        }
        else
        {
            display->setInteractivity (false);
            setSyncMode (0);
            updateDahdsrDisplay();
        }
    }
    applyModeVisibility();
}

void AdvancedEnvelopePanel::applyModeVisibility()
{
    const bool m = msegModeActive;
    // The knobs of both pages are hidden first; the lists below then show only those the panel
    // currently points at.
    setAllEnvelopeControlsVisible (false);
    msegControls.setVisible (m);
    dahdsrControls.setVisible (!m);

    for (auto* knob : {delayKnob, attackKnob, holdKnob, decayKnob, sustainKnob, releaseKnob, curveKnob})
        setVisibleIfChanged (knob, !m);
    for (auto& label : dahdsrLabels)
        label.setVisible (!m);
    curveLabel.setVisible (!m);

    for (juce::Component* control : {static_cast<juce::Component*> (msegTimeKnob),
                                     static_cast<juce::Component*> (msegReleaseKnob),
                                     static_cast<juce::Component*> (playModeCombo.get()),
                                     static_cast<juce::Component*> (rateSyncCombo.get())})
        setVisibleIfChanged (control, m);
    msegTimeLabel.setVisible (m);
    msegReleaseLabel.setVisible (m);

    // Which of these two belongs on screen depends on the play mode, so both start hidden. The
    // next MSEG tick shows the right one and lays the row out again.
    setVisibleIfChanged (loopToggle.get(), false);
    setVisibleIfChanged (stepsCombo.get(), false);
    stepsLabel.setVisible (false);

    // No theme marks its shell palette as set by hand, so the inactive button is always grey.
    const auto inactive = juce::Colours::grey;
    auto& active = m ? msegModeButton : dahdsrModeButton;
    auto& other = m ? dahdsrModeButton : msegModeButton;
    setModeButtonColour (msegModeButton, m ? std::nullopt : std::optional<juce::Colour> (inactive));
    setModeButtonColour (dahdsrModeButton, m ? std::optional<juce::Colour> (inactive)
                                             : std::optional<juce::Colour> (juce::Colour (0xff00c2ffu)));
    // Both toggles are set without a notification, so showing the mode does not act as a click on
    // it.
    active.setToggleState (true, juce::dontSendNotification);
    other.setToggleState (false, juce::dontSendNotification);

    if (display != nullptr)
        display->repaint();
}

// Copies the seven parameter values into the display and rebuilds its picture. It runs on each
// DAHDSR tick while the panel shows, so it returns early when nothing differs.
void AdvancedEnvelopePanel::updateDahdsrDisplay()
{
    if (display == nullptr)
        return;
    const auto& values = activeParams().dahdsr;
    float v[7];
    for (size_t i = 0; i < values.size(); ++i)
        v[i] = valueOf (values[i]);
    // The span adds up the five times and leaves out v[4], the sustain level, and v[6], the curve.
    // Times of 0, 0.01, 0, 0.3 and 0.5 give 0.81 s; the floor of 0.1 s keeps the span from
    // reaching zero when they are all very short.
    const float span = juce::jmax (v[0] + v[1] + v[2] + v[3] + v[5], 0.1f);

    auto& d = *display;
    // Equal values are not enough: after an MSEG the display may still be interactive or show a
    // step grid, and then the picture has to be rebuilt.
    const bool pictureShown = d.msegMode == 0 && !d.interactive && d.syncMode == 0 && !d.stepGridEnabled;
    if (pictureShown && d.dahdsrDelay == v[0] && d.dahdsrAttack == v[1] && d.dahdsrHold == v[2]
        && d.dahdsrDecay == v[3] && d.dahdsrSustain == v[4] && d.dahdsrRelease == v[5] && d.dahdsrCurve == v[6]
        && d.dahdsrSpan == span)
        return; // the picture already shows these values

    if (d.msegMode != 0 || d.interactive)
        d.setInteractivity (false); // keeps the step grid aside and resets every gesture
    d.dahdsrDelay = v[0];
    d.dahdsrAttack = v[1];
    d.dahdsrHold = v[2];
    d.dahdsrDecay = v[3];
    d.dahdsrSustain = v[4];
    d.dahdsrRelease = v[5];
    d.dahdsrCurve = v[6];
    d.dahdsrSpan = span;
    d.msegMode = 0;
    d.interactive = false;
    d.syncMode = 0;
    d.stepGridEnabled = false;
    d.stepGridSteps = 0;
    // The path is generated from the fields just set, so this has to come after them.
    d.envelopePath = d.generateDahdsrPath();
    d.repaint();
}

void AdvancedEnvelopePanel::setAllEnvelopeControlsVisible (bool visible)
{
    forEachEnvelopeControl ([visible] (ModulatableKnob& knob) { setVisibleIfChanged (&knob, visible); });
}

void AdvancedEnvelopePanel::forEachEnvelopeControl (const std::function<void (ModulatableKnob&)>& visitor)
{
    for (auto* set : {&controlsA, &controlsB})
    {
        // An unpaired panel has only the first set in use. Knobs that were not created are
        // skipped, so a visitor gets a reference that is never null.
        if (set == &controlsB && !isPaired)
            break;
        for (auto* knob : {set->delay.get(), set->attack.get(), set->hold.get(), set->decay.get(), set->sustain.get(),
                           set->release.get(), set->curve.get(), set->msegTime.get(), set->msegRelease.get()})
            if (knob != nullptr)
                visitor (*knob);
    }
}

// ---- Timer --------------------------------------------------------------------------------------

bool AdvancedEnvelopePanel::updateControlStatesMseg (float playMode)
{
    const auto& params = activeParams();
    if (coerceAmpPlaybackModeToEnvelope (processor.getValueTreeState(), activeEnvIndex, params))
        return true;

    const bool choosable = activeEnvIndex != 0;
    setEnabledIfChanged (playModeCombo.get(), choosable);
    if (playModeCombo != nullptr)
    {
        bool self = false, children = false;
        playModeCombo->getInterceptsMouseClicks (self, children);
        if (self != choosable || children != choosable)
            playModeCombo->setInterceptsMouseClicks (choosable, choosable);
    }

    // Without a play mode parameter there is no telling envelope from LFO, so the controls stay as
    // they are.
    if (params.playMode == nullptr)
        return false;

    const bool lfo = playMode > 0.5f;
    display->tempoSyncEnabled = lfo;
    display->hostBpm = processor.getHostTempo();
    setSyncMode (lfo ? 1 : 0);

    // The time scale applies to an envelope and the tempo rate to an LFO, so one of the two
    // controls is always disabled.
    setEnabledIfChanged (msegTimeKnob, !lfo);
    setEnabledIfChanged (rateSyncCombo.get(), lfo);

    // Changes are noted before they are made, since afterwards the old visibility is gone.
    bool visibilityChanged = false;
    if (stepsCombo != nullptr)
    {
        visibilityChanged |= stepsCombo->isVisible() != lfo;
        setVisibleIfChanged (stepsCombo.get(), lfo);
        setEnabledIfChanged (stepsCombo.get(), lfo);
    }
    setVisibleIfChanged (&stepsLabel, stepsCombo != nullptr && lfo);
    if (loopToggle != nullptr)
    {
        // The loop toggle should show when lfo is false, so its visibility being equal to lfo
        // means it is about to change.
        visibilityChanged |= loopToggle->isVisible() == lfo;
        setVisibleIfChanged (loopToggle.get(), !lfo);
        setEnabledIfChanged (loopToggle.get(), !lfo);
    }
    // The full layout reserves room only for visible items, so a change here needs a new one. A
    // steady tick skips it.
    if (visibilityChanged)
        resized();

    if (displayMode == Full)
    {
        setEnabledIfChanged (&shapesToggle, lfo);
        setAlphaIfChanged (shapesToggle, lfo ? 1.0f : dimmedAlpha);
    }

    if (viewLockButton != nullptr)
    {
        // An LFO always shows its whole cycle, so the lock is switched on and its button disabled.
        // The flag keeps the panel's own change of the button from being handled as the user's.
        if (lfo)
        {
            suppressViewLockCallback = true;
            viewLockButton->setToggleState (true, juce::dontSendNotification);
            setViewLockShown (true);
            suppressViewLockCallback = false;
            setEnabledIfChanged (viewLockButton.get(), false);
            if (!display->viewLocked)
                display->setViewLock (true);
        }
        else
        {
            // Going back to an envelope frees the button but leaves the lock on until something
            // else releases it.
            setEnabledIfChanged (viewLockButton.get(), true);
        }
    }

    swapShapeForPlayMode (lfo, playMode);
    setAlphaIfChanged (lfoLabel, lfo ? 1.0f : dimmedAlpha);
    return false;
}

// Puts the MSEG-only controls out of use on each DAHDSR tick; each setter skips what is already
// so.
void AdvancedEnvelopePanel::updateControlStatesDahdsr()
{
    setEnabledIfChanged (msegTimeKnob, false);
    setEnabledIfChanged (rateSyncCombo.get(), false);
    setVisibleIfChanged (stepsCombo.get(), false);
    setEnabledIfChanged (stepsCombo.get(), false);
    setVisibleIfChanged (&stepsLabel, false);
    setVisibleIfChanged (loopToggle.get(), false);
    setEnabledIfChanged (loopToggle.get(), false);
    if (displayMode == Full)
    {
        setEnabledIfChanged (&shapesToggle, false);
        setAlphaIfChanged (shapesToggle, dimmedAlpha);
    }
    // An MSEG that ran as an LFO held the view lock on; the classic envelope frees it again.
    setEnabledIfChanged (viewLockButton.get(), true);
    setSyncMode (0);
    setAlphaIfChanged (lfoLabel, dimmedAlpha);
}

void AdvancedEnvelopePanel::clearPlayhead()
{
    auto& d = *display;
    if (!d.playheadVisible && d.playheadLevel == 0.0f && d.playheadTime == 0.0 && d.playheadAlpha == 0.0f)
        return;
    // The column is worked out from the playhead's time and level, so it has to be taken before
    // they are reset, or the old mark would stay on screen.
    const auto column = playheadColumn();
    d.playheadVisible = false;
    d.playheadLevel = 0.0f;
    d.playheadTime = 0.0;
    d.playheadAlpha = 0.0f;
    d.repaint (column);
}

juce::Rectangle<int> AdvancedEnvelopePanel::playheadColumn() const
{
    // The playhead's line and dot lie within 7 px of its x.
    const auto& d = *display;
    const auto at = d.mapPointToXY (d.playheadTime, d.playheadLevel);
    // One pixel beyond the reach of the drawing covers the rounding: at x = 100.4 the strip runs
    // from 92 to 108 over the full height.
    return {juce::roundToInt (at.x) - 8, 0, 16, d.getHeight()};
}

void AdvancedEnvelopePanel::updatePlayhead()
{
    auto& d = *display;
    const int index = activeEnvIndex;
    float level = 0.0f;
    double time = 0.0;
    const bool known = hasMsegProperty (index);
    if (known)
    {
        const auto levels = processor.getGlobalModulation().getDisplayEnvelopes (1);
        const float values[] = {levels.amp, levels.filter, levels.mod1, levels.mod2};
        level = values[index];
        time = processor.getGlobalModulation().getEnvelopeElapsedSeconds (index);
    }

    // The old and the new column are both repainted, the first to wipe the mark and the second to
    // draw it, so the rest of the display is left alone.
    const auto before = playheadColumn();
    if (known && level > 0.05f)
    {
        // A playhead that has not moved since the last tick causes no repaint.
        if (d.playheadVisible && d.playheadTime == time && d.playheadLevel == level && d.playheadAlpha == 1.0f)
            return;
        d.playheadTime = time;
        d.playheadLevel = level;
        d.playheadVisible = true;
        d.playheadAlpha = 1.0f;
    }
    else
    {
        if (!d.playheadVisible && !(d.playheadAlpha > 0.0f))
            return;
        // The mark fades where it last stood, since time and level keep their values: from 1 it
        // loses 0.12 a tick and is gone on the ninth.
        d.playheadAlpha = juce::jmax (d.playheadAlpha - 0.12f, 0.0f);
        if (d.playheadAlpha <= 0.0f)
            d.playheadVisible = false;
    }
    d.repaint (before);
    d.repaint (playheadColumn());
}

// A snapshot of what a tick depends on; two equal ones mean another tick would find nothing new. A
// new input read by followInputs has to be added here as well, or the panel will sleep through its
// changes.
AdvancedEnvelopePanel::TickInputs AdvancedEnvelopePanel::tickInputs() const
{
    TickInputs in;
    const auto& params = activeParams();
    size_t i = 0;
    for (const auto* value : params.dahdsr)
        in.values[i++] = valueOf (value);
    for (const auto* value : {params.modeSwitch, params.playMode, params.timeScale, params.releaseTime})
        in.values[i++] = valueOf (value);
    in.tempo = processor.getHostTempo();
    in.secondPage = showingSecondPage;
    in.msegMode = msegModeActive;
    // The playhead follows the voices only on an MSEG played as an envelope, and only on screen.
    if (msegModeActive && valueOf (params.playMode) <= 0.5f && hasMsegProperty (activeEnvIndex)
        && OrluneUI::isShowingOnScreen (*this))
    {
        // In the other cases level and elapsed keep their defaults, so voices moving behind a
        // hidden panel, a DAHDSR or an LFO do not wake it.
        const auto levels = processor.getGlobalModulation().getDisplayEnvelopes (1);
        const float values[] = {levels.amp, levels.filter, levels.mod1, levels.mod2};
        in.level = values[activeEnvIndex];
        in.elapsed = processor.getGlobalModulation().getEnvelopeElapsedSeconds (activeEnvIndex);
    }
    return in;
}

bool AdvancedEnvelopePanel::workArrived()
{
    if (display == nullptr)
        return false;
    // Work is due if the panel has not settled, if an input has moved since it did, or if it
    // settled while hidden and is now on screen with pictures still to draw.
    return !settledInputs || *settledInputs != tickInputs() || (picturesBehind && OrluneUI::isShowingOnScreen (*this));
}

void AdvancedEnvelopePanel::stoppedShowing()
{
    // Forgetting the settled inputs makes workArrived true on the next query, so the panel ticks
    // at least once more.
    settledInputs.reset();
    stopTimer();
}

void AdvancedEnvelopePanel::timerCallback()
{
    if (display == nullptr)
        return;
    // The inputs are read before the tick does anything, so that what the tick itself writes shows
    // up as a difference afterwards.
    const auto before = tickInputs();
    const bool showing = OrluneUI::isShowingOnScreen (*this);
    const bool ranThrough = followInputs (showing);
    sleepIfSettled (before, ranThrough, showing);
}

void AdvancedEnvelopePanel::sleepIfSettled (const TickInputs& before, bool ranThrough, bool showing)
{
    // A hidden tick updates the controls but not the pictures, so they are due once the panel is
    // back on screen.
    picturesBehind = !showing;
    // The playhead fading out still moves; a standing one (or none) does not.
    const auto& d = *display;
    // Hidden, the playhead does not move, so a fade stopped halfway does not keep the panel awake.
    const bool playheadStands = !showing || !(d.playheadAlpha > 0.0f && d.playheadAlpha < 1.0f);
    // The tick's own writes (the amplitude envelope's play mode set back) count as a change.
    if (ranThrough && playheadStands && tickInputs() == before)
    {
        // The snapshot stored is the one workArrived compares against while the timer is stopped.
        settledInputs = before;
        stopTimer();
    }
    else if (!showing)
    {
        // Hidden, the timer does not run: the next frame asks again, and ticks.
        settledInputs.reset();
        stopTimer();
    }
    else if (!isTimerRunning())
    {
        // There is more to do on screen, such as a fade or a mode change to finish, so the timer
        // carries on with the following ticks.
        settledInputs.reset();
        startTimer (timerIntervalMs);
    }
}

// One tick's work. False means it ended early, after setting the play mode back or around a mode
// change, and sleepIfSettled then does not treat the panel as settled.
bool AdvancedEnvelopePanel::followInputs (bool showing)
{
    const auto& params = activeParams();
    const float p = valueOf (params.playMode);
    const bool lfo = p > 0.5f;

    // Coercion, control states and the shape swap run whether or not the panel shows.
    if (msegModeActive)
    {
        if (updateControlStatesMseg (p))
            return false;
    }
    else
    {
        updateControlStatesDahdsr();
    }

    if (modeChangePending)
    {
        modeChangePending = false;
        return false;
    }

    // The parameter decides the mode, and the panel follows. setMode marks a change as pending, so
    // the next tick ends early too and the one after it is the first to run through.
    const bool m = valueOf (params.modeSwitch) > 0.5f;
    if (m != msegModeActive)
    {
        setMode (m);
        return false;
    }

    // Pictures only while the panel is on screen; the first tick that shows it catches up.
    if (!msegModeActive)
    {
        if (showing)
        {
            updateDahdsrDisplay();
            clearPlayhead();
        }
        return true;
    }

    // Span and tail are kept current even while hidden, and both calls do nothing if the value is
    // unchanged. The tail is floored at zero.
    if (params.playMode != nullptr && p >= 0.5f)
    {
        applySpan (1.0f);
        applyTail (0.0f);
    }
    else
    {
        if (params.timeScale != nullptr)
            applySpan (params.timeScale->load());
        if (params.releaseTime != nullptr)
            applyTail (juce::jmax (params.releaseTime->load(), 0.0f));
    }

    // Only the playhead is left, and it has nothing to show off screen.
    if (!showing)
        return true;
    // A playhead is drawn only for an MSEG played as an envelope; an LFO clears the one left from
    // before.
    if (lfo)
        clearPlayhead();
    else
        updatePlayhead();
    return true;
}
