#include "elements/zkDoData.h"

void TZKDoData::Send(TData& value, uint16_t) {
    SetNull(value);
    TData result = ReadData(value, DataSource, &Data);
    // The dispatcher fires onData once we have returned.
    PassOn(value, onData, result);
}
