// Cost of one hop along a chain of deferred events, next to the cost of a
// plain indirect call doing the same work, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// Keeps every repetition's time so the ratio of the medians can be printed
// at the end: a shared machine makes single runs noisy.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                ns[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    double Median(const std::string& name) {
        std::vector<double>& v = ns[name];
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double chain = reporter.Median("BM_FireChainHop");
    const double plain = reporter.Median("BM_IndirectCall");
    if (chain > 0 && plain > 0) {
        std::printf("per hop (median of %zu runs): FireChain %.2f ns, indirect call %.2f ns, "
                    "ratio %.2f (target <= 2)\n",
                    reporter.ns["BM_FireChainHop"].size(), chain / kHops, plain / kHops, chain / plain);
    }
    benchmark::Shutdown();
    return 0;
}
