#include "schemas/zkChildPanel_5CBD610.h"

#include <iterator>
#include <optional>

#include "schemas/zkMainForm_5CA0380.h"

namespace {

// What differs between the two tool buttons.
struct ToolBtnRow {
    int32_t top;
    const char *caption, *icon, *iconSource;
};

const ToolBtnRow kToolBtns[2] = {
    {2, "File setings", "ICON11", "shell32.dll=69"},
    {57, "Screen clear", "ICON12", "shell32.dll=141"},
};

using S = TClassChildPanel_5CBD610;
constexpr TSchemaElement<S> kElements[] = {
    SCHEMA_ELEMENT(S, TZKPanel, Panel),
    SCHEMA_ELEMENT(S, TZKEditMulti, EditMulti),
    SCHEMA_ELEMENT(S, TZKToolBtn, ToolBtn1),
    SCHEMA_ELEMENT(S, TZKToolBtn, ToolBtn2),
};

}  // namespace

TSchemaElements<S> TClassChildPanel_5CBD610::Elements() { return {kElements, std::size(kElements)}; }

TZKEditMulti* ChildPanel_5CBD610Factory(TZKMultiElement* container, TControl* parent, void* owner) {
    return (new TClassChildPanel_5CBD610(container, parent, owner))->Inner;
}

TClassChildPanel_5CBD610::TClassChildPanel_5CBD610(TZKMultiElement* container, TControl* parent,
                                                   void* owner)
    : Owner(owner) {
    // Each realign under Wine is a round trip per child it moves: the form
    // places the panel and its splitter once, the panel its buttons once.
    std::optional<TControl::AlignBatch> formOnce;
    if (parent) formOnce.emplace(*parent);
    BuildPanel(parent);
    BuildEditMulti();
    formOnce.reset();
    ToolBtn1 = MakeToolBtn(0);
    ToolBtn2 = MakeToolBtn(1);
    Connect(container);
    FinishElements();
    if (TForm* form = Panel->Control->Form()) form->keyNavigation = true;
    MainElement = Panel.get();
}

void TClassChildPanel_5CBD610::BuildPanel(TControl* parent) {
    Panel = std::make_unique<TZKPanel>(parent);
    TZKPanel& p = *Panel;
    StandardSettings(p);
    p.Placement = 0;
    p.Left = 702;
    p.Top = 0;
    p.Width = 130;
    p.Height = 244;
    p.Align = alRight;
    p.Color = clBtnFace;
    p.TabOrder = 0;
    p.SplitterMaker = StdSplitterMaker;  // a splitter beside the panel
    p.SplitterSize = 4;
    p.SplitterColor = 0x808080;
    p.SplitterMinPrev = 0;
    p.SplitterMinNext = 0;
    p.GdipSplitter = 0;
    p.GdipGripStyle = 1;
    p.GdipSplitterSize = 7;
    p.GdipCenterColor = 0xFFFFFF;
    p.GdipEdgeColor = 0xF0CAA6;
    p.GdipGripColor = 0xC08000;
    p.GdipMinPrev = 0;
    p.GdipMinNext = 0;
    p.Caption.clear();
    p.FrameStyle = TPanel::fsNoFrame;
    p.BorderWidth = 1;
    p.BevelInner = bvRaised;
    p.BevelOuter = bvNone;
    p.BevelWidth = 1;
    p.Alignment = TPanel::taLeft;
    p.MouseCapture = 0;
    p.Init();
}

void TClassChildPanel_5CBD610::BuildEditMulti() {
    EditMulti = std::make_unique<TZKEditMulti>();
    EditMulti->EventPoints.clear();
    EditMulti->DataPoints.clear();
}

std::unique_ptr<TZKToolBtn> TClassChildPanel_5CBD610::MakeToolBtn(int row) {
    const ToolBtnRow& r = kToolBtns[row];
    auto b = std::make_unique<TZKToolBtn>(Panel->GetControl());
    StandardSettings(*b);
    b->Placement = 0;
    b->Left = 2;
    b->Top = r.top;
    b->Width = 86;
    b->Height = 55;
    b->Align = alTop;
    b->Color = 0xFFFFFF;
    b->TabOrder = -1;  // not a tab stop
    NoSplitterSettings(*b);
    b->TransparentBar = 1;
    b->CaptionLayout = 0;  // caption right of the image
    b->Caption = r.caption;
    b->CheckedCaption.clear();
    // The module's icon takes the place of the resource icon: that one is
    // not loaded, only named.
    b->IconName = r.icon;
    b->IconSize = 32;
    b->ImageIndex = -1;
    b->CheckedImageIndex = -1;
    b->IconSource = r.iconSource;
    b->CheckMode = 0;  // a plain button
    b->DropDown = 0;
    b->Init();
    return b;
}

void TClassChildPanel_5CBD610::Connect(TZKMultiElement* container) {
    Inner = EditMulti.get();
    EditMulti->Schema = this;
    EditMulti->Container = container;
}

// The calls every element with a window gets once it is made; the schema
// makes no links.
void TClassChildPanel_5CBD610::FinishElements() {
    for (const TSchemaElement<S>& e : Elements()) {
        TZKWin* w = e.Window(*this);
        if (!w) continue;
        w->AttachHint(nullptr);
        w->AttachLayout(nullptr);
        if (TZKToolBtn* b = e.As<TZKToolBtn>(*this)) b->SetIconList(nullptr);  // keeps its own images
    }
}

// The exact reverse of the creation order.
TClassChildPanel_5CBD610::~TClassChildPanel_5CBD610() { FreeElements(*this, Elements()); }
