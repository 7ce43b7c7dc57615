#include "elements/zkMultiElement.h"

TZKMultiElement::~TZKMultiElement() {
    if (!Child) return;
    // The child's schema frees its elements and its TZKEditMulti; one that
    // came without a schema is nobody else's to free.
    if (Child->Schema)
        delete Child->Schema;
    else
        delete Child;
}

void TZKMultiElement::SetFactory(TMultiFactory factory) {
    Factory = factory;
    if (CreateMode == cmAtFactory) CreateChild();
}

void TZKMultiElement::CreateChild() {
    // One build, whatever the factory answers, and none from inside it: a
    // second one would leave the first child to nobody.
    if (Child || !Factory || built_) return;
    built_ = true;
    // A child built after the program's start runs its start handlers now;
    // one built before keeps them in the list for the start.
    const bool wasStarted = Started;
    Started = false;
    Child = Factory(this, ParentControl, Owner);
    if (wasStarted) RunStartHandlers();
}
