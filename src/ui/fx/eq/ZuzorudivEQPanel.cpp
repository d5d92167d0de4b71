/*
 * Builds the EQ card from one table of knob specs and lays it out for two views. The constructor
 * resolves the table's parameter ids, gives them to the response display, then creates knobs,
 * attachments and captions from the same table, so an index means the same control in each array.
 * layoutControls divides the area below the title between the display and the knob cells, and
 * placeOverCaption splits each cell into knob and caption.
 */
#include "ui/fx/eq/ZuzorudivEQPanel.h"

#include "ui/fx/shared/CardKnobs.h"
#include "ui/fx/eq/EQResponseDisplay.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
// In the order of ZuzorudivEQPanel::Knob, which is also the display's value order.
const CardKnobSpec kKnobs[] = {
    {"EQ_LOW_GAIN", "Low Gain", "Low", 162},      {"EQ_MID_FREQ", "Mid Freq", "Mid Freq", 163},
    {"EQ_MID_GAIN", "Mid Gain", "Mid Gain", 164}, {"EQ_HIGH_GAIN", "High Gain", "High", 165},
    {"EQ_MID_Q", "Mid Q", "Mid Q", 234},
};

// White at alpha 204 of 255, 80 % opaque.
const juce::Colour kCaptionColour = juce::Colours::white.withAlpha ((juce::uint8)0xcc);
constexpr int kCaptionHeight = 14;

// A knob over its caption in `cell`, or both without bounds when the cell is refused.
void placeOverCaption (juce::Component& knob, juce::Label& caption, juce::Rectangle<int> cell, bool fits)
{
    // A refused cell empties the bounds and leaves visibility alone, because layoutControls
    // switches that separately by view.
    if (!fits)
    {
        knob.setBounds ({});
        caption.setBounds ({});
        return;
    }
    // The caption takes its strip first, so a low cell starves the knob: 10 px gives a caption of
    // 10 and a knob of 0.
    const int captionHeight = juce::jmin (cell.getHeight(), kCaptionHeight);
    caption.setBounds (cell.removeFromBottom (captionHeight));
    knob.setBounds (cell);
}
} // namespace

ZuzorudivEQPanel::ZuzorudivEQPanel (MirewhelpAudioProcessorEditor& owner, juce::AudioProcessorValueTreeState& state,
                                    int moduleLane, PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                    PanelBase::ButtonAttachments&)
    : ZuzorudivFXModuleBase (owner, "EQ", "EQ", moduleLane)
    , parameters (state)
{
    std::array<juce::String, numKnobs> ids;
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = getResolvedParamID (kKnobs[i].parameterId);

    display = std::make_unique<EQResponseDisplay> (parameters, ids);
    addAndMakeVisible (*display);

    // This has to fill each slot of knobs, as the next line and the layout dereference them
    // unchecked.
    buildCardKnobs (*this, parameters, "EQ", kKnobs, knobs.size(), knobs.data(), sliderAttachments.data());
    knobs[midQKnob]->setTextBoxIsEditable (false);

    for (size_t i = 0; i < captions.size(); ++i)
    {
        auto& caption = captions[i];
        caption.setText (kKnobs[i].caption, juce::dontSendNotification);
        caption.setJustificationType (juce::Justification::centred);
        caption.setFont (juce::Font (11.0f));
        caption.setColour (juce::Label::textColourId, kCaptionColour);
        addAndMakeVisible (caption);
    }
    // Comes last because the layout needs the display and the knobs to exist.
    layoutControls();
}

// Defined here because the header only forward-declares the display and knob types, which
// unique_ptr must see complete to delete. Members go in reverse order of declaration, so the
// attachments detach while their knobs still exist.
ZuzorudivEQPanel::~ZuzorudivEQPanel() = default;

void ZuzorudivEQPanel::paint (juce::Graphics& g)
{
    ZuzorudivFXModuleBase::paint (g);
    recolourCardCaptions (getActiveThemeMaterials(), captions.data(), captions.size(), kCaptionColour);
}

void ZuzorudivEQPanel::layoutControls()
{
    const int w = getWidth(), h = getHeight();
    const int title = juce::jmin (h, 28);
    // A height of 200 gives title 28, body 160 and top 34, with 6 px free above and below the
    // body. At a height of 40 or less, or a width of 16 or less, the return leaves earlier bounds
    // and visibility as they were.
    const int body = h - title - 12;
    const int top = title + 6;
    if (w <= 16 || body <= 0)
        return;

    const auto place = [this] (Knob k, juce::Rectangle<int> cell, bool fits)
    { placeOverCaption (*knobs[(size_t)k], captions[(size_t)k], cell, fits); };

    // The compact branch places neither of these two, so they keep old bounds there and must be
    // hidden.
    for (const auto k : {midFreqKnob, midQKnob})
    {
        knobs[(size_t)k]->setVisible (expandedView);
        captions[(size_t)k].setVisible (expandedView);
    }

    if (expandedView)
    {
        // For w = 416 the display's share is 220: it spans 208 px from x = 14, and the knobs get
        // 168 px from x = 234.
        const int used = juce::jmin (w - 16, (int)std::lround (0.55 * (w - 16)));
        display->setBounds (14, top + 6, juce::jmax (used - 12, 0), body > 12 ? body - 12 : 0);

        const int x = used + 14, width = juce::jmax (w - 28 - used, 0);
        const int upper = body / 2, lower = body - upper;
        const int third = width / 3;
        // The high cell takes the remainder of the division: 170 px splits into 56, 56 and 58.
        const int midWidth = juce::jmin (width - third, third), highWidth = width - third - midWidth;
        place (lowGainKnob, {x, top, third, upper}, body >= 2 && width >= 3);
        place (midFreqKnob, {x + third, top, midWidth, upper}, body >= 2 && midWidth >= 1);
        place (highGainKnob, {x + third + midWidth, top, highWidth, upper}, body >= 2 && highWidth >= 1);

        const int half = width / 2;
        place (midGainKnob, {x, top + upper, half, lower}, lower >= 1 && width >= 2);
        const juce::Rectangle<int> qCell (x + half, top + upper, width - half, lower);
        if (lower > 0 && width - half > 0)
        {
            // Set by hand instead of through place, since this knob is inset by 2 px on each side
            // while its caption keeps the full cell width.
            auto cell = qCell;
            captions[midQKnob].setBounds (cell.removeFromBottom (juce::jmin (lower, kCaptionHeight)));
            knobs[midQKnob]->setBounds (cell.getX() + 2, cell.getY() + 2, juce::jmax (cell.getWidth() - 4, 0),
                                        juce::jmax (cell.getHeight() - 4, 0));
        }
        else
        {
            place (midQKnob, qCell, false);
        }
        return;
    }

    // A body of 160 gives the display's share 93 px and the knob row the other 67.
    const int portion = juce::jmin (body, (int)std::lround (0.58 * body));
    display->setBounds (12, top + 4, w > 24 ? w - 24 : 0, portion > 8 ? portion - 8 : 0);
    const int rowY = top + portion, rowHeight = body - portion;
    const int width = w > 28 ? w - 28 : 0;
    const int third = width / 3;
    const int midWidth = juce::jmin (width - third, third), highWidth = width - third - midWidth;
    place (lowGainKnob, {14, rowY, third, rowHeight}, rowHeight >= 1 && width >= 3);
    place (midGainKnob, {14 + third, rowY, midWidth, rowHeight}, rowHeight >= 1 && midWidth >= 1);
    place (highGainKnob, {14 + third + midWidth, rowY, highWidth, rowHeight}, rowHeight >= 1 && highWidth > 0);
}
} // namespace Zuzorudiv
