// Elements torn down while the hint manager runs a cycle on their control:
// nothing may write into a block that the teardown has freed. Freed blocks
// are filled and kept while an element goes, so that a late write into one
// is seen, not hidden by the heap handing the block out again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "elements/zkMainForm.h"
#include "runtime/Share.h"
#include "runtime/Win.h"
#include "runtime/zkHintManager.h"
#include "tests/win/Support.h"
#include "ui/Form.h"

namespace {

constexpr unsigned char kPoison = 0xDD;
// Each block carries its size in front of it: delete is not always told.
constexpr size_t kHeader = 16;

struct KeptBlock {
    unsigned char* at;
    size_t size;
};
bool keeping = false;
KeptBlock kept[200000];
size_t keptCount = 0;

void* Allocate(size_t n) {
    auto* p = static_cast<unsigned char*>(std::malloc(n + kHeader));
    if (!p) std::abort();
    std::memcpy(p, &n, sizeof n);
    return p + kHeader;
}

void Free(void* q) noexcept {
    if (!q) return;
    auto* block = static_cast<unsigned char*>(q);
    size_t n;
    std::memcpy(&n, block - kHeader, sizeof n);
    if (keeping && keptCount < sizeof kept / sizeof kept[0]) {
        std::memset(block, kPoison, n);
        kept[keptCount++] = {block, n};
        return;
    }
    std::free(block - kHeader);
}

// While one lives, freed blocks are poisoned and kept; Written says how many
// of them were written into since.
class PoisonFreedBlocks {
public:
    PoisonFreedBlocks() {
        keptCount = 0;
        keeping = true;
    }
    ~PoisonFreedBlocks() {
        keeping = false;
        for (size_t i = 0; i < keptCount; ++i) Free(kept[i].at);
        keptCount = 0;
    }
    size_t Kept() const { return keptCount; }
    std::string Written() const {
        std::string out;
        for (size_t i = 0; i < keptCount; ++i)
            for (size_t j = 0; j < kept[i].size; ++j)
                if (kept[i].at[j] != kPoison) {
                    out += "a block of " + std::to_string(kept[i].size) + " bytes at offset " +
                           std::to_string(j) + "; ";
                    break;
                }
        return out;
    }
};

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace {

// An element on a form.
struct PlainElement : TZKWin {
    explicit PlainElement(TControl* parent) : TZKWin(parent) {
        Control = std::make_unique<TControl>(parent, TControl::CreateArgs{});
    }
};

// An element whose own destructor frees its control before the base's runs,
// as an element that must free its window before something else does.
struct FreesItsOwnControl : PlainElement {
    using PlainElement::PlainElement;
    ~FreesItsOwnControl() override {
        Disconnect();
        Control.reset();
    }
};

struct TeardownCase {
    const char* name;
    std::unique_ptr<TZKWin> (*make)(TControl* form);
};

const TeardownCase kTeardowns[] = {
    {"MainForm", [](TControl*) -> std::unique_ptr<TZKWin> { return std::make_unique<TZKMainForm>(nullptr); }},
    {"PlainElement", [](TControl* f) -> std::unique_ptr<TZKWin> { return std::make_unique<PlainElement>(f); }},
    {"ElementFreeingItsControlFirst",
     [](TControl* f) -> std::unique_ptr<TZKWin> { return std::make_unique<FreesItsOwnControl>(f); }},
};

class HintedTeardown : public ::testing::TestWithParam<TeardownCase> {
protected:
    void SetUp() override { ResetShare(); }
    void TearDown() override {
        ResetShare();
        PumpFor(5);
    }
};

TEST_P(HintedTeardown, DuringItsHintCycleWritesIntoNoFreedBlock) {
    auto form = ShownForm("teardown", 40, 40, 300, 200);
    std::unique_ptr<TZKWin> e = GetParam().make(form.get());
    e->Left = 10;
    e->Top = 10;
    e->Width = 120;
    e->Height = 60;
    e->Hint = "a hint";
    e->Init();
    e->AttachHint(nullptr);
    HWND h = e->Control->Handle();
    if (!IsWindowVisible(h)) ShowWindow(h, SW_SHOWNA);
    // A move over the control starts the cycle: the manager's own handlers
    // stand in the control's.
    SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(GlobalHintManager->HintControl, e->Control.get());
    ASSERT_TRUE(HintActive);
    {
        PoisonFreedBlocks poison;
        e.reset();
        ASSERT_GT(poison.Kept(), 0u);
        EXPECT_EQ(poison.Written(), "") << "written into after it was freed";
    }
    EXPECT_EQ(GlobalHintManager->HintControl, nullptr);
    EXPECT_FALSE(HintActive) << "the next control the mouse comes over starts no cycle";
}

INSTANTIATE_TEST_SUITE_P(Elements, HintedTeardown, ::testing::ValuesIn(kTeardowns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
