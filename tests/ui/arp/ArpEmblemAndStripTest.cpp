#include "ui/arp/HeliosMiniPanel.h"
#include "ui/arp/MiniRozevorozuCore.h"

#include "support/InertAudioProcessor.h"
#include "support/MessagePump.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/RepaintTally.h"

#include <gtest/gtest.h>

using OrluneUI::ArpCore::MiniRozevorozuCore;

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout arpLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID{"ARP_ON", 1}, "Arp", false));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{"ARP_MODE", 1}, "Mode",
                                                              juce::StringArray{"Up", "Down", "Up/Down"}, 0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{"ARP_RATE_SYNC", 1}, "Rate",
                                                              juce::StringArray{"1/4", "1/8", "1/16"}, 1));
    for (auto* id : {"ARP_GATE", "ARP_SWING"})
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{id, 1}, id,
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID{"ARP_OCTAVES", 1}, "Octaves", 1, 4, 1));
    return layout;
}

struct ArpStrip : ::testing::Test
{
    orlune::test::InertAudioProcessor processor{"Arp"};
    juce::AudioProcessorValueTreeState parameters{processor, nullptr, "PARAMS_V2", arpLayout()};
    HeliosMiniPanel strip{parameters};
};
} // namespace

TEST (ArpEmblem, GeometryAndTheOuterCurvesFirstPoint)
{
    const auto geo = MiniRozevorozuCore::geometryFor (48, 48);
    EXPECT_FLOAT_EQ (geo.width, 47.0f);
    EXPECT_FLOAT_EQ (geo.height, 47.0f);
    EXPECT_NEAR (geo.radius, 14.1f, 1e-5f);
    EXPECT_NEAR (geo.cornerCut, 9.4f, 1e-5f);
    EXPECT_EQ (geo.centre, juce::Point<float> (24.0f, 24.0f));

    // At phase 0 the outer curve starts at 0.74 R from the centre.
    const auto curve = MiniRozevorozuCore::roseCurve (geo.centre, geo.radius, 0.0f, 0.0f, 0.0f);
    juce::Path::Iterator it (curve);
    ASSERT_TRUE (it.next());
    EXPECT_NEAR (juce::Point<float> (it.x1, it.y1).getDistanceFrom (geo.centre), 0.74f * geo.radius, 1e-4f);

    MiniRozevorozuCore emblem;
    bool clicks = true, childClicks = true;
    emblem.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    EXPECT_EQ (MiniRozevorozuCore::geometryFor (0, 0).radius, 0.0f);
}

TEST (ArpEmblem, PhaseMovesOnlyWhileShowingAndNeverCatchesUp)
{
    orlune::test::ui::HeadlessWindow window;
    window.setSize (100, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    int repaints = 0;
    MiniRozevorozuCore emblem;
    emblem.setBounds (10, 10, 48, 48);
    window.addAndMakeVisible (emblem);
    emblem.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints)); // owned by the emblem

    // A tick 400 ms late moves only 250 ms worth.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    emblem.advanceTo (start + 400.0);
    EXPECT_NEAR (emblem.getPhase(), 0.1375, 1e-9);
    EXPECT_GT (repaints, 0);

    // Hidden for a minute: the phase stands still, nothing repaints, nothing is caught up.
    emblem.setVisible (false);
    repaints = 0;
    emblem.advanceTo (start + 400.0 + 60000.0);
    EXPECT_NEAR (emblem.getPhase(), 0.1375, 1e-9);
    EXPECT_EQ (repaints, 0);
    emblem.setVisible (true);
    emblem.advanceTo (start + 400.0 + 60000.0 + 41.0);
    EXPECT_NEAR (emblem.getPhase(), 0.1375 + 41.0 * 0.00055, 1e-9);
}

TEST_F (ArpStrip, FullSizeAndDockLayouts)
{
    using R = juce::Rectangle<int>;
    strip.setSize (324, 82);
    EXPECT_EQ (strip.octavesKnob.getBounds(), R (9, 7, 32, 21));
    EXPECT_EQ (strip.octavesLabel.getBounds(), R (44, 8, 40, 19));
    EXPECT_EQ (strip.openButton.getBounds(), R (258, 7, 56, 21));
    EXPECT_EQ (strip.arpToggle.getBounds(), R (8, 34, 48, 41));
    EXPECT_EQ (strip.modeBox.getBounds(), R (63, 34, 80, 41));
    EXPECT_EQ (strip.rateBox.getBounds(), R (151, 34, 80, 41));
    EXPECT_EQ (strip.gateKnob.getBounds(), R (240, 34, 34, 41));
    EXPECT_EQ (strip.swingKnob.getBounds(), R (281, 34, 34, 41));

    // The open dock's 154 × 107: power and mode keep their size, the rest of the row none.
    strip.setSize (154, 107);
    EXPECT_EQ (strip.openButton.getBounds(), R (88, 7, 56, 21));
    EXPECT_EQ (strip.arpToggle.getBounds(), R (8, 34, 48, 41));
    EXPECT_EQ (strip.modeBox.getBounds(), R (63, 34, 80, 41));
    for (auto* squeezed : std::initializer_list<juce::Component*>{&strip.rateBox, &strip.gateKnob, &strip.swingKnob})
        EXPECT_EQ (squeezed->getWidth(), 0);

    // Smaller than its content, nothing goes negative or overlaps the edge.
    strip.setSize (40, 20);
    for (auto* child : strip.getChildren())
    {
        EXPECT_GE (child->getWidth(), 0);
        EXPECT_LE (child->getRight(), 40);
    }
}

TEST_F (ArpStrip, PaintsItsSlabScanLinesAndRimsInFixedColours)
{
    strip.setSize (154, 107);
    const auto fills = orlune::test::ui::recordFills (154, 107, [&] (juce::Graphics& g) { strip.paint (g); });
    std::vector<float> scanRows;
    bool innerRim = false, outerRim = false;
    for (const auto& fill : fills)
    {
        if (fill.isColour (juce::Colour (0x14D6E5FFu)))
            scanRows.push_back (fill.bounds.getCentreY());
        innerRim = innerRim || fill.isColour (juce::Colour (0x66FF8A2Bu));
        outerRim = outerRim || fill.isColour (juce::Colour (0x33A6B6D8u));
    }
    EXPECT_EQ (scanRows, (std::vector<float>{8, 22, 36, 50, 64, 78, 92}));
    EXPECT_TRUE (innerRim);
    EXPECT_TRUE (outerRim);

    // No scan lines when the strip is 14 high or less.
    strip.setSize (154, 14);
    const auto shortFills = orlune::test::ui::recordFills (154, 14, [&] (juce::Graphics& g) { strip.paint (g); });
    EXPECT_TRUE (std::none_of (shortFills.begin(), shortFills.end(),
                               [] (const auto& f) { return f.isColour (juce::Colour (0x14D6E5FFu)); }));
}

TEST_F (ArpStrip, KnobsTurnOnTheirArcAndOpenCallsOnlyWhenSet)
{
    for (auto* knob : {&strip.gateKnob, &strip.swingKnob, &strip.octavesKnob})
    {
        const auto rotary = knob->getRotaryParameters();
        EXPECT_FLOAT_EQ (rotary.startAngleRadians, 1.15f * juce::MathConstants<float>::pi);
        EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.85f * juce::MathConstants<float>::pi);
        EXPECT_TRUE (rotary.stopAtEnd);
        EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
    }
    EXPECT_EQ (strip.octavesKnob.getMaximum(), 4.0); // the attachment's range, not the provisional 0..1

    strip.openButton.triggerClick(); // no callback: nothing happens
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    int opened = 0;
    strip.onOpen = [&opened] { ++opened; };
    strip.openButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (opened, 1);
}
