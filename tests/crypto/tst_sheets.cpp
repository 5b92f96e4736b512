/*
 * Drives the encrypt and decrypt sheets with simulated typing, keys and clicks, then checks what
 * reached the editor, the save counter, the message list and the disk. init() builds a new window,
 * editor, checkbox and responder before each test; page() hands the first three to the item sheets
 * as callbacks and pointers, while the file sheets get a path and the window. Closed sheets delete
 * themselves later, through the event queue, so tests can read a sheet just after it closes and
 * call releaseClosed() when it has to be gone.
 */
#include "TestEnvironment.h"
#include "WindowFrames.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "crypto/mEncryptionINT.h"
#include "crypto/mFileHandOver.h"
#include "crypto/wDecryptSheet.h"
#include "crypto/wEncryptSheet.h"
#include "platform/Label.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"
#include "platform/TypingLimit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using EncryptMember = wEncryptSheet::Member;
using DecryptMember = wDecryptSheet::Member;
// QTest passes data-table values through QVariant, so the member enums must be known to the
// metatype system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(wEncryptSheet::Member)
Q_DECLARE_METATYPE(wDecryptSheet::Member)

namespace {

// Delivers the pending deleteLater() events of all objects. QTest does not return to the main
// event loop inside a test, so without this a closed sheet would stay in memory until later.
// Pointers to a closed sheet dangle after the call.
void releaseClosed()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The sheets that ask for the shared secret, driven as the user drives them, on a stand-in
// editor whose save is counted.
class TestSheets : public QObject
{
    Q_OBJECT

    TempProgramFolder m_programFolder;
    // Parent of the sheets a test opens, so resetting it also destroys those that were never
    // closed.
    QScopedPointer<QWidget> m_window;
    // Editor and checkbox are children of m_window, which owns them; both pointers are replaced
    // together with the window in init().
    QTextEdit* m_editor = nullptr;
    QCheckBox* m_sticky = nullptr;
    // Raised by the save callback that page() hands out, so 0 at the end proves that a sheet did
    // not ask for a save.
    int m_saves = 0;
    // Answers and records the message boxes, which would otherwise wait for a user and block the
    // test.
    QScopedPointer<platform::ScriptedResponder> m_responder;

    // Builds a new ItemPage on each call, but all of them point to the same editor, checkbox and
    // counter. The callback captures this and reports success, so the sheets here meet no failed
    // save.
    ItemPage page()
    {
        return {m_editor, m_sticky,
                [this] {
                    ++m_saves;
                    return true;
                },
                [] {}};
    }

    // Filters by visibility because a closed sheet remains a child of the window until its
    // deferred deletion is delivered; findChildren alone would count it as open.
    template <class Sheet> QList<Sheet*> openSheets() const
    {
        QList<Sheet*> open;
        for (Sheet* sheet : m_window->findChildren<Sheet*>()) {
            if (sheet->isVisible())
                open << sheet;
        }
        return open;
    }

    // The control that Tab moves to from the given one.
    static QWidget* nextTabStop(QWidget* control)
    {
        // The focus chain is a ring that also holds labels and group boxes, which Tab skips. The
        // loop ends as soon as one widget accepts Tab, at the latest on the given control itself.
        // Hidden or disabled widgets are not skipped.
        QWidget* next = control->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    }

    // Selecting first makes the typed keys replace what the field held, which lets a test enter a
    // second secret after a refused one. An empty text sends no key, so the field then keeps its
    // content.
    static void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

private Q_SLOTS:
    // QTest runs this once before the first test, so the cache database made here serves the whole
    // class, while init() renews the widgets.
    void initTestCase()
    {
        mCodeBaseGlv::SETpPlatform("L");
        mCodebaseStd::sSetFileNameConstants();
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
    }

    // Runs before each test and again before each row of a data table, so rows cannot see each
    // other's editor text, saves or messages.
    void init()
    {
        m_window.reset(new QWidget);
        m_editor = new QTextEdit(m_window.data());
        m_sticky = new QCheckBox(m_window.data());
        m_saves = 0;
        m_responder.reset(new platform::ScriptedResponder);
        m_window->show();
        // The desktop folder is deleted with its content and made anew. The file test relies on
        // this when it takes a missing memo.q73Enc as proof that a refused secret wrote nothing.
        QDir(platform::SpecialFolders::desktop()).removeRecursively();
        QDir().mkpath(platform::SpecialFolders::desktop());
    }

    // The order matters: the window takes its open sheets with it, then pending deletions are
    // delivered, and the responder goes last so that it is still in place while the widgets are
    // torn down.
    void cleanup()
    {
        m_window.reset();
        releaseClosed();
        m_responder.reset();
    }

    // The lengths sit on both sides of each band's edge: 4 to 7, 8 to 15, 16 to 23, 24 to 31, 32
    // to 47, and 48 up to the limit of 56. Below 4 only the length is shown. From 47 to 48 the
    // rating word stays the same and only the bits change, from 256 to 384.
    void theMeterRatesTheSecretByItsLength_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("meter");
        const QString weakest = "     Security Rating:  Weakest";
        const QString weak = "     Security Rating:  Weak     Encryption:  64 Bit";
        const QString strong = "     Security Rating:  Strong     Encryption:  128 Bit";
        const QString veryStrong = "     Security Rating:  Very Strong     Encryption:  192 Bit";
        const QString excellent = "     Security Rating:  Excellent     Encryption:  256 Bit";
        const QString top = "     Security Rating:  Excellent     Encryption:  384 Bit";
        // Uses the length as row name and secret alike: row(8, weak) is named "8", types eight
        // times k and expects "Key Length:  8" followed by the weak band.
        const auto row = [](int n, const QString& band) {
            QTest::addRow("%d", n)
                << QString(n, QLatin1Char('k')) << "Key Length:  " + QString::number(n) + band;
        };
        row(0, QString());
        row(3, QString());
        row(4, weakest);
        row(7, weakest);
        row(8, weak);
        row(15, weak);
        row(16, strong);
        row(23, strong);
        row(24, veryStrong);
        row(31, veryStrong);
        row(32, excellent);
        row(47, excellent);
        row(48, top);
        row(56, top);
        // Five characters that take ten bytes in UTF-8. Counted as bytes they would read as length
        // 10 and land in the weak band, so this row pins the count to characters.
        QTest::newRow("five accented letters") << "\u00e9\u00e8\u00ea\u00eb\u00e0"
                                               << "Key Length:  5" + weakest;
    }
    void theMeterRatesTheSecretByItsLength()
    {
        QFETCH(QString, secret);
        QFETCH(QString, meter);
        QCOMPARE(wEncryptSheet::fStrengthText(secret), meter);
    }

    // Every band is drawn whole in each sheet, the longest included: the ink reaches as far
    // right as the text's own last letter.
    void theMeterShowsEveryBandWhole_data()
    {
        // Very Strong has the longest wording of the bands, so it is tried at both its ends, 24
        // and 31, and is the one used for the Vault and My sheets.
        QTest::addColumn<EncryptMember>("member");
        QTest::addColumn<int>("characters");
        for (const int n : {7, 15, 23, 24, 31, 47, 56}) {
            QTest::addRow("To-Do %d", n) << EncryptMember::ToDo << n;
            QTest::addRow("file %d", n) << EncryptMember::File << n;
        }
        QTest::newRow("Vault 31") << EncryptMember::Vault << 31;
        QTest::newRow("My 31") << EncryptMember::My << 31;
    }
    void theMeterShowsEveryBandWhole()
    {
        QFETCH(EncryptMember, member);
        QFETCH(int, characters);
        wEncryptSheet* sheet = member == EncryptMember::File
                                   ? wEncryptSheet::forFile("/tmp/x", m_window.data())
                                   : wEncryptSheet::forItem(member, page(), m_window.data());
        // The label gets its final size only once the sheet is laid out and on screen; grabbing it
        // earlier could measure a width the user does not see.
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        type(sheet->edtSecret, QString(characters, QLatin1Char('k')));
        const QImage drawn = sheet->sttInfo->grab().toImage();
        // Finds the rightmost column that differs from the top left pixel, which is taken as
        // background. Each row starts just right of the best column so far: if the first inked row
        // ends at 40, the next is searched from 41. The value stays -1 when nothing is drawn.
        int inkRight = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = inkRight + 1; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != drawn.pixel(0, 0))
                    inkRight = x;
            }
        }
        // Makes sure that a band is really displayed. With an empty text the width check below
        // would have next to nothing to measure.
        const QString text = sheet->sttInfo->text();
        QVERIFY(text.endsWith("Bit") || text.endsWith("Weakest"));
        // A clipped label ends its ink at its own edge, short of the width the font needs for the
        // whole text. One pixel of slack is allowed.
        QVERIFY2(inkRight >= sheet->sttInfo->fontMetrics().boundingRect(text).right() - 1,
                 qPrintable(QString("%1 of %2").arg(inkRight).arg(sheet->sttInfo->width())));
    }

    // The label is blank on a new sheet and says "Key Length:  0" after the field is cleared, so
    // it is filled by edits and not when the sheet is made.
    void theMeterFollowsTheSecretFieldOnly()
    {
        wEncryptSheet* sheet = wEncryptSheet::forItem(EncryptMember::ToDo, page(), m_window.data());
        QCOMPARE(sheet->sttInfo->text(), QString());
        type(sheet->edtSecret, "abcdefgh");
        QCOMPARE(sheet->sttInfo->text(),
                 QString("Key Length:  8     Security Rating:  Weak     Encryption:  64 Bit"));
        // Three letters here must not turn the displayed 8 into a 3 or an 11.
        type(sheet->edtSecretConfirm, "abc");
        QCOMPARE(sheet->sttInfo->text(),
                 QString("Key Length:  8     Security Rating:  Weak     Encryption:  64 Bit"));
        sheet->edtSecret->clear();
        QCOMPARE(sheet->sttInfo->text(), QString("Key Length:  0"));
        // Sixty keys are sent and the field stops at 56, the upper end of the range that the
        // refusal message names.
        type(sheet->edtSecret, QString(60, QLatin1Char('x')));
        QCOMPARE(sheet->edtSecret->text().size(), 56);
        type(sheet->edtSecretConfirm, QString(60, QLatin1Char('x')));
        QCOMPARE(sheet->edtSecretConfirm->text().size(), 56);
        QCOMPARE(sheet->edtSecret->echoMode(), QLineEdit::Password);
        QCOMPARE(sheet->edtSecretConfirm->echoMode(), QLineEdit::Password);
    }

    // The row with "ab" and "xy" breaks both rules and expects the length message, which fixes the
    // order of the checks: length first, then equality.
    void theChecksRefuseAnUnfitSecret_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        const QString tooShort = "INFORMATION:|Please Input a Shared Secret of 4-56 Characters "
                                 "before Proceeding ...";
        const QString noMatch = "INFORMATION:|Shared Secret and Confirmation Must Match ...";
        QTest::newRow("3 characters matching") << "abc"
                                               << "abc" << tooShort;
        QTest::newRow("2 characters not matching") << "ab"
                                                   << "xy" << tooShort;
        QTest::newRow("one character differs") << "abcdefghij"
                                               << "abcdefghiK" << noMatch;
        // A case slip would make the item impossible to decrypt.
        QTest::newRow("letter case differs") << "Secret99"
                                             << "secret99" << noMatch;
        QTest::newRow("no confirmation") << "Secret99"
                                         << "" << noMatch;
    }
    // A refusal must cost the user nothing: the sheet stays open with the secret still in it, the
    // editor keeps its text and no save is asked for.
    void theChecksRefuseAnUnfitSecret()
    {
        QFETCH(QString, secret);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        m_editor->setPlainText("my words");
        wEncryptSheet* sheet = wEncryptSheet::forItem(EncryptMember::ToDo, page(), m_window.data());
        sheet->show();
        type(sheet->edtSecret, secret);
        type(sheet->edtSecretConfirm, confirmation);
        QTest::mouseClick(sheet->pbEncrypt, Qt::LeftButton);
        // Each entry is the kind of message, then "|", then its text. Comparing the whole list
        // also proves that only one message came up.
        QCOMPARE(m_responder->texts(), QStringList{message});
        // Over the sheet that raised it.
        QCOMPARE(m_responder->shown.first().parent, sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->edtSecret->text(), secret);
        QCOMPARE(m_editor->toPlainText(), QString("my words"));
        QCOMPARE(m_saves, 0);
    }

    // Follows one successful run from the typed secret to the deleted sheet. Return in the
    // confirmation field is enough to start it, since the encrypt button is the sheet's default.
    void encryptingReplacesTicksSavesAndForgetsTheSecret()
    {
        m_editor->setPlainText("my words");
        wEncryptSheet* sheet = wEncryptSheet::forItem(EncryptMember::ToDo, page(), m_window.data());
        sheet->show();
        type(sheet->edtSecret, "Secret99");
        type(sheet->edtSecretConfirm, "Secret99");
        // QPointer turns null when its object is destroyed, which lets the checks below tell a
        // field that was emptied from one that is already gone.
        QPointer<QLineEdit> secret = sheet->edtSecret;
        QPointer<QLineEdit> confirmation = sheet->edtSecretConfirm;
        QTest::keyClick(sheet->edtSecretConfirm, Qt::Key_Return);

        QVERIFY(m_responder->shown.isEmpty());
        // Encrypts the same text a second time for comparison, so it depends on the engine giving
        // equal output for equal input. The editor reports line breaks as \n, hence the
        // replacement of \r.
        QCOMPARE(m_editor->toPlainText(),
                 mEncryptionINT::fEncryptString("Secret99", "my words")->replace('\r', '\n'));
        QVERIFY(m_sticky->isChecked());
        QCOMPARE(m_saves, 1);
        QVERIFY(!sheet->isVisible());
        // The fields have to be empty while they still exist: the secret is wiped at closing and
        // does not wait for the deletion.
        QVERIFY(secret && secret->text().isEmpty());
        QVERIFY(confirmation && confirmation->text().isEmpty());
        // From here on sheet and its fields are gone, and sheet must not be used again.
        releaseClosed();
        QVERIFY(!secret);

        // The next sheet starts empty.
        m_editor->setPlainText("more");
        wEncryptSheet* next = wEncryptSheet::forItem(EncryptMember::ToDo, page(), m_window.data());
        QVERIFY(next->edtSecret->text().isEmpty());
        QVERIFY(next->sttInfo->text().isEmpty());
    }

    // Both fields hold the same valid secret, so the secret checks pass and the message can only
    // come from the empty editor.
    void anEmptyEditorIsNothingToEncrypt()
    {
        wEncryptSheet* sheet = wEncryptSheet::forItem(EncryptMember::My, page(), m_window.data());
        sheet->show();
        type(sheet->edtSecret, "Secret99");
        type(sheet->edtSecretConfirm, "Secret99");
        QTest::mouseClick(sheet->pbEncrypt, Qt::LeftButton);
        QCOMPARE(m_responder->texts(), QStringList{"INFORMATION:|There is Nothing to Encrypt ..."});
        QCOMPARE(m_responder->shown.first().parent, sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(m_saves, 0);
    }

    // Escape must take the same way out as a cancel, including the wiping of the secret. Reading
    // the fields after the close works because the deletion is still pending.
    void cancelChangesNothingAndForgetsTheSecret()
    {
        m_editor->setPlainText("my words");
        wEncryptSheet* sheet =
            wEncryptSheet::forItem(EncryptMember::Vault, page(), m_window.data());
        sheet->show();
        type(sheet->edtSecret, "Secret99");
        QTest::keyClick(sheet->edtSecret, Qt::Key_Escape);
        QVERIFY(!sheet->isVisible());
        QVERIFY(sheet->edtSecret->text().isEmpty());
        QCOMPARE(m_editor->toPlainText(), QString("my words"));
        QVERIFY(!m_sticky->isChecked());
        QCOMPARE(m_saves, 0);
    }

    // The last column is the object name of the control that Tab reaches after the confirmation:
    // the encrypt button for To-Do and file, the cancel button for Vault and My.
    void encryptSheetsOfEachKind_data()
    {
        QTest::addColumn<EncryptMember>("member");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("afterConfirmation");
        QTest::newRow("To-Do") << EncryptMember::ToDo << "Encrypt Todo Item"
                               << "pbEncrypt";
        QTest::newRow("Vault") << EncryptMember::Vault << "Encrypt Vault Item"
                               << "pbCancel";
        QTest::newRow("My") << EncryptMember::My << "Encrypt My"
                            << "pbCancel";
        QTest::newRow("file") << EncryptMember::File << "Encrypt"
                              << "pbEncrypt";
    }
    void encryptSheetsOfEachKind()
    {
        QFETCH(EncryptMember, member);
        QFETCH(QString, title);
        QFETCH(QString, afterConfirmation);
        // A file sheet has its own factory, as it takes a path where the others take a page. The
        // path is not created by this test, which never starts the encryption.
        wEncryptSheet* sheet = member == EncryptMember::File
                                   ? wEncryptSheet::forFile("/tmp/x", m_window.data())
                                   : wEncryptSheet::forItem(member, page(), m_window.data());
        QCOMPARE(sheet->windowTitle(), title);
        QCOMPARE(sheet->grpEnc->title(), QString("Encrypt"));
        QCOMPARE(nextTabStop(sheet->edtSecret), sheet->edtSecretConfirm);
        QCOMPARE(nextTabStop(sheet->edtSecretConfirm)->objectName(), afterConfirmation);
        QVERIFY(sheet->pbEncrypt->isDefault());
        QVERIFY(!(sheet->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(sheet->edtSecret->toolTip(), QString());
        sheet->show();
        // The width is compared only after the window is exposed, when the layout and the window
        // system have settled it.
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QCOMPARE(sheet->size().width(), 539);
    }

    // Every sheet of both families, the file windows' included: no button in the frame and
    // a size of its own. A window manager that minimises it all the same (openbox draws every
    // button) gets it back at once, and with it the window it belongs to.
    void sheetsHaveABareFrameAndStayInReach_data()
    {
        // The kinds are strings because the rows mix two enum types; the same string names the row
        // and selects the sheet.
        QTest::addColumn<QString>("kind");
        for (const char* kind :
             {"encrypt To-Do", "encrypt Vault", "encrypt My", "encrypt file", "decrypt To-Do",
              "decrypt Vault", "decrypt My", "decrypt file", "decrypt attachment"})
            QTest::newRow(kind) << QString(kind);
    }
    void sheetsHaveABareFrameAndStayInReach()
    {
        QFETCH(QString, kind);
        const QHash<QString, EncryptMember> encrypt{{"encrypt To-Do", EncryptMember::ToDo},
                                                    {"encrypt Vault", EncryptMember::Vault},
                                                    {"encrypt My", EncryptMember::My}};
        const QHash<QString, DecryptMember> decrypt{{"decrypt To-Do", DecryptMember::ToDo},
                                                    {"decrypt Vault", DecryptMember::Vault},
                                                    {"decrypt My", DecryptMember::My}};
        // QDialog is the common base of both families. The last branch takes whatever is left, so
        // a new kind that is not added above would silently be tested as an attachment sheet.
        QDialog* sheet = nullptr;
        if (encrypt.contains(kind))
            sheet = wEncryptSheet::forItem(encrypt.value(kind), page(), m_window.data());
        else if (decrypt.contains(kind))
            sheet = wDecryptSheet::forItem(decrypt.value(kind), page(), m_window.data());
        else if (kind == "encrypt file")
            sheet = wEncryptSheet::forFile("/tmp/x", m_window.data());
        else
            sheet = wDecryptSheet::forFile(kind == "decrypt file" ? DecryptMember::File
                                                                  : DecryptMember::Attachment,
                                           "/tmp/x.q73Enc", m_window.data());
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // Compares the complete set of flags, so one extra button hint is enough to fail.
        QCOMPARE(WindowFrames::of(sheet), Qt::Dialog | WindowFrames::kTitled);
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QVERIFY(WindowFrames::isFixedSize(sheet));

        // Minimises the parent first and then the sheet, as a window manager might. The restoring
        // may need several turns of the event loop, hence the polling; the parent is then checked
        // without waiting, so it must be back by the time the sheet is.
        m_window->setWindowState(Qt::WindowMinimized);
        sheet->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!sheet->isMinimized());
        QVERIFY(!m_window->isMinimized());
        QVERIFY(sheet->isVisible());
    }

    // Both the wrong and the empty secret expect the general failure warning. An item sheet gives
    // no message about the secret's length, unlike the file sheets further down.
    void decryptingPutsThePlainTextBackOrLeavesItAlone_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("readable");
        QTest::newRow("right secret") << "Secret99" << true;
        QTest::newRow("wrong secret") << "Secret98" << false;
        QTest::newRow("no secret") << "" << false;
    }
    void decryptingPutsThePlainTextBackOrLeavesItAlone()
    {
        QFETCH(QString, secret);
        QFETCH(bool, readable);
        const QString plain = "A journal entry long enough that a wrong keystream shows.";
        const QString encrypted = *mEncryptionINT::fEncryptString("Secret99", plain);
        m_editor->setPlainText(encrypted);
        // Reads the cipher text back from the editor, which may have changed its line breaks; a
        // comparison with the original string could fail for that reason alone.
        const QString shown = m_editor->toPlainText();
        // Starts disabled so that the outcome shows: success enables the editor for typing,
        // failure leaves it locked.
        m_editor->setEnabled(false);
        wDecryptSheet* sheet = wDecryptSheet::forItem(DecryptMember::ToDo, page(), m_window.data());
        sheet->show();
        type(sheet->edtSecret, secret);
        QTest::keyClick(sheet->edtSecret, Qt::Key_Return);

        // The sheet closes and forgets the secret whether or not it was right, so a second try
        // needs a new sheet. Decrypting asks for no save in either case.
        QVERIFY(!sheet->isVisible());
        QVERIFY(sheet->edtSecret->text().isEmpty());
        QCOMPARE(m_saves, 0);
        if (readable) {
            QVERIFY(m_responder->shown.isEmpty());
            QCOMPARE(m_editor->toPlainText(), plain);
            QVERIFY(m_editor->isEnabled());
        } else {
            QCOMPARE(m_responder->texts(), QStringList{"WARNING:|Decryption Failed ..."});
            QCOMPARE(m_editor->toPlainText(), shown);
            QVERIFY(!m_editor->isEnabled());
        }
    }

    // With nothing to decrypt the sheet stays open and keeps the secret, in contrast to a failed
    // decryption, which closes it.
    void anEmptyEditorIsNothingToDecrypt()
    {
        wDecryptSheet* sheet =
            wDecryptSheet::forItem(DecryptMember::Vault, page(), m_window.data());
        sheet->show();
        type(sheet->edtSecret, "Secret99");
        QTest::mouseClick(sheet->pbDecrypt, Qt::LeftButton);
        QCOMPARE(m_responder->texts(), QStringList{"INFORMATION:|There is Nothing to Decrypt ..."});
        QCOMPARE(m_responder->shown.first().parent, sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->edtSecret->text(), QString("Secret99"));
    }

    // Only the window for a dropped file carries a tooltip on the secret field; the attachment
    // window, made by the same factory, has none.
    void decryptSheetsOfEachKind_data()
    {
        QTest::addColumn<DecryptMember>("member");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("help");
        QTest::newRow("To-Do") << DecryptMember::ToDo << "Decrypt Todo Item"
                               << "";
        QTest::newRow("Vault") << DecryptMember::Vault << "Decrypt Vault Item"
                               << "";
        QTest::newRow("My") << DecryptMember::My << "Decrypt My"
                            << "";
        QTest::newRow("dropped file") << DecryptMember::File << "Decrypt"
                                      << "Shared Secret";
        QTest::newRow("attachment") << DecryptMember::Attachment << "Decrypt File"
                                    << "";
    }
    void decryptSheetsOfEachKind()
    {
        QFETCH(DecryptMember, member);
        QFETCH(QString, title);
        QFETCH(QString, help);
        wDecryptSheet* sheet =
            member == DecryptMember::File || member == DecryptMember::Attachment
                ? wDecryptSheet::forFile(member, "/tmp/x.q73Enc", m_window.data())
                : wDecryptSheet::forItem(member, page(), m_window.data());
        QCOMPARE(sheet->windowTitle(), title);
        QCOMPARE(sheet->grpDec->title(), QString("Decrypt"));
        QCOMPARE(sheet->edtSecret->toolTip(), help);
        QCOMPARE(sheet->edtSecret->echoMode(), QLineEdit::Password);
        // 56 matches the cap on the encrypt sheet, so a secret of full length can be entered again
        // here.
        QCOMPARE(platform::TypingLimit::of(sheet->edtSecret), 56);
        QVERIFY(sheet->pbDecrypt->isDefault());
        QCOMPARE(nextTabStop(sheet->edtSecret), sheet->pbDecrypt);
    }

    // Hands over five files at once and closes each window in turn, checking that they come in the
    // given order and never two together.
    void droppedFilesOpenTheirWindowOneAfterAnother()
    {
        QTemporaryDir folder;
        // The names probe how the ending is recognised: letter case does not matter, a name that
        // is only the ending counts, but an ending followed by .bak or lacking its dot does not.
        const QStringList files = {folder.filePath("plain.txt"), folder.filePath("old.Q73ENC"),
                                   folder.filePath(".q73Enc"), folder.filePath("a.q73Enc.bak"),
                                   folder.filePath("q73Enc")};
        for (const QString& name : files) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        mFileHandOver::sHandOverDropped(files, m_window.data());
        // Runs parallel to files, one entry for each name, so both lists must be changed together.
        const QList<bool> decrypting = {false, true, true, false, false};
        for (int i = 0; i < files.size(); ++i) {
            // Adds both families because either could be the one that is open. The wait covers the
            // time between closing one window and the opening of the next.
            QTRY_COMPARE(openSheets<wEncryptSheet>().size() + openSheets<wDecryptSheet>().size(),
                         1);
            QCOMPARE(App()->pfolFile, files.at(i));
            QDialog* window = nullptr;
            if (decrypting.at(i)) {
                wDecryptSheet* sheet = openSheets<wDecryptSheet>().first();
                QCOMPARE(sheet->windowTitle(), QString("Decrypt"));
                QCOMPARE(sheet->file(), files.at(i));
                window = sheet;
            } else {
                wEncryptSheet* sheet = openSheets<wEncryptSheet>().first();
                QCOMPARE(sheet->windowTitle(), QString("Encrypt"));
                QCOMPARE(sheet->file(), files.at(i));
                window = sheet;
            }
            // Closing the window is what lets the next file have its turn; without it the loop
            // would time out on its second file.
            window->reject();
        }
        QTRY_VERIFY(openSheets<wEncryptSheet>().isEmpty());
        QVERIFY(openSheets<wDecryptSheet>().isEmpty());
        // The application keeps the last file's path after the queue has run out; it is not
        // cleared.
        QCOMPARE(App()->pfolFile, files.last());
    }

    // While a file window exists, a second request returns that same window and its path is
    // ignored. The secret being typed therefore cannot end up applied to another file.
    void aFileWindowKeepsItsFile()
    {
        wEncryptSheet* sheet = wEncryptSheet::forFile("/tmp/first.txt", m_window.data());
        QCOMPARE(wEncryptSheet::forFile("/tmp/second.txt", m_window.data()), sheet);
        QCOMPARE(sheet->file(), QString("/tmp/first.txt"));
    }

    // Takes a file through the whole round: refused secret, encryption to the desktop, then
    // decryption through both kinds of file window back to the original bytes.
    void fileWindowsRunTheEngineOnTheirFile()
    {
        QTemporaryDir folder;
        const QString plain = folder.filePath("memo.txt");
        {
            // The inner block closes the file at its end, so the text is written out before the
            // engine reads it.
            QFile file(plain);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("memo text");
        }
        const QString desktop = platform::SpecialFolders::desktop();

        wEncryptSheet* encrypt = wEncryptSheet::forFile(plain, m_window.data());
        encrypt->show();
        // Three characters are one too few: the window stays and no file appears. Four are enough,
        // and the same window can be used because type() replaces the old text.
        type(encrypt->edtSecret, "abc");
        type(encrypt->edtSecretConfirm, "abc");
        QTest::mouseClick(encrypt->pbEncrypt, Qt::LeftButton);
        QVERIFY(encrypt->isVisible());
        QVERIFY(!QFileInfo::exists(desktop + "/memo.q73Enc"));
        type(encrypt->edtSecret, "abcd");
        type(encrypt->edtSecretConfirm, "abcd");
        QTest::mouseClick(encrypt->pbEncrypt, Qt::LeftButton);
        QVERIFY(!encrypt->isVisible());
        QVERIFY(QFileInfo::exists(desktop + "/memo.q73Enc"));
        releaseClosed();

        // Moves the result off the desktop, where the decrypted copy will be written. Both rounds
        // of the loop read this file, so decrypting must leave it in place.
        const QString moved = folder.filePath("memo.q73Enc");
        QVERIFY(QFile::rename(desktop + "/memo.q73Enc", moved));
        for (DecryptMember member : {DecryptMember::File, DecryptMember::Attachment}) {
            // Drops the messages of the encryption and of the previous round, since the check
            // below compares the complete list.
            m_responder->clear();
            wDecryptSheet* decrypt = wDecryptSheet::forFile(member, moved, m_window.data());
            decrypt->show();
            type(decrypt->edtSecret, "abc");
            QTest::mouseClick(decrypt->pbDecrypt, Qt::LeftButton);
            QCOMPARE(
                m_responder->texts(),
                QStringList{"INFORMATION:|A Shared Secret of 4-56 Characters is Required ..."});
            // The decrypt window closes on a short secret, where the encrypt window stays open.
            // The second try therefore needs a new one, made after the closed one is really gone.
            QVERIFY(!decrypt->isVisible());
            releaseClosed();

            decrypt = wDecryptSheet::forFile(member, moved, m_window.data());
            decrypt->show();
            type(decrypt->edtSecret, "abcd");
            QTest::mouseClick(decrypt->pbDecrypt, Qt::LeftButton);
            // The copy gets back its .txt ending, which the name memo.q73Enc does not show.
            QFile copy(desktop + "/memo.txt");
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), QByteArray("memo text"));
            // Without the removal the second round could pass on the copy left by the first.
            copy.remove();
            releaseClosed();
        }
    }
};

// The class declares Q_OBJECT in a .cpp file, so the code that moc generates for it has to be
// included after it.
VOSKEL_TEST_MAIN(TestSheets)
#include "tst_sheets.moc"
