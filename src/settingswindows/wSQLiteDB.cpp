#include "wSQLiteDB.h"

#include "core/UnhandledException.h"
#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mStd.h"
#include "core/mWindowGeometry.h"
#include "data/mCodeBaseDBd.h"
#include "data/mCodeBaseUpd.h"
#include "mSettingsForm.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/UrlPath.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>
#include <utility>

using platform::Form;
using platform::WindowFrame;

QPointer<wSQLiteDB> wSQLiteDB::s_instance;

namespace {

const Form::Locks TopLeft = Form::LockLeft | Form::LockTop;
const QString kSQLiteTag = QStringLiteral("[SQLite]");

} // namespace

wSQLiteDB* wSQLiteDB::instance(QWidget* mainWindow, PagesRebuild rebuildPages)
{
    if (!s_instance) {
        s_instance = new wSQLiteDB(mainWindow, std::move(rebuildPages));
        s_instance->Event_Open();
    }
    return s_instance;
}

wSQLiteDB::wSQLiteDB(QWidget* mainWindow, PagesRebuild rebuildPages)
    : QDialog(mainWindow), m_rebuildPages(std::move(rebuildPages))
{
    setAttribute(Qt::WA_DeleteOnClose);
    WindowFrame::set(this, WindowFrame::Sheet, WindowFrame::CloseButton);
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("wSQLiteDB"));
    setWindowTitle(QStringLiteral("Select / Create New Voskelpro Database"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(mStd::instance()->menuBarFor(this));
    auto* content = new QWidget(this);
    content->setFixedSize(377, 192);
    layout->addWidget(content);
    form = new Form(content, QSize(377, 192));
    CreateControls();
    // The window's minimum size, the menu bar's included, is known before it is placed.
    layout->activate();
    connect(pbSelect, &QPushButton::clicked, this, &wSQLiteDB::pbSelect_Action);
    connect(pbProceed, &QPushButton::clicked, this, &wSQLiteDB::pbProceed_Action);
    connect(pbCancel, &QPushButton::clicked, this, &wSQLiteDB::pbCancel_Action);
    form->open();
}

void wSQLiteDB::CreateControls()
{
    QWidget* content = form->window();
    stt1 =
        form->add("stt1",
                  new platform::Label(
                      QStringLiteral("Select the Location of a New or Existing Database"), content),
                  {20, 14, 328, 23}, TopLeft);
    stt1->setFont(platform::Fonts::font(QStringLiteral("System")));
    stt1->setWordWrap(true);
    edtDBPath =
        form->add("edtDBPath", mSettingsForm::newLocationArea(content), {20, 49, 337, 91}, TopLeft);
    edtDBPath->setFocusPolicy(Qt::ClickFocus);
    edtDBPath->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pbSelect = form->add("pbSelect", mSettingsForm::newButton(QStringLiteral("Select"), content),
                         {20, 152, 80, 20}, TopLeft, 0);
    pbProceed = form->add("pbProceed", mSettingsForm::newButton(QStringLiteral("Proceed"), content),
                          {277, 152, 80, 20}, TopLeft, 1);
    pbProceed->setEnabled(false);
    pbCancel = form->add("pbCancel", mSettingsForm::newButton(QStringLiteral("Cancel"), content),
                         {176, 152, 80, 20}, TopLeft, 2);
}

void wSQLiteDB::Show()
{
    show();
    raise();
    activateWindow();
}

void wSQLiteDB::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

// Escape closes the sheet the way its close box does.
void wSQLiteDB::reject()
{
    close();
}

void wSQLiteDB::Event_Open()
{
    if (!mSettingsForm::fIsMac())
        sGetWindowPosition();
    if (App()->GETpDBConnected())
        edtDBPath->setPlainText(mGeneralSettings::GETpLastDB());
    mSettingsForm::sRaiseButtons(form, {pbCancel, pbProceed, pbSelect});
}

void wSQLiteDB::Event_Close()
{
    sSetWindowPosition();
}

// A stored place only while window settings are kept, with the vault export window's clamps
// (clear of the screen's top left corner); else the sheet opens over the main window, as
// every sheet does.
void wSQLiteDB::sGetWindowPosition()
{
    if (mGeneralSettings::isOn(mGeneralSettings::GETpSaveWindowSettings()))
        mWindowGeometry::sRestoreExport(this, pWindowName);
}

void wSQLiteDB::sSetWindowPosition()
{
    mWindowGeometry::sStore(this, pWindowName);
}

void wSQLiteDB::pbSelect_Action()
{
    const QString folder = mSettingsForm::fChooseFolder(this, QStringLiteral("Database Folder"));
    if (folder.isEmpty())
        return;
    edtDBPath->setPlainText(folder + QStringLiteral("Voskelpro_DB"));
    pbProceed->setEnabled(true);
    pbProceed->setDefault(true);
}

void wSQLiteDB::pbProceed_Action()
{
    bool used = false;
    try {
        used = fUseDatabase(edtDBPath->toPlainText());
    } catch (const std::exception& e) {
        // The settings file could not be written (a full disk, say): the program is back on
        // the database it had, so the reason is shown and the sheet stays open for another
        // try; the run goes on.
        UnhandledException::sWarn(QString::fromUtf8(e.what()));
        return;
    }
    if (used) {
        App()->SETpDirtyWindow(true);
        App()->SETpVDirtyWindow(true);
        if (m_rebuildPages)
            m_rebuildPages();
    }
    close();
}

void wSQLiteDB::pbCancel_Action()
{
    close();
}

bool wSQLiteDB::fUseDatabase(const QString& urlPath)
{
    using namespace mGeneralSettings;
    Voskelpro* app = App();
    const QString previousLastDB = GETpLastDB();
    const QString previousType = app->GETpDatabaseType();
    const bool previouslyConnected = app->GETpDBConnected();
    const auto localPath = platform::UrlPath::toLocalFile(urlPath);
    const bool existed = localPath && QFileInfo::exists(*localPath);
    // Whatever ends the attempt early, an exception included, leaves the program on the
    // database it had.
    auto restore = qScopeGuard([&] {
        SETpLastDB(previousLastDB);
        app->SETpDatabaseType(previousType);
        app->SETpDBConnected(previouslyConnected);
        if (localPath && !existed)
            QFile::remove(*localPath);
    });

    app->SETpDatabaseType(kSQLiteTag);
    if (!mCodeBaseDBd::fCreateDBIfNotExist(urlPath))
        return false;
    if (existed) {
        // A file another program holds is not judged (told already).
        const std::optional<bool> ours = mCodeBaseDBd::fIsMainDatabase(urlPath);
        if (!ours)
            return false;
        if (!*ours) {
            mCodebaseStd::sDisplayWarningMessage(
                QStringLiteral(
                    "The Voskelpro_DB File in this Folder is Not a Voskelpro Database ..."),
                this);
            return false;
        }
    }
    const QString lastDB = kSQLiteTag + QLatin1Char(' ') + urlPath;
    SETpLastDB(lastDB);
    // A connection attempt that ends in an exception leaves the flag unconnected.
    app->SETpDBConnected(false);
    if (!mCodeBaseDBd::fCreateDefaultRecords() || !mCodeBaseDBd::fConnectDB())
        return false;
    // As at start-up: a new database gets its system table and categories now, not only at
    // the next start. One that could not get them (told) is not used.
    if (!mCodeBaseUpd::sUpdates())
        return false;
    sSavePrefs(GETpReserved1(), GETpReserved2(), GETpUpdateAtStartup(), lastDB, GETpFennarseDB(),
               GETp2ColourGrid(), GETpDocsPath(), GETpSaveWindowSettings(), GETpHideToolbar());
    restore.dismiss();
    return true;
}
