#pragma once

#include "core/WavetableCatalogEntry.h"

#include <vector>

namespace ORLUNE::Perception
{
class WavetableBehaviorLibrary;
}

namespace orlune::intent
{
// What the patch compiler may know about the wavetables for one generation: the behaviour
// library (nullptr when there is none to judge by), the catalog entries and the slots it may
// choose a table from. A read-only view; the library must outlive it. Message thread.
struct WavetableBehaviorAccess
{
    const ORLUNE::Perception::WavetableBehaviorLibrary* library = nullptr;
    std::vector<ORLUNE::WavetableCatalogEntry> catalogEntries;
    std::vector<int> selectableSlots;
};

// The view over the processor's catalog entries: the library only when it holds a model, and
// as selectable the slots of entries that own a slot, are not missing and are available.
WavetableBehaviorAccess makeWavetableBehaviorAccess (const ORLUNE::Perception::WavetableBehaviorLibrary& library,
                                                     std::vector<ORLUNE::WavetableCatalogEntry> catalogEntries);
} // namespace orlune::intent
