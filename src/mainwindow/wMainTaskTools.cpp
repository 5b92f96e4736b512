// The Tasks page's tools: the calendar's events among the tasks, deleting tasks and headings,
// the order the user drags the tasks into, the editor's display defaults and style controls,
// and the editor's link buttons.

#include "ItemDialogs.h"
#include "wMain.h"

#include "controls/ActionBar.h"
#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mStoredLook.h"
#include "data/mCodeBaseDBd.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/TabPanel.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextEdit>

#include <utility>

namespace {

const QStringList kFontSizes{"8",  "9",  "10", "12", "14", "18", "20", "22", "24",
                             "30", "34", "36", "40", "44", "46", "48", "50"};

// While a pop-up shows a stand-in for the stored value (a Mac font not installed, a size not
// offered), the stored value is kept on it, so a style the user left alone is saved as it was.
const char* const kStoredValue = "storedValue";

void keepStoredValue(platform::PopupMenu* popup, const QString& stored)
{
    popup->setProperty(kStoredValue, popup->text() == stored ? QVariant() : QVariant(stored));
}

QString styleValue(const platform::PopupMenu* popup)
{
    const QVariant stored = popup->property(kStoredValue);
    return stored.isValid() ? stored.toString() : popup->text();
}

// The entry whose text reads as the text, in any case; none when there is no such entry. What
// the pop-up shows only: the editor keeps its font.
void showRowNamed(platform::PopupMenu* popup, const QString& text)
{
    const QSignalBlocker shownOnly(popup);
    popup->setListIndex(text.isEmpty() ? -1 : popup->findText(text, Qt::MatchFixedString));
}

bool storeResetValues()
{
    return mCodeBaseCsh::SQL_s_Cache_UpdateDisplayDefaults(
        QStringLiteral("Verdana"), QStringLiteral("10"), QStringLiteral("&h333333"),
        QStringLiteral("&hFFFFFF"));
}

void setPaletteColour(QWidget* control, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

// A swatch shows the editor's colour in a one-pixel black frame.
void paintSwatch(QPainter& g, const QWidget* swatch, const QColor& colour)
{
    const int w = swatch->width();
    const int h = swatch->height();
    g.setPen(Qt::black);
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, w - 2, h - 2);
    g.fillRect(1, 1, w - 3, h - 3, colour);
}

// The task order writer of one sort column.
std::function<qint32(const QList<qint32>&)> taskOrder(qint32 sortColumn)
{
    return [sortColumn](const QList<qint32>& keys) {
        return mCodeBaseDBd::fUpdateItemSorts(keys, sortColumn);
    };
}

// Puts the rows back in the order of the tags, when the list still holds those rows.
void restoreRowOrder(platform::ListBox* list, const QList<QVariant>& tags)
{
    if (tags.size() != list->rowCount())
        return;
    // Last row first, so each tag's rows are taken from the top.
    QHash<QString, QList<int>> rowsOfTag;
    for (int row = list->rowCount() - 1; row >= 0; --row)
        rowsOfTag[list->rowTag(row).toString()].append(row);
    QList<int> positions;
    positions.reserve(tags.size());
    for (const QVariant& tag : tags) {
        QList<int>& rows = rowsOfTag[tag.toString()];
        if (rows.isEmpty())
            return;
        positions << rows.takeLast();
    }
    list->arrangeRows(positions);
}

} // namespace

wMain::RowOrder wMain::fRowOrder(const platform::ListBox* list)
{
    RowOrder order{list, {}};
    order.tags.reserve(list->rowCount());
    for (int row = 0; row < list->rowCount(); ++row)
        order.tags << list->rowTag(row);
    return order;
}

// The rows' keys in their order on screen, stored in one write. When it fails (its warning
// has been shown) the list goes back to its order before the drag, which is the order still
// stored, so what the user sees is what the next reading of the list gives.
void wMain::sStoreRowOrder(platform::ListBox* list, const RowOrder& beforeDrag,
                           const std::function<qint32(const QList<qint32>&)>& write)
{
    QList<qint32> keys;
    keys.reserve(list->rowCount());
    for (int row = 0; row < list->rowCount(); ++row)
        keys << list->rowTag(row).toString().toInt();
    if (write(keys) == -1 && beforeDrag.list == list)
        restoreRowOrder(list, beforeDrag.tags);
}

void wMain::bindTaskToolEvents()
{
    connect(abItems, &ActionBar::AddButtonPressed, this, &wMain::abItems_AddButtonPressed);
    connect(abItems, &ActionBar::RemoveButtonPressed, this, &wMain::abItems_RemoveButtonPressed);
    connect(adMain, &ActionBar::AddButtonPressed, this, &wMain::adMain_AddButtonPressed);
    connect(adMain, &ActionBar::RemoveButtonPressed, this, &wMain::adMain_RemoveButtonPressed);
    lstItems->onDragReorderRows = [this](int newPosition, int parentRow) {
        return lstItems_DragReorderRows(newPosition, parentRow);
    };
    lstOngoing->onDragReorderRows = [this](int newPosition, int parentRow) {
        return lstOngoing_DragReorderRows(newPosition, parentRow);
    };
    connect(lstItems, &platform::ListBox::MouseExit, this, &wMain::lstItems_MouseExit);
    connect(lstOngoing, &platform::ListBox::MouseExit, this, &wMain::lstOngoing_MouseExit);
    bindStyleControls(taskStyle());
    bindStyleControls(vaultStyle());
    // A box set by code (an item loaded, the editor cleared) restyles no row.
    for (QCheckBox* box : {chk_Bold, chk_Underline, chk_Italic})
        connect(box, &QCheckBox::clicked, this,
                [this, box] { sHighlightSelectedRow(taskStyle(), box); });
    for (QCheckBox* box : {chk_BoldV, chk_UnderlineV, chk_ItalicV})
        connect(box, &QCheckBox::clicked, this,
                [this, box] { sHighlightSelectedRow(vaultStyle(), box); });
    connect(pilExpandTask, &PillButton::ButtonAction, this, &wMain::pilExpandTask_ButtonAction);
    connect(pilVAV, &PillButton::ButtonAction, this, &wMain::pilVAV_ButtonAction);
}

bool wMain::sTodayFromIcal()
{
    return sListCalendarEvents(0, 1, QStringLiteral("•"),
                               QStringLiteral("] Entries Shown for Today"), false);
}

void wMain::sTomorrowFromIcal(bool todayListed)
{
    sListCalendarEvents(1, 1, QStringLiteral("~"), QStringLiteral("] Entries Shown for Tomorrow"),
                        !todayListed);
}

void wMain::sNextFromIcal()
{
    sListCalendarEvents(0, 31, QStringLiteral("~"),
                        QStringLiteral("] Entries Shown for the Next Month"), false);
}

// Appends a header row and one row per event of the days from today + firstDay on; true when
// it listed any.
bool wMain::sListCalendarEvents(int firstDay, int days, const QString& bullet,
                                const QString& closing, bool todayPlaceholder)
{
    cO = m_newCalendarStore ? m_newCalendarStore() : std::make_unique<platform::CalendarStore>();
    const QDate today = (m_now ? m_now() : QDateTime::currentDateTime()).date();
    const QDateTime start(today.addDays(firstDay), QTime(0, 0));
    const QDateTime end(start.date().addDays(days), QTime(0, 0));
    const QList<platform::CalendarStore::Event> events = cO->events(start, end, cO->calendars());
    if (events.isEmpty())
        return false;

    if (todayPlaceholder) {
        const int placeholder = lstItems->addRow({QString(), QString()});
        lstItems->setRowTag(placeholder, QStringLiteral("iCal [0] Entries Shown for Today"));
    }
    const int header = lstItems->addRow({QString(), QString()});
    lstItems->setRowTag(header, QStringLiteral("iCal"));
    const QLocale locale;
    for (const platform::CalendarStore::Event& event : events) {
        const QString text =
            event.title + QStringLiteral("  [") +
            locale.toString(event.start.time(), QLocale::ShortFormat) + QStringLiteral("] - [") +
            locale.toString(event.end.time(), QLocale::ShortFormat) + QStringLiteral("]");
        const int row = lstItems->addRow({bullet, text});
        lstItems->setRowTag(row,
                            QStringList{QStringLiteral("iCal"),
                                        locale.toString(event.start.date(), QLocale::ShortFormat) +
                                            QStringLiteral(" :  ") + text,
                                        QStringLiteral("Location: ") + event.location,
                                        QStringLiteral("Notes: ") + event.notes}
                                .join(QLatin1Char('\r')));
    }
    lstItems->setRowTag(header, QStringLiteral("iCal [%1").arg(events.size()) + closing);
    return true;
}

void wMain::abItems_AddButtonPressed()
{
    sNewTask();
}

void wMain::abItems_RemoveButtonPressed()
{
    if (pIcalEntry) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("You Cannot Delete iCal Entries in Voskel ..."));
        return;
    }
    if (pItemSelected.isEmpty())
        return;
    // The guards read the editor, so they speak for the selected task only while it is there.
    if (!fEditorHoldsSelectedTask())
        return;
    if (lstAttach->rowCount() > 0) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Cannot Delete:  Attachments Exist ..."));
        return;
    }
    if (chk_tdosticky->isChecked())
        return;
    sDeleteItem(pItemSelected);
}

bool wMain::fEditorHoldsSelectedTask() const
{
    const bool inItems = pItemListName.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0;
    const platform::ListBox* list = inItems ? lstItems : lstOngoing;
    const int row = list->listIndex();
    return row >= 0 && list->rowTag(row).toString() == pItemSelected &&
           edtPK->text() == pItemSelected;
}

// Deletes the selected task, which the editor holds, and takes its row off the list.
void wMain::sDeleteItem(const QString& itemTag)
{
    sttInfo->setText(QStringLiteral("Deleting Item ..."));
    // The delete reports success also for a key that names no task: only a task still there
    // counts as deleted.
    const mCodeBaseDBd::Rows task = mCodeBaseDBd::fFetchItemByPK(itemTag);
    if (mCodeBaseDBd::fFetchFailed(task, 14) || !task.found() ||
        !mCodeBaseDBd::fDeleteItem(itemTag.toInt())) {
        sttInfo->setText(QStringLiteral("An Error Occurred Deleting the Item ..."));
        return;
    }
    const bool inItems = pItemListName.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0;
    platform::ListBox* list = inItems ? lstItems : lstOngoing;
    {
        const QSignalBlocker noSelectionHandling(list);
        if (list->listIndex() >= 0)
            list->removeRow(list->listIndex());
    }
    sttInfo->setText(QStringLiteral("Record Deleted ..."));
    list->setHeading(0, inItems ? QStringLiteral("^") : QStringLiteral(" "));
    list->setHeading(1,
                     (inItems ? QStringLiteral("Tasks [%1]") : QStringLiteral("Ongoing Items [%1]"))
                         .arg(list->rowCount()));
    sClearScreen();
    sCountTasksList();
}

void wMain::adMain_AddButtonPressed()
{
    sClearScreen();
    if (ItemDialogs* dialogs = ItemDialogs::registered())
        dialogs->showNewHeading();
}

void wMain::adMain_RemoveButtonPressed()
{
    // With no database set the delete runs and ends with its own status line.
    if (!mGeneralSettings::GETpLastDB().isEmpty() && !fHeadingIsSelectedEntry(pHdrPK))
        return;
    // A read that failed has been told and ends the action there.
    if (!sDeleteHeading(pHdrPK) || !sBuildHeadings())
        return;
    sCountTasksList();
}

// The heading that the last heading pick found is the one the navigation list still selects.
bool wMain::fHeadingIsSelectedEntry(qint32 hdrPK) const
{
    return fIsSelectedEntry(lst1st, &mCodeBaseDBd::fFetchHeadingByHeading, hdrPK,
                            QStringLiteral("An Error Occurred Deleting the Heading ..."));
}

// Whether the list's selected row names the record with the key (its first field); not when
// the names could not be read, which is told as the delete left undone: the warning, and
// `notDone` on the status line.
bool wMain::fIsSelectedEntry(const platform::ListBox* list,
                             mCodeBaseDBd::Rows (*fetchByName)(const QString&), qint32 key,
                             const QString& notDone) const
{
    const int row = list->listIndex();
    if (row < 0)
        return false;
    auto records = fetchByName(fEntryName(list, row));
    // Only removals ask; a look-up that could not read names no record and is told.
    if (mCodeBaseDBd::fFetchFailed(records, 14)) {
        sttInfo->setText(notDone);
        return false;
    }
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        if (records->field(1).toInt() == key)
            return true;
    }
    return false;
}

// False when a read failed, which has been told.
bool wMain::sDeleteHeading(qint32 hdrPK)
{
    sttInfo->setText(QStringLiteral("Checking ..."));
    const auto failedDelete = [this] {
        sttInfo->setText(QStringLiteral("An Error Occurred Deleting the Heading ..."));
        return false;
    };
    const auto tasks = mCodeBaseDBd::fFetchItemsByHeading(QString::number(hdrPK));
    if (mCodeBaseDBd::fFetchFailed(tasks, 14))
        return failedDelete();
    sFillItemList(lstItems, 1, tasks, QStringLiteral("tdo_title"), QStringLiteral("tdo_pk"));
    pItemsSortColumn = 4;
    const auto refuse = [] {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Cannot Delete Headings while Associated Items Exist ..."));
        return true;
    };
    if (tasks.found())
        return refuse();
    // The list shows active tasks only; the count tells whether any other is filed there.
    const std::optional<qint32> filed = mCodeBaseDBd::fCountItemsByHeadingPK(hdrPK);
    if (!filed)
        return failedDelete();
    if (*filed > 0)
        return refuse();
    sttInfo->setText(QStringLiteral("Deleting Heading ..."));
    if (!mCodeBaseDBd::fDeleteHeading(hdrPK)) {
        sttInfo->setText(QStringLiteral("An Error Occurred Deleting the Heading ..."));
        return true;
    }
    // Nothing typed next may be filed under the heading just removed.
    if (edtHeadingPK->text() == QString::number(hdrPK))
        edtHeadingPK->clear();
    sttInfo->setText(QStringLiteral("Heading Deleted ..."));
    if (!sRefreshWindow())
        return false;
    sClearScreen();
    return true;
}

// The list moves the dropped row itself; its order is stored when the pointer leaves it.
// The order before the first drop is kept, to go back to when the new one cannot be stored.
bool wMain::lstItems_DragReorderRows(int, int)
{
    if (!pItemReordered)
        m_itemsBeforeDrag = fRowOrder(lstItems);
    pItemReordered = true;
    return false;
}

bool wMain::lstOngoing_DragReorderRows(int, int)
{
    if (!pItemReordered)
        m_itemsBeforeDrag = fRowOrder(lstOngoing);
    pItemReordered = true;
    return false;
}

void wMain::lstItems_MouseExit()
{
    if (pItemReordered)
        sWriteRowReorder();
}

void wMain::lstOngoing_MouseExit()
{
    if (pItemReordered)
        sWriteOngoingRowReorder();
}

void wMain::sWriteRowReorder()
{
    pItemReordered = false;
    if (pItemsSortColumn != 0)
        sStoreRowOrder(lstItems, std::exchange(m_itemsBeforeDrag, {}), taskOrder(pItemsSortColumn));
}

// The ongoing list is read by the urgency's sort column.
void wMain::sWriteOngoingRowReorder()
{
    pItemReordered = false;
    sStoreRowOrder(lstOngoing, std::exchange(m_itemsBeforeDrag, {}), taskOrder(1));
}

wMain::StyleControls wMain::taskStyle() const
{
    return {edtItem, edtTitle, ColourF, ColourB, popupFONTNAME, popupFONTSIZE, lstItems, 1};
}

wMain::StyleControls wMain::vaultStyle() const
{
    return {edtVItem, edtVTitle, ColourFV, ColourBV, popupFONTNAMEV, popupFONTSIZEV, lstVItems, 0};
}

void wMain::bindStyleControls(const StyleControls& page)
{
    connect(page.fontPopup, &platform::PopupMenu::Open, this,
            [this, page] { sFillFontPopup(page.fontPopup); });
    connect(page.fontPopup, &platform::PopupMenu::Change, this,
            [this, page] { sChooseFont(page); });
    connect(page.sizePopup, &platform::PopupMenu::Open, this,
            [this, page] { sFillSizePopup(page.sizePopup); });
    connect(page.sizePopup, &platform::PopupMenu::Change, this,
            [this, page] { sChooseSize(page); });
    for (auto [swatch, role] :
         {std::pair{page.textSwatch, QPalette::Text}, std::pair{page.backSwatch, QPalette::Base}}) {
        connect(swatch, &platform::Canvas::Paint, this, [page, swatch, role](QPainter& g) {
            paintSwatch(g, swatch, page.editor->palette().color(role));
        });
        swatch->onMouseDown = [this, page, role](int, int) {
            sChooseColour(page, role);
            return false;
        };
    }
}

// One set of display values: the editor's font, size and colours, the title's colours and
// the style controls that show them.
void wMain::sApplyDisplayValues(const StyleControls& page, const QString& fontName,
                                const QString& size, const QString& textColour,
                                const QString& backColour)
{
    page.editor->setFont(mStoredLook::fFont(fontName, size));
    const QColor text = mStoredLook::fTextColour(textColour);
    const QColor back = mStoredLook::fBackColour(backColour);
    for (QWidget* control :
         {static_cast<QWidget*>(page.editor), static_cast<QWidget*>(page.title)}) {
        setPaletteColour(control, QPalette::Text, text);
        setPaletteColour(control, QPalette::Base, back);
    }
    page.textSwatch->update();
    page.backSwatch->update();
    // The pop-ups show what the editor draws with: a font that is not installed (a Mac font)
    // or cannot be read shows as the font that stands in for it, a size that cannot be read
    // as the size used instead; a size not offered shows none.
    const QFont drawn = page.editor->font();
    const bool listed =
        !fontName.isEmpty() && page.fontPopup->findText(fontName, Qt::MatchFixedString) >= 0;
    showRowNamed(page.fontPopup, listed ? fontName : QFontInfo(drawn).family());
    showRowNamed(page.sizePopup, QString::number(drawn.pixelSize()));
    keepStoredValue(page.fontPopup, fontName);
    keepStoredValue(page.sizePopup, size);
}

// A stored style: font name, size, text colour and background colour joined by ",". Without
// one the display defaults apply.
void wMain::sApplyStyleText(const StyleControls& page, const QString& metadata)
{
    if (metadata.isEmpty()) {
        sApplyStoredDisplayDefaults(page);
        return;
    }
    const QStringList style = metadata.split(QLatin1Char(','));
    sApplyDisplayValues(page, style.value(0), style.value(1), style.value(2), style.value(3));
}

void wMain::sApplyDisplayValues(const QString& fontName, const QString& size,
                                const QString& textColour, const QString& backColour)
{
    sApplyDisplayValues(taskStyle(), fontName, size, textColour, backColour);
}

// Without a stored row the look of a new cache applies.
void wMain::sApplyStoredDisplayDefaults(const StyleControls& page)
{
    auto stored = mCodeBaseCsh::SQL_f_Cache_FetchMetaDataRecord();
    if (!stored) {
        sApplyDisplayValues(page, mStoredLook::kFontName, mStoredLook::kFontSize,
                            mStoredLook::kTextColour, mStoredLook::kBackColour);
        return;
    }
    for (stored->moveFirst(); !stored->eof(); stored->moveNext())
        sApplyDisplayValues(page, stored->field(2).toString(), stored->field(3).toString(),
                            stored->field(4).toString(), stored->field(5).toString());
}

// The swatches show the editor's colours, so the editor's colours are what they hold.
bool wMain::fStoreDisplayDefaults(const StyleControls& page)
{
    const QPalette editor = page.editor->palette();
    return mCodeBaseCsh::SQL_s_Cache_UpdateDisplayDefaults(
        styleValue(page.fontPopup), styleValue(page.sizePopup),
        mCodebaseStd::fColorToString(editor.color(QPalette::Text)),
        mCodebaseStd::fColorToString(editor.color(QPalette::Base)));
}

// The swatches show the editor's colours, so those are the colours the style holds.
QString wMain::fStyleString(const StyleControls& page) const
{
    const QPalette colours = page.editor->palette();
    return QStringList{styleValue(page.fontPopup), styleValue(page.sizePopup),
                       mCodebaseStd::fColorToString(colours.color(QPalette::Text)),
                       mCodebaseStd::fColorToString(colours.color(QPalette::Base))}
        .join(QLatin1Char(','));
}

void wMain::sSetupDisplayDefaults()
{
    sApplyStoredDisplayDefaults(taskStyle());
}

void wMain::sSetupVDisplayDefaults()
{
    sApplyStoredDisplayDefaults(vaultStyle());
}

void wMain::sResetDisplayDefaults(bool showMessage)
{
    if (storeResetValues() && showMessage)
        sttInfo->setText(QStringLiteral("Display Settings Reset ..."));
    sSetupDisplayDefaults();
}

void wMain::sResetVDisplayDefaults()
{
    if (storeResetValues())
        sttInfo->setText(QStringLiteral("Display Settings Reset ..."));
    sSetupVDisplayDefaults();
}

void wMain::sUpdateDisplayDefaults()
{
    if (fStoreDisplayDefaults(taskStyle()))
        sttInfo->setText(QStringLiteral("Default Display Settings Updated ..."));
}

void wMain::sUpdateVDisplayDefaults()
{
    if (fStoreDisplayDefaults(vaultStyle()))
        sttInfo->setText(QStringLiteral("Default Display Settings Updated ..."));
}

void wMain::sFillFontPopup(platform::PopupMenu* popup)
{
    // Filling the list chooses no font for the editor.
    const QSignalBlocker noChoice(popup);
    for (const QString& family : QFontDatabase::families())
        popup->addRow(family);
}

void wMain::sFillSizePopup(platform::PopupMenu* popup)
{
    const QSignalBlocker noChoice(popup);
    for (const QString& size : kFontSizes)
        popup->addRow(size);
}

void wMain::sChooseFont(const StyleControls& page)
{
    page.fontPopup->setProperty(kStoredValue, QVariant());
    // A pop-up left with no entry chosen reads as a stored font that cannot be read.
    QFont font = page.editor->font();
    font.setFamily(mStoredLook::fFont(page.fontPopup->text(), mStoredLook::kFontSize).family());
    page.editor->setFont(font);
}

void wMain::sChooseSize(const StyleControls& page)
{
    page.sizePopup->setProperty(kStoredValue, QVariant());
    QFont font = page.editor->font();
    font.setPixelSize(mStoredLook::fFont(QString(), page.sizePopup->text()).pixelSize());
    page.editor->setFont(font);
}

// The picker always opens on white.
void wMain::sChooseColour(const StyleControls& page, QPalette::ColorRole role)
{
    const auto chosen = platform::Messages::chooseColour(
        {QColor(Qt::white),
         role == QPalette::Text ? QStringLiteral("Select a Text Colour ...")
                                : QStringLiteral("Select a Background Colour ..."),
         this});
    if (!chosen)
        return;
    setPaletteColour(page.editor, role, *chosen);
    setPaletteColour(page.title, role, *chosen);
    (role == QPalette::Text ? page.textSwatch : page.backSwatch)->update();
}

// The boxes restyle the selected row at once; the item keeps the flags only when saved.
void wMain::sHighlightSelectedRow(const StyleControls& page, QCheckBox* box)
{
    const int row = page.list->listIndex();
    if (row < 0)
        return;
    const bool on = box->isChecked();
    if (box == chk_Bold || box == chk_BoldV)
        page.list->setCellBold(row, page.titleColumn, on);
    else if (box == chk_Underline || box == chk_UnderlineV)
        page.list->setCellUnderline(row, page.titleColumn, on);
    else
        page.list->setCellItalic(row, page.titleColumn, on);
}

void wMain::pilExpandTask_ButtonAction()
{
    if (ItemDialogs* dialogs = ItemDialogs::registered())
        dialogs->showExpandTask();
}

void wMain::pilVAV_ButtonAction()
{
    if (edt_VauPK->text().toInt() == 0) {
        mCodebaseStd::sDisplayPlainMessage(
            QStringLiteral("This Task is Not Attached to a Vault Item ..."));
        return;
    }
    // An item that could not be read leaves the page and the vault editor as they were.
    auto item = mCodeBaseDBd::fFetchVItemByPK(edt_VauPK->text());
    if (mCodeBaseDBd::fDisplayFailed(item))
        return;
    tp1->setValue(1);
    lstVDummy->deleteAllRows();
    if (!item.found())
        return;
    tp1->setValue(1);
    lstVDummy->deleteAllRows();
    for (item->moveFirst(); !item->eof(); item->moveNext()) {
        const int row =
            lstVDummy->addRow({mCodebaseStd::fSQLFriendlyDecode(item->field(10).toString())});
        lstVDummy->setRowTag(row, item->field(1).toString());
        lstVDummy->setListIndex(row);
    }
}
