#include "wNanoVoskel.h"

#include "controls/AutoButton.h"
#include "controls/BufferedCanvas.h"
#include "core/FileTypes.h"
#include "core/Pictures.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "pad/NanoVoskel.h"
#include "pad/mCodeBaseCsh.h"
#include "pad/mCodeBaseDBd.h"
#include "pad/mCodebaseStd.h"
#include "pad/mInboxSteps.h"
#include "pad/mStd.h"
#include "platform/FileWriter.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Messages.h"
#include "platform/SpellingHighlighter.h"
#include "platform/Timer.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacement.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace pad {

QPointer<wNanoVoskel> wNanoVoskel::s_instance;

namespace {

const QSize kDesignedSize(470, 351);

AutoButton* newButton(const QImage* icon, const QString& help, QWidget* parent)
{
    auto* button = new AutoButton(parent);
    if (icon)
        button->setBackdrop(*icon);
    button->setToolTip(help);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The file dialog's filter for a file type: "text/plain (*.asc *.ascii ...)".
QString filterOf(const std::optional<FileType>& type)
{
    if (!type)
        return {};
    QStringList patterns;
    for (const QString& extension : type->extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QLatin1Char('*') + extension;
    return type->name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

wNanoVoskel* wNanoVoskel::instance()
{
    if (!s_instance) {
        s_instance = new wNanoVoskel();
        s_instance->Event_Open();
    }
    return s_instance;
}

wNanoVoskel::wNanoVoskel()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("wNanoVoskel"));
    setWindowTitle(QStringLiteral("NanoVoskel"));
    platform::WindowFrame::set(this, platform::WindowFrame::Document,
                               platform::WindowFrame::CloseButton |
                                   platform::WindowFrame::MinimizeButton);
    setMenuBar(mStd::instance()->menuBarFor(this));
    QPalette backdrop = palette();
    backdrop.setColor(QPalette::Window, QColor(0x99, 0x99, 0x99));
    setPalette(backdrop);

    // The designed size is the content below the menu bar; it is also the least size.
    auto* content = new QWidget(this);
    content->setMinimumSize(kDesignedSize);
    content->setMaximumSize(32000, 32000);
    setCentralWidget(content);
    m_form = new platform::Form(content, kDesignedSize);
    using L = platform::Form;

    edtText = new QTextEdit(content);
    edtText->setAcceptRichText(false);
    edtText->setFont(platform::Fonts::font(QStringLiteral("Verdana"), 16));
    edtText->setStyleSheet(QStringLiteral("QTextEdit { color: #333333; background: white; "
                                          "border: 1px solid #777777; }"));
    edtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtText->setTabChangesFocus(true);
    platform::SpellingHighlighter::checkAsYouType(edtText);
    edtText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtText, &QTextEdit::customContextMenuRequested, this, &wNanoVoskel::edtText_MouseDown);
    m_form->add(QStringLiteral("edtText"), edtText, QRect(10, 10, 395, 277),
                L::LockLeft | L::LockTop | L::LockRight | L::LockBottom, 0);

    BufferedCanvas1 = new BufferedCanvas(content);
    if (const QImage* logo = Pictures::Corvane_red_blue_tp155_vert())
        BufferedCanvas1->setBackdrop(*logo);
    BufferedCanvas1->setFocusPolicy(Qt::NoFocus);
    m_form->add(QStringLiteral("BufferedCanvas1"), BufferedCanvas1, QRect(416, 10, 46, 158),
                L::LockTop | L::LockRight);

    butSaveVoskel =
        newButton(Pictures::addrecord_small(), QStringLiteral("Save to Voskelpro Inbox"), content);
    m_form->add(QStringLiteral("butSaveVoskel"), butSaveVoskel, QRect(413, 177, 51, 52),
                L::LockRight | L::LockBottom);
    butSaveFile = newButton(Pictures::savetodisk(), QStringLiteral("Save to a Text File"), content);
    m_form->add(QStringLiteral("butSaveFile"), butSaveFile, QRect(413, 233, 51, 52),
                L::LockRight | L::LockBottom);
    butCopyClipboard =
        newButton(Pictures::copytoclipboard(), QStringLiteral("Copy to Clipboard"), content);
    m_form->add(QStringLiteral("butCopyClipboard"), butCopyClipboard, QRect(413, 289, 51, 52),
                L::LockRight | L::LockBottom);

    timAutoSave = new platform::Timer(this, 60000, platform::Timer::ModeOff);

    sttInfo = new platform::Label(QStringLiteral("..."), content);
    sttInfo->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));
    sttInfo->setTextColour(Qt::black);
    sttInfo->setWordWrap(true);
    sttInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_form->add(QStringLiteral("sttInfo"), sttInfo, QRect(10, 296, 392, 45),
                L::LockLeft | L::LockRight | L::LockBottom);

    connect(butSaveVoskel, &AutoButton::Action, this, &wNanoVoskel::sSave);
    connect(butSaveFile, &AutoButton::Action, this, &wNanoVoskel::sSave2File);
    connect(butCopyClipboard, &AutoButton::Action, this, &wNanoVoskel::sCopyClipboard);
    connect(timAutoSave, &platform::Timer::Action, this, &wNanoVoskel::timAutoSave_Action);

    setMinimumSize(kDesignedSize + QSize(0, menuBar()->sizeHint().height()));
    resize(minimumSize());
    m_form->open();
}

void wNanoVoskel::Show()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void wNanoVoskel::closeEvent(QCloseEvent* event)
{
    Event_Close();
    // Closing keeps a note that could not be written in memory; quitting would lose it, unless
    // it has just gone to a text file.
    if (App()->noteUnsaved && App()->isQuitting() && !m_quittingAfterTextFile &&
        !fQuitWithoutTheNote()) {
        timAutoSave->setMode(platform::Timer::ModeMultiple);
        event->ignore();
        return;
    }
    event->accept();
}

void wNanoVoskel::Event_Open()
{
    sGetWindowPosition();
    timAutoSave->setPeriod(60000);
    timAutoSave->setMode(platform::Timer::ModeMultiple);
    edtText->setPlainText(App()->pText);
    sttInfo->setText(QStringLiteral("Ready ..."));
    // The file is older than a note that could not be written to it.
    if (App()->noteUnsaved)
        return;
    QFile autoSave(mInboxSteps::fAutoSavePath());
    if (autoSave.open(QIODevice::ReadOnly)) {
        edtText->setPlainText(QString::fromUtf8(autoSave.readAll()));
        autoSave.close();
        sttInfo->setText(QStringLiteral("AutoLoad: ") + mCodebaseStd::fGetLongDateDisplay());
    }
}

void wNanoVoskel::Event_Close()
{
    App()->pText = edtText->toPlainText();
    timAutoSave->setMode(platform::Timer::ModeOff);
    sAutoSave();
    sSetWindowPosition();
}

void wNanoVoskel::edtText_MouseDown(const QPoint& position)
{
    mStd::instance()->editMenu()->popup(edtText->viewport()->mapToGlobal(position));
}

void wNanoVoskel::sGetWindowPosition()
{
    using namespace mCodeBaseGlv;
    SETpWinHeight(minimumHeight());
    SETpWinWidth(minimumWidth());
    SETpWinTransp(100);
    SETpWinLeft(60);
    SETpWinTop(70);
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition(pWindowName);
    const int height = qMax(GETpWinHeight(), minimumHeight());
    const int width = qMax(GETpWinWidth(), minimumWidth());
    const int left = GETpWinLeft() >= 0 && GETpWinLeft() < 20 ? 20 : GETpWinLeft();
    const int top = GETpWinTop() >= 0 && GETpWinTop() < 60 ? 60 : GETpWinTop();
    if (GETpWinTransp() <= 10)
        SETpWinTransp(100);
    platform::WindowPlacement::place(this, QRect(left, top, width, height));
    // The pad is always a little see-through, whatever its row holds.
    setWindowOpacity(0.85);
}

void wNanoVoskel::sSetWindowPosition()
{
    const QRect place = geometry();
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(pWindowName, place.height(), place.width(),
                                                   place.x(), place.y(), 100);
}

void wNanoVoskel::sSave()
{
    // A database another program held at the last connect is connected now; a connect that
    // fails again has said why, and so has a database that cannot yet say whether it holds
    // the note a dead pad was sending.
    if (!App()->pVOSKELOnline && App()->isDatabaseBusy() &&
        (!App()->fConnectLastDB() || App()->isSendingInDoubt()))
        return;
    if (!App()->pVOSKELOnline) {
        ::mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Voskelpro Database Not Available ..."));
        return;
    }
    const QString note = edtText->toPlainText();
    if (note.isEmpty()) {
        close();
        return;
    }
    const QString stored = QString::fromUtf8(::mCodebaseStd::fSQLFriendlyEncode(note));
    const QString title = mCodebaseStd::fGetLongDateDisplay() + QStringLiteral(" < NanoVoskel");
    platform::Intent sending;
    const FileStep step = mInboxSteps::fSending(sending, title, note);
    const qint32 result = mCodeBaseDBd::fInsertItem(
        QStringLiteral("Virgin"), 0, 1, QStringLiteral("Single"),
        mCodebaseStd::fGetLongDateDisplay(), QStringLiteral("N/A"),
        QStringLiteral("Abadi MT Condensed Light,18,&h000000,&hECF5FF"), stored, 20, QString(),
        QString(), QStringLiteral("Inbox"), title, 0, QString(), 0, 0, 0, 0, &step);
    // Anything but a stored task keeps the note as typed; the writer has said why, or the
    // sending that could not be noted down is told now, with the database let go.
    if (result != 77) {
        mInboxSteps::fToldUnnoted(sending);
        return;
    }
    edtText->clear();
    close();
    // Closing saved the empty note. Until it is on disk the sending stays noted, for the next
    // opening or start to empty an auto-save that still holds the stored note.
    if (!App()->noteUnsaved)
        sending.forget();
}

void wNanoVoskel::sCopyClipboard()
{
    QGuiApplication::clipboard()->setText(edtText->toPlainText());
}

void wNanoVoskel::sSave2File()
{
    platform::FileRequest request;
    request.kind = platform::FileDialogKind::SaveFile;
    request.suggestedName = QStringLiteral("Untitled.txt");
    request.filter = filterOf(FileTypes::Text());
    request.parent = this;
    request.chooser = QStringLiteral("Note File");
    const QString path = platform::Messages::chooseFile(request);
    if (path.isEmpty())
        return;
    if (!writeNote(path))
        return;
    const QScopedValueRollback afterTextFile(m_quittingAfterTextFile, true);
    QCoreApplication::quit();
}

void wNanoVoskel::sAutoSave()
{
    App()->noteUnsaved = !writeNote(mInboxSteps::fAutoSavePath());
    if (!App()->noteUnsaved)
        sttInfo->setText(QStringLiteral("AutoSaved: ") + mCodebaseStd::fGetLongDateDisplay());
}

void wNanoVoskel::timAutoSave_Action()
{
    // The warning's own event loop runs the timer too: one warning at a time is enough.
    if (!m_warningOpen)
        sAutoSave();
}

// Writes the note whole or not at all; a failure keeps the earlier file and says why.
bool wNanoVoskel::writeNote(const QString& path)
{
    QString error;
    if (platform::FileWriter::writeFile(path, edtText->toPlainText().toUtf8(), &error))
        return true;
    const QScopedValueRollback warning(m_warningOpen, true);
    ::mCodebaseStd::sDisplayWarningMessage(QStringLiteral("The Note Could Not Be Saved ...\n") +
                                           path + QStringLiteral("\n") + error);
    return false;
}

// Staying, with the note, is the answer that Return and Escape give.
bool wNanoVoskel::fQuitWithoutTheNote()
{
    platform::MessageRequest question;
    question.icon = platform::MessageIcon::Caution;
    question.heading = QStringLiteral("WARNING:");
    question.text = QStringLiteral("Quit Without Saving the Note ?");
    question.buttons = {QStringLiteral("Quit"), QStringLiteral("Cancel")};
    question.defaultButton = 1;
    question.escapeButton = 1;
    question.parent = this;
    return platform::Messages::show(question) == 0;
}

} // namespace pad
