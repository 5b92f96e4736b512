#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class mHelpMenuBar;
class QPainter;
class QPushButton;

namespace platform {
class ListBox;
class SqlConnection;
} // namespace platform

// Copies every vault item and every category of the main database into the vault product's
// database "Kessowin_DB" in a folder the user chooses. The file must exist already. The export
// is written whole or not at all.
class wExportVault : public QWidget
{
    Q_OBJECT

public:
    // The open window, or a new one listing the main database as it is now; the caller shows
    // it.
    static wExportVault* instance();

    platform::ListBox* lstExport;
    QPushButton* pbExport;
    QPushButton* pbSelect;
    platform::ListBox* lstCategory;
    mHelpMenuBar* menuBar;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    wExportVault();
    ~wExportVault() override;
    void AddMenuHandlers();
    bool _HelpOnlineManual_Action();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();
    bool sBuildVaultItems();
    bool sBuildCategoryItems();
    void sShowWindowTitle();
    void pbSelect_Action();
    void pbExport_Action();
    bool lstExport_CellBackgroundPaint(QPainter& g, int row, int column);
    bool lstCategory_CellBackgroundPaint(QPainter& g, int row, int column);
    // Writes the categories, then the items under their new category keys; the new item keys
    // in row order, or nothing after a failure, which has been rolled back.
    std::optional<QList<qint64>> fWriteAll();

    const QString pWindowName = QStringLiteral("Export Vault");
    QString pKessowinDBPath;
    std::unique_ptr<platform::SqlConnection> pVaultDB;
    static QPointer<wExportVault> s_instance;
};
