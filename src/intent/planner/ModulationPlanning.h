#pragma once

#include "intent/OrluneIntentTypes.h"
#include "intent/planner/PlannerCues.h"
#include "intent/VelmiraCandidatePlan.h"

#include <initializer_list>
#include <utility>

// The modulation routes and performance macros of a candidate plan. Internal to the planner
// (and its tests). Pure functions; message thread.
namespace orlune::intent::planner
{
// The route family the prompt's words pick ("neuro", "liquid", ...), or "none".
juce::String modRouteFamilyForIntent (const CueSubject& subject);

// Sets the family, clocking and allocation mode and appends the family's two routes; any
// family without a route pair of its own plans as "evolving".
void populateModRoutes (VelmiraModPlan& plan, const juce::String& family);

VelmiraModRoutePlan makeRoute (const juce::String& role, const juce::String& source, const juce::String& destination,
                               float depth, const juce::String& clocking, const juce::String& polarity, float rateHz,
                               int syncDivision, int preferredSlot, int shape);

using MacroDestinations = std::initializer_list<std::pair<const char*, float>>;

// Appends a macro with one route per destination (depths clamped to -0.7..0.7) and counts its
// routes in the plan's request; a macro without destinations is not added.
void addPerformanceMacro (VelmiraPerformancePlan& plan, int macroIndex, const juce::String& role,
                          const juce::String& label, MacroDestinations destinations);

// The macros of a candidate's axis, in order. They depend on the sound type, the targets, the
// filter plan's second stage and routing, and whether the prompt is dry.
void addAxisMacros (VelmiraPerformancePlan& plan, VelmiraVariationAxis axis, const CueSubject& subject,
                    SoundType plannedType, const VelmiraFilterCorePlan& filterPlan);
} // namespace orlune::intent::planner
