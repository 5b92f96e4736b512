#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTextEdit;

namespace platform {
class Form;
class TabPanel;
} // namespace platform

// The Preferences window: shows the general settings and stores all of them on Save. It
// applies nothing to other windows: each routine reads its setting when it runs. One at a
// time; closing it releases it.
class wGeneralSettings : public QDialog
{
    Q_OBJECT

public:
    // The open window, or a new one that has read the current settings.
    static wGeneralSettings* instance(QWidget* mainWindow);

    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    friend class TestPreferences;

    explicit wGeneralSettings(QWidget* mainWindow);
    void CreateControls();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void btnSave_Action();
    void btnCancel_Action();
    void btnSelectFennarseDB_Action();
    void btnSelectDocsPath_Action();

    platform::Form* form = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    platform::TabPanel* TabPanel1 = nullptr;
    QGroupBox* grpFennarse = nullptr;
    QTextEdit* edtFennarseDB = nullptr;
    QPushButton* btnSelectFennarseDB = nullptr;
    QGroupBox* grpDB = nullptr;
    QTextEdit* edtLastDB = nullptr;
    QGroupBox* grpDocsPath = nullptr;
    QTextEdit* edtDocsPath = nullptr;
    QPushButton* btnSelectDocsPath = nullptr;
    QCheckBox* chkUpdateStartup = nullptr;
    QCheckBox* chk2ColourGrid = nullptr;
    QCheckBox* chkSaveWindowSettings = nullptr;
    QCheckBox* chkHideToolbar = nullptr;

    const QString pWindowName = QStringLiteral("Preferences");
    static QPointer<wGeneralSettings> s_instance;
};
