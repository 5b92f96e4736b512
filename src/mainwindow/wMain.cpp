#include "wMain.h"
#include "ItemDialogs.h"

#include "controls/ActionBar.h"
#include "core/Voskelpro.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mMenu.h"
#include "core/mProgramInfo.h"
#include "core/mWindowGeometry.h"
#include "core/wAbout.h"
#include "data/mCodeBaseUpd.h"
#include "itemtools/mCharts.h"
#include "itemtools/wCharts.h"
#include "mainwindow/mAttachmentSteps.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/RoundedBox.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"
#include "platform/WindowPlacement.h"
#include "settingswindows/wGeneralSettings.h"
#include "settingswindows/wSQLiteDB.h"
#include "settingswindows/wViewWinSettings.h"
#include "tbMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLayout>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenuBar>
#include <QTextEdit>
#include <QUrl>

#include <utility>

QPointer<wMain> wMain::s_instance;

namespace {

// The maker's pages that the Help menu opens.
const char* const kWebsiteAddress = "https://www.corvanelabs.com/";
const char* const kOnlineManualAddress = "https://www.corvanelabs.com/voskelpro/manual/";
const char* const kSocialAddress = "https://twitter.com/corvanelabs";

const int kPageTasks = 0;
const int kPageVault = 1;
const int kPageMyLife = 2;

bool isArrow(const QString& key)
{
    return key == QChar(28) || key == QChar(29);
}

} // namespace

wMain* wMain::instance()
{
    if (!s_instance)
        s_instance = new wMain();
    return s_instance;
}

wMain::wMain()
{
    setAttribute(Qt::WA_DeleteOnClose);
    UpdateTokenSink::setCurrent(this);
    platform::WindowPlacement::setMainWindow(this);
    platform::Keyboard::track();
    Layout();
    CreateControls(this);
    bindControlEvents();
    AddMenuHandlers();
    form->open();
    Event_Open();
}

void wMain::Show()
{
    show();
    raise();
    activateWindow();
}

void wMain::Layout()
{
    setMenuBar(mMenu::instance());
    setObjectName(QStringLiteral("wMain"));
    setWindowTitle(mProgramInfo::GETpProgramName());
    setMaximumSize(32000, 32000);
}

// The designed 936 x 538 is the content below the menu bar and the toolbar; it is also
// the smallest the content gets.
void wMain::placeOnMainScreen()
{
    layout()->activate();
    resize(minimumSize());
    platform::WindowPlacement::centreOnMainScreen(this);
}

void wMain::bindControlEvents()
{
    connect(tbMain1, &tbMain::Action, this, &wMain::tbMain1_Action);
    connect(timCheckUpdates, &platform::Timer::Action, this, &wMain::timCheckUpdates_Action);
    connect(timStart, &platform::Timer::Action, this, &wMain::timStart_Action);
    connect(tp1, &platform::TabPanel::Change, this, &wMain::tp1_Change);
    tp1->onKeyDown = [this](const QString& key) { return tp1_KeyDown(key); };
    canLockMaster->onKeyDown = [this](const QString& key) { return canLockMaster_KeyDown(key); };
    connect(lst1st, &platform::ListBox::Change, this, &wMain::lst1st_Change);
    lst1st->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lst1st_CellBackgroundPaint(g, row, column);
    };
    connect(lstItems, &platform::ListBox::Change, this, &wMain::lstItems_Change);
    connect(lstItems, &platform::ListBox::CellAction, this, &wMain::lstItems_CellAction);
    lstItems->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstItems_CellBackgroundPaint(g, row, column);
    };
    connect(popupURGENCY, &platform::PopupMenu::Open, this, &wMain::popupURGENCY_Open);
    connect(popupURGENCY, &platform::PopupMenu::Change, this, &wMain::popupURGENCY_Change);
    connect(popupTYPE, &platform::PopupMenu::Open, this, &wMain::popupTYPE_Open);
    connect(popupTYPE, &platform::PopupMenu::Change, this, &wMain::popupTYPE_Change);
    connect(popupHEADING, &platform::PopupMenu::Open, this, &wMain::popupHEADING_Open);
    connect(popupHEADING, &platform::PopupMenu::Change, this, &wMain::popupHEADING_Change);
    connect(popupPRIORITY, &platform::PopupMenu::Open, this, &wMain::popupPRIORITY_Open);
    connect(popupPRIORITY, &platform::PopupMenu::Change, this, &wMain::popupPRIORITY_Change);
    // Calendar rows, ordering, style, display defaults, deleting and links.
    bindTaskToolEvents();
    // Saving tasks and the ongoing list.
    bindTaskSaveEvents();
    // Attached files, the quick search, charts and the current item's output.
    bindAttachmentEvents();
    bindSearchEvents();
    bindItemToolEvents();
    bindVaultEvents();
    bindMyLifeEvents();
    // The encryption drop areas.
    bindEncryptionEvents();

    // Nearly every control that takes keys switches pages on Shift and an arrow, and still
    // handles the key as usual.
    const auto switchPages = [this](const QString&) {
        sKeyDown();
        return false;
    };
    for (platform::Canvas* canvas :
         {canLock, canLockV, canSearch, canChart0, canChart1, canMyImages})
        canvas->onKeyDown = switchPages;
    for (platform::ListBox* list : {lst1st, lst2nd, lstMy, lstAttach, lstVAttach})
        list->onKeyDown = switchPages;
    for (platform::RoundedBox* box : {rrMy, rrMy2, recChart0, recChart1})
        box->onKeyDown = switchPages;
    for (auto [list, editor] : {std::pair{lstItems, tpT}, {lstOngoing, tpT}, {lstVItems, tpV}}) {
        list->onKeyDown = [this, editor](const QString& key) {
            flipOnArrow(editor, key);
            sKeyDown();
            return false;
        };
    }
    for (QWidget* text :
         std::initializer_list<QWidget*>{edtSearch, edtTitle, edtItem, edtVTitle, edtVItem,
                                         edtMyTitle, edtMyDescription, txtPath, txtPathTask})
        switchPagesOnKeys(text);
}

// Text controls have no key hook of their own: the window watches their keys.
void wMain::switchPagesOnKeys(QWidget* textControl)
{
    m_textKeyControls.append(textControl);
    textControl->installEventFilter(this);
}

bool wMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_textKeyControls.contains(watched))
        sKeyDown();
    return QMainWindow::eventFilter(watched, event);
}

void wMain::AddMenuHandlers()
{
    static const std::pair<const char*, bool (wMain::*)()> bindings[] = {
        {"DatabaseOpenCreateLocalDB", &wMain::_DatabaseOpenCreateLocalDB_Action},
        {"FileCheckForUpdates", &wMain::_FileCheckForUpdates_Action},
        {"FileNewProperties", &wMain::_FileNewProperties_Action},
        {"FileSave", &wMain::_FileSave_Action},
        {"HelpAbout", &wMain::_HelpAbout_Action},
        {"HelpVisitOurWebsite", &wMain::_HelpVisitOurWebsite_Action},
        {"OptionsCharts", &wMain::_OptionsCharts_Action},
        {"OptionsDigitalVault", &wMain::_OptionsDigitalVault_Action},
        {"OptionsEmailtheCurrentItem", &wMain::_OptionsEmailtheCurrentItem_Action},
        {"OptionsLinkItemtoContact", &wMain::_OptionsLinkItemtoContact_Action},
        {"OptionsResetDisplayValuestoDefault", &wMain::_OptionsResetDisplayValuestoDefault_Action},
        {"OptionsSpeaktheCurrentItem", &wMain::_OptionsSpeaktheCurrentItem_Action},
        {"OptionsTodoManagement", &wMain::_OptionsTodoManagement_Action},
        {"OptionsUpdateDisplayDefaultswithCurrentValues",
         &wMain::_OptionsUpdateDisplayDefaultswithCurrentValues_Action},
        {"SecurityDecrypt", &wMain::_SecurityDecrypt_Action},
        {"SecurityEncrypt", &wMain::_SecurityEncrypt_Action},
        {"QMBPreferences", &wMain::_QMBPreferences_Action},
        {"OptionsQuickItemEntry", &wMain::_OptionsQuickItemEntry_Action},
        {"HelpSupport", &wMain::_HelpSupport_Action},
        {"EditDeleteAttachmentRecord", &wMain::_EditDeleteAttachmentRecord_Action},
        {"OptionsMy", &wMain::_OptionsMy_Action},
        {"EditCopyFilePathtoClipboard", &wMain::_EditCopyFilePathtoClipboard_Action},
        {"UtilitiesViewWindowSettings", &wMain::_UtilitiesViewWindowSettings_Action},
        {"EditDeleteDocumentandAttachmentRecord",
         &wMain::_EditDeleteDocumentandAttachmentRecord_Action},
        {"HelpTwittercorvanelabs", &wMain::_HelpTwittercorvanelabs_Action},
        {"HelpOnlineManual", &wMain::_HelpOnlineManual_Action},
        {"OptionsFullScreenToggle", &wMain::_OptionsFullScreenToggle_Action},
        {"OptionsLinkTasktoVaultItem", &wMain::_OptionsLinkTasktoVaultItem_Action},
        {"UtilitiesExportVaultItemsforKessowin",
         &wMain::_UtilitiesExportVaultItemsforKessowin_Action},
        {"ActionsExpandedTasksWindow", &wMain::_ActionsExpandedTasksWindow_Action},
        {"ActionsExpandedVaultWindow", &wMain::_ActionsExpandedVaultWindow_Action},
    };
    mMenu* menu = mMenu::instance();
    for (const auto& [name, handler] : bindings)
        menu->setHandler(QString::fromLatin1(name), [this, handler] { return (this->*handler)(); });
    // Shortcuts of a hidden menu bar do nothing; held by the window too, they keep working in
    // full screen, where the menu bar hides, so full screen can always be left.
    for (QAction* item : menu->findChildren<QAction*>()) {
        if (!item->shortcut().isEmpty())
            addAction(item);
    }
}

bool wMain::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(event);
}

void wMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    Event_Close();
}

void wMain::Event_Open()
{
    tbMain1->setVisible(!mGeneralSettings::isOn(mGeneralSettings::GETpHideToolbar()));
    placeOnMainScreen();
    sGetWindowPosition();
    tp1->setValue(kPageTasks);
    if (mCodeBaseGlv::GETpPlatform().compare(QLatin1String("W"), Qt::CaseInsensitive) == 0) {
        form->setBounds(edtSearch, form->bounds(edtSearch).translated(0, 3));
        for (QWidget* editor : {static_cast<QWidget*>(edtItem), static_cast<QWidget*>(edtVItem)})
            form->setBounds(editor, form->bounds(editor).adjusted(0, 0, 0, 1));
    }
    lst1st->setHeading(0, QStringLiteral("Heading"));
    lst1st->setHeading(1, QStringLiteral("Count"));
    lstItems->setHeading(0, QStringLiteral(" "));
    lstItems->setHeading(1, QStringLiteral("Tasks [0]"));
    lstOngoing->setHeading(0, QStringLiteral(" "));
    lstOngoing->setHeading(1, QStringLiteral("Ongoing Items [0]"));
    lstVItems->setHeading(0, QStringLiteral("Vault Items [0]"));
    for (platform::ListBox* attachments : {lstAttach, lstVAttach}) {
        const QStringList headings{QStringLiteral("Name"), QStringLiteral("Creation Date"),
                                   QStringLiteral("Status"), QStringLiteral("ID")};
        for (int column = 0; column < headings.size(); ++column)
            attachments->setHeading(column, headings.at(column));
    }
    lstMy->setHeading(0, QStringLiteral("My Life"));
    stt_VauName->setText(pVauNameDefault);
    sttTodoContact->setText(pContactNameDefault);
    timStart->setPeriod(1000);
    timStart->setMode(platform::Timer::ModeSingle);
}

void wMain::sGetWindowPosition()
{
    mWindowGeometry::sRestore(this, pWindowName);
}

void wMain::sSetupWindow()
{
    sSetupDisplayDefaults();
    sSetupVDisplayDefaults();
    canEncDrop1->setAcceptDrops(true);
    canEncDrop2->setAcceptDrops(true);
    adCats->setEnabled(true);
    adMain->setEnabled(true);
    if (App()->pSchemaUpdatesDue) {
        m_pagesAwaitDatabase = true;
        sFillPagesOnceReadable();
        return;
    }
    m_stepsAwaitDatabase = !mAttachmentSteps::sFinishInterrupted();
    // The connection is told by the start-up; lists that could not be read are rebuilt when
    // the window is next activated.
    sRefreshWindow(true);
    sRefreshVWindow();
    sRefreshMyWindow();
}

// The start-up has told that another program held the database: until it can be read the
// pages stay empty and nothing more is told; then the schema steps run first and the pages
// fill.
void wMain::sFillPagesOnceReadable()
{
    if (App()->pSchemaUpdatesDue) {
        if (!mCodeBaseUpd::fUpdatesOnceReadable())
            return;
        // What the start-up could not connect is connected now.
        App()->SETpDBConnected(true);
        App()->pSchemaUpdatesDue = false;
    }
    // What a crash left half done is put right before the lists show it.
    m_stepsAwaitDatabase = !mAttachmentSteps::sFinishInterrupted();
    m_pagesAwaitDatabase = false;
    sRefreshWindow(true);
    sRefreshVWindow(false);
    sRefreshMyWindow();
}

// The pad or a second organiser may have written while the user was away: whenever the
// window comes back, the counts are read again, so a list picked next agrees with its count.
// A page marked for a rebuild gets its counts with it; the others keep their rows, selection
// and editor. Before the deferred set-up there is no row to count for.
// Nobody asked for this read: one that fails keeps what the pages show and tells nothing, as a
// warning would activate the window again.
void wMain::Event_Activate()
{
    if (m_pagesAwaitDatabase) {
        sFillPagesOnceReadable();
        return;
    }
    if (m_stepsAwaitDatabase)
        m_stepsAwaitDatabase = !mAttachmentSteps::sFinishInterrupted();
    if (App()->GETpDirtyWindow())
        sRefreshWindow(true);
    else if (lst1st->rowCount() > 0)
        sCountTasksList();
    if (App()->GETpVDirtyWindow())
        sRefreshVWindow(false);
    else if (lst2nd->rowCount() > 0)
        sCountVaultItemsList();
}

void wMain::Event_Close()
{
    mWindowGeometry::sStore(this, pWindowName);
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Down"), 1, 0, this);
    // Nobody listens on the path; the connect is started and never waited for.
    IPCLauncher->connectToServer();
    QCoreApplication::exit(0);
}

void wMain::sKeyDown()
{
    using namespace platform::Keyboard;
    if (!asyncShiftKey())
        return;
    if (asyncKeyDown(Qt::Key_Left) && asyncShiftKey()) {
        const int page = tp1->value();
        tp1->setValue(page <= 0 ? pintMaxValue : page - 1);
    }
    if (asyncKeyDown(Qt::Key_Right) && asyncShiftKey()) {
        const int page = tp1->value();
        tp1->setValue(page < pintMaxValue ? page + 1 : 0);
    }
}

void wMain::flipOnArrow(platform::TabPanel* editor, const QString& key)
{
    if (isArrow(key) && !platform::Keyboard::asyncShiftKey())
        editor->setValue(editor->value() == 0 ? 1 : 0);
}

void wMain::tbMain1_Action(QAction* item)
{
    const QString name = item->objectName().toLower();
    if (name == QLatin1String("toosupport"))
        QDesktopServices::openUrl(QUrl(mProgramInfo::GETpSupportForumAddress()));
    else if (name == QLatin1String("toospeak"))
        sSpeak();
    else if (name == QLatin1String("tooencrypt"))
        sEncrypt();
    else if (name == QLatin1String("toodecrypt"))
        sDecrypt();
    else if (name == QLatin1String("tooprint"))
        sPrint();
    else if (name == QLatin1String("tooprefs"))
        wGeneralSettings::instance(this)->Show();
    // The spaces do nothing.
}

void wMain::timCheckUpdates_Action()
{
    mCodebaseStd::sCheckForUpdatesAtStartup(this);
}

void wMain::timStart_Action()
{
    sSetupWindow();
}

bool wMain::canLockMaster_KeyDown(const QString&)
{
    sKeyDown();
    return false;
}

void wMain::tp1_Change()
{
    sttInfo->clear();
    const int page = tp1->value();
    if (page == kPageTasks || page == kPageVault) {
        for (QWidget* strip : std::initializer_list<QWidget*>{edtSearch, canSearch, rr4})
            strip->show();
        edtSearch->setFocus();
        canLockMaster->show();
    } else if (page == kPageMyLife) {
        for (QWidget* strip : std::initializer_list<QWidget*>{edtSearch, rr4, canSearch})
            strip->hide();
        canLockMaster->show();
        lstMy->setFocus();
    }
}

bool wMain::tp1_KeyDown(const QString&)
{
    sKeyDown();
    return false;
}

bool wMain::isCalendarRowSelected() const
{
    const int row = lstItems->listIndex();
    return row >= 0 && isCalendarTag(lstItems->rowTag(row));
}

bool wMain::_DatabaseOpenCreateLocalDB_Action()
{
    wSQLiteDB::instance(this, [this] {
        // Nothing listed or loaded from the database used before stays on the pages, where
        // a save would write it into the new one.
        sClearScreen();
        for (platform::ListBox* list : {lstItems, lstAttach, lstVItems})
            list->deleteAllRows();
        lstItems->setHeading(1, QStringLiteral("Tasks [0]"));
        lstVItems->setHeading(0, QStringLiteral("Vault Items [0]"));
        edtMyTitle->clear();
        edtMyDescription->clear();
        sSetupWindow();
        sBuildHeadings();
    })->Show();
    return true;
}

bool wMain::_FileCheckForUpdates_Action()
{
    mCodebaseStd::sCheckForUpdates(true, this);
    return true;
}

bool wMain::_FileNewProperties_Action()
{
    switch (tp1->value()) {
    case kPageTasks:
        sNewTask();
        break;
    case kPageVault:
        sNewVault();
        break;
    case kPageMyLife:
        sClearMyScreen();
        sRefreshMyWindow();
        break;
    }
    return true;
}

bool wMain::_FileSave_Action()
{
    switch (tp1->value()) {
    case kPageTasks:
        sWrite_2();
        break;
    case kPageVault:
        sWrite_2V();
        break;
    case kPageMyLife:
        sWrite_2My();
        break;
    }
    return true;
}

bool wMain::_HelpAbout_Action()
{
    wAbout::instance()->Show();
    return true;
}

bool wMain::_HelpVisitOurWebsite_Action()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kWebsiteAddress)));
    return true;
}

// The charts have no page of their own: they come up in a window beside this one. Their data
// is read first, so that the window never stands unpainted on screen while a read waits out
// a lock; data that could not be read (told) leaves the charts as they were, and brings up no
// window.
bool wMain::_OptionsCharts_Action()
{
    if (!mCharts::sCreateChartData())
        return true;
    const bool opening = !wCharts::current();
    wCharts* charts = wCharts::instance();
    // A window made smaller to fit the screen is drawn again at its new size.
    if (opening) {
        connect(charts, &wCharts::Resized, this, [this] {
            sChartRedraw(0);
            sChartRedraw(1);
        });
    }
    charts->show();
    charts->raise();
    sDrawCharts();
    return true;
}

bool wMain::_OptionsDigitalVault_Action()
{
    tp1->setValue(kPageVault);
    return true;
}

bool wMain::_OptionsEmailtheCurrentItem_Action()
{
    sPrint();
    return true;
}

bool wMain::_OptionsLinkItemtoContact_Action()
{
    if (isCalendarRowSelected())
        return false;
    if (tp1->value() != kPageMyLife && mGeneralSettings::GETpFennarseDB().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral(
            "You First Need to Select the FennarCRM Database within the Preferences ..."));
        return false;
    }
    if (ItemDialogs* dialogs = ItemDialogs::registered())
        dialogs->showContactPicker();
    return true;
}

bool wMain::_OptionsResetDisplayValuestoDefault_Action()
{
    if (tp1->value() == kPageTasks)
        sResetDisplayDefaults(true);
    else if (tp1->value() == kPageVault)
        sResetVDisplayDefaults();
    return true;
}

bool wMain::_OptionsSpeaktheCurrentItem_Action()
{
    sSpeak();
    return true;
}

bool wMain::_OptionsTodoManagement_Action()
{
    tp1->setValue(kPageTasks);
    return true;
}

bool wMain::_OptionsUpdateDisplayDefaultswithCurrentValues_Action()
{
    if (tp1->value() == kPageTasks)
        sUpdateDisplayDefaults();
    else if (tp1->value() == kPageVault)
        sUpdateVDisplayDefaults();
    return true;
}

bool wMain::_SecurityDecrypt_Action()
{
    sDecrypt();
    return true;
}

bool wMain::_SecurityEncrypt_Action()
{
    sEncrypt();
    return true;
}

bool wMain::_QMBPreferences_Action()
{
    wGeneralSettings::instance(this)->Show();
    return true;
}

bool wMain::_OptionsQuickItemEntry_Action()
{
    if (ItemDialogs* dialogs = ItemDialogs::registered())
        dialogs->showQuickEntry();
    return true;
}

bool wMain::_HelpSupport_Action()
{
    QDesktopServices::openUrl(QUrl(mProgramInfo::GETpSupportForumAddress()));
    return true;
}

bool wMain::_EditDeleteAttachmentRecord_Action()
{
    sDeleteAttachmentRecord();
    return true;
}

bool wMain::_OptionsMy_Action()
{
    tp1->setValue(kPageMyLife);
    return true;
}

bool wMain::_EditCopyFilePathtoClipboard_Action()
{
    sCopyAttachmentPath();
    return true;
}

bool wMain::_UtilitiesViewWindowSettings_Action()
{
    wViewWinSettings::instance()->Show();
    return true;
}

bool wMain::_EditDeleteDocumentandAttachmentRecord_Action()
{
    sDeleteDocumentandAttachmentRecord();
    return true;
}

bool wMain::_HelpTwittercorvanelabs_Action()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kSocialAddress)));
    return true;
}

bool wMain::_HelpOnlineManual_Action()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kOnlineManualAddress)));
    return true;
}

bool wMain::_OptionsFullScreenToggle_Action()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    menuBar()->setVisible(!isFullScreen());
    return true;
}

bool wMain::_OptionsLinkTasktoVaultItem_Action()
{
    if (lstItems->listIndex() < 0 && lstOngoing->listIndex() < 0)
        return false;
    if (isCalendarRowSelected())
        return false;
    if (tp1->value() != kPageTasks) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Select the Tasks Tab First ..."));
        return false;
    }
    if (ItemDialogs* dialogs = ItemDialogs::registered())
        dialogs->showVaultItemPicker();
    return true;
}

bool wMain::_UtilitiesExportVaultItemsforKessowin_Action()
{
    if (ItemDialogs* dialogs = ItemDialogs::registered())
        dialogs->showExportVault();
    return true;
}

// The menu opens the view that the page's Expand button opens, for a stored task in the
// editor; a calendar row is no task.
bool wMain::_ActionsExpandedTasksWindow_Action()
{
    if (edtPK->text().isEmpty() || fEditorHoldsCalendarRow())
        return false;
    pilExpandTask_ButtonAction();
    return true;
}

bool wMain::_ActionsExpandedVaultWindow_Action()
{
    if (edtVPK->text().isEmpty())
        return false;
    pilExpand_ButtonAction();
    return true;
}
