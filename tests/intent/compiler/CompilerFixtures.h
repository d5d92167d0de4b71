#pragma once

#include "intent/IntentParameterCatalog.h"
#include "intent/compiler/OrluneCompileReport.h"

#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>
#include <utility>

// Small sound states and catalogue rows for the patch compiler's tests.
namespace orlune::test
{
// A "PARAMS_V2" tree with one PARAM child {id, value} per pair, in order.
inline juce::ValueTree makeSeedState (std::initializer_list<std::pair<const char*, double>> params)
{
    juce::ValueTree state ("PARAMS_V2");
    for (const auto& [id, value] : params)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);
        child.setProperty ("value", value, nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

// The approved catalogue's row for the id (the test fails loudly on a miss).
inline intent::IntentApprovedParameter approvedRow (const juce::String& id)
{
    static const intent::IntentParameterCatalog catalog;
    const auto row = catalog.find (id);
    jassert (row.has_value());
    return row.value_or (intent::IntentApprovedParameter{});
}
} // namespace orlune::test
