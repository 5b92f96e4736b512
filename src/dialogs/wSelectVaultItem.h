#pragma once

#include <QDialog>
#include <QPointer>

class PillButton;
class QGroupBox;
class QPainter;

namespace platform {
class ListBox;
} // namespace platform

// The vault-item link picker: links the task in the main window's editor to a vault item
// chosen by category, or removes the link, and saves the task.
class wSelectVaultItem : public QDialog
{
    Q_OBJECT

public:
    // The open picker, or a new one with the categories listed; the caller shows it.
    static wSelectVaultItem* instance();

    QGroupBox* grpVault;
    platform::ListBox* lstItems;
    platform::ListBox* lstCats;
    PillButton* pilRemoveLink;
    PillButton* pilCancel;

    void sGetCategories();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    wSelectVaultItem();
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void lstItems_DoubleClick();
    bool lstItems_CellBackgroundPaint(QPainter& g, int row, int column);
    bool lstCats_CellBackgroundPaint(QPainter& g, int row, int column);
    void lstCats_Change();
    void pilRemoveLink_ButtonAction();
    void pilCancel_ButtonAction();
    // Hands the vault key (empty: no link) to the task editor and saves the task; the editor
    // keeps the key only when the task was stored.
    void sLinkAndSave(const QString& vaultKey);

    const QString pWindowName = QStringLiteral("Vault Item Selector");
    static QPointer<wSelectVaultItem> s_instance;
};
