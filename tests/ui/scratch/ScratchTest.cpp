/*
 * Prints the lowest drawn contrast of one sample string for five ink and background pairs, regular
 * and bold, at ten font heights; it holds no expectations, so the figures are there to be read and
 * cannot fail the run.
 */
#include "ui/foundation/OrluneFonts.h"
#include "ui/support/ContrastCensus.h"
#include <gtest/gtest.h>
TEST (Scratch, Sizes)
{
    for (auto [ink, bg] : {std::pair<juce::uint32, juce::uint32>{0xFF2A1A1A, 0xFFF5F2EE}, {0xFFE8E5DF, 0xFF181A1D}, {0xD92A1A1A, 0xFFF5F2EE}, {0xFFC8102E, 0xFFF5F3EF}, {0xFF9E0C24, 0xFFF5F3EF}})
    for (bool bold : {false, true})
    {
        juce::String line = juce::Colour (ink).toDisplayString (true) + (bold ? " B " : " R ");
        for (float h : {8.0f, 9.0f, 9.5f, 10.0f, 10.5f, 11.0f, 12.0f, 13.0f, 14.0f, 16.0f})
        {
            auto texts = orlune::test::ui::measureTexts (300, 40, [&] (juce::Graphics& g) {
                g.fillAll (juce::Colour (bg));
                g.setColour (juce::Colour (ink));
                g.setFont (OrluneFonts::make (h, bold));
                g.drawText ("Voices Detune Arm, then", juce::Rectangle<float> (4.3f, 5.0f, 290, 30), juce::Justification::centredLeft, false);
            });
            // Contrast ratios end at 21, so a printed 99.00 means that no text was measured.
            float worst = 99; for (auto& t : texts) worst = std::min (worst, t.drawnRatio);
            line << juce::String (h, 1) << ":" << juce::String (worst, 2) << " ";
        }
        printf ("%s\n", line.toRawUTF8());
    }
}
