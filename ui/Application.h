// The application object: a hidden top-level window that carries the task
// bar button (its text and icon), and the message loop.
#pragma once

#include <string>

#include "base/Method.h"
#include "ui/Control.h"

class TForm;

// Why a message loop ended.
enum class TPumpEnd {
    Stopped,  // its condition no longer held
    Quit,     // WM_QUIT came
    Failed,   // the queue gave an error
};

class TApplication : public TControl {
public:
    TApplication();
    ~TApplication() override;

    // Asked when Windows asks whether the session may end; clears the flag to refuse.
    TMethod<void(bool& accept)> onQueryEndSession;

    TForm* mainForm = nullptr;  // the form whose closing ends the loop
    void SetIcon(HICON icon);   // not owned: the caller keeps it alive
    void Run();                 // until Terminate
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles one message for the loop; false when it was consumed.
    static bool PreTranslate(MSG& msg);
    // The thread's one message loop, for the run and for modal runs: gets,
    // pre-translates and dispatches messages while `running` answers true.
    // On WM_QUIT its exit code goes to quitCode, when given.
    static TPumpEnd Pump(TMethod<bool()> running, int* quitCode = nullptr);

protected:
    void ClearClassSlots() override { onQueryEndSession = {}; }
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    bool Running() const { return !terminated_; }
    bool OnQueryEndSession(LRESULT& result);
    bool OnActivate(WORD state);
    bool OnSysCommand(WPARAM command);
    static bool PressDefaultButton(TControl* focused);
    static bool NavigateWithTab(TControl* focused);

    bool terminated_ = false;  // Terminate was called: the run ends
};

// The one application object of the process, or null before it is made.
extern TApplication* Applet;
