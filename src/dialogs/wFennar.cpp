/*
 * Fills a list from the contact database, narrows it as the search field changes, and hands the
 * chosen contact to the main window's editor. Opening the picker and changing the search both go
 * through sGetContacts, which makes a new connection on each call. A row carries its contact key
 * as a tag; a double-click turns that tag and the row's first two cells into a key and a label,
 * while the remove button supplies key 0 instead. Both paths end in sLinkAndSave, which saves
 * through the main window and then closes the picker, unless the save is refused.
 */
#include "wFennar.h"

#include "DialogForm.h"
#include "controls/PillButton.h"
#include "core/Pictures.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mWindowGeometry.h"
#include "mItemGuard.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/RoundedBox.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/TypingLimit.h"
#include "platform/UrlPath.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <utility>

using platform::Form;
using platform::WindowFrame;

namespace {

// sGetContacts reads these columns by position, from 1 for con_first_name to 6 for con_pk, so a
// change of order here must be followed there. The trailing space keeps the table name apart from
// the WHERE or ORDER BY appended to it.
const QString kColumns = QStringLiteral(
    "SELECT con_first_name, con_last_name, con_company_name, con_email, con_type, con_pk "
    "FROM bas_con_main ");

struct Contact
{
    QString name;
    QString company;
    QString email;
    QString type;
    QString key;
};

// With no first name the last name stands alone, so the Name column does not start with a space
// and sort by it.
QString nameOf(const QString& first, const QString& last)
{
    return first.isEmpty() ? last : first + QLatin1Char(' ') + last;
}

// The name and the company joined by " - ", without the dash when either is missing.
QString labelOf(const QString& name, const QString& company)
{
    // The separator is three characters long. A missing name with the company "Acme" gives " -
    // Acme", which loses its first three; "Ann Lee" without a company gives "Ann Lee - ", which
    // loses its last three. With both missing, the first cut already leaves nothing.
    QString label = name + QStringLiteral(" - ") + company;
    if (label.startsWith(QLatin1String(" -")))
        label.remove(0, 3);
    if (label.endsWith(QLatin1String("- ")))
        label.chop(3);
    return label;
}

// The editor's contact fields take the contact for the save and keep it only when the item
// was stored; otherwise they show and hold the contact stored, which the next save keeps.
void linkAndSave(qint32& key, platform::Label* shown, qint32 contactKey, const QString& label,
                 const std::function<bool()>& save)
{
    // save() is passed no contact, so the key and label must be in the editor before it runs. With
    // 7 held and 12 chosen, a save that returns false puts 7 and its label back; one that returns
    // true leaves 12.
    const qint32 formerKey = std::exchange(key, contactKey);
    const QString formerLabel = shown->text();
    shown->setText(label);
    if (save())
        return;
    key = formerKey;
    shown->setText(formerLabel);
}

} // namespace

QPointer<wFennar> wFennar::s_instance;

// The QPointer turns null by itself once the window has been deleted after closing, so a later
// call builds a new picker instead of returning a dangling pointer.
wFennar* wFennar::instance()
{
    if (!s_instance)
        s_instance = new wFennar();
    return s_instance;
}

wFennar::wFennar() : QDialog(wMain::instance())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("FennarCRM Database"));
    WindowFrame::set(this, WindowFrame::Sheet, WindowFrame::CloseButton | WindowFrame::ZoomButton);
    QWidget* content = DialogForm::newContent(this, nullptr, 660, 289);
    auto* form = new Form(content, QSize(660, 289));
    const auto LB = Form::LockLeft | Form::LockBottom;
    const auto RB = Form::LockRight | Form::LockBottom;
    const auto all = Form::LockLeft | Form::LockTop | Form::LockRight | Form::LockBottom;
    const QFont small = platform::Fonts::font(QStringLiteral("SmallSystem"));

    // Rectangles are measured in the 660 by 289 content, even for a control nested in another:
    // edtSearch spans 251 to 267 from the top, inside the 246 to 272 of rr1, its parent.
    rr1 =
        form->add(QStringLiteral("rr1"), new platform::RoundedBox(content), {20, 246, 350, 26}, LB);
    rr1->setFillColour(Qt::white);
    rr1->setBorder(QColor(0xCC, 0xCC, 0xCC), 1);
    rr1->setCornerSize(16, 16);
    edtSearch =
        form->add(QStringLiteral("edtSearch"), new QLineEdit(rr1), {59, 251, 285, 16}, LB, 0);
    edtSearch->setFrame(false);
    edtSearch->setFont(small);
    platform::TypingLimit::set(edtSearch, 20);
    edtSearch->setToolTip(QStringLiteral("Search"));
    canSearch =
        form->add(QStringLiteral("canSearch"), new platform::Canvas(rr1), {27, 251, 27, 23}, LB);
    if (const QImage* picture = Pictures::search())
        canSearch->setBackdrop(*picture);
    grpContacts = form->add(QStringLiteral("grpContacts"),
                            new QGroupBox(QStringLiteral("FennarCRM Database"), content),
                            {20, 14, 620, 223}, all);
    grpContacts->setFont(small);
    lstContacts = form->add(QStringLiteral("lstContacts"),
                            DialogForm::newList(grpContacts, 4, QStringLiteral("140,200,180")),
                            {27, 40, 606, 186}, all);
    lstContacts->setToolTip(QStringLiteral("Contacts"));
    lstContacts->setColumnsResizable(true);
    lstContacts->setDragReorderRows(true);
    pilRemoveLink = form->add(QStringLiteral("pilRemoveLink"),
                              DialogForm::newPill(content, QStringLiteral("Remove Link"),
                                                  QStringLiteral("Remove the Current Link")),
                              {533, 246, 100, 18}, RB);
    pilCancel = form->add(
        QStringLiteral("pilCancel"),
        DialogForm::newPill(content, QStringLiteral("Cancel"), QStringLiteral("Cancel and Close")),
        {421, 246, 100, 18}, RB);
    form->open();
    // The opening size is also the minimum. Event_Open restores the stored geometry afterwards, so
    // this resize must come before it.
    setMinimumSize(sizeHint());
    resize(minimumSize());

    // Typing moves the caret, so these signals run the search while the user types; moving the
    // caret or selecting text runs it again with the same text.
    connect(edtSearch, &QLineEdit::cursorPositionChanged, this, &wFennar::edtSearch_SelChange);
    connect(edtSearch, &QLineEdit::selectionChanged, this, &wFennar::edtSearch_SelChange);
    connect(lstContacts, &platform::ListBox::DoubleClick, this, &wFennar::lstContacts_DoubleClick);
    lstContacts->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstContacts_CellBackgroundPaint(g, row, column);
    };
    connect(pilRemoveLink, &PillButton::ButtonAction, this, &wFennar::pilRemoveLink_ButtonAction);
    connect(pilCancel, &PillButton::ButtonAction, this, &wFennar::pilCancel_ButtonAction);
    Event_Open();
}

// Defined here, where SqlConnection is a complete type: the header only forward-declares it, and
// the unique_ptr needs the full type to delete its object.
wFennar::~wFennar() = default;

void wFennar::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

// The key does not reach QDialog's own handler, which would reject the dialog on Escape and click
// the default button on Enter.
void wFennar::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void wFennar::Event_Open()
{
    sGetWindowPosition();
    sGetContacts(QString());
}

void wFennar::Event_Close()
{
    // sGetWindowPosition restores under the same pWindowName, so both must keep using one name.
    mWindowGeometry::sStore(this, pWindowName);
}

void wFennar::sGetWindowPosition()
{
    mWindowGeometry::sRestoreSheet(this, pWindowName);
}

// The list is emptied first, so a failed connection or query leaves no rows and the title
// "Contacts: 0". A filter of "an" is bound once as "%an%" and matched against first name, last
// name and company; an empty filter lists every contact.
void wFennar::sGetContacts(const QString& filter)
{
    lstContacts->deleteAllRows();
    const QStringList headings{QStringLiteral("Name"), QStringLiteral("Company"),
                               QStringLiteral("Email Address"), QStringLiteral("Type")};
    for (int column = 0; column < headings.size(); ++column)
        lstContacts->setHeading(column, headings.at(column));

    const auto local = platform::UrlPath::toLocalFile(mGeneralSettings::GETpFennarseDB());
    db = std::make_unique<platform::SqlConnection>(local.value_or(QString()));
    QList<Contact> contacts;
    if (!db->connectReadOnly()) {
        if (!m_connectionFailureShown)
            mCodebaseStd::sDisplayWarningMessage(
                QStringLiteral("Warning:  Could Not Connect to Database (10) ...\rCode: %1  "
                               "Message: %2")
                    .arg(db->errorCode())
                    .arg(db->errorMessage().toUpper()));
        m_connectionFailureShown = true;
    } else {
        // A success clears the flag, so a failure that follows it is shown again.
        m_connectionFailureShown = false;
        // The filter is a bound LIKE pattern: its own % and _ keep their meaning.
        const auto rows =
            filter.isEmpty()
                ? db->select(kColumns + QStringLiteral("ORDER BY con_last_name"))
                : db->select(kColumns + QStringLiteral("WHERE con_first_name LIKE ?1 OR "
                                                       "con_last_name LIKE ?1 OR con_company_name "
                                                       "LIKE ?1 ORDER BY con_last_name"),
                             {QLatin1Char('%') + filter + QLatin1Char('%')});
        if (!rows) {
            mCodebaseStd::sDisplayWarningMessage(
                QStringLiteral("Invalid SQL ...\rwFennar.sGetContacts"));
        } else {
            platform::RecordSet set = *rows;
            for (set.moveFirst(); !set.eof(); set.moveNext()) {
                contacts.append({nameOf(set.field(1).toString(), set.field(2).toString()),
                                 set.field(3).toString(), set.field(4).toString(),
                                 set.field(5).toString(), set.field(6).toString()});
            }
        }
    }
    // Listed by the Name column, whatever order the rows came in.
    std::stable_sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) {
        // Equal names compare as false both ways, and the stable sort then leaves them in the
        // query's order.
        return a.name.localeAwareCompare(b.name) < 0;
    });
    QList<platform::ListBoxRow> rows;
    rows.reserve(contacts.size());
    for (const Contact& contact : contacts)
        rows.append(platform::ListBoxRow::fromTexts(
            {contact.name, contact.company, contact.email, contact.type}, contact.key));
    lstContacts->addRows(std::move(rows));
    // Counted after addRows, so the title gives the rows now listed, which a filter may have
    // reduced.
    grpContacts->setTitle(QStringLiteral("Contacts: %1").arg(lstContacts->rowCount()));
}

void wFennar::edtSearch_SelChange()
{
    sGetContacts(edtSearch->text());
}

bool wFennar::lstContacts_CellBackgroundPaint(QPainter& g, int row, int)
{
    return DialogForm::paintStripes(g, row, QColor(0xE6, 0xED, 0xF5));
}

void wFennar::lstContacts_DoubleClick()
{
    // Without a valid row there is no tag or cell to read, so nothing is linked and the picker
    // stays open.
    const int row = lstContacts->listIndex();
    if (row < 0 || row >= lstContacts->rowCount())
        return;
    sLinkAndSave(lstContacts->rowTag(row).toInt(),
                 labelOf(lstContacts->cell(row, 0), lstContacts->cell(row, 1)));
}

void wFennar::pilRemoveLink_ButtonAction()
{
    wMain* w = wMain::instance();
    // Key 0 stands for no contact. Page 0, the task page, shows the main window's default name for
    // it; the other pages are given "None".
    sLinkAndSave(0, w->tp1->value() == 0 ? w->pContactNameDefault : QStringLiteral("None"));
}

void wFennar::pilCancel_ButtonAction()
{
    close();
}

void wFennar::sLinkAndSave(qint32 contactKey, const QString& label)
{
    wMain* w = wMain::instance();
    // The editor then keeps the decrypted text and the old link; the picker stays open.
    if (mItemGuard::fRefuseDecryptedSave(w))
        return;
    switch (w->tp1->value()) {
    case 0:
        linkAndSave(w->pContactPK, w->sttTodoContact, contactKey, label,
                    [w] { return w->fSaveTask(); });
        break;
    case 1:
        linkAndSave(w->pVContactPK, w->sttVaultContact, contactKey, label,
                    [w] { return w->fSaveVaultItem(); });
        break;
    case 2:
        w->sWrite_2My();
        break;
    }
    // Reached after a failed save too: linkAndSave has by then put the former contact back into
    // the editor.
    close();
}
