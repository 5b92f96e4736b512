#pragma once

#include <QMainWindow>
#include <QPointer>

class QGroupBox;
class QTextEdit;
class PillButton;

namespace platform {
class Canvas;
class SqlConnection;
class Timer;
} // namespace platform

namespace utility {

class mMenu;

// The tool's main window: the chosen database's path, the two logon buttons that open the
// location sheets and the three actions. Closing it ends the program.
class wMain : public QMainWindow
{
    Q_OBJECT

public:
    // The window, created and shown on first use.
    static wMain* instance();

    // Set by a location sheet's Proceed: the next activation takes over the chosen path.
    bool pDirtyWindow = false;

    platform::Timer* timCheckUpdates;
    platform::Canvas* can1;
    platform::Canvas* can2;
    QGroupBox* grpDB;
    QTextEdit* txtSQDBName;
    QGroupBox* grpLogon;
    PillButton* pbChoose;
    PillButton* pbChoosePro;
    QGroupBox* grpActions;
    PillButton* pbRunUpdates;
    platform::Canvas* can3;
    PillButton* pbDelBlanks;
    PillButton* pbRunUpdates2;
    mMenu* menu;

    void Event_Activate();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    wMain();
    void timCheckUpdates_Action();
    void pbChoose_ButtonAction();
    void pbChoosePro_ButtonAction();
    void pbRunUpdates_ButtonAction();
    void pbDelBlanks_ButtonAction();
    void pbRunUpdates2_ButtonAction();
    void Event_Open();
    bool _HelpAbout_Action();
    bool _HelpSendFeedback_Action();
    bool _HelpVisitOurWebsite_Action();
    void sCloseWindow();
    void sGetWindowPosition();
    void sSetupWindow();
    // Connects to the chosen database and runs the action on it; nothing before a database
    // was taken over from a sheet.
    void sRunAction(void (*action)(platform::SqlConnection&));

    const QString pWindowName = QStringLiteral("Main");
    QString pLoggedOn;
    static QPointer<wMain> s_instance;
};

} // namespace utility
