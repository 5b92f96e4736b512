/*
 * Checks the two shared menu bars, mMenu's for the main window and mStd's for dialogs. An item is
 * known by its object name: choosing it, pressing its shortcut or passing its name to dispatch
 * leads to the handler set under that name or, for the edit items, to the text field that has the
 * focus. dispatch returns true when something was done and false otherwise. Tests that press keys
 * or edit text first wait for a shown, active window, because Qt ties shortcuts and keyboard focus
 * to it.
 */
#include "TestEnvironment.h"

#include "core/mMenu.h"
#include "core/mStd.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>

namespace {

// "Name|Caption|Shortcut" of each item of a menu, in order; separators read "Name|-|".
QStringList entries(const QMenu* menu)
{
    QStringList result;
    for (const QAction* item : menu->actions()) {
        // PortableText writes "Ctrl+N" alike on every platform, where the native form would use
        // symbols on macOS. An item without a shortcut ends in a bare "|".
        result << item->objectName() + '|' + (item->isSeparator() ? QString("-") : item->text()) +
                      '|' + item->shortcut().toString(QKeySequence::PortableText);
    }
    return result;
}

// A window with a text field that has the focus.
struct EditingWindow
{
    // Both fields become children of content, which the window owns, so they are deleted with the
    // window and need no delete here.
    QMainWindow window;
    QLineEdit* field = new QLineEdit("hello world");
    QPlainTextEdit* area = new QPlainTextEdit("first line");

    explicit EditingWindow(QMenuBar* bar)
    {
        auto* content = new QWidget;
        field->setParent(content);
        area->setParent(content);
        // There is no layout, so the area is moved down by hand to keep it from covering the
        // field.
        area->move(0, 40);
        window.setCentralWidget(content);
        // QMainWindow takes ownership of the bar, which then goes when the window goes. Tests that
        // need only dispatch pass a plain QMenuBar and so keep the shared bar out of this.
        window.setMenuBar(bar);
        window.show();
        // This activates the window but gives no field the focus; the tests call setFocus
        // themselves once the window is active.
        QApplication::setActiveWindow(&window);
    }
};

// Takes every key for itself when asked, as a text field does with its editing keys.
struct ClaimsEveryKey : QObject
{
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends ShortcutOverride to the focused widget before it looks for a matching shortcut.
        // Accepting it claims the key as ordinary input, so the shortcut is normally not tried.
        // Returning false lets the event go on to the field as well.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return false;
    }
};

} // namespace

class TestMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuBarListsSevenMenusInOrder()
    {
        QStringList menus;
        for (const QAction* menu : mMenu::instance()->actions())
            menus << menu->objectName() + '|' + menu->text();
        QCOMPARE(menus, QStringList({"FileMenu|&File", "EditMenu|&Edit", "DatabaseMenu|Database",
                                     "OptionsMenu|Actions", "SecurityMenu|Security",
                                     "UtilitiesMenu|Utilities", "HelpMenu|Help"}));
        // Both calls must give the same object, because handlers are set through one call to
        // instance and reached through another.
        QCOMPARE(mMenu::instance(), mMenu::instance());
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("expected");
        // Names and not captions tie an item to its handler, and the two can differ:
        // OptionsEmailtheCurrentItem reads "Print the Current Item". A new caption touches only
        // this table, but a new name must also be changed wherever setHandler, item or dispatch
        // uses it.
        QTest::newRow("File") << "FileMenu"
                              << QStringList{
                                     "FileNewProperties|New Item|Ctrl+N",
                                     "FileSave|Save|Ctrl+S",
                                     "UntitledSeparator1|-|",
                                     "OptionsSpeaktheCurrentItem|Speak the Current Item|",
                                     "OptionsEmailtheCurrentItem|Print the Current Item|Ctrl+P",
                                     "UntitledSeparator0|-|",
                                     "FileCheckForUpdates|Check For Updates ...|",
                                     "FileQuit|E&xit|Ctrl+Q"};
        QTest::newRow("Edit")
            << "EditMenu"
            << QStringList{
                   "EditUndo|&Undo|Ctrl+Z",
                   "UntitledMenu1|-|",
                   "EditCut|Cu&t|Ctrl+X",
                   "EditCopy|&Copy|Ctrl+C",
                   "EditPaste|&Paste|Ctrl+V",
                   "UntitledMenu0|-|",
                   "EditDeleteAttachmentRecord|Delete Attachment Record|",
                   "EditDeleteDocumentandAttachmentRecord|Delete Document and Attachment Record|",
                   "UntitledSeparator7|-|",
                   "EditCopyFilePathtoClipboard|Copy File Path to Clipboard|",
                   "UntitledSeparator6|-|",
                   "EditSelectAll|Select &All|Ctrl+A"};
        QTest::newRow("Database")
            << "DatabaseMenu"
            << QStringList{"DatabaseOpenCreateLocalDB|Open or Select Local Database|Ctrl+O"};
        QTest::newRow("Actions") << "OptionsMenu"
                                 << QStringList{
                                        "OptionsFullScreenToggle|Full Screen Toggle|Ctrl+\\",
                                        "UntitledSeparator9|-|",
                                        "OptionsTodoManagement|Tasks|Ctrl+1",
                                        "OptionsDigitalVault|Vault|Ctrl+2",
                                        "OptionsMy|My Life|Ctrl+3",
                                        "OptionsCharts|Charts|Ctrl+4",
                                        "UntitledSeparator5|-|",
                                        "ActionsExpandedTasksWindow|Expanded Tasks Window|Ctrl+5",
                                        "ActionsExpandedVaultWindow|Expanded Vault Window|Ctrl+6",
                                        "UntitledSeparator2|-|",
                                        "OptionsLinkItemtoContact|Link Item to Contact|Ctrl+L",
                                        "OptionsLinkTasktoVaultItem|Link Task to Vault Item|Ctrl+T",
                                        "UntitledSeparator10|-|",
                                        "OptionsQuickItemEntry|Quick Item Entry|Ctrl+K"};
        QTest::newRow("Security") << "SecurityMenu"
                                  << QStringList{"SecurityEncrypt|Encrypt|Ctrl+E",
                                                 "SecurityDecrypt|Decrypt|Ctrl+D"};
        QTest::newRow("Utilities")
            << "UtilitiesMenu"
            << QStringList{"UtilitiesViewWindowSettings|View Window Settings|",
                           "UntitledSeparator11|-|",
                           "OptionsUpdateDisplayDefaultswithCurrentValues|Update Display Defaults "
                           "with Current Values|",
                           "OptionsResetDisplayValuestoDefault|Reset Display Values to Default|",
                           "UntitledSeparator3|-|",
                           "UtilitiesExportVaultItemsforKessowin|Export Vault Items for Kessowin|"};
        QTest::newRow("Help") << "HelpMenu"
                              << QStringList{"HelpAbout|About|",
                                             "QMBPreferences|Preferences|",
                                             "HelpOnlineManual|Online Manual|",
                                             "UntitledSeparator|-|",
                                             "HelpVisitOurWebsite|Visit Our Website|",
                                             "UntitledSeparator4|-|",
                                             "HelpSupport|Support|",
                                             "UntitledSeparator8|-|",
                                             "HelpTwittercorvanelabs|Twitter @corvanelabs|"};
    }

    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, expected);
        // item finds menu titles as well as entries. The check below stops the test when the name
        // is unknown or has no menu, before the pointer is used.
        const QAction* title = mMenu::instance()->item(menu);
        QVERIFY(title && title->menu());
        QCOMPARE(entries(title->menu()), expected);
        for (const QAction* item : title->menu()->actions())
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    }

    void specialItemsKeepTheirRoles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        // On macOS Qt moves items into the application menu by their role. A new QAction goes by
        // its caption, so the roles have to be set outright, and NoRole keeps an ordinary item in
        // its own menu.
        QTest::newRow("updates") << "FileCheckForUpdates" << int(QAction::ApplicationSpecificRole);
        QTest::newRow("about") << "HelpAbout" << int(QAction::ApplicationSpecificRole);
        QTest::newRow("preferences") << "QMBPreferences" << int(QAction::PreferencesRole);
        QTest::newRow("quit") << "FileQuit" << int(QAction::QuitRole);
        QTest::newRow("plain item named like a preference") << "OptionsMy" << int(QAction::NoRole);
    }

    void specialItemsKeepTheirRoles()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QCOMPARE(int(mMenu::instance()->item(name)->menuRole()), role);
    }

    void choosingAnItemRunsTheHandlerOfItsName()
    {
        mMenu* bar = mMenu::instance();
        QStringList ran;
        bar->setHandler("OptionsEmailtheCurrentItem", [&] {
            ran << "print";
            return true;
        });
        // trigger does what a click does, and dispatch below reaches the same handler by name. The
        // list grows from one entry to two, so each way runs the handler once.
        bar->item("OptionsEmailtheCurrentItem")->trigger();
        QCOMPARE(ran, QStringList{"print"});
        QVERIFY(bar->dispatch("OptionsEmailtheCurrentItem"));
        QCOMPARE(ran.size(), 2);
    }

    void shortcutReachesTheHandler()
    {
        QStringList ran;
        mMenu::instance()->setHandler("OptionsDigitalVault", [&] {
            ran << "vault";
            return true;
        });
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        // The bar has to sit in a shown, active window before Qt will match its shortcuts. Ctrl+2
        // belongs to OptionsDigitalVault in the table of menu entries.
        window.setMenuBar(mMenu::instance());
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, QKeySequence("Ctrl+2"));
        QCOMPARE(ran, QStringList{"vault"});
    }

    // A text field that claims a key for itself (as fields do on X11) still lets the menu
    // have its own keys.
    void shortcutWinsOverTheFocusedField()
    {
        QStringList ran;
        mMenu::instance()->setHandler("SecurityEncrypt", [&] {
            ran << "encrypt";
            return true;
        });
        EditingWindow editing(mMenu::instance());
        QVERIFY(QTest::qWaitForWindowActive(&editing.window));
        editing.field->setFocus();
        ClaimsEveryKey claims;
        // With this filter the field claims Ctrl+E, so the handler runs only if the menu bar gets
        // its key in spite of the claim. The list must hold exactly one entry, which also rules
        // out a second run for the same key press.
        editing.field->installEventFilter(&claims);
        QTest::keyClick(editing.field, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(ran, QStringList{"encrypt"});
    }

    void namesWithoutHandlerDoNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no handler registered") << "ActionsExpandedTasksWindow";
        QTest::newRow("unknown name") << "NoSuchItem";
        QTest::newRow("separator") << "UntitledSeparator1";
        QTest::newRow("menu title") << "FileMenu";
    }

    void namesWithoutHandlerDoNothing()
    {
        QFETCH(QString, name);
        bool ran = false;
        // The first row needs its own name left without a handler, so the handler goes to "Other".
        // The remaining rows do get one under the very name they dispatch, and it must still not
        // run, because an unknown name, a separator and a menu title are not items to choose.
        mMenu::instance()->setHandler(name == "ActionsExpandedTasksWindow" ? "Other" : name, [&] {
            ran = true;
            return true;
        });
        QVERIFY(!mMenu::instance()->dispatch(name));
        QVERIFY(!ran);
    }

    void editItemsActOnTheFocusedTextField()
    {
        EditingWindow w(new QMenuBar);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setFocus();
        mMenu* bar = mMenu::instance();

        // This test sets no handlers: the bar itself carries out the edit items on the focused
        // field.
        QVERIFY(bar->dispatch("EditSelectAll"));
        QCOMPARE(w.field->selectedText(), QString("hello world"));
        QVERIFY(bar->dispatch("EditCut"));
        QCOMPARE(w.field->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("hello world"));
        QVERIFY(bar->dispatch("EditPaste"));
        // The cut left the field empty, so two pastes give the text twice, and a single undo takes
        // back just the second.
        QVERIFY(bar->dispatch("EditPaste"));
        QCOMPARE(w.field->text(), QString("hello worldhello world"));
        QVERIFY(bar->dispatch("EditUndo"));
        QCOMPARE(w.field->text(), QString("hello world"));

        // Moving the focus to the other kind of field shows that the target is looked up at each
        // call, not kept from the first.
        w.area->setFocus();
        QVERIFY(bar->dispatch("EditSelectAll"));
        QVERIFY(bar->dispatch("EditCopy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("first line"));
    }

    void editItemsLeaveReadOnlyTextAlone()
    {
        EditingWindow w(new QMenuBar);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setReadOnly(true);
        w.field->setFocus();
        // Text is selected and the clipboard filled so that a cut or paste that got through would
        // change the field. Copying leaves the text alone, so it still works on a read-only field.
        w.field->selectAll();
        QGuiApplication::clipboard()->setText("pasted");
        QVERIFY(!mMenu::instance()->dispatch("EditCut"));
        QVERIFY(!mMenu::instance()->dispatch("EditPaste"));
        QCOMPARE(w.field->text(), QString("hello world"));
        QVERIFY(mMenu::instance()->dispatch("EditCopy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("hello world"));
    }

    void dialogMenuBarItems()
    {
        mStd* bar = mStd::instance();
        QCOMPARE(bar, mStd::instance());
        QMainWindow window;
        QMenuBar* shown = bar->menuBarFor(&window);
        QStringList menus;
        for (const QAction* menu : shown->actions())
            menus << menu->objectName() + '|' + menu->text();
        QCOMPARE(menus, QStringList({"FileMenu|&File", "EditMenu|&Edit"}));
        QCOMPARE(entries(bar->item("FileMenu")->menu()), QStringList{"FileQuit|E&xit|Ctrl+Q"});
        // The dialogs' Edit menu has a Clear item, which the main window's lacks, and none of the
        // attachment items.
        QCOMPARE(
            entries(bar->item("EditMenu")->menu()),
            QStringList({"EditUndo|&Undo|Ctrl+Z", "UntitledMenu1|-|", "EditCut|Cu&t|Ctrl+X",
                         "EditCopy|&Copy|Ctrl+C", "EditPaste|&Paste|Ctrl+V", "EditClear|Clear|",
                         "UntitledMenu0|-|", "EditSelectAll|Select &All|Ctrl+A"}));
        QCOMPARE(int(bar->item("FileQuit")->menuRole()), int(QAction::QuitRole));
    }

    void everyDialogShowsTheSameMenus()
    {
        QMainWindow first, second;
        const QMenuBar* a = mStd::instance()->menuBarFor(&first);
        const QMenuBar* b = mStd::instance()->menuBarFor(&second);
        // A menu bar can sit in only one window, so each window gets its own. The second check
        // compares pointers: both bars hold the same QAction objects, so a change to an item shows
        // in every dialog.
        QVERIFY(a != b);
        QCOMPARE(a->actions(), b->actions());
    }

    void dialogClearRemovesOnlyTheSelection()
    {
        // No window is named here, because EditingWindow takes the bar over when it is built.
        EditingWindow w(mStd::instance()->menuBarFor(nullptr));
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setFocus();
        // Start 5 and length 6 select " world", so the first Clear leaves "hello". Nothing is
        // selected after that, and the second Clear must leave the text as it is.
        w.field->setSelection(5, 6);
        mStd::instance()->item("EditClear")->trigger();
        QCOMPARE(w.field->text(), QString("hello"));
        mStd::instance()->item("EditClear")->trigger();
        QCOMPARE(w.field->text(), QString("hello"));
    }
};

VOSKEL_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
