// Writes the patch genome's parameter catalog, ADDRESSING_MAP.json, from the live parameter
// layout: one row per parameter in layout order with its region, scope, family, class, control
// type, range or choices, default and role, followed by the generator's self-check. The build
// runs it and embeds the file in the interface library; a layout it cannot classify stops the
// build.
//
//     orlune_write_addressing_map <output file>

#include "processor/PluginProcessor.h"
#include "processor/layout/InertAudioProcessor.h"
#include "processor/layout/ParameterFamilies.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <set>

namespace
{
// The layout's parameter tree on a processor that does nothing else.
struct LayoutHost
{
    orlune::layout::InertAudioProcessor processor{"layout"};
    // The tree keeps a reference to the processor and registers the layout's parameters with it,
    // so the processor must be declared first: it is then built before the tree and destroyed
    // after it. main reads the parameters back from the processor, not from the tree.
    juce::AudioProcessorValueTreeState tree{processor, nullptr, "PARAMS_V2", MirewhelpAudioProcessor::createLayout()};
};

// The comparison is case-sensitive, so callers list both spellings where ids use both, as with
// "OSC1_" and "osc1_".
bool startsWithAny (const juce::String& id, std::initializer_list<const char*> prefixes)
{
    for (const auto* prefix : prefixes)
        if (id.startsWith (prefix))
            return true;
    return false;
}

bool isOneOf (const juce::String& id, std::initializer_list<const char*> names)
{
    for (const auto* name : names)
        if (id == name)
            return true;
    return false;
}

// The number that follows `prefix` at the start of the id (digits only), or -1.
int numberAfter (const juce::String& id, const char* prefix)
{
    if (! id.startsWith (prefix))
        return -1;
    const auto rest = id.substring ((int)std::strlen (prefix));
    const auto digits = rest.initialSectionContainingOnly ("0123456789");
    // Without a digit right after the prefix the result is -1, so "MODE" is not taken for a MOD
    // slot. More than three digits also give -1, which keeps the conversion far from integer
    // overflow. Text after the digits is ignored: "MOD12_X" gives 12.
    return digits.isEmpty() || digits.length() > 3 ? -1 : digits.getIntValue();
}

// The first match wins, so the order of the tests is part of the rule. Exact names come early, and
// a narrow prefix must stand before a wider one that also covers it. The region found here decides
// the scope, family and role of the row.
juce::String regionOf (const juce::String& id)
{
    if (isOneOf (id, {"SUB_WAVE", "SUB_LEVEL", "NOISE_LEVEL", "NOISE_COLOR", "MIX", "PAN", "OSC_SYNC"}))
        return "MIXER";
    if (isOneOf (id, {"VOICES", "GLIDE_TIME", "MASTER_LEVEL", "OVERSAMPLING", "GLOBAL_WT_QUALITY"}))
        return "GLOBAL";
    if (isOneOf (id, {"ADVANCED_VISUALIZATION", "VISUALIZATION_MODE"}))
        return "UI";
    // The last condition compares the whole id, because numberAfter ignores what follows the
    // digits and drops leading zeros. "MACRO1" passes, while "MACRO1_X" and "MACRO01" do not.
    if (const auto macro = numberAfter (id, "MACRO"); macro >= 1 && macro <= 8 && id == "MACRO" + juce::String (macro))
        return "MACRO";
    if (startsWithAny (id, {"OSC1_", "OSC2_", "osc1_", "osc2_"}))
        return "OSC";
    if (startsWithAny (id, {"FM_", "DELTA_"}) || isOneOf (id, {"SYNC_MODE", "SYNC_AMOUNT"}))
        return "DELTA_FM";
    if (isOneOf (id, {"ATTACK", "DECAY", "SUSTAIN", "RELEASE", "MSEG_TIME_SCALE"}) || id.startsWith ("AMP_"))
        return "ENV_MSEG";
    if (startsWithAny (id, {"FILTER_", "FILTER1_", "FILTER2_"}) || id == "KEYTRACK")
        return "FILTER";
    // Only the slot number is checked, and the rest of the id is free. A number outside 1 to 32,
    // such as "MOD33_X", falls through and ends without a region.
    if (const auto slot = numberAfter (id, "MOD"); slot >= 1 && slot <= 32)
        return "MOD_MATRIX";
    if (const auto lfo = numberAfter (id, "LFO"); lfo >= 1 && lfo <= 8)
        return "LFO";
    if (startsWithAny (id, {"ARP_", "arpStep"}))
        return "ARP";
    // Must stay ahead of the FX test, whose "DELAY_" prefix would also claim the delay taps.
    if (id.startsWith ("DELAY_TAP_"))
        return "DELAY";
    if (startsWithAny (id, {"DIST_", "EQ_", "REVERB_", "CHORUS_", "PHASER_", "PARALLAX_", "RERARERA_", "PRISM_", "DELAY_"}))
        return "FX";
    if (id.startsWith ("zuzorudiv_"))
        return "ZUZORUDIV";
    // An empty region marks the id as unclassified. main collects such ids and fails the run.
    return {};
}

juce::String familyOf (const juce::String& region, const juce::String& id)
{
    if (region == "OSC")
    {
        // Cuts the five characters of "OSC1_" or "osc1_" and upper-cases the rest, so both
        // spellings meet the same tests: "osc1_grain_x" becomes "GRAIN_X".
        const auto field = id.substring (5).toUpperCase();
        if (field.startsWith ("SAMPLE_"))
            return "Sample playback";
        // main looks for this exact family name to find where the older part of the layout ends,
        // so a change here must be made there too.
        if (field.startsWith ("GRAIN"))
            return "Grainfield";
        if (field.startsWith ("WT_") || field.startsWith ("WARP_") || field.startsWith ("MUTATE_")
            || field.startsWith ("DNAFLUX_") || field == "FORGE_MODE")
            return "Wavetable/Dedav/Warp/ZOZ Flux";
        return "Oscillator core";
    }
    if (region == "ZUZORUDIV")
    {
        if (id.contains ("_oeq_"))
            return "ORLUNE EQ";
        if (id.contains ("_delay_tap_"))
            return "FX lane delay tap";
        return "FX lane";
    }
    // Regions with a single family. OSC and ZUZORUDIV are absent because they have returned above,
    // and a new region in regionOf needs an entry here or its family stays empty.
    static const std::map<juce::String, juce::String> families{
        {"MIXER", "Mixer"},           {"DELTA_FM", "Delta core and FM routing"},
        {"ENV_MSEG", "Envelope/MSEG"}, {"FILTER", "Filter"},
        {"MOD_MATRIX", "Mod matrix slot"}, {"LFO", "LFO"},
        {"ARP", "Arp sequencer"},     {"FX", "FX"},
        {"DELAY", "Delay tap"},       {"GLOBAL", "Global voice/quality"},
        {"UI", "UI/display"},         {"MACRO", "Macro"}};
    const auto found = families.find (region);
    return found != families.end() ? found->second : juce::String();
}

juce::String scopeOf (const juce::String& region, const juce::String& id)
{
    if (region == "OSC")
        return id.substring (0, 4).toLowerCase();
    // regionOf has already required a number from 1 to 8, so the -1 result cannot occur here. The
    // same holds for the slots of MOD_MATRIX.
    if (region == "LFO")
        return "lfo" + juce::String (numberAfter (id, "LFO"));
    if (region == "MOD_MATRIX")
        return "mod_slot" + juce::String (numberAfter (id, "MOD"));
    if (region == "ZUZORUDIV")
        return "zuzorudiv_lane" + juce::String (numberAfter (id, "zuzorudiv_"));
    // The tap number is the text after the last underscore, so an id ending in "_3" gives
    // "delay_tap3".
    if (region == "DELAY")
        return "delay_tap" + id.fromLastOccurrenceOf ("_", false, false);
    if (region == "ARP")
    {
        const auto tail = id.fromLastOccurrenceOf ("_", false, false);
        // The two spellings count differently: "arpStep" ids start at 0 and "ARP_" ids at 1. An
        // "arpStep" id ending in "_0" and an "ARP_" id ending in "_1" both give "arp_step1". The
        // empty test is needed because containsOnly accepts an empty string. Arp ids without a
        // number at the end fall through to "global".
        if (tail.isNotEmpty() && tail.containsOnly ("0123456789"))
            return "arp_step" + juce::String (id.startsWith ("arpStep") ? tail.getIntValue() + 1 : tail.getIntValue());
    }
    return "global";
}

// The semicolon separates several tags in one string, and anything not named here counts as
// audio-critical.
juce::String roleOf (const juce::String& region)
{
    if (region == "UI")
        return "visual-only;ui-only";
    if (region == "MACRO")
        return "modulation-critical;performance-control";
    if (region == "MOD_MATRIX" || region == "LFO")
        return "modulation-critical";
    if (region == "FX" || region == "DELAY" || region == "ZUZORUDIV")
        return "audio-critical;fx";
    return "audio-critical";
}

// A lane's decibel fields: the dynamics' drive, threshold, make-up, output and ceiling and the
// six-band EQ's band thresholds and output.
bool isLaneLevelField (const juce::String& id)
{
    if (! id.startsWith ("zuzorudiv_"))
        return false;
    // The first cut drops "zuzorudiv" and the second the lane number: "zuzorudiv_2_dyn_drive"
    // becomes "2_dyn_drive", then "dyn_drive". The same field names therefore serve each lane.
    const auto field = id.fromFirstOccurrenceOf ("_", false, false).fromFirstOccurrenceOf ("_", false, false);
    if (isOneOf (field, {"dyn_drive", "dyn_threshold", "dyn_makeup", "dyn_output", "dyn_ceiling", "oeq_output"}))
        return true;
    return field.startsWith ("oeq_b") && field.endsWith ("_dyn_thresh");
}

// Up to six significant digits, no trailing zeros, the C locale's point.
juce::String numberText (double value)
{
    char text[32];
    // Six digits hide the noise of a float widened to double: 0.1f prints as 0.1. Values from a
    // million up switch to exponent form, so 1234567 prints as 1.23457e+06.
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

struct Row
{
    // Everything is kept as text, numbers included, so defaults and positions reach the JSON as
    // strings.
    juce::String id, display, region, scope, family, type, controlType, rangeOrChoices, defaultText, role, sourceLine;
};

Row describe (const juce::RangedAudioParameter& parameter, int index)
{
    Row row;
    row.id = parameter.getParameterID();
    row.display = parameter.getName (128);
    // Must come before scope, family and role, which are derived from the region.
    row.region = regionOf (row.id);
    row.scope = scopeOf (row.region, row.id);
    row.family = familyOf (row.region, row.id);
    row.role = roleOf (row.region);
    // The parameter's position in the layout counted from 1, despite the name.
    row.sourceLine = juce::String (index + 1);
    const auto& range = parameter.getNormalisableRange();
    // JUCE holds defaults normalised to 0..1. This converts to real units: for a linear range of
    // 0..10, a stored 0.5 becomes 5.
    const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        row.type = "Choice";
        row.controlType = "stepped_enum";
        row.rangeOrChoices = "{" + choice->choices.joinIntoString ("|") + "}";
        // The default is the index of the choice, not its name.
        row.defaultText = juce::String (juce::roundToInt (defaultValue));
    }
    else if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        row.type = "Bool";
        row.controlType = "toggle";
        // Reads the normalised value directly, with one half as the dividing line. The range text
        // stays empty for a toggle.
        row.defaultText = parameter.getDefaultValue() >= 0.5f ? "true" : "false";
    }
    else if (dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr)
    {
        row.type = "Int";
        row.controlType = "stepped_int";
        row.rangeOrChoices = juce::String (juce::roundToInt (range.start)) + ".." + juce::String (juce::roundToInt (range.end));
        row.defaultText = juce::String (juce::roundToInt (defaultValue));
    }
    else
    {
        row.type = "Float";
        // -12..12 is symmetric and -60..12 is not. The zero test keeps an empty 0..0 range from
        // counting as symmetric.
        const bool symmetric = range.end != 0.0f && range.start == -range.end;
        // The decibel ids are tested first, so a level with a symmetric range such as -24..24 is
        // still "level_db".
        row.controlType = row.id == "MASTER_LEVEL" || isLaneLevelField (row.id) ? "level_db"
                          : symmetric                                          ? "bipolar"
                                                                               : "unipolar";
        row.rangeOrChoices = numberText (range.start) + ".." + numberText (range.end);
        row.defaultText = numberText (defaultValue);
    }
    return row;
}

// The map sorts its keys by name, so the order list decides the order in the file. Keys that were
// never counted are left out instead of being written as 0.
juce::var countsObject (const std::map<juce::String, int>& counts, const juce::StringArray& order)
{
    auto* object = new juce::DynamicObject();
    for (const auto& key : order)
        if (const auto found = counts.find (key); found != counts.end())
            object->setProperty (key, found->second);
    return juce::var (object);
}

// The parameters the layout had before the six-band EQ's lanes and destinations joined.
int orluneEqFrozenPrefix()
{
    using namespace orlune::layout;
    // This list fixes the frozen count. Adding a newer group would raise that count and lower the
    // appended count by the same amount, while new parameters inside one of these groups also
    // shift both.
    void (*const adders[])(LayoutBuilder&) = {
        addOscillatorParameters,      addSourceMixerAndEnvelopeParameters,  addFilterParameters,
        addLfoParameters,             addArpeggiatorParameters,             addModulationSlotParameters,
        addLegacyFxParameters,        addFxLaneParameters,                  addGlobalParameters,
        addSampleAndGrainParameters,  addModulationGrainDestinationParameters};
    LayoutBuilder builder;
    for (auto* add : adders)
        add (builder);
    return builder.size();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: orlune_write_addressing_map <output file>\n";
        // Wrong usage exits with 2, a rejected layout or failed write with 1.
        return 2;
    }
    // The parameter tree uses a JUCE timer, which relies on the message manager, so this must be
    // created before the host and outlive it.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    LayoutHost host;

    juce::Array<juce::var> parameters;
    std::map<juce::String, int> regionCounts, controlTypeCounts;
    // Regions are added to their list as they first appear in the layout, while control types have
    // a fixed order. A new control type in describe must be added here, or its count is dropped
    // from the file.
    juce::StringArray regionOrder, controlTypeOrder{"unipolar", "bipolar", "level_db", "stepped_enum", "stepped_int", "toggle"};
    juce::StringArray unclassified, duplicates;
    std::set<juce::String> seen;
    int index = 0, firstGrainRow = -1;
    for (auto* base : host.processor.getParameters())
    {
        // A parameter of another kind is skipped without taking an index, so it lowers the total
        // compared with the expected count.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (base);
        if (parameter == nullptr)
            continue;
        // describe receives the position counted from 0, and index then stands one past it. That
        // is why the grain test below stores index - 1.
        const auto row = describe (*parameter, index++);
        // Problems are collected instead of ending the loop, so one failed run reports them all.
        if (row.region.isEmpty())
            unclassified.add (row.id);
        if (! seen.insert (row.id).second)
            duplicates.add (row.id);
        // The grain field and everything after it came later than the rest of the layout.
        if (firstGrainRow < 0 && row.family == "Grainfield")
            firstGrainRow = index - 1;
        // operator[] starts a new region at 0, so the old value is 0 exactly once per region, and
        // that is when its name joins the order.
        if (regionCounts[row.region]++ == 0)
            regionOrder.add (row.region);
        ++controlTypeCounts[row.controlType];

        auto* object = new juce::DynamicObject();
        object->setProperty ("id", row.id);
        object->setProperty ("display", row.display);
        object->setProperty ("region", row.region);
        object->setProperty ("scope", row.scope);
        object->setProperty ("family", row.family);
        object->setProperty ("type", row.type);
        object->setProperty ("control_type", row.controlType);
        object->setProperty ("range_or_choices", row.rangeOrChoices);
        object->setProperty ("default", row.defaultText);
        object->setProperty ("role", row.role);
        object->setProperty ("source_line", row.sourceLine);
        parameters.add (juce::var (object));
    }

    const int expected = orlune::layout::kNumParameters;
    // The first grain row's index equals the number of rows before it: a first grain row at index
    // 500 means 500 legacy rows. With no grain row the whole layout counts as legacy and the
    // appended count is 0.
    const int legacyPrefix = firstGrainRow >= 0 ? firstGrainRow : index;
    const int eqFrozenPrefix = orluneEqFrozenPrefix();
    // The prefix counts are reported but do not affect the verdict.
    const bool pass = index == expected && unclassified.isEmpty() && duplicates.isEmpty();

    auto* meta = new juce::DynamicObject();
    meta->setProperty ("generator", "orlune_write_addressing_map");
    meta->setProperty ("source", "MirewhelpAudioProcessor::createLayout");
    meta->setProperty ("parameter_count", index);

    auto* validation = new juce::DynamicObject();
    validation->setProperty ("expected_count_postimplementation", expected);
    validation->setProperty ("unclassified_region_ids", juce::var (juce::Array<juce::var> (unclassified.begin(), unclassified.size())));
    // Always an empty list, because each branch of describe assigns a control type.
    validation->setProperty ("unknown_control_type_ids", juce::var (juce::Array<juce::var>()));
    // Writes how many ids were repeated; the ids themselves appear in the error message.
    validation->setProperty ("duplicate_ids", duplicates.size());
    validation->setProperty ("source_id_count", index);
    validation->setProperty ("legacy_prefix_count", legacyPrefix);
    validation->setProperty ("appended_count", index - legacyPrefix);
    validation->setProperty ("PASS", pass);
    validation->setProperty ("orlune_eq_c1_frozen_prefix_count", eqFrozenPrefix);
    validation->setProperty ("orlune_eq_c1_appended_count", index - eqFrozenPrefix);

    auto* legend = new juce::DynamicObject();
    // The keys must match the control type strings that describe assigns.
    legend->setProperty ("unipolar", "one-directional float, a ring filling left to right (also ranges with an asymmetric negative start)");
    legend->setProperty ("bipolar", "symmetric float range (start = -end), drawn from the centre outward");
    legend->setProperty ("level_db", "decibel level, threshold or drive: one-directional over the true range, no centre detent");
    legend->setProperty ("stepped_enum", "discrete choices");
    legend->setProperty ("stepped_int", "integer detents across the range");
    legend->setProperty ("toggle", "on or off");

    // The object keeps insertion order, so these calls set the order of the sections in the file.
    auto* root = new juce::DynamicObject();
    root->setProperty ("_meta", juce::var (meta));
    root->setProperty ("validation", juce::var (validation));
    root->setProperty ("region_counts", countsObject (regionCounts, regionOrder));
    root->setProperty ("control_type_counts", countsObject (controlTypeCounts, controlTypeOrder));
    root->setProperty ("control_type_legend", juce::var (legend));
    root->setProperty ("parameters", parameters);

    // Checked before the output is touched, so a rejected layout leaves an earlier file as it was.
    if (! pass)
    {
        std::cerr << "ADDRESSING_MAP.json: " << index << " parameters (" << expected << " expected); unclassified: "
                  << unclassified.joinIntoString (", ") << "; duplicates: " << duplicates.joinIntoString (", ") << "\n";
        return 1;
    }
    // A relative argument is resolved against the working directory, and an absolute path is used
    // as given.
    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    output.getParentDirectory().createDirectory();
    // The arguments ask for UTF-8 without a byte order mark and for "\n" line ends, so the line
    // ends do not vary with the platform.
    if (! output.replaceWithText (juce::JSON::toString (juce::var (root)) + "\n", false, false, "\n"))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
