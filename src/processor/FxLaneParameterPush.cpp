/*
 * Copies the FX lanes' raw parameter values into the processor's parameter struct. The constructor
 * builds one row per module parameter, pairing the struct's field with one value pointer for each
 * lane, and push then walks the rows. The string lookups are thus paid once, and a push only loads
 * atomics and stores numbers. The rows keep pointers into both the tree and the struct, so both
 * must outlive this object.
 */
#include "processor/FxLaneParameterPush.h"

#include "core/ZuzorudivModuleType.h"
#include "core/ZuzorudivParams.h"

FxLaneParameterPush::FxLaneParameterPush (juce::AudioProcessorValueTreeState& tree, ProcessorParams& params)
{
    auto& lanes = params.fxLanes;

    // The algorithm is the one choice here, so it goes to the rows that push converts to integers;
    // the rest stay floats.
    addRow (tree, Zuzorudiv::Distortion, "algo", lanes.dist.algo, choiceRows);
    addRow (tree, Zuzorudiv::Distortion, "drive", lanes.dist.drive, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "tone", lanes.dist.tone, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "mix", lanes.dist.mix, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "bitdepth", lanes.dist.bitdepth, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "ratereduce", lanes.dist.ratereduce, floatRows);
    addRow (tree, Zuzorudiv::Distortion, "downsample", lanes.dist.downsample, floatRows);

    addRow (tree, Zuzorudiv::EQ, "low_gain", lanes.eq.lowGain, floatRows);
    addRow (tree, Zuzorudiv::EQ, "mid_freq", lanes.eq.midFreq, floatRows);
    addRow (tree, Zuzorudiv::EQ, "mid_gain", lanes.eq.midGain, floatRows);
    addRow (tree, Zuzorudiv::EQ, "mid_q", lanes.eq.midQ, floatRows);
    addRow (tree, Zuzorudiv::EQ, "high_gain", lanes.eq.highGain, floatRows);

    addRow (tree, Zuzorudiv::Chorus, "rate", lanes.chorus.rate, floatRows);
    addRow (tree, Zuzorudiv::Chorus, "depth", lanes.chorus.depth, floatRows);
    addRow (tree, Zuzorudiv::Chorus, "feedback", lanes.chorus.feedback, floatRows);
    addRow (tree, Zuzorudiv::Chorus, "centre_delay", lanes.chorus.centreDelay, floatRows);
    addRow (tree, Zuzorudiv::Chorus, "mix", lanes.chorus.mix, floatRows);

    addRow (tree, Zuzorudiv::Phaser, "rate", lanes.phaser.rate, floatRows);
    addRow (tree, Zuzorudiv::Phaser, "depth", lanes.phaser.depth, floatRows);
    addRow (tree, Zuzorudiv::Phaser, "feedback", lanes.phaser.feedback, floatRows);
    addRow (tree, Zuzorudiv::Phaser, "centre_freq", lanes.phaser.centreFreq, floatRows);
    addRow (tree, Zuzorudiv::Phaser, "mix", lanes.phaser.mix, floatRows);
}

template <typename T>
void FxLaneParameterPush::addRow (juce::AudioProcessorValueTreeState& tree, int moduleType, const char* suffix,
                                  ProcessorParams::LaneRow<T>& target, std::vector<Row<T>>& rows)
{
    // Suffix and module name must match the layout's ids exactly, since an id the tree doesn't
    // know gives a null pointer.
    Row<T> row;
    row.target = &target;

    for (int lane = 0; lane < ProcessorParams::kNumFxLanes; ++lane)
        row.sources[(size_t) lane] = tree.getRawParameterValue (
            Orlune::ZuzorudivParams::makeLaneParamId (lane, Zuzorudiv::getModuleTypeName (moduleType), suffix));

    rows.push_back (row);
}

void FxLaneParameterPush::push() noexcept
{
    // A parameter that was not found reads as 0 in every push, which overwrites whatever default
    // its field had.
    const auto read = [] (const std::atomic<float>* source) { return source != nullptr ? source->load() : 0.0f; };

    for (const auto& row : floatRows)
        for (size_t lane = 0; lane < row.sources.size(); ++lane)
            (*row.target)[lane] = read (row.sources[lane]);

    // Choice indices arrive as floats and the cast drops any fraction, so 2.0 gives 2.
    for (const auto& row : choiceRows)
        for (size_t lane = 0; lane < row.sources.size(); ++lane)
            (*row.target)[lane] = (int32_t) read (row.sources[lane]);
}
