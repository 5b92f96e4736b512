/*
 * Puts text with misspelled words into six text areas and compares the words SpellingProbe finds
 * underlined with the expected ones. The text arrives set directly, loaded with a task from the
 * database, or typed key by key. init() gives each test an English checker, a new database and an
 * open main window, and area() then opens whichever further window holds the named editor. One
 * test swaps in a checker given only xx_XX and expects the same areas to take text without marks
 * or messages.
 */
#include "DialogTestSupport.h"
#include "SpellingProbe.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/ExpandedView.h"
#include "dialogs/wQuickEntry.h"
#include "mainwindow/ItemDialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpellChecker.h"

#include <QTextEdit>

// Spelling checked in the main program's text areas: the task, vault and My Life editors,
// Quick Entry and the expanded views. Single-line fields stay unchecked.
class TestTextSpelling : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    // These names label test rows and also choose the branch in area(). Its last branch takes
    // whatever no earlier one matched, so a name added here without a branch of its own would open
    // the vault view.
    static QStringList areaNames()
    {
        return {"task editor", "vault editor",       "My Life",
                "Quick Entry", "Expanded Task View", "Expanded Vault View"};
    }

    // The text area by name, opening the window that holds it.
    QTextEdit* area(const QString& name)
    {
        if (name == "task editor")
            return window->edtItem;
        if (name == "vault editor")
            return window->edtVItem;
        if (name == "My Life")
            return window->edtMyDescription;
        if (name == "Quick Entry") {
            mMenu::instance()->dispatch("OptionsQuickItemEntry");
            return wQuickEntry::instance()->edtText;
        }
        if (name == "Expanded Task View")
            QTest::mouseClick(window->pilExpandTask, Qt::LeftButton, {},
                              window->pilExpandTask->rect().center());
        else
            ItemDialogs::registered()->showExpandVault();
        // The expanded views are looked up among the main window's children. Finding none gives
        // nullptr, which the tests reject with QVERIFY before they use the editor.
        const QList<ExpandedView*> views = window->findChildren<ExpandedView*>();
        return views.isEmpty() ? nullptr : views.last()->edtItem;
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    void init()
    {
        // Needed before each test, because withoutDictionaryTheAreasWorkUnmarked() replaces the
        // shared checker and does not put the English one back.
        SpellingProbe::useEnglish();
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        // The windows go first, and pending deletions are flushed while the responder and the
        // database still exist.
        delete wQuickEntry::instance();
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void misspelledWordsAreMarked_data() { SpellingProbe::addAreaTable(areaNames()); }
    void misspelledWordsAreMarked()
    {
        QFETCH(QString, area);
        QFETCH(QString, text);
        QFETCH(QStringList, underlined);
        QTextEdit* edit = this->area(area);
        QVERIFY(edit);
        edit->setPlainText(text);
        QCOMPARE(SpellingProbe::underlinedWords(edit), underlined);
    }

    // The task page's own load checks the text it puts in the editor.
    void loadedTaskTextIsChecked()
    {
        const qint64 key = db->addTask("Pay rent", "Inbox");
        // One misspelling on each line, so both paragraphs of the editor have to be checked, not
        // just the first.
        db->exec("UPDATE bas_tdo_main SET tdo_information = ? WHERE tdo_pk = ?",
                 {"Pay the rnet\nand the tomatos", key});
        DialogTestSupport::loadInboxTask(window, "Pay rent");
        QCOMPARE(window->edtItem->toPlainText(), QString("Pay the rnet\nand the tomatos"));
        QCOMPARE(SpellingProbe::underlinedWords(window->edtItem), QStringList({"rnet", "tomatos"}));
        QCOMPARE(window->edtTitle->text(), QString("Pay rent"));
    }

    void withoutDictionaryTheAreasWorkUnmarked_data()
    {
        QTest::addColumn<QString>("area");
        for (const QString& name : areaNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void withoutDictionaryTheAreasWorkUnmarked()
    {
        QFETCH(QString, area);
        platform::SpellChecker::setInstance(
            std::make_unique<platform::SpellChecker>(QStringList{QStringLiteral("xx_XX")}));
        QTextEdit* edit = this->area(area);
        QVERIFY(edit);
        edit->setPlainText("The gardne grows");
        // A read-only area ignores typed keys, so only the set text is checked there. Elsewhere
        // the cursor moves to the end first, since setPlainText() leaves it at the start.
        if (!edit->isReadOnly()) {
            edit->moveCursor(QTextCursor::End);
            QTest::keyClicks(edit, " tomatos ");
            QCOMPARE(edit->toPlainText(), QString("The gardne grows tomatos "));
        }
        QCOMPARE(SpellingProbe::underlinedWords(edit), QStringList());
        QVERIFY(responder->shown.isEmpty());
    }
};

VOSKEL_TEST_MAIN(TestTextSpelling)
#include "tst_textspelling.moc"
