#include "schemas/zkMainForm_5CA0380.h"

TClassMainForm_5CA0380* MainSchema = nullptr;

namespace {
HICON IconResource(const char* name) { return LoadIconA(GetModuleHandleA(nullptr), name); }
}  // namespace

void StandardSettings(TZKWin& e) {
    e.Placement = 0;
    e.Align = 0;
    e.AnchorLeft = 1;
    e.AnchorTop = 1;
    e.AnchorRight = 0;
    e.AnchorBottom = 0;
    e.MarginLeft = e.MarginTop = e.MarginRight = e.MarginBottom = e.Spacing = 0;
    e.MaxWidth = e.MaxHeight = e.MinWidth = e.MinHeight = 0;
    e.Color = 0xFF00000F;
    e.Font = MakeFont("MS Sans Serif", 8, 0, 0, 1);
    e.ParentFont = 0;
    e.Visible = 1;
    e.Enabled = 1;
    e.Cursor = 0;
    e.TabOrder = 0;
    e.Ctl3D = 1;
    e.BorderStyle = 0;
    e.SizeNotify.clear();
    e.Hint.clear();
    e.RebarText.clear();
    e.LayoutParam1 = e.LayoutParam2 = 0;
}

TClassMainForm_5CA0380::TClassMainForm_5CA0380() {
    MainSchema = this;

    MainForm = std::make_unique<TZKMainForm>(nullptr);
    TZKMainForm& f = *MainForm;
    StandardSettings(f);
    f.Left = 20;
    f.Top = 105;
    f.Width = 838;
    f.Height = 273;
    f.AlphaBlend = 255;
    f.SetCaption("ToolBtn v1.0 test");
    f.SetBorderStyle(3);
    f.WindowState = 0;
    // LoadIcon's icons are shared and never destroyed; the form gets a copy it may free.
    f.SetIcon(CopyIcon(IconResource("ICON0")));
    f.SetHideFromTaskbar(0);
    f.DragByClient = 1;
    f.PositionKey.clear();
    f.MouseCapture = 0;
    f.ClientSizing = 0;
    f.PositionRoutine = TMethod<void(bool)>::Of<&TZKMainForm::CentreOnScreen>(&f);
    f.FollowOffsetX = 0;
    f.FollowOffsetY = 0;
    f.Init();

    Placeholder = std::make_unique<TObject>();

    f.AttachHint(nullptr);
    f.AttachLayout(nullptr);
    f.AttachFormService(nullptr);
    f.FollowTarget = nullptr;

    f.FormControl()->keyNavigation = true;
}

TClassMainForm_5CA0380::~TClassMainForm_5CA0380() {
    // The exact reverse of the creation order.
    Placeholder.reset();
    MainForm.reset();
    if (MainSchema == this) MainSchema = nullptr;
}
