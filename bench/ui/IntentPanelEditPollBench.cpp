#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"

#include <benchmark/benchmark.h>
#include <juce_data_structures/juce_data_structures.h>

namespace
{
// One 500 ms tick of the mini panel while a surface shows and a sound is accepted: the whole
// parameter state is copied and hashed to notice a knob turn. Reported per tick, with the
// number of parameters hashed.
void BM_IntentPanelEditPollTick (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue ("velmiraParticipationEnabled", true);
    settings.setValue ("velmiraWelcomeSeen", true);
    orlune::DataSharingConsent::setOn (true);

    MirewhelpAudioProcessor processor;
    {
        orlune::intent::OrluneDevIntentPanel panel (processor);
        panel.setSize (480, 270);
        panel.refreshVelmiraParticipationState();
        panel.stopTimer();
        OrluneDevIntentPanelTestAccess::surfaceShown (panel) = true;
        OrluneDevIntentPanelTestAccess::accepted (panel) = true;
        OrluneDevIntentPanelTestAccess::acceptedBaseSnapshotHash (panel) = "sha256:none"; // never matches: every tick hashes
        for (auto _ : state)
            panel.timerCallback();
        state.counters["parameters"] = (double) processor.getParameters().size();
    }
    for (const char* key : {"velmiraParticipationEnabled", "velmiraWelcomeSeen", "velmiraStarterPromptCursor"})
        settings.removeValue (key);
    orlune::DataSharingConsent::setOn (false);
}
BENCHMARK (BM_IntentPanelEditPollTick)->Unit (benchmark::kMillisecond);
} // namespace
