#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QPushButton;
class QTextEdit;

namespace platform {
class Form;
class Label;
} // namespace platform

// The sheet that points the program at its main database: the user picks a folder, and
// "Voskelpro_DB" there is opened, or created and seeded when missing. The choice is saved
// only once the database is connected; otherwise the program stays on the database it had.
// One at a time; closing it releases it.
class wSQLiteDB : public QDialog
{
    Q_OBJECT

public:
    // Rebuilds the main window's pages on the database just chosen.
    using PagesRebuild = std::function<void()>;

    // The open sheet of the main window, or a new one.
    static wSQLiteDB* instance(QWidget* mainWindow, PagesRebuild rebuildPages);

    void Show();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    friend class TestDatabaseSheet;

    wSQLiteDB(QWidget* mainWindow, PagesRebuild rebuildPages);
    void CreateControls();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();
    void pbSelect_Action();
    void pbProceed_Action();
    void pbCancel_Action();
    // Creates when missing, seeds and connects the database at the URL path; true when it is
    // in use, the database setting in memory and in the settings file then naming it. On
    // failure everything is as it was, and a file made for it is gone; a settings file that
    // could not be written throws std::runtime_error after that.
    bool fUseDatabase(const QString& urlPath);

    platform::Form* form = nullptr;
    platform::Label* stt1 = nullptr;
    QTextEdit* edtDBPath = nullptr;
    QPushButton* pbSelect = nullptr;
    QPushButton* pbProceed = nullptr;
    QPushButton* pbCancel = nullptr;

    PagesRebuild m_rebuildPages;
    const QString pWindowName = QStringLiteral("Create Database");
    static QPointer<wSQLiteDB> s_instance;
};
