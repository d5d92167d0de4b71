/*
 * Creates grain routes on one processor and reads the stored slot values back, then clears one
 * grain target and tries a full matrix. The steps build on each other: the slots that earlier
 * steps fill decide which slot the next one gets.
 */
#include "ui/modulation/GrainModRoutePublisher.h"

#include "ui/support/RouteSlotEditing.h"

#include <gtest/gtest.h>

namespace
{
using Publisher = ORLUNE::UI::GrainModRoutePublisher;
using namespace orlune::test::ui;

TEST (GrainModRoutePublisher, WritesTheLowestFreeSlotAndClearsOnlyItsGrainTarget)
{
    MirewhelpAudioProcessor processor;
    setRoute (processor, 0, 1, 8);
    setRouteValue (processor, 1, "_DEPTH", 0.9f); // free: only the depth is set
    // A left-over lane or depth does not make slot 1 taken, and the new route must replace them
    // with -1 and 0.
    setRouteProperty (processor, 1, "_LANE", 4);

    struct Case
    {
        int source, selector;
        const char *paramId, *display;
        int slot;
        float storedSource, storedSelector;
    };
    const Case cases[] = {
        {5, 3, "OSC1_GRAIN_SIZE_MS", "Size", 1, 5.0f, 3.0f},
        {40, 25, "", "", 2, 25.0f, 18.0f}, // limited to the last source and selector
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        ASSERT_EQ (Publisher::createGrainRoute (processor, c.source, c.selector, c.paramId, c.display), c.slot);
        EXPECT_EQ (routeValue (processor, c.slot, "_SRC"), c.storedSource);
        EXPECT_EQ (routeValue (processor, c.slot, "_DST"), 0.0f);
        EXPECT_EQ (routeValue (processor, c.slot, "_GRAIN_DST"), c.storedSelector);
        EXPECT_EQ (routeValue (processor, c.slot, "_DEPTH"), 0.0f);
        EXPECT_EQ (routeProperty (processor, c.slot, "_LANE"), juce::var (-1));
        EXPECT_EQ (routeProperty (processor, c.slot, "_PARAM_ID").toString(), c.paramId);
        // A missing property also reads as an empty string above, so this check tells the two
        // apart: an empty id must leave no property at all.
        EXPECT_EQ (routeProperty (processor, c.slot, "_PARAM_ID").isVoid(), juce::String (c.paramId).isEmpty());
        EXPECT_EQ (routeProperty (processor, c.slot, "_DISPLAY").toString(), c.display);
    }

    Publisher::clearGrainSideband (processor, 1);
    EXPECT_EQ (routeValue (processor, 1, "_GRAIN_DST"), 0.0f);
    EXPECT_EQ (routeValue (processor, 1, "_SRC"), 5.0f) << "the source stays for the caller to clear";
    EXPECT_EQ (routeProperty (processor, 1, "_DISPLAY").toString(), "Size");

    for (int slot = 0; slot < 32; ++slot)
        setRoute (processor, slot, 1, 8);
    const auto full = describeRouteSlots (processor);
    EXPECT_EQ (Publisher::createGrainRoute (processor, 1, 2, {}, {}), -1);
    // Slots run from 0 to 31, so 32 is one past the end and must change nothing, like the refused
    // route before it.
    Publisher::clearGrainSideband (processor, 32);
    EXPECT_EQ (describeRouteSlots (processor), full);
}
} // namespace
