// The Tasks page of the main window: the navigation list with its counts, the task list and
// the task editor.

#include "wMain.h"

#include "core/Pictures.h"
#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "data/mCodeBaseDBd.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

const QString kInbox = QStringLiteral("Inbox");
const QStringList kUrgencyEntries{QStringLiteral("Every Day"), QStringLiteral("Today"),
                                  QStringLiteral("Next"), QStringLiteral("Whenever")};
const QStringList kTypeEntries{QStringLiteral("Calls"), QStringLiteral("Goals"),
                               QStringLiteral("Notes"), QStringLiteral("Plans"),
                               QStringLiteral("Pockets")};
// "COLLECT" heads no row, but a heading of that name is still read as a group header.
const QStringList kGroupHeaders{QStringLiteral("URGENCY"), QStringLiteral("COLLECT"),
                                QStringLiteral("TYPES"), QStringLiteral("HEADINGS")};
// The group header rows always come at these places, ahead of the headings.
const QList<int> kGroupHeaderRows{2, 8, 15};

bool isOneOf(const QString& text, const QStringList& names)
{
    return names.contains(text, Qt::CaseInsensitive);
}

// The urgency pop-up offers "Ongoing" besides the navigation list's urgencies.
const QStringList kUrgencyRows{QString(),
                               QStringLiteral("Every Day"),
                               QStringLiteral("Ongoing"),
                               QStringLiteral("Today"),
                               QStringLiteral("Next"),
                               QStringLiteral("Whenever")};

// Each row's tag is its text; the blank first row clears the classification.
void fillClassification(platform::PopupMenu* popup, const QStringList& rows)
{
    popup->deleteAllRows();
    for (const QString& text : rows)
        popup->addRow(text, text);
}

// Copies the chosen row's tag into the hidden field; no row chosen leaves it alone.
void copyChosenTag(const platform::PopupMenu* popup, QLineEdit* field)
{
    if (popup->listIndex() >= 0)
        field->setText(popup->rowTag(popup->listIndex()).toString());
}

QImage pictureOf(const QImage* picture)
{
    return picture ? *picture : QImage();
}

} // namespace

bool wMain::sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Every entry whose tag reads as the text becomes the selection in turn, so the last one
// stays; without one the selection stays as it was.
bool wMain::sSelectRowTagged(platform::PopupMenu* popup, const QString& text)
{
    bool found = false;
    for (int row = 0; row < popup->listCount(); ++row) {
        if (sameText(popup->rowTag(row).toString(), text)) {
            popup->setListIndex(row);
            found = true;
        }
    }
    return found;
}

// A pop-up never shows a row other than the value the editor will store.
void wMain::sShowTagged(platform::PopupMenu* popup, const QString& value)
{
    if (!sSelectRowTagged(popup, value))
        popup->setListIndex(-1);
}

bool wMain::fKeyListed(const mCodeBaseDBd::Rows& rows, const QString& key)
{
    if (!rows.found())
        return false;
    platform::RecordSet records = *rows;
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        if (records.field(1).toString() == key)
            return true;
    }
    return false;
}

bool wMain::isCalendarTag(const QVariant& tag)
{
    return sameText(tag.toString().left(4), QStringLiteral("iCal"));
}

// Everything is read before the page changes: a read that failed leaves the page as it was,
// marked for the rebuild the next activation makes. A statement the database rejected (told
// by the data layer) would fail at every activation again: the page is built without what it
// would have read, and not marked.
bool wMain::sRefreshWindow(bool quiet)
{
    const auto failed = [quiet](const mCodeBaseDBd::Rows& rows) {
        return !rows.rejected() && (quiet ? rows.failed() : mCodeBaseDBd::fDisplayFailed(rows));
    };
    // Each read of a large task table is felt: the ongoing list and the counts share one.
    const TaskOverview overview = fOngoingTasksAndCounts();
    const bool tasksFailed = failed(overview.urgencyTasks);
    mCodeBaseDBd::Rows headings;
    if (!tasksFailed)
        headings = mCodeBaseDBd::fFetchAllHeadings();
    if (tasksFailed || failed(headings)) {
        App()->SETpDirtyWindow(true);
        return false;
    }
    {
        const QSignalBlocker noSelectionHandling(lst1st);
        lst1st->deleteAllRows();
    }
    const QStringList fixedRows{kInbox,
                                QString(),
                                QStringLiteral("URGENCY"),
                                kUrgencyEntries.at(0),
                                kUrgencyEntries.at(1),
                                kUrgencyEntries.at(2),
                                kUrgencyEntries.at(3),
                                QString(),
                                QStringLiteral("TYPES"),
                                kTypeEntries.at(0),
                                kTypeEntries.at(1),
                                kTypeEntries.at(2),
                                kTypeEntries.at(3),
                                kTypeEntries.at(4),
                                QString(),
                                QStringLiteral("HEADINGS")};
    QList<platform::ListBoxRow> rows;
    for (const QString& text : fixedRows) {
        platform::ListBoxCell entry{text};
        entry.bold = kGroupHeaderRows.contains(int(rows.size()));
        rows.append({QVariant(), {entry}});
    }
    if (headings.found()) {
        for (headings->moveFirst(); !headings->eof(); headings->moveNext())
            rows.append(fNamedRow(headings->field(2).toString()));
    }
    lst1st->addRows(std::move(rows));
    // Whoever asked for the rebuild, the entries come back with their counts.
    sWriteTaskCounts(overview.counts);
    sFillOngoingList(overview.urgencyTasks);
    App()->SETpDirtyWindow(false);
    return true;
}

bool wMain::lst1st_CellBackgroundPaint(QPainter& g, int row, int)
{
    return sPaintListRow(g, row, kGroupHeaderRows.contains(row));
}

// Rows alternate in two colours when the setting asks for it; header rows take their own
// fill. The list still draws its selection over it.
bool wMain::sPaintListRow(QPainter& g, int row, bool headerRow) const
{
    if (mGeneralSettings::isOn(mGeneralSettings::GETp2ColourGrid()))
        g.fillRect(g.window(), row % 2 == 0 ? App()->pAltRowColour : QColor(Qt::white));
    if (headerRow)
        g.fillRect(g.window(), pListLineBoldColour);
    return false;
}

void wMain::lst1st_Change()
{
    const int row = lst1st->listIndex();
    sHeadingSelected(row < 0 ? QString() : fEntryName(lst1st, row));
}

void wMain::sCountTasksList()
{
    // One grouped query counts every entry.
    sWriteTaskCounts(mCodeBaseDBd::fCountItemsByP2All());
}

void wMain::sWriteTaskCounts(const P2Counts& counts)
{
    // Counts that could not be read leave those shown; none is shown as 0.
    if (counts.failed)
        return;
    sWriteCounts(lst1st, kGroupHeaders,
                 [&counts](const QString& entry) { return fCountTasks(counts, entry); });
}

// Column 1 of every entry row gets its count in brackets; empty and header rows get none.
void wMain::sWriteCounts(platform::ListBox* list, const QStringList& headers,
                         const std::function<qint32(const QString&)>& count)
{
    for (int row = 0; row < list->rowCount(); ++row) {
        const QString entry = fEntryName(list, row);
        if (entry.isEmpty() || isOneOf(entry, headers))
            list->setCell(row, 1, QString());
        else
            list->setCell(row, 1, QStringLiteral("[%1]").arg(count(entry)));
    }
}

// A heading's or category's row shows the name as typed and keeps the stored name, by which
// it is counted and looked up, as its tag.
platform::ListBoxRow wMain::fNamedRow(const QString& storedName)
{
    return platform::ListBoxRow::fromTexts({mCodebaseStd::fSQLFriendlyDecode(storedName)},
                                           storedName);
}

// The entry a row of the navigation or category list stands for: the stored name of a
// heading or category, the text of any other row.
QString wMain::fEntryName(const platform::ListBox* list, int row)
{
    const QVariant storedName = list->rowTag(row);
    return storedName.isValid() ? storedName.toString() : list->cell(row, 0);
}

qint32 wMain::fCountTasks(const P2Counts& counts, const QString& entry)
{
    if (sameText(entry, kInbox) || isOneOf(entry, kUrgencyEntries))
        return counts.value(QStringLiteral("URGENCY"), entry);
    if (isOneOf(entry, kTypeEntries))
        return counts.value(QStringLiteral("TYPE"), entry);
    return counts.value(QStringLiteral("HEADING"), entry);
}

bool wMain::sHeadingSelected(const QString& entry, bool clearEditor)
{
    const bool inbox = sameText(entry, kInbox);
    const bool urgency = isOneOf(entry, kUrgencyEntries);
    const bool type = isOneOf(entry, kTypeEntries);
    const bool allTasks = isOneOf(entry, kGroupHeaders);
    const bool heading = !inbox && !urgency && !type && !allTasks;

    // Everything is read before the page changes: a read that failed leaves the list, the
    // editor and the entry picked before as they were.
    mCodeBaseDBd::Rows tasks;
    QString headingKey;
    std::optional<qint32> headingPK;
    if (inbox || urgency) {
        tasks = mCodeBaseDBd::fFetchItemsByUrgency(entry, Columns::List);
    } else if (type) {
        tasks = mCodeBaseDBd::fFetchItemsByType(entry, Columns::List);
    } else if (allTasks) {
        tasks = mCodeBaseDBd::fFetchAllItems(Columns::List);
    } else {
        const mCodeBaseDBd::Rows headings = mCodeBaseDBd::fFetchHeadingByHeading(entry);
        if (mCodeBaseDBd::fDisplayFailed(headings))
            return sSelectShownEntry();
        // Of several headings with this name the last one found decides.
        platform::RecordSet records = *headings;
        for (records.moveFirst(); !records.eof(); records.moveNext()) {
            headingKey = records.field(1).toString();
            headingPK = records.field(1).toInt();
        }
        tasks = mCodeBaseDBd::fFetchItemsByHeading(headingKey, Columns::List);
    }
    if (mCodeBaseDBd::fDisplayFailed(tasks))
        return sSelectShownEntry();

    if (clearEditor) {
        sClearScreen();
        sSetupDisplayDefaults();
        // A task typed next is filed under the entry it was typed into.
        if (inbox || urgency)
            edtUrgency->setText(entry);
        else if (type)
            edtType->setText(entry);
        else if (heading)
            edtHeadingPK->setText(headingKey);
    }
    pHeadingString = entry;
    if (headingPK)
        pHdrPK = *headingPK;
    pItemsSortColumn = inbox || urgency ? 1 : type ? 2 : allTasks ? 3 : 4;

    sFillItemList(lstItems, 1, tasks, QStringLiteral("tdo_title"), QStringLiteral("tdo_pk"), true);
    tasks = {};
    lstItems->setHeading(0, QStringLiteral(" "));
    lstItems->setHeading(1, QStringLiteral("%1 [%2]")
                                .arg(allTasks ? QStringLiteral("All Tasks") : QStringLiteral("Tasks"))
                                .arg(lstItems->rowCount()));

    if (sameText(entry, QStringLiteral("Today")))
        sTomorrowFromIcal(sTodayFromIcal());
    else if (sameText(entry, QStringLiteral("Next")))
        sNextFromIcal();

    sRebuildPopups();
    return true;
}

// The navigation list goes back to the entry whose tasks the page still shows.
bool wMain::sSelectShownEntry()
{
    const QSignalBlocker noSelectionHandling(lst1st);
    for (int row = 0; row < lst1st->rowCount(); ++row) {
        if (!pHeadingString.isEmpty() && sameText(fEntryName(lst1st, row), pHeadingString)) {
            lst1st->setListIndex(row);
            return false;
        }
    }
    lst1st->clearSelection();
    return false;
}

// Task rows get their completion box when first painted, whoever filled the list.
bool wMain::lstItems_CellBackgroundPaint(QPainter&, int row, int)
{
    if (row < 0 || row >= lstItems->rowCount())
        return false;
    const bool calendarRow = isCalendarTag(lstItems->rowTag(row));
    if (calendarRow && lstItems->isCellCheckBox(row, 0))
        lstItems->setCellPlain(row, 0);
    else if (!calendarRow && !lstItems->isCellCheckBox(row, 0))
        lstItems->setCellCheckBox(row, 0);
    return false;
}

// One row per record: the decoded title in its column, the key as the row's tag; with the
// highlights, the record's own flags (named like the key: tdo_bold, ...) style the title and
// tick column 0, as the highlights pass would. Emptying the list raises no selection handler.
void wMain::sFillItemList(platform::ListBox* list, int titleColumn, const mCodeBaseDBd::Rows& rows,
                          const QString& titleField, const QString& keyField, bool withHighlights,
                          const std::function<void(platform::ListBoxRow&)>& look)
{
    {
        const QSignalBlocker noSelectionHandling(list);
        list->deleteAllRows();
    }
    if (!rows.found())
        return;
    platform::RecordSet records = *rows;
    // Fields by position, found once: the names are the same in every row.
    const int titlePosition = records.position(titleField);
    const int keyPosition = records.position(keyField);
    const QString prefix = keyField.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    const auto flagPosition = [&](const char* name) {
        return withHighlights ? records.position(prefix + QLatin1String(name)) : 0;
    };
    const int bold = flagPosition("bold");
    const int italic = flagPosition("italic");
    const int underline = flagPosition("underline");
    const int complete = flagPosition("complete");
    const auto applyFlag = [&records](int position, bool& style) {
        if (position)
            style = fStoredFlag(records.field(position)).value_or(style);
    };
    QList<platform::ListBoxRow> filled;
    filled.reserve(records.recordCount());
    const int columns = list->columnCount();
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        platform::ListBoxRow& row = filled.emplace_back(records.field(keyPosition).toString());
        row.cells.resize(columns);
        platform::ListBoxCell& title = row.cells[titleColumn];
        title.text = mCodebaseStd::fSQLFriendlyDecode(records.field(titlePosition).toString());
        applyFlag(bold, title.bold);
        applyFlag(italic, title.italic);
        applyFlag(underline, title.underline);
        applyFlag(complete, row.cells[0].checked);
        if (look)
            look(row);
    }
    list->addRows(std::move(filled));
}

void wMain::lstItems_CellAction(int row, int)
{
    // A calendar row selected: the tick is not stored, so it goes back; left on screen, a
    // later save of that task would store it unasked.
    if (pIcalEntry) {
        sUndoTick(lstItems, row);
        return;
    }
    {
        const QSignalBlocker noSelectionHandling(lstItems);
        if (pItemRowNum >= 0 && pItemRowNum < lstItems->rowCount())
            lstItems->setRowSelected(pItemRowNum, false);
        lstItems->setListIndex(row);
    }
    // A tick is stored only with its own task loaded, and only when every read succeeded;
    // one not stored goes back.
    if (!sTaskRowSelected(lstItems, QStringLiteral("Items"), lstOngoing) ||
        edtPK->text() != lstItems->rowTag(row).toString() || !fSaveTask())
        sUndoTick(lstItems, row);
}

// A tick that was not stored goes back: the list shows the mark stored, and a later save
// stores no mark the user saw fail.
void wMain::sUndoTick(platform::ListBox* list, int row)
{
    list->setCellCheck(row, 0, !list->cellCheck(row, 0));
}

// A calendar row is shown read only, in the reset look; nothing is stored.
void wMain::sShowCalendarRow(int row)
{
    pIcalEntry = true;
    sApplyDisplayValues(QStringLiteral("Verdana"), QStringLiteral("10"), QStringLiteral("&h333333"),
                        QStringLiteral("&hFFFFFF"));
    edtPK->setText(lstItems->cell(row, 0));
    edtTitle->setText(lstItems->cell(row, 1));
    edtItem->setPlainText(lstItems->rowTag(row).toString());
    sttInfo->setText(QStringLiteral("iCal Calendar Entry"));
}

bool wMain::sItemSelected(const QString& key)
{
    // A load that fails part-way stops there, quietly; the caller carries on.
    try {
        auto task = mCodeBaseDBd::fFetchItemByPK(key);
        // A task that could not be read leaves the editor with what it held.
        if (mCodeBaseDBd::fDisplayFailed(task))
            return false;
        bool allRead = true;
        if (task.found()) {
            for (task->moveFirst(); !task->eof(); task->moveNext()) {
                const auto text = [&](int position) { return task->field(position).toString(); };
                edtPK->setText(text(1));
                pUpdGUID = text(2);
                edtEncrypted->setText(text(3));
                edtActive->setText(text(4));
                edtUser->setText(text(5));
                edtDateInserted->setText(text(6));
                edtDateUpdated->setText(text(7));
                edtMetaData->setText(text(8));
                edtItem->setPlainText(mCodebaseStd::fSQLFriendlyDecode(text(9)));
                edtPriority->setText(text(10));
                edtHeadingPK->setText(text(11));
                edtType->setText(text(12));
                edtUrgency->setText(text(13));
                edtTitle->setText(mCodebaseStd::fSQLFriendlyDecode(text(14)));
                pContactPK = task->field(15).toInt();

                const QString contact = text(16);
                if (contact.size() < 2 || contact == QLatin1String("Associated Contact [None]"))
                    sttTodoContact->setText(pContactNameDefault);
                else
                    sttTodoContact->setText(contact);

                edt_VauPK->setText(text(28));
                chk_tdosticky->setChecked(task->field(17).toInt() == 1);
                chk_Bold->setChecked(task->field(18).toInt() == 1);
                chk_Italic->setChecked(task->field(19).toInt() == 1);
                chk_Underline->setChecked(task->field(20).toInt() == 1);
            }
            allRead = sShowVaultName();
            sttInfo->setText(QStringLiteral("IN: ") + edtDateInserted->text() +
                             QStringLiteral(" - UP: ") + edtDateUpdated->text());
            sApplyStyleText(taskStyle(), edtMetaData->text());
        }
        sRebuildPopups();
        sShowLockState();
        return allRead && sListAttachments();
    } catch (...) {
        return false;
    }
}

// The title of the vault item the task links to; only the key is stored with the task, so
// a title that could not be read leaves the default, with its warning.
bool wMain::sShowVaultName()
{
    stt_VauName->setText(pVauNameDefault);
    if (edt_VauPK->text().isEmpty())
        return true;
    auto vaultItem = mCodeBaseDBd::fFetchVItemNameByPK(edt_VauPK->text());
    if (mCodeBaseDBd::fDisplayFailed(vaultItem))
        return false;
    for (vaultItem->moveFirst(); !vaultItem->eof(); vaultItem->moveNext())
        stt_VauName->setText(mCodebaseStd::fSQLFriendlyDecode(vaultItem->field(2).toString()));
    return true;
}

void wMain::sShowLockState()
{
    sShowLockState(edtItem, canLock);
}

// Encrypted text is locked against editing; the window's lock icon shows the page's state.
void wMain::sShowLockState(QTextEdit* text, platform::Canvas* lock)
{
    const bool encrypted =
        sameText(text->toPlainText().left(15), QStringLiteral("***ENCRYPTED***"));
    text->setEnabled(!encrypted);
    lock->setBackdrop(pictureOf(encrypted ? Pictures::lock() : Pictures::unlock()));
    canLockMaster->setBackdrop(lock->backdrop());
}

bool wMain::sListAttachments()
{
    return sFillAttachmentList(lstAttach, edtPK->text().toInt(), 1);
}

void wMain::sNewTask()
{
    sClearScreen();
    sSetupDisplayDefaults();
    edtTitle->setFocus();
}

void wMain::sClearScreen()
{
    for (QLineEdit* field : {edtPK, edtTitle, edtDateInserted, edtDateUpdated, edtEncrypted,
                             edtActive, edtUser, edtMetaData})
        field->clear();
    pUpdGUID.clear();
    edtItem->clear();
    edtPriority->setText(QStringLiteral("20"));

    stt_VauName->setText(pVauNameDefault);
    sttTodoContact->setText(pContactNameDefault);
    edt_VauPK->clear();
    pContactPK = 0;
    sttInfo->clear();
    pIcalEntry = false;

    if (!chkKeepHeaders->isChecked()) {
        edtType->clear();
        edtUrgency->clear();
        edtHeadingPK->clear();
        chk_tdosticky->setChecked(false);
        for (platform::PopupMenu* popup : {popupHEADING, popupTYPE, popupURGENCY})
            popup->setListIndex(-1);
    }
    for (QCheckBox* highlight : {chk_Bold, chk_Italic, chk_Underline})
        highlight->setChecked(false);
    sSelectRowTagged(popupPRIORITY, edtPriority->text());
    {
        const QSignalBlocker noSelectionHandling(lstItems);
        lstItems->clearSelection();
    }
    edtItem->setEnabled(true);
}

void wMain::sRebuildPopups()
{
    sShowHeadingKey();

    // A value no row offers (the Inbox's urgency) is shown greyed with no row selected.
    const QString type = edtType->text();
    popupTYPE->setPlaceholderText(type);
    if (type.size() >= 2)
        sShowTagged(popupTYPE, type);
    else
        popupTYPE->setListIndex(0);

    const QString urgency = edtUrgency->text();
    popupURGENCY->setPlaceholderText(urgency);
    if (urgency.size() >= 2 && urgency != QLatin1String("0"))
        sShowTagged(popupURGENCY, urgency);
    else
        popupURGENCY->setListIndex(0);

    const QString priority = edtPriority->text();
    if (!priority.isEmpty()) {
        sSelectRowTagged(popupPRIORITY, priority);
    } else {
        // The hidden pop-up's change sets the vault editor's font; loading a task must not.
        const QSignalBlocker noFontChange(popupPRIORITY);
        popupPRIORITY->setListIndex(0);
    }
}

void wMain::popupURGENCY_Open()
{
    fillClassification(popupURGENCY, kUrgencyRows);
}

void wMain::popupURGENCY_Change()
{
    copyChosenTag(popupURGENCY, edtUrgency);
}

void wMain::popupTYPE_Open()
{
    fillClassification(popupTYPE, QStringList{QString()} + kTypeEntries);
}

void wMain::popupTYPE_Change()
{
    copyChosenTag(popupTYPE, edtType);
}

// The form opens the pop-up on its first heading; rows that could not be read choose none.
// The form opens with the window, whose connection the start-up tells.
void wMain::popupHEADING_Open()
{
    if (sBuildHeadings(true))
        popupHEADING->setListIndex(0);
}

void wMain::popupHEADING_Change()
{
    copyChosenTag(popupHEADING, edtHeadingPK);
}

bool wMain::sBuildHeadings(bool quiet)
{
    // Headings that could not be read leave the rows shown.
    auto headings = mCodeBaseDBd::fFetchAllHeadings();
    if (quiet ? headings.failed() : mCodeBaseDBd::fDisplayFailed(headings))
        return false;
    // A rebuild chooses nothing: it shows the heading key the editor holds.
    const QSignalBlocker noChoice(popupHEADING);
    popupHEADING->deleteAllRows();
    for (headings->moveFirst(); !headings->eof(); headings->moveNext())
        popupHEADING->addRow(mCodebaseStd::fSQLFriendlyDecode(headings->field(2).toString()),
                             headings->field(1).toString());
    sShowHeadingKey();
    return true;
}

// A task without a heading, or under one removed since, shows none rather than another.
void wMain::sShowHeadingKey()
{
    const QString headingKey = edtHeadingPK->text();
    if (headingKey.isEmpty() || headingKey.toInt() == 0)
        popupHEADING->setListIndex(-1);
    else
        sShowTagged(popupHEADING, headingKey);
}

void wMain::popupPRIORITY_Open()
{
    // Appending rows chooses none of them.
    const QSignalBlocker noChoice(popupPRIORITY);
    const int selected = popupPRIORITY->listIndex();
    for (const QString& family : QFontDatabase::families())
        popupPRIORITY->addRow(family);
    popupPRIORITY->setListIndex(selected);
}

void wMain::popupPRIORITY_Change()
{
    QFont font = edtVItem->font();
    font.setFamily(popupPRIORITY->text());
    edtVItem->setFont(font);
}
