/*
 * Turns a sound state into lists of feature ids. One reader object answers lookups by parameter
 * id, and helpers for oscillators, routes and effects use it to append ids to the lists of a
 * shared analysis. They append freely, repeats included, because the lists are merged and
 * normalized only at the end. Values outside a name table give no id instead of failing.
 */
#include "presets/PresetCompatibilityAnalyzer.h"

#include "core/StateParams.h"
#include "core/ZuzorudivStateIds.h"
#include "presets/TagNormalization.h"

#include <array>
#include <cmath>
#include <optional>

namespace orlune
{
namespace
{
// In these tables the position is the stored parameter value, so 2 in the first one reads as
// "sample". Inserting or reordering names would change the ids reported for existing sounds; new
// ones belong at the end.
constexpr std::array<const char*, 3> kEngines{"virtual_analog", "wavetable", "sample"};
constexpr std::array<const char*, 8> kWarpModes{"off", "bend", "sync", "mirror", "fm", "quantize", "formant_shift", "soft_sync"};
constexpr std::array<const char*, 13> kFilterModels{"lp24_ladder", "lp12",  "hp12",  "bp12",  "notch", "peak",         "formant",
                                                    "comb",        "morph", "vowel", "phase", "sem",   "varislope_lpf"};
constexpr std::array<const char*, 4> kReverbAlgorithms{"legacy", "event_horizon", "prism", "singularity"};
constexpr std::array<const char*, 7> kDistortionAlgorithms{"tape",     "tube",       "diode",   "hardclip",
                                                           "bitcrush", "ratereduce", "wavefold"};
constexpr std::array<const char*, 6> kVisualizers{"classic", "advanced", "clockwork", "orrery", "alien_compass", "hyper_core"};

// A separator is only remembered when met and written before the next kept character, so runs
// collapse and none trails: " Soft  Saw! " becomes "soft_saw". Letters outside a-z count as
// separators too.
juce::String token (const juce::String& name)
{
    juce::String result;
    bool gap = false;
    for (auto c : name.toLowerCase())
    {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!keep)
        {
            // While nothing has been written yet the gap is dropped, which keeps the token from
            // starting with "_".
            gap = !result.isEmpty();
            continue;
        }
        if (gap)
            result << '_';
        result << juce::String::charToString (c);
        gap = false;
    }
    return result;
}

// Parameter values of either state shape: a root property first, then the parameter children.
class StateValues
{
public:
    explicit StateValues (const juce::ValueTree& tree)
        : root (tree)
    {
        // The parameter children are gathered once here, so the many lookups that follow search
        // the map instead of walking the tree again.
        collectStateParams (tree, params);
    }

    std::optional<double> get (const juce::String& id) const
    {
        // When an id exists both as a root property and as a parameter, the root property wins.
        if (const auto* property = root.getPropertyPointer (juce::Identifier (id)))
            return static_cast<double> (*property);
        const auto found = params.find (id);
        return found != params.end() ? std::optional<double> (found->second) : std::nullopt;
    }

    // An absent parameter reads as the fallback, so callers pass another one wherever zero is not
    // the neutral value.
    double valueOr (const juce::String& id, double fallback = 0.0) const { return get (id).value_or (fallback); }
    bool isOn (const juce::String& id) const { return valueOr (id) >= 0.5; }

    // An index into a name table, or nothing when absent or outside it.
    template <std::size_t N>
    const char* nameOf (const juce::String& id, const std::array<const char*, N>& names) const
    {
        const auto value = get (id);
        // Rounding NaN or infinity to an integer has no defined result, so such values are turned
        // away first.
        if (!value.has_value() || !std::isfinite (*value))
            return nullptr;
        // Values are rounded, not truncated: 1.6 selects entry 2, while -1 or the table's size
        // gives nothing.
        const auto index = static_cast<long> (std::lround (*value));
        return index >= 0 && index < static_cast<long> (N) ? names[static_cast<std::size_t> (index)] : nullptr;
    }

    // Looks at root properties only, not at the parameter map; an absent text comes back empty,
    // which the callers take as no stored design.
    juce::String text (const juce::String& id) const
    {
        if (const auto* property = root.getPropertyPointer (juce::Identifier (id)))
            return property->toString();
        return {};
    }

private:
    juce::ValueTree root;
    StateParamMap params;
};

// The two helpers for name and number lookups differ on absence: a missing engine type gives no
// engine id, whereas a stored 0 gives "virtual_analog".
void analyzeOscillator (const StateValues& values, int osc, const PresetCompatibilityAnalyzer::Resolver& resolver,
                        PresetCompatibilityAnalysis& analysis)
{
    auto& runtime = analysis.requiredRuntimeCapabilities;
    const juce::String prefix = "OSC" + juce::String (osc) + "_";
    const auto* engine = values.nameOf (prefix + "ENGINE_TYPE", kEngines);
    if (engine != nullptr)
        runtime.push_back (juce::String ("orlune.engine.") + engine);
    if (values.isOn ("osc" + juce::String (osc) + "_forge_mode"))
        runtime.push_back ("orlune.engine.forge");
    // This compares pointers, not text. It works because the lookup returns the table's own
    // element, and it is false for the null of an unknown engine.
    if (engine == kEngines[2] && values.isOn (prefix + "GRAINFIELD_ENABLE"))
        runtime.push_back ("orlune.engine.granular");
    if (engine == kEngines[1])
        if (const auto slot = values.get (prefix + "WT_TABLE"))
        {
            const int slotIndex = static_cast<int> (std::lround (*slot));
            // Calling an empty std::function throws, so each callback is tested before use. An
            // unknown set gives an empty token and no id.
            if (resolver.wavetableSetName)
                if (const auto name = token (resolver.wavetableSetName (slotIndex)); name.isNotEmpty())
                    runtime.push_back ("orlune.wt." + name);
            // Independent of the name above, so one slot can yield both a set id and the generated
            // id.
            if (resolver.isGeneratedWavetable && resolver.isGeneratedWavetable (slotIndex))
                runtime.push_back ("orlune.wt.generated");
        }
    // Entry 0 is "off", a valid name that must not be reported as a needed feature.
    if (const auto* warp = values.nameOf (prefix + "WARP_MODE", kWarpModes); warp != nullptr && warp != kWarpModes[0])
        runtime.push_back (juce::String ("orlune.warp.") + warp);
    // One voice is the neutral value, so a state without this parameter does not count as stacked.
    if (values.valueOr (prefix + "UNISON_VOICES", 1.0) > 1.0)
        runtime.push_back ("orlune.unison.stack");
    if (values.valueOr (prefix + "MUTATE_AMOUNT") > 0.0 || values.isOn (prefix + "IS_MUTATED"))
        runtime.push_back ("orlune.mutate.wavetable");
    if (values.isOn (prefix + "DNAFLUX_ENABLE"))
        runtime.push_back ("orlune.mutate.zoz_flux");

    if (values.text (prefix + "FORGE_JSON").trim().isNotEmpty())
        analysis.requiredAuthoringCapabilities.push_back ("orlune.forge.recipe");
    if (values.text (prefix + "PRISM_UI_JSON").trim().isNotEmpty())
        analysis.requiredAuthoringCapabilities.push_back ("orlune.mutate.prism_editor");
}

void analyzeRoutes (const StateValues& values, std::vector<juce::String>& runtime)
{
    for (int slot = 1; slot <= 32; ++slot)
    {
        const juce::String prefix = "MOD" + juce::String (slot) + "_";
        const auto source = std::lround (values.valueOr (prefix + "SRC"));
        // A route counts only when it has a source, a destination and a depth other than zero; a
        // negative depth counts as well. Absent parameters read as 0, so unused slots drop out
        // here.
        if (source == 0 || std::lround (values.valueOr (prefix + "DST")) == 0 || values.valueOr (prefix + "DEPTH") == 0.0)
            continue;
        runtime.push_back ("orlune.matrix.routes");
        // Source 16 with destination 3 and depth 0.2 reports both ids, source 15 only the first.
        if (source >= 16 && source <= 23)
            runtime.push_back ("orlune.mod.macros");
    }
}

void analyzeEffects (const StateValues& values, const juce::ValueTree& state, std::vector<juce::String>& runtime)
{
    // A missing mix reads as 0 and so reports no reverb, while a missing bypass reads as not
    // bypassed.
    if (values.valueOr ("REVERB_MIX") > 0.0 && !values.isOn ("REVERB_BYPASS"))
        if (const auto* algorithm = values.nameOf ("REVERB_ALGORITHM", kReverbAlgorithms))
            runtime.push_back (juce::String ("orlune.reverb.") + algorithm);
    if (values.valueOr ("DIST_MIX") > 0.0)
        if (const auto* algorithm = values.nameOf ("DIST_ALGO", kDistortionAlgorithms))
            runtime.push_back (juce::String ("orlune.dist.") + algorithm);

    // Without a chain child this iterates over an invalid tree, which has no children, so the loop
    // is simply skipped.
    for (const auto& slot : state.getChildWithName (state::zuzorudivChainType))
    {
        const auto type = token (slot.getProperty (state::rack::typeProperty).toString());
        if (slot.hasType (state::rack::slotType) && type.isNotEmpty() && !(bool) slot.getProperty (state::rack::bypassProperty))
            runtime.push_back ("orlune.fx." + type);
    }
}
} // namespace

PresetCompatibilityAnalysis PresetCompatibilityAnalyzer::analyze (const juce::ValueTree& state, const Resolver& resolver)
{
    PresetCompatibilityAnalysis analysis;
    // An invalid state gives four empty lists, the same result as a state in which nothing is
    // found.
    if (!state.isValid())
        return analysis;

    const StateValues values (state);
    auto& runtime = analysis.requiredRuntimeCapabilities;
    for (int osc = 1; osc <= 2; ++osc)
        analyzeOscillator (values, osc, resolver, analysis);
    // The filter table has no "off" entry, so a stored 0 reports "lp24_ladder"; only an absent or
    // out-of-range type reports nothing.
    for (const auto* filter : {"FILTER1_TYPE", "FILTER2_TYPE"})
        if (const auto* model = values.nameOf (filter, kFilterModels))
            runtime.push_back (juce::String ("orlune.filter.") + model);
    for (const auto* envelope : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
        if (values.isOn (envelope))
            runtime.push_back ("orlune.env.mseg");
    analyzeRoutes (values, runtime);
    if (values.isOn ("ARP_ON"))
        runtime.push_back ("orlune.arp.sequencer");
    if (values.valueOr ("OVERSAMPLING") >= 1.0)
        runtime.push_back ("orlune.sys.oversampling");
    analyzeEffects (values, state, runtime);
    if (const auto* view = values.nameOf ("VISUALIZATION_MODE", kVisualizers))
        analysis.requiredPresentationCapabilities.push_back (juce::String ("orlune.viz.") + view);

    auto& general = analysis.requiredCapabilities;
    // The general list is built after the last append to the other three; an id pushed later would
    // be missing from it.
    for (const auto* list : {&runtime, &analysis.requiredAuthoringCapabilities, &analysis.requiredPresentationCapabilities})
        general.insert (general.end(), list->begin(), list->end());
    // Merges the repeats left by the two oscillators, the envelopes and the routes: 32 active
    // routes end as a single routes id.
    for (auto* list : {&general, &runtime, &analysis.requiredAuthoringCapabilities, &analysis.requiredPresentationCapabilities})
        normalizeStringVector (*list);
    return analysis;
}
} // namespace orlune
