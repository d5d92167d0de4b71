#pragma once

#include "dsp/fx/FXModule.h"
#include "dsp/fx/ModularFXEngine.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

// The FX rack: an ordered chain of at most eight modules that processes the synth's
// output in place once per audio block.
//
// The chain is edited on the message thread and played on the audio thread; the two
// sides share no lock. The message thread keeps its own copy of the chain (the mirror)
// and sends every edit as an EngineCommand through a single-producer single-consumer
// ring; the audio thread applies queued commands in order at fixed points of the block
// and hands removed modules back through a second ring, so no module is ever created or
// destroyed on the audio thread. The mirror changes only after the ring accepted the
// edit, and the audio side never drops a command (a removal waits while the return
// ring is full), so once the ring is drained mirror and chain always agree. While no
// audio callback runs the message thread applies its edits at once.
class ZuzorudivEngine : public ModularFXEngine,
                       public juce::ChangeBroadcaster,
                       private juce::Timer
{
public:
    static constexpr int kMaxModules = 8;
    static constexpr int kNumLanes = 8;
    static constexpr int kCommandCapacity = 64;
    // Large enough for the removals of a full chain rebuild, twice over.
    static constexpr int kRetireCapacity = 16;
    static constexpr int kNumEditorTargets = 11;
    static constexpr int kCleanupIntervalMs = 33;

    // Builds a module for a type name, or returns null for a name it does not build.
    using ModuleFactory = std::function<std::unique_ptr<FXModule> (const juce::String& type)>;

    enum CommandKind : int32_t
    {
        insertCommand = 0,
        removeCommand = 1,
        moveCommand = 2,
        bypassCommand = 3
    };

    // One queued edit.
    struct EngineCommand
    {
        int32_t kind = insertCommand;
        juce::String id;                 // insert, remove, bypass
        juce::String type;               // insert
        int32_t index = 0;               // insert: chain position; move: source position
        int32_t toIndex = 0;             // move: destination position
        bool bypass = false;             // bypass: new state
        int32_t lane = -1;               // insert: the module's lane
        std::unique_ptr<FXModule> module; // insert: the module, built and prepared
    };

    // One entry of the message-thread mirror (the module pointer does not own).
    struct MirrorEntry
    {
        juce::String id;
        juce::String type;
        FXModule* module = nullptr;
        bool bypass = false;
        int32_t lane = -1;
    };

    // What the audio-thread chain holds at one position, in the mirror's terms.
    using ChainEntry = MirrorEntry;

    // Message thread. The default factory builds the rack's module types.
    explicit ZuzorudivEngine (ModuleFactory factory = createModuleForType);

    // Message thread, after audio has stopped.
    ~ZuzorudivEngine() override;

    // Builds the module for a type name ("Distortion", "EQ", "Delay", "Reverb", "Chorus",
    // "Phaser", "Parallax", "Rerarera", "Prism", "Dynamics", "OrluneEQ"), or null for any
    // other name. Any thread.
    static std::unique_ptr<FXModule> createModuleForType (const juce::String& type);

    // Index of a type in editorTargetIndex: "Distortion" 0 … "OrluneEQ" 10, -1 for any
    // other name. Any thread.
    static int typeToEditorTargetIndex (const juce::String& type);

    //==============================================================================
    // Editing. Message thread only.

    juce::String insertModuleAt (int index, const juce::String& type) override;
    void removeModule (const juce::String& id) override;
    void moveModule (int from, int to) override;
    void setModuleBypass (const juce::String& id, bool bypass) override;
    void openModuleEditor (const juce::String& id) override;

    // Inserts a new module of the type at the chain position (clamped) on the requested
    // lane, or on the lowest free lane when that is taken or outside 0..7. Returns the
    // new id ("Chorus_3"), or an empty string when nothing was inserted: rack full, no
    // free lane, or a type it does not build. A preferred id of the type's form ("Chorus_"
    // and a number) that no module in the chain has is kept, so a chain rebuilt from a
    // stored sound keeps the ids it was saved with; later ids are numbered after it.
    juce::String insertModuleAtWithLane (int index, const juce::String& type, int lane,
                                         const juce::String& preferredId = {});

    // The module the editor shows for a type, or null.
    FXModule* getEditorTargetModuleForType (const juce::String& type) const;

    int getEditorTargetIndex (int typeIndex) const;
    void setEditorTargetIndex (int typeIndex, int ordinal);

    int getMirrorCount() const noexcept { return mirrorCount; }
    const MirrorEntry& getMirrorEntry (int position) const;

    // Destroys every module waiting in the return ring and returns how many; the 33 ms
    // timer calls it.
    int cleanupPendingDeletion();

    // Moves waiting edits from the backlog into the command ring, oldest first, as far as
    // the ring has room; the 33 ms timer calls it. Returns how many moved.
    int feedBacklog();

    // Edits queued for the audio thread: in the ring plus in the backlog.
    int getQueuedCommandCount() const noexcept;
    // Whether the 33 ms timer has anything to do: edits queued (a removal comes back as a
    // module to destroy) or modules in the return ring. The timer runs exactly while it has:
    // every edit starts it, and a tick that leaves nothing stops it. Message thread only.
    bool hasCleanupWork() const noexcept;
    bool isCleanupTimerRunning() const noexcept { return isTimerRunning(); }
    // Of those, the edits still waiting for room in the ring. Message thread only.
    int getBacklogCount() const noexcept { return (int) backlog.size(); }

    //==============================================================================
    // Playback.

    // Message thread, while no audio callback runs: stores the spec, applies pending
    // commands and prepares every module in chain order. Modules created later are
    // prepared with this spec when they are built.
    void prepareToPlay (const juce::dsp::ProcessSpec& spec);

    // Tells the rack whether the audio callback runs. While it does not, edits are applied at
    // once; stopping applies whatever is still queued: at once on the message thread, at the
    // next timer tick when the stop comes from another thread (a device that reports its end
    // from a thread of its own: JUCE's JACK device, when the server goes away, stops the
    // processor from the JACK client's thread). Message thread, or for a stop any thread once
    // the callback has ended.
    void setAudioCallbackRunning (bool running);

    // Audio thread (or the message thread while no callback runs): applies every queued
    // command in order and returns how many it applied. A removal waits, with everything
    // queued after it, while the return ring is full.
    int drainCommands();

    // Audio thread: modulation pass. Every module in chain order, bypassed ones
    // included, receives the block's targets; a module that joined the chain since the
    // last pass first reads its lane's parameters so its modulation uses its own lane.
    void applyModulationToChain (const ModTargets& targets, ProcessorParams& params);

    // Audio thread: parameter pass. Every module reads its settings with
    // ProcessorParams::fxLane set to its lane; the selector is restored afterwards.
    void updateChainParameters (ProcessorParams& params);

    // Audio thread: audio pass. With flush-to-zero set, applies the queued commands
    // again, brings modules that have just joined up to date with the block's
    // parameters and modulation, reads the buffer's non-finite samples as 0, then processes
    // it in place through every module that is not bypassed. Blocks longer than the prepared
    // size run in pieces.
    void processChain (juce::AudioBuffer<float>& buffer, ProcessorParams& params, const ModTargets& targets);

    // Audio thread, or any thread while no callback runs and no edit is in progress.
    int getActiveCount() const noexcept { return activeCount; }
    ChainEntry getChainEntry (int position) const;
    // The active module at a chain position, or null; copies nothing. Same threads as above.
    const FXModule* getChainModule (int position) const noexcept;
    // The lane of the module at a chain position, or -1; copies nothing. Same threads as above.
    int getChainLane (int position) const noexcept;

    const juce::dsp::ProcessSpec& getProcessSpec() const noexcept { return processSpec; }
    bool isPrepared() const noexcept { return prepared; }

private:
    struct ActiveSlot
    {
        juce::String id;
        juce::String type;
        std::unique_ptr<FXModule> module;
        bool bypass = false;
        int32_t lane = -1;
        bool active = false;
        bool needsLaneBinding = false; // joined the chain, has not read its lane yet
    };

    // A removed module on its way back to the message thread, with the strings of its
    // slot so that they are released there too.
    struct RetiredModule
    {
        std::unique_ptr<FXModule> module;
        juce::String id;
        juce::String type;
    };

    void timerCallback() override;

    void pushCommand (EngineCommand& command);
    bool writeToRing (EngineCommand& command);
    // Message thread, while no callback runs: drains, destroys and feeds the backlog in
    // turn until nothing moves, so every queued edit reaches the chain.
    void settleWithoutAudio();
    bool applyCommand (EngineCommand& command);
    bool applyInsertCommand (EngineCommand& command);
    bool applyRemoveCommand (const juce::String& id);
    void applyMoveCommand (int from, int to);
    int findActiveSlotIndexById (const juce::String& id) const;
    void bindLane (ActiveSlot& slot, ProcessorParams& params);

    int findMirrorIndexById (const juce::String& id) const;
    // The preferred id when insertModuleAtWithLane may keep it, else the type's next number.
    juce::String takeModuleId (const juce::String& type, const juce::String& preferredId);
    void mirrorRemoveByIndex (int index);
    int chooseLane (int requested) const;

    ModuleFactory moduleFactory;

    juce::AbstractFifo commandFifo { kCommandCapacity };
    std::array<EngineCommand, kCommandCapacity> commands;
    std::deque<EngineCommand> backlog; // message thread only

    juce::AbstractFifo retireFifo { kRetireCapacity };
    std::array<RetiredModule, kRetireCapacity> retiredModules;

    std::array<ActiveSlot, kMaxModules> activeSlots;
    std::array<int32_t, kMaxModules> activeOrder;
    int32_t activeCount = 0;

    std::array<MirrorEntry, kMaxModules> mirror;
    int32_t mirrorCount = 0;
    std::array<int32_t, kNumEditorTargets> editorTargetIndex;

    std::atomic<int32_t> moduleSerial { 0 };
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    bool prepared = false;
    std::atomic<bool> audioCallbackRunning { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivEngine)
};
