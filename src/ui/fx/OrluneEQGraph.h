#pragma once

#include "dsp/fx/OrluneEQResponseSnapshot.h"
#include "dsp/fx/OrluneEQSpectrumFrame.h"
#include "ui/foundation/ThemeMaterials.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Zuzorudiv
{
// The response display of the six-band dynamic EQ panel. The panel owns it, lays it out and
// writes the state below into it: the selected band, the view, the analyzer switch, the
// bypass and channel mode of the module, the theme's EQ material, and on every refresh the
// response the parameters ask for, the analyzer's live response and its spectra. For now it
// draws the chamber's background only. Message thread.
class OrluneEQGraph : public juce::Component
{
public:
    // `lane` 0..7: the FX rack lane whose EQ parameters the graph shows.
    OrluneEQGraph (juce::AudioProcessorValueTreeState& parameters, int lane,
                   std::function<void (int band)> onBandSelected);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Fired when the curves' tint changes; the panel repaints the strip that echoes it.
    std::function<void()> onTintChanged;
    // Fired with the band a pick selects.
    std::function<void (int)> onBandSelected;

    juce::AudioProcessorValueTreeState& parameters;
    const int lane;
    int selectedBand = 0;     // 0..5
    bool compact = true;      // the rack card's geometry
    bool curvesDirty = true;  // rebuild the curves at the next paint
    bool analyzerEnabled = false;
    bool bypassed = false;
    int channelMode = 0; // 0 Stereo, 1 MidOnly, 2 SideOnly
    OrluneUI::OrluneEQMaterial material;
    bool parameterResponseValid = false;
    ORLUNE::DSP::OrluneEQResponseSnapshot parameterResponse;
    bool liveResponseValid = false; // liveResponse holds an accepted snapshot
    ORLUNE::DSP::OrluneEQResponseSnapshot liveResponse;
    bool spectrumAvailable = false; // spectrumFrame holds an accepted frame
    ORLUNE::DSP::OrluneEQSpectrumFrame spectrumFrame;
    bool spectrumFresh = false; // under 500 ms old when it was read

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneEQGraph)
};
} // namespace Zuzorudiv
