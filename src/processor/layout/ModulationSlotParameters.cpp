#include "core/OrluneModRouting.h"
#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
namespace
{
constexpr int kNumSlots = 32;
} // namespace

void addModulationSlotParameters (LayoutBuilder& builder)
{
    // A choice index is the catalog id of the source or destination.
    const auto sources = OrluneModRouting::makeSourceChoices();
    const auto destinations = OrluneModRouting::makeDestinationChoices();

    for (int slot = 1; slot <= kNumSlots; ++slot)
    {
        const juce::String n (slot);
        builder.addChoice ("MOD" + n + "_SRC", "Mod " + n + " Source", sources, 0);
        builder.addChoice ("MOD" + n + "_DST", "Mod " + n + " Dest", destinations, 0);
        // The default is the lower end of the range, not 0.
        builder.add ("MOD" + n + "_DEPTH", "Mod " + n + " Depth", ParamSpec::shortFloat (-1.0f, 1.0f, -1.0f));
    }
}
} // namespace orlune::layout
