/*
 * Opens the real main window and checks it from outside: where its controls sit, what its timers,
 * keys, menu commands and toolbar do, and what it stores on closing. Each test and each data row
 * starts with a new temporary program folder, default preferences, a local web server for update
 * checks and a scripted responder that records messages. Preferences and cached geometry are read
 * while the window is being made, so a test stores them first and calls open() afterwards. The
 * window is deleted after every row; only the control snapshot taken for the placement rows is
 * kept from row to row.
 */
#include "LocalHttpServer.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include "controls/ActionBar.h"
#include "controls/PillButton.h"
#include "core/StartupServices.h"
#include "core/Voskelpro.h"
#include "core/cAutoUpdate.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mMenu.h"
#include "core/mProgramInfo.h"
#include "core/wAbout.h"
#include "data/mCodeBaseDBd.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/RadioGroup.h"
#include "platform/RoundedBox.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"
#include "platform/TypingLimit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QTextEdit>

namespace {

// One control of the form as designed: where it sits at 936 x 538, which window edges it
// keeps its distance from (L, T, R, B), and how it starts.
struct Control
{
    // Has to equal the control's objectName: it is the data row's tag and the key for looking up
    // what was seen.
    const char* name;
    // Compared with the meta-object's class name, so classes in a namespace need it spelled out,
    // as in platform::Label.
    const char* kind;
    const char* parent; // "window", a container's name, or a tab panel and page number
    // Measured from the window's content area even for nested controls: edtSearch at x 60 lies
    // inside rr4, which starts at x 20.
    QRect rect;
    // Read by looking for single letters, so their order has no meaning. Without R and B a control
    // stays where it is.
    const char* anchors;
    // Compared as one string, so "hidden" has to come before "disabled", with one blank between
    // them.
    const char* state; // "", "hidden", "disabled" or both
};

// In creation order; the toolbar, the timers and the socket are not placed controls.
const Control kControls[] = {
    {"grpHidden", "QGroupBox", "window", {763, 604, 440, 387}, "LTRB", "hidden disabled"},
    {"edtPK", "QLineEdit", "grpHidden", {821, 658, 80, 22}, "LT", "hidden"},
    {"edtType", "QLineEdit", "grpHidden", {821, 692, 80, 22}, "LT", "hidden"},
    {"edtUrgency", "QLineEdit", "grpHidden", {913, 658, 80, 22}, "LT", "hidden"},
    {"edtHeadingPK", "QLineEdit", "grpHidden", {913, 692, 80, 22}, "LT", "hidden"},
    {"edtDateInserted", "QLineEdit", "grpHidden", {821, 726, 80, 22}, "LT", "hidden"},
    {"edtDateUpdated", "QLineEdit", "grpHidden", {913, 726, 80, 22}, "LT", "hidden"},
    {"edtEncrypted", "QLineEdit", "grpHidden", {1005, 658, 80, 22}, "LT", "hidden"},
    {"edtActive", "QLineEdit", "grpHidden", {1005, 692, 80, 22}, "LT", "hidden"},
    {"edtUser", "QLineEdit", "grpHidden", {1005, 726, 80, 22}, "LT", "hidden"},
    {"edtMetaData", "QLineEdit", "grpHidden", {1006, 658, 80, 22}, "LT", "hidden"},
    {"edtPriority", "QLineEdit", "grpHidden", {1006, 692, 80, 22}, "LT", "hidden"},
    {"edtVCategoryPK", "QLineEdit", "grpHidden", {1005, 834, 80, 22}, "LT", "hidden"},
    {"edtVPK", "QLineEdit", "grpHidden", {821, 834, 80, 22}, "LT", "hidden"},
    {"edtVEncrypted", "QLineEdit", "grpHidden", {821, 868, 80, 22}, "LT", "hidden"},
    {"edtVUser", "QLineEdit", "grpHidden", {821, 902, 80, 22}, "LT", "hidden"},
    {"edtVDateInserted", "QLineEdit", "grpHidden", {913, 834, 80, 22}, "LT", "hidden"},
    {"edtVDateUpdated", "QLineEdit", "grpHidden", {913, 868, 80, 22}, "LT", "hidden"},
    {"edtVMetaData", "QLineEdit", "grpHidden", {913, 902, 80, 22}, "LT", "hidden"},
    {"slideAnimate0", "QSlider", "grpHidden", {824, 760, 112, 16}, "LT", "hidden disabled"},
    {"slideAnimate1", "QSlider", "grpHidden", {948, 760, 112, 16}, "LT", "hidden disabled"},
    {"chkKeepHeaders", "QCheckBox", "grpHidden", {896, 632, 97, 20}, "LT", "hidden disabled"},
    {"edtPrint", "QTextEdit", "grpHidden", {1036, 795, 34, 22}, "LT", "hidden disabled"},
    {"chkKeepVHeaders", "QCheckBox", "grpHidden", {1007, 867, 63, 31}, "LT", "hidden disabled"},
    {"edtMyPK", "QLineEdit", "grpHidden", {821, 936, 80, 22}, "LT", "hidden"},
    {"edtMyDateUpdated", "QLineEdit", "grpHidden", {913, 936, 80, 22}, "LT", "hidden"},
    {"edt_VauPK", "QLineEdit", "grpHidden", {1005, 936, 80, 22}, "LT", "hidden"},
    {"canLock", "platform::Canvas", "grpHidden", {913, 799, 33, 36}, "LB", "hidden"},
    {"canLockV", "platform::Canvas", "grpHidden", {953, 799, 33, 36}, "RB", "hidden"},
    {"canLockMy", "platform::Canvas", "grpHidden", {993, 799, 33, 36}, "RB", "hidden"},
    {"popupPRIORITY",
     "platform::PopupMenu",
     "grpHidden",
     {1008, 905, 68, 20},
     "T",
     "hidden disabled"},
    {"txtPath", "QTextEdit", "grpHidden", {1097, 714, 57, 32}, "LRB", "hidden"},
    {"txtPathTask", "QTextEdit", "grpHidden", {1097, 675, 57, 32}, "LRB", "hidden"},
    {"pbUpdate", "QPushButton", "grpHidden", {821, 631, 69, 20}, "LB", "hidden disabled"},
    {"rr4", "platform::RoundedBox", "window", {20, 489, 437, 28}, "LB", ""},
    {"edtSearch", "QLineEdit", "rr4", {60, 494, 363, 18}, "LB", ""},
    {"canSearch", "platform::Canvas", "rr4", {28, 494, 27, 23}, "LB", ""},
    {"canLockMaster", "platform::Canvas", "window", {468, 488, 33, 36}, "LB", ""},
    {"lstVDummy", "platform::ListBox", "window", {695, 1077, 234, 6}, "LTB", "hidden disabled"},
    {"sttInfo", "platform::Label", "window", {607, 496, 309, 20}, "LRB", ""},
    {"recChart0", "platform::RoundedBox", "window", {538, 625, 97, 103}, "LTB", "hidden disabled"},
    {"canChart0", "platform::Canvas", "recChart0", {553, 637, 66, 78}, "LTB", "hidden"},
    {"recChart1", "platform::RoundedBox", "window", {644, 625, 97, 103}, "LTRB", "hidden"},
    {"canChart1", "platform::Canvas", "recChart1", {659, 637, 66, 63}, "LTR", "hidden"},
    {"canCorvane", "platform::Canvas", "window", {1088, 775, 103, 37}, "LB", "hidden"},
    {"tp1", "platform::TabPanel", "window", {20, 10, 896, 466}, "LTRB", ""},
    {"lst1st", "platform::ListBox", "tp1:0", {27, 57, 175, 386}, "LTB", ""},
    {"rrMy2", "platform::RoundedBox", "tp1:2", {295, 46, 612, 382}, "LTRB", ""},
    {"edtMyTitle", "QLineEdit", "rrMy2", {307, 54, 559, 25}, "LTR", ""},
    {"edtMyDescription", "QTextEdit", "rrMy2", {307, 83, 592, 335}, "LTRB", ""},
    {"abC2C3", "AutoButton", "rrMy2", {873, 53, 26, 26}, "TR", ""},
    {"adMain", "ActionBar", "tp1:0", {27, 442, 175, 22}, "LB", "disabled"},
    {"adCats", "ActionBar", "tp1:1", {27, 442, 197, 22}, "LB", "disabled"},
    {"avVItems", "ActionBar", "tp1:1", {223, 442, 234, 22}, "LB", ""},
    {"lstMy", "platform::ListBox", "tp1:2", {27, 46, 256, 138}, "LTB", ""},
    {"rrMy", "platform::RoundedBox", "tp1:2", {27, 203, 256, 225}, "LB", ""},
    {"canMyImages", "platform::Canvas", "rrMy", {49, 214, 221, 202}, "LB", ""},
    {"abItems", "ActionBar", "tp1:0", {201, 442, 256, 22}, "LB", ""},
    {"pilWriteMy", "PillButton", "tp1:2", {796, 446, 100, 18}, "RB", "disabled"},
    {"lstVItems", "platform::ListBox", "tp1:1", {223, 57, 234, 386}, "LTB", ""},
    {"lst2nd", "platform::ListBox", "tp1:1", {27, 57, 197, 386}, "LTB", ""},
    {"chk_vausticky", "QCheckBox", "tp1:1", {589, 445, 58, 20}, "LB", ""},
    {"stt_VauName", "platform::Label", "tp1:0", {567, 412, 334, 20}, "LRB", ""},
    {"sttTodoContact", "platform::Label", "tp1:0", {567, 389, 334, 20}, "LRB", ""},
    {"lblV1", "platform::Label", "tp1:0", {477, 412, 78, 20}, "LB", ""},
    {"lblFCRM", "platform::Label", "tp1:0", {477, 389, 78, 20}, "LB", ""},
    {"lblFCRMV", "platform::Label", "tp1:1", {477, 389, 78, 20}, "LB", ""},
    {"sttVaultContact", "platform::Label", "tp1:1", {567, 389, 334, 20}, "LRB", ""},
    {"tpV", "platform::TabPanel", "tp1:1", {470, 39, 434, 298}, "LTRB", ""},
    {"popupCATEGORY", "platform::PopupMenu", "tpV:0", {477, 312, 419, 20}, "LB", ""},
    {"popupFONTNAMEV", "platform::PopupMenu", "tpV:0", {477, 281, 158, 20}, "LB", ""},
    {"popupFONTSIZEV", "platform::PopupMenu", "tpV:0", {644, 281, 85, 20}, "LB", ""},
    {"ColourBV", "platform::Canvas", "tpV:0", {766, 279, 24, 24}, "LB", ""},
    {"ColourFV", "platform::Canvas", "tpV:0", {739, 279, 24, 24}, "LB", ""},
    {"chk_BoldV", "QCheckBox", "tpV:0", {797, 281, 28, 20}, "LB", ""},
    {"chk_UnderlineV", "QCheckBox", "tpV:0", {834, 281, 28, 20}, "LB", ""},
    {"chk_ItalicV", "QCheckBox", "tpV:0", {871, 281, 28, 20}, "LB", ""},
    {"edtVItem", "QTextEdit", "tpV:0", {477, 113, 421, 150}, "LTRB", ""},
    {"edtVTitle", "QLineEdit", "tpV:0", {477, 78, 388, 25}, "LTR", ""},
    {"abC2C2", "AutoButton", "tpV:0", {872, 77, 26, 26}, "TR", ""},
    {"pilAttach", "PillButton", "tpV:1", {684, 312, 100, 18}, "RB", ""},
    {"rbDropAction(0)", "QRadioButton", "tpV:1", {478, 311, 52, 20}, "LB", ""},
    {"rbDropAction(1)", "QRadioButton", "tpV:1", {542, 311, 52, 20}, "LB", ""},
    {"lstVAttach", "platform::ListBox", "tpV:1", {478, 78, 418, 210}, "LTRB", ""},
    {"pilCopyOut", "PillButton", "tpV:1", {796, 312, 100, 18}, "RB", ""},
    {"lstItems", "platform::ListBox", "tp1:0", {201, 57, 256, 122}, "LTB", ""},
    {"lstOngoing", "platform::ListBox", "tp1:0", {201, 201, 256, 242}, "LB", ""},
    {"tpT", "platform::TabPanel", "tp1:0", {470, 39, 434, 298}, "LTRB", ""},
    {"lstAttach", "platform::ListBox", "tpT:1", {478, 78, 418, 210}, "LTRB", ""},
    {"edtTitle", "QLineEdit", "tpT:0", {477, 78, 388, 25}, "LTR", ""},
    {"edtItem", "QTextEdit", "tpT:0", {477, 113, 421, 150}, "LTRB", ""},
    {"abC2C1", "AutoButton", "tpT:0", {872, 77, 26, 26}, "TR", ""},
    {"pilCopyOutTask", "PillButton", "tpT:1", {796, 312, 100, 18}, "RB", ""},
    {"pilAttachTask", "PillButton", "tpT:1", {684, 312, 100, 18}, "RB", ""},
    {"rbDropActionTask(1)", "QRadioButton", "tpT:1", {542, 311, 52, 20}, "RB", ""},
    {"rbDropActionTask(0)", "QRadioButton", "tpT:1", {478, 311, 52, 20}, "RB", ""},
    {"ColourB", "platform::Canvas", "tpT:0", {766, 279, 24, 24}, "LB", ""},
    {"ColourF", "platform::Canvas", "tpT:0", {739, 279, 24, 24}, "LB", ""},
    {"popupFONTNAME", "platform::PopupMenu", "tpT:0", {477, 281, 140, 20}, "LB", ""},
    {"popupFONTSIZE", "platform::PopupMenu", "tpT:0", {627, 281, 100, 20}, "LB", ""},
    {"chk_Bold", "QCheckBox", "tpT:0", {797, 281, 28, 20}, "LB", ""},
    {"popupURGENCY", "platform::PopupMenu", "tpT:0", {477, 312, 140, 20}, "LB", ""},
    {"popupTYPE", "platform::PopupMenu", "tpT:0", {627, 312, 140, 20}, "LB", ""},
    {"popupHEADING", "platform::PopupMenu", "tpT:0", {777, 312, 119, 20}, "LB", ""},
    {"chk_Underline", "QCheckBox", "tpT:0", {834, 281, 28, 20}, "LB", ""},
    {"chk_Italic", "QCheckBox", "tpT:0", {871, 281, 28, 20}, "LB", ""},
    {"pilExpand", "PillButton", "tp1:1", {477, 446, 100, 18}, "LB", ""},
    {"pilVaultSave", "PillButton", "tp1:1", {796, 446, 100, 18}, "RB", ""},
    {"pilTaskSave", "PillButton", "tp1:0", {796, 446, 100, 18}, "RB", ""},
    {"pilExpandTask", "PillButton", "tp1:0", {477, 446, 100, 18}, "LB", ""},
    {"pilVAV", "PillButton", "tp1:0", {589, 446, 100, 18}, "LB", ""},
    {"lblBullets", "platform::Label", "tp1:0", {206, 183, 248, 14}, "LB", ""},
    {"canEncDrop1", "platform::Canvas", "tp1:0", {475, 339, 422, 50}, "LB", ""},
    {"chk_tdosticky", "QCheckBox", "tp1:0", {701, 445, 58, 20}, "LB", ""},
    {"canEncDrop2", "platform::Canvas", "tp1:1", {475, 339, 422, 50}, "LB", ""},
    {"Rectangle1", "platform::RoundedBox", "window", {0, 0, 0, 0}, "LT", "hidden"},
};

// Width and height grow by different amounts, so a mix-up of the two directions shows in the
// results.
const QSize kGrowth(100, 60);

// Where an anchored control goes when the window grows by kGrowth.
QRect grown(const QRect& rect, const QString& anchors)
{
    // Anchored on both sides a control stretches; anchored on the far side alone it moves.
    // sttInfo, LRB at (607, 496) and 309 wide, becomes 409 wide and moves down to y 556.
    // pilTaskSave, RB at (796, 446), moves to (896, 506) and keeps its size.
    QRect r = rect;
    if (anchors.contains('R'))
        anchors.contains('L') ? r.setWidth(r.width() + kGrowth.width())
                              : r.translate(kGrowth.width(), 0);
    if (anchors.contains('B'))
        anchors.contains('T') ? r.setHeight(r.height() + kGrowth.height())
                              : r.translate(0, kGrowth.height());
    return r;
}

// A namespace-scope object is constructed before main() runs, and so before the application object
// exists.
const TwoOffscreenScreens screens;

// The start-up as the program runs it: the real data layer, then this window with its
// deferred set-up.
class ProgramStartup : public StartupServices
{
public:
    bool connectLastDB() override { return mCodeBaseDBd::fConnectLastDB(); }
    bool lastDBBusy() override { return mCodeBaseDBd::fLastDBBusy(); }
    // Schema updates are left out of this start-up; connecting and the busy check go to the real
    // data layer.
    void runSchemaUpdates() override {}
    void showMainWindow() override
    {
        wMain* window = wMain::instance();
        // Switched off before the window shows, so that no update check can start in the middle of
        // a test.
        window->timCheckUpdates->setMode(platform::Timer::ModeOff);
        window->Show();
        // Runs the deferred set-up at once instead of one second later, so Event_Open() returns
        // with everything read that the start-up reads.
        window->timStart->fire();
    }
};

} // namespace

// The main window frame: its form, timers, opening and deferred set-up, pages and page
// keys, menu commands, toolbar and closing.
class TestMainWindow : public QObject
{
    Q_OBJECT

public:
    // Web pages the window opens land here instead of in a browser.
    Q_INVOKABLE void openUrl(const QUrl& url) { openedUrls << url.toString(); }

private:
    QScopedPointer<TempProgramFolder> folder;
    QScopedPointer<LocalHttpServer> server;
    QScopedPointer<platform::ScriptedResponder> responder;
    // Turns null by itself when the window is deleted, so cleanup() can delete it even after a
    // test has done so.
    QPointer<wMain> window;
    QStringList openedUrls;

    // Names the few preferences these tests vary and passes fixed values for the rest.
    // linkItemToContact() hands over its CRM database through fennarseDB.
    static void setPrefs(const QString& updateAtStartup, const QString& saveWindowSettings,
                         const QString& hideToolbar, const QString& fennarseDB = QString())
    {
        mGeneralSettings::sSavePrefs({}, {}, updateAtStartup, {}, fennarseDB, "FALSE", {},
                                     saveWindowSettings, hideToolbar);
    }

    // Works on the program's single window: instance() keeps returning the same object until that
    // is deleted. qFail only records the failure, so the caller still gets a usable pointer.
    wMain* open()
    {
        window = wMain::instance();
        window->Show();
        // A window that never came up fails this test only, not the whole run.
        if (!QTest::qWaitForWindowActive(window))
            QTest::qFail("main window not active", __FILE__, __LINE__);
        return window;
    }

    // Gives the parent in the notation of kControls. A tab page is a child of its TabPanel, so
    // edtTitle comes out as "tpT:0". The parent of edtMyTitle is the box rrMy2 and not a page, so
    // it comes out as plain "rrMy2", though that box itself sits on a page.
    static QString parentOf(const QWidget* control, const QWidget* content)
    {
        const QWidget* parent = control->parentWidget();
        if (parent == content)
            return "window";
        if (auto* tabs = qobject_cast<platform::TabPanel*>(parent->parentWidget())) {
            for (int i = 0; i < tabs->pageCount(); ++i) {
                if (tabs->page(i) == parent)
                    return tabs->objectName() + ':' + QString::number(i);
            }
        }
        return parent->objectName();
    }

    static QString stateOf(const QWidget* control)
    {
        QStringList state;
        // isHidden() is true only for a control that was hidden itself. isVisible() would also be
        // false for everything on a tab page that is not in front.
        if (control->isHidden())
            state << "hidden";
        // Its own setting: the hidden group's fields are disabled with the group only.
        if (control->testAttribute(Qt::WA_ForceDisabled))
            state << "disabled";
        return state.join(' ');
    }

    // What one window shows of each control, at the designed size and grown by kGrowth.
    struct SeenControl
    {
        QString kind, parent, state;
        QRect designed, grown;
    };
    // Filled by the first row of controlPlaces() and kept for the later ones. It holds plain
    // values and no widget pointers, so it stays valid after cleanup() has deleted the window.
    QHash<QString, SeenControl> seenControls;

    // Measures all controls in one window: first at the minimum size, which is the designed one,
    // then enlarged. The second pass only fills in the grown rectangle of entries the first pass
    // made.
    void lookAtEveryControl()
    {
        wMain* w = open();
        w->resize(w->minimumSize());
        for (const QWidget* control : w->form->controls()) {
            seenControls.insert(control->objectName(),
                                {control->metaObject()->className(),
                                 parentOf(control, w->centralWidget()), stateOf(control),
                                 w->form->bounds(control), QRect()});
        }
        w->resize(w->minimumSize() + kGrowth);
        for (const QWidget* control : w->form->controls())
            seenControls[control->objectName()].grown = w->form->bounds(control);
    }

    // A click is a press followed by a release, so no key stays down between calls.
    // bothArrowsHeldStepBackAndForth() needs a held key and therefore sends its own events.
    static void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(target, key, modifiers);
    }

    // Closing quits through the event loop: a loop that ends with 0 saw the program quit.
    int closeInLoop()
    {
        QEventLoop loop;
        // With no delay the close still waits until the loop runs, so the quit reaches a running
        // loop and ends it.
        QTimer::singleShot(0, window, [this] { window->close(); });
        // Ends the loop with 99 if the window does not quit within five seconds, so the test fails
        // instead of hanging. The loop is the timer's context object, so the timer dies with it.
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(99); });
        return loop.exec();
    }

    // The stored row of the main window; null when there is none.
    static QRect cachedGeometry()
    {
        // Reads through a connection of its own, so the result is what the window really stored. A
        // failed connection, a failed query and an empty result all give the null rectangle.
        platform::SqlConnection db(mCodeBaseCsh::cacheFilePath());
        auto row = db.connect() ? db.select("SELECT win_left, win_top, win_width, win_height "
                                            "FROM csh_win_main WHERE win_name = 'Main'")
                                : std::nullopt;
        if (!row || row->recordCount() == 0)
            return QRect();
        row->moveFirst();
        // Fields count from 1 and follow the SELECT list: left, top, width, height, the same order
        // QRect takes.
        return QRect(row->field(1).toInt(), row->field(2).toInt(), row->field(3).toInt(),
                     row->field(4).toInt());
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodebaseStd::sSetFileNameConstants();
        mCodeBaseGlv::SETpPlatform("L");
        // Links are passed on by scheme and by method name, so openUrl() has to stay invokable by
        // that name. Only https links arrive there.
        QDesktopServices::setUrlHandler("https", this, "openUrl");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("https"); }

    void init()
    {
        // The folder comes first, so that it is in place before the cache database and the
        // preferences are written.
        folder.reset(new TempProgramFolder);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        // The quiet default: no update check at start, no stored window position, toolbar shown.
        // Tests that need another setting save again before they open the window.
        setPrefs("FALSE", "FALSE", "FALSE");
        server.reset(new LocalHttpServer);
        // Sends update checks to the local server, where requests can be counted and nothing
        // depends on a network.
        cAutoUpdate::setPageBaseAddress(server->address() + "/autoupdate/");
        // Emptied first, because reset(new ...) alone would construct the new responder while the
        // old one still exists and destroy the old one last.
        responder.reset();
        responder.reset(new platform::ScriptedResponder);
        openedUrls.clear();
        // These two flags belong to the application object and outlive a window, so one test's
        // setting would reach the next.
        App()->SETpDirtyWindow(false);
        App()->SETpVDirtyWindow(false);
    }

    void cleanup()
    {
        delete window;
        // Only the About command brings up this window, so there is often none to delete.
        if (QWidget* about = wAbout::instance())
            delete about;
        // Carries out pending deleteLater() calls, which would otherwise stay queued until some
        // later test runs an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void windowSettingsAndStartingValues()
    {
        wMain* w = open();
        QCOMPARE(wMain::instance(), w);
        QCOMPARE(w->windowTitle(), QString("Voskelpro"));
        // The designed size is that of the content area; the menu bar and the toolbar come on top
        // of it.
        QCOMPARE(w->centralWidget()->size(), QSize(936, 538));
        QCOMPARE(w->maximumSize(), QSize(32000, 32000));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Within the frame the platform adds once the window shows.
        QVERIFY(qAbs(w->frameGeometry().center().x() - screen.center().x()) <= 4);
        QVERIFY(qAbs(w->frameGeometry().center().y() - screen.center().y()) <= 4);
        QCOMPARE(w->menuBar(), mMenu::instance());
        // Far below the minimum: the window stops at the smallest size that still leaves the
        // content its 936 x 538.
        w->resize(300, 200);
        QCOMPARE(w->centralWidget()->size(), QSize(936, 538));

        QCOMPARE(w->pWindowName, QString("Main"));
        QCOMPARE(w->pDropAction, QString("MOVE"));
        QCOMPARE(w->pDropActionTask, QString());
        QCOMPARE(w->pVauNameDefault, QString("None"));
        QCOMPARE(w->pContactNameDefault, QString("None"));
        QCOMPARE(w->pintMaxValue, 2);
        QCOMPARE(w->pListLineBoldColour, QColor(0xB3, 0xB3, 0xB3));
        QVERIFY(w->picChart.isNull() && w->picChart2.isNull());
        QVERIFY(w->pUpdGUID.isEmpty() && w->pVUpdGuid.isEmpty() && w->pMyUpdGUID.isEmpty());

        // What opening leaves: the Tasks page, the labels and the list headings.
        QCOMPARE(w->tp1->value(), 0);
        QCOMPARE(w->stt_VauName->text(), QString("None"));
        QCOMPARE(w->sttTodoContact->text(), QString("None"));
        QCOMPARE(w->lstMy->heading(0), QString("My Life"));
        QCOMPARE(w->lst1st->heading(1), QString("Count"));
        QCOMPARE(w->lstItems->heading(1), QString("Tasks [0]"));
        QCOMPARE(w->lstOngoing->heading(1), QString("Ongoing Items [0]"));
        QCOMPARE(w->lstVItems->heading(0), QString("Vault Items [0]"));
        QCOMPARE(w->lstAttach->heading(3), QString("ID"));
        QCOMPARE(w->lstVAttach->heading(1), QString("Creation Date"));
        QVERIFY(w->sttInfo->text().startsWith("Voskelpro"));
        QVERIFY(w->rbDropAction->button(1)->isChecked());
        QVERIFY(w->rbDropActionTask->button(1)->isChecked());
        QVERIFY(w->chk_vausticky->isChecked());
        QVERIFY(!w->chk_tdosticky->isChecked());
        // The limits apply to typing: 20 characters in the search field, 50 in either title.
        QCOMPARE(platform::TypingLimit::of(w->edtSearch), 20);
        QCOMPARE(w->edtSearch->placeholderText(), QString("  Search ..."));
        QCOMPARE(platform::TypingLimit::of(w->edtTitle), 50);
        QCOMPARE(platform::TypingLimit::of(w->edtVTitle), 50);
        QVERIFY(w->edtMyTitle->isReadOnly());
        QCOMPARE(w->pilTaskSave->caption(), QString("Save"));
        QCOMPARE(w->pilVAV->caption(), QString("View Vault"));
        // The label is a line of bullets, counted by character code so that other characters in it
        // do not matter.
        QCOMPARE(w->lblBullets->text().count(QChar(0x2022)), 11);
    }

    void controlsInCreationOrder()
    {
        wMain* w = open();
        QStringList expected;
        for (const Control& c : kControls)
            expected << c.name;
        QStringList actual;
        for (const QWidget* control : w->form->controls())
            actual << control->objectName();
        // Comparing the whole lists catches a control that is absent, one too many, or one in
        // another position.
        QCOMPARE(actual, expected);
        // With the toolbar, the seven timers and the socket: 125 controls.
        QCOMPARE(w->findChildren<platform::Timer*>().size(), 7);
        // The sum asks for 116 placed controls, one for each row of kControls. A control added to
        // the window needs a new row there and a new total here.
        QCOMPARE(actual.size() + 1 + 7 + 1, 125);
    }

    // The drop areas sit below the editor panel, clear of it and of every other control on
    // their page, at the opening size and in a grown window.
    void dropAreasOverlapNothing_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<int>("page");
        QTest::newRow("Tasks") << "canEncDrop1" << 0;
        QTest::newRow("Vault") << "canEncDrop2" << 1;
    }

    void dropAreasOverlapNothing()
    {
        QFETCH(QString, drop);
        QFETCH(int, page);
        wMain* w = open();
        const QWidget* area = w->findChild<QWidget*>(drop);
        QVERIFY(area);
        // Both sizes matter, because the editor panel stretches while the drop area only moves. At
        // the opening size tpT ends at y 337 and the drop area starts at 339; 60 pixels taller
        // they are at 397 and 399.
        for (const QSize& size : {w->minimumSize(), w->minimumSize() + kGrowth}) {
            w->resize(size);
            const QRect place = w->form->bounds(area);
            for (const QWidget* control : w->form->controls()) {
                // Only controls directly on the same page are compared. Those inside the editor
                // panel lie within its rectangle, and hidden ones take no room on screen.
                if (control == area || control->parentWidget() != w->tp1->page(page) ||
                    control->isHidden())
                    continue;
                QVERIFY2(!w->form->bounds(control).intersects(place),
                         qPrintable(control->objectName()));
            }
        }
    }

    void controlPlaces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("anchors");
        QTest::addColumn<QString>("state");
        // One row for each control, tagged with its name, so a failure names the control that
        // moved.
        for (const Control& c : kControls)
            QTest::newRow(c.name) << QString(c.kind) << QString(c.parent) << c.rect
                                  << QString(c.anchors) << QString(c.state);
    }

    void controlPlaces()
    {
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(QString, anchors);
        QFETCH(QString, state);
        // Cleanup deletes the window after every row, so measuring once saves opening it again for
        // each of the other rows.
        if (seenControls.isEmpty())
            lookAtEveryControl();
        // An unknown name gives an empty entry, so the first comparison fails with the control's
        // name in the report.
        const SeenControl seen = seenControls.value(QTest::currentDataTag());
        QCOMPARE(seen.kind, kind);
        QCOMPARE(seen.parent, parent);
        QCOMPARE(seen.state, state);
        QCOMPARE(seen.designed, rect);
        QCOMPARE(seen.grown, grown(rect, anchors));
    }

    void hiddenRecordFields()
    {
        wMain* w = open();
        // The hidden group is placed at (763, 604), below the designed content. With 600 pixels
        // more each way it would come into view if it were not really hidden.
        w->resize(w->minimumSize() + QSize(600, 600));
        const QList<QLineEdit*> fields = w->grpHidden->findChildren<QLineEdit*>();
        // Counts the line edits alone; the group's text edits, check boxes and sliders are of
        // other classes.
        QCOMPARE(fields.size(), 21);
        for (QLineEdit* field : fields) {
            QVERIFY2(field->text().isEmpty() && field->isReadOnly() && !field->isVisible(),
                     qPrintable(field->objectName()));
        }
        // Code fills them; the user cannot type into them.
        w->edtPK->setText("12");
        QTest::keyClicks(w->edtPK, "34");
        QCOMPARE(w->edtPK->text(), QString("12"));
        QVERIFY(!w->grpHidden->isVisible());
        QVERIFY(w->chkKeepHeaders->isChecked() && w->chkKeepVHeaders->isChecked());
        // The sliders rest at full length, which is why starting the chart animation first drops
        // them to 0.
        QCOMPARE(w->slideAnimate0->value(), 1000);
        QCOMPARE(w->slideAnimate1->maximum(), 1000);
        // These are not shown even in the enlarged window, which is big enough to reach the places
        // where they were designed.
        for (QWidget* never : std::initializer_list<QWidget*>{w->lstVDummy, w->recChart0,
                                                              w->canChart1, w->canCorvane})
            QVERIFY(!never->isVisible());
    }

    void timers_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("mode");
        // The three write timers wait 5000 ms and are off after opening, so nothing is written by
        // itself until something turns them on.
        QTest::newRow("timWrite") << 5000 << int(platform::Timer::ModeOff);
        QTest::newRow("timAnimation0") << 10 << int(platform::Timer::ModeOff);
        QTest::newRow("timAnimation1") << 10 << int(platform::Timer::ModeOff);
        // A single shot: the update check comes once, three seconds after opening, and does not
        // repeat.
        QTest::newRow("timCheckUpdates") << 3000 << int(platform::Timer::ModeSingle);
        QTest::newRow("timWriteV") << 5000 << int(platform::Timer::ModeOff);
        QTest::newRow("timWriteMy") << 5000 << int(platform::Timer::ModeOff);
        // Opening arms the start timer for one second.
        QTest::newRow("timStart") << 1000 << int(platform::Timer::ModeSingle);
    }

    void timers()
    {
        QFETCH(int, period);
        QFETCH(int, mode);
        if (!window)
            open();
        // The row's tag is the timer's object name, so the table has to spell it exactly.
        auto* timer = window->findChild<platform::Timer*>(QTest::currentDataTag());
        QVERIFY(timer);
        QCOMPARE(timer->period(), period);
        QCOMPARE(int(timer->mode()), mode);
        QCOMPARE(window->IPCLauncher->serverName(), QString("q73"));
    }

    void updateCheckFollowsThePreference_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("asked");
        QTest::newRow("on") << "TRUE" << true;
        QTest::newRow("off") << "FALSE" << false;
    }

    void updateCheckFollowsThePreference()
    {
        QFETCH(QString, setting);
        QFETCH(bool, asked);
        setPrefs(setting, "FALSE", "FALSE");
        // Fired by hand, so no row has to wait three seconds for the timer.
        open()->timCheckUpdates->fire();
        QTRY_COMPARE(!server->requests.isEmpty(), asked);
        // The check at start shows no message of its own, unlike the one asked for from the menu
        // in aboutAndUpdateCommands().
        QVERIFY(responder->shown.isEmpty());
    }

    void unusableDatabaseIsToldOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("atStart");
        // The bracketed number differs with the place and kind of failure: (4) for an absent file,
        // (3) for one that cannot be read at start, (2) when a save fails further down. Code and
        // Message carry SQLite's own result, its text in capitals.
        const QString cannotConnect = "WARNING:|Warning:  Could Not Connect to Database ";
        const QString pleaseSelect =
            "INFORMATION:|Please Open or Select a Database from the Database Menu ...";
        QTest::newRow("missing") << "missing"
                                 << QStringList{cannotConnect + "(4) ...\nThe Database File Does "
                                                                "Not Exist ...",
                                                pleaseSelect};
        QTest::newRow("not a database")
            << "text"
            << QStringList{cannotConnect + "(3) ...\nCode: 26  Message: FILE IS NOT A DATABASE",
                           pleaseSelect};
        // Root reads any file: a folder in its place cannot be opened by anyone.
        QTest::newRow("a folder in its place")
            << "folder"
            << QStringList{cannotConnect +
                               "(3) ...\nCode: 14  Message: UNABLE TO OPEN DATABASE FILE",
                           pleaseSelect};
        QTest::newRow("cut short")
            << "cut short"
            << QStringList{cannotConnect +
                               "(3) ...\nCode: 11  Message: DATABASE DISK IMAGE IS MALFORMED",
                           pleaseSelect};
        // Not one to open or select instead: the pages fill once it is free.
        QTest::newRow("held by another program")
            << "held"
            << QStringList{cannotConnect + "(3) ...\nCode: 5  Message: DATABASE IS LOCKED"};
    }

    // A database that cannot be used is told by the start-up alone: what is read afterwards
    // to fill the pages, search or list adds nothing, while an action that stores still says
    // it could not. A database chosen afterwards has its failures told again.
    void unusableDatabaseIsToldOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, atStart);
        const QString path = folder->filePath("Voskelpro_DB");
        const QString url = QUrl::fromLocalFile(path).toString();
        // A second connection to the same file: it makes the damaged database or holds the lock,
        // depending on the row.
        platform::SqlConnection otherProgram(path);
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        // Runs on every way out, also when a QVERIFY returns early, so neither the lock nor the
        // short timeout reaches the next row.
        const auto restore = qScopeGuard([&] {
            otherProgram.rollback();
            platform::SqlConnection::setBusyTimeout(busyTimeout);
        });
        // The "missing" row matches none of these branches, and so the path stays without a file.
        if (kind == "text") {
            TestFiles::writeFile(path, "notes, not a database");
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "cut short") {
            QVERIFY(otherProgram.createDatabase());
            // The table gives the file real content before it is cut.
            QVERIFY(otherProgram.execute("CREATE TABLE bas_tdo_main (tdo_pk INTEGER PRIMARY KEY)"));
            // The connection lets go of the path first, so it does not work on the file while that
            // is being cut.
            otherProgram.setDatabaseFile(QString());
            // An SQLite file starts with a header of 100 bytes. Keeping just that leaves something
            // that is recognised as a database but has no pages, which gives code 11 (malformed)
            // instead of 26 (not a database).
            QVERIFY(QFile::resize(path, 100));
        } else if (kind == "held") {
            // The schema is made before the lock is taken. This database is a good one and only
            // busy, so the start-up must not ask the user to select another.
            QVERIFY(mDatabase_SQLiteSchema::fCreateDBIfNotExists(url));
            platform::SqlConnection::setBusyTimeout(50);
            QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        }
        // The database to open at start is stored as its type in square brackets, a blank and the
        // file's URL.
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", "[SQLite] " + url, {}, "FALSE", {}, "FALSE",
                                     "FALSE");
        ProgramStartup startup;
        App()->setStartupServices(&startup);
        // Declared after startup and therefore run before startup is destroyed, so the application
        // never keeps a pointer to a dead object.
        const auto noServices = qScopeGuard([] { App()->setStartupServices(nullptr); });
        App()->Event_Open();
        window = wMain::instance();
        QCOMPARE(responder->texts(), atStart);

        // Coming back to the window is one of the moments when pages may be read again; it must
        // not repeat the warning.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate);
        // Each typed letter may start a search. The third page has no search field and is left
        // out.
        for (int page : {0, 1}) {
            window->tp1->setValue(page);
            QTest::keyClicks(window->edtSearch, "abc");
            QCOMPARE(window->edtSearch->text(), QString("abc"));
            window->edtSearch->clear();
        }
        QVERIFY(mMenu::instance()->dispatch("OptionsCharts"));
        window->tp1->setValue(2);
        QVERIFY(mMenu::instance()->dispatch("FileNewProperties"));
        // Still exactly the start-up's messages after activation, searches, charts and properties.
        QCOMPARE(responder->texts(), atStart);

        window->tp1->setValue(0);
        // With a title in place the save gets as far as the database, and so it meets the failure
        // there.
        window->edtTitle->setText("Call the bank");
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        // A save that fails loses the user's input unless it is told, so exactly one more message
        // has to come.
        QCOMPARE(responder->texts().size(), atStart.size() + 1);
        QVERIFY2(responder->texts().last().startsWith(
                     "WARNING:|Warning:  Could Not Connect to Database (2) ...\nCode: "),
                 qPrintable(responder->texts().last()));

        // The user chooses a new database in a folder of its own: it is used, and a failure to
        // read it is told again.
        responder->clear();
        const QString chosen = folder->filePath("chosen");
        QVERIFY(QDir().mkpath(chosen));
        QVERIFY(mMenu::instance()->dispatch("DatabaseOpenCreateLocalDB"));
        auto* sheet = window->findChild<QDialog*>("wSQLiteDB");
        QVERIFY(sheet);
        // Answers the folder dialog that pbSelect brings up, and so has to be queued before the
        // click.
        responder->fileNames.enqueue(chosen);
        sheet->findChild<QPushButton*>("pbSelect")->click();
        sheet->findChild<QPushButton*>("pbProceed")->click();
        QCOMPARE(responder->texts(), QStringList());
        QVERIFY(mGeneralSettings::GETpLastDB().endsWith("/chosen/Voskelpro_DB"));
        // The vault's category list has rows, which shows that the pages were filled from the new
        // database.
        QVERIFY(window->lst2nd->rowCount() > 0);
        // The file is spoiled while in use. One key press starts one search, and its failed read
        // is reported because the chosen database had worked until then.
        TestFiles::writeFile(chosen + "/Voskelpro_DB", "notes, not a database any more");
        QTest::keyClick(window->edtSearch, Qt::Key_A);
        QCOMPARE(responder->texts(), QStringList("WARNING:|Warning:  Could Not Connect to Database "
                                                 "(3) ...\nCode: 26  Message: FILE IS NOT A "
                                                 "DATABASE"));
    }

    void deferredSetupOneSecondAfterOpening()
    {
        wMain* w = open();
        // Both flags are set by hand, so that their being cleared below can only come from the
        // deferred set-up.
        App()->SETpDirtyWindow(true);
        App()->SETpVDirtyWindow(true);
        // Until the set-up has run, the action bars are disabled and the drop areas take nothing,
        // so the user cannot act on a half prepared page.
        QVERIFY(!w->adMain->isEnabled() && !w->adCats->isEnabled());
        QVERIFY(!w->canEncDrop1->acceptDrops() && !w->canEncDrop2->acceptDrops());

        w->timStart->fire();
        QVERIFY(!App()->GETpDirtyWindow() && !App()->GETpVDirtyWindow());
        QVERIFY(w->canEncDrop1->acceptDrops() && w->canEncDrop2->acceptDrops());
        QVERIFY(w->adMain->isEnabled() && w->adCats->isEnabled());
        // The set-up is done once; the timer is off afterwards and does not call it again.
        QCOMPARE(int(w->timStart->mode()), int(platform::Timer::ModeOff));
    }

    void activateReloadsMarkedPages_data()
    {
        QTest::addColumn<bool>("tasks");
        QTest::addColumn<bool>("vault");
        QTest::newRow("tasks") << true << false;
        QTest::newRow("vault") << false << true;
        QTest::newRow("both") << true << true;
    }

    void activateReloadsMarkedPages()
    {
        QFETCH(bool, tasks);
        QFETCH(bool, vault);
        wMain* w = open();
        App()->SETpDirtyWindow(tasks);
        App()->SETpVDirtyWindow(vault);
        // The event is sent straight to the window, so the result does not depend on which window
        // the desktop has in front.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activate);
        // Both flags have to be down whichever of them was up: a marked page is read again and its
        // mark taken away.
        QVERIFY(!App()->GETpDirtyWindow() && !App()->GETpVDirtyWindow());
    }

    void pageChangeMovesStripStatusAndFocus()
    {
        wMain* w = open();
        // The window opens on page 0, so every step here is a real change, and the last one jumps
        // over page 1. Setting the page already in front would change nothing.
        for (int page : {2, 1, 0, 2}) {
            // Some old status text is needed to see that the page change removes it.
            w->sttInfo->setText("Saved ...");
            w->tp1->setValue(page);
            const bool searchable = page != 2;
            QCOMPARE(w->sttInfo->text(), QString());
            QCOMPARE(w->rr4->isVisible(), searchable);
            QCOMPARE(w->edtSearch->isVisible(), searchable);
            QCOMPARE(w->canSearch->isVisible(), searchable);
            QVERIFY(w->canLockMaster->isVisible());
            // The focus may move only after the event loop has run, so it is waited for. The third
            // page hides the search field, and its list takes the focus there.
            QTRY_COMPARE(QApplication::focusWidget(),
                         searchable ? static_cast<QWidget*>(w->edtSearch) : w->lstMy);
        }
    }

    void shiftArrowsSwitchPages_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("to");
        QTest::newRow("search field, right") << "edtSearch" << 0 << int(Qt::Key_Right) << true << 1;
        QTest::newRow("vault list, right") << "lstVItems" << 1 << int(Qt::Key_Right) << true << 2;
        // The pages form a ring: right from page 2 leads to 0, and left from 0 leads to 2.
        QTest::newRow("My Life text wraps right")
            << "edtMyDescription" << 2 << int(Qt::Key_Right) << true << 0;
        QTest::newRow("navigation list wraps left")
            << "lst1st" << 0 << int(Qt::Key_Left) << true << 2;
        QTest::newRow("picture on the My Life page, left")
            << "canMyImages" << 2 << int(Qt::Key_Left) << true << 1;
        QTest::newRow("lock picture, left")
            << "canLockMaster" << 1 << int(Qt::Key_Left) << true << 0;
        QTest::newRow("no Shift") << "edtTitle" << 0 << int(Qt::Key_Right) << false << 0;
        QTest::newRow("Shift with another key") << "edtSearch" << 1 << int(Qt::Key_A) << true << 1;
    }

    void shiftArrowsSwitchPages()
    {
        QFETCH(QString, target);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, to);
        wMain* w = open();
        w->tp1->setValue(from);
        // The key goes to the control itself. Text fields and lists have their own use for Shift
        // with an arrow, selecting, so this shows that the page switch comes first.
        pressKey(w->form->control(target), Qt::Key(key),
                 shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(w->tp1->value(), to);
    }

    // Held keys repeat their presses without new Shift presses, as a keyboard sends them.
    void bothArrowsHeldStepBackAndForth()
    {
        wMain* w = open();
        w->tp1->setValue(1);
        // Sends single presses and releases, which lets a key stay down while another one is
        // pressed.
        const auto send = [w](QEvent::Type type, Qt::Key key) {
            QKeyEvent event(type, key, Qt::ShiftModifier);
            QCoreApplication::sendEvent(w->lst1st, &event);
        };
        send(QEvent::KeyPress, Qt::Key_Shift);
        send(QEvent::KeyPress, Qt::Key_Left);
        QCOMPARE(w->tp1->value(), 0);
        // Left is still down here, so the first press of Right does not count and the page stays
        // 0.
        send(QEvent::KeyPress, Qt::Key_Right);
        QCOMPARE(w->tp1->value(), 0);
        send(QEvent::KeyRelease, Qt::Key_Left);
        // Left has been released, so the repeated press of Right counts now and leads from page 0
        // back to 1.
        send(QEvent::KeyPress, Qt::Key_Right);
        QCOMPARE(w->tp1->value(), 1);
        // Both keys are let go at the end, so none counts as held afterwards.
        send(QEvent::KeyRelease, Qt::Key_Right);
        send(QEvent::KeyRelease, Qt::Key_Shift);
    }

    void listArrowsFlipTheEditorTab_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("editor");
        QTest::newRow("tasks") << "lstItems"
                               << "tpT";
        QTest::newRow("ongoing") << "lstOngoing"
                                 << "tpT";
        QTest::newRow("vault") << "lstVItems"
                               << "tpV";
    }

    void listArrowsFlipTheEditorTab()
    {
        QFETCH(QString, list);
        QFETCH(QString, editor);
        wMain* w = open();
        auto* tabs = qobject_cast<platform::TabPanel*>(w->form->control(editor));
        // The page is only noted and not changed, so the vault row sends its keys while the Tasks
        // page is in front.
        const int page = w->tp1->value();
        // A plain arrow in a list switches the editor beside it between its two tabs. With Shift
        // the same arrow would change the page, so the page is compared at the end.
        pressKey(w->form->control(list), Qt::Key_Right, Qt::NoModifier);
        QCOMPARE(tabs->value(), 1);
        pressKey(w->form->control(list), Qt::Key_Left, Qt::NoModifier);
        QCOMPARE(tabs->value(), 0);
        QCOMPARE(w->tp1->value(), page);
    }

    void menuCommands_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("pageAfter");
        QTest::addColumn<QString>("url");
        const QString support = mProgramInfo::GETpSupportForumAddress();
        // Security > Encrypt on an empty editor says there is nothing to encrypt; the
        // encryption tests cover it.
        const QStringList quiet{"DatabaseOpenCreateLocalDB",
                                "FileNewProperties",
                                "FileSave",
                                "OptionsEmailtheCurrentItem",
                                "OptionsResetDisplayValuestoDefault",
                                "OptionsSpeaktheCurrentItem",
                                "OptionsUpdateDisplayDefaultswithCurrentValues",
                                "SecurityDecrypt",
                                "QMBPreferences",
                                "OptionsQuickItemEntry",
                                "EditDeleteAttachmentRecord",
                                "EditCopyFilePathtoClipboard",
                                "UtilitiesViewWindowSettings",
                                "EditDeleteDocumentandAttachmentRecord",
                                "UtilitiesExportVaultItemsforKessowin"};
        // Each quiet command runs on all three pages and has to be handled without a message, a
        // web page or a change of page. The page number goes into the tag to keep the tags
        // distinct.
        for (const QString& name : quiet)
            for (int page : {0, 1, 2})
                // File > Save asks for a title on every page; the saves' own tests cover it.
                if (name != "FileSave")
                    QTest::addRow("%s on page %d", qPrintable(name), page)
                        << page << true << page << "";
        // Started from another page each time, so the change to the command's own page can be
        // seen.
        QTest::newRow("OptionsTodoManagement") << 2 << true << 0 << "";
        QTest::newRow("OptionsDigitalVault") << 0 << true << 1 << "";
        QTest::newRow("OptionsMy") << 1 << true << 2 << "";
        QTest::newRow("OptionsCharts") << 1 << true << 1 << "";
        QTest::newRow("HelpVisitOurWebsite") << 0 << true << 0 << "https://www.corvanelabs.com/";
        QTest::newRow("HelpOnlineManual")
            << 0 << true << 0 << "https://www.corvanelabs.com/voskelpro/manual/";
        QTest::newRow("HelpSupport") << 0 << true << 0 << support;
        QTest::newRow("HelpTwittercorvanelabs")
            << 0 << true << 0 << "https://twitter.com/corvanelabs";
        // No task selected: the link commands end without a word.
        QTest::newRow("OptionsLinkTasktoVaultItem") << 0 << false << 0 << "";
        // Not handled without a selected row: dispatch() returns false, and still no message
        // comes.
        QTest::newRow("ActionsExpandedTasksWindow") << 0 << false << 0 << "";
        QTest::newRow("ActionsExpandedVaultWindow") << 1 << false << 1 << "";
        QTest::newRow("UntitledSeparator5") << 0 << false << 0 << "";
    }

    void menuCommands()
    {
        QFETCH(int, page);
        QFETCH(bool, handled);
        QFETCH(int, pageAfter);
        QFETCH(QString, url);
        // Takes the tag up to its first blank, so "FileNewProperties on page 2" gives the command
        // name alone.
        const QString name = QString(QTest::currentDataTag()).section(' ', 0, 0);
        wMain* w = open();
        w->tp1->setValue(page);
        QCOMPARE(mMenu::instance()->dispatch(name), handled);
        QCOMPARE(w->tp1->value(), pageAfter);
        // Compared in every row, so a command that opens a web page by mistake fails too.
        QCOMPARE(openedUrls, url.isEmpty() ? QStringList() : QStringList{url});
        QCOMPARE(responder->texts(), QStringList());
    }

    void aboutAndUpdateCommands()
    {
        open();
        QVERIFY(mMenu::instance()->dispatch("HelpAbout"));
        QVERIFY(wAbout::instance()->isVisible());
        // The asked check reports also a page it cannot read.
        QVERIFY(mMenu::instance()->dispatch("FileCheckForUpdates"));
        // The request goes out through the event loop, so both the request and the message are
        // waited for.
        QTRY_VERIFY(!server->requests.isEmpty());
        QTRY_COMPARE(responder->shown.size(), 1);
    }

    void linkItemToContact_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("crm");
        QTest::addColumn<QString>("rowTag");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("shown");
        const QStringList first{"INFORMATION:|You First Need to Select the FennarCRM Database "
                                "within the Preferences ..."};
        // Without a CRM database the first two pages ask for one and return false. The My Life
        // page has nothing to link, so there the command counts as handled and says nothing.
        QTest::newRow("tasks, no CRM database") << 0 << ""
                                                << "7" << false << first;
        QTest::newRow("vault, no CRM database") << 1 << ""
                                                << "" << false << first;
        QTest::newRow("vault, CRM database set") << 1 << "file:///crm"
                                                 << "" << true << QStringList();
        QTest::newRow("My Life, no CRM database") << 2 << ""
                                                  << "" << true << QStringList();
        // A calendar row is refused silently on every page, even with a CRM database set, so the
        // selected row is looked at before the page.
        for (int page : {0, 1, 2})
            QTest::addRow("calendar row, page %d", page) << page << "file:///crm"
                                                         << "ICAL\r10:00" << false << QStringList();
    }

    void linkItemToContact()
    {
        QFETCH(int, page);
        QFETCH(QString, crm);
        QFETCH(QString, rowTag);
        QFETCH(bool, handled);
        QFETCH(QStringList, shown);
        setPrefs("FALSE", "FALSE", "FALSE", crm);
        wMain* w = open();
        if (!rowTag.isEmpty()) {
            // addRow() returns the new row's index, which is then selected. The list was empty, so
            // that index is 0, the one the tag is set on below.
            w->lstItems->setListIndex(w->lstItems->addRow({"", "Lunch"}));
            w->lstItems->setRowTag(0, rowTag);
        }
        w->tp1->setValue(page);
        QCOMPARE(w->_OptionsLinkItemtoContact_Action(), handled);
        QCOMPARE(responder->texts(), shown);
    }

    void linkTaskToVaultItem_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("rowTag");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("shown");
        const QStringList tasksFirst{"INFORMATION:|Please Select the Tasks Tab First ..."};
        // A task is accepted from either list, as long as the Tasks page is in front.
        QTest::newRow("task selected, tasks page") << 0 << "lstItems"
                                                   << "7" << true << QStringList();
        QTest::newRow("ongoing task, tasks page") << 0 << "lstOngoing"
                                                  << "7" << true << QStringList();
        // The same selected task on the vault page brings the hint to change the tab, and the
        // command is not handled.
        QTest::newRow("task selected, vault page") << 1 << "lstItems"
                                                   << "7" << false << tasksFirst;
        // A calendar entry is no stored task, so there is nothing to link, and no message is
        // shown.
        QTest::newRow("calendar row") << 0 << "lstItems"
                                      << "iCal" << false << QStringList();
    }

    void linkTaskToVaultItem()
    {
        QFETCH(int, page);
        QFETCH(QString, list);
        QFETCH(QString, rowTag);
        QFETCH(bool, handled);
        QFETCH(QStringList, shown);
        wMain* w = open();
        auto* rows = qobject_cast<platform::ListBox*>(w->form->control(list));
        rows->setListIndex(rows->addRow({"", "Task"}));
        rows->setRowTag(0, rowTag);
        w->tp1->setValue(page);
        QCOMPARE(w->_OptionsLinkTasktoVaultItem_Action(), handled);
        QCOMPARE(responder->texts(), shown);
    }

    // The path copied is the one the attachment's record holds (see the attachment tests): a
    // path field that no listed row holds names no record, and is not copied.
    void copyFilePathToClipboard()
    {
        wMain* w = open();
        // A known text on the clipboard makes it visible if a command overwrites it, even with an
        // empty string.
        QGuiApplication::clipboard()->setText("before");
        QVERIFY(mMenu::instance()->dispatch("EditCopyFilePathtoClipboard"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        w->txtPath->setPlainText("/home/me/Documents/a.pdf");
        w->tp1->setValue(2);
        QVERIFY(mMenu::instance()->dispatch("EditCopyFilePathtoClipboard"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QVERIFY(responder->texts().isEmpty());
    }

    // The menu bar hides in full screen; its shortcut still brings the window back.
    void fullScreenToggleAndItsShortcut()
    {
        wMain* w = open();
        QVERIFY(mMenu::instance()->dispatch("OptionsFullScreenToggle"));
        QVERIFY(w->isFullScreen());
        QVERIFY(w->menuBar()->isHidden());
        // Shortcuts reach only the active window, and the change to full screen may take the
        // activation away for a moment.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keySequence(w, QKeySequence("Ctrl+\\"));
        QVERIFY(!w->isFullScreen());
        QVERIFY(!w->menuBar()->isHidden());
        // The page shortcuts still work after the way back: Ctrl+3 is the third page, index 2.
        QTest::keySequence(w, QKeySequence("Ctrl+3"));
        QCOMPARE(w->tp1->value(), 2);
    }

    void toolbarItems()
    {
        wMain* w = open();
        QVERIFY(w->tbMain1->isVisible());
        const QList<QAction*> items = w->tbMain1->actions();
        QStringList names, captions, tips;
        for (QAction* item : items) {
            names << item->objectName();
            captions << item->text();
            tips << item->toolTip();
            QVERIFY(item->isEnabled());
        }
        // Order counts, and the two spacers are in the list as well. They hold places 1 and 3 in
        // the texts and tips compared below.
        QCOMPARE(names, QStringList({"tooSupport", "spc1", "tooPrefs", "tooSpace1", "tooPrint",
                                     "tooSpeak", "tooEncrypt", "tooDecrypt"}));
        QCOMPARE(captions, QStringList({"Support", "Untitled", "Prefs", "Untitled", "Print",
                                        "Speak", "Encrypt", "Decrypt"}));
        QCOMPARE(tips.at(0), QString("Support Forum"));
        QCOMPARE(tips.at(2), QString("Preferences"));
        QCOMPARE(tips.mid(4),
                 QStringList({"Print the Current Item", "Speak the Current Item",
                              "Encrypt the Current Item", "Decrypt the Current Item"}));
        for (QAction* item : {w->tbMain1->tooSupport, w->tbMain1->tooPrefs, w->tbMain1->tooPrint,
                              w->tbMain1->tooSpeak, w->tbMain1->tooEncrypt, w->tbMain1->tooDecrypt})
            QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));

        // The signal is sent directly for a spacer, which a user cannot press. Neither it nor the
        // preferences button may open a web page.
        Q_EMIT w->tbMain1->Action(w->tbMain1->spc1);
        Q_EMIT w->tbMain1->Action(w->tbMain1->tooPrefs);
        QVERIFY(openedUrls.isEmpty());
        w->tbMain1->tooSupport->trigger();
        QCOMPARE(openedUrls, QStringList{mProgramInfo::GETpSupportForumAddress()});
    }

    void hideToolbarSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("shown");
        QTest::newRow("TRUE") << "TRUE" << false;
        // Upper and lower case are alike. Of the values tried, only a form of "true" hides the
        // toolbar; an empty setting shows it.
        QTest::newRow("true") << "true" << false;
        QTest::newRow("FALSE") << "FALSE" << true;
        QTest::newRow("empty") << "" << true;
    }

    void hideToolbarSetting()
    {
        QFETCH(QString, setting);
        QFETCH(bool, shown);
        setPrefs("FALSE", "FALSE", setting);
        // The preference is stored before the window is made, and the toolbar follows it on
        // opening.
        QCOMPARE(open()->tbMain1->isVisible(), shown);
        // The content keeps its full size either way, so a hidden toolbar makes the window smaller
        // and not the content larger.
        QCOMPARE(window->centralWidget()->size(), QSize(936, 538));
    }

    void restoredGeometry_data()
    {
        QTest::addColumn<QRect>("cached");
        QTest::addColumn<QRect>("opened");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("as cached") << QRect(60, 70, 1200, 700) << QRect(60, 70, 1200, 700);
        // A cached position of 0, 0 is not used as it stands: the window goes to (100, 140) and
        // keeps its cached size.
        QTest::newRow("left and top 0") << QRect(0, 0, 1000, 700) << QRect(100, 140, 1000, 700);
        // QRect::right() is the last pixel inside, so right() + 1 - 1000 puts a window 1000 wide
        // flush with the screen's right edge. The top of 90 is fine and stays.
        QTest::newRow("off every screen") << QRect(screen.right() + 500, 90, 1000, 700)
                                          << QRect(screen.right() + 1 - 1000, 90, 1000, 700);
        // A corner of 10 x 10 pixels in view is not enough; the window is pulled in on both axes
        // until all of it shows.
        QTest::newRow("10 x 10 pixels in view at the bottom right")
            << QRect(screen.right() - 9, screen.bottom() - 9, 1000, 700)
            << QRect(screen.right() + 1 - 1000, screen.bottom() + 1 - 700, 1000, 700);
        // Larger than the screen in both directions, so it is cut down to exactly the available
        // area.
        QTest::newRow("far larger than the screen") << QRect(60, 70, 100000, 100000) << screen;
    }

    void restoredGeometry()
    {
        QFETCH(QRect, cached);
        QFETCH(QRect, opened);
        setPrefs("FALSE", "TRUE", "FALSE");
        // The height comes before the width here, and the position after them, unlike the order of
        // a QRect.
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", cached.height(), cached.width(),
                                                       cached.left(), cached.top(), 100);
        // The window is not shown: the cached geometry is already applied when instance() returns.
        wMain* w = wMain::instance();
        window = w;
        QCOMPARE(w->size(), opened.size());
        // Placed frames differ by the window manager's border; there is none offscreen.
        QVERIFY(qAbs(w->geometry().left() - opened.left()) <= 1);
        QVERIFY(qAbs(w->geometry().top() - opened.top()) <= 1);
        // Too small a cached size gives the smallest the window can be.
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Main", 300, 400, 60, 70, 100);
        // The window has to be gone first, or instance() would return the same one without reading
        // the cache again.
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = wMain::instance();
        QCOMPARE(window->centralWidget()->size(), QSize(936, 538));
    }

    // Only the first close may run inside a loop: quitting ends every later loop at once.
    void closingQuits()
    {
        setPrefs("FALSE", "TRUE", "FALSE");
        wMain* w = open();
        w->setGeometry(QRect(80, 90, 1000, 640));
        // 0 means that the program quit by itself; 99 would be the timeout in closeInLoop().
        QCOMPARE(closeInLoop(), 0);
        // The row is written while closing, with the size and position the window had last.
        QCOMPARE(cachedGeometry(), QRect(80, 90, 1000, 640));
        // The close tried the launcher's connection once (nobody listens, so it failed).
        QCOMPARE(window->IPCLauncher->error(), QLocalSocket::ServerNotFoundError);
    }

    void closingStoresTheNormalGeometry_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<QRect>("stored");
        QTest::newRow("normal") << "TRUE" << false << QRect(70, 80, 1100, 700);
        // Full screen leaves the same row behind as the normal window, so the next start opens at
        // the size used before it.
        QTest::newRow("full screen") << "TRUE" << true << QRect(70, 80, 1100, 700);
        // With the setting off no row is written, and cachedGeometry() gives the null rectangle.
        QTest::newRow("not saved") << "FALSE" << false << QRect();
    }

    void closingStoresTheNormalGeometry()
    {
        QFETCH(QString, setting);
        QFETCH(bool, fullScreen);
        QFETCH(QRect, stored);
        setPrefs("FALSE", setting, "FALSE");
        wMain* w = open();
        w->setGeometry(QRect(70, 80, 1100, 700));
        if (fullScreen) {
            w->_OptionsFullScreenToggle_Action();
            // The window may reach full screen with a delay. Closing earlier would store the
            // normal geometry without testing anything.
            QTRY_COMPARE(w->geometry(), w->screen()->geometry());
        }
        // Closed directly and not through closeInLoop(), as the program may already have quit once
        // in closingQuits().
        w->close();
        QCOMPARE(cachedGeometry(), stored);
    }
};

VOSKEL_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
