/*
 * Builds the preferences sheet in code, fills it from the general settings when it is made, and
 * writes them back in one call on Save. The controls are created in the constructor and filled
 * only afterwards, by instance(), so both steps are needed for a usable window. Save, Cancel and
 * Escape all end in close(), which makes the close event the one place where the window's position
 * is stored. Choosing a folder changes only the text in the sheet; the setting follows on Save.
 */
#include "wGeneralSettings.h"

#include "core/UnhandledException.h"
#include "core/mGeneralSettings.h"
#include "core/mStd.h"
#include "core/mWindowGeometry.h"
#include "mSettingsForm.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/TabPanel.h"
#include "platform/WindowFrame.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>

using platform::Form;
using platform::WindowFrame;

// The window is deleted on closing, and this pointer then turns null by itself, so that a later
// instance() builds a new one.
QPointer<wGeneralSettings> wGeneralSettings::s_instance;

namespace {

const Form::Locks TopLeft = Form::LockLeft | Form::LockTop;

// Switches are saved as the texts TRUE and FALSE; Event_Open() reads the settings through isOn().
QString fromSwitch(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

wGeneralSettings* wGeneralSettings::instance(QWidget* mainWindow)
{
    // A window still there is returned as it is: its fields are not read again, so what the user
    // has typed is kept, and mainWindow is ignored.
    if (!s_instance) {
        s_instance = new wGeneralSettings(mainWindow);
        s_instance->Event_Open();
    }
    return s_instance;
}

// Shown without blocking anything, so the database may be changed meanwhile.
wGeneralSettings::wGeneralSettings(QWidget* mainWindow) : QDialog(mainWindow)
{
    setAttribute(Qt::WA_DeleteOnClose);
    WindowFrame::set(this, WindowFrame::Sheet, WindowFrame::NoButtons);
    setObjectName(QStringLiteral("wGeneralSettings"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout puts the menu bar above the content widget, so its height comes on top of the
    // content's 400 pixels and the form's coordinates start below it.
    layout->setMenuBar(mStd::instance()->menuBarFor(this));
    auto* content = new QWidget(this);
    content->setMinimumSize(549, 400);
    layout->addWidget(content);
    form = new Form(content, QSize(549, 400));
    // The button pointers are null until this has run, so it comes before the connections below.
    CreateControls();
    // The window's minimum size, the menu bar's included, is known before it is placed.
    layout->activate();
    connect(btnSave, &QPushButton::clicked, this, &wGeneralSettings::btnSave_Action);
    connect(btnCancel, &QPushButton::clicked, this, &wGeneralSettings::btnCancel_Action);
    connect(btnSelectFennarseDB, &QPushButton::clicked, this,
            &wGeneralSettings::btnSelectFennarseDB_Action);
    connect(btnSelectDocsPath, &QPushButton::clicked, this,
            &wGeneralSettings::btnSelectDocsPath_Action);
    form->open();
}

// Rectangles are measured from the content's corner, even for controls inside a page or a group.
// For example, edtLastDB starts at 44 and is 460 wide, so it ends at 504, inside grpDB, which runs
// from 40 to 508; measured from the group it would stick out of its 468 pixels. Whoever moves a
// group must therefore change the rectangles of its controls as well.
void wGeneralSettings::CreateControls()
{
    QWidget* content = form->window();
    const QFont system = platform::Fonts::font(QStringLiteral("System"));
    const QFont small = platform::Fonts::font(QStringLiteral("SmallSystem"));
    const auto newGroup = [&small](const QString& caption, QWidget* parent) {
        auto* group = new QGroupBox(caption, parent);
        group->setFont(small);
        return group;
    };
    const auto newCheckBox = [&system](const QString& caption, QWidget* parent) {
        auto* box = new QCheckBox(caption, parent);
        box->setFont(system);
        return box;
    };

    btnSave = form->add("btnSave", mSettingsForm::newButton(QStringLiteral("Save"), content),
                        {449, 360, 80, 20}, TopLeft, 1);
    btnCancel = form->add("btnCancel", mSettingsForm::newButton(QStringLiteral("Cancel"), content),
                          {359, 360, 80, 20}, TopLeft, 0);
    TabPanel1 = form->add(
        "TabPanel1",
        new platform::TabPanel({QStringLiteral("Configuration"), QStringLiteral("FennarCRM Suite")},
                               content),
        {20, 14, 509, 334}, TopLeft);
    TabPanel1->setTabFont(system);

    // Pages count from 0 in the order of the captions given above, so 1 is the suite's page and 0
    // the configuration's.
    QWidget* suite = TabPanel1->page(1);
    grpFennarse = form->add("grpFennarse", newGroup(QStringLiteral("FennarCRM"), suite),
                            {40, 50, 468, 108}, TopLeft);
    edtFennarseDB = form->add("edtFennarseDB", mSettingsForm::newLocationArea(grpFennarse),
                              {44, 70, 460, 50}, TopLeft);
    btnSelectFennarseDB = form->add("btnSelectFennarseDB",
                                    mSettingsForm::newButton(QStringLiteral("Choose"), grpFennarse),
                                    {44, 128, 80, 20}, TopLeft, 2);

    QWidget* configuration = TabPanel1->page(0);
    grpDB = form->add("grpDB", newGroup(QStringLiteral("Database"), configuration),
                      {40, 50, 468, 80}, TopLeft);
    edtLastDB =
        form->add("edtLastDB", mSettingsForm::newLocationArea(grpDB), {44, 70, 460, 50}, TopLeft);
    grpDocsPath =
        form->add("grpDocsPath", newGroup(QStringLiteral("Attachments Path"), configuration),
                  {40, 138, 468, 108}, TopLeft);
    edtDocsPath = form->add("edtDocsPath", mSettingsForm::newLocationArea(grpDocsPath),
                            {44, 158, 460, 50}, TopLeft);
    btnSelectDocsPath = form->add("btnSelectDocsPath",
                                  mSettingsForm::newButton(QStringLiteral("Choose"), grpDocsPath),
                                  {44, 216, 80, 20}, TopLeft, 3);
    chkUpdateStartup =
        form->add("chkUpdateStartup",
                  newCheckBox(QStringLiteral("Check for Updates at Startup"), configuration),
                  {44, 262, 230, 20}, TopLeft, 4);
    chk2ColourGrid =
        form->add("chk2ColourGrid", newCheckBox(QStringLiteral("Two Colour Grid"), configuration),
                  {284, 262, 220, 20}, TopLeft, 5);
    chkSaveWindowSettings = form->add(
        "chkSaveWindowSettings", newCheckBox(QStringLiteral("Save Window Settings"), configuration),
        {44, 292, 230, 20}, TopLeft, 6);
    chkHideToolbar =
        form->add("chkHideToolbar", newCheckBox(QStringLiteral("Hide Toolbar"), configuration),
                  {284, 292, 220, 20}, TopLeft, 7);
}

void wGeneralSettings::Show()
{
    // For a window already open show() changes nothing; the two calls after it bring it forward
    // from behind others and ask for the focus.
    show();
    raise();
    activateWindow();
}

void wGeneralSettings::closeEvent(QCloseEvent* event)
{
    Event_Close();
    // The base class is not called: QDialog's own closeEvent() goes through reject(), which here
    // calls close() again.
    event->accept();
}

// Escape closes the window as Cancel does.
void wGeneralSettings::reject()
{
    // QDialog's own reject() would not pass through closeEvent(), and the position would not be
    // stored.
    close();
}

void wGeneralSettings::Event_Open()
{
    using namespace mGeneralSettings;
    // Runs before the window is first shown. On the Mac no position is restored, although
    // Event_Close() hands it over for storing on every platform.
    if (!mSettingsForm::fIsMac())
        sGetWindowPosition();
    // Only the bottom two are raised: they start at 360 and are 20 high, so with 10 more they end
    // at 390, still inside the content's 400. The Choose buttons keep their designed height.
    mSettingsForm::sRaiseButtons(form, {btnSave, btnCancel});
    edtLastDB->setPlainText(GETpLastDB());
    edtFennarseDB->setPlainText(GETpFennarseDB());
    edtDocsPath->setPlainText(GETpDocsPath());
    chkUpdateStartup->setChecked(isOn(GETpUpdateAtStartup()));
    chk2ColourGrid->setChecked(isOn(GETp2ColourGrid()));
    chkSaveWindowSettings->setChecked(isOn(GETpSaveWindowSettings()));
    chkHideToolbar->setChecked(isOn(GETpHideToolbar()));
}

void wGeneralSettings::Event_Close()
{
    // Called from closeEvent(), while the window still exists and its geometry can be read.
    mWindowGeometry::sStore(this, pWindowName);
}

void wGeneralSettings::sGetWindowPosition()
{
    // Must use the same name as Event_Close(), since that is the name the position was stored
    // under.
    mWindowGeometry::sRestore(this, pWindowName);
}

// The database setting and the reserved lines are taken as they stand now, not as the
// window found them: the database sheet may have chosen another database meanwhile.
void wGeneralSettings::btnSave_Action()
{
    using namespace mGeneralSettings;
    try {
        // The arguments count by position, and the switches and texts are all QString, so the
        // compiler would not notice two of them swapped.
        sSavePrefs(GETpReserved1(), GETpReserved2(), fromSwitch(chkUpdateStartup), GETpLastDB(),
                   edtFennarseDB->toPlainText(), fromSwitch(chk2ColourGrid),
                   edtDocsPath->toPlainText(), fromSwitch(chkSaveWindowSettings),
                   fromSwitch(chkHideToolbar));
    } catch (const std::exception& e) {
        // The settings file could not be replaced (a full disk, say): the earlier file is whole,
        // so the warning is shown and the sheet stays open with what the user typed; the run
        // goes on, as nothing else in the program is in doubt.
        UnhandledException::sWarn(QString::fromUtf8(e.what()));
        return;
    }
    close();
}

void wGeneralSettings::btnCancel_Action()
{
    // There is nothing to undo, as no control writes to the settings before Save.
    close();
}

void wGeneralSettings::btnSelectFennarseDB_Action()
{
    // The folder's path ends in "/", so the file name is appended directly: a path ending in
    // "Contacts/" becomes "Contacts/FennarCRM_DB". After a cancelled dialog the earlier text
    // stays.
    const QString folder = mSettingsForm::fChooseFolder(this, QStringLiteral("Contacts Folder"));
    if (!folder.isEmpty())
        edtFennarseDB->setPlainText(folder + QStringLiteral("FennarCRM_DB"));
}

void wGeneralSettings::btnSelectDocsPath_Action()
{
    // Here the folder itself is the value, with its closing "/" and no file name added.
    const QString folder = mSettingsForm::fChooseFolder(this, QStringLiteral("Attachments Folder"));
    if (!folder.isEmpty())
        edtDocsPath->setPlainText(folder);
}
