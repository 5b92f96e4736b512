/*
 * Runs the two-click save of a new name. Both clicks end in sWrite, which tells them apart by the
 * caption of pilWrite: the first checks the name and starts timWrite, the second checks again,
 * inserts and closes the sheet on success. If the timer fires in between, timWrite_Action puts the
 * caption back and the next click counts as a first one. The concrete sheet supplies the existing
 * names, the insert and the dirty mark through virtual functions, which are reached only from the
 * button and so after construction has finished.
 */
#include "NewNameSheet.h"

#include "DialogForm.h"
#include "controls/PillButton.h"
#include "core/mCodebaseStd.h"
#include "core/mStd.h"
#include "core/mWindowGeometry.h"
#include "data/mCodeBaseDBd.h"
#include "mainwindow/wMain.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/RecordSet.h"
#include "platform/Timer.h"
#include "platform/TypingLimit.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>

using platform::Form;
using platform::WindowFrame;

namespace {

// The caption is the only record of which click comes next, so both texts are kept in one place:
// sWrite compares the button with kConfirm to know whether it is confirming.
const QString kSave = QStringLiteral("Save");
const QString kConfirm = QStringLiteral("Confirm ?");

} // namespace

QString NewNameSheet::fStoredName(const QString& typed)
{
    return QString::fromUtf8(
        mCodebaseStd::fSQLFriendlyEncode(mCodebaseStd::fSQLFriendlyDecode(typed)));
}

NewNameSheet::NewNameSheet(const Member& member)
    : QDialog(wMain::instance()), pWindowName(member.windowName), m_nameColumn(member.nameColumn)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(member.title);
    WindowFrame::set(this, WindowFrame::Sheet, WindowFrame::CloseButton);
    QWidget* content = DialogForm::newContent(this, mStd::instance()->menuBarFor(this), 313, 123);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new Form(content, QSize(313, 123));
    const auto LT = Form::LockLeft | Form::LockTop;
    const QFont small = platform::Fonts::font(QStringLiteral("SmallSystem"));

    sttHeading =
        form->add(member.labelName, DialogForm::newLabel(content, QStringLiteral("Heading"), small),
                  {20, 14, 49, 20}, LT, 0);
    edtHeading = form->add(member.fieldName, new QLineEdit(content), {81, 13, 212, 22}, LT, 1);
    platform::TypingLimit::set(edtHeading, member.maxLength);
    edtHeading->setFont(platform::Fonts::font(QStringLiteral("System")));
    pilWrite =
        form->add(QStringLiteral("pilWrite"),
                  DialogForm::newPill(content, kSave, QStringLiteral("Save the New Heading")),
                  {193, 47, 100, 18}, LT, 2);
    // The field starts empty, so Save starts disabled; edtHeading_TextChange enables it with the
    // first character.
    pilWrite->setEnabled(false);
    timWrite = new platform::Timer(this, 5000);
    timWrite->setObjectName(QStringLiteral("timWrite"));
    sttInfo = form->add(QStringLiteral("sttInfo"),
                        DialogForm::newLabel(content, member.initialStatus, small),
                        {20, 83, 273, 20}, Form::LockLeft | Form::LockRight | Form::LockBottom, 3);
    sttInfo->setToolTip(QStringLiteral("Status Messages"));
    pilCancel =
        form->add(QStringLiteral("pilCancel"),
                  DialogForm::newPill(content, QStringLiteral("Cancel"), QStringLiteral("Cancel")),
                  {81, 47, 100, 18}, LT, 4);
    form->open();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(edtHeading, &QLineEdit::textChanged, this, &NewNameSheet::edtHeading_TextChange);
    connect(edtHeading, &QLineEdit::editingFinished, this, &NewNameSheet::edtHeading_LostFocus);
    edtHeading->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtHeading, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        DialogForm::popUpEditMenu(mStd::instance()->item(QStringLiteral("EditMenu")), edtHeading,
                                  at);
    });
    connect(pilWrite, &PillButton::ButtonAction, this, &NewNameSheet::pilWrite_ButtonAction);
    connect(timWrite, &platform::Timer::Action, this, &NewNameSheet::timWrite_Action);
    connect(pilCancel, &PillButton::ButtonAction, this, &NewNameSheet::pilCancel_ButtonAction);
    Event_Open();
}

void NewNameSheet::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

void NewNameSheet::keyPressEvent(QKeyEvent* event)
{
    // The event is not passed on to QDialog, whose own handler would reject the dialog on Escape
    // and press a default button on Return.
    event->ignore();
}

void NewNameSheet::Event_Open()
{
    sGetWindowPosition();
}

void NewNameSheet::Event_Close()
{
    // Stopped first, so that a pending confirmation cannot run out and change the controls of a
    // sheet that is closing.
    timWrite->setMode(platform::Timer::ModeOff);
    sSetWindowPosition();
}

void NewNameSheet::sGetWindowPosition()
{
    mWindowGeometry::sRestoreSheet(this, pWindowName);
}

void NewNameSheet::sSetWindowPosition()
{
    mWindowGeometry::sStore(this, pWindowName);
}

void NewNameSheet::edtHeading_TextChange()
{
    // This also runs when edtHeading_LostFocus replaces the text, because textChanged reports
    // changes made by code too.
    pilWrite->setEnabled(!edtHeading->text().isEmpty());
}

void NewNameSheet::edtHeading_LostFocus()
{
    // The user sees the stored-text form; encoding it again changes nothing.
    const QString encoded = QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(edtHeading->text()));
    // Setting the text moves the cursor to the end and clears the undo history, so it is done only
    // when the encoding altered something.
    if (encoded != edtHeading->text())
        edtHeading->setText(encoded);
}

void NewNameSheet::pilWrite_ButtonAction()
{
    sWrite();
}

void NewNameSheet::pilCancel_ButtonAction()
{
    close();
}

void NewNameSheet::timWrite_Action()
{
    // Restoring the caption is what cancels the save: the next click finds no kConfirm and has to
    // be confirmed again. The typed name stays in the field.
    pilWrite->setCaption(kSave);
    sttInfo->setText(QStringLiteral("Write Cancelled ..."));
    timWrite->setMode(platform::Timer::ModeOff);
    update();
    pilWrite->update();
}

// Takes the name in its stored form, as the rows hold it. The three results must stay apart: true
// for a match, false only after all rows were read without one, and nothing when the read failed.
std::optional<bool> NewNameSheet::fNameExists(const QString& storedName) const
{
    auto names = fExistingNames();
    if (mCodeBaseDBd::fFetchFailed(names, 1))
        return std::nullopt;
    for (names->moveFirst(); !names->eof(); names->moveNext()) {
        if (wMain::sameText(names->field(m_nameColumn).toString(), storedName))
            return true;
    }
    return false;
}

void NewNameSheet::sWrite()
{
    if (edtHeading->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Populate the HEADING Field ..."), this);
        return;
    }
    // Formed once and used for both the look-up and the insert, so the name that was checked is
    // exactly the one that gets stored.
    const QString name = fStoredName(edtHeading->text());
    // The confirming click begins the save: the confirmation no longer runs out, not even
    // while the look-up waits on a busy database and its warning is read.
    const bool confirming = wMain::sameText(pilWrite->caption(), kConfirm);
    if (confirming)
        timWrite->setMode(platform::Timer::ModeOff);
    // A look-up that could not read says nothing of the name: the sheet keeps it, with the
    // look-up's warning, and nothing is stored.
    const std::optional<bool> exists = fNameExists(name);
    if (!exists) {
        // After a failed look-up the sheet is back at its first step, even if this was the
        // confirming click: saving takes two clicks again.
        pilWrite->setCaption(kSave);
        pilWrite->update();
        sttInfo->setText(QStringLiteral("Record Insert Aborted with Error ..."));
        return;
    }
    if (*exists) {
        mCodebaseStd::sDisplayWarningMessage(QStringLiteral("This Record Already Exists ..."),
                                             this);
        // Refused before it began: the confirmation waits on for its click.
        if (confirming)
            timWrite->setMode(platform::Timer::ModeSingle);
        return;
    }
    // Reached on both clicks, but only for a name that was looked up and found to be new.
    sSetDirty();
    if (!confirming) {
        // First click: for example, a second click 3000 ms later finds this caption and goes on to
        // the insert, while without one timWrite_Action restores Save after 5000 ms.
        pilWrite->setCaption(kConfirm);
        pilWrite->update();
        sttInfo->setText(QStringLiteral("Awaiting Write Confirmation ..."));
        timWrite->setPeriod(5000);
        timWrite->setMode(platform::Timer::ModeSingle);
        return;
    }
    // Reset before the insert, so that a sheet left open by a failure asks for both clicks again.
    pilWrite->setCaption(kSave);
    pilWrite->update();
    const qint32 result = fInsert(name);
    // The sheet stays open with the name when nothing was stored, so it can be saved again.
    if (result == 0) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Open or Select a Database from the Database Menu ..."), this);
        sttInfo->setText(QStringLiteral("Record Insert Aborted with Error ..."));
    } else if (result < 0) {
        sttInfo->setText(QStringLiteral("Record Insert Aborted with Error ..."));
    }
    sAfterInsert(result);
    // Only a positive result is the key of a stored row: 42 closes the sheet, while 0 and -1 leave
    // it open with the status set above.
    if (result > 0)
        close();
}
