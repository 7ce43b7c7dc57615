// The whole-bench tests walk the schemas' own lists of their elements
// (schemas/SchemaElements.h): an element gets its checks once it has its row.
// What they need beyond the list: each element class's event points.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "elements/zkBtnIconsManager.h"
#include "elements/zkButton.h"
#include "elements/zkCheckBox.h"
#include "elements/zkDoData.h"
#include "elements/zkLabel.h"
#include "elements/zkMainForm.h"
#include "elements/zkMultiElement.h"
#include "elements/zkPanel.h"
#include "elements/zkPopupMenu.h"
#include "elements/zkToolBtn.h"
#include "schemas/SchemaElements.h"

using TNamedPoints = std::vector<std::pair<std::string, const TEventPoint*>>;

// The points every window element has.
inline TNamedPoints WinPoints(TZKWin& e) {
    return {{"onMouseEnter", &e.onMouseEnter}, {"onMouseLeave", &e.onMouseLeave},
            {"onKeyDown", &e.onKeyDown},       {"onKeyUp", &e.onKeyUp},
            {"onChar", &e.onChar},             {"onMouseDown", &e.onMouseDown},
            {"onMouseMove", &e.onMouseMove},   {"onMouseUp", &e.onMouseUp},
            {"onMouseWheel", &e.onMouseWheel}, {"onSetFocus", &e.onSetFocus},
            {"onKillFocus", &e.onKillFocus},   {"onDblClick", &e.onDblClick},
            {"onResize", &e.onResize},         {"onShow", &e.onShow},
            {"onHide", &e.onHide},             {"onMove", &e.onMove},
            {"WidthFilter", &e.WidthFilter},   {"HeightFilter", &e.HeightFilter}};
}

// The points of the element's own class; false for a class not known here,
// which a new element class has to be added to.
template <class Schema>
bool ClassPoints(const TSchemaElement<Schema>& row, Schema& s, TNamedPoints& out) {
    auto each = [&](const char* prefix, const std::vector<TEventPoint>& v) {
        for (size_t i = 0; i < v.size(); ++i) out.push_back({prefix + std::to_string(i), &v[i]});
    };
    if (TZKMainForm* f = row.template As<TZKMainForm>(s)) {
        out.insert(out.end(), {{"CloseQuery", &f->CloseQuery}, {"EndSessionQuery", &f->EndSessionQuery},
                               {"onEndSession", &f->onEndSession}, {"onActivate", &f->onActivate},
                               {"onDeactivate", &f->onDeactivate}, {"onStart", &f->onStart},
                               {"onClose", &f->onClose}});
    } else if (TZKToolBtn* b = row.template As<TZKToolBtn>(s)) {
        out.insert(out.end(), {{"onClick", &b->onClick}, {"onDropDown", &b->onDropDown}});
    } else if (TZKPopupMenu* m = row.template As<TZKPopupMenu>(s)) {
        out.insert(out.end(), {{"onSelect", &m->onSelect}, {"onSelectText", &m->onSelectText},
                               {"onClose", &m->onClose}, {"Bitmaps", &m->Bitmaps}});
    } else if (TZKButton* p = row.template As<TZKButton>(s)) {
        out.insert(out.end(), {{"onClick", &p->onClick}, {"onDropDown", &p->onDropDown}});
    } else if (TZKDoData* d = row.template As<TZKDoData>(s)) {
        out.insert(out.end(), {{"DataSource", &d->DataSource}, {"onData", &d->onData}});
    } else if (TZKCheckBox* c = row.template As<TZKCheckBox>(s)) {
        out.insert(out.end(), {{"onCheck", &c->onCheck}, {"onChange", &c->onChange}});
    } else if (TZKLabel* l = row.template As<TZKLabel>(s)) {
        out.insert(out.end(), {{"onClick", &l->onClick}, {"TextSource", &l->TextSource}});
    } else if (TZKPanel* p = row.template As<TZKPanel>(s)) {
        out.push_back({"onClick", &p->onClick});
    } else if (TZKMultiElement* c = row.template As<TZKMultiElement>(s)) {
        each("EventPoints", c->EventPoints);
        each("DataPoints", c->DataPoints);
    } else if (TZKEditMulti* e = row.template As<TZKEditMulti>(s)) {
        each("EventPoints", e->EventPoints);
        each("DataPoints", e->DataPoints);
    } else if (!row.template As<TZKBtnIconsManager>(s)) {
        return false;
    }
    return true;
}

// Every point of the element, "Name.point"; false as ClassPoints.
template <class Schema>
bool ElementPoints(const TSchemaElement<Schema>& row, Schema& s, TNamedPoints& out) {
    TNamedPoints own;
    if (TZKWin* w = row.Window(s)) own = WinPoints(*w);
    const bool known = ClassPoints(row, s, own);
    for (auto& [name, point] : own) out.push_back({std::string(row.name) + "." + name, point});
    return known;
}

// The row of that name, or null.
template <class Schema>
const TSchemaElement<Schema>* RowNamed(const std::string& name) {
    for (const TSchemaElement<Schema>& e : Schema::Elements())
        if (name == e.name) return &e;
    return nullptr;
}

// The elements of class T, in the list's order.
template <class T, class Schema>
std::vector<T*> ElementsOfClass(Schema& s) {
    std::vector<T*> v;
    for (const TSchemaElement<Schema>& e : Schema::Elements())
        if (T* t = e.template As<T>(s)) v.push_back(t);
    return v;
}
