#include "processor/PluginProcessor.h"
#include "ui/panels/GrainTelemetry.h"

#include <gtest/gtest.h>

using ORLUNE::UI::GrainTelemetry::isInterested;
using ORLUNE::UI::GrainTelemetry::setInterested;

TEST (GrainTelemetry, KeepsOneInterestPerObjectOscillatorAndProcessor)
{
    MirewhelpAudioProcessor processor, other;
    int panel = 0, bay = 0;

    // Oscillator numbers of 0 or less are oscillator 1, of 2 or more oscillator 2.
    setInterested (processor, 0, &panel, true);
    EXPECT_TRUE (isInterested (processor, 1, &panel));
    EXPECT_TRUE (isInterested (processor, -4, &panel));
    EXPECT_FALSE (isInterested (processor, 2, &panel));
    EXPECT_FALSE (isInterested (other, 1, &panel));

    // Registering twice counts once; one withdrawal ends it. Others keep theirs.
    setInterested (processor, 1, &panel, true);
    setInterested (processor, 3, &bay, true);
    setInterested (processor, 1, &panel, false);
    EXPECT_FALSE (isInterested (processor, 1, &panel));
    EXPECT_TRUE (isInterested (processor, 2, &bay));

    // A null object and withdrawing an unknown one change nothing.
    setInterested (processor, 1, nullptr, true);
    EXPECT_FALSE (isInterested (processor, 1, nullptr));
    setInterested (processor, 2, &panel, false);
    EXPECT_TRUE (isInterested (processor, 2, &bay));
    setInterested (processor, 2, &bay, false);
}
