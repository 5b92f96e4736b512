#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace utility {

// The sheet in which the user picks the folder of a database of the earlier product; the
// file "Voskel_DB" there becomes the tool's database when the user proceeds. One at a time;
// closing it releases it.
class wSQLiteDB : public QDialog
{
    Q_OBJECT

public:
    // The open sheet, or a new one, shown on the tool's main window.
    static wSQLiteDB* instance();

    QLabel* stt1;
    QPlainTextEdit* edtDBPath;
    QPushButton* pbSelect;
    QPushButton* pbProceed;
    QLabel* ImageWell1;
    QPushButton* pbCancel;

protected:
    // The sheet for the database file of that name in the chosen folder.
    wSQLiteDB(const QString& fileName, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pbSelect_Action();
    void pbProceed_Action();
    void pbCancel_Action();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();

    const QString pWindowName = QStringLiteral("Create Database");
    const QString m_fileName;
    // Held here until Proceed: a cancelled choice never reaches the tool.
    QString m_chosenPath;
    static QPointer<wSQLiteDB> s_instance;
};

} // namespace utility
