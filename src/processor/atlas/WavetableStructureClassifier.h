#pragma once

#include "core/WavetableAtlasPreview.h"
#include "processor/atlas/AtlasClock.h"

#include <cstdint>

namespace orlune::ui
{
// Decides what kind of table a frame stack is (a smooth hero surface, a structured shell, a
// dense or a turbulent table) so that the atlas can choose how to draw it. The stack is
// resampled to at most 64 frames of at most 256 samples, each frame is measured in time and
// frequency, neighbouring frames are compared, and four class scores with fixed weights pick
// the class.
namespace WavetableStructureClassifier
{
using Preview = ORLUNE::Visualization::Atlas::WavetableAtlasPreview;
using Profile = ORLUNE::Visualization::Atlas::WavetableAtlasStructureProfile;
using FailureReason = ORLUNE::Visualization::Atlas::WavetableAtlasAnalysisFailureReason;

// Analyses a real, fresh preview of at least 2 frames of at least 32 samples (the caller
// checks that). `analysisCounter` counts the runs that produced features, and once more a
// run whose features were not finite; a silent table counts none. Message thread (any
// thread that owns the counter).
Profile classify (const Preview& preview, uint64_t& analysisCounter, const AtlasMillisecondClock& clock);

// The failure profile of `preview`: no class, `reason` and `text`, tied to the preview's
// revision and stamped at nowMs, with its CSV row written as every other row.
Profile makeFailureProfile (const Preview& preview, FailureReason reason, const juce::String& text, double nowMs);

// The profile as one CSV row under kStructureProfileCsvHeader; reals with 4 decimals.
juce::String buildProfileCsvRow (const Profile& profile);
} // namespace WavetableStructureClassifier
} // namespace orlune::ui
