/*
 * Builds a small window around one plain text field and turns what is typed there into a task
 * record. The pill button and the File menu's save item both end in sSave, which stores the record
 * through the data layer and lets the returned key decide whether the window closes. Closing
 * stores the window's position, which the next window restores at the end of its constructor.
 */
#include "wQuickEntry.h"

#include "DialogForm.h"
#include "controls/PillButton.h"
#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "core/mWindowGeometry.h"
#include "data/mCodeBaseDBd.h"
#include "mQuickEntry.h"
#include "mainwindow/wMain.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/RoundedBox.h"
#include "platform/SpellingHighlighter.h"
#include "platform/WindowFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QTextEdit>

using platform::Form;
using platform::WindowFrame;

namespace {

// Both colours serve twice: they paint the text field, and sSave writes them into the task's
// metadata, so the stored style matches what the user saw.
const QColor kTextColour(0x33, 0x33, 0x33);
const QColor kBackColour(0xFE, 0xFF, 0xF2);

} // namespace

QPointer<wQuickEntry> wQuickEntry::s_instance;

// Closing deletes the window and the QPointer then turns null, so a later call starts with a new,
// empty one.
wQuickEntry* wQuickEntry::instance()
{
    if (!s_instance)
        s_instance = new wQuickEntry();
    return s_instance;
}

wQuickEntry::wQuickEntry()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wQuickEntry"));
    setWindowTitle(mProgramInfo::GETpProgramName());
    WindowFrame::set(this, WindowFrame::Floating, WindowFrame::CloseButton);
    setMenuBar(mQuickEntry::instance()->menuBarFor(this));

    auto* content = new QWidget(this);
    // A child widget does not paint its palette's Window colour unless this is set; without it the
    // white below would not show.
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, Qt::white);
    content->setPalette(white);
    content->setMinimumSize(400, 150);
    content->resize(400, 150);
    setCentralWidget(content);
    auto* form = new Form(content, QSize(400, 150));
    const auto all = Form::LockLeft | Form::LockTop | Form::LockRight | Form::LockBottom;

    pilWrite = form->add(
        QStringLiteral("pilWrite"),
        DialogForm::newPill(content, QStringLiteral("Save"), QStringLiteral("Save to Inbox")),
        {280, 112, 100, 18}, Form::LockRight | Form::LockBottom, 4);
    RoundRectangle1 = form->add(QStringLiteral("RoundRectangle1"),
                                new platform::RoundedBox(content), {20, 14, 360, 87}, all, 5);
    RoundRectangle1->setFillColour(kBackColour);
    RoundRectangle1->setBorder(QColor(0x99, 0x99, 0x99), 2);
    RoundRectangle1->setCornerSize(16, 16);
    edtText = form->add(QStringLiteral("edtText"), new QTextEdit(RoundRectangle1),
                        {29, 21, 342, 76}, all, 0);
    // Pasted text loses its formatting on the way in, so the field shows just what toPlainText
    // will give sSave.
    edtText->setAcceptRichText(false);
    edtText->setFrameShape(QFrame::NoFrame);
    edtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, so it cannot be typed into the text.
    edtText->setTabChangesFocus(true);
    edtText->setFont(platform::Fonts::font(QStringLiteral("Verdana"), 12));
    QPalette colours = edtText->palette();
    colours.setColor(QPalette::Text, kTextColour);
    colours.setColor(QPalette::Base, kBackColour);
    edtText->setPalette(colours);
    platform::SpellingHighlighter::checkAsYouType(edtText);
    form->open();
    // Must precede Event_Open, whose restored geometry this resize would otherwise overwrite.
    setMinimumSize(sizeHint());
    resize(minimumSize());

    connect(pilWrite, &PillButton::ButtonAction, this, &wQuickEntry::pilWrite_ButtonAction);
    // The custom policy replaces the text field's standard context menu with the shared Edit menu.
    edtText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtText, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        DialogForm::popUpEditMenu(mQuickEntry::instance()->item(QStringLiteral("EditMenu")),
                                  edtText, at);
    });
    AddMenuHandlers();
    Event_Open();
}

void wQuickEntry::AddMenuHandlers()
{
    // Only this window shows the bar, so the item can reach no other window.
    connect(mQuickEntry::instance()->item(QStringLiteral("FileSave")), &QAction::triggered, this,
            &wQuickEntry::_FileSave_Action);
}

// Returns true whatever sSave did, so the result does not tell whether a task was stored.
bool wQuickEntry::_FileSave_Action()
{
    sSave();
    return true;
}

void wQuickEntry::pilWrite_ButtonAction()
{
    sSave();
}

void wQuickEntry::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

void wQuickEntry::Event_Open()
{
    sGetWindowPosition();
}

void wQuickEntry::Event_Close()
{
    sSetWindowPosition();
}

void wQuickEntry::sGetWindowPosition()
{
    mWindowGeometry::sRestore(this, pWindowName);
}

void wQuickEntry::sSetWindowPosition()
{
    mWindowGeometry::sStore(this, pWindowName);
}

void wQuickEntry::sSave()
{
    // Only a wholly empty text closes the window without storing anything; a single space or line
    // break already counts as an entry.
    const QString typed = edtText->toPlainText();
    if (typed.isEmpty()) {
        close();
        return;
    }
    // Read once, so that the title and the insertion date are the same text even if the clock
    // moves on during the save.
    const QString now = mCodebaseStd::fGetLongDateDisplay();
    // The parts are joined by commas in the order font, size, text colour, background colour; the
    // font and size repeat those set on edtText in the constructor.
    const QString style = QStringLiteral("Verdana,12,") +
                          mCodebaseStd::fColorToString(kTextColour) + QLatin1Char(',') +
                          mCodebaseStd::fColorToString(kBackColour);
    TaskRecord task;
    task.updGuid = QStringLiteral("Virgin");
    task.encrypted = 0;
    task.active = 1;
    task.user = QStringLiteral("Single");
    task.dateInserted = now;
    task.dateUpdated = QStringLiteral("N/A");
    task.metadata = style;
    task.information = QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(typed));
    task.priority = 20;
    task.urgency = QStringLiteral("Inbox");
    task.title = now;
    // Three outcomes are told apart: 0 brings the message about opening a database, a negative
    // value returns silently, and a positive value is taken as the new task's key.
    const qint32 key = mCodeBaseDBd::fInsertItem(task);
    // Nothing stored: the window stays with the text, so the entry is not lost. A failed
    // write has shown the data layer's warning.
    if (key == 0) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Open or Select a Database from the Database Menu ..."), this);
        return;
    }
    if (key < 0)
        return;
    // Reached only after a successful insert, so the main window's counts take in the new task.
    wMain::instance()->sCountTasksList();
    close();
}
