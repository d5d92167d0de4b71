/*
 * Keeps an effect chain that one thread edits while another plays it. Each edit is checked against
 * a mirror of the chain, queued as a command, and then repeated on the mirror, so the editing side
 * sees the result at once. The audio side applies queued commands in order at the start of a block
 * and runs the modules held in its own slots. Removed modules travel back through a second ring
 * and are destroyed by the timer or a settling call, not by the audio callback. While no callback
 * runs, the editing side also takes the consumer's role, so each ring has one reader at a time.
 */
#include "dsp/fx/ZuzorudivEngine.h"

#include "core/ZuzorudivModuleType.h"
#include "dsp/fx/Chorus.h"
#include "dsp/fx/Delay.h"
#include "dsp/fx/Distortion.h"
#include "dsp/fx/Dynamics.h"
#include "dsp/fx/EQ.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/Parallax.h"
#include "dsp/fx/Phaser.h"
#include "dsp/fx/Rerarera.h"
#include "dsp/fx/SpectralPrism.h"
#include "dsp/fx/reverb/OrluneReverb.h"
#include "dsp/voice/ProcessorParams.h"

namespace
{
// Module types in editor-index order: the stored types without "Unknown".
constexpr std::array<Zuzorudiv::ModuleType, ZuzorudivEngine::kNumEditorTargets> kEditorTargetTypes {
    Zuzorudiv::Distortion, Zuzorudiv::EQ, Zuzorudiv::Delay, Zuzorudiv::Reverb, Zuzorudiv::Chorus, Zuzorudiv::Phaser,
    Zuzorudiv::Parallax, Zuzorudiv::Rerarera, Zuzorudiv::Prism, Zuzorudiv::Dynamics, Zuzorudiv::OrluneEQ
};

// Restores ProcessorParams::fxLane when a pass ends.
struct ScopedLaneSelector
{
    // Saves the lane on construction, so it has to be built before fxLane is overwritten. It holds
    // a reference, so the parameters must outlive it.
    explicit ScopedLaneSelector (ProcessorParams& p) noexcept : params (p), saved (p.fxLane) {}
    ~ScopedLaneSelector() { params.fxLane = saved; }

    ProcessorParams& params;
    const int32_t saved;
};
} // namespace

ZuzorudivEngine::ZuzorudivEngine (ModuleFactory factory)
    : moduleFactory (std::move (factory))
{
    // In activeOrder -1 marks an unused chain position; in editorTargetIndex it means that no
    // module of the type is shown.
    activeOrder.fill (-1);
    editorTargetIndex.fill (-1);
    startTimer (kCleanupIntervalMs);
}

ZuzorudivEngine::~ZuzorudivEngine()
{
    // The timer stops first so that no tick can run against the rings while the object is being
    // torn down.
    stopTimer();
    cleanupPendingDeletion();
}

// Looks the name up in the type table first, so a name outside the table yields null, which
// insertModuleAtWithLane treats as a refused insert.
std::unique_ptr<FXModule> ZuzorudivEngine::createModuleForType (const juce::String& type)
{
    const auto index = typeToEditorTargetIndex (type);
    if (index < 0)
        return nullptr;

    switch (kEditorTargetTypes[(size_t) index])
    {
        case Zuzorudiv::Distortion: return std::make_unique<Distortion>();
        case Zuzorudiv::EQ:         return std::make_unique<EQ>();
        case Zuzorudiv::Delay:      return std::make_unique<Delay>();
        case Zuzorudiv::Reverb:     return std::make_unique<OrluneReverb>();
        case Zuzorudiv::Chorus:     return std::make_unique<Chorus>();
        case Zuzorudiv::Phaser:     return std::make_unique<Phaser>();
        case Zuzorudiv::Parallax:   return std::make_unique<Parallax>();
        case Zuzorudiv::Rerarera:   return std::make_unique<Rerarera>();
        case Zuzorudiv::Prism:      return std::make_unique<SpectralPrism>();
        case Zuzorudiv::Dynamics:   return std::make_unique<Dynamics>();
        case Zuzorudiv::OrluneEQ:   return std::make_unique<ORLUNE::DSP::OrluneEQ>();

        case Zuzorudiv::Unknown:
            break;
    }

    return nullptr;
}

// Returns the type's position in kEditorTargetTypes, not its enum value: the name of
// Zuzorudiv::Delay gives 2. A name that matches no entry gives -1, which callers must test before
// indexing.
int ZuzorudivEngine::typeToEditorTargetIndex (const juce::String& type)
{
    for (int i = 0; i < kNumEditorTargets; ++i)
        if (type == Zuzorudiv::getModuleTypeName (kEditorTargetTypes[(size_t) i]))
            return i;

    return -1;
}

//==============================================================================
juce::String ZuzorudivEngine::insertModuleAt (int index, const juce::String& type)
{
    // Lane -1 is out of range, so chooseLane falls through to the lowest free lane.
    return insertModuleAtWithLane (index, type, -1);
}

// Every check that can refuse the insert comes before the id is taken and the command queued, so a
// refusal returns an empty string and leaves mirror, chain and serial counter as they were.
juce::String ZuzorudivEngine::insertModuleAtWithLane (int index, const juce::String& type, int lane,
                                                     const juce::String& preferredId)
{
    if (mirrorCount >= kMaxModules)
        return {};

    const auto chosenLane = chooseLane (lane);
    if (chosenLane < 0)
        return {};

    auto module = moduleFactory (type);
    if (module == nullptr)
        return {};

    // Preparing happens here so that this work stays out of the audio callback. Before the first
    // prepareToPlay there is no spec to use; that call prepares such modules later.
    if (prepared)
        module->prepare (processSpec);

    const auto id = takeModuleId (type, preferredId);
    // Clamped to the mirror's size: with three modules, index 9 becomes 3 (append) and -1 becomes
    // 0. Commands are replayed in order, so the position means the same place when the chain gets
    // there.
    const auto position = juce::jlimit (0, (int) mirrorCount, index);
    // The raw pointer is taken before ownership moves into the command. The mirror keeps it
    // without owning the module.
    auto* const modulePointer = module.get();

    EngineCommand command;
    command.kind = insertCommand;
    command.id = id;
    command.type = type;
    command.index = position;
    command.lane = chosenLane;
    command.module = std::move (module);

    pushCommand (command);

    // Shifts from the end downwards so that no entry is overwritten before it has been copied.
    for (int p = mirrorCount; p > position; --p)
        mirror[(size_t) p] = mirror[(size_t) p - 1];

    mirror[(size_t) position] = MirrorEntry { id, type, modulePointer, false, chosenLane };
    ++mirrorCount;

    // The first module of a type becomes the one its editor shows; an existing choice is left
    // alone.
    const auto typeIndex = typeToEditorTargetIndex (type);
    if (typeIndex >= 0 && editorTargetIndex[(size_t) typeIndex] < 0)
        editorTargetIndex[(size_t) typeIndex] = 0;

    sendChangeMessage();
    return id;
}

// Keeps a preferred id, such as one from a saved chain, if it has the form type, underscore,
// digits and is not in the mirror; otherwise makes a new one from the counter. The limit of nine
// digits keeps the number within an int.
juce::String ZuzorudivEngine::takeModuleId (const juce::String& type, const juce::String& preferredId)
{
    const auto prefix = type + "_";
    const auto number = preferredId.fromFirstOccurrenceOf (prefix, false, false);
    if (preferredId.startsWith (prefix) && number.isNotEmpty() && number.length() <= 9 &&
        number.containsOnly ("0123456789") && findMirrorIndexById (preferredId) < 0)
    {
        // Moves the counter past an accepted number so that a later generated id can't repeat it:
        // accepting "Delay_7" with the counter at 3 sets it to 8. The counter is shared by all
        // types.
        if (const auto serial = number.getIntValue(); moduleSerial.load() <= serial)
            moduleSerial.store (serial + 1);
        return preferredId;
    }
    return prefix + juce::String (moduleSerial.fetch_add (1));
}

void ZuzorudivEngine::removeModule (const juce::String& id)
{
    const auto index = findMirrorIndexById (id);
    if (index < 0)
        return;

    EngineCommand command;
    command.kind = removeCommand;
    command.id = id;

    pushCommand (command);

    // Type and ordinal are read before the mirror entry goes, because the ordinal counts modules
    // of the same type ahead of the removed one.
    const auto type = mirror[(size_t) index].type;
    int ordinal = 0;
    for (int p = 0; p < index; ++p)
        if (mirror[(size_t) p].type == type)
            ++ordinal;

    mirrorRemoveByIndex (index);

    const auto typeIndex = typeToEditorTargetIndex (type);
    if (typeIndex >= 0)
    {
        int remaining = 0;
        for (int p = 0; p < mirrorCount; ++p)
            if (mirror[(size_t) p].type == type)
                ++remaining;

        // Keeps the editor on the same module where possible. With three of a type and ordinal 2
        // shown, removing ordinal 0 gives 1, which is the same module. Removing ordinal 2 itself
        // leaves two, so the choice is limited to 1, the new last one.
        auto& shown = editorTargetIndex[(size_t) typeIndex];
        if (remaining == 0)
            shown = -1;
        else if (shown < 0)
            ; // nothing shown: stays so
        else if (ordinal < shown)
            --shown;
        else
            shown = juce::jmin (shown, remaining - 1);
    }

    sendChangeMessage();
}

// The target is the module's final position: moving 0 to 2 in A B C gives B C A. Out-of-range or
// equal positions are ignored before anything is queued, and applyMoveCommand repeats the same
// shift on the chain.
void ZuzorudivEngine::moveModule (int from, int to)
{
    if (from < 0 || to < 0 || from == to || from >= mirrorCount || to >= mirrorCount)
        return;

    EngineCommand command;
    command.kind = moveCommand;
    command.index = from;
    command.toIndex = to;

    pushCommand (command);

    auto moved = std::move (mirror[(size_t) from]);
    const auto step = from < to ? 1 : -1;
    for (int p = from; p != to; p += step)
        mirror[(size_t) p] = std::move (mirror[(size_t) (p + step)]);
    mirror[(size_t) to] = std::move (moved);

    sendChangeMessage();
}

void ZuzorudivEngine::setModuleBypass (const juce::String& id, bool bypass)
{
    const auto index = findMirrorIndexById (id);
    if (index < 0)
        return;

    EngineCommand command;
    command.kind = bypassCommand;
    command.id = id;
    command.bypass = bypass;

    pushCommand (command);

    mirror[(size_t) index].bypass = bypass;
    sendChangeMessage();
}

void ZuzorudivEngine::openModuleEditor (const juce::String&) {}

// Finds the n-th module of the type in mirror order, n being the stored editor ordinal. A stored
// -1 counts as 0, so the first module is still found; an ordinal beyond the last one gives null.
// The pointer is not owned by the caller and ends with the module's removal.
FXModule* ZuzorudivEngine::getEditorTargetModuleForType (const juce::String& type) const
{
    const auto typeIndex = typeToEditorTargetIndex (type);
    if (typeIndex < 0)
        return nullptr;

    const auto wanted = juce::jmax (editorTargetIndex[(size_t) typeIndex], 0);
    int ordinal = 0;

    for (int p = 0; p < mirrorCount; ++p)
    {
        const auto& entry = mirror[(size_t) p];
        if (entry.type != type)
            continue;

        if (ordinal++ == wanted)
        {
            if (entry.id.isEmpty())
                return nullptr;

            const auto first = findMirrorIndexById (entry.id);
            return mirror[(size_t) first].module;
        }
    }

    return nullptr;
}

int ZuzorudivEngine::getEditorTargetIndex (int typeIndex) const
{
    return juce::isPositiveAndBelow (typeIndex, kNumEditorTargets) ? editorTargetIndex[(size_t) typeIndex] : -1;
}

// The ordinal is stored as given, without comparing it with the number of modules of that type;
// the lookup returns null if none matches.
void ZuzorudivEngine::setEditorTargetIndex (int typeIndex, int ordinal)
{
    if (juce::isPositiveAndBelow (typeIndex, kNumEditorTargets))
        editorTargetIndex[(size_t) typeIndex] = ordinal;
}

const ZuzorudivEngine::MirrorEntry& ZuzorudivEngine::getMirrorEntry (int position) const
{
    // A static blank entry gives out-of-range positions something to refer to, so the returned
    // reference is valid for any argument.
    static const MirrorEntry empty;
    return juce::isPositiveAndBelow (position, mirrorCount) ? mirror[(size_t) position] : empty;
}

// Destroys the modules the chain has given up and returns how many entries it handled. The ready
// entries may wrap round the end of the ring, hence two ranges.
int ZuzorudivEngine::cleanupPendingDeletion()
{
    int start1, size1, start2, size2;
    retireFifo.prepareToRead (retireFifo.getNumReady(), start1, size1, start2, size2);

    const auto release = [this] (int start, int size)
    {
        for (int i = start; i < start + size; ++i)
        {
            auto& retired = retiredModules[(size_t) i];
            retired.module.reset();
            // The strings are cleared here too, so the next removal swaps blank strings into the
            // audio slot and has no text to free there.
            retired.id = {};
            retired.type = {};
        }
    };

    release (start1, size1);
    release (start2, size2);
    // Entries are handed back only after they are emptied; earlier, the audio side could refill
    // one while it is still being cleared.
    retireFifo.finishedRead (size1 + size2);
    return size1 + size2;
}

// Adding the results makes all three calls run each round; a logical "or" would skip the later
// ones. Their order within a round doesn't matter, as the loop ends only when none of them moved
// anything. It must not run alongside processChain.
void ZuzorudivEngine::settleWithoutAudio()
{
    // This thread is the ring's consumer too. Each round applies the ring (a removal may
    // wait for the return ring), empties the return ring and refills the ring from the
    // backlog; a round in which nothing moves ends it.
    while (drainCommands() + cleanupPendingDeletion() + feedBacklog() > 0)
    {
    }
}

void ZuzorudivEngine::timerCallback()
{
    // While no callback runs, this thread is the rings' consumer: a stop reported from another
    // thread left what was queued to this tick.
    if (! audioCallbackRunning.load())
    {
        settleWithoutAudio();
        return;
    }
    // With a callback running, this thread leaves the command ring's reading end alone: it only
    // frees returned modules and passes on backlog entries. The timer stops when nothing is left,
    // and pushCommand starts it again.
    cleanupPendingDeletion();
    feedBacklog();
    if (! hasCleanupWork())
        stopTimer();
}

// Queued commands count as work even when nothing has come back yet, since a waiting removal will
// still return a module to free.
bool ZuzorudivEngine::hasCleanupWork() const noexcept
{
    return getQueuedCommandCount() > 0 || retireFifo.getNumReady() > 0;
}

//==============================================================================
void ZuzorudivEngine::prepareToPlay (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    prepared = true;
    // Settling before the loop brings modules still waiting in the queue into the chain, so they
    // are prepared for the new spec as well. Since this reads the command ring, the audio callback
    // must not be running.
    settleWithoutAudio();

    for (int p = 0; p < activeCount; ++p)
        if (auto& slot = activeSlots[(size_t) activeOrder[(size_t) p]]; slot.active && slot.module != nullptr)
            slot.module->prepare (processSpec);
}

// Report false only after the last callback has returned, because from then on the editing side
// may consume the command ring itself.
void ZuzorudivEngine::setAudioCallbackRunning (bool running)
{
    audioCallbackRunning.store (running);

    // Only the message thread may take the audio thread's place as the consumer: it also feeds
    // the backlog and empties the return ring at every timer tick (where there is no message
    // loop, no timer runs and the caller is the only one left).
    const auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (! running && (messages == nullptr || messages->isThisTheMessageThread()))
        settleWithoutAudio();
}

// Takes over the command's module and strings, so callers must not use them afterwards. Without a
// running callback the edit reaches the chain before this returns.
void ZuzorudivEngine::pushCommand (EngineCommand& command)
{
    // Older edits still waiting go first, so the audio thread sees every edit in order.
    feedBacklog();
    // The ring isn't tried while the backlog holds anything, or this edit would overtake older
    // ones. A failed write leaves the command untouched, so it can still be moved into the
    // backlog.
    if (! backlog.empty() || ! writeToRing (command))
        backlog.push_back (std::move (command));

    if (! audioCallbackRunning.load())
        settleWithoutAudio();
    if (hasCleanupWork() && ! isTimerRunning())
        startTimer (kCleanupIntervalMs);
}

bool ZuzorudivEngine::writeToRing (EngineCommand& command)
{
    // One entry always stays unused, so the free space is the capacity minus the
    // queued entries minus one: at most 63 commands wait in the ring at once.
    if (commandFifo.getFreeSpace() < 1)
        return false;

    int start1, size1, start2, size2;
    // A single entry can't wrap, so the first range holds it and the second is unused.
    commandFifo.prepareToWrite (1, start1, size1, start2, size2);

    auto& entry = commands[(size_t) start1];
    entry.kind = command.kind;
    entry.index = command.index;
    entry.toIndex = command.toIndex;
    entry.bypass = command.bypass;
    entry.lane = command.lane;
    // The entry's previous strings go back to the caller and are released there.
    entry.id.swapWith (command.id);
    entry.type.swapWith (command.type);
    entry.module = std::move (command.module);

    // This makes the entry visible to the consumer, so every field must be filled in before it.
    commandFifo.finishedWrite (1);
    return true;
}

int ZuzorudivEngine::feedBacklog()
{
    int moved = 0;
    // The front entry is popped only after its write succeeded, so a full ring leaves it in place
    // for the next try.
    while (! backlog.empty() && writeToRing (backlog.front()))
    {
        backlog.pop_front();
        ++moved;
    }
    return moved;
}

int ZuzorudivEngine::getQueuedCommandCount() const noexcept
{
    return commandFifo.getNumReady() + (int) backlog.size();
}

// Applies commands until one has to wait, then marks only the applied ones as read. If the ring
// holds remove, move, insert and the removal can't be returned yet, nothing is released and all
// three are tried again next time, in the same order.
int ZuzorudivEngine::drainCommands()
{
    int start1, size1, start2, size2;
    commandFifo.prepareToRead (commandFifo.getNumReady(), start1, size1, start2, size2);

    int applied = 0;
    bool waiting = false;

    for (const auto& [start, size] : { std::pair { start1, size1 }, std::pair { start2, size2 } })
    {
        for (int i = start; i < start + size && ! waiting; ++i)
        {
            if (applyCommand (commands[(size_t) i]))
                ++applied;
            else
                waiting = true;
        }
    }

    commandFifo.finishedRead (applied);
    return applied;
}

// Returns false only if the command must be retried later; in that case it has changed nothing.
// Commands that no longer match anything, or have an unhandled kind, count as done, since
// otherwise they would block those behind them.
bool ZuzorudivEngine::applyCommand (EngineCommand& command)
{
    switch (command.kind)
    {
        case insertCommand:
            return applyInsertCommand (command);

        case removeCommand:
            return applyRemoveCommand (command.id);

        case moveCommand:
            applyMoveCommand (command.index, command.toIndex);
            return true;

        case bypassCommand:
            if (const auto slot = findActiveSlotIndexById (command.id); slot >= 0)
                activeSlots[(size_t) slot].bypass = command.bypass;
            return true;

        default:
            return true;
    }
}

bool ZuzorudivEngine::applyInsertCommand (EngineCommand& command)
{
    if (command.module == nullptr)
        return true;

    auto freeSlot = -1;
    for (int s = 0; s < kMaxModules && freeSlot < 0; ++s)
        if (! activeSlots[(size_t) s].active)
            freeSlot = s;

    // The mirror never holds more than eight modules and the chain follows it command
    // by command, so this cannot happen; if it did, waiting keeps the module owned and
    // the order intact.
    if (freeSlot < 0)
        return false;

    auto& slot = activeSlots[(size_t) freeSlot];
    // Swapping passes the slot's old strings into the ring entry, and writeToRing later hands them
    // to the producer, so no string is freed on the audio side.
    slot.id.swapWith (command.id);
    slot.type.swapWith (command.type);
    slot.module = std::move (command.module);
    slot.bypass = command.bypass;
    slot.lane = command.lane;
    slot.active = true;
    // The module hasn't yet been told its lane; the flag makes the next chain pass call
    // updateParams before the module is used.
    slot.needsLaneBinding = true;

    // activeOrder lists slot numbers in playing order, so inserting shifts only integers. With
    // order 0 1 2, free slot 3 and position 1, the result is 0 3 1 2, while the modules stay in
    // their slots.
    const auto position = juce::jlimit (0, (int) activeCount, (int) command.index);
    for (int p = activeCount; p > position; --p)
        activeOrder[(size_t) p] = activeOrder[(size_t) p - 1];

    activeOrder[(size_t) position] = freeSlot;
    ++activeCount;
    return true;
}

// Moves the module into the return ring and closes the gap in the order. An id that isn't in the
// chain counts as done.
bool ZuzorudivEngine::applyRemoveCommand (const juce::String& id)
{
    for (int p = 0; p < activeCount; ++p)
    {
        auto& slot = activeSlots[(size_t) activeOrder[(size_t) p]];
        if (! slot.active || slot.id != id)
            continue;

        if (retireFifo.getFreeSpace() < 1)
            return false; // wait until the message thread has emptied the return ring

        int start1, size1, start2, size2;
        retireFifo.prepareToWrite (1, start1, size1, start2, size2);

        auto& retired = retiredModules[(size_t) start1];
        retired.module = std::move (slot.module);
        retired.id.swapWith (slot.id);
        retired.type.swapWith (slot.type);
        // Publishes the retired entry once module and strings are in it; from here the other side
        // may destroy the module, so the slot must no longer hold it.
        retireFifo.finishedWrite (1);

        slot.bypass = false;
        slot.lane = -1;
        slot.active = false;
        slot.needsLaneBinding = false;

        for (int q = p; q < activeCount - 1; ++q)
            activeOrder[(size_t) q] = activeOrder[(size_t) q + 1];

        activeOrder[(size_t) activeCount - 1] = -1;
        --activeCount;
        return true;
    }

    return true;
}

void ZuzorudivEngine::applyMoveCommand (int from, int to)
{
    if (from < 0 || to < 0 || from == to || from >= activeCount || to >= activeCount)
        return;

    const auto moved = activeOrder[(size_t) from];
    const auto step = from < to ? 1 : -1;
    for (int p = from; p != to; p += step)
        activeOrder[(size_t) p] = activeOrder[(size_t) (p + step)];
    activeOrder[(size_t) to] = moved;
}

int ZuzorudivEngine::findActiveSlotIndexById (const juce::String& id) const
{
    for (int s = 0; s < kMaxModules; ++s)
        if (activeSlots[(size_t) s].active && activeSlots[(size_t) s].id == id)
            return s;

    return -1;
}

// The lane reaches a module only through params.fxLane during updateParams, so it is set for this
// one call and then restored.
void ZuzorudivEngine::bindLane (ActiveSlot& slot, ProcessorParams& params)
{
    const ScopedLaneSelector selector (params);
    params.fxLane = slot.lane;
    slot.module->updateParams (params);
    slot.needsLaneBinding = false;
}

void ZuzorudivEngine::applyModulationToChain (const ModTargets& targets, ProcessorParams& params)
{
    for (int p = 0; p < activeCount; ++p)
    {
        auto& slot = activeSlots[(size_t) activeOrder[(size_t) p]];
        if (! slot.active || slot.module == nullptr)
            continue;

        // applyModulation isn't given a lane, so a freshly inserted module must be bound first.
        if (slot.needsLaneBinding)
            bindLane (slot, params);

        slot.module->applyModulation (targets);
    }
}

// One selector covers the whole loop: each module sees its own lane, and the caller's value
// returns once at the end. This also counts as binding, so the flag is cleared.
void ZuzorudivEngine::updateChainParameters (ProcessorParams& params)
{
    const ScopedLaneSelector selector (params);

    for (int p = 0; p < activeCount; ++p)
    {
        auto& slot = activeSlots[(size_t) activeOrder[(size_t) p]];
        if (! slot.active || slot.module == nullptr)
            continue;

        params.fxLane = slot.lane;
        slot.module->updateParams (params);
        slot.needsLaneBinding = false;
    }
}

void ZuzorudivEngine::processChain (juce::AudioBuffer<float>& buffer, ProcessorParams& params, const ModTargets& targets)
{
    const juce::ScopedNoDenormals noDenormals;
    // Edits take effect here, between blocks, so the order can't change while the modules run. It
    // happens even for an unprepared chain, which therefore still follows its edits.
    drainCommands();

    for (int p = 0; p < activeCount; ++p)
    {
        auto& slot = activeSlots[(size_t) activeOrder[(size_t) p]];
        if (slot.active && slot.module != nullptr && slot.needsLaneBinding)
        {
            bindLane (slot, params);
            // A new module gets its parameters and current modulation before its first samples,
            // even if the caller's own update passes ran before the command was drained.
            slot.module->applyModulation (targets);
        }
    }

    // Modules size their buffers in prepare: an unprepared chain does not run.
    if (! prepared || buffer.getNumChannels() == 0)
        return;

    juce::dsp::AudioBlock<float> whole (buffer);
    FXInputGuard::sanitize (whole);
    const auto total = whole.getNumSamples();
    // Splits buffers larger than the modules were prepared for: 1000 samples with a maximum of 512
    // run as 512 and 488. The lower limit of 1 keeps the loop advancing if the spec says 0.
    const auto chunk = (size_t) juce::jmax (1u, processSpec.maximumBlockSize);

    for (size_t start = 0; start < total; start += chunk)
    {
        auto block = whole.getSubBlock (start, juce::jmin (chunk, total - start));
        const juce::dsp::ProcessContextReplacing<float> context (block);

        // The whole chain runs on one chunk before the next begins, each module working in place
        // on the previous one's output. A bypassed module isn't called, so the signal passes it
        // unchanged.
        for (int p = 0; p < activeCount; ++p)
        {
            auto& slot = activeSlots[(size_t) activeOrder[(size_t) p]];
            if (slot.active && slot.module != nullptr && ! slot.bypass)
                slot.module->process (context);
        }
    }
}

// Reads the playing chain, not the mirror, so an edit shows up here only once its command has been
// applied. The module pointer stays owned by the slot.
ZuzorudivEngine::ChainEntry ZuzorudivEngine::getChainEntry (int position) const
{
    if (! juce::isPositiveAndBelow (position, activeCount))
        return {};

    const auto& slot = activeSlots[(size_t) activeOrder[(size_t) position]];
    return { slot.id, slot.type, slot.module.get(), slot.bypass, slot.lane };
}

const FXModule* ZuzorudivEngine::getChainModule (int position) const noexcept
{
    if (! juce::isPositiveAndBelow (position, activeCount))
        return nullptr;
    const auto& slot = activeSlots[(size_t) activeOrder[(size_t) position]];
    return slot.active ? slot.module.get() : nullptr;
}

int ZuzorudivEngine::getChainLane (int position) const noexcept
{
    if (! juce::isPositiveAndBelow (position, activeCount))
        return -1;
    return (int) activeSlots[(size_t) activeOrder[(size_t) position]].lane;
}

//==============================================================================
int ZuzorudivEngine::findMirrorIndexById (const juce::String& id) const
{
    for (int p = 0; p < mirrorCount; ++p)
        if (mirror[(size_t) p].id == id)
            return p;

    return -1;
}

void ZuzorudivEngine::mirrorRemoveByIndex (int index)
{
    if (! juce::isPositiveAndBelow (index, mirrorCount))
        return;

    for (int p = index; p < mirrorCount - 1; ++p)
        mirror[(size_t) p] = std::move (mirror[(size_t) p + 1]);

    // The last entry is reset so that no id or module pointer remains beyond the count.
    mirror[(size_t) mirrorCount - 1] = MirrorEntry {};
    --mirrorCount;
}

// Grants the requested lane if it is free, otherwise the lowest free one: with 0, 1 and 3 taken,
// asking for 3 gives 2. It goes by the mirror, so a removed module's lane is free at once; the
// queue order ensures that module leaves the chain before its successor enters. With no lane left
// it returns -1 and the insert is refused.
int ZuzorudivEngine::chooseLane (int requested) const
{
    std::array<bool, kNumLanes> used {};
    for (int p = 0; p < mirrorCount; ++p)
        if (juce::isPositiveAndBelow (mirror[(size_t) p].lane, kNumLanes))
            used[(size_t) mirror[(size_t) p].lane] = true;

    if (juce::isPositiveAndBelow (requested, kNumLanes) && ! used[(size_t) requested])
        return requested;

    for (int lane = 0; lane < kNumLanes; ++lane)
        if (! used[(size_t) lane])
            return lane;

    return -1;
}
