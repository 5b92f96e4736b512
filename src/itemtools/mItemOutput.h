#pragma once

#include <QString>

class QWidget;

// Hands an item (its title and text as plain text) to the world outside the program.
namespace mItemOutput {

// Asks the print dialog for a printer and prints one page: the title in Verdana 18 at
// (36, 36) and the text in Monaco 8 from (36, 76), in points from the page's top-left
// corner, breaking lines only at the text's own line ends. False when the dialog was
// cancelled.
bool fPrintItem(const QString& title, const QString& text, QWidget* parent);

// The mailto link of a new message to the address, with title and text percent-encoded as
// its subject and body (UTF-8, every line end as CR LF).
QString fMailtoLink(const QString& address, const QString& title, const QString& text);

} // namespace mItemOutput
