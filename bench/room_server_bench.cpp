// How long an honest client takes to connect to a room server and be welcomed, just after a
// flood of unanswered connection requests and random datagrams, against the same on a quiet
// server: the price a cheap flood puts on an honest player.

#include <benchmark/benchmark.h>

#include <optional>

#include "../tests/support/room_flood.h"
#include "bench_ratio.h"
#include "server/enet_room_host.h"

namespace tarvolo {
namespace {

void HonestConnect(benchmark::State& state, bool flooded) {
  for (auto _ : state) {
    BackgroundRoomServer server;
    if (!server.Start("127.0.0.1", 0)) {
      state.SkipWithError("no loopback port to listen on");
      return;
    }
    if (flooded && !testing::Flood(server.port())) {
      state.SkipWithError("no loopback address to flood from");
      return;
    }
    testing::HonestClient client;
    const std::optional<double> seconds = client.Connect(server.port(), "honest");
    if (!seconds) {
      state.SkipWithError("the honest client did not connect");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

void BM_HonestConnectAfterAFlood(benchmark::State& state) { HonestConnect(state, true); }
BENCHMARK(BM_HonestConnectAfterAFlood)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_HonestConnectToAQuietServer(benchmark::State& state) { HonestConnect(state, false); }
BENCHMARK(BM_HonestConnectToAQuietServer)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

const bool kFloodRatio = bench::CompareToBaseline("honest connect after a flood against a quiet server",
                                                  "BM_HonestConnectAfterAFlood/iterations:5/manual_time",
                                                  "BM_HonestConnectToAQuietServer/iterations:5/manual_time");

}  // namespace
}  // namespace tarvolo
