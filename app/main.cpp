#include "app/CommandLine.h"
#include "schemas/zkMainForm_5CA0380.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (FirstArgument(GetCommandLineA()) == "/ih") {
        // Wide call: the Cyrillic text must not depend on the ANSI code page.
        MessageBoxW(nullptr, L"\u0421\u0434\u0435\u043b\u0430\u043d\u043e \u0432 Plexa.",
                    L"Plexa Info", MB_OK);
        return 0;
    }
    InitWindowElements();
    MainSchema = new TClassMainForm_5CA0380();
    MainSchema->MainForm->Run();
    if (Applet) Applet->Run();
    delete MainSchema;
    ShutdownWindowElements();
    return 0;
}
