// The editor's guided tours: the first-run welcome card, the Synth and Dedav page tours, the
// flags in the UI settings that remember what the user has seen, and the header menu's
// replays and resets.
//
// Every card callback and every delayed action started from a card captures the tour
// generation it was made under together with a safe pointer to the editor, and acts only
// while that generation is still current: whatever advances it (a new tour, a page change
// that closes the card, a replay or a reset) cancels everything pending from the old card.
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/GlobalUiProps.h"
#include "ui/editor/FeatureHelpManualUrls.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/desktop/OpenUrlInBrowser.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/synth/SynthPanel.h"

namespace
{
using Card = OnboardingCard;
using SafeEditor = juce::Component::SafePointer<MirewhelpAudioProcessorEditor>;

// These names are the stored keys. Renaming one leaves the old value behind, so its setting falls
// back to the default and a card already seen is offered again.
constexpr const char* kEnabledKey = "onboarding.enabled.v1";
constexpr const char* kWelcomeKey = "onboarding.welcome.v1";
constexpr const char* kSynthKey = "onboarding.synth.v1";
constexpr const char* kForgeKey = "onboarding.forge.v1";
constexpr const char* kForgeTourKey = "onboarding.forge_tour.v1";

// With the delay below, a chain that keeps failing lasts 39 waits of 100 ms, about four seconds
// after its first attempt.
constexpr int kAttemptBudget = 40;  // first-run attempts in one chain
constexpr int kRetryDelayMs = 100;  // between them
constexpr int kCardActionDelayMs = 260; // a card button's navigation, after the card has begun to fade
constexpr int kReplayDelayMs = 80;

// A missing entry means enabled here, but "not seen" in flagSet, so a new user gets the cards
// without anything being stored first.
bool onboardingEnabled() { return orlune::ui::getGlobalUiProps().getBoolValue (kEnabledKey, true); }
bool flagSet (const char* key) { return orlune::ui::getGlobalUiProps().getBoolValue (key, false); }

// A picture from the first name that exists, shown through `crop`; none leaves a text step.
Card::Media picture (std::initializer_list<const char*> names, juce::Rectangle<float> crop = {0.0f, 0.0f, 1.0f, 1.0f})
{
    auto media = Card::makeBinaryImage (names);
    if (media.image.isValid())
        media.crop = crop;
    return media;
}

Card::Step step (const char* eyebrow, const char* title, const char* body, Card::Media media, int kind)
{
    Card::Step result;
    result.eyebrow = eyebrow;
    result.title = title;
    result.body = body;
    result.media = std::move (media);
    result.kind = kind;
    return result;
}

// A tour's last card ends with its page's manual, where there is one, and "Done".
void addManualAndDone (std::vector<Card::Action>& actions, const char* manualLabel, const juce::String& manualUrl)
{
    // The address is captured by value because the button can be pressed long after this function
    // has returned.
    if (orlune::ui::isBrowsableUrl (manualUrl))
        actions.push_back ({manualLabel, [url = manualUrl] { orlune::ui::openUrlInBrowser (url); }, Card::Ghost});
    actions.push_back ({"Done", {}, Card::Ghost});
}
} // namespace

// Zero is kept free as the value that is never current, so the count goes from 4294967295 to 1,
// not to 0.
std::uint32_t MirewhelpAudioProcessorEditor::nextOnboardingGeneration (std::uint32_t generation)
{
    const std::uint32_t next = generation + 1u;
    return next == 0u ? 1u : next;
}

std::uint32_t MirewhelpAudioProcessorEditor::advanceOnboardingGeneration()
{
    onboardingGeneration = nextOnboardingGeneration (onboardingGeneration);
    return onboardingGeneration;
}

// The pointer empties itself when the card is deleted, so a card that has gone by another way
// doesn't count as active.
bool MirewhelpAudioProcessorEditor::isOnboardingCardActive() const { return activeOnboardingCard != nullptr; }

bool MirewhelpAudioProcessorEditor::isOnboardingGenerationCurrent (std::uint32_t generation) const
{
    return generation != 0u && generation == onboardingGeneration;
}

// Takes the card over and deletes it on return. The pointer is cleared first, so code that runs
// during the teardown finds no active card. The callers here advance the generation beforehand,
// which makes the card's dismiss callback do nothing.
void MirewhelpAudioProcessorEditor::closeActiveOnboardingCard()
{
    if (activeOnboardingCard == nullptr)
        return;
    std::unique_ptr<OnboardingCard> card (activeOnboardingCard.getComponent());
    activeOnboardingCard = nullptr;
    card->setVisible (false);
}

void MirewhelpAudioProcessorEditor::markOnboardingKeyConsumed (const juce::String& key)
{
    // A blank key stands for a tour that is not to be remembered.
    if (key.trim().isEmpty())
        return;
    auto& settings = orlune::ui::getGlobalUiProps();
    // Saved at once, so the flag doesn't depend on a later save.
    settings.setValue (key, true);
    settings.saveIfNeeded();
}

void MirewhelpAudioProcessorEditor::scheduleInitialOnboardingAttempt (const juce::String& reason, int delayMs)
{
    juce::ignoreUnused (reason); // names the trigger; the attempt does the same for every one
    // One attempt waits at a time; further triggers are dropped while it does, and for good once
    // the question is resolved.
    if (initialOnboardingResolved || initialOnboardingPending)
        return;
    initialOnboardingPending = true;
    onboardingDelayedCalls.callAfterDelay (std::max (0, delayMs), [this] { runInitialOnboardingAttempt(); });
}

// Decides whether the welcome card is due, and tries again while the editor can't show it yet.
// Resolved means no further attempt is needed: cards are disabled, the welcome was seen, or a card
// is up. A failed attempt leaves it unresolved.
void MirewhelpAudioProcessorEditor::runInitialOnboardingAttempt()
{
    initialOnboardingPending = false;
    if (initialOnboardingResolved)
        return;
    ++initialOnboardingAttempts;

    if (!onboardingEnabled())
    {
        initialOnboardingResolved = true;
        return;
    }
    if (flagSet (kWelcomeKey))
    {
        // The welcome is over for this user, so the synth tour may be next, provided its page is
        // the current one.
        initialOnboardingResolved = true;
        if (currentPage == EditorPage::synth)
            maybeShowSynthFirstRunCard();
        return;
    }
    if (isOnboardingCardActive())
    {
        initialOnboardingResolved = true;
        return;
    }
    // A freshly made editor may not have a window yet, and a card shown now could pass unseen.
    if (!OrluneUI::isShowingOnScreen (*this) || !isVisible() || getPeer() == nullptr)
    {
        // The 40th attempt schedules nothing more. A later trigger still gets one attempt, but no
        // retries, since the count isn't set back here.
        if (initialOnboardingAttempts < kAttemptBudget)
            scheduleInitialOnboardingAttempt ("bounded_retry", kRetryDelayMs);
        return;
    }

    showWelcomeOnboarding (false);
    // showWelcomeOnboarding can decline without saying so; the active card is the proof that it
    // worked.
    if (isOnboardingCardActive())
        initialOnboardingResolved = true;
    else if (initialOnboardingAttempts < kAttemptBudget)
        scheduleInitialOnboardingAttempt ("render_retry", kRetryDelayMs);
}

// Requires the welcome flag, so the synth tour can't come ahead of the welcome card. Conditions
// are tested here and again in beginPageTour, which also looks at the page itself.
void MirewhelpAudioProcessorEditor::maybeShowSynthFirstRunCard()
{
    if (onboardingEnabled() && OrluneUI::isShowingOnScreen (*this) && currentPage == EditorPage::synth && !isOnboardingCardActive() && flagSet (kWelcomeKey) &&
        !flagSet (kSynthKey))
        showSynthOnboarding (false);
}

// Runs `action` after the card has begun to fade, unless the editor is gone or its tour
// generation has moved on meanwhile.
void MirewhelpAudioProcessorEditor::afterCardDelay (std::uint32_t generation,
                                                    std::function<void (MirewhelpAudioProcessorEditor&)> action)
{
    onboardingDelayedCalls.callAfterDelay (kCardActionDelayMs,
                                           [this, generation, action = std::move (action)]
                                           {
                                               // Tested when the delay ends, not when the button is
                                               // pressed: a new tour, replay or reset within those
                                               // 260 ms drops the action. Dismissing the card
                                               // leaves the generation alone, so its own button
                                               // still works.
                                               if (isOnboardingGenerationCurrent (generation))
                                                   action (*this);
                                           });
}

// Builds the callback a card runs when it is dismissed. With an empty seenKey nothing is recorded,
// which is how a replayed page tour leaves the user's flag as it was.
std::function<void (int)> MirewhelpAudioProcessorEditor::tourDismissCallback (std::uint32_t generation,
                                                                             juce::String seenKey)
{
    SafeEditor safeThis (this);
    return [safeThis, generation, seenKey] (int reason)
    {
        // The editor test must come first, since the card may report after the editor is gone. An
        // outdated generation stops here too; otherwise an old card would clear the pointer to its
        // successor.
        if (safeThis == nullptr || !safeThis->isOnboardingGenerationCurrent (generation))
            return;
        // A card that lost its page or window may never have been seen (a window that never
        // came to the front, a minimised one): it is offered again.
        if (seenKey.isNotEmpty() && reason != Card::TargetLost)
            safeThis->markOnboardingKeyConsumed (seenKey);
        safeThis->activeOnboardingCard = nullptr;
    };
}

// The common start of the page tours; an empty result means no tour now. With force the enabled
// setting and the seen flag are ignored, but the page must still be on screen, because the card is
// laid over it.
std::optional<std::uint32_t> MirewhelpAudioProcessorEditor::beginPageTour (bool force, juce::Component* page,
                                                                          const char* seenKey)
{
    if (!force && !onboardingEnabled())
        return {};
    if (page == nullptr || !OrluneUI::isShowingOnScreen (*page))
        return {};
    if (!force && flagSet (seenKey))
        return {};
    // Nothing is changed before all tests have passed, so a declined tour leaves the present card
    // standing. The generation goes first, so that closing the old card can't record it as seen.
    const auto generation = advanceOnboardingGeneration();
    closeActiveOnboardingCard();
    return generation;
}

void MirewhelpAudioProcessorEditor::presentOnboardingCard (OnboardingCard& card, juce::Component* over)
{
    // Set before the card is attached, so code that runs during attaching already finds it active.
    activeOnboardingCard = &card;
    // The page's rectangle is converted to the layer's coordinates, as the two may have different
    // parents. Without a page the card gets the whole layer.
    card.attachToContainer (&onboardingLayer,
                            over != nullptr ? onboardingLayer.getLocalArea (over, over->getLocalBounds())
                                            : onboardingLayer.getLocalBounds(),
                            over);
}

// Doesn't look at the welcome flag; the first-run attempt has done that. The flag is recorded on
// dismissal even when the card was forced.
void MirewhelpAudioProcessorEditor::showWelcomeOnboarding (bool force)
{
    if ((!force && !onboardingEnabled()) || !OrluneUI::isShowingOnScreen (*this))
        return;
    const auto generation = advanceOnboardingGeneration();
    closeActiveOnboardingCard();

    Card::Content content;
    content.eyebrow = "WELCOME TO ORLUNE";
    content.title = "Your synth has a nervous system.";
    content.body = "ORLUNE combines a deep Synth page, modulation routing, Helios arp tools, Zuzorudiv FX, and Dedav "
                   "ZOZ breeding. These cards appear only on first run, and you can replay them from the header menu "
                   "whenever you want.";
    content.glyph = OrluneIconography::GlyphArchetype::helix;
    content.showGlyph = true;
    // Both page buttons wait through afterCardDelay, so the card begins to fade before the page
    // changes under it. Skip has no action of its own.
    content.actions = {
        {"Start with Synth", [this, generation] { afterCardDelay (generation, [] (auto& e) { e.setPage (EditorPage::synth); }); },
         Card::Primary},
        {"Open Dedav", [this, generation] { afterCardDelay (generation, [] (auto& e) { e.setPage (EditorPage::dedav); }); },
         Card::Secondary},
        {"Skip", {}, Card::Ghost},
    };

    auto* card = new OnboardingCard (std::move (content), tourDismissCallback (generation, kWelcomeKey));
    presentOnboardingCard (*card, nullptr);
}

// Builds the four steps, puts the buttons on the last one and lays the card over the synth page. A
// tour declined by beginPageTour returns before anything is built.
void MirewhelpAudioProcessorEditor::showSynthOnboarding (bool force)
{
    const auto began = beginPageTour (force, synthPanel.get(), kSynthKey);
    if (!began)
        return;
    const auto generation = *began;

    // A step's count is its place among the card's progress dots, the overview being the first.
    std::vector<Card::Step> steps;
    steps.push_back (step ("SYNTH", "Build the playable voice.",
                           "The Synth page is where Orlune becomes an instrument: oscillators, routing, filters, "
                           "envelopes, LFOs, macros, and the keyboard all meet here. Start with a preset, then shape "
                           "the voice from left to right.",
                           picture ({"synth_overview_png", "_synth_overview_png", "synth_overview"}),
                           1));
    steps.back().nextLabel = "Take the tour ->";
    steps.push_back (step ("2 / 4 - OSCILLATORS", "Choose the source.",
                           "Each oscillator can run Virtual Analog, Wavetable, Dedav material, or Sample playback. "
                           "Pick the engine first, then set pitch, level, unison, and the source-specific control. "
                           "The center routing section blends and cross-modulates the two voices.",
                           picture ({"synth_oscillators_delta_png", "_synth_oscillators_delta_png",
                                     "synth_oscillators_delta"}),
                           1));
    steps.push_back (step ("3 / 4 - SHAPE AND MOTION", "Sculpt it, then animate it.",
                           "Duvev Aver and Mutate reshape each source. The filters carve the tone, envelopes shape "
                           "level and movement, and LFOs add repeating motion. A simple order works best: source "
                           "first, filter second, modulation third.",
                           picture ({"synth_shape_motion_composite_png", "_synth_shape_motion_composite_png",
                                     "synth_shape_motion_composite", "synth_prism_warp_mutate_png",
                                     "_synth_prism_warp_mutate_png", "synth_prism_warp_mutate"}),
                           1));
    steps.push_back (step ("4 / 4 - FIRST VALUE", "Start from a preset.",
                           "The fastest way in is to load a preset, play it, then change one section at a time. Tweak "
                           "the source, shape the filter, add one movement, and save your own variation when it feels "
                           "right.",
                           // The picture is cut to the browser's head already.
                           picture ({"preset_browser_overview_png", "_preset_browser_overview_png",
                                     "preset_browser_overview"}),
                           1));

    // A reference into the last step: adding another step after this could move the vector's
    // storage and leave it dangling.
    auto& actions = steps.back().actions;
    actions.push_back ({"Browse presets",
                        [this, generation]
                        {
                            afterCardDelay (generation,
                                            [] (auto& e)
                                            {
                                                // A new user's own list is empty: the tour opens
                                                // the browser on the factory library.
                                                if (e.presetBrowserOverlay != nullptr)
                                                {
                                                    // The source is chosen before the browser is shown
                                                    // and without a notification, so it opens on the
                                                    // factory list at once.
                                                    e.presetBrowserOverlay->sourceTree.selectSource (
                                                        orlune::PresetSourceType::Factory, "FactoryCore",
                                                        juce::dontSendNotification);
                                                    e.presetBrowserOverlay->show();
                                                }
                                            });
                        },
                        Card::Primary});
    actions.push_back ({"Open Dedav",
                        [this, generation]
                        {
                            afterCardDelay (generation,
                                            [] (auto& e)
                                            {
                                                // Raised before setPage so that it already holds
                                                // while the page change runs; this button asks for
                                                // the page, not for another tour.
                                                e.suppressNextForgeTour = true;
                                                e.setPage (EditorPage::dedav);
                                            });
                        },
                        Card::Secondary});
    addManualAndDone (actions, "Read Synth manual", synthManualUrl);

    // A forced tour passes an empty key, so a replay neither sets nor clears the seen flag.
    auto* card = new OnboardingCard (std::move (steps), tourDismissCallback (generation, force ? "" : kSynthKey));
    presentOnboardingCard (*card, synthPanel.get());
}

// Runs like the synth tour, but over forgePanel and with kForgeTourKey as its flag.
void MirewhelpAudioProcessorEditor::showForgeTour (bool force)
{
    const auto began = beginPageTour (force, forgePanel.get(), kForgeTourKey);
    if (!began)
        return;
    const auto generation = *began;

    // Called for the first and the last step, each of which gets its own media object.
    const auto heroPicture = [] {
        return picture ({"forge_hero_mandala_overview_png", "_04_forge_hero_mandala_overview_png",
                         "04_forge_hero_mandala_overview_png"});
    };
    // Counted as the card's progress dots are, as in the Synth tour.
    std::vector<Card::Step> steps;
    steps.push_back (step ("ORLUNE FORGE", "Wavetables, grown - not chosen.",
                           "Most synths hand you wavetables. Orlune lets you breed them: choose four sonic parents, "
                           "splice their ZOZ, and evolve a waveform that has never existed.",
                           heroPicture(), 1));
    steps.back().nextLabel = "Take the tour ->";
    steps.push_back (step ("2 / 5 - THE GENE POOL", "Four parents. Infinite offspring.",
                           "Each slot holds a parent recipe: the raw genetic material. Pick recipes that lean toward "
                           "the sound you want; their character is what you crossbreed.",
                           picture ({"forge_parent_zoz_bank_png", "_01_forge_parent_zoz_bank_png",
                                     "01_forge_parent_zoz_bank_png"}),
                           2));
    steps.push_back (step ("3 / 5 - THE CROSSBREED", "Blend them into something new.",
                           "Drag the puck to blend the four parents in real time. Use Z DOMAIN to choose the "
                           "procedural range that gets baked, then preview inside that selected domain.",
                           // The whole workspace: the puck's pad and the Z domain rail under it.
                           picture ({"forge_incubator_workspace_png", "_03_forge_incubator_workspace_png",
                                     "03_forge_incubator_workspace_png"}),
                           1));
    steps.push_back (step ("4 / 5 - THE DETAIL", "Refine, then play it.",
                           "The Inspector shows the blended waveform and lets you fine-tune the active parent and "
                           "output. When it sounds right, Send to Live Oscillator plays it on OSC 1 or OSC 2.",
                           // Down to the send row the step ends on.
                           picture ({"forge_controls_zoz_inspector_png", "_02_forge_controls_zoz_inspector_png",
                                     "02_forge_controls_zoz_inspector_png"}),
                           2));
    steps.push_back (step ("YOUR FIRST TABLE", "You're all set.",
                           "Pick four parents, drag the puck until it sings, then send the result to an oscillator "
                           "and play.",
                           heroPicture(), 1));

    auto& actions = steps.back().actions;
    // No action is needed: the card already lies over this page, so closing it is enough.
    actions.push_back ({"Open the Dedav", {}, Card::Primary});
    addManualAndDone (actions, "Read Dedav manual", forgeManualUrl);

    auto* card = new OnboardingCard (std::move (steps), tourDismissCallback (generation, force ? "" : kForgeTourKey));
    presentOnboardingCard (*card, forgePanel.get());
}

// Goes to the page and starts its tour regardless of the flags. A page other than synth is treated
// as the Dedav page.
void MirewhelpAudioProcessorEditor::replayTour (int page)
{
    const auto generation = advanceOnboardingGeneration();
    // Closed before setPage: a page change that has to close a card advances the generation, and
    // that would cancel the replay started here.
    closeActiveOnboardingCard();
    (page == EditorPage::synth ? suppressNextSynthFirstRunCard : suppressNextForgeTour) = true;
    setPage (page);

    // The wait lets the new page come on screen, since beginPageTour turns down a page that isn't
    // showing.
    onboardingDelayedCalls.callAfterDelay (kReplayDelayMs,
                                           [this, generation, page]
                                           {
                                               // A second replay or a reset within the 80 ms makes
                                               // this one outdated, so quick repeated clicks start
                                               // one tour.
                                               if (!isOnboardingGenerationCurrent (generation))
                                                   return;
                                               if (page == EditorPage::synth)
                                                   showSynthOnboarding (true);
                                               else
                                                   showForgeTour (true);
                                           });
}

void MirewhelpAudioProcessorEditor::replaySynthTour() { replayTour (EditorPage::synth); }
void MirewhelpAudioProcessorEditor::replayForgeTour() { replayTour (EditorPage::dedav); }

// Cancels what is pending and forgets that the tour was seen, but shows nothing. The tour comes
// back when maybeShowSynthFirstRunCard next runs with its other conditions met.
void MirewhelpAudioProcessorEditor::resetSynthTour()
{
    advanceOnboardingGeneration();
    closeActiveOnboardingCard();
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue (kSynthKey, false);
    settings.saveIfNeeded();
}

void MirewhelpAudioProcessorEditor::resetForgeTour()
{
    advanceOnboardingGeneration();
    closeActiveOnboardingCard();
    auto& settings = orlune::ui::getGlobalUiProps();
    // kForgeTourKey is the flag showForgeTour tests; kForgeKey is cleared along with it.
    settings.setValue (kForgeTourKey, false);
    settings.setValue (kForgeKey, false);
    settings.saveIfNeeded();
}

// Must run before a tour is built: the address is copied into the card's button then, and a later
// change doesn't reach an open card.
void MirewhelpAudioProcessorEditor::initialiseOnboardingManualUrls()
{
    synthManualUrl = ORLUNE_MANUAL_URL_SYNTH;
    forgeManualUrl = ORLUNE_MANUAL_URL_DEDAV;
}
