/*
 * Maps a menu item's name to an action: quitting, or an edit on the focused text control. perform
 * finds the control's type and hands the name to the matching edit overload, whose result tells
 * whether the command applied.
 */
#include "StandardCommands.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform::StandardCommands {
namespace {

// On a read-only field the changing commands match no branch and give false, while copying and
// selecting still work. Clear asks for a selection because del() without one would delete the
// character after the cursor.
bool edit(QLineEdit* field, const QString& name)
{
    const bool writable = !field->isReadOnly();
    if (name == QLatin1String("EditUndo") && writable)
        field->undo();
    else if (name == QLatin1String("EditCut") && writable)
        field->cut();
    else if (name == QLatin1String("EditCopy"))
        field->copy();
    else if (name == QLatin1String("EditPaste") && writable)
        field->paste();
    else if (name == QLatin1String("EditClear") && writable && field->hasSelectedText())
        field->del();
    else if (name == QLatin1String("EditSelectAll"))
        field->selectAll();
    else
        return false;
    return true;
}

// QTextEdit and QPlainTextEdit share these members without sharing a base that has them.
template <class TextArea> bool edit(TextArea* area, const QString& name)
{
    // Unlike the line field, Clear without a selection returns true here: removeSelectedText then
    // simply does nothing. The cursor is a copy, but it edits the area's own document.
    const bool writable = !area->isReadOnly();
    if (name == QLatin1String("EditUndo") && writable)
        area->undo();
    else if (name == QLatin1String("EditCut") && writable)
        area->cut();
    else if (name == QLatin1String("EditCopy"))
        area->copy();
    else if (name == QLatin1String("EditPaste") && writable)
        area->paste();
    else if (name == QLatin1String("EditClear") && writable)
        area->textCursor().removeSelectedText();
    else if (name == QLatin1String("EditSelectAll"))
        area->selectAll();
    else
        return false;
    return true;
}

} // namespace

bool perform(const QString& name)
{
    if (name == QLatin1String("FileQuit")) {
        // Closes every window first; one that refuses keeps the program running.
        QCoreApplication::quit();
        return true;
    }
    // Null when no control has the focus; each cast then gives null too, and the result is false.
    QWidget* focus = QApplication::focusWidget();
    if (auto* field = qobject_cast<QLineEdit*>(focus))
        return edit(field, name);
    if (auto* area = qobject_cast<QTextEdit*>(focus))
        return edit(area, name);
    if (auto* area = qobject_cast<QPlainTextEdit*>(focus))
        return edit(area, name);
    return false;
}

} // namespace platform::StandardCommands
