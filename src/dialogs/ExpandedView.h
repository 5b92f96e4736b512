#pragma once

#include <QMainWindow>

class QPainter;
class QTextEdit;
class Splitter;

namespace platform {
class ListBox;
} // namespace platform

// A read-only snapshot of the item in one of the main window's editors: its text on the left,
// its attached files on the right, a splitter between. A new window opens on every request;
// it is never read again (but for a row whose record is found gone, which goes) and writes
// nothing.
class ExpandedView : public QMainWindow
{
    Q_OBJECT

public:
    // What the task and the vault view differ in.
    struct Member
    {
        QString title; // also the geometry key
        QString textName;
        QString textHelp;
        QString listName;
        qint32 attachmentKind; // doc_source: 1 tasks, 0 vault items
    };

    QTextEdit* edtItem;
    Splitter* sp1;
    platform::ListBox* lstAttach;

    // Empties and refills the attachment list for the owner key in the main window; false
    // (told) when the files could not be read.
    bool sSortTheList();

protected:
    explicit ExpandedView(const Member& member);

    // The text of the main window's editor and the text of its hidden key field.
    virtual QString fEditorText() const = 0;
    virtual QString fOwnerKey() const = 0;

    void closeEvent(QCloseEvent* event) override;
    // Takes the snapshot; the concrete view calls it once it is built. False when the files
    // could not be read: a list that reads as "no files" would be wrong, so the view is not
    // shown.
    bool Event_Open();

private:
    void Event_Close();
    void sGetWindowPosition();
    void lstAttach_DoubleClick();
    bool lstAttach_CellBackgroundPaint(QPainter& g, int row, int column);

    const Member m_member;
};
