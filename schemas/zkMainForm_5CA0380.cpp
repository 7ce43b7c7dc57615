/*
 * Builds a test form with its controls, wires their events together and takes it all apart again.
 * The constructor works in phases: it makes the elements in the order of kElements, links them,
 * finishes them, and only then lets the container build the child panel. The same list drives
 * finishing and destruction, so creation order, list order and the rows of the tool button tables
 * have to agree. At run time a click on Button makes DoData pass the checked state of ToolBtn3 to
 * Label, CheckBox switches ToolBtn7 on and off, and three tool buttons open PopupMenu.
 */
#include "schemas/zkMainForm_5CA0380.h"

#include <iterator>

#include "schemas/zkChildPanel_5CBD610.h"
#include "ui/Icon.h"

// Set before the first element is made and cleared after the last is freed, so code that runs
// while elements come and go can still reach the schema.
TClassMainForm_5CA0380* MainSchema = nullptr;

namespace {

// An element that destroys its icon gets its own of the resource icon.
HICON OwnedIcon(const char* name) { return LoadOwnedIcon(GetModuleHandleA(nullptr), name); }

// ToolBtn2 and ToolBtn6 show the icon set (FinishElements), not their own icon.
bool ShowsIconSet(int row) { return row == 1 || row == 5; }

// The tool buttons' settings, as two tables: the window element's own, then
// the tool button's, each in the order they are set.
struct ToolBtnBase {
    int32_t left, top, width, height;
    uint32_t color;
    int32_t placement, tabOrder;
    const char* hint;
    uint8_t fontStyle;
};

// Row n belongs to ToolBtn(n + 1), and the same index selects the row in kToolBtnOwn and the test
// in ShowsIconSet. Inserting or moving a row therefore means changing both tables, ShowsIconSet,
// the constructor's calls and kElements together.
const ToolBtnBase kToolBtnBase[9] = {
    {25, 35, 105, 65, clBtnFace, 0, 0, "Test hint", 0},
    {320, 125, 55, 60, clBtnFace, 8, 0, "", 0},
    {160, 25, 135, 55, 0xFFFFFF, 0, -1, "", 0},
    {30, 155, 125, 35, clBtnFace, 0, 0, "", 0},
    {330, 25, 145, 85, 0xC0DCC0, 0, 10, "", 0},
    {30, 195, 125, 35, clBtnFace, 8, 0, "", 0},
    {515, 120, 90, 55, 0xFFF2E6, 0, 10, "", fsBold},
    {375, 125, 50, 60, clBtnFace, 0, 0, "", 0},
    {515, 40, 50, 50, clBtnFace, 0, 0, "", 0},
};

struct ToolBtnOwn {
    uint8_t transparentBar, captionLayout;
    const char *caption, *checkedCaption, *icon;
    int32_t iconSize, imageIndex, checkedImageIndex;
    const char* iconSource;
    // Selects which of the next two fields is used; with dtEmpty both are ignored and the button's
    // Data stays as it was made.
    uint8_t dataKind;  // dtEmpty, dtInteger or dtString
    int32_t dataInt;
    const char* dataStr;
    uint8_t checkMode, dropDown;
};

const ToolBtnOwn kToolBtnOwn[9] = {
    {1, 1, "Print image", "", "OKRA", 48, -1, -1, "shell32.dll=143", dtInteger, 10, "", 0, 1},
    {1, 1, "Push", "", "ICON1", 24, 1, 0, "", dtEmpty, 0, "", 1, 0},
    {1, 0, "Screen clear", "", "ICON2", 32, -1, -1, "shell32.dll=141", dtEmpty, 0, "", 2, 0},
    {0, 0, "Setings folder", "", "ICON3", 24, -1, -1, "", dtEmpty, 0, "", 1, 1},
    {1, 0, "Seting", "", "ICON4", 48, -1, -1, "", dtEmpty, 0, "", 0, 1},
    {0, 0, "All setings", "", "OKRA", 24, 0, -1, "", dtEmpty, 0, "", 0, 0},
    {1, 0, "Push", "", "ICON5", 48, -1, -1, "", dtEmpty, 0, "", 0, 0},
    {1, 1, "No", "Yes", "ICON6", 24, -1, -1, "", dtString, 0, "Test", 2, 0},
    {1, 1, "Push", "", "ICON7", 24, 2, -1, "", dtEmpty, 0, "", 0, 0},
};

using S = TClassMainForm_5CA0380;
#define ELEMENT(Class, member) SCHEMA_ELEMENT(S, Class, member)
// MainForm comes first and so is freed last, after the controls made inside its window. A member
// left out of this list would miss FinishElements, and would be freed only by its own unique_ptr
// after the destructor's body, when the form is already gone.
constexpr TSchemaElement<S> kElements[] = {
    ELEMENT(TZKMainForm, MainForm),
    ELEMENT(TZKToolBtn, ToolBtn1),
    ELEMENT(TZKToolBtn, ToolBtn2),
    ELEMENT(TZKToolBtn, ToolBtn3),
    ELEMENT(TZKToolBtn, ToolBtn4),
    ELEMENT(TZKPopupMenu, PopupMenu),
    ELEMENT(TZKToolBtn, ToolBtn5),
    ELEMENT(TZKToolBtn, ToolBtn6),
    ELEMENT(TZKToolBtn, ToolBtn7),
    ELEMENT(TZKToolBtn, ToolBtn8),
    ELEMENT(TZKToolBtn, ToolBtn9),
    ELEMENT(TZKButton, Button),
    ELEMENT(TZKDoData, DoData),
    ELEMENT(TZKCheckBox, CheckBox),
    ELEMENT(TZKLabel, Label),
    ELEMENT(TZKBtnIconsManager, IconsManager),
    ELEMENT(TZKMultiElement, MultiElement),
};
#undef ELEMENT

}  // namespace

TSchemaElements<S> TClassMainForm_5CA0380::Elements() { return {kElements, std::size(kElements)}; }

// Makes the button for a zero-based table row, inside the form's control, so MainForm must exist
// already. The icon list is not attached here: IconsManager is made after all the tool buttons,
// and FinishElements hands it over.
std::unique_ptr<TZKToolBtn> TClassMainForm_5CA0380::MakeToolBtn(int row) {
    const ToolBtnBase& w = kToolBtnBase[row];
    const ToolBtnOwn& t = kToolBtnOwn[row];
    auto b = std::make_unique<TZKToolBtn>(MainForm->GetControl());
    // The defaults go in first because they also write the colour, placement, tab order, hint and
    // font that the table row then replaces.
    StandardSettings(*b);
    NoSplitterSettings(*b);
    b->Left = w.left;
    b->Top = w.top;
    b->Width = w.width;
    b->Height = w.height;
    b->Color = w.color;
    b->Placement = w.placement;
    b->TabOrder = w.tabOrder;
    b->Hint = w.hint;
    b->Font.Style = w.fontStyle;
    b->TransparentBar = t.transparentBar;
    b->CaptionLayout = t.captionLayout;
    b->Caption = t.caption;
    b->CheckedCaption = t.checkedCaption;
    // Only an icon that the button shows is loaded: a module's icon or the
    // icon set takes its place on the others.
    b->IconName = t.icon;
    b->IconSize = t.iconSize;
    // Row 0 names an icon in shell32.dll, so OKRA is recorded in IconName but not loaded; row 1 is
    // skipped because it draws from the icon set.
    if (!*t.iconSource && !ShowsIconSet(row))
        b->Icon = LoadIconAtSize(GetModuleHandleA(nullptr), t.icon, b->ImageEdge());
    b->ImageIndex = t.imageIndex;
    b->CheckedImageIndex = t.checkedImageIndex;
    b->IconSource = t.iconSource;
    // Row 0 stores the integer 10 and row 7 the string "Test".
    if (t.dataKind == dtInteger) SetInt(b->Data, t.dataInt);
    if (t.dataKind == dtString) SetStr(b->Data, t.dataStr);
    b->CheckMode = t.checkMode;
    b->DropDown = t.dropDown;
    b->Init();
    return b;
}

// Touches only the splitter fields, none of which StandardSettings writes, so the two can be
// called in either order.
void NoSplitterSettings(TZKWin& e) {
    e.SplitterMaker = NoSplitterMaker;
    e.SplitterSize = 4;
    e.SplitterColor = clBtnFace;
    e.SplitterMinPrev = 0;
    e.SplitterMinNext = 0;
}

// Overwrites whatever the element had, so it has to come before an element's own values. Position,
// size and the splitter fields are not touched and remain the caller's to set.
void StandardSettings(TZKWin& e) {
    e.Placement = 0;
    e.Align = 0;
    e.AnchorLeft = 1;
    e.AnchorTop = 1;
    e.AnchorRight = 0;
    e.AnchorBottom = 0;
    e.MarginLeft = e.MarginTop = e.MarginRight = e.MarginBottom = e.Spacing = 0;
    e.MaxWidth = e.MaxHeight = e.MinWidth = e.MinHeight = 0;
    e.Color = clBtnFace;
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
    BuildMainForm();
    ToolBtn1 = MakeToolBtn(0);
    ToolBtn2 = MakeToolBtn(1);
    ToolBtn3 = MakeToolBtn(2);
    ToolBtn4 = MakeToolBtn(3);
    BuildPopupMenu();
    ToolBtn5 = MakeToolBtn(4);
    ToolBtn6 = MakeToolBtn(5);
    ToolBtn7 = MakeToolBtn(6);
    ToolBtn8 = MakeToolBtn(7);
    ToolBtn9 = MakeToolBtn(8);
    BuildButton();
    DoData = std::make_unique<TZKDoData>();
    BuildCheckBox();
    BuildLabel();
    BuildIconsManager();
    BuildMultiElement();
    // Linking takes plain pointers out of the members, so each element named in Link must have
    // been made by now.
    Link();
    FinishElements();
    BuildChildPanel();
    MainForm->FormControl()->keyNavigation = true;
}

void TClassMainForm_5CA0380::BuildMainForm() {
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
    f.WindowState = TZKMainForm::wsNormal;
    // LoadIcon's icons are shared and never destroyed; the form gets one it may free.
    f.SetIcon(OwnedIcon("ICON0"));
    f.SetHideFromTaskbar(0);
    f.DragByClient = 1;
    f.PositionKey.clear();
    f.MouseCapture = 0;
    f.ClientSizing = 0;
    // The routine is bound to the form itself, so the pointer it holds lives exactly as long as
    // the form.
    f.PositionRoutine = TMethod<void(bool)>::Of<&TZKMainForm::CentreOnScreen>(&f);
    f.FollowOffsetX = 0;
    f.FollowOffsetY = 0;
    f.Init();
}

void TClassMainForm_5CA0380::BuildPopupMenu() {
    PopupMenu = std::make_unique<TZKPopupMenu>(MainForm->GetControl());
    // One menu item per line of the string, three here.
    PopupMenu->SetItems("Test1\r\nTest2\r\nTest3");
    PopupMenu->BitmapTransparent = 1;
}

void TClassMainForm_5CA0380::BuildButton() {
    Button = std::make_unique<TZKButton>(MainForm->GetControl());
    TZKButton& b = *Button;
    const uint32_t inherited = b.Color;  // the button keeps the colour it took from the form
    StandardSettings(b);
    // StandardSettings has just written clBtnFace over the colour, which is why it was saved
    // beforehand.
    b.Color = inherited;
    b.Left = 165;
    b.Top = 110;
    b.Width = 105;
    b.Height = 20;
    b.Caption = "Get checked";
    b.FlatStyle = 0;
    b.Default = 0;
    b.ShowIcon = 0;
    b.SetIcon(OwnedIcon("OKRA"));
    b.ShellIconIndex = -1;
    b.SplitButton = 0;
    b.Init();
}

void TClassMainForm_5CA0380::BuildCheckBox() {
    CheckBox = std::make_unique<TZKCheckBox>(MainForm->GetControl());
    TZKCheckBox& c = *CheckBox;
    StandardSettings(c);
    c.Left = 515;
    c.Top = 185;
    c.Width = 110;
    c.Height = 20;
    c.Transparent = 0;
    // Done before Link binds onCheck, so nothing raised here can reach ToolBtn7.
    c.SetChecked(0);  // 0 checks it
    c.SetCaption("Enabled/Disabled");
    c.FlatStyle = 0;
    c.Init();
}

void TClassMainForm_5CA0380::BuildLabel() {
    Label = std::make_unique<TZKLabel>(MainForm->GetControl());
    TZKLabel& l = *Label;
    StandardSettings(l);
    NoSplitterSettings(l);
    l.Left = 250;
    l.Top = 160;
    l.Width = 10;
    l.Height = 17;
    l.Transparent = 0;
    // The starting text; Link makes DoData's output replace it.
    l.Caption = "0";
    l.SetAutoSize(1);
    l.SetAlignment(0);
    l.HoverColor = 0;
    l.HoverUnderline = 0;
    l.CaptionOnClick = 0;
    l.Init();
}

void TClassMainForm_5CA0380::BuildIconsManager() {
    IconsManager = std::make_unique<TZKBtnIconsManager>();
    IconsManager->Name = "my";
    IconsManager->Size = 1;
    // The set's images are made at the form's DPI, and made again when it changes.
    TForm* form = MainForm->FormControl();
    if (form) IconsManager->Dpi = form->FormDpi();
    // Loaded by name at the list's size: each image is made once.
    IconsManager->IconNames = {"ICON8", "ICON9", "ICON10"};
    // Three entries to match the three names above. Their objects are 0 because the icons are
    // found by name and no handles are passed in.
    IconsManager->LoadIcons(*NewStrListWithObjects("Icon\r\nIcon\r\nIcon", {0, 0, 0}));
    // The form holds a plain pointer to the manager, which is freed before the form, so the
    // destructor has to empty this slot first.
    if (form)
        form->onDpiChanging =
            TMethod<void(TForm*, int)>::Of<&TZKBtnIconsManager::FormDpiChanging>(IconsManager.get());
}

void TClassMainForm_5CA0380::BuildMultiElement() {
    MultiElement = std::make_unique<TZKMultiElement>(MainForm->GetControl());
    // In this mode the child waits for SetFactory, which BuildChildPanel calls as the last
    // building step, so Init can run here while the other elements are still unlinked.
    MultiElement->CreateMode = TZKMultiElement::cmAtFactory;
    MultiElement->Init();
    MultiElement->Owner = this;
    MultiElement->EventPoints.clear();
    MultiElement->DataPoints.clear();
}

void TClassMainForm_5CA0380::Link() {
    // These are the buttons whose dropDown is 1, table rows 0, 3 and 4, and they share one menu.
    // Another row switched to 1 needs its own binding here.
    BindPoint<&TZKPopupMenu::Popup>(1, ToolBtn1->onDropDown, PopupMenu.get());
    BindPoint<&TZKPopupMenu::Popup>(1, ToolBtn4->onDropDown, PopupMenu.get());
    BindPoint<&TZKPopupMenu::Popup>(1, ToolBtn5->onDropDown, PopupMenu.get());
    // The click starts the chain: DoData reads its DataSource, the checked state of ToolBtn3, and
    // sends the result through onData to the label's text.
    BindPoint<&TZKDoData::Send>(0, Button->onClick, DoData.get());
    BindPoint<&TZKLabel::SetText>(0, DoData->onData, Label.get());
    BindPoint<&TZKToolBtn::GetChecked>(0, DoData->DataSource, ToolBtn3.get());
    BindPoint<&TZKToolBtn::SetEnabled>(0, CheckBox->onCheck, ToolBtn7.get());
}

// The calls every element with a window gets once it is linked.
void TClassMainForm_5CA0380::FinishElements() {
    int row = 0;  // the tool buttons come in the order of their tables' rows
    for (const TSchemaElement<S>& e : Elements()) {
        TZKWin* w = e.Window(*this);
        // Null for a class that does not derive from TZKWin, which has no window to finish.
        if (!w) continue;
        w->AttachHint(nullptr);
        w->AttachLayout(nullptr);
        if (TZKMainForm* f = e.As<TZKMainForm>(*this)) {
            f->AttachFormService(nullptr);
            f->FollowTarget = nullptr;
        }
        // The counter advances only on tool buttons, so other elements between them do not shift
        // it: ToolBtn5 follows PopupMenu in the list but is still row 4, and ToolBtn6 is row 5 and
        // gets the icon set. The other buttons get null and keep their own images.
        if (TZKToolBtn* b = e.As<TZKToolBtn>(*this))
            b->SetIconList(ShowsIconSet(row++) ? IconsManager->IconListRef() : nullptr);
    }
}

// Once everything of ours is linked and finished: the container builds the
// child at once, while events are still inert.
void TClassMainForm_5CA0380::BuildChildPanel() { MultiElement->SetFactory(ChildPanel_5CBD610Factory); }

// Frees the elements explicitly instead of leaving them to the member destructors, so the order
// follows kElements and MainSchema stays valid until the last one is gone.
TClassMainForm_5CA0380::~TClassMainForm_5CA0380() {
    // The icon set goes before the form: the form forgets it first.
    if (MainForm && MainForm->FormControl()) MainForm->FormControl()->onDpiChanging = {};
    // The exact reverse of the creation order; the container takes its
    // child schema with it first.
    FreeElements(*this, Elements());
    // If another schema has been constructed since, the pointer is that one's and must be left
    // alone.
    if (MainSchema == this) MainSchema = nullptr;
}
