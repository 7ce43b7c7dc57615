// Cost of one hop along a chain of deferred events, next to the cost of a
// plain indirect call doing the same work, measured in the same run; and the
// dispatch of the bench's "Get checked" event as a whole, with the real DoData
// between a check box's read and a label's input.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "elements/zkDoData.h"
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

// The same hop, with the element's method compiled apart from its binding,
// as the bench's elements are: the thunk can no longer see PassOn.
struct FarHop {
    TEventPoint next;
    int remaining = 0;
    void Step(TData& d, uint16_t);
};

__attribute__((noinline)) void FarHop::Step(TData& d, uint16_t) {
    ++d.integer;
    if (--remaining > 0) PassOn(d, next, d);
}

template <class H>
void HopChain(benchmark::State& state) {
    EnableEvents();
    H hop;
    BindPoint<&H::Step>(0, hop.next, &hop);
    TData d;
    SetInt(d, 0);
    for (auto _ : state) {
        hop.remaining = kHops;
        FireRef(hop.next, d);
        benchmark::DoNotOptimize(d.integer);
    }
    state.SetItemsProcessed(state.iterations() * kHops);
}
void BM_FireChainHop(benchmark::State& state) { HopChain<Hop>(state); }
void BM_FireChainHopOutOfLine(benchmark::State& state) { HopChain<FarHop>(state); }
BENCHMARK(BM_FireChainHop);
BENCHMARK(BM_FireChainHopOutOfLine);

// "Get checked": the button's click fires DoData's Send, which reads the
// check box through its data source and hands the state on to the label,
// which takes it as text. The box and the label do what the real ones do
// with the value; their window calls are timed by the element bench.
struct Box {
    int checked = 1;
    void Read(TData& d, uint16_t) { SetInt(d, checked); }
};
struct Label {
    TEventPoint TextSource;
    std::string Caption;
    void SetText(TData& d, uint16_t) { Caption = ReadStr(d, TextSource, ""); }
};

void BM_GetCheckedChain(benchmark::State& state) {
    EnableEvents();
    Box box;
    Label label;
    TZKDoData doData;
    BindPoint<&Box::Read>(0, doData.DataSource, &box);
    BindPoint<&Label::SetText>(0, doData.onData, &label);
    TEventPoint onClick;
    BindPoint<&TZKDoData::Send>(0, onClick, &doData);
    for (auto _ : state) {
        box.checked ^= 1;
        FireNull(onClick);
        benchmark::DoNotOptimize(label.Caption.data());
    }
    if (label.Caption != "0" && label.Caption != "1") state.SkipWithError("label not written");
}
BENCHMARK(BM_GetCheckedChain);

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
    const double plain = reporter.Median("BM_IndirectCall") / kHops;
    const double chain = reporter.Median("BM_FireChainHop") / kHops;
    const double far = reporter.Median("BM_FireChainHopOutOfLine") / kHops;
    const double click = reporter.Median("BM_GetCheckedChain");
    std::printf("\n| dispatch, median of %zu runs | ns | ratio to the indirect call | goal |\n",
                reporter.ns["BM_IndirectCall"].size());
    std::printf("| --- | ---: | ---: | --- |\n");
    if (plain > 0) std::printf("| plain indirect call | %.2f | 1.00 | |\n", plain);
    auto row = [&](const char* what, double ns, bool goal) {
        if (ns <= 0 || plain <= 0) return;
        const double ratio = ns / plain;
        std::printf("| %s | %.2f | %.2f | %s |\n", what, ns, ratio,
                    goal ? (ratio <= 1.5 ? "<= 1.5: met" : "<= 1.5: not met") : "");
    };
    row("FireChain hop", chain, true);
    row("FireChain hop, method compiled apart", far, false);
    if (click > 0) std::printf("| \"Get checked\" chain, per event | %.2f | | |\n", click);
    benchmark::Shutdown();
    return 0;
}
