#pragma once

#include "intent/OrluneIntentTypes.h"
#include "intent/VelmiraCandidatePlan.h"

// Builds the plan of one candidate. Internal to the planner (and its tests). Pure; message
// thread.
namespace orlune::intent::planner
{
// The plan for a spec whose targets are finite, the planned sound type and the candidate's
// axis: specificity and diversity target, FX styles and suppressions, parameter families and
// body overlays, modulation routes, the dual-filter plan (canonical) and the macros.
VelmiraCandidatePlan makeCandidatePlan (const OrluneIntentSpec& spec, SoundType plannedType, VelmiraVariationAxis axis);
} // namespace orlune::intent::planner
