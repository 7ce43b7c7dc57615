// TZKDoData: when Send is called, reads a value (from DataSource, else its
// own Data) and hands it on through onData after Send has returned.
#pragma once

#include "runtime/Share.h"

class TZKDoData {
public:
    TData Data;
    TEventPoint DataSource;  // data input point
    TEventPoint onData;

    void Send(TData& value, uint16_t index);
};
