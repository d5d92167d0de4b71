/*
 * Binds the delay card's controls to the lane's parameters, lays them out in a compact and an
 * expanded view and feeds the tap display from the delay's telemetry. The constructor builds the
 * controls once, sliders before the attachments that need them, and starts the timer last;
 * layoutControls then sets bounds and visibility. The division box also depends on the sync
 * button, so updateControlVisibility handles it for both. On a tick, timerCallback reads telemetry
 * into record and showRecord passes it to the visualizer. Tap edits would travel the other way,
 * through the visualizer's two callbacks into the tap parameters.
 */
#include "processor/feeds/VisualizerFeeds.h"
#include "ui/fx/delay/ZuzorudivDelayPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "processor/PluginProcessor.h"
#include "processor/feeds/DelayTelemetryFeed.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/fx/shared/CardKnobs.h"
#include "ui/fx/shared/RackColours.h"
#include "ui/panels/ModulatableKnob.h"

namespace Zuzorudiv
{
namespace
{
constexpr int kNumTapParameters = 8;
constexpr juce::uint32 kBodyAccent = 0xff00ffffu;

// Short enough for a 220 px card: "FEEDBACK" would end in an ellipsis.
constexpr const char* kCaptions[] = {"TIME", "FDBK", "MIX", "RHYTHM", "SPREAD", "CHAR", "TONE", "MOD RT", "MOD DP"};
// Position is what counts: the combo box attachment turns the normalised value into round (value *
// (16 - 1)), so 0 picks "4 Bars" and 1 picks "1/32". The order and the number of entries have to
// match the choices of DELAY_RATE_SYNC.
constexpr const char* kDivisions[] = {"4 Bars", "2 Bars", "1 Bar", "1/2",  "1/2D", "1/2T", "1/4",  "1/4D",
                                      "1/4T",   "1/8",    "1/8D",  "1/8T", "1/16", "1/16D", "1/16T", "1/32"};

// In the order of ZuzorudivDelayPanel::Knob; the captions are the panel's labels (kKnobCaption).
const CardKnobSpec kKnobs[] = {
    {"DELAY_TIME", "Time", nullptr, 134},
    {"DELAY_FEEDBACK", "Feedback", nullptr, 135},
    {"DELAY_MIX", "Mix", nullptr, 136},
    {"DELAY_TONE", "Tone", nullptr, 137},
    {"DELAY_RHYTHM", "Rhythm", nullptr, 244, "Rhythmic pattern: 1/4, 1/8, dotted, triplets, gallop"},
    {"DELAY_SPREAD", "Spread", nullptr, 245, "Stereo width of taps"},
    {"DELAY_CHARACTER", "Character", nullptr, 246, "Delay character: clean \xe2\x86\x92 smeared / saturated"},
};

// The caption under each knob, in the order of ZuzorudivDelayPanel::Knob.
constexpr int kKnobCaption[] = {ZuzorudivDelayPanel::timeLabel,   ZuzorudivDelayPanel::feedbackLabel,
                                ZuzorudivDelayPanel::mixLabel,    ZuzorudivDelayPanel::toneLabel,
                                ZuzorudivDelayPanel::rhythmLabel, ZuzorudivDelayPanel::spreadLabel,
                                ZuzorudivDelayPanel::characterLabel};

// A knob in its cell with its caption under it; both empty when the column is under 9 px or
// there is no height.
void placeKnob (juce::Component& knob, juce::Label& label, int x, int y, int column, int height)
{
    // Nine is the narrowest column that leaves a knob any width after the 8 px gap. The caption
    // takes 14 px below the given height, which the caller has to leave free.
    if (column < 9 || height <= 0)
    {
        knob.setBounds ({});
        label.setBounds ({});
        return;
    }
    knob.setBounds (x, y, column - 8, height);
    label.setBounds (x, y + height, column - 8, 14);
}
} // namespace

ZuzorudivDelayPanel::ZuzorudivDelayPanel (MirewhelpAudioProcessorEditor& owner, MirewhelpAudioProcessor& audioProcessor,
                                          juce::AudioProcessorValueTreeState& tree, int moduleLane,
                                          PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                          PanelBase::ButtonAttachments&)
    : ZuzorudivFXModuleBase (owner, "Delay", "Delay", moduleLane)
    , processor (audioProcessor)
    , parameters (tree)
    , record (std::make_unique<DelayTelemetry>())
{
    // showRecord stores no more than kMaxTaps, so with this reserve its push_back calls don't
    // allocate on a tick.
    tapScratch.reserve (DelayTelemetry::kMaxTaps);

    visualizer = std::make_unique<DelayVisualizer>();
    addAndMakeVisible (*visualizer);
    visualizer->setViewMode (0);

    for (int i = 0; i < numLabels; ++i)
    {
        auto& label = labels[(size_t)i];
        label.setText (kCaptions[i], juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8)0xB8));
        label.setFont (juce::Font ("Orbitron", 11.0f, juce::Font::plain));
        addAndMakeVisible (label);
    }

    // Lanes count from 0 but are shown from 1: lane 0 gives names such as "Delay 1 · Time".
    const juce::String lanePrefix = "Delay " + juce::String (lane + 1) + juce::String::fromUTF8 (" \xc2\xb7 ");
    for (int i = 0; i < numKnobs; ++i)
    {
        const auto& spec = kKnobs[i];
        auto knob = std::make_unique<ModulatableKnob> (editor, spec.destination, lane,
                                                       getResolvedParamID (spec.parameterId), lanePrefix + spec.name, 0);
        knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The readout mode is read once: a knob's pop-up follows the mode the card was built in.
        knob->setLegacyValuePopup ({true, true, this, false});
        if (spec.tooltip != nullptr)
            knob->setTooltip (juce::String::fromUTF8 (spec.tooltip));
        addAndMakeVisible (*knob);
        knobs[(size_t)i] = std::move (knob);
    }

    for (auto* slider : {&modRateSlider, &modDepthSlider})
    {
        slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addAndMakeVisible (*slider);
    }

    // The loop below runs over sliderAttachments, so a slot added there needs a pair here.
    const std::pair<juce::Slider*, const char*> bound[] = {
        {knobs[timeKnob].get(), "DELAY_TIME"},       {knobs[feedbackKnob].get(), "DELAY_FEEDBACK"},
        {knobs[mixKnob].get(), "DELAY_MIX"},         {knobs[toneKnob].get(), "DELAY_TONE"},
        {&modRateSlider, "DELAY_MOD_RATE"},          {&modDepthSlider, "DELAY_MOD_DEPTH"},
        {knobs[rhythmKnob].get(), "DELAY_RHYTHM"},   {knobs[spreadKnob].get(), "DELAY_SPREAD"},
        {knobs[characterKnob].get(), "DELAY_CHARACTER"}};
    for (size_t i = 0; i < sliderAttachments.size(); ++i)
        sliderAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            parameters, getResolvedParamID (bound[i].second), *bound[i].first);

    addAndMakeVisible (rateSyncBox);
    // Filled before the attachment is made, since that selects the current division at once and
    // needs the items to be there. Ids start at 1 because JUCE keeps 0 for no selection.
    for (int i = 0; i < (int)std::size (kDivisions); ++i)
        rateSyncBox.addItem (kDivisions[i], i + 1);
    rateSyncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, getResolvedParamID ("DELAY_RATE_SYNC"), rateSyncBox);

    addAndMakeVisible (syncButton);
    syncButton.setClickingTogglesState (true);
    buttonAttachments[0] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, getResolvedParamID ("DELAY_SYNC"), syncButton);
    // The attachment clicks the button too when the parameter changes elsewhere (host,
    // preset, undo), so the box follows every change of the sync state.
    syncButton.onClick = [this] { updateControlVisibility(); };

    addAndMakeVisible (pingPongButton);
    pingPongButton.setClickingTogglesState (true);
    buttonAttachments[1] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, getResolvedParamID ("DELAY_PING_PONG"), pingPongButton);

    visualizer->onTapMoved = [this] (int tapIndex, float time, float pan) { setTapTimeAndPan (tapIndex, time, pan); };
    visualizer->onTapLevelChanged = [this] (int tapIndex, float level) { setTapLevel (tapIndex, level); };

    // Called once by hand: the sync attachment set the button's first state before onClick was
    // assigned, so nothing has set the division box yet.
    updateControlVisibility();
    startTimer (timerIntervalMs);
}

ZuzorudivDelayPanel::~ZuzorudivDelayPanel()
{
    stopTimer();
}

// Writes a tap's position into its two parameters. time is a fraction from 0 to 1, clamped and
// then stretched over the time parameter's range, while pan is passed on in the parameter's own
// units. The edit object lives to the end of the method and so spans both writes.
void ZuzorudivDelayPanel::setTapTimeAndPan (int tapIndex, float time, float pan)
{
    // One unsigned comparison covers both ends: -1 becomes 4294967295 and is refused like 8.
    // Indices 0 to 7 belong to the parameter names ending in 1 to 8.
    if ((unsigned)tapIndex >= (unsigned)kNumTapParameters)
        return;
    const juce::String tap (tapIndex + 1);
    // One tap edit: its time and its pan together.
    const orlune::ui::SoundEdit edit (parameters, "Delay Tap");
    if (auto* parameter = parameters.getParameter (getResolvedParamID ("DELAY_TAP_TIME_" + tap)))
        edit.setValue (parameter, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, time)));
    edit.setValue (parameters.getParameter (getResolvedParamID ("DELAY_TAP_PAN_" + tap)), pan);
}

void ZuzorudivDelayPanel::setTapLevel (int tapIndex, float level)
{
    if ((unsigned)tapIndex >= (unsigned)kNumTapParameters)
        return;
    orlune::ui::SoundEdit (parameters, "Delay Tap Level")
        .setValue (parameters.getParameter (getResolvedParamID ("DELAY_TAP_LEVEL_" + juce::String (tapIndex + 1))), level);
}

// Shows the division box in the expanded view with sync on and hides it otherwise; the time knob
// stays up in both sync states. Runs from the constructor, from the sync button's onClick and at
// the end of the expanded layout.
void ZuzorudivDelayPanel::updateControlVisibility()
{
    knobs[timeKnob]->setVisible (true);
    rateSyncBox.setVisible (expandedView && syncButton.getToggleState());
}

// Places the controls for the current view and sets which are visible: one row of three knobs in
// compact, two rows of six cells in expanded. Visibility has to be set along with the bounds,
// because controls that the compact view doesn't place still hold the bounds of the last expanded
// layout.
void ZuzorudivDelayPanel::layoutControls()
{
    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, 28);
    const int top = header + 6;
    const int bodyHeight = h - header - 12;
    if (w - 16 <= 0 || bodyHeight <= 0)
        return;
    const int usable = juce::jmax (w - 40, 0);

    const auto knob = [this] (Knob k) -> juce::Component& { return *knobs[(size_t)k]; };
    const auto caption = [this] (Knob k) -> juce::Label& { return labels[(size_t)kKnobCaption[k]]; };

    if (!expandedView)
    {
        visualizer->setViewMode (0);
        const int rest = juce::jmax (bodyHeight, 12) - 12;
        const int display = juce::jmin (rest, (int)(0.55 * rest));
        visualizer->setBounds (20, top + 10, usable, juce::jmax (display - 8, 0));

        // For a card 220 px high, bodyHeight is 180, display 92 and row 180 - 92 - 20 = 68, which
        // leaves knobs of 44 px once 24 px are taken off. Under 25 px of row the knobs get no
        // height and placeKnob empties them with their captions.
        const int row = juce::jlimit (0, 86, juce::jmax (bodyHeight, 12) - display - 20);
        const int knobHeight = row >= 25 ? row - 24 : 0;
        const int y = top + display + 14;
        const int c1 = usable / 3, c2 = juce::jmin (usable - c1, c1), c3 = usable - c1 - c2;
        placeKnob (knob (timeKnob), caption (timeKnob), 24, y, c1, knobHeight);
        placeKnob (knob (feedbackKnob), caption (feedbackKnob), 24 + c1, y, c2, knobHeight);
        placeKnob (knob (mixKnob), caption (mixKnob), 24 + c1 + c2, y, c3, knobHeight);

        for (auto k : {timeKnob, feedbackKnob, mixKnob})
        {
            knob (k).setVisible (true);
            caption (k).setVisible (true);
        }
        for (auto k : {toneKnob, rhythmKnob, spreadKnob, characterKnob})
        {
            knob (k).setVisible (false);
            caption (k).setVisible (false);
        }
        for (juce::Component* c : std::initializer_list<juce::Component*>{
                 &modRateSlider, &modDepthSlider, &labels[modRateLabel], &labels[modDepthLabel], &syncButton,
                 &rateSyncBox, &pingPongButton})
            c->setVisible (false);
        return;
    }

    visualizer->setViewMode (1);
    const int display = juce::jmin (bodyHeight, (int)(0.6 * bodyHeight));
    visualizer->setBounds (16, top + 8, juce::jmax (w - 32, 0), juce::jmax (display - 16, 0));

    // At a height of 402 px bodyHeight is 362 and display 217, so rest is 133: the first row takes
    // its limit of 76, with knobs of 76 - 32 = 44, and 57 are left for the second.
    const int rest = juce::jmax (bodyHeight - display - 12, 0);
    const int row = juce::jmin (rest, 76);
    const int knobHeight = row >= 33 ? row - 32 : 0;
    const int y = top + display + 14;

    // Six whole-pixel columns, the last taking the remainder: for a usable width of 260, five of
    // 43 and one of 45. offsets holds the running sum of the widths, here 0, 43, 86 and so on, and
    // both rows use it.
    std::array<int, 6> columns{};
    const int column = usable / 6;
    int left = usable;
    for (size_t i = 0; i < 5; ++i)
    {
        columns[i] = juce::jmin (column, left);
        left -= columns[i];
    }
    columns[5] = left;
    std::array<int, 6> offsets{};
    for (size_t i = 1; i < 6; ++i)
        offsets[i] = offsets[i - 1] + columns[i - 1];

    // Left to right on screen, which isn't the order of the enum; tone is absent because it opens
    // the second row.
    const Knob firstRow[] = {timeKnob, rhythmKnob, spreadKnob, characterKnob, feedbackKnob, mixKnob};
    for (size_t i = 0; i < 6; ++i)
        placeKnob (knob (firstRow[i]), caption (firstRow[i]), 24 + offsets[i], y, columns[i], knobHeight);

    const int y2 = top + display + row + 13;
    const int secondRow = rest - row;
    // Continuing that example, cellHeight is 57 - 14 = 43: the tone knob gets 29 and its caption
    // 14, and the sliders get 57 - 28 = 29 too, so knob and sliders end level.
    const int cellHeight = juce::jmax (secondRow - 14, 0);
    const auto cellX = [&offsets] (size_t i) { return 23 + offsets[i]; };
    const auto cellWidth = [&columns] (size_t i) { return juce::jmax (columns[i] - 6, 0); };

    // At 42 px the first column is 7 wide and leaves 1 px for the knob; any narrower and the width
    // would be 0 or negative.
    if (usable < 42 || cellHeight == 0)
    {
        knob (toneKnob).setBounds ({});
        caption (toneKnob).setBounds ({});
    }
    else
    {
        const int captionHeight = juce::jmin (cellHeight, 14);
        knob (toneKnob).setBounds (23, y2, columns[0] - 6, cellHeight - captionHeight);
        caption (toneKnob).setBounds (23, y2 + cellHeight - captionHeight, columns[0] - 6, captionHeight);
    }
    const int sliderHeight = juce::jmax (secondRow - 28, 0);
    modRateSlider.setBounds (cellX (1), y2, cellWidth (1), sliderHeight);
    labels[modRateLabel].setBounds (cellX (1), y2 + cellHeight - 14, cellWidth (1), 14);
    modDepthSlider.setBounds (cellX (2), y2, cellWidth (2), sliderHeight);
    labels[modDepthLabel].setBounds (cellX (2), y2 + cellHeight - 14, cellWidth (2), 14);
    syncButton.setBounds (cellX (3), y2, cellWidth (3), cellHeight);
    rateSyncBox.setBounds (cellX (4), y2 + 4, cellWidth (4), juce::jmax (secondRow - 26, 0));
    pingPongButton.setBounds (cellX (5), y2, cellWidth (5), cellHeight);

    for (auto& k : knobs)
        k->setVisible (true);
    for (auto& label : labels)
        label.setVisible (true);
    // The division box isn't in this list, as updateControlVisibility decides on it from the sync
    // button just after.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&modRateSlider, &modDepthSlider, &syncButton,
                                                                      &pingPongButton})
        c->setVisible (true);
    updateControlVisibility();
}

// Draws the shared base and then the body, over the same area that layoutControls works in and
// with the same limits for giving up. The light body is painted directly each time, the dark one
// goes through the body cache.
void ZuzorudivDelayPanel::paint (juce::Graphics& g)
{
    ZuzorudivFXModuleBase::paint (g);

    const int w = getWidth(), h = getHeight();
    const int header = juce::jmin (h, 28);
    const auto area = juce::Rectangle<float> (8.0f, (float)(header + 6), (float)(w - 16), (float)(h - header - 12));
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const juce::Colour accent (kBodyAccent);
    if (isLightRack (getActiveThemeMaterials()))
    {
        paintLightModuleBodyShell (g, area, accent, false);
        return;
    }

    // The area is key enough: it follows from the panel's size, and the colours drawn inside are
    // constants. A colour that could change would have to be added, or the old picture would stay.
    OrluneUI::LayerKey key;
    key.add (area);
    body.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer)
    {
        juce::Path shell;
        shell.addRoundedRectangle (area, 7.0f);
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)0xB2), 7, {0, 4}).drawForPath (layer, shell);
        layer.setGradientFill (juce::ColourGradient (juce::Colour (0xff454954u), area.getTopLeft(),
                                                     juce::Colour (0xff32353du), area.getBottomRight(), false));
        layer.fillPath (shell);
        layer.setColour (accent.withAlpha ((juce::uint8)0x73));
        layer.strokePath (shell, juce::PathStrokeType (1.4f));

        const auto well = juce::Rectangle<float> (area.getX() + 3.0f, area.getY() + 3.0f,
                                                  juce::jmax (area.getWidth() - 6.0f, 0.0f),
                                                  juce::jmax (area.getHeight() - 6.0f, 0.0f));
        juce::Path wellPath;
        wellPath.addRoundedRectangle (well, 6.0f);
        layer.setColour (juce::Colour (0xff151821u));
        layer.fillPath (wellPath);
        layer.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x14));
        layer.strokePath (wellPath, juce::PathStrokeType (0.9f));

        // Sets 22 px aside before the line gets any height: a well of 22 px has none, one of 23 px
        // a 1 px line, and one of 24 px or more the full 2 px.
        const float below = well.getHeight() - juce::jmin (22.0f, well.getHeight());
        const float strip = juce::jmin (2.0f, below);
        if (strip > 0.0f && well.getWidth() > 0.0f)
        {
            const auto line = juce::Rectangle<float> (well.getX(), well.getBottom() - strip, well.getWidth(), strip);
            // Clear at the left end and at its strongest from the middle on, since a linear
            // gradient holds its last colour beyond its end point.
            layer.setGradientFill (juce::ColourGradient (accent.withAlpha ((juce::uint8)0), line.getTopLeft(),
                                                         accent.withAlpha ((juce::uint8)0x66), line.getCentre(),
                                                         false));
            layer.fillRect (line);
        }
    });
}

void ZuzorudivDelayPanel::timerCallback()
{
    // While the panel is hidden nothing is read and lastOnsetCount stands still, so onsets from
    // that time show as a single flash on return.
    if (visualizer == nullptr || !OrluneUI::isShowingOnScreen (*this))
        return;
    // A record caught mid-write is skipped: the last whole one stays.
    processor.getVisualizerFeeds().readDelayTelemetry (lane, *record);
    // Runs with an unchanged record too, which causes no repaint, as the visualizer compares taps
    // and timing with what it holds.
    showRecord (*record);
}

void ZuzorudivDelayPanel::showRecord (const DelayTelemetry& shown)
{
    tapScratch.clear();
    // Limits the count before it serves as an index: -1 becomes 0, and anything above kMaxTaps
    // becomes kMaxTaps.
    const int count = juce::jlimit (0, DelayTelemetry::kMaxTaps, (int)shown.tapCount);
    for (int i = 0; i < count; ++i)
    {
        const auto& tap = shown.taps[(size_t)i];
        tapScratch.push_back ({(double)tap.timeSeconds, tap.level, tap.pan});
    }
    visualizer->setTaps (tapScratch);
    visualizer->setTiming (shown.tempo, shown.sync != 0, juce::jmax (shown.lineSeconds, 0.01), shown.tone);

    // Any change of the count flashes, so a new module whose count starts again, or a count
    // that wraps, loses no onset.
    const auto onsets = (juce::uint32)shown.onsetCount;
    // Several onsets between two ticks, say a count going from 5 to 8, give one flash.
    if (onsets != lastOnsetCount)
    {
        visualizer->triggerOnsetFlash();
        lastOnsetCount = onsets;
    }
}
} // namespace Zuzorudiv
