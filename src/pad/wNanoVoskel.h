#pragma once

#include <QMainWindow>
#include <QPointer>

class AutoButton;
class BufferedCanvas;
class QTextEdit;

namespace platform {
class Form;
class Label;
class Timer;
} // namespace platform

namespace pad {

// The pad: one note, kept through closing and relaunching (in the application object and
// an auto-save file beside the program, written every minute while the pad is open and
// when it closes), stored as an Inbox task, written to a text file or copied to the
// clipboard. One at a time; closing it releases it and the program goes on.
class wNanoVoskel : public QMainWindow
{
    Q_OBJECT

public:
    // The open pad, or a new one, opened.
    static wNanoVoskel* instance();
    static bool isOpen() { return s_instance; }
    // Shows the pad and brings it to the front.
    void Show();

    QTextEdit* edtText;
    BufferedCanvas* BufferedCanvas1;
    AutoButton* butSaveVoskel;
    AutoButton* butSaveFile;
    AutoButton* butCopyClipboard;
    platform::Timer* timAutoSave;
    platform::Label* sttInfo;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    wNanoVoskel();
    void Event_Open();
    void Event_Close();
    void edtText_MouseDown(const QPoint& position);
    void sGetWindowPosition();
    void sSetWindowPosition();
    void sSave();
    void sCopyClipboard();
    void sSave2File();
    void sAutoSave();
    void timAutoSave_Action();
    bool writeNote(const QString& path);
    bool fQuitWithoutTheNote();

    platform::Form* m_form;
    bool m_warningOpen = false;           // a failed write's warning is open
    bool m_quittingAfterTextFile = false; // the note is in the file the user chose
    const QString pWindowName = QStringLiteral("NanoVoskel");
    static QPointer<wNanoVoskel> s_instance;
};

} // namespace pad
