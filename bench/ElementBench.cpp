// Element work inside one process, under the real platform: one tool button's
// whole life (create, Init, destroy) on a form, the construction of the
// whole bench schema, and of its child panel schema alone on a hidden form,
// the showing of one tooltip, the painting of the shown bench and of one
// self-painting tool button, and a "Get checked" click through the windows.
// Prints the median and the spread of each.
//   element_bench.exe [--lives N] [--schemas N]
//   element_bench.exe --mark   one of each, with a named event "mark:<what
//                              came before>" after each step, so that a
//                              logging Wine server shows what each step asks
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/Clock.h"
#include "schemas/zkChildPanel_5CBD610.h"
#include "runtime/zkHintManager.h"
#include "schemas/zkMainForm_5CA0380.h"

namespace {

void Drain() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

struct Stats {
    double median, min, max;
};

Stats Summarise(const std::vector<double>& v) {
    return {Median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

void Print(const char* what, int n, const Stats& s) {
    std::printf("| %s | %d | %.2f | %.2f | %.2f |\n", what, n, s.median, s.min, s.max);
}

// The bench's "Print image" button: drop-down, shell icon, hint, text below.
std::unique_ptr<TZKToolBtn> MakeButton(TControl* parent, HICON icon) {
    auto b = std::make_unique<TZKToolBtn>(parent);
    StandardSettings(*b);
    NoSplitterSettings(*b);
    b->Left = 25;
    b->Top = 35;
    b->Width = 105;
    b->Height = 65;
    b->Hint = "Test hint";
    b->TransparentBar = 1;
    b->CaptionLayout = 1;
    b->Caption = "Print image";
    b->Icon = CopyIcon(icon);
    b->IconSize = 48;
    b->ImageIndex = b->CheckedImageIndex = -1;
    b->IconSource = "shell32.dll=143";
    b->DropDown = 1;
    b->Init();
    return b;
}

void Mark(const char* what) {
    char name[96];
    std::snprintf(name, sizeof name, "mark:%s", what);
    if (HANDLE e = CreateEventA(nullptr, TRUE, FALSE, name)) CloseHandle(e);
}

TZKMainForm* MakeForm() {
    auto* form = new TZKMainForm(nullptr);
    StandardSettings(*form);
    form->Left = 20;
    form->Top = 105;
    form->Width = 838;
    form->Height = 273;
    form->Init();
    return form;
}

// The child panel schema, as the bench's container builds it.
std::unique_ptr<TZKMultiElement> MakeChildPanel(TZKMainForm& form) {
    auto c = std::make_unique<TZKMultiElement>(form.Control.get());
    c->SetFactory(ChildPanel_5CBD610Factory);
    return c;
}

int Marked() {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "ICON1");
    delete new TClassMainForm_5CA0380();  // icons, fonts and classes load once
    Drain();
    Mark("begin");
    auto* s = new TClassMainForm_5CA0380();
    Mark("schema construction");
    delete s;
    Mark("schema destruction");
    Drain();
    std::unique_ptr<TZKMainForm> form(MakeForm());
    MakeButton(form->Control.get(), icon).reset();
    Drain();
    Mark("form");
    MakeButton(form->Control.get(), icon).reset();
    Mark("tool button life, hidden form");
    Drain();
    MakeChildPanel(*form).reset();
    Drain();
    Mark("child panel warm-up");
    auto child = MakeChildPanel(*form);
    Mark("child panel schema construction");
    child.reset();
    Mark("child panel schema destruction");
    Drain();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    InitWindowElements();
    int lives = 200, schemas = 15;
    if (argc == 2 && !std::strcmp(argv[1], "--mark")) return Marked();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--lives")) lives = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--schemas")) schemas = std::max(1, std::atoi(argv[i + 1]));
    }
    std::printf("| in-process, ms | runs | median | min | max |\n| --- | ---: | ---: | ---: | ---: |\n");

    // Schemas first: each builds its own application object and form.
    {
        std::vector<double> build, teardown;
        for (int i = 0; i < schemas + 1; ++i) {
            const double t0 = NowMs();
            auto* s = new TClassMainForm_5CA0380();
            const double t1 = NowMs();
            delete s;
            const double t2 = NowMs();
            Drain();
            if (i == 0) continue;  // the first one also loads icons and fonts
            build.push_back(t1 - t0);
            teardown.push_back(t2 - t1);
        }
        Print("schema construction", schemas, Summarise(build));
        Print("schema destruction", schemas, Summarise(teardown));
    }

    {
        std::unique_ptr<TZKMainForm> form(MakeForm());
        std::vector<double> build, teardown;
        for (int i = 0; i < schemas + 1; ++i) {
            const double t0 = NowMs();
            auto c = MakeChildPanel(*form);
            const double t1 = NowMs();
            c.reset();
            const double t2 = NowMs();
            Drain();
            if (i == 0) continue;
            build.push_back(t1 - t0);
            teardown.push_back(t2 - t1);
        }
        Print("child panel schema construction", schemas, Summarise(build));
        Print("child panel schema destruction", schemas, Summarise(teardown));
    }

    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "ICON1");
    for (int shown = 0; shown < 2; ++shown) {
        std::unique_ptr<TZKMainForm> form(MakeForm());
        if (shown) {
            form->Control->SetVisible(true);
            Drain();
        }
        std::vector<double> life;
        for (int i = 0; i < lives + 10; ++i) {
            const double t0 = NowMs();
            auto b = MakeButton(form->Control.get(), icon);
            b.reset();
            const double t1 = NowMs();
            Drain();
            if (i >= 10) life.push_back(t1 - t0);
        }
        Print(shown ? "tool button life, shown form" : "tool button life, hidden form", lives,
              Summarise(life));
    }

    // The shown bench: every window painted at once, then the "Screen clear"
    // button, which paints its own background, then "Get checked" clicked.
    {
        std::unique_ptr<TClassMainForm_5CA0380> s(new TClassMainForm_5CA0380());
        s->MainForm->GetControl()->SetVisible(true);
        Drain();
        auto paint = [](HWND h) {
            const double t0 = NowMs();
            RedrawWindow(h, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            GdiFlush();
            return NowMs() - t0;
        };
        std::vector<double> form, button, click;
        for (int i = 0; i < lives + 10; ++i) {
            const double t = paint(s->MainForm->GetControl()->Handle());
            Drain();
            if (i >= 10) form.push_back(t);
        }
        for (int i = 0; i < lives + 10; ++i) {
            const double t = paint(s->ToolBtn3->GetControl()->Handle());
            Drain();
            if (i >= 10) button.push_back(t);
        }
        const HWND get = s->Button->GetControl()->Handle();
        const HWND label = s->Label->GetControl()->Handle();
        char text[16] = "";
        for (int i = 0; i < lives + 10; ++i) {
            const double t0 = NowMs();
            SendMessageA(get, BM_CLICK, 0, 0);
            const double t1 = NowMs();
            Drain();
            if (i >= 10) click.push_back(t1 - t0);
        }
        GetWindowTextA(label, text, sizeof text);
        Print("paint, whole shown bench", lives, Summarise(form));
        Print("paint, one self-painting tool button", lives, Summarise(button));
        Print("\"Get checked\" click to label text", lives, Summarise(click));
        if (std::strcmp(text, "0") && std::strcmp(text, "1")) {
            std::printf("the label reads \"%s\" after \"Get checked\"\n", text);
            return 1;
        }
    }

    // What the hint manager's showing tick does for "Test hint" below the
    // "Print image" button: measure and draw, place and show, draw again.
    {
        std::unique_ptr<TZKMainForm> form(MakeForm());
        form->Control->SetVisible(true);
        auto b = MakeButton(form->Control.get(), icon);
        Drain();
        TZKHintManager& m = *GlobalHintManager;
        std::vector<double> show;
        for (int i = 0; i < lives + 10; ++i) {
            TToolTipsEx tip(b->Control.get(), m.IconKind, "Test hint", m.TopColor, m.BottomColor,
                            m.BorderColor, m.HintFont);
            const double t0 = NowMs();
            tip.Render();
            tip.PlaceAndShow();
            tip.Render();
            const double t1 = NowMs();
            m.StopHint();
            Drain();
            if (i >= 10) show.push_back(t1 - t0);
        }
        Print("tooltip render and placement", lives, Summarise(show));
    }
    return 0;
}
