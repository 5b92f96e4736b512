#pragma once

#include <QMainWindow>
#include <QPointer>

class PillButton;
class QTextEdit;

namespace platform {
class RoundedBox;
} // namespace platform

// A small floating window that takes a task in passing: the text typed becomes a new Inbox
// task titled with the time of saving. Saving closes the window; a save that stores nothing
// leaves the window and its text as they are.
class wQuickEntry : public QMainWindow
{
    Q_OBJECT

public:
    // The open window, or a new one with an empty text; the caller shows it.
    static wQuickEntry* instance();

    PillButton* pilWrite;
    platform::RoundedBox* RoundRectangle1;
    QTextEdit* edtText;

    bool _FileSave_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    wQuickEntry();
    void AddMenuHandlers();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();
    void sSave();
    void pilWrite_ButtonAction();

    const QString pWindowName = QStringLiteral("Quick Entry");
    static QPointer<wQuickEntry> s_instance;
};
