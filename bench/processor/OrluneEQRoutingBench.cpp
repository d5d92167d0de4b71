/*
 * Times reading every modulation route of an EQ routing bank, alone or against a thread that keeps
 * changing it. The bank is filled first, then the optional writer starts, and the timed loop reads
 * all slots while counting the bound ones. After the writer has joined, the totals become shares
 * of all slot reads.
 */
#include "processor/modulation/OrluneEQModRouting.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
using Routing = ORLUNE::DSP::OrluneEQModRouting;

// A bank with an owner on every lane and every slot bound to its lane's owner.
void bindEveryRoute (Routing& routing, int round)
{
    std::array<Routing::PersistentRouteState, Routing::kNumRoutes> routes{};
    std::array<Routing::PersistentOwnerSpec, Routing::kNumLanes> owners{};
    // The round is part of the id, so a rebuild in round 1024 gives lane 3 "owner-1024-3" in place
    // of "owner-0-3".
    for (int lane = 0; lane < Routing::kNumLanes; ++lane)
        owners[(size_t)lane] = {true, "owner-" + std::to_string (round) + "-" + std::to_string (lane), lane};
    // Eight lanes serve 32 slots, so slots 5, 13, 21 and 29 all carry lane 5's owner id. The
    // fourth field stays within 1 to 30: slot 29 gets 30 and slot 30 starts again at 1.
    for (int slot = 0; slot < Routing::kNumRoutes; ++slot)
        routes[(size_t)slot] = {1, 20, 0, 1 + slot % 30, 0.5f, slot % 8, owners[(size_t)(slot % 8)].persistentId};
    routing.rebuild (routes, owners);
}

// The parameter push's route step for one block: all 32 slots read. Argument 0: nothing
// writes; 1: another thread writes cells, bank transactions and owners without pause.
// Reports the share of slot reads that fell back to the last good copy.
void BM_OrluneEQRoutePush (benchmark::State& state)
{
    Routing routing;
    bindEveryRoute (routing, 0);

    std::atomic<bool> stop{false};
    std::thread writer;
    if (state.range (0) != 0)
        writer = std::thread ([&]
                              {
                                  // Starting at 1 keeps the rarer writes out of the first pass; at
                                  // 1024 all four kinds run, in the order written.
                                  for (int i = 1; !stop.load(); ++i)
                                  {
                                      routing.writeRouteField (i % 32, Routing::RouteField::depth, (float)(i % 7) / 7.0f);
                                      // The transaction lives only for this statement, so it opens
                                      // and closes with no write in between.
                                      if (i % 16 == 0)
                                          Routing::BankWriteTransaction transaction (routing);
                                      if (i % 64 == 0)
                                      {
                                          const auto id = "extra-" + std::to_string (i);
                                          // i is a multiple of 64 here, so i % 32 and i % 8 are
                                          // both 0 and the swap lands on slot 0 and lane 0. The
                                          // old owner is released before the new one is registered
                                          // on that lane, and the slot is bound last.
                                          routing.releaseOwner (routing.getRoutePersistentId (i % 32));
                                          routing.registerOwner (i % 8, id);
                                          routing.refreshRouteBinding (i % 32, id, 1 + i % 30, i % 8);
                                      }
                                      if (i % 1024 == 0)
                                          bindEveryRoute (routing, i);
                                  }
                              });

    // The writer may already be running, so the count is taken as a difference from this point.
    const auto fallbacksBefore = routing.getFallbackReadCount();
    int64_t live = 0;
    for (auto _ : state)
    {
        for (int slot = 0; slot < Routing::kNumRoutes; ++slot)
        {
            const auto route = routing.readRoute (slot);
            live += route.eqBound ? 1 : 0;
        }
        benchmark::DoNotOptimize (live);
    }
    stop = true;
    if (writer.joinable())
        writer.join();

    // 1000 iterations make 32000 reads, so 320 fallbacks give a share of 0.01; zero reads report 0
    // instead of dividing.
    const auto reads = (double)state.iterations() * Routing::kNumRoutes;
    state.counters["fallback_share"] = reads > 0 ? (double)(routing.getFallbackReadCount() - fallbacksBefore) / reads : 0.0;
    state.counters["live_share"] = reads > 0 ? (double)live / reads : 0.0;
}
// The reported time covers one pass over all slots, not a single read.
BENCHMARK (BM_OrluneEQRoutePush)->Arg (0)->Arg (1)->ArgName ("writer")->Unit (benchmark::kNanosecond);
} // namespace
