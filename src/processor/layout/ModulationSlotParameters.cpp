#include "core/OrluneModRouting.h"
#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
namespace
{
constexpr int kNumSlots = 32;

// Adds one choice per slot: "MOD" + n + idSuffix, "Mod " + n + nameSuffix, default "Off".
void addSlotChoices (LayoutBuilder& builder, const char* idSuffix, const char* nameSuffix,
                     const juce::StringArray& labels)
{
    for (int slot = 1; slot <= kNumSlots; ++slot)
    {
        const juce::String n (slot);
        builder.addChoice ("MOD" + n + idSuffix, "Mod " + n + nameSuffix, labels, 0);
    }
}

// "Off", then the nine modulatable grain fields of oscillator 1 and of oscillator 2.
juce::StringArray makeGrainDestinationChoices()
{
    juce::StringArray labels{"Off"};
    for (int oscillator = 1; oscillator <= 2; ++oscillator)
        for (const auto* field : {"Position", "Scan Rate", "Size", "Density", "Spray", "Pitch Spread", "Coherence",
                                  "Stereo Field", "Anchor"})
            labels.add ("OSC" + juce::String (oscillator) + " Grain " + field);
    return labels;
}

// "Off", then five fields per band: band b's field f sits at 1 + 5 * (b - 1) + f.
juce::StringArray makeEQDestinationChoices()
{
    juce::StringArray labels{"Off"};
    for (int band = 1; band <= 6; ++band)
        for (const auto* field : {"Freq", "Q", "Gain", "Dyn Threshold", "Dyn Amount"})
            labels.add ("Band " + juce::String (band) + " " + field);
    return labels;
}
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

void addModulationGrainDestinationParameters (LayoutBuilder& builder)
{
    addSlotChoices (builder, "_GRAIN_DST", " Grain Destination", makeGrainDestinationChoices());
}

void addModulationEQDestinationParameters (LayoutBuilder& builder)
{
    addSlotChoices (builder, "_OEQ_DST", " ORLUNE EQ Destination", makeEQDestinationChoices());
}
} // namespace orlune::layout
