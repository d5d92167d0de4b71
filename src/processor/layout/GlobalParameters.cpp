/*
 * Registers 27 parameters that belong to no single oscillator, filter or effect: voice and output
 * settings, visualisation, eight macros, the Delta source, FM and sync. Lists used only here are
 * local, while the oversampling and wavetable quality labels come from the shared lists. Choice
 * defaults are indices, so they depend on label order.
 */
#include "processor/layout/ChoiceLists.h"
#include "processor/layout/ParameterFamilies.h"

namespace orlune::layout
{
namespace
{
constexpr const char* kVisualizationModes[] = {"Classic", "Advanced",      "Clockwork",
                                               "Orrery",  "Alien Compass", "Hyper Core"};
// The order differs from choices::lfoShapes: index 1 is "Triangle" here and "Saw" there, so the
// lists are not interchangeable.
constexpr const char* kDeltaWaves[] = {"Sine", "Triangle", "Saw", "Square", "Noise (White)", "Noise (Pink)"};
constexpr const char* kFmAlgos[] = {"None",     "A->B",           "A->B->C",       "A->(B+C)",
                                    "(A+B)->C", "Double Carrier", "Feedback Loop", "Custom"};
constexpr const char* kSyncModes[] = {"Off", "Legacy", "Hard", "Soft", "Windowed"}; // "Off" disables sync

// One spec for all four depths, each starting at 0.
constexpr auto kFmDepth = ParamSpec::shortFloat (0.0f, 4.0f, 0.0f);
} // namespace

void addGlobalParameters (LayoutBuilder& builder)
{
    builder.add ("VOICES", "Voices", ParamSpec::integer (1, 16, 8));
    builder.add ("GLIDE_TIME", "Glide Time", ParamSpec::shortFloat (0.0f, 400.0f, 0.0f));      // ms
    builder.add ("MASTER_LEVEL", "Master Level", ParamSpec::shortFloat (-48.0f, 6.0f, -6.0f)); // dB
    builder.add ("OVERSAMPLING", "Oversampling", ParamSpec::choice (choices::oversampling, 0));
    builder.add ("GLOBAL_WT_QUALITY", "Global WT Quality", ParamSpec::choice (choices::wtQuality, 0));

    builder.add ("ADVANCED_VISUALIZATION", "Advanced Visualization", ParamSpec::toggle (false));
    // Index 3 is "Orrery".
    builder.add ("VISUALIZATION_MODE", "Visualization Mode", ParamSpec::choice (kVisualizationModes, 3));

    // Macros are numbered from 1 in both ID and name. An interval of 0 means no snapping, so they
    // move continuously.
    for (int macro = 1; macro <= 8; ++macro)
        builder.add ("MACRO" + juce::String (macro), "Macro " + juce::String (macro),
                     ParamSpec::range (0.0f, 1.0f, 0.0f, 1.0f, 0.0f));

    builder.add ("DELTA_WAVE", "Delta Wave", ParamSpec::choice (kDeltaWaves, 0));
    // The skew of 0.3 favours low ratios: mid-travel gives 0.25 + 31.75 * 0.5^(1/0.3), about 3.4.
    builder.add ("DELTA_RATIO", "Delta Ratio", ParamSpec::range (0.25f, 32.0f, 0.01f, 0.3f, 1.0f));
    builder.add ("DELTA_FEEDBACK", "Delta Feedback", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f));
    builder.add ("DELTA_LEVEL", "Delta Level", ParamSpec::shortFloat (0.0f, 1.0f, 0.0f));
    builder.add ("DELTA_AMOUNT", "Delta Mod Amount", ParamSpec::shortFloat (0.0f, 1.0f, 1.0f));

    builder.add ("FM_ALGO", "FM Algorithm", ParamSpec::choice (kFmAlgos, 0));
    builder.add ("FM_DEPTH_A_B", "FM Depth A->B", kFmDepth);
    // In these IDs D corresponds to "Delta" in the display name.
    builder.add ("FM_DEPTH_D_A", "FM Depth Delta->A", kFmDepth);
    builder.add ("FM_DEPTH_D_B", "FM Depth Delta->B", kFmDepth);
    builder.add ("FM_DEPTH_B_A", "FM Depth B->A", kFmDepth);

    builder.add ("SYNC_MODE", "Sync Mode", ParamSpec::choice (kSyncModes, 0));
    // Starts at full, but the mode above starts at "Off".
    builder.add ("SYNC_AMOUNT", "Sync Amount", ParamSpec::shortFloat (0.0f, 1.0f, 1.0f));
}
} // namespace orlune::layout
