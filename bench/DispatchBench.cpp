// Cost of one hop along a chain of deferred events, next to the cost of a
// plain indirect call doing the same work, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "runtime/Share.h"

namespace {

constexpr int kHops = 1000;

struct Hop {
    TEventPoint next;
    int remaining = 0;
    void Step(TData& d, uint16_t) {
        ++d.integer;
        if (--remaining > 0) PassOn(d, next, d);
    }
};

void BM_FireChainHop(benchmark::State& state) {
    EnableEvents();
    Hop hop;
    BindPoint<&Hop::Step>(0, hop.next, &hop);
    TData d;
    SetInt(d, 0);
    for (auto _ : state) {
        hop.remaining = kHops;
        FireRef(hop.next, d);
        benchmark::DoNotOptimize(d.integer);
    }
    state.SetItemsProcessed(state.iterations() * kHops);
}
BENCHMARK(BM_FireChainHop);

// The same element work, reached by a plain call through a function pointer.
struct Plain {
    int remaining = 0;
    static void Step(void* self, TData& d, uint16_t) {
        ++d.integer;
        --static_cast<Plain*>(self)->remaining;
    }
};

void BM_IndirectCall(benchmark::State& state) {
    Plain p;
    void (*volatile fnSlot)(void*, TData&, uint16_t) = &Plain::Step;
    TData d;
    SetInt(d, 0);
    for (auto _ : state) {
        auto fn = fnSlot;
        p.remaining = kHops;
        for (int i = 0; i < kHops; ++i) fn(&p, d, 0);
        benchmark::DoNotOptimize(d.integer);
    }
    state.SetItemsProcessed(state.iterations() * kHops);
}
BENCHMARK(BM_IndirectCall);

void BM_MillionHopChain(benchmark::State& state) {
    EnableEvents();
    Hop hop;
    BindPoint<&Hop::Step>(0, hop.next, &hop);
    TData d;
    for (auto _ : state) {
        hop.remaining = 1000000;
        SetInt(d, 0);
        FireRef(hop.next, d);
        benchmark::DoNotOptimize(d.integer);
    }
}
BENCHMARK(BM_MillionHopChain)->Unit(benchmark::kMillisecond);

// Keeps the per-iteration times so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto chain = reporter.ns.find("BM_FireChainHop");
    auto plain = reporter.ns.find("BM_IndirectCall");
    if (chain != reporter.ns.end() && plain != reporter.ns.end() && plain->second > 0) {
        std::printf("per hop: FireChain %.2f ns, indirect call %.2f ns, ratio %.2f (target <= 2)\n",
                    chain->second / kHops, plain->second / kHops, chain->second / plain->second);
    }
    benchmark::Shutdown();
    return 0;
}
