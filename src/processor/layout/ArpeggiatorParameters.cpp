/*
 * Registers the arpeggiator's parameters with the layout builder: six global ones, then eight for
 * each of sixteen steps, 134 in all. The builder appends them in call order, so the sequence of
 * calls here is the sequence in the finished layout. Mode and rate defaults are indices into the
 * shared choice lists.
 */
#include "processor/layout/ChoiceLists.h"
#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
namespace
{
constexpr int kNumSteps = 16;
constexpr int kSyncSixteenth = 12; // "1/16"
// Used by the global gate and by every step's gate, so a change here moves the range and default
// of all seventeen.
constexpr auto kGate = ParamSpec::shortFloat (0.01f, 1.0f, 0.5f);
} // namespace

void addArpeggiatorParameters (LayoutBuilder& builder)
{
    builder.add ("ARP_ON", "Arp On", ParamSpec::toggle (false));
    builder.add ("ARP_MODE", "Arp Mode", ParamSpec::choice (choices::arpModes, 0));
    builder.add ("ARP_OCTAVES", "Arp Octaves", ParamSpec::integer (1, 4, 1));
    builder.add ("ARP_RATE_SYNC", "Arp Rate", ParamSpec::choice (choices::sync, kSyncSixteenth));
    builder.add ("ARP_GATE", "Arp Gate", kGate);
    builder.add ("ARP_SWING", "Arp Swing", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f));

    // The eight fields of one step are contiguous. Step on, velocity and gate are numbered
    // from 1; the five lane fields are indexed from 0 but named with the step number.
    for (int step = 0; step < kNumSteps; ++step)
    {
        // On the first pass s is "0" and k is "1", giving ARP_VEL_1 but arpStepProb_0, both
        // displayed as step 1. Swapping the two in an ID would detach it from whatever looks it
        // up.
        const juce::String s (step), k (step + 1);
        builder.add ("ARP_STEP_" + k, "Arp Step " + k, ParamSpec::toggle (true));
        builder.add ("ARP_VEL_" + k, "Arp Vel " + k, ParamSpec::shortFloat (0.0f, 1.0f, 0.8f));
        builder.add ("ARP_GATE_" + k, "Arp Gate " + k, kGate);
        builder.add ("arpStepProb_" + s, "Step " + k + " Probability",
                     ParamSpec::range (0.0f, 1.0f, 0.01f, 1.0f, 1.0f));
        builder.add ("arpStepRatchet_" + s, "Step " + k + " Ratchet", ParamSpec::integer (1, 8, 1));
        builder.add ("arpStepPitch_" + s, "Step " + k + " Pitch Offset", ParamSpec::integer (-24, 24, 0));
        builder.add ("arpStepHTiming_" + s, "Step " + k + " Humanize Timing",
                     ParamSpec::range (-0.05f, 0.05f, 0.001f, 1.0f, 0.0f));
        builder.add ("arpStepHVel_" + s, "Step " + k + " Humanize Velocity",
                     ParamSpec::range (-0.2f, 0.2f, 0.01f, 1.0f, 0.0f));
    }
}
} // namespace orlune::layout
