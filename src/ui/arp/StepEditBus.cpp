/*
 * Applies one operation to a whole selection of steps at once, so a lane control can show a shared
 * value or overwrite it. Reads and writes both walk the selection and resolve a parameter for each
 * step through `parameterFor`. Readers convert, compare with the first value found and report
 * agreement. Writers gather the parameters first and change them inside one `SoundEdit`; the int
 * writer is a cast in front of the float one.
 */
#include "ui/arp/StepEditBus.h"

#include "ui/foundation/edit/SoundEdit.h"

#include <cmath>
#include <vector>

StepEditBus::StepEditBus (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree selection)
    : apvts (parameters)
    , selectionTree (std::move (selection))
{
}

juce::RangedAudioParameter* StepEditBus::parameterFor (const juce::String& prefix, int step) const
{
    return apvts.getParameter (prefix + juce::String (step));
}

template <typename Visit>
void StepEditBus::forEachValue (const juce::String& prefix, Visit&& visit) const
{
    forEachSelected (
        [&] (int step)
        {
            // `getValue` is normalised to 0..1, so it is converted to the parameter's own units
            // before a visitor compares it.
            if (auto* parameter = parameterFor (prefix, step))
                visit (parameter->convertFrom0to1 (parameter->getValue()));
        });
}

bool StepEditBus::readIntForSelection (const juce::String& prefix, int& out) const
{
    bool found = false, agree = true;
    forEachValue (prefix,
                  [&] (float value)
                  {
                      // Rounded before the comparison, so 2.0001 and 2 count as the same whole
                      // number.
                      const auto whole = (int)std::round (value);
                      if (! found)
                      {
                          found = true;
                          out = whole;
                      }
                      else if (whole != out)
                          agree = false;
                  });
    // Pitches 3, 3 and 4 leave 3 in `out` and return false: a first value exists, but it is not
    // shared by all.
    return found && agree;
}

bool StepEditBus::readFloatForSelection (const juce::String& prefix, float& out) const
{
    bool found = false, agree = true;
    forEachValue (prefix,
                  [&] (float value)
                  {
                      if (! found)
                      {
                          found = true;
                          out = value;
                      }
                      else if (std::abs (value - out) > 1.0e-6f)
                          agree = false;
                  });
    return found && agree;
}

void StepEditBus::setFloatAll (const juce::String& prefix, float value)
{
    // The list must be complete before anything changes, because the edit opens the gestures of
    // all its parameters up front.
    std::vector<juce::RangedAudioParameter*> lane;
    forEachSelected (
        [&] (int step)
        {
            if (auto* parameter = parameterFor (prefix, step))
                lane.push_back (parameter);
        });
    if (lane.empty())
        return;
    // Has to outlive the loop below, as the gestures end after the last value is set.
    const orlune::ui::SoundEdit edit (apvts, "Arp Step Lane",
                                      orlune::ui::SoundEdit::HostGestures (lane.begin(), lane.end()));
    for (auto* parameter : lane)
        edit.setValue (parameter, value);
}

void StepEditBus::setIntAll (const juce::String& prefix, int value)
{
    setFloatAll (prefix, (float)value);
}
