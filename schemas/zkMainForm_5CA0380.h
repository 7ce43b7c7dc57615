// The main schema: creates the bench's elements, sets them up and links them.
#pragma once

#include <memory>

#include "elements/zkMainForm.h"
#include "elements/zkBtnIconsManager.h"
#include "elements/zkButton.h"
#include "elements/zkCheckBox.h"
#include "elements/zkDoData.h"
#include "elements/zkLabel.h"
#include "elements/zkMultiElement.h"
#include "elements/zkPopupMenu.h"
#include "elements/zkToolBtn.h"
#include "schemas/SchemaElements.h"

class TClassMainForm_5CA0380 {
public:
    TClassMainForm_5CA0380();
    ~TClassMainForm_5CA0380();
    TClassMainForm_5CA0380(const TClassMainForm_5CA0380&) = delete;
    TClassMainForm_5CA0380& operator=(const TClassMainForm_5CA0380&) = delete;

    std::unique_ptr<TZKMainForm> MainForm;
    std::unique_ptr<TZKToolBtn> ToolBtn1, ToolBtn2, ToolBtn3, ToolBtn4;
    std::unique_ptr<TZKPopupMenu> PopupMenu;
    std::unique_ptr<TZKToolBtn> ToolBtn5, ToolBtn6, ToolBtn7, ToolBtn8, ToolBtn9;
    std::unique_ptr<TZKButton> Button;
    std::unique_ptr<TZKDoData> DoData;
    std::unique_ptr<TZKCheckBox> CheckBox;
    std::unique_ptr<TZKLabel> Label;
    std::unique_ptr<TZKBtnIconsManager> IconsManager;
    std::unique_ptr<TZKMultiElement> MultiElement;  // holds the child panel schema

    // Every member above, in the order the constructor makes them.
    static TSchemaElements<TClassMainForm_5CA0380> Elements();

private:
    void BuildMainForm();
    std::unique_ptr<TZKToolBtn> MakeToolBtn(int row);
    void BuildPopupMenu();
    void BuildButton();
    void BuildCheckBox();
    void BuildLabel();
    void BuildIconsManager();
    void BuildMultiElement();
    void Link();
    void FinishElements();
    void BuildChildPanel();
};

// The program's one schema, set as soon as its construction starts.
extern TClassMainForm_5CA0380* MainSchema;

// The settings every window element of the schemas starts from.
void StandardSettings(TZKWin& e);
// The splitter values tool buttons and labels get: no companion splitter.
void NoSplitterSettings(TZKWin& e);
