/* The yardstick for ToolBtn.exe's start-up: the same windows, made by hand
   with straight Win32 calls and the least work they need. Same classes,
   styles, extended styles, rectangles, texts, z-order, toolbar buttons,
   image lists and fonts as the program at 96 DPI, and the same hidden
   application window; each window is made with its final rectangle and
   styles and shown once, and no icon is made that nothing shows.
   Left out: everything the windows do once they are up (the drop-down menu,
   the hint, clicks and checks, Tab, the splitter's drag, "Get checked"),
   and the icons nothing shows at start: the application window's and the
   own images of the two buttons that show the set's. The shared set holds
   its three images, as the program's does. The five resource icons of the
   form's buttons and the set's three are each the file's own image at its
   list's size. tests/e2e/YardstickTest.cpp compares these windows with the
   program's and names each one that differs. */
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#define FACE_RGB() GetSysColor(COLOR_BTNFACE)
#define FRAME_RGB RGB(128, 128, 128)
#define SPLITTER_RGB RGB(128, 128, 128)

static HFONT g_font, g_bold;
static HBRUSH g_faceBrush;

/* Each channel halved before adding, so that no channel carries over. */
static COLORREF Average(COLORREF c, COLORREF d) { return ((c & 0xFEFEFE) >> 1) + ((d & 0xFEFEFE) >> 1); }

static void FillColour(HDC dc, const RECT* r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, r, b);
    DeleteObject(b);
}

/* Form and panel answer their controls' colour requests with the face. */
static int CtlColour(UINT msg, WPARAM wp, LRESULT* result) {
    if (msg != WM_CTLCOLORBTN && msg != WM_CTLCOLORSTATIC) return 0;
    SetTextColor((HDC)wp, 0);
    SetBkColor((HDC)wp, FACE_RGB());
    *result = (LRESULT)g_faceBrush;
    return 1;
}

static LRESULT CALLBACK FormProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r;
    if (CtlColour(msg, wp, &r)) return r;
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

/* The application window and the splitter: a raised line on grey. */
static LRESULT CALLBACK ControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) {
        if (msg == WM_CLOSE) {
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcA(h, msg, wp, lp);
    }
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(h, &r);
        FillColour((HDC)wp, &r, SPLITTER_RGB);
        return 1;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        RECT r;
        HDC dc = BeginPaint(h, &ps);
        GetClientRect(h, &r);
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

/* One pixel: top and left edges in one colour, bottom and right in another. */
static void Frame(HDC dc, RECT r, COLORREF topLeft, COLORREF bottomRight) {
    RECT e;
    SetRect(&e, r.left, r.top, r.right - 1, r.top + 1);
    FillColour(dc, &e, topLeft);
    SetRect(&e, r.left, r.top, r.left + 1, r.bottom - 1);
    FillColour(dc, &e, topLeft);
    SetRect(&e, r.right - 1, r.top, r.right, r.bottom);
    FillColour(dc, &e, bottomRight);
    SetRect(&e, r.left, r.bottom - 1, r.right, r.bottom);
    FillColour(dc, &e, bottomRight);
}

/* The panel: a border of its own colour, a raised bevel, the face inside. */
static LRESULT CALLBACK PanelProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT res;
    if (CtlColour(msg, wp, &res)) return res;
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        RECT r;
        const COLORREF face = FACE_RGB();
        HDC dc = BeginPaint(h, &ps);
        GetClientRect(h, &r);
        Frame(dc, r, face, face);
        InflateRect(&r, -1, -1);
        Frame(dc, r, Average(face, RGB(255, 255, 255)), Average(face, 0));
        InflateRect(&r, -1, -1);
        FillRect(dc, &r, g_faceBrush);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

/* A tool button fills its background in its colour, where a bar that is not
   transparent leaves it to show; a coloured one paints its colour in a grey
   frame, and nothing else. */
static WNDPROC g_buttonProc, g_barProc;
#define COLOURED 0x80000000u

static LRESULT CALLBACK ToolButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    const DWORD look = (DWORD)GetWindowLongPtrA(h, GWLP_USERDATA);
    if (msg == WM_ERASEBKGND) {
        RECT r;
        HBRUSH b = CreateSolidBrush(look & 0xFFFFFF);
        GetClientRect(h, &r);
        FillRect((HDC)wp, &r, b);
        if (look & COLOURED) {
            HPEN p = CreatePen(PS_SOLID, 1, FRAME_RGB);
            HGDIOBJ ob = SelectObject((HDC)wp, b), op = SelectObject((HDC)wp, p);
            Rectangle((HDC)wp, r.left, r.top, r.right, r.bottom);
            SelectObject((HDC)wp, ob);
            SelectObject((HDC)wp, op);
            DeleteObject(p);
        }
        DeleteObject(b);
        return 1;
    }
    if (look & COLOURED) {
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            EndPaint(h, &ps);
            return 0;
        }
        if (msg == WM_PRINTCLIENT) return 0;
    }
    return CallWindowProcA(g_buttonProc, h, msg, wp, lp);
}

/* A transparent bar shows the button under it: its background and picture. */
static LRESULT CALLBACK TransparentBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) {
        HWND parent = GetParent(h);
        POINT origin = {0, 0}, old;
        MapWindowPoints(h, parent, &origin, 1);
        OffsetWindowOrgEx((HDC)wp, origin.x, origin.y, &old);
        SendMessageA(parent, WM_ERASEBKGND, wp, 0);
        SendMessageA(parent, WM_PRINTCLIENT, wp, PRF_CLIENT);
        SetWindowOrgEx((HDC)wp, old.x, old.y, NULL);
        return 1;
    }
    return CallWindowProcA(g_barProc, h, msg, wp, lp);
}

static void Register(HINSTANCE inst, const char* name, WNDPROC proc, HBRUSH background) {
    WNDCLASSEXA wc = {0};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

static HFONT MakeFont(int bold) {
    NONCLIENTMETRICSA ncm;
    LOGFONTA lf;
    ZeroMemory(&ncm, sizeof ncm);
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    lf = ncm.lfMessageFont;
    lstrcpynA(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE);
    lf.lfHeight = -11; /* 8 pt at 96 DPI */
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    return CreateFontIndirectA(&lf);
}

static HWND Child(DWORD ex, const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                  HWND parent, HFONT font) {
    HWND c = CreateWindowExA(ex, cls, text, style, x, y, w, h, parent, NULL, GetModuleHandleA(NULL), NULL);
    if (font) SendMessageA(c, WM_SETFONT, (WPARAM)font, FALSE);
    return c;
}

/* Where a tool button's image comes from. */
enum { FromResource, FromShell, FromSet };

typedef struct {
    int x, y, w, h; /* the button, in its parent's client area */
    int barH;       /* the bar's height; it is as wide as the button */
    COLORREF colour;
    int coloured;       /* paints its colour itself, in a grey frame */
    int transparentBar; /* the bar shows the button under it */
    int below;          /* the caption below the image: a top bar, not a list */
    int bold, tabStop;
    const char* text;
    BYTE btnStyle, btnState;
    int iconSize, source, icon; /* resource number, shell index or set index */
} ToolBtn;

#define FACE 0xFF000000u /* the system's button face */

/* In the program's order. Made from the last to the first, they end in the
   z-order the program's windows end in. */
static const ToolBtn kFormButtons[9] = {
    {25, 35, 105, 68, 74, FACE, 0, 1, 1, 0, 1, "Print image", BTNS_DROPDOWN, TBSTATE_ENABLED, 48,
     FromShell, 143},
    {320, 125, 55, 44, 50, FACE, 0, 1, 1, 0, 1, "Push", BTNS_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED, 24,
     FromSet, 1},
    {160, 25, 135, 38, 42, RGB(255, 255, 255), 1, 1, 0, 0, 0, "Screen clear", BTNS_CHECK, TBSTATE_ENABLED,
     32, FromShell, 141},
    {30, 155, 125, 30, 34, FACE, 0, 0, 0, 0, 1, "Setings folder", BTNS_CHECK | BTNS_DROPDOWN,
     TBSTATE_ENABLED | TBSTATE_CHECKED, 24, FromResource, 3},
    {330, 25, 145, 54, 58, RGB(0xC0, 0xDC, 0xC0), 1, 1, 0, 0, 1, "Seting", BTNS_DROPDOWN, TBSTATE_ENABLED,
     48, FromResource, 4},
    {30, 195, 125, 30, 34, FACE, 0, 0, 0, 0, 1, "All setings", 0, TBSTATE_ENABLED, 24, FromSet, 0},
    {515, 120, 90, 54, 58, RGB(0xE6, 0xF2, 0xFF), 1, 1, 0, 1, 1, "Push", 0, TBSTATE_ENABLED, 48,
     FromResource, 5},
    {375, 125, 50, 44, 50, FACE, 0, 1, 1, 0, 1, "No", BTNS_CHECK, TBSTATE_ENABLED, 24, FromResource, 6},
    {515, 40, 50, 44, 50, FACE, 0, 1, 1, 0, 1, "Push", 0, TBSTATE_ENABLED, 24, FromResource, 7},
};

static const ToolBtn kPanelButtons[2] = {
    {0, 0, 126, 38, 42, RGB(255, 255, 255), 1, 1, 0, 0, 0, "File setings", 0, TBSTATE_ENABLED, 32,
     FromShell, 69},
    {0, 38, 126, 38, 42, RGB(255, 255, 255), 1, 1, 0, 0, 0, "Screen clear", 0, TBSTATE_ENABLED, 32,
     FromShell, 141},
};

/* Made once, destroyed at the end: the image lists. */
static HIMAGELIST g_lists[12];
static int g_listCount;

static HIMAGELIST OwnList(const ToolBtn* b, HINSTANCE inst) {
    HIMAGELIST list = ImageList_Create(b->iconSize, b->iconSize, ILC_COLOR32 | ILC_MASK, 0, 1);
    HICON icon = NULL;
    ImageList_SetBkColor(list, b->colour == FACE ? FACE_RGB() : b->colour);
    if (b->source == FromShell) {
        icon = ExtractIconA(inst, "shell32.dll", (UINT)b->icon);
        if ((UINT_PTR)icon <= 1) icon = NULL;
    } else {
        char name[8] = "ICON";
        name[4] = (char)('0' + b->icon);
        name[5] = 0;
        icon = (HICON)LoadImageA(inst, name, IMAGE_ICON, b->iconSize, b->iconSize, LR_DEFAULTCOLOR);
    }
    if (icon) {
        ImageList_AddIcon(list, icon);
        DestroyIcon(icon);
    }
    g_lists[g_listCount++] = list;
    return list;
}

static void MakeToolBtn(const ToolBtn* b, int command, HWND parent, HIMAGELIST set, HINSTANCE inst) {
    const DWORD common = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS;
    const DWORD barStyle = b->below ? common | CCS_ADJUSTABLE | CCS_TOP
                                    : common | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_LIST |
                                          CCS_NODIVIDER | CCS_NOPARENTALIGN;
    HFONT font = b->bold ? g_bold : g_font;
    /* A transparent bar's button draws double-buffered, the bar included. */
    HWND button = Child(b->transparentBar ? WS_EX_COMPOSITED : 0, "Button", "",
                        WS_CHILD | WS_VISIBLE | (b->tabStop ? WS_TABSTOP : 0) | BS_PUSHLIKE, b->x, b->y, b->w,
                        b->h, parent, font);
    HWND bar = Child(b->below ? WS_EX_NOPARENTNOTIFY : WS_EX_CONTROLPARENT, TOOLBARCLASSNAMEA, "", barStyle,
                     0, 0, b->w, b->barH, button, font);
    TBBUTTON tb;
    TBBUTTONINFOA bi;
    SetWindowLongPtrA(button, GWLP_USERDATA,
                      (LONG_PTR)(b->coloured ? b->colour | COLOURED : FACE_RGB()));
    /* Every button and bar has its class's procedure: one of each is kept. */
    g_buttonProc = (WNDPROC)SetWindowLongPtrA(button, GWLP_WNDPROC, (LONG_PTR)ToolButtonProc);
    if (b->transparentBar)
        g_barProc = (WNDPROC)SetWindowLongPtrA(bar, GWLP_WNDPROC, (LONG_PTR)TransparentBarProc);
    /* A flat list bar takes the transparent and top styles of its own at
       creation: written back whole before the button goes in. */
    if (!b->below) SetWindowLongA(bar, GWL_STYLE, (LONG)barStyle);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    SendMessageA(bar, TB_SETIMAGELIST, 0, (LPARAM)(b->source == FromSet ? set : OwnList(b, inst)));
    ZeroMemory(&tb, sizeof tb);
    tb.iBitmap = b->source == FromSet ? b->icon : 0;
    tb.idCommand = command;
    tb.fsState = b->btnState;
    tb.fsStyle = b->btnStyle;
    tb.iString = (INT_PTR)b->text;
    SendMessageA(bar, TB_ADDBUTTONSA, 1, (LPARAM)&tb);
    ZeroMemory(&bi, sizeof bi);
    bi.cbSize = sizeof bi;
    bi.dwMask = TBIF_SIZE | TBIF_BYINDEX;
    bi.cx = (WORD)b->w;
    SendMessageA(bar, TB_SETBUTTONINFOA, 0, (LPARAM)&bi);
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmd, int show) {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    const int formW = 838, formH = 273;
    int x, y, i;
    HWND app, form, panel;
    HIMAGELIST set;
    HICON formIcon;
    MSG msg;
    (void)prev;
    (void)cmd;
    (void)show;
    InitCommonControlsEx(&icc);
    g_font = MakeFont(0);
    g_bold = MakeFont(1);
    g_faceBrush = GetSysColorBrush(COLOR_BTNFACE);
    Register(inst, "ZKControl", ControlProc, NULL);
    Register(inst, "ZKForm", FormProc, (HBRUSH)(COLOR_BTNFACE + 1));
    Register(inst, "ZKPanel", PanelProc, NULL);

    x = (GetSystemMetrics(SM_CXSCREEN) - formW) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - formH) / 2;
    app = CreateWindowExA(0, "ZKControl", "ToolBtn v1.0 test", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                          formW, 0, NULL, NULL, inst, NULL);
    form = CreateWindowExA(0, "ZKForm", "ToolBtn v1.0 test", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y,
                           formW, formH, app, NULL, inst, NULL);
    formIcon = (HICON)LoadImageA(inst, "ICON0", IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR | LR_DEFAULTSIZE);
    SendMessageA(form, WM_SETICON, ICON_BIG, (LPARAM)formIcon);

    /* The shared set of two buttons: its three icons, each at the list's size. */
    set = ImageList_Create(24, 24, ILC_COLOR32 | ILC_MASK, 0, 1);
    for (i = 0; i < 3; ++i) {
        static const char* const names[3] = {"ICON8", "ICON9", "ICON10"};
        HICON icon = (HICON)LoadImageA(inst, names[i], IMAGE_ICON, 24, 24, LR_DEFAULTCOLOR);
        if (icon) {
            ImageList_AddIcon(set, icon);
            DestroyIcon(icon);
        }
    }

    Child(0, "ZKControl", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 702, 0, 4, 248, form, g_font);
    panel = Child(0, "ZKPanel", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                  706, 0, 126, 248, form, g_font);
    for (i = 1; i >= 0; --i) MakeToolBtn(&kPanelButtons[i], 109 + i, panel, set, inst);
    Child(0, "Static", "0", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | SS_NOTIFY | SS_NOPREFIX, 250,
          160, 9, 16, form, g_font);
    SendMessageA(Child(0, "Button", "Enabled/Disabled", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER |
                       BS_AUTOCHECKBOX, 515, 185, 110, 20, form, g_font),
                 BM_SETCHECK, BST_CHECKED, 0);
    Child(0, "Button", "Get checked",
          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | BS_CHECKBOX | BS_PUSHLIKE | BS_MULTILINE, 165, 110,
          105, 20, form, g_font);
    for (i = 8; i >= 0; --i) MakeToolBtn(&kFormButtons[i], 100 + i, form, set, inst);

    ShowWindow(app, SW_SHOWNA);
    ShowWindow(form, SW_SHOWNORMAL);
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (IsWindow(app)) DestroyWindow(app);
    for (i = 0; i < g_listCount; ++i) ImageList_Destroy(g_lists[i]);
    ImageList_Destroy(set);
    DestroyIcon(formIcon);
    DeleteObject(g_font);
    DeleteObject(g_bold);
    return 0;
}
