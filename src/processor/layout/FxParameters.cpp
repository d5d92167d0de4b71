/*
 * Feeds the FX field tables to the layout builder, once as global parameters under their legacy
 * IDs and once per lane under resolved lane IDs. The global pass yields 105 parameters, 32 of them
 * delay taps.
 */
#include "core/ZuzorudivParams.h"
#include "processor/layout/FxFields.h"
#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
void addLegacyFxParameters (LayoutBuilder& builder)
{
    for (const auto type : legacyModuleTypes())
    {
        for (const auto& field : fieldsOf (type))
            builder.add (field.legacyId, field.name, field.spec);

        // The global delay's eight taps follow its plain fields, the four of one tap together.
        if (type == Zuzorudiv::Delay)
            for (int tap = 1; tap <= kNumDelayTaps; ++tap)
                for (const auto& field : delayTapFields())
                    builder.add (field.legacyIdPrefix + juce::String (tap), field.namePrefix + juce::String (tap),
                                 field.spec);
    }
}

void addFxLaneParameters (LayoutBuilder& builder)
{
    // Lanes form the outer loop, so each lane's parameters are contiguous. The lambda may capture
    // the builder by reference because it is called only during forEachLaneField.
    for (int lane = 0; lane < Orlune::ZuzorudivParams::kNumLanes; ++lane)
        forEachLaneField (lane, [&builder] (const juce::String& id, const juce::String& name, const ParamSpec& spec)
                          { builder.add (id, name, spec); });
}
} // namespace orlune::layout
