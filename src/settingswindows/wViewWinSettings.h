#pragma once

#include <QPointer>
#include <QWidget>

class mHelpMenuBar;
class QGroupBox;
class QPainter;
class QPushButton;

namespace platform {
class Form;
class ListBox;
} // namespace platform

// Lists the window geometry kept in the local cache and resets (zeros) or deletes one
// window's row. One at a time; closing it releases it.
class wViewWinSettings : public QWidget
{
    Q_OBJECT

public:
    // The open viewer, or a new one with the rows listed.
    static wViewWinSettings* instance();

    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TestWindowSettings;

    wViewWinSettings();
    void CreateControls();
    void AddMenuHandlers();
    bool _HelpOnlineManual_Action();
    bool _HelpAboutFennar_Action();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sShowWindows();
    void lstWindows_Change();
    bool lstWindows_CellBackgroundPaint(QPainter& g, int row, int column);
    void btnReset_Action();
    void btnDelete_Action();
    // The window name of the selected row; empty when none is selected.
    QString fSelectedName() const;

    mHelpMenuBar* menuBar = nullptr;
    platform::Form* form = nullptr;
    QGroupBox* grpBox1 = nullptr;
    platform::ListBox* lstWindows = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnDelete = nullptr;

    static QPointer<wViewWinSettings> s_instance;
};
