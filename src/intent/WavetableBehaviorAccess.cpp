/*
 * Builds the wavetable view for one generation: a library without models becomes nullptr, and the
 * catalog entries are taken over and filtered into selectable slots.
 */
#include "intent/WavetableBehaviorAccess.h"

#include "intent/perception/WavetableBehaviorLibrary.h"

namespace orlune::intent
{
WavetableBehaviorAccess makeWavetableBehaviorAccess (const ORLUNE::Perception::WavetableBehaviorLibrary& library,
                                                     std::vector<ORLUNE::WavetableCatalogEntry> catalogEntries)
{
    WavetableBehaviorAccess access;
    access.library = library.models().empty() ? nullptr : &library;
    access.catalogEntries = std::move (catalogEntries);
    // Walks the entries now held by the view, because the parameter has been moved from.
    for (const auto& entry : access.catalogEntries)
        if (entry.slot > 0 && !entry.missing && entry.available)
            access.selectableSlots.push_back (entry.slot);
    return access;
}
} // namespace orlune::intent
