/*
 * Fills six length-limited fields almost to the limit, sends one emoji and compares what the field
 * then shows. openField() brings up the window or page that holds the field, and the table gives
 * its limit, the number of letters typed first and the expected text. For headings and categories
 * the test goes on to saved(), which presses Save and reads the name back from the database. The
 * field must therefore still be open and filled when saved() is called.
 */
#include "../data/MainDatabaseFixture.h"
#include "../mainwindow/MainWindowDriver.h"

#include "controls/ActionBar.h"
#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "crypto/wEncryptSheet.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/wNewCategory.h"
#include "dialogs/wNewHeading.h"
#include "mainwindow/ItemDialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/TabPanel.h"
#include "platform/TypingLimit.h"

#include <QLineEdit>
#include <QTextEdit>

namespace {

// One character in two UTF-16 units.
const QString kEmoji = QStringLiteral("\U0001F600");

// Runs through a to z and starts again, so 28 letters end in "yzab". Each is one UTF-16 unit,
// which makes the count equal to the units used up.
QString letters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar('a' + i % 26);
    return text;
}

} // namespace

// The limited fields of the program keep whole characters: what the user types up to the
// limit, a character in two UTF-16 units at the limit's edge is taken whole or not at all, and
// a name is stored as the field shows it.
class TestTypingLimits : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    // The field as the user reaches it in the open window.
    QLineEdit* openField(const QString& field) const
    {
        if (field == "heading") {
            window->setFocus();
            window->adMain->AddButtonPressed();
            return wNewHeading::instance()->edtHeading;
        }
        if (field == "category") {
            ItemDialogs::registered()->showNewCategory();
            return wNewCategory::instance()->edtHeading;
        }
        if (field == "secret") {
            window->sNewTask();
            QTest::keyClicks(window->edtItem, "PIN 1234");
            mMenu::instance()->dispatch("SecurityEncrypt");
            return window->findChild<wEncryptSheet*>()->edtSecret;
        }
        if (field == "search")
            return window->edtSearch;
        if (field == "task title") {
            window->sNewTask();
            return window->edtTitle;
        }
        // Reached for "vault title", and for a field name no branch above knows. Page 1 of the tab
        // panel is the vault page.
        window->tp1->setValue(1);
        window->sNewVault();
        return window->edtVTitle;
    }

    // The name the sheet stored, after the two clicks on Save.
    QString saved(const QString& field) const
    {
        // The cast gives both branches the common base type; the two sheet classes do not convert
        // to each other.
        NewNameSheet* sheet = field == "heading"
                                  ? static_cast<NewNameSheet*>(wNewHeading::instance())
                                  : wNewCategory::instance();
        // Turns null when the sheet is destroyed, which is how the wait below sees it close. The
        // clicks go through the plain pointer, so the sheet has to outlive the first one.
        QPointer<NewNameSheet> open = sheet;
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(sheet->pilWrite, Qt::LeftButton, {},
                              sheet->pilWrite->rect().center());
        if (!QTest::qWaitFor([&] { return open.isNull(); }))
            return "<sheet still open>";
        // The highest key is the row just added. Had nothing been stored, this would return the
        // 'Ideas' or 'Keys' row from init(), which matches no expected name.
        return field == "heading"
                   ? db->value("SELECT hdr_heading FROM bas_hdr_main ORDER BY hdr_pk DESC LIMIT 1")
                   : db->value(
                         "SELECT cat_category FROM bas_cat_main ORDER BY cat_pk DESC LIMIT 1");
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
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Ideas')");
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Keys')");
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        delete window; // and the sheets with it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void aCharacterIsTakenWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("shown");
        const QList<QPair<const char*, int>> fields = {{"heading", 14},    {"category", 16},
                                                       {"secret", 56},     {"search", 20},
                                                       {"task title", 50}, {"vault title", 50}};
        for (const auto& [field, limit] : fields) {
            // For the heading, 13 letters leave one unit of 14. The emoji needs two, so the 13
            // letters must stay alone.
            QTest::addRow("%s, one unit left", field)
                << field << limit << limit - 1 << letters(limit - 1);
            // Here 12 letters and the emoji's two units make exactly 14, so both are shown.
            QTest::addRow("%s, two units left", field)
                << field << limit << limit - 2 << letters(limit - 2) + kEmoji;
        }
    }

    // The letters typed, then the character as a keyboard or an input method sends it, in
    // one key event.
    void aCharacterIsTakenWholeOrNotAtAll()
    {
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(int, typed);
        QFETCH(QString, shown);
        QLineEdit* edit = openField(field);
        // Checked first, so that a limit differing from the table fails here and not as a puzzling
        // text mismatch.
        QCOMPARE(platform::TypingLimit::of(edit), limit);
        edit->setFocus();
        QTest::keyClicks(edit, letters(typed));
        // keyClicks() would send the emoji as two separate halves, one per QChar; this sends both
        // units as the text of a single event.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, kEmoji, Qt::NoModifier);
        QCoreApplication::processEvents();
        QCOMPARE(edit->text(), shown);
        if (field == "heading" || field == "category")
            QCOMPARE(saved(field), shown);
        QVERIFY(responder->shown.isEmpty());
    }
};

VOSKEL_TEST_MAIN(TestTypingLimits)
#include "tst_typinglimits.moc"
