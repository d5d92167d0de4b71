/*
 * Turns mouse, wheel and file-drop input on the waveform into marker values, view changes and
 * callbacks to the owner. A press hit-tests the markers and opens a gesture; drags convert the
 * pointer to a value, snap and clamp it and write it through setMarkerValue; the release writes
 * once more before closeGestures ends the gesture. Marker values run along the sample while
 * display positions run along the screen, and a reversed slot maps one to the other as 1 - v. The
 * state of a drag is spread over dragging, draggedMarker, dragValue, keySealGesture and
 * markerEdit, which have to be set and cleared together.
 */
#include "ui/sample/SampleWaveformEditor.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/sample/SampleFileDrop.h"
#include "ui/sample/SampleViewWindow.h"
#include "ui/sample/SamplerColourRoles.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

namespace
{
constexpr float kHitRadius = 9.0f;
// Added to the radius for the marker being dragged, so that one is held up to 12 px away.
constexpr float kDraggedHitSlack = 3.0f;

struct MarkerInfo
{
    const char* suffix;
    const char* letter;
    const char* title;
};

const MarkerInfo& markerInfo (int kind)
{
    // Rows are indexed by MarkerKind's numbers, so the two orders have to match. The first row
    // stands for None, and a kind outside 0 to 4 is clamped onto the nearest row.
    static const MarkerInfo table[] = {{"", "", ""},
                                       {"SAMPLE_START", "S", "Sample Start"},
                                       {"SAMPLE_END", "E", "Sample End"},
                                       {"SAMPLE_LOOP_START", "L", "Loop Start"},
                                       {"SAMPLE_LOOP_END", "R", "Loop End"}};
    return table[juce::jlimit (0, 4, kind)];
}

juce::Colour markerColour (int kind)
{
    const auto& m = SamplerStyle::material();
    switch (kind)
    {
        case SampleWaveformEditor::SampleStart: return SamplerColourRoles::startAccent (m);
        case SampleWaveformEditor::SampleEnd: return SamplerColourRoles::endAccent (m);
        case SampleWaveformEditor::LoopStart: return SamplerColourRoles::trace (m);
        default: return SamplerColourRoles::traceOutline (m);
    }
}

juce::String percentText (float p)
{
    const float shown = (p < 0.0f || std::abs (p) < 0.0005f) ? 0.0f : (p > 1.0f ? 100.0f : p * 100.0f);
    return juce::String (juce::roundToInt (shown)) + "%";
}

int64_t frameOf (float value, int64_t length)
{
    // The value 1 stands for the last frame, not the length: with 1001 frames 0.5 gives frame 500
    // and 1.0 gives 1000. Lengths below 2 give frame 0.
    const int64_t last = length < 2 ? 0 : length - 1;
    return juce::jlimit<int64_t> (0, last, (int64_t)std::llround ((double)value * (double)last));
}
} // namespace

SampleWaveformEditor::SampleWaveformEditor (MirewhelpAudioProcessor& p, juce::AudioProcessorValueTreeState& tree,
                                            int osc, SamplePeakCache* cache)
    : processor (p), parameters (tree), oscIndex (osc >= 2 ? 2 : 1), peakCache (cache)
{
    // The cache is held as a plain pointer and the destructor calls it again, so it has to outlive
    // the editor.
    if (peakCache != nullptr)
        peakCache->addChangeListener (this);
}

SampleWaveformEditor::~SampleWaveformEditor()
{
    cancelActiveGesture();
    if (peakCache != nullptr)
        peakCache->removeChangeListener (this);
}

void SampleWaveformEditor::setSlotState (const MirewhelpAudioProcessor::SampleSlotUIState& state,
                                         std::shared_ptr<const ORLUNE::Sampling::SampleAsset> newAsset)
{
    // Has to be worked out before the old state is overwritten. Assets are compared by pointer. A
    // change in another field, such as lengthSamples, is stored but asks for no repaint.
    const bool changed = state.revision != slotState.revision || state.status != slotState.status ||
                         state.displayName != slotState.displayName || newAsset != asset;
    slotState = state;
    asset = std::move (newAsset);
    if (changed)
        repaint();
}

void SampleWaveformEditor::setReversedDisplay (bool reversed)
{
    if (reversed == reversedDisplay)
        return;
    reversedDisplay = reversed;
    repaint();
}

void SampleWaveformEditor::setActive (bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;
    active = shouldBeActive;
    repaint();
}

bool SampleWaveformEditor::applyViewRange (float start, float end)
{
    if (! SampleViewWindow::store (viewStart, viewEnd, start, end))
        return false;
    repaint();
    return true;
}

void SampleWaveformEditor::setViewRange (float start, float end)
{
    // onViewRangeChanged stays silent here, so an owner can hand back a view it got from that
    // callback without starting a loop.
    applyViewRange (start, end);
}

void SampleWaveformEditor::fitView()
{
    if (SampleViewWindow::isWhole (viewStart, viewEnd))
        return;
    viewStart = 0.0f;
    viewEnd = 1.0f;
    if (onViewRangeChanged)
        onViewRangeChanged (0.0f, 1.0f);
    repaint();
}

bool SampleWaveformEditor::hasSample() const noexcept
{
    return slotState.status == MirewhelpAudioProcessor::SampleSlotUIState::Loaded && asset != nullptr;
}

juce::Rectangle<float> SampleWaveformEditor::getWaveformArea() const
{
    if (waveformArea.getWidth() > 0.0f && waveformArea.getHeight() > 0.0f)
        return waveformArea;
    return {10.0f, 8.0f, juce::jmax (0.0f, (float)getWidth() - 20.0f), juce::jmax (0.0f, (float)getHeight() - 16.0f)};
}

void SampleWaveformEditor::resized()
{
    // A component of 420 by 216 gets a well of 400 by 200 at (10, 8). The painting code repeats 10
    // and 8 as literals for the lanes and the ruler, so these margins can't be changed here alone.
    waveformArea = {10.0f, 8.0f, juce::jmax (0.0f, (float)getWidth() - 20.0f),
                    juce::jmax (0.0f, (float)getHeight() - 16.0f)};
}

juce::String SampleWaveformEditor::getParamIdForMarker (MarkerKind kind) const
{
    if (kind == None)
        return {};
    return "OSC" + juce::String (oscIndex) + "_" + markerInfo (kind).suffix;
}

float SampleWaveformEditor::markerToValue (MarkerKind kind) const
{
    if (kind == None)
        return 0.0f;
    // The raw value is not normalised and is used directly as a fraction of the sample. Without
    // the parameter the markers fall back to the whole sample: starts at 0, ends at 1.
    if (auto* raw = parameters.getRawParameterValue (getParamIdForMarker (kind)))
        return raw->load();
    return (kind == SampleEnd || kind == LoopEnd) ? 1.0f : 0.0f;
}

float SampleWaveformEditor::clampMarkerValue (MarkerKind kind, float v) const
{
    const float s = markerToValue (SampleStart), e = markerToValue (SampleEnd);
    const auto* rawLoopStart = parameters.getRawParameterValue (getParamIdForMarker (LoopStart));
    const auto* rawLoopEnd = parameters.getRawParameterValue (getParamIdForMarker (LoopEnd));
    const float ls = rawLoopStart != nullptr ? rawLoopStart->load() : s;
    const float le = rawLoopEnd != nullptr ? rawLoopEnd->load() : e;
    // With start 0.2, end 0.8 and a loop from 0.4 to 0.6, the start can go up to 0.799, the end
    // down to 0.201, the loop start from 0.2 to 0.5994 and the loop end from 0.4006 to 0.8. Start
    // and end are held apart from each other but not from the loop markers.
    switch (kind)
    {
        case SampleStart: return v < 0.0f ? 0.0f : juce::jmin (v, e - 0.001f);
        case SampleEnd: return v < s + 0.001f ? s + 0.001f : juce::jmin (v, 1.0f);
        case LoopStart: return v < s ? s : juce::jmin (v, le - 0.0006f, e - 0.0006f);
        case LoopEnd:
        {
            const float low = juce::jmax (ls, s) + 0.0006f;
            return v < low ? low : juce::jmin (v, e);
        }
        case None:
        default: return v < 0.0f ? 0.0f : juce::jmin (v, 1.0f);
    }
}

void SampleWaveformEditor::setMarkerValue (MarkerKind kind, float value)
{
    if (kind == None)
        return;
    const float clamped = clampMarkerValue (kind, value);
    const auto id = getParamIdForMarker (kind);
    if (keySealGesture == KeySealGestureRefused)
        return;
    if (keySealGesture == KeySealLockGesture)
    {
        // The lock adapter gets the marker's own value, not a normalised one, and no parameter is
        // set on this path.
        if (auto* service = KeysealInteractionService::findFor (processor))
            service->gestureAdapter->updateNativeValue (id, clamped);
        return;
    }
    if (auto* parameter = parameters.getParameter (id))
    {
        const float normalised = parameter->convertTo0to1 (clamped);
        if (std::abs (parameter->getValue() - normalised) > 0.00002f)
        {
            // An open drag writes through its own edit, so that its steps share one gesture; a
            // write outside a drag gets a short-lived edit.
            if (markerEdit)
                markerEdit->setNormalised (parameter, normalised);
            else
                orlune::ui::SoundEdit (parameters, "Sample Marker").setNormalised (parameter, normalised);
        }
    }
}

float SampleWaveformEditor::displayToX (float display) const
{
    // With a well from 10 to 410 and the view at 0.25 to 0.75, display 0.5 lands on x 210. The
    // result isn't clamped: positions outside the view give an x outside the well, which markerTab
    // relies on.
    const auto a = getWaveformArea();
    const float range = juce::jmax (viewEnd - viewStart, 0.0001f);
    return a.getX() + (display - viewStart) / range * a.getWidth();
}

float SampleWaveformEditor::xToDisplay (float x) const
{
    const auto a = getWaveformArea();
    return viewStart + (viewEnd - viewStart) * juce::jlimit (0.0f, 1.0f, (x - a.getX()) / juce::jmax (a.getWidth(), 1.0f));
}

SampleWaveformEditor::MarkerKind SampleWaveformEditor::hitTestMarker (juce::Point<float> p) const
{
    if (! hasSample() || ! getWaveformArea().expanded (12.0f).contains (p))
        return None;
    const auto distanceTo = [this, p] (MarkerKind kind)
    {
        const float v = markerToValue (kind);
        return std::abs (p.x - displayToX (reversedDisplay ? 1.0f - v : v));
    };
    MarkerKind best = None;
    float bestDistance = 0.0f;
    for (auto kind : {SampleStart, SampleEnd, LoopStart, LoopEnd})
    {
        const float d = distanceTo (kind);
        // The strict comparison gives a tie to the earlier kind in the list, so a loop start lying
        // exactly on the sample start yields SampleStart.
        if (d <= kHitRadius && (best == None || d < bestDistance))
        {
            best = kind;
            bestDistance = d;
        }
    }
    // The dragged marker wins even over a nearer one, so the answer stays the same while two
    // markers pass each other.
    if (draggedMarker != None && distanceTo (draggedMarker) <= kHitRadius + kDraggedHitSlack)
        return draggedMarker;
    return best;
}

void SampleWaveformEditor::mouseMove (const juce::MouseEvent& e)
{
    hoveredMarker = hitTestMarker (e.position);
    setMouseCursor (hoveredMarker != None ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void SampleWaveformEditor::mouseExit (const juce::MouseEvent&)
{
    if (! dragging)
        hoveredMarker = None;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void SampleWaveformEditor::mouseDown (const juce::MouseEvent& e)
{
    // JUCE on Linux counts only the right button as a popup click; Ctrl with the left is one too.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
    {
        hideReadoutNow();
        OrluneReadouts::showReadoutModeMenu (*this);
        return;
    }
    // Runs before the sample check, so pressing an empty slot still activates it.
    if (onSlotActivated)
        onSlotActivated (oscIndex);
    if (OrluneUI::isShowingOnScreen (*this))
        grabKeyboardFocus();
    if (! hasSample())
        return;
    const auto kind = hitTestMarker (e.position);
    if (kind == None)
        return;
    // A gesture left over from a press without a release has to be closed before the next one
    // starts.
    cancelActiveGesture();

    const auto id = getParamIdForMarker (kind);
    if (id.isNotEmpty())
    {
        // Three outcomes: the drag sets a lock, the drag is refused, or the parameter is edited
        // inside a host gesture held by markerEdit. The drag state below is set in all three.
        const auto answer = KeysealGestureStart::begin (processor, *this, juce::StringArray (id), "Key Seal Sample Marker");
        if (answer == KeysealGestureStart::Locking)
            keySealGesture = KeySealLockGesture;
        else if (answer == KeysealGestureStart::Refused)
            keySealGesture = KeySealGestureRefused;
        else if (auto* parameter = parameters.getParameter (id))
        {
            gestureParameter = parameter;
            markerEdit.emplace (parameters, "Sample Marker", orlune::ui::SoundEdit::HostGestures{parameter});
        }
    }

    dragValue = markerToValue (kind);
    dragging = true;
    draggedMarker = hoveredMarker = kind;
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    showNativeMarkerReadout (OrluneNativeReadoutOverlay::Trigger::press, true);
    repaint();
}

void SampleWaveformEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || draggedMarker == None)
        return;
    float v = xToDisplay (e.position.x);
    if (reversedDisplay)
        v = 1.0f - v;

    const int64_t length = slotState.lengthSamples;
    if (snapToZeroCrossings && ! e.mods.isAltDown() && length >= 2)
    {
        // Snapping works on whole frames: with 1001 frames 0.5 becomes frame 500, moves to a
        // crossing within 2048 frames (512 with Shift) and is divided by 1000 again. Until the
        // cache has published tables the value is just rounded to a frame.
        auto frame = juce::jlimit<int64_t> (0, length - 1, (int64_t)std::llround ((double)v * (double)(length - 1)));
        const int64_t built = peakCache != nullptr ? peakCache->getNumSamples() : 0;
        if (built > 0)
        {
            frame = juce::jlimit<int64_t> (0, built - 1, frame);
            frame = peakCache->findNearestZeroCrossing (frame, e.mods.isShiftDown() ? 512 : 2048);
        }
        v = (float)((double)juce::jlimit<int64_t> (0, length - 1, frame) / (double)(length - 1));
    }
    if (e.mods.isShiftDown())
    {
        // Shift moves the marker 22% of the way from its stored value to the target: from 0.5
        // toward 0.6 gives 0.522. This comes after the snap, so a Shift drag eases toward a
        // crossing and needn't land on it.
        const float current = markerToValue (draggedMarker);
        v = current + (v - current) * 0.22f;
    }

    // Kept apart from the parameter, which a lock gesture or a refusal leaves unset here; the
    // readouts and the release work from this value.
    dragValue = clampMarkerValue (draggedMarker, v);
    setMarkerValue (draggedMarker, dragValue);
    showNativeMarkerReadout (OrluneNativeReadoutOverlay::Trigger::drag, false);
    repaint();
}

void SampleWaveformEditor::mouseUp (const juce::MouseEvent& e)
{
    const bool wasDragging = dragging && draggedMarker != None;
    if (wasDragging)
    {
        // The readout and the last write come before closeGestures and the reset: the readout
        // needs draggedMarker, and the write has to fall inside the open gesture.
        showNativeMarkerReadout (OrluneNativeReadoutOverlay::Trigger::release, true);
        setMarkerValue (draggedMarker, clampMarkerValue (draggedMarker, dragValue));
    }
    closeGestures (true);
    dragging = false;
    draggedMarker = None;
    if (readoutOverlay != nullptr)
    {
        if (wasDragging)
            readoutOverlay->hideWithGrace (*this);
        else
            readoutOverlay->hideImmediately();
    }
    setMouseCursor (hitTestMarker (e.position) != None ? juce::MouseCursor::LeftRightResizeCursor
                                                       : juce::MouseCursor::NormalCursor);
    repaint();
}

void SampleWaveformEditor::cancelActiveGesture()
{
    closeGestures (false);
    dragging = false;
    draggedMarker = None;
    hideReadoutNow();
}

void SampleWaveformEditor::closeGestures (bool commitLocks)
{
    if (keySealGesture == KeySealLockGesture)
        if (auto* service = KeysealInteractionService::findFor (processor))
        {
            auto& adapter = *service->gestureAdapter;
            // The adapter belongs to the processor's service, not to this editor, so a gesture is
            // ended here only when this editor owns it.
            if (adapter.isGestureActive() && adapter.getGestureOwner() == this)
                commitLocks ? adapter.endGesture() : adapter.cancelUserGesture();
        }
    keySealGesture = NoKeySealGesture;
    gestureParameter = nullptr;
    // Destroying the edit ends the host gesture; commitLocks makes no difference to it.
    markerEdit.reset();
}

void SampleWaveformEditor::hideReadoutNow()
{
    if (readoutOverlay != nullptr)
        readoutOverlay->hideImmediately();
}

void SampleWaveformEditor::showNativeMarkerReadout (OrluneNativeReadoutOverlay::Trigger trigger, bool force)
{
    if (keySealGesture != NoKeySealGesture || OrluneReadouts::modeStorage() != OrluneReadouts::native ||
        draggedMarker == None)
    {
        hideReadoutNow();
        return;
    }
    if (readoutOverlay == nullptr)
        readoutOverlay = std::make_unique<OrluneNativeReadoutOverlay>();

    SamplerStyle::syncFromComponent (*this);
    const auto a = getWaveformArea();
    const float x = displayToX (reversedDisplay ? 1.0f - dragValue : dragValue);
    const auto percent = percentText (dragValue);
    juce::String valueLine = percent;
    if (slotState.sourceSampleRate > 0.0)
    {
        // At 44100 Hz, 0.5 of 441001 frames is frame 220500, shown as "5.00 s"; from 10 s on there
        // is one decimal, as in "12.3 s". Without a sample rate the percentage stays on this line.
        const double seconds = (double)frameOf (dragValue, slotState.lengthSamples) / slotState.sourceSampleRate;
        valueLine = juce::String (seconds, seconds < 10.0 ? 2 : 1) + " s";
    }
    const auto& info = markerInfo (draggedMarker);
    auto& host = readoutHost != nullptr ? *readoutHost : *getTopLevelComponent();
    readoutOverlay->showFor (*this, host, {x, a.getY() + a.getHeight() * 0.5f},
                             {x - 12.0f, a.getY(), 24.0f, a.getHeight()}, info.title, valueLine, percent, info.letter,
                             markerColour (draggedMarker), false, trigger, force);
}

juce::String SampleWaveformEditor::makeInlineReadoutText() const
{
    if (draggedMarker == None)
        return {};
    const auto frame = frameOf (dragValue, slotState.lengthSamples);
    const double seconds = slotState.sourceSampleRate > 0.0 ? (double)frame / slotState.sourceSampleRate : 0.0;
    return juce::String (markerInfo (draggedMarker).letter) + "  " + juce::String (seconds, 3) + "s  #" +
           juce::String (frame);
}

void SampleWaveformEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! (viewEnd > viewStart))
        return;
    const float range = viewEnd - viewStart;
    float start = 0.0f, end = 0.0f;
    if (e.mods.isCommandDown() || e.mods.isCtrlDown())
    {
        const auto a = getWaveformArea();
        // The display position under the pointer stays put: zooming in from the whole view with
        // the pointer in the middle gives a range of 0.82 and a window from 0.09 to 0.91.
        const float anchor = xToDisplay (e.position.x);
        const float t = juce::jlimit (0.0f, 1.0f, (e.position.x - a.getX()) / juce::jmax (a.getWidth(), 1.0f));
        const float zoomed = juce::jlimit (0.01f, 1.0f, range * (wheel.deltaY > 0.0f ? 0.82f : 1.18f));
        start = anchor - t * zoomed;
        end = start + zoomed;
    }
    else
    {
        // The axis that moved more wins, with the horizontal one turned round. A delta of 0.5 on a
        // window from 0.4 to 0.6 moves it by 0.16 * 0.5 * 0.2 = 0.016, to 0.384 and 0.584. The
        // limit keeps the width when an end of the sample is reached.
        const float delta = std::abs (wheel.deltaY) < std::abs (wheel.deltaX) ? -wheel.deltaX : wheel.deltaY;
        start = juce::jlimit (0.0f, 1.0f - range, viewStart - 0.16f * delta * range);
        end = start + range;
    }
    if (applyViewRange (start, end) && onViewRangeChanged)
        onViewRangeChanged (viewStart, viewEnd);
}

bool SampleWaveformEditor::isSupportedAudioFile (const juce::File& file)
{
    return SampleFileDrop::isSupportedAudioFile (file);
}

bool SampleWaveformEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    dragSupported = false;
    const auto existing = SampleFileDrop::existingFiles (files);
    if (existing.isEmpty())
        return false;
    dragSupported = isSupportedAudioFile (existing.getFirst());
    // An existing file of an unsupported type is accepted too, or its drop would never reach
    // onUnsupportedFileDropped.
    return true;
}

void SampleWaveformEditor::fileDragEnter (const juce::StringArray& files, int, int)
{
    dragHover = true;
    dragSupported = false;
    for (const auto& file : SampleFileDrop::existingFiles (files))
        dragSupported = dragSupported || isSupportedAudioFile (file);
    repaint();
}

void SampleWaveformEditor::fileDragExit (const juce::StringArray&)
{
    dragHover = dragSupported = false;
    repaint();
}

void SampleWaveformEditor::filesDropped (const juce::StringArray& files, int, int)
{
    dragHover = false;
    const auto existing = SampleFileDrop::existingFiles (files);
    if (! existing.isEmpty())
    {
        const auto& file = existing.getReference (0);
        if (isSupportedAudioFile (file))
        {
            if (onSampleFileDropped)
                onSampleFileDropped (file);
        }
        else if (onUnsupportedFileDropped)
            onUnsupportedFileDropped (file);
    }
    repaint();
}

void SampleWaveformEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == peakCache)
        repaint();
}
