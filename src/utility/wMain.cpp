/*
 * Lets the user choose a database and then run one of three maintenance actions on it. A sheet
 * writes the chosen path to the application object and marks this window dirty; when the window
 * becomes active again it shows the path and records the logon. The action buttons all pass
 * through one gate that needs this logon, opens the connection and hands it to the chosen
 * function. Closing stores the window's place and quits the application.
 */
#include "wMain.h"

#include "controls/PillButton.h"
#include "core/Pictures.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"
#include "platform/WindowFrame.h"
#include "utility/VoskelUtils.h"
#include "utility/mCodeBaseSQL.h"
#include "utility/mCodeBaseSQLite.h"
#include "utility/mCodeBaseUpd.h"
#include "utility/mCodebaseStd.h"
#include "utility/mMenu.h"
#include "utility/mProgramInfo.h"
#include "utility/mWindowPosition.h"
#include "utility/wAbout.h"
#include "utility/wSQLiteDB.h"
#include "utility/wSQLiteDBpro.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QTextEdit>
#include <QUrl>

namespace utility {

QPointer<wMain> wMain::s_instance;

namespace {

PillButton* newPill(const QString& name, const QString& caption, const QString& help,
                    const QRect& rect, QWidget* parent)
{
    // The parent owns the button, and rect is relative to that parent. For example, pbChoose at
    // 14, 34 inside grpLogon at 630, 6 lands at 644, 40 of the content area.
    auto* button = new PillButton(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    button->setToolTip(help);
    button->setGeometry(rect);
    return button;
}

QGroupBox* newGroup(const QString& name, const QString& caption, const QRect& rect, QWidget* parent)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    group->setGeometry(rect);
    group->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));
    return group;
}

platform::Canvas* newCanvas(const QString& name, const QImage* backdrop, const QRect& rect,
                            QWidget* parent)
{
    auto* canvas = new platform::Canvas(parent);
    canvas->setObjectName(name);
    canvas->setGeometry(rect);
    // A null backdrop is allowed: the canvas is still created, so the member pointers stay valid
    // when a picture is not available.
    if (backdrop)
        canvas->setBackdrop(*backdrop);
    return canvas;
}

} // namespace

wMain* wMain::instance()
{
    if (!s_instance) {
        s_instance = new wMain();
        // s_instance is set before this call and before show, so code reached from either one that
        // asks for instance() gets this window instead of building a second one.
        s_instance->Event_Open();
        s_instance->show();
    }
    return s_instance;
}

wMain::wMain()
{
    // Deletion on close also resets the QPointer, so s_instance cannot be left pointing at a dead
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    platform::WindowFrame::set(this, platform::WindowFrame::Document,
                               platform::WindowFrame::CloseButton |
                                   platform::WindowFrame::MinimizeButton |
                                   platform::WindowFrame::ZoomButton);
    setObjectName(QStringLiteral("wMain"));
    setWindowTitle(QStringLiteral("Voskel Utilities"));
    menu = new mMenu();
    // The window takes ownership of the menu bar here. The handlers below capture this, which
    // holds because the menu is destroyed together with the window.
    setMenuBar(menu);
    menu->setHandler(QStringLiteral("HelpAbout"), [this] { return _HelpAbout_Action(); });
    menu->setHandler(QStringLiteral("HelpSendFeedback"),
                     [this] { return _HelpSendFeedback_Action(); });
    menu->setHandler(QStringLiteral("HelpVisitOurWebsite"),
                     [this] { return _HelpVisitOurWebsite_Action(); });

    auto* content = new QWidget(this);
    // The fixed content size is what the size hint at the end of the constructor is built from.
    // The child positions below are laid out by hand for 766 by 284; grpActions, for example, ends
    // at 8 + 750 = 758, leaving a margin of 8.
    content->setFixedSize(766, 284);
    setCentralWidget(content);

    timCheckUpdates = new platform::Timer(this, 3000, platform::Timer::ModeSingle);
    connect(timCheckUpdates, &platform::Timer::Action, this, &wMain::timCheckUpdates_Action);

    can1 = newCanvas(QStringLiteral("can1"), Pictures::Corvane_vert(), QRect(-200, -200, 40, 160),
                     content);
    // This canvas is hidden and also lies outside the content area, at -200, -200.
    can1->setVisible(false);
    can2 = newCanvas(QStringLiteral("can2"), Pictures::process(), QRect(8, 8, 134, 126), content);

    grpDB = newGroup(QStringLiteral("grpDB"), QStringLiteral("Voskelpro Database"),
                     QRect(150, 6, 470, 130), content);
    txtSQDBName = new QTextEdit(grpDB);
    txtSQDBName->setObjectName(QStringLiteral("txtSQDBName"));
    txtSQDBName->setGeometry(10, 22, 450, 98);
    txtSQDBName->setReadOnly(true);
    txtSQDBName->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtSQDBName->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQDBName->setAttribute(Qt::WA_MacShowFocusRect, false);
    txtSQDBName->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));
    txtSQDBName->setStyleSheet(QStringLiteral("QTextEdit { color: #4C4C4C; background: white; }"));

    grpLogon = newGroup(QStringLiteral("grpLogon"), QStringLiteral("Logon"),
                        QRect(630, 6, 128, 130), content);
    pbChoose = newPill(QStringLiteral("pbChoose"), QStringLiteral("Voskel"),
                       QStringLiteral("Choose Voskel Database"), QRect(14, 34, 100, 18), grpLogon);
    pbChoosePro =
        newPill(QStringLiteral("pbChoosePro"), QStringLiteral("Voskelpro"),
                QStringLiteral("Choose Voskelpro Database"), QRect(14, 66, 100, 18), grpLogon);

    grpActions = newGroup(QStringLiteral("grpActions"), QStringLiteral("Actions"),
                          QRect(8, 144, 750, 132), content);
    pbRunUpdates =
        newPill(QStringLiteral("pbRunUpdates"), QStringLiteral("Voskel 2.2.0 to Voskelpro 1.0.0"),
                QStringLiteral("Database Update"), QRect(20, 32, 320, 18), grpActions);
    can3 = newCanvas(QStringLiteral("can3"), Pictures::Corvane_red_blue_tp(),
                     QRect(420, 30, 301, 80), grpActions);
    pbDelBlanks =
        newPill(QStringLiteral("pbDelBlanks"), QStringLiteral("Delete Blank Entries"),
                QStringLiteral("Delete Blank Entries"), QRect(20, 96, 320, 18), grpActions);
    pbRunUpdates2 = newPill(QStringLiteral("pbRunUpdates2"),
                            QStringLiteral("Voskelpro 1.1.0 to Voskelpro 1.1.2"),
                            QStringLiteral("Database Update"), QRect(20, 64, 320, 18), grpActions);

    connect(pbChoose, &PillButton::ButtonAction, this, &wMain::pbChoose_ButtonAction);
    connect(pbChoosePro, &PillButton::ButtonAction, this, &wMain::pbChoosePro_ButtonAction);
    connect(pbRunUpdates, &PillButton::ButtonAction, this, &wMain::pbRunUpdates_ButtonAction);
    connect(pbDelBlanks, &PillButton::ButtonAction, this, &wMain::pbDelBlanks_ButtonAction);
    connect(pbRunUpdates2, &PillButton::ButtonAction, this, &wMain::pbRunUpdates2_ButtonAction);

    // This has to follow the menu bar and the central widget, because the hint adds the space of
    // an in-window menu bar to that of the content.
    setFixedSize(sizeHint());
}

void wMain::timCheckUpdates_Action()
{
    mCodebaseStd::sCheckForUpdates(false, this);
}

void wMain::pbChoose_ButtonAction()
{
    // Calling instance() is enough: a new sheet shows itself from its constructor, and the
    // returned pointer is not needed.
    wSQLiteDB::instance();
}

void wMain::pbChoosePro_ButtonAction()
{
    wSQLiteDBpro::instance();
}

void wMain::pbRunUpdates_ButtonAction()
{
    sRunAction(mCodeBaseUpd::sFree2ProUpdate);
}

void wMain::pbDelBlanks_ButtonAction()
{
    sRunAction(mCodeBaseSQL::sDeleteBlanks);
}

void wMain::pbRunUpdates2_ButtonAction()
{
    sRunAction(mCodeBaseUpd::su112);
}

void wMain::sRunAction(void (*action)(platform::SqlConnection&))
{
    // pLoggedOn starts empty, so until a path has been taken over a click on an action ends here
    // without a message. The comparison ignores case.
    if (pLoggedOn.compare(QLatin1String("SQlite"), Qt::CaseInsensitive) != 0)
        return;
    // The connection is requested again for each action, so it follows the path chosen last.
    // dbSQLite is dereferenced only after success; a failure shows the warning and runs nothing.
    if (mCodeBaseSQLite::fConnectToDB())
        action(*App()->dbSQLite);
    else
        ::mCodebaseStd::sDisplayWarningMessage(QStringLiteral("An Error Occured Logging On ..."));
}

void wMain::Event_Open()
{
    sSetupWindow();
}

void wMain::sSetupWindow()
{
    sGetWindowPosition();
}

void wMain::sGetWindowPosition()
{
    const bool mac = mCodeBaseGlv::GETpPlatform() == QLatin1String("M");
    // Only the preset top depends on the platform, 155 for "M" and 90 otherwise; a cached position
    // takes precedence over both presets.
    mWindowPosition::sRestore(this, pWindowName, 60, mac ? 155 : 90);
    setWindowOpacity(1.0);
}

void wMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Qt sends ActivationChange on losing activation as well as on gaining it, so isActiveWindow()
    // keeps only the gain. Closing a sheet normally gives activation back to this window, and that
    // is how the new path arrives.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void wMain::Event_Activate()
{
    if (!pDirtyWindow)
        return;
    txtSQDBName->setPlainText(App()->pSQLitePath);
    // The logon is recorded only for a path that is not empty. An empty one clears the display but
    // leaves pLoggedOn as it was.
    if (!txtSQDBName->toPlainText().isEmpty())
        pLoggedOn = QStringLiteral("SQlite");
}

bool wMain::_HelpAbout_Action()
{
    // raise() matters when the About window is already open behind this one, since instance() then
    // returns it without bringing it forward.
    wAbout::instance()->raise();
    return true;
}

bool wMain::_HelpSendFeedback_Action()
{
    // The leading :: selects the global mProgramInfo. The website handler below uses the plain
    // name and so gets the one inside utility; the two mCodebaseStd namespaces are told apart in
    // the same way.
    QDesktopServices::openUrl(QUrl(::mProgramInfo::GETpSupportForumAddress()));
    return true;
}

bool wMain::_HelpVisitOurWebsite_Action()
{
    QDesktopServices::openUrl(QUrl(mProgramInfo::GETpProductAddress()));
    return true;
}

void wMain::closeEvent(QCloseEvent* event)
{
    sCloseWindow();
    event->accept();
}

void wMain::sCloseWindow()
{
    // Stored before the transition, so the saved geometry cannot depend on anything the transition
    // does to the window.
    mWindowPosition::sStore(this, pWindowName);
    ::mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this);
    // Ends the event loop that main() runs; closing this window therefore ends the tool even if
    // another window is open.
    QCoreApplication::quit();
}

} // namespace utility
