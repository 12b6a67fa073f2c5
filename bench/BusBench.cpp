// The game's event bus against its floor and a peer, in one run: a raise to 1, 5, 10 and 50
// member handlers, through our MulticastEvent, through a plain vector of std::function (the
// floor: one indirect call a handler and nothing else) and through libsigc++'s signal. A second
// set raises while every handler removes and re-adds itself during the raise (the churn a
// panel makes when it closes and reopens), and reports heap allocations per raise.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <sigc++/sigc++.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/shell/MulticastEvent.h"

namespace {

struct Handler : sigc::trackable {
    long sum = 0;
    void Get(int v) { sum += v; }
};

template <class Body>
void Measure(benchmark::State& state, Body raise) {
    long before = BenchAllocations::Count();
    long raises = 0;
    for (auto _ : state) {
        raise();
        ++raises;
    }
    state.counters["allocs_per_raise"] =
        static_cast<double>(BenchAllocations::Count() - before) / static_cast<double>(raises);
}

void BM_BusRaise_Ours(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)));
    MulticastEvent<int> bus;
    for (Handler& h : handlers) bus.Add<&Handler::Get>(&h);
    Measure(state, [&] { bus.Invoke(1); });
    benchmark::DoNotOptimize(handlers.data());
}

void BM_BusRaise_VectorOfFunctions(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(int)>> bus;
    for (Handler& h : handlers) bus.emplace_back([&h](int v) { h.Get(v); });
    Measure(state, [&] {
        for (auto& f : bus) f(1);
    });
    benchmark::DoNotOptimize(handlers.data());
}

void BM_BusRaise_Sigc(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<size_t>(state.range(0)));
    sigc::signal<void(int)> bus;
    for (Handler& h : handlers) bus.connect(sigc::mem_fun(h, &Handler::Get));
    Measure(state, [&] { bus.emit(1); });
    benchmark::DoNotOptimize(handlers.data());
}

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

void BM_BusChurn_Ours(benchmark::State& state) {
    std::vector<Churner> handlers(static_cast<size_t>(state.range(0)));
    MulticastEvent<int> bus;
    for (Churner& h : handlers) {
        h.bus = &bus;
        bus.Add<&Churner::Get>(&h);
    }
    bus.Invoke(1);  // the list reaches its working capacity
    Measure(state, [&] { bus.Invoke(1); });
    benchmark::DoNotOptimize(handlers.data());
}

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

void BM_BusChurn_Sigc(benchmark::State& state) {
    std::vector<SigcChurner> handlers(static_cast<size_t>(state.range(0)));
    sigc::signal<void(int)> bus;
    for (SigcChurner& h : handlers) {
        h.bus = &bus;
        h.connection = bus.connect(sigc::mem_fun(h, &SigcChurner::Get));
    }
    Measure(state, [&] { bus.emit(1); });
    benchmark::DoNotOptimize(handlers.data());
}

BENCHMARK(BM_BusRaise_Ours)->Arg(1)->Arg(5)->Arg(10)->Arg(50);
BENCHMARK(BM_BusRaise_VectorOfFunctions)->Arg(1)->Arg(5)->Arg(10)->Arg(50);
BENCHMARK(BM_BusRaise_Sigc)->Arg(1)->Arg(5)->Arg(10)->Arg(50);
BENCHMARK(BM_BusChurn_Ours)->Arg(1)->Arg(5)->Arg(10)->Arg(50);
BENCHMARK(BM_BusChurn_Sigc)->Arg(1)->Arg(5)->Arg(10)->Arg(50);

}  // namespace
