#include <windows.h>

#include "app/CommandLine.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (FirstArgument(GetCommandLineA()) == "/ih") {
        // Wide call: the Cyrillic text must not depend on the ANSI code page.
        MessageBoxW(nullptr, L"\u0421\u0434\u0435\u043b\u0430\u043d\u043e \u0432 Plexa.",
                    L"Plexa Info", MB_OK);
        return 0;
    }
    return 0;
}
