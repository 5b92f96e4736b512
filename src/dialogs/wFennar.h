#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class PillButton;
class QGroupBox;
class QLineEdit;
class QPainter;

namespace platform {
class Canvas;
class ListBox;
class RoundedBox;
class SqlConnection;
} // namespace platform

// The contact picker: lists the contacts of the contact manager's database, read only on a
// connection of its own, and links the task or vault item in the main window's editor to the
// contact double-clicked, or removes the link; the item is then saved.
class wFennar : public QDialog
{
    Q_OBJECT

public:
    // The open picker, or a new one with every contact listed; the caller shows it.
    static wFennar* instance();

    platform::RoundedBox* rr1;
    QLineEdit* edtSearch;
    platform::Canvas* canSearch;
    QGroupBox* grpContacts;
    platform::ListBox* lstContacts;
    PillButton* pilRemoveLink;
    PillButton* pilCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    wFennar();
    ~wFennar() override;
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sGetContacts(const QString& filter);
    void edtSearch_SelChange();
    void lstContacts_DoubleClick();
    bool lstContacts_CellBackgroundPaint(QPainter& g, int row, int column);
    void pilRemoveLink_ButtonAction();
    void pilCancel_ButtonAction();
    // Writes the contact into the current page's contact fields and saves the item; the
    // fields keep it only when the item was stored.
    void sLinkAndSave(qint32 contactKey, const QString& label);

    std::unique_ptr<platform::SqlConnection> db;
    // A connection that keeps failing is reported once, not at every move of the caret.
    bool m_connectionFailureShown = false;
    const QString pWindowName = QStringLiteral("FennarCRM Contacts");
    static QPointer<wFennar> s_instance;
};
