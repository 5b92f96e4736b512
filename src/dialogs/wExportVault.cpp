/*
 * Copies the vault items and their categories into the database of another product. Opening the
 * window fills two lists from the organiser's data, and these lists are also the source of the
 * export, so it writes what was read when the window opened. pbSelect_Action picks the folder and
 * creates the connection in pVaultDB, on which pbExport_Action depends. fWriteAll then stores
 * categories before items, because items need the new category keys, in one transaction that is
 * kept whole or dropped whole.
 */
#include "wExportVault.h"

#include "DialogForm.h"
#include "core/mCodebaseStd.h"
#include "core/mHelpMenuBar.h"
#include "core/mProgramInfo.h"
#include "core/mWindowGeometry.h"
#include "data/mCodeBaseDBd.h"
#include "mainwindow/wMain.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

using platform::Form;
using platform::WindowFrame;

namespace {

const QColor kStripe(0xE6, 0xED, 0xF5);

// The value of a text's leading whole number; 0 when it has none.
qint64 integerValue(const QString& text)
{
    // For example, "  12abc" matches up to the 2 and gives 12, while "abc" gives 0. A number too
    // large for 64 bits gives 0 as well, because toLongLong fails on it.
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?\\d+"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured().trimmed().toLongLong() : 0;
}

// Encrypted item text goes as it is; any other body as the Base64 of its UTF-8 bytes.
QString exportedBody(const QString& body)
{
    // The twelve characters compared are the marker without its closing asterisks. Encoding such a
    // text would hide the marker from whoever reads the export.
    if (wMain::sameText(body.left(12), QStringLiteral("***ENCRYPTED")))
        return body;
    // The text "abc" becomes "YWJj". Base64 consists of ASCII characters only, so reading it as
    // Latin-1 loses nothing.
    return QString::fromLatin1(body.toUtf8().toBase64());
}

platform::ListBox* newExportList(QWidget* parent, int columns)
{
    platform::ListBox* list = DialogForm::newList(parent, columns);
    list->setHasHeading(false);
    return list;
}

} // namespace

// Becomes null by itself when the window is deleted on closing, so instance() then builds a new
// one, with freshly read lists, and never returns a dangling pointer.
QPointer<wExportVault> wExportVault::s_instance;

wExportVault* wExportVault::instance()
{
    if (!s_instance)
        s_instance = new wExportVault();
    return s_instance;
}

wExportVault::wExportVault() : QWidget(wMain::instance())
{
    setAttribute(Qt::WA_DeleteOnClose);
    WindowFrame::set(this, WindowFrame::Document,
                     WindowFrame::CloseButton | WindowFrame::ZoomButton);
    setWindowTitle(pWindowName);
    menuBar = new mHelpMenuBar(false);
    QWidget* content = DialogForm::newContent(this, menuBar, 568, 226);
    auto* form = new Form(content, QSize(568, 226));
    const auto RB = Form::LockRight | Form::LockBottom;
    const QFont system = platform::Fonts::font(QStringLiteral("System"));

    // Columns 0 to 10 hold the item's fields; column 11 stays blank until an export puts the
    // item's new key there.
    lstExport =
        form->add(QStringLiteral("lstExport"), newExportList(content, 12), {20, 14, 528, 74},
                  Form::LockLeft | Form::LockTop | Form::LockRight | Form::LockBottom, 0);
    pbExport =
        form->add(QStringLiteral("pbExport"), new QPushButton(QStringLiteral("Export"), content),
                  {468, 186, 80, 20}, RB, 2);
    pbExport->setFont(system);
    // Stays disabled until pbSelect_Action has found a database to write to.
    pbExport->setEnabled(false);
    pbSelect = form->add(QStringLiteral("pbSelect"),
                         new QPushButton(QStringLiteral("Select Kessowin DB"), content),
                         {309, 186, 147, 20}, RB, 1);
    pbSelect->setFont(system);
    // Holds the old key, the cat_updguid value and the name of each category; fWriteAll reads them
    // back by these positions.
    lstCategory =
        form->add(QStringLiteral("lstCategory"), newExportList(content, 3), {20, 100, 528, 74},
                  Form::LockLeft | Form::LockRight | Form::LockBottom, 3);
    for (QPushButton* button : {pbExport, pbSelect})
        button->setAutoDefault(false);
    form->open();
    setMinimumSize(sizeHint());
    resize(minimumSize());

    connect(pbSelect, &QPushButton::clicked, this, &wExportVault::pbSelect_Action);
    connect(pbExport, &QPushButton::clicked, this, &wExportVault::pbExport_Action);
    lstExport->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstExport_CellBackgroundPaint(g, row, column);
    };
    lstCategory->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstCategory_CellBackgroundPaint(g, row, column);
    };
    AddMenuHandlers();
    Event_Open();
}

wExportVault::~wExportVault() = default;

void wExportVault::AddMenuHandlers()
{
    menuBar->setHandler(QStringLiteral("HelpOnlineManual"),
                        [this] { return _HelpOnlineManual_Action(); });
}

// The export feeds the maker's other products: their manual, not the organiser's.
bool wExportVault::_HelpOnlineManual_Action()
{
    QDesktopServices::openUrl(QUrl(mProgramInfo::GETpFennarManualAddress()));
    return true;
}

void wExportVault::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

void wExportVault::Event_Open()
{
    sGetWindowPosition();
    // Items without the categories they are filed under would be exported under none: a
    // list that could not be read is told and leaves both empty, with no count shown.
    if (!sBuildVaultItems() || !sBuildCategoryItems()) {
        // Both lists are cleared whichever read failed. With lstExport empty, pbExport_Action
        // returns at once, so half-read data cannot be exported.
        lstExport->deleteAllRows();
        lstCategory->deleteAllRows();
        return;
    }
    sShowWindowTitle();
}

void wExportVault::Event_Close()
{
    sSetWindowPosition();
}

void wExportVault::sGetWindowPosition()
{
    // Uses the fixed pWindowName and not the window title, which sShowWindowTitle replaces with
    // the record counts.
    mWindowGeometry::sRestoreExport(this, pWindowName);
}

void wExportVault::sSetWindowPosition()
{
    mWindowGeometry::sStore(this, pWindowName);
}

bool wExportVault::lstExport_CellBackgroundPaint(QPainter& g, int row, int)
{
    return DialogForm::paintStripes(g, row, kStripe);
}

bool wExportVault::lstCategory_CellBackgroundPaint(QPainter& g, int row, int)
{
    return DialogForm::paintStripes(g, row, kStripe);
}

bool wExportVault::sBuildVaultItems()
{
    lstExport->deleteAllRows();
    auto items = mCodeBaseDBd::fFetchAllVItems4Export();
    if (mCodeBaseDBd::fDisplayFailed(items))
        return false;
    // Having no items is not a failure: the list stays empty and the result is still true.
    if (items.found()) {
        QList<platform::ListBoxRow> rows;
        rows.reserve(items->recordCount());
        for (items->moveFirst(); !items->eof(); items->moveNext()) {
            QStringList cells;
            for (int field = 1; field <= 11; ++field)
                cells << items->field(field).toString();
            // Fields 1 to 11 have become cells 0 to 10, so cell 10 is field 11, the body. It is
            // converted here, which means the list already holds the exported form.
            cells[10] = exportedBody(cells.at(10));
            // The twelfth cell, at index 11, is the place for the new key.
            cells << QString();
            rows.append(platform::ListBoxRow::fromTexts(cells, cells.first()));
        }
        lstExport->addRows(std::move(rows));
    }
    return true;
}

bool wExportVault::sBuildCategoryItems()
{
    lstCategory->deleteAllRows();
    auto categories = mCodeBaseDBd::fFetchAllCategories4Export();
    if (mCodeBaseDBd::fDisplayFailed(categories))
        return false;
    if (categories.found()) {
        for (categories->moveFirst(); !categories->eof(); categories->moveNext()) {
            const QString key = categories->field(QStringLiteral("cat_pk")).toString();
            const int row = lstCategory->addRow(
                {key, categories->field(QStringLiteral("cat_updguid")).toString(),
                 categories->field(QStringLiteral("cat_category")).toString()});
            lstCategory->setRowTag(row, key);
        }
    }
    return true;
}

void wExportVault::sShowWindowTitle()
{
    // With 120 items and 8 categories the title reads "Vault Records: 120   Category Records: 8".
    setWindowTitle(QStringLiteral("Vault Records: %1   Category Records: %2")
                       .arg(lstExport->rowCount())
                       .arg(lstCategory->rowCount()));
}

void wExportVault::pbSelect_Action()
{
    platform::FileRequest request;
    request.kind = platform::FileDialogKind::ChooseFolder;
    request.parent = this;
    request.chooser = QStringLiteral("Export Folder");
    const QString folder = platform::Messages::chooseFile(request);
    // Nothing was chosen: the earlier connection and the state of the Export button stay as they
    // were.
    if (folder.isEmpty())
        return;
    // The file name is appended directly, so the folder's URL has to end with a slash.
    pKessowinDBPath = platform::UrlPath::fromLocalFolder(folder) + QStringLiteral("Kessowin_DB");
    pVaultDB = std::make_unique<platform::SqlConnection>(
        platform::UrlPath::toLocalFile(pKessowinDBPath).value_or(QString()));
    // Never created here: the vault product makes its own database. One that another program
    // holds is a database too: the export connects again and tells what stops it.
    const bool opened = pVaultDB->connect();
    // Decided anew for each chosen folder, so a choice without a usable database disables the
    // button again.
    pbExport->setEnabled(opened || pVaultDB->heldElsewhere());
}

void wExportVault::pbExport_Action()
{
    if (lstExport->rowCount() == 0 || !pVaultDB)
        return;
    const auto keys = fWriteAll();
    if (!keys) {
        // The code is filled in before the message, so a percent marker within the message text is
        // not taken for a placeholder.
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Export Aborted with Error: Nothing Was Exported ...\rCode: %1  "
                           "Message: %2")
                .arg(pVaultDB->errorCode())
                .arg(pVaultDB->errorMessage().toUpper()),
            this);
        return;
    }
    // The keys come in row order, one for each row of lstExport, so the row number serves as the
    // index. An item in row 0 that was stored under key 57 shows 57 in column 11.
    for (int row = 0; row < lstExport->rowCount(); ++row)
        lstExport->setCell(row, 11, QString::number(keys->at(row)));
    lstExport->viewport()->update();
    mCodebaseStd::sDisplayInformationMessage(QStringLiteral("Export Complete ..."), this);
}

std::optional<QList<qint64>> wExportVault::fWriteAll()
{
    platform::SqlConnection& db = *pVaultDB;
    // The attempt made on selection may have failed because another program held the database, so
    // a second one is made here.
    if (!db.isConnected() && !db.connect())
        return std::nullopt;
    // Up to this point no transaction is open, so these two failures return directly instead of
    // going through failed.
    if (!db.beginImmediate())
        return std::nullopt;
    // The connection keeps the failed step's error for the message.
    const auto failed = [&db]() -> std::optional<QList<qint64>> {
        // Undoes the categories along with the items, so a failure halfway leaves no rows of this
        // export behind.
        db.rollback();
        return std::nullopt;
    };

    // Every category is written anew; its old key stays in cat_sortorder.
    QHash<qint64, qint64> newCategoryKeys;
    for (int row = 0; row < lstCategory->rowCount(); ++row) {
        const qint64 oldKey = integerValue(lstCategory->cell(row, 0));
        if (!db.execute(QStringLiteral("INSERT INTO bas_cat_main (cat_updguid, cat_category, "
                                       "cat_sortorder) VALUES (?, ?, ?)"),
                        {lstCategory->cell(row, 1), lstCategory->cell(row, 2), oldKey}))
            return failed();
        // The new key must be read before the next insert replaces it. If the category with old
        // key 5 is stored as 12, the map holds 5 to 12, and an item filed under 5 is written below
        // with vau_cat_pk 12.
        newCategoryKeys.insert(oldKey, db.lastInsertRowId());
    }

    // An item whose category was not among those written goes in without a category.
    QList<qint64> itemKeys;
    for (int row = 0; row < lstExport->rowCount(); ++row) {
        const auto cell = [this, row](int column) { return lstExport->cell(row, column); };
        // The values must follow the order of the named columns. Cell 0 is not written. The two
        // key cells and the sticky cell go in as numbers, so an empty one becomes 0, and a
        // category key missing from the map becomes 0 too.
        if (!db.execute(QStringLiteral("INSERT INTO bas_vau_main (vau_updguid, vau_cat_pk, "
                                       "vau_crm_pk, vau_dateinserted, vau_dateupdated, vau_sticky, "
                                       "vau_user, vau_title, vau_metadata, vau_data) VALUES "
                                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {cell(1), newCategoryKeys.value(integerValue(cell(2)), 0),
                         integerValue(cell(3)), cell(4), cell(5), integerValue(cell(6)), cell(7),
                         cell(8), cell(9), cell(10)}))
            return failed();
        // Appended in row order, which pbExport_Action relies on when it shows the keys.
        itemKeys.append(db.lastInsertRowId());
    }
    // Keys are returned only after the commit succeeded, so the list never shows a key whose row
    // was rolled back.
    if (!db.commit())
        return failed();
    return itemKeys;
}
