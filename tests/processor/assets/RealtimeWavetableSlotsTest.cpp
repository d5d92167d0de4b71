#include <gtest/gtest.h>

#include "processor/assets/RealtimeWavetableSlots.h"

namespace
{
std::shared_ptr<const WavetableSet> namedSet (const char* name)
{
    auto set = std::make_shared<WavetableSet>();
    set->name = name;
    return set;
}
} // namespace

TEST (RealtimeWavetableSlots, LookupsFallBackToSlotOneOnlyInsideTheTable)
{
    ORLUNE::RealtimeWavetableSlots slots;
    EXPECT_EQ (slots.getWavetableSet (0), nullptr);
    EXPECT_EQ (slots.getWavetableSet (5), nullptr); // empty slot 1: no further fallback

    const auto basic = namedSet ("basic");
    slots.publish (1, basic, false); // the entry is not consulted for slot 1
    EXPECT_EQ (slots.getWavetableSet (0), basic);
    EXPECT_EQ (slots.getWavetableSet (5), basic);
    EXPECT_EQ (slots.getWavetableSet (4095), basic);
    EXPECT_EQ (slots.getWavetableSet (4096), nullptr);
    EXPECT_EQ (slots.getWavetableSet (-1), nullptr);
}

TEST (RealtimeWavetableSlots, PublishingRespectsRangeAndPlayability)
{
    ORLUNE::RealtimeWavetableSlots slots;
    const auto basic = namedSet ("basic");
    const auto other = namedSet ("other");
    slots.publish (1, basic, true);

    slots.publish (0, other, true);
    slots.publish (4097, other, true);
    slots.publish (1, nullptr, true); // slot 1 keeps its table
    EXPECT_EQ (slots.getWavetableSet (0), basic);

    slots.publish (40, other, false); // not playable: the fallback is stored
    EXPECT_EQ (slots.getWavetableSet (39), basic);
    slots.publish (40, other, true);
    EXPECT_EQ (slots.getWavetableSet (39), other);
    slots.publish (40, nullptr, true);
    EXPECT_EQ (slots.getWavetableSet (39), basic);

    // The fallback is copied, so a later slot 1 does not reach slots published before it.
    const auto replacement = namedSet ("replacement");
    slots.publish (1, replacement, true);
    EXPECT_EQ (slots.getWavetableSet (39), basic);
    slots.publishFallback (40);
    EXPECT_EQ (slots.getWavetableSet (39), replacement);
}
