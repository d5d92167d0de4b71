/*
 * Checks the view that makeWavetableBehaviorAccess builds from a behavior library and a list of
 * catalog entries. The first test takes one library from empty, through a failed load, to holding
 * a model, and rebuilds the view at each stage. The second feeds hand-made entries to pin down
 * which slots count as selectable.
 */
#include "intent/WavetableBehaviorAccess.h"
#include "intent/perception/WavetableBehaviorFixtures.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/WavetableCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace
{
TEST (WavetableBehaviorAccess, ViewOfAProcessorWithEmptyLibraryFolders)
{
    MirewhelpAudioProcessor processor;
    ORLUNE::Perception::WavetableBehaviorLibrary library;

    auto access = orlune::intent::makeWavetableBehaviorAccess (library, processor.getWavetableCatalogEntries());
    EXPECT_EQ (access.library, nullptr) << "no library while it holds no model";
    std::vector<int> builtInSlots (34);
    std::iota (builtInSlots.begin(), builtInSlots.end(), 1);
    // Sorted as a copy, so the check covers which slots are present and not their order.
    auto selectable = access.selectableSlots; // in the catalog's listing order
    std::sort (selectable.begin(), selectable.end());
    EXPECT_EQ (selectable, builtInSlots);
    EXPECT_EQ (access.catalogEntries.size(), processor.getWavetableCatalogEntries().size());

    // A document nested too deeply loads nothing: the compiler runs without the library.
    EXPECT_FALSE (library.loadFromJson (juce::String::repeatedString ("[", 100000)));
    EXPECT_EQ (orlune::intent::makeWavetableBehaviorAccess (library, processor.getWavetableCatalogEntries()).library,
               nullptr);

    ASSERT_TRUE (library.loadFromJson (ORLUNE::Perception::WavetableBehaviorLibrary::serializeModels (
        {orlune::test::makeBehaviorModel (1, "orlune.basic.shapes")}, {})));
    // The view has to be built again: the earlier one still holds the null pointer it got before
    // the load.
    access = orlune::intent::makeWavetableBehaviorAccess (library, processor.getWavetableCatalogEntries());
    // The view points at the caller's library, so that library must outlive it.
    EXPECT_EQ (access.library, &library);
}

TEST (WavetableBehaviorAccess, OnlySlottedPresentAvailableEntriesAreSelectable)
{
    using Entry = ORLUNE::WavetableCatalog::Entry;
    const auto entry = [] (int slot, bool missing, bool available)
    {
        Entry e;
        e.slot = slot;
        e.missing = missing;
        e.available = available;
        return e;
    };
    ORLUNE::Perception::WavetableBehaviorLibrary library;
    const auto access = orlune::intent::makeWavetableBehaviorAccess (
        library, {entry (3, false, true), entry (0, false, true), entry (4, true, true), entry (5, false, false),
                  entry (40, false, true)});
    // Slot 0 is no slot, 4 is missing and 5 is unavailable, which leaves 3 and 40.
    EXPECT_EQ (access.selectableSlots, (std::vector<int>{3, 40}));
    // Filtering touches the slots only; rejected entries stay in the list.
    EXPECT_EQ (access.catalogEntries.size(), 5u);
}
} // namespace
