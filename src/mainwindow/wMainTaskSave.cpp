// Saving the task in the editor, with the Save button's two-click confirmation, and the
// ongoing list beside the task list.

#include "wMain.h"

#include "controls/AutoButton.h"
#include "controls/PillButton.h"
#include "core/mCodebaseStd.h"
#include "core/mMenu.h"
#include "crypto/mEncryptionINT.h"
#include "data/mCodeBaseDBd.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTextEdit>

#include <functional>

namespace {

const QString kSave = QStringLiteral("Save");
const QString kConfirm = QStringLiteral("Confirm ?");
const QString kOngoing = QStringLiteral("Ongoing");

// The number a field's text starts with; 0 when it starts with none.
qint32 numericValue(const QString& text)
{
    qsizetype end = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return text.left(end).toInt();
}

// Only a whole positive number names a stored task.
bool isTaskKey(const QString& text)
{
    bool isNumber = false;
    return text.toInt(&isNumber) > 0 && isNumber;
}

qint32 flagOf(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

QString storedForm(const QString& text)
{
    return QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(text));
}

// A stored flag of 1 sets the style, 0 clears it; any other value leaves it alone.
void applyFlag(const QVariant& flag, const std::function<void(bool)>& set)
{
    if (const std::optional<bool> on = wMain::fStoredFlag(flag))
        set(*on);
}

// Styles each row's title cell from its task's stored flags and sets its completion mark in
// column 0; a row whose task cannot be read keeps its look.
void showHighlights(platform::ListBox* list)
{
    const QMultiHash<qint32, int> rows = wMain::fRowsByKey(list);
    auto flags = mCodeBaseDBd::fFetchItemListDataByPKs(rows.uniqueKeys());
    if (mCodeBaseDBd::fFetchFailed(flags, 3))
        return;
    for (flags->moveFirst(); !flags->eof(); flags->moveNext()) {
        for (int row : rows.values(flags->field(5).toInt())) {
            wMain::sApplyRowStyle(list, row, 1, *flags);
            applyFlag(flags->field(4), [&](bool on) { list->setCellCheck(row, 0, on); });
        }
    }
}

} // namespace

std::optional<bool> wMain::fStoredFlag(const QVariant& flag)
{
    const qint64 value = flag.toLongLong();
    if (value == 0 || value == 1)
        return value == 1;
    return std::nullopt;
}

// Each row under the key its tag reads as (0 for a tag that is no number).
QMultiHash<qint32, int> wMain::fRowsByKey(const platform::ListBox* list)
{
    QMultiHash<qint32, int> rows;
    rows.reserve(list->rowCount());
    for (int row = 0; row < list->rowCount(); ++row)
        rows.insert(list->rowTag(row).toString().toInt(), row);
    return rows;
}

// The first row whose tag reads as the key, or -1.
int wMain::fRowTagged(const platform::ListBox* list, const QString& key)
{
    for (int row = 0; row < list->rowCount(); ++row) {
        if (sameText(list->rowTag(row).toString(), key))
            return row;
    }
    return -1;
}

// The bold, italic and underline flags, the first three fields of the record, style the
// row's title cell.
void wMain::sApplyRowStyle(platform::ListBox* list, int row, int column,
                           const platform::RecordSet& flags)
{
    applyFlag(flags.field(1), [&](bool on) { list->setCellBold(row, column, on); });
    applyFlag(flags.field(2), [&](bool on) { list->setCellItalic(row, column, on); });
    applyFlag(flags.field(3), [&](bool on) { list->setCellUnderline(row, column, on); });
}

void wMain::bindTaskSaveEvents()
{
    connect(pilTaskSave, &PillButton::ButtonAction, this, &wMain::pilTaskSave_ButtonAction);
    connect(timWrite, &platform::Timer::Action, this, &wMain::timWrite_Action);
    connect(edtTitle, &QLineEdit::textChanged, this, &wMain::edtTitle_TextChange);
    connect(abC2C1, &AutoButton::Action, this, &wMain::abC2C1_Action);
    connect(lstOngoing, &platform::ListBox::Change, this, &wMain::lstOngoing_Change);
    connect(lstOngoing, &platform::ListBox::CellAction, this, &wMain::lstOngoing_CellAction);
    for (QWidget* field : std::initializer_list<QWidget*>{edtTitle, edtItem}) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& position) { sShowEditMenu(field, position); });
    }
}

void wMain::pilTaskSave_ButtonAction()
{
    sWrite_1();
}

void wMain::sWrite_1()
{
    sConfirmSave(pilTaskSave, timWrite, &wMain::sWrite_2);
}

// The first click asks for a second one within the timer's period; only that one saves.
void wMain::sConfirmSave(PillButton* button, platform::Timer* timer, void (wMain::*save)())
{
    if (sameText(button->caption(), kSave)) {
        button->setCaption(kConfirm);
        sttInfo->setText(QStringLiteral("Awaiting Save Confirmation ..."));
        timer->setPeriod(5000);
        timer->setMode(platform::Timer::ModeSingle);
    } else if (sameText(button->caption(), kConfirm)) {
        button->setCaption(kSave);
        timer->setMode(platform::Timer::ModeOff);
        (this->*save)();
    }
    // A new caption is not drawn by itself.
    button->Refresh();
}

void wMain::timWrite_Action()
{
    sCancelSave(pilTaskSave, timWrite);
}

void wMain::sCancelSave(PillButton* button, platform::Timer* timer)
{
    button->setCaption(kSave);
    sttInfo->setText(QStringLiteral("Save Cancelled ..."));
    timer->setMode(platform::Timer::ModeOff);
    button->Refresh();
}

void wMain::sGetWriteStatus()
{
    pWrite = fWriteMode(edtPK);
}

// 0 inserts the editor's item, which has no key yet; 1 updates the stored one.
qint32 wMain::fWriteMode(const QLineEdit* keyField)
{
    if (keyField->text().isEmpty()) {
        sttInfo->setText(QStringLiteral("Inserting ..."));
        return 0;
    }
    sttInfo->setText(QStringLiteral("Updating ..."));
    return 1;
}

// A calendar row puts its bullet, never a task key, into the key field; that stays so even
// when a later pick that loaded nothing has cleared the calendar flag.
bool wMain::fEditorHoldsCalendarRow() const
{
    return pIcalEntry || (!edtPK->text().isEmpty() && !isTaskKey(edtPK->text()));
}

void wMain::sWrite_2()
{
    fSaveTask();
}

bool wMain::fSaveTask()
{
    // Whichever way the save came, a wait for the Save button's second click is over, so
    // it can no longer say the save was cancelled.
    pilTaskSave->setCaption(kSave);
    timWrite->setMode(platform::Timer::ModeOff);
    pilTaskSave->Refresh();
    if (fEditorHoldsCalendarRow()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("You Cannot Change iCal Entries in Voskel ..."));
        return false;
    }
    if (edtTitle->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Populate the Title Field ..."));
        return false;
    }
    sGetWriteStatus();

    // The editor keeps what the user typed; only the values written are encoded.
    const QString title = storedForm(edtTitle->text());
    // A title in use, or a look-up that could not read, stops the save; the editor keeps
    // everything.
    if (pWrite == 0) {
        const mCodeBaseDBd::Rows sameTitle = mCodeBaseDBd::fFetchItemByTitle(title);
        if (!fTitleFree(sameTitle, QStringLiteral("An Item With this Title Already Exists ..."))) {
            if (sameTitle.failed())
                sttInfo->setText(QStringLiteral("Record Insert Aborted with Error ..."));
            return false;
        }
    }
    QString information = storedForm(mEncryptionINT::fStoredForm(edtItem->toPlainText()));
    if (sameText(information, QStringLiteral("Detail...")))
        information.clear();

    const TaskRecord task = fEditorTask(information, title);
    const bool written = pWrite == 0 ? fInsertTask(task) : fUpdateTask(task);
    // After a failure the editor is left as it is, so nothing typed is lost.
    if (written)
        sReselectSavedTask();
    return written;
}

// What the editor shows, as the insert and the update both store it.
TaskRecord wMain::fEditorTask(const QString& information, const QString& title) const
{
    TaskRecord task;
    task.encrypted = 0;
    task.active = 1;
    task.user = QStringLiteral("Single");
    task.metadata = fStyleString();
    task.information = information;
    task.priority = numericValue(edtPriority->text());
    task.headingKey = edtHeadingPK->text();
    task.type = edtType->text();
    task.urgency = edtUrgency->text();
    task.title = title;
    task.contactKey = pContactPK;
    task.contactName = sttTodoContact->text();
    task.sticky = flagOf(chk_tdosticky);
    task.bold = flagOf(chk_Bold);
    task.italic = flagOf(chk_Italic);
    task.underline = flagOf(chk_Underline);
    task.vaultKey = numericValue(edt_VauPK->text());
    return task;
}

bool wMain::fInsertTask(TaskRecord task)
{
    task.updGuid = QStringLiteral("Virgin");
    task.dateInserted = mCodebaseStd::fGetLongDateDisplay();
    task.dateUpdated = QStringLiteral("N/A");
    task.complete = 0;
    const qint32 key = mCodeBaseDBd::fInsertItem(task);
    // With no database set the insert gives 0: no row was written either.
    if (key <= 0) {
        edtPK->clear();
        sttInfo->setText(QStringLiteral("Record Insert Aborted with Error ..."));
        return false;
    }
    edtPK->setText(QString::number(key));
    // The token stored with it: a later save is an update under that token.
    pUpdGUID = task.updGuid;
    sttInfo->setText(QStringLiteral("Record [%1] Inserted Successfully ...").arg(key));
    return true;
}

bool wMain::fUpdateTask(TaskRecord task)
{
    const QString keyText = edtPK->text();
    const qint32 key = keyText.toInt();
    task.key = key;
    task.updGuid = pUpdGUID;
    task.dateUpdated = mCodebaseStd::fGetLongDateDisplay();
    const std::optional<qint32> complete = fCompletionMark(keyText);
    // A mark that could not be read is not stored as not finished: nothing is.
    if (!complete) {
        sttInfo->setText(QStringLiteral("Record [%1] Update Aborted with Error ...").arg(key));
        return false;
    }
    task.complete = *complete;
    const qint32 result = mCodeBaseDBd::fUpdateItem(task);
    if (fReportUpdate(result, key, QStringLiteral("Record [%1] Updated Successfully ...").arg(key)))
        return true;
    if (result != -1 && result != -2) {
        // Deleted elsewhere: the next save stores the editor as a new task.
        edtPK->clear();
        pUpdGUID.clear();
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Your Update Was Not Accepted ... This Record No Longer Exists ...\r"
                           "Save Again to Store it as a New Task ..."));
    }
    return false;
}

// The mark of the task's own row in the list it was picked from; a task shown in no row
// keeps the mark it has stored. No mark when the stored one could not be read.
std::optional<qint32> wMain::fCompletionMark(const QString& key) const
{
    const platform::ListBox* list = sameText(pItemListName, kOngoing) ? lstOngoing : lstItems;
    int row = pItemRowNum;
    if (row < 0 || row >= list->rowCount() || !sameText(list->rowTag(row).toString(), key))
        row = fRowTagged(list, key);
    if (row >= 0)
        return list->cellCheck(row, 0) ? 1 : 0;
    auto flags = mCodeBaseDBd::fFetchItemListDataByPK(key.toInt());
    if (mCodeBaseDBd::fFetchFailed(flags, 3))
        return std::nullopt;
    // A task no longer there is not updated: its mark is not stored.
    if (flags.none())
        return 0;
    flags->moveFirst();
    return flags->field(4).toInt();
}

QString wMain::fStyleString() const
{
    return fStyleString(taskStyle());
}

// Reloads the lists and picks the saved task again, as a click on its row would: the editor
// and the status line then show the task as stored. A read that failed stops the reload and
// leaves the editor with the saved task.
void wMain::sReselectSavedTask()
{
    // What was stored is locked or not as it is, whether or not the reload below can read.
    sShowLockState();
    const QString key = edtPK->text();
    if (!sHeadingSelected(pHeadingString, false))
        return;
    // The ongoing list and the counts share one read of the tasks.
    const TaskOverview overview = fOngoingTasksAndCounts();
    if (mCodeBaseDBd::fFetchFailed(overview.urgencyTasks, 3))
        return;
    sFillOngoingList(overview.urgencyTasks);
    sWriteTaskCounts(overview.counts);
    // The ongoing list's row is the one picked when both lists hold the task.
    int row = fRowTagged(lstOngoing, key);
    if (row >= 0) {
        sPickTaskRow(lstOngoing, row, kOngoing, lstItems);
    } else if (row = fRowTagged(lstItems, key); row >= 0) {
        sPickTaskRow(lstItems, row, QStringLiteral("Items"), lstOngoing);
    } else {
        // A task that neither list on screen holds (no entry picked, or filed under a
        // heading not shown) is loaded all the same, so what was just saved stays in view.
        sItemSelected(key);
    }
}

void wMain::sPickTaskRow(platform::ListBox* list, int row, const QString& listName,
                         platform::ListBox* otherList)
{
    {
        const QSignalBlocker noSelectionHandling(list);
        list->setListIndex(row);
    }
    sTaskRowSelected(list, listName, otherList);
}

void wMain::edtTitle_TextChange()
{
    pilTaskSave->setEnabled(!edtTitle->text().isEmpty());
}

void wMain::abC2C1_Action()
{
    sCopyToClipboard(edtTitle, edtItem);
}

// The title, two carriage returns and the text, as they stand.
void wMain::sCopyToClipboard(const QLineEdit* title, const QTextEdit* text)
{
    QGuiApplication::clipboard()->setText(title->text() + QStringLiteral("\r\r") +
                                          text->toPlainText());
}

void wMain::sShowEditMenu(QWidget* field, const QPoint& position)
{
    auto* edit = mMenu::instance()->findChild<QMenu*>(QStringLiteral("EditMenu"));
    if (!edit)
        return;
    // A text area reports the click in its viewport's coordinates.
    const auto* area = qobject_cast<QAbstractScrollArea*>(field);
    edit->popup((area ? area->viewport() : field)->mapToGlobal(position));
}

void wMain::lstItems_Change()
{
    sTaskRowSelected(lstItems, QStringLiteral("Items"), lstOngoing);
}

void wMain::lstOngoing_Change()
{
    sTaskRowSelected(lstOngoing, kOngoing, lstItems);
}

// A tick is stored at once, as in the task list: the task is loaded and saved with it.
void wMain::lstOngoing_CellAction(int row, int)
{
    {
        const QSignalBlocker noSelectionHandling(lstOngoing);
        lstOngoing->setListIndex(row);
    }
    if (!sTaskRowSelected(lstOngoing, kOngoing, lstItems) ||
        edtPK->text() != lstOngoing->rowTag(row).toString() || !fSaveTask())
        sUndoTick(lstOngoing, row);
}

// The task list and the ongoing list load a picked task alike; only one of them shows a
// selection. A task that could not be read leaves the editor and the selection of the task
// it holds; false when a read failed.
bool wMain::sTaskRowSelected(platform::ListBox* list, const QString& listName,
                             platform::ListBox* otherList)
{
    const auto showNoLinks = [this] {
        stt_VauName->setText(pVauNameDefault);
        sttTodoContact->setText(pContactNameDefault);
    };
    const int row = list->listIndex();
    if (row < 0 || row >= list->rowCount() || list->rowTag(row).toString().isEmpty()) {
        pItemListName = listName;
        showNoLinks();
        return true;
    }
    const QString title = list->cell(row, 1);
    const QString key = title.isEmpty() ? QString() : list->rowTag(row).toString();
    bool allRead = true;
    if (list == lstItems && isCalendarTag(list->rowTag(row))) {
        showNoLinks();
        sShowCalendarRow(row);
    } else if (key.isEmpty()) {
        showNoLinks();
    } else {
        allRead = sItemSelected(key);
        if (edtPK->text() == key) {
            // A calendar row stays protected until a task has really taken its place.
            pIcalEntry = false;
        } else if (!allRead) {
            sSelectEditorRow(list);
            return false;
        }
    }
    pItemListName = listName;
    pItemSelected = key;
    pItemRowNum = row;
    pTaskListSelectedItemName = title;

    const QSignalBlocker noSelectionHandling(otherList);
    otherList->clearSelection();
    return allRead;
}

// The list selects the row of the task the editor holds, or none.
void wMain::sSelectEditorRow(platform::ListBox* list)
{
    const QSignalBlocker noSelectionHandling(list);
    const QString key = edtPK->text();
    const int row = key.isEmpty() ? -1 : fRowTagged(list, key);
    if (row >= 0)
        list->setListIndex(row);
    else
        list->clearSelection();
}

void wMain::sDisplayListHighlights()
{
    showHighlights(lstItems);
}

TaskOverview wMain::fOngoingTasksAndCounts()
{
    return mCodeBaseDBd::fFetchTaskOverview(kOngoing);
}

void wMain::sFillOngoingList(const mCodeBaseDBd::Rows& tasks)
{
    // Tasks that could not be read leave the rows shown.
    if (tasks.failed())
        return;
    sFillItemList(lstOngoing, 1, tasks, QStringLiteral("tdo_title"), QStringLiteral("tdo_pk"), true,
                  [](platform::ListBoxRow& row) {
                      platform::ListBoxCell& mark = row.cells[0];
                      mark.text = QStringLiteral("•");
                      // A tick here is stored at once (lstOngoing_CellAction).
                      mark.checkBox = true;
                      mark.colour = QColor(0x80, 0x80, 0x80);
                      row.cells[1].colour = QColor(0x00, 0x00, 0x80);
                  });
    lstOngoing->setHeading(0, QStringLiteral(" "));
    lstOngoing->setHeading(1, QStringLiteral("Ongoing Items [%1]").arg(lstOngoing->rowCount()));
}
