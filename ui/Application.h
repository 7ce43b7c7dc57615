// The application object: a hidden top-level window that carries the task
// bar button (its text and icon), and the message loop.
#pragma once

#include <string>

#include "base/Method.h"
#include "ui/Control.h"

class TForm;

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

protected:
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    bool terminated_ = false;
};

// The one application object of the process, or null before it is made.
extern TApplication* Applet;
