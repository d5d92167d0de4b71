#include "ui/synth/DeltaRoutingComponent.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/DeltaSectionFixture.h"

#include <gtest/gtest.h>

namespace
{
using RoutingTest = DeltaSectionTest;

struct KnobRow
{
    std::unique_ptr<ModulatableKnob> DeltaRoutingComponent::*knob;
    const char* parameterId;
    int destination;
    const char* caption;
    const char* label;
};

const KnobRow rows[] = {
    {&DeltaRoutingComponent::abKnob, "FM_DEPTH_A_B", 124, "FM A->B: Main FM/PM Depth", "A-B"},
    {&DeltaRoutingComponent::baKnob, "FM_DEPTH_B_A", 127, "FM B->A: Cross-Feedback Depth", "B-A"},
    {&DeltaRoutingComponent::daKnob, "FM_DEPTH_D_A", 125, "Delta->A: Modulator Injection to A", "D-A"},
    {&DeltaRoutingComponent::dbKnob, "FM_DEPTH_D_B", 126, "Delta->B: Modulator Injection to B", "D-B"},
};

// Four depth knobs in table order, each captioned, on the editor's look, with one slider
// attachment each, appended in the same order.
TEST_F (RoutingTest, BuildsFourCaptionedDepthKnobsWithTheirAttachmentsInOrder)
{
    for (const char* id : {"FM_DEPTH_A_B", "FM_DEPTH_B_A", "FM_DEPTH_D_A", "FM_DEPTH_D_B"})
        setParameter (id, 0.0f);
    auto& section = makeRouting();
    EXPECT_EQ (section.getTooltip(), "Flux Router: FM Matrix Controls");
    EXPECT_EQ (&section.getLookAndFeel(), &section.deltaLookAndFeel);
    EXPECT_EQ (section.getTimerInterval(), 200);
    ASSERT_EQ (sliderAttachments.size(), 4u);

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.parameterId);
        auto& knob = *(section.*row.knob);
        EXPECT_EQ (section.getChildComponent ((int)i), &knob) << "child order";
        EXPECT_EQ (knob.destinationId, row.destination);
        EXPECT_EQ (knob.lane, -1);
        EXPECT_EQ (knob.grainDestination, 0);
        EXPECT_EQ (knob.getParameterId(), row.parameterId);
        EXPECT_EQ (knob.getTooltip(), row.caption);
        EXPECT_EQ (knob.getDisplayName(), row.caption);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (&knob.getLookAndFeel(), &editor->getLookAndFeel());
    }

    // Attachment i belongs to knob i: once it is gone, only that knob stops following.
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        SCOPED_TRACE (rows[i].parameterId);
        sliderAttachments[i].reset();
        for (size_t j = 0; j < std::size (rows); ++j)
        {
            const float value = 0.5f + (float)(i * 4 + j) * 0.05f;
            setParameter (rows[j].parameterId, value);
            EXPECT_EQ (std::abs ((section.*rows[j].knob)->getValue() - value) < 1.0e-3, j > i) << rows[j].parameterId;
        }
    }
}

TEST_F (RoutingTest, PlacesTheKnobsAndTheChassisCentredInTheirArea)
{
    struct Layout
    {
        int width, height;
        juce::Rectangle<int> ba, da, db, ab;
        juce::Rectangle<float> chassis;
    };
    const Layout layouts[] = {
        {120, 120, {44, 36, 33, 33}, {1, 4, 33, 33}, {87, 4, 33, 33}, {44, 75, 33, 33}, {12, 12, 96, 96}},
        {140, 140, {51, 43, 39, 39}, {1, 11, 39, 39}, {101, 11, 39, 39}, {51, 89, 39, 39}, {14, 14, 112, 112}},
        {200, 120, {84, 36, 33, 33}, {41, 4, 33, 33}, {127, 4, 33, 33}, {84, 75, 33, 33}, {52, 12, 96, 96}},
    };
    auto& section = makeRouting();
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (juce::String (layout.width) + " x " + juce::String (layout.height));
        section.setSize (layout.width, layout.height);
        EXPECT_EQ (section.baKnob->getBounds(), layout.ba);
        EXPECT_EQ (section.daKnob->getBounds(), layout.da);
        EXPECT_EQ (section.dbKnob->getBounds(), layout.db);
        EXPECT_EQ (section.abKnob->getBounds(), layout.ab);
        EXPECT_EQ (section.chassisBounds, layout.chassis);
    }

    // A tiny area: knobs of size 0 and a chassis under 2.4 px; painting it is harmless.
    section.setSize (2, 2);
    EXPECT_TRUE (section.abKnob->getBounds().isEmpty());
    EXPECT_LT (section.chassisBounds.getWidth(), 2.4f);
    EXPECT_GE (section.chassisBounds.getWidth(), 0.0f);
    orlune::test::ui::paintToImage (section);
}

// The chassis stands tip up: the corners of its flat edge are at the bottom, the tip at the
// top; the captions sit centred on each knob's column, their middle 4 px below the knob.
TEST_F (RoutingTest, DrawsTheChassisTipUpWithCaptionsBelowTheKnobs)
{
    auto& section = makeRouting();
    // White captions: they read on the chassis and the page alike, so they keep their ink.
    section.deltaLookAndFeel.palette.labelText = juce::Colours::white;
    for (auto* child : section.getChildren())
        child->setVisible (false);
    const auto image = orlune::test::ui::paintToImage (section);
    orlune::test::ui::writeToGallery (image, "delta-routing-layout.png");

    EXPECT_GT (image.getPixelAt (20, 100).getAlpha(), 200) << "lower left corner of the flat edge";
    EXPECT_GT (image.getPixelAt (100, 100).getAlpha(), 200) << "lower right corner";
    EXPECT_EQ (image.getPixelAt (30, 30).getAlpha(), 0) << "beside the tip";
    EXPECT_EQ (image.getPixelAt (90, 30).getAlpha(), 0) << "beside the tip";

    const auto isCaptionInk = [] (juce::Colour c)
    { return c.getAlpha() > 60 && c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };
    const auto font = OrluneFonts::bold (9.0f);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        const auto knob = (section.*row.knob)->getBounds();
        int top = image.getHeight(), bottom = -1, left = image.getWidth(), right = -1;
        for (int y = knob.getBottom() - 6; y < juce::jmin (image.getHeight(), knob.getBottom() + 14); ++y)
            for (int x = knob.getX(); x < knob.getRight(); ++x)
                if (isCaptionInk (image.getPixelAt (x, y)))
                {
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                }
        ASSERT_GE (bottom, 0) << "caption drawn";
        // Capitals and the hyphen: the ink's middle lies 4 px below the knob, give or take the
        // font's baseline rounding.
        EXPECT_NEAR ((top + bottom + 1) / 2.0, knob.getBottom() + 4.0, 2.0);
        EXPECT_NEAR ((left + right + 1) / 2.0, knob.getCentreX(), 1.5);
        EXPECT_NEAR (right + 1 - left, font.getStringWidthFloat (row.label), 2.5) << "Rajdhani bold 9";
    }
}
} // namespace
