#pragma once

#include <QtGlobal>

// Schema update steps, run after every successful connection at start-up. Each step
// can run again on an up-to-date database without changing anything.
namespace mCodeBaseUpd {

// The start-up's entry point.
void sUpdates();
void s000_RunUpdates();
// The system table and the attachment source column.
void s120_Update();
// The system categories and the system record.
void s160_Update();
void s000_UpdateTheUpdateID(qint32 step);

} // namespace mCodeBaseUpd
