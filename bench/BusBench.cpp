// The game's event bus against its floor and a peer, in the same iterations: a raise to 1, 5, 10
// and 50 member handlers through our MulticastEvent, through a plain vector of std::function (the
// floor: one indirect call a handler and nothing else) and through libsigc++'s signal, with
// listeners of one kind and with two kinds in turn (Mixed). Each
// iteration times a chunk of raises of each in turn, so that their ratios hold on a busy machine
// (ratio_to_floor, sigc_over_ours); the benchmark's own time is ours. All three lists call the
// same handler objects with the same body, and all three are reachable from outside the loop (as
// the game's buses are, being static fields), so none of them is read once for the whole run.
// A second set raises while every handler removes and re-adds itself during the raise (the churn
// a panel makes when it closes and reopens), beside libsigc++ doing the same, and reports heap
// allocations per raise.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <sigc++/sigc++.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "game/shell/MulticastEvent.h"

namespace {

// Long enough that the clock's own cost is lost in it, short enough to be interleaved finely.
constexpr long kRaisesPerChunk = 2000;

template <class Raise>
double TimeChunk(Raise raise) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < kRaisesPerChunk; ++i) raise();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a handler is reached through is then unknown to the loop, as for a static bus.
void Escape(const void* list) { benchmark::DoNotOptimize(list); }

struct Handler : sigc::trackable {
    long sum = 0;
    void Get(int v) { sum += v; }
    void GetOther(int v) { sum -= v; }  // not the same code, so that it stays a handler of its own
};

// Times ours, the floor and the peer chunk by chunk, each in turn, and reports ours as the
// benchmark's time with the ratios as counters.
struct Interleaved {
    double ours = 0, floor = 0, peer = 0;
    long chunks = 0;
    long allocs = 0;
    bool withFloor = true;

    template <class Ours, class Floor, class Peer>
    void Run(benchmark::State& state, Ours ours_, Floor floor_, Peer peer_) {
        for (auto _ : state) {
            const long before = BenchAllocations::Count();
            const double t = TimeChunk(ours_);
            allocs += BenchAllocations::Count() - before;
            state.SetIterationTime(t);
            ours += t;
            if (withFloor) floor += TimeChunk(floor_);
            peer += TimeChunk(peer_);
            ++chunks;
        }
        const double raises = static_cast<double>(chunks * kRaisesPerChunk);
        if (withFloor) {
            state.counters["ratio_to_floor"] = ours / floor;
            state.counters["floor_ns_per_raise"] = floor * 1e9 / raises;
        }
        state.counters["sigc_over_ours"] = peer / ours;
        state.counters["ours_ns_per_raise"] = ours * 1e9 / raises;
        state.counters["allocs_per_raise"] = static_cast<double>(allocs) / raises;
    }
};

template <auto Method>
void AddHandler(Handler& h, MulticastEvent<int>& ours, std::vector<std::function<void(int)>>& floor,
                sigc::signal<void(int)>& peer) {
    ours.Add<Method>(&h);
    floor.emplace_back([&h](int v) { (h.*Method)(v); });
    peer.connect(sigc::mem_fun(h, Method));
}

// Listeners of one kind (every strip item on one event), or two kinds in turn (mixed), so that
// no two handlers in a row are the same method.
void RaiseBench(benchmark::State& state, bool mixed) {
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)));
    MulticastEvent<int> ours;
    std::vector<std::function<void(int)>> floor;
    sigc::signal<void(int)> peer;
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (mixed && i % 2 == 1) AddHandler<&Handler::GetOther>(handlers[i], ours, floor, peer);
        else AddHandler<&Handler::Get>(handlers[i], ours, floor, peer);
    }
    Escape(&ours);
    Escape(&floor);
    Escape(&peer);
    Interleaved run;
    run.Run(
        state, [&] { ours.Invoke(1); },
        [&] {
            for (auto& f : floor) f(1);
        },
        [&] { peer.emit(1); });
    benchmark::DoNotOptimize(handlers.data());
}

void BM_BusRaise(benchmark::State& state) { RaiseBench(state, false); }
void BM_BusRaiseMixed(benchmark::State& state) { RaiseBench(state, true); }

// Every handler takes itself off and puts itself back while the raise runs.
struct Churner {
    MulticastEvent<int>* bus = nullptr;
    long sum = 0;
    void Get(int v) {
        sum += v;
        bus->Remove<&Churner::Get>(this);
        bus->Add<&Churner::Get>(this);
    }
};

struct SigcChurner : sigc::trackable {
    sigc::signal<void(int)>* bus = nullptr;
    sigc::connection connection;
    long sum = 0;
    void Get(int v) {
        sum += v;
        connection.disconnect();
        connection = bus->connect(sigc::mem_fun(*this, &SigcChurner::Get));
    }
};

void BM_BusChurn(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<Churner> handlers(n);
    MulticastEvent<int> ours;
    for (Churner& h : handlers) {
        h.bus = &ours;
        ours.Add<&Churner::Get>(&h);
    }
    ours.Invoke(1);  // the list reaches its working capacity
    std::vector<SigcChurner> peerHandlers(n);
    sigc::signal<void(int)> peer;
    for (SigcChurner& h : peerHandlers) {
        h.bus = &peer;
        h.connection = peer.connect(sigc::mem_fun(h, &SigcChurner::Get));
    }
    Interleaved run;
    run.withFloor = false;
    run.Run(
        state, [&] { ours.Invoke(1); }, [] {}, [&] { peer.emit(1); });
    benchmark::DoNotOptimize(handlers.data());
    benchmark::DoNotOptimize(peerHandlers.data());
}

// The time is ours alone and the peer takes many times as long, so a short one keeps the run
// within a minute or two; each repetition still times thousands of chunks of each.
constexpr double kMinSeconds = 0.1;
BENCHMARK(BM_BusRaise)->Arg(1)->Arg(5)->Arg(10)->Arg(50)->UseManualTime()->MinTime(kMinSeconds);
BENCHMARK(BM_BusRaiseMixed)->Arg(5)->Arg(10)->Arg(50)->UseManualTime()->MinTime(kMinSeconds);
BENCHMARK(BM_BusChurn)->Arg(1)->Arg(5)->Arg(10)->Arg(50)->UseManualTime()->MinTime(kMinSeconds);

}  // namespace
