#pragma once

#include "intent/VelmiraCandidatePlan.h"

#include <map>
#include <set>
#include <string>

// The measures the candidate-set diversity compares two plans with. Pure functions; message
// thread.
namespace orlune::intent
{
// How far apart two filter stages are set, 0..1: cutoff (three decades or a differing cutoff
// meaning count fully) weighs most, then resonance, drive, envelope amount and character.
// The flags leave out the terms that a link zeroes.
float stageControlDistance (const VelmiraFilterStagePlan& a, const VelmiraFilterStagePlan& b, bool skipEnvAmount,
                            bool skipResonance);

// Role keys, "role#destination" route keys and each route key's depth, lower-cased and trimmed,
// from the applied routes of the macros the compiler placed on a macro 1..8.
struct PerformanceRouteKeys
{
    std::set<std::string> roles;
    std::set<std::string> routes;
    std::map<std::string, float> depths;
};
void collectPerformanceRouteKeys (const VelmiraMacroPlan* macros, int count, PerformanceRouteKeys& keys);

// 1 - |a ∩ b| / |a ∪ b| with byte-wise comparison; 0 for two empty sets.
float jaccardDistance (const std::set<std::string>& a, const std::set<std::string>& b);
} // namespace orlune::intent
