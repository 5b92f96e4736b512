#pragma once

#include <QString>

class QWidget;
class cAutoUpdate;

// The utility tool's own forms of the shared routines.
namespace utility::mCodebaseStd {

// The cache file "VoskelUtils_Cache.q73"; the tool has no settings file.
void sSetFileNameConstants();

// The tool's own update page; showIfCurrent also reports a current version and an
// unreadable page. Returns the running check, which ends on its own (see cAutoUpdate).
cAutoUpdate* sCheckForUpdates(bool showIfCurrent, QWidget* parent);
// How to install a downloaded update of the tool.
void sUpdateMessage();

// The modal notice that ends an upgrade.
void sDisplayUpdateMessage(const QString& text);

} // namespace utility::mCodebaseStd
