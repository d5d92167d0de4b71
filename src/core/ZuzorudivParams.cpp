/*
 * Translates between a module's global field IDs and the parameter IDs that one lane of the FX
 * rack uses. A type name is first looked up in kLaneModules; the index found then selects both the
 * short name for the ID and, through BindingLists, the type's field list, so the two orders have
 * to agree. resolveLaneParamId finds the suffix in that list and leaves the range check and the
 * assembly to makeLaneParamId. Anything that can't be mapped comes back as an empty list or an
 * empty string.
 */
#include "core/ZuzorudivParams.h"

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivModuleType.h"

#include <array>
#include <utility>

namespace Orlune::ZuzorudivParams
{
namespace
{
// The full type name is not kept here: findLaneModule asks getModuleTypeName for it, so a type's
// name has one source. The short name goes into the lane IDs, and changing one changes the ID of
// every field of that module on all eight lanes.
struct LaneModule
{
    Zuzorudiv::ModuleType type;
    const char* shortName;
};

// The eleven module types that own lane parameters, in the order names are compared.
constexpr std::array<LaneModule, 11> kLaneModules{{
    {Zuzorudiv::Distortion, "dist"},
    {Zuzorudiv::EQ, "eq"},
    {Zuzorudiv::Delay, "delay"},
    {Zuzorudiv::Reverb, "reverb"},
    {Zuzorudiv::Chorus, "chorus"},
    {Zuzorudiv::Phaser, "phaser"},
    {Zuzorudiv::Parallax, "parallax"},
    {Zuzorudiv::Rerarera, "rerarera"},
    {Zuzorudiv::Prism, "prism"},
    {Zuzorudiv::Dynamics, "dyn"},
    {Zuzorudiv::OrluneEQ, "oeq"},
}};

// Index into kLaneModules of an exact type name, or -1.
int findLaneModule (const juce::String& type)
{
    // The index counts rows and is not the enum value. They agree from Distortion (0) to Dynamics
    // (9), but OrluneEQ has the value 11 and sits in row 10, because Unknown (10) has no row. The
    // name "Unknown" therefore ends in -1 like any other name without a row.
    for (size_t i = 0; i < kLaneModules.size(); ++i)
        if (type == Zuzorudiv::getModuleTypeName (kLaneModules[i].type))
            return (int)i;
    return -1;
}

using BindingList = std::vector<Binding>;
using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

// Turns the literals into juce::String pairs that the list owns. The order written is kept, and
// resolveLaneParamId takes the first match, so an ID listed twice would resolve to the earlier
// suffix.
BindingList makeList (Pairs pairs)
{
    BindingList list;
    list.reserve (pairs.size());
    for (const auto& [legacyId, suffix] : pairs)
        list.push_back ({legacyId, suffix});
    return list;
}

// Gives 44 bindings: the 12 fixed fields here and four for each of the eight taps.
BindingList makeDelayList()
{
    auto list = makeList ({{"DELAY_TIME", "time"},
                           {"DELAY_RATE_SYNC", "rate_sync"},
                           {"DELAY_SYNC", "sync"},
                           {"DELAY_PING_PONG", "ping_pong"},
                           {"DELAY_FEEDBACK", "feedback"},
                           {"DELAY_TONE", "tone"},
                           {"DELAY_MOD_RATE", "mod_rate"},
                           {"DELAY_MOD_DEPTH", "mod_depth"},
                           {"DELAY_MIX", "mix"},
                           {"DELAY_RHYTHM", "rhythm"},
                           {"DELAY_SPREAD", "spread"},
                           {"DELAY_CHARACTER", "character"}});

    // Taps are numbered from 1 in both names. The suffix is not just the lower-case global name:
    // for tap 3, DELAY_TAP_TIME_3 pairs with tap_time_mult_3 and DELAY_TAP_FB_3 with
    // tap_feedback_3, so a suffix has to be looked up and can't be derived.
    for (int tap = 1; tap <= 8; ++tap)
    {
        // Being a juce::String, n makes each + below a concatenation; with a plain int it would be
        // pointer arithmetic on the literal.
        const juce::String n (tap);
        list.push_back ({"DELAY_TAP_TIME_" + n, "tap_time_mult_" + n});
        list.push_back ({"DELAY_TAP_LEVEL_" + n, "tap_level_" + n});
        list.push_back ({"DELAY_TAP_PAN_" + n, "tap_pan_" + n});
        list.push_back ({"DELAY_TAP_FB_" + n, "tap_feedback_" + n});
    }
    return list;
}

// Takes its fields from the schema table, so a field added there gets its binding here without a
// second list to maintain.
BindingList makeOrluneEQList()
{
    BindingList list;
    list.reserve (OrluneEQSchema::kFields.size());
    for (const auto& field : OrluneEQSchema::kFields)
        list.push_back ({field.globalName, field.field});
    return list;
}

// All eleven lists, in the order of kLaneModules.
struct BindingLists
{
    // The lists are members with initialisers, so constructing one BindingLists fills all eleven.
    // The first lookup of any type pays for all of them, and later ones only read. Suffixes such
    // as "mix" or "tone" recur in several lists; they stay distinct as parameters because the
    // short name goes into the ID.
    BindingList kDistortion = makeList ({{"DIST_ALGO", "algo"},
                                         {"DIST_DRIVE", "drive"},
                                         {"DIST_TONE", "tone"},
                                         {"DIST_MIX", "mix"},
                                         {"DIST_BITDEPTH", "bitdepth"},
                                         {"DIST_RATEREDUCE", "ratereduce"},
                                         {"DIST_DOWNSAMPLE", "downsample"}});
    BindingList kEQ = makeList ({{"EQ_LOW_GAIN", "low_gain"},
                                 {"EQ_MID_FREQ", "mid_freq"},
                                 {"EQ_MID_GAIN", "mid_gain"},
                                 {"EQ_MID_Q", "mid_q"},
                                 {"EQ_HIGH_GAIN", "high_gain"}});
    BindingList kDelay = makeDelayList();
    BindingList kReverb = makeList ({{"REVERB_SIZE", "size"},
                                     {"REVERB_ALGORITHM", "algorithm"},
                                     {"REVERB_TONE", "tone"},
                                     {"REVERB_LOW_DECAY", "low_decay"},
                                     {"REVERB_CHARACTER", "character"},
                                     {"REVERB_FREEZE", "freeze"},
                                     {"REVERB_DUCKING", "ducking"},
                                     {"REVERB_PRE_DELAY", "pre_delay"},
                                     {"REVERB_WIDTH", "width"},
                                     {"REVERB_MIX", "mix"},
                                     {"REVERB_BYPASS", "bypass"}});
    BindingList kChorus = makeList ({{"CHORUS_RATE", "rate"},
                                     {"CHORUS_DEPTH", "depth"},
                                     {"CHORUS_FEEDBACK", "feedback"},
                                     {"CHORUS_CENTRE_DELAY", "centre_delay"},
                                     {"CHORUS_MIX", "mix"}});
    BindingList kPhaser = makeList ({{"PHASER_RATE", "rate"},
                                     {"PHASER_DEPTH", "depth"},
                                     {"PHASER_FEEDBACK", "feedback"},
                                     {"PHASER_CENTRE_FREQ", "centre_freq"},
                                     {"PHASER_MIX", "mix"}});
    BindingList kParallax = makeList ({{"PARALLAX_WIDTH", "width"},
                                       {"PARALLAX_DEPTH", "depth"},
                                       {"PARALLAX_BLOOM", "bloom"},
                                       {"PARALLAX_CENTER_LOCK", "center_lock"},
                                       {"PARALLAX_SKEW", "skew"},
                                       {"PARALLAX_PRECEDENCE", "precedence"},
                                       {"PARALLAX_AIR", "air"},
                                       {"PARALLAX_ANCHOR", "anchor"},
                                       {"PARALLAX_MIX", "mix"}});
    BindingList kRerarera = makeList ({{"RERARERA_RATE", "rate"},
                                       {"RERARERA_SYNC", "sync"},
                                       {"RERARERA_SWING", "swing"},
                                       {"RERARERA_SLICE", "slice"},
                                       {"RERARERA_REPEAT", "repeat"},
                                       {"RERARERA_GATE", "gate"},
                                       {"RERARERA_CHANCE", "chance"},
                                       {"RERARERA_JITTER", "jitter"},
                                       {"RERARERA_REVERSE", "reverse"},
                                       {"RERARERA_SPREAD", "spread"},
                                       {"RERARERA_MIX", "mix"}});
    BindingList kPrism = makeList ({{"PRISM_FOCUS", "focus"},
                                    {"PRISM_SPAN", "span"},
                                    {"PRISM_WARP", "warp"},
                                    {"PRISM_DIFFUSE", "diffuse"},
                                    {"PRISM_MEMORY", "memory"},
                                    {"PRISM_TILT", "tilt"},
                                    {"PRISM_SPLIT", "split"},
                                    {"PRISM_MIX", "mix"}});
    BindingList kDynamics = makeList ({{"DYN_MODE", "mode"},
                                       {"DYN_DRIVE", "drive"},
                                       {"DYN_THRESHOLD", "threshold"},
                                       {"DYN_RATIO", "ratio"},
                                       {"DYN_AMOUNT", "amount"},
                                       {"DYN_ATTACK", "attack"},
                                       {"DYN_RELEASE", "release"},
                                       {"DYN_KNEE", "knee"},
                                       {"DYN_MAKEUP", "makeup"},
                                       {"DYN_AUTO_MAKEUP", "auto_makeup"},
                                       {"DYN_OUTPUT", "output"},
                                       {"DYN_CEILING", "ceiling"},
                                       {"DYN_MIX", "mix"},
                                       {"DYN_SC_HPF", "sc_hpf"},
                                       {"DYN_DETECTOR", "detector"},
                                       {"DYN_UPDOWN_BALANCE", "updown_balance"},
                                       {"DYN_BAND_MODE", "band_mode"},
                                       {"DYN_LOW_XOVER", "low_xover"},
                                       {"DYN_HIGH_XOVER", "high_xover"},
                                       {"DYN_LOW_TRIM", "low_trim"},
                                       {"DYN_MID_TRIM", "mid_trim"},
                                       {"DYN_HIGH_TRIM", "high_trim"},
                                       {"DYN_CLIP", "clip"},
                                       {"DYN_QUALITY", "quality"}});
    BindingList kOrluneEQ = makeOrluneEQList();

    // Expects an index from findLaneModule that has already been checked, 0 to 10; there is no
    // bounds check here, and -1 would become a huge size_t.
    const BindingList& byModuleIndex (int index) const
    {
        // Row for row the order of kLaneModules. A swapped pair would still compile but give one
        // module the fields of another, and a new module needs an entry in both places and a
        // larger size in both. Only the pointer array is local; the reference returned is to a
        // member, so it outlives the call.
        const std::array<const BindingList*, 11> lists{&kDistortion, &kEQ,       &kDelay,    &kReverb,
                                                       &kChorus,     &kPhaser,   &kParallax, &kRerarera,
                                                       &kPrism,      &kDynamics, &kOrluneEQ};
        return *lists[(size_t)index];
    }
};
} // namespace

const std::vector<Binding>& getBindingsForType (const juce::String& type)
{
    // Thread-safe one-time initialisation; read-only afterwards.
    static const BindingLists lists;

    // Even a name without a row gets past the line above, so it too triggers the building of the
    // lists.
    const auto index = findLaneModule (type);
    if (index < 0)
    {
        // The function returns a reference, so the empty result needs an object that lives on
        // after the call; a temporary would leave the caller with a dangling reference.
        static const BindingList kEmpty;
        return kEmpty;
    }
    return lists.byModuleIndex (index);
}

juce::String makeLaneParamId (int lane, const juce::String& type, const juce::String& suffix)
{
    // Lanes 0 to 7 pass; -1 and 8 give an empty ID.
    if (lane < 0 || lane >= kNumLanes)
        return {};

    const auto index = findLaneModule (type);
    if (index < 0)
        return {};

    const juce::String shortName (kLaneModules[(size_t)index].shortName);
    // With either part empty the ID would end in "_" or hold "__" and match no field, so an empty
    // string is returned instead.
    if (shortName.isEmpty() || suffix.isEmpty())
        return {};

    // Lane 2, "Delay" and "time" give "zuzorudiv_2_delay_time". The lane has to become a String
    // first: added as an int it would move the literal's pointer.
    return "zuzorudiv_" + juce::String (lane) + "_" + shortName + "_" + suffix;
}

// Lane 3, "Dynamics" and "DYN_RATIO" find the suffix "ratio" and give "zuzorudiv_3_dyn_ratio".
juce::String resolveLaneParamId (int lane, const juce::String& type, const juce::String& legacyId)
{
    // An unknown type yields an empty list, so the loop is skipped and the result is empty. The
    // lane is checked only in makeLaneParamId, which returns an empty string for a lane out of
    // range even when the binding was found.
    for (const auto& binding : getBindingsForType (type))
        if (binding.legacyId == legacyId)
            return makeLaneParamId (lane, type, binding.suffix);
    return {};
}
} // namespace Orlune::ZuzorudivParams
