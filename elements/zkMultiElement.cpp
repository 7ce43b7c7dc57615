#include "elements/zkMultiElement.h"

TZKMultiElement::~TZKMultiElement() {
    // The child's schema frees its elements and its TZKEditMulti.
    if (Child) delete Child->Schema;
}

void TZKMultiElement::SetFactory(TMultiFactory factory) {
    Factory = factory;
    if (CreateMode == cmAtFactory) CreateChild();
}

void TZKMultiElement::CreateChild() {
    if (Child || !Factory) return;
    // A child built after the program's start runs its start handlers now;
    // one built before keeps them in the list for the start.
    const bool wasStarted = Started;
    Started = false;
    Child = Factory(this, ParentControl, Owner);
    if (wasStarted) RunStartHandlers();
}
