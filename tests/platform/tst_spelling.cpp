/*
 * Drives a live QTextEdit with key presses and loaded text, then compares the words the
 * highlighter has underlined with an expected list. A fresh area with English checking is set up
 * before every test function, and again for every data row, so no text or cursor position carries
 * over. The checker is shared through SpellChecker::instance(), which is why it is chosen again
 * before the area is built. Text reaches the area in two ways that must behave differently: typing
 * spares the word at the cursor, loading does not. Two tests go beyond the word list, to painted
 * pixels and to the order in which a long text is checked.
 */
#include "SpellingProbe.h"
#include "TestEnvironment.h"

#include "platform/SpellChecker.h"
#include "platform/SpellingHighlighter.h"

#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>

using platform::SpellChecker;
using platform::SpellingHighlighter;

// Spelling checked as you type in a text area: which words are marked, when, and what is drawn.
class TestSpelling : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTextEdit> area;

    // A failed QVERIFY in here returns from this helper only, leaving the area without focus. The
    // wait for exposure comes before activation and focus, so both act on a window that is already
    // on screen.
    void newArea()
    {
        area = std::make_unique<QTextEdit>();
        area->setAcceptRichText(false);
        area->resize(400, 200);
        SpellingHighlighter::checkAsYouType(area.get());
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->activateWindow();
        area->setFocus();
    }

    // Counts strongly red pixels in a picture of the viewport; the comparison adds 1 or 0. Pure
    // red (255, 0, 0) counts, while white fails on green and blue, and black or grey fails on red
    // or on the other two.
    int redPixels()
    {
        const QImage image = area->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return count;
    }

private Q_SLOTS:
    // The language comes first because a test may have left another checker installed through
    // SpellChecker::setInstance.
    void init()
    {
        SpellingProbe::useEnglish();
        newArea();
    }
    void cleanup() { area.reset(); }

    void loadedTextIsChecked_data() { SpellingProbe::addWordTable(); }
    void loadedTextIsChecked()
    {
        QFETCH(QString, word);
        QFETCH(bool, marked);
        area->setPlainText(SpellingProbe::sentenceWith(word));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()),
                 SpellingProbe::expectedFor(word, marked));
    }

    // A loaded text is nobody's typing: the word at the cursor is checked too.
    void wordsAtEitherEndOfALoadedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("underlined");
        QTest::newRow("first") << "Gardne grows" << QStringList{"Gardne"};
        QTest::newRow("last") << "The garden grows tomatos" << QStringList{"tomatos"};
        QTest::newRow("only") << "gardne" << QStringList{"gardne"};
    }
    void wordsAtEitherEndOfALoadedText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, underlined);
        area->setPlainText(text);
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), underlined);
        // The second load starts with the cursor at the end of the old text, touching its last
        // word. The result must be the same as from the first load.
        area->moveCursor(QTextCursor::End);
        area->setPlainText(text);
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), underlined);
    }

    void typedWordIsMarkedOnceTheCursorLeavesIt_data() { SpellingProbe::addWordTable(); }
    void typedWordIsMarkedOnceTheCursorLeavesIt()
    {
        QFETCH(QString, word);
        QFETCH(bool, marked);
        QTest::keyClicks(area.get(), QStringLiteral("The ") + word);
        // Still being typed: never marked.
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
        // The space ends the word under test. "grows" then becomes the word at the cursor, and
        // being correct it adds nothing to the expected list.
        QTest::keyClicks(area.get(), QStringLiteral(" grows"));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()),
                 SpellingProbe::expectedFor(word, marked));
    }

    void movingTheCursorAwayMarksTheWord()
    {
        QTest::keyClicks(area.get(), QStringLiteral("a gardne"));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
        // Home changes no text, so the mark has to come from the cursor movement alone.
        QTest::keyClick(area.get(), Qt::Key_Home);
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList{QStringLiteral("gardne")});
        // Typing at the end again makes it the word being typed: no mark while it is mended.
        QTest::keyClick(area.get(), Qt::Key_End);
        // Deleting and retyping the "e" gives "gardne" again: the same misspelling as before, now
        // unmarked because the cursor is at its end.
        QTest::keyClick(area.get(), Qt::Key_Backspace);
        QTest::keyClicks(area.get(), QStringLiteral("e"));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
        // Two deletions leave "a gard", and "en " completes it to "a garden ". The trailing space
        // takes the cursor off the word, so the empty list now shows that the word was accepted,
        // not merely spared.
        QTest::keyClick(area.get(), Qt::Key_Backspace, Qt::NoModifier);
        QTest::keyClick(area.get(), Qt::Key_Backspace, Qt::NoModifier);
        QTest::keyClicks(area.get(), QStringLiteral("en "));
        QCOMPARE(area->toPlainText(), QStringLiteral("a garden "));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
    }

    // An editor empties its area and loads the next text while a word is still being typed:
    // the area keeps working and the loaded text is checked.
    void clearingWhileAWordIsTyped()
    {
        // Loading puts the cursor at the start, so from the second round on the typing lands in
        // front of the loaded "the gardne" and joins it. The last key press below shows the same
        // position: "n" gives "nthe gardne".
        for (int round = 0; round < 20; ++round) {
            QTest::keyClicks(area.get(), QStringLiteral("a gardne"));
            area->clear();
            area->setPlainText(QStringLiteral("the gardne"));
        }
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList{QStringLiteral("gardne")});
        QTest::keyClicks(area.get(), QStringLiteral("n"));
        QCOMPARE(area->toPlainText(), QStringLiteral("nthe gardne"));
    }

    void onlyTheMisspelledWordsAreDrawnRed()
    {
        // The correct sentence is the baseline: zero red here means that neither the text nor the
        // frame around it reaches the red threshold, so red found later comes from the underline.
        area->setPlainText(QStringLiteral("The garden grows"));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
        QCOMPARE(redPixels(), 0);
        area->setPlainText(QStringLiteral("The gardne grows"));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList{QStringLiteral("gardne")});
        const int red = redPixels();
        QVERIFY(red > 0);
        // The underline runs under the word only: no red left of "gardne" or right of it.
        const auto xAt = [this](int position) {
            // A separate cursor is used so that measuring does not move the area's own. cursorRect
            // answers in viewport coordinates, matching the grabbed picture.
            QTextCursor cursor(area->document());
            cursor.setPosition(position);
            return area->cursorRect(cursor).left();
        };
        // In "The gardne grows" the word takes positions 4 to 9, so position 10 is its right edge.
        const int wordLeft = xAt(4);
        const int wordRight = xAt(10);
        const QImage image = area->viewport()->grab().toImage();
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Two pixels of slack on either side allow for an underline drawn slightly past
                // the letters.
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90 &&
                    (x < wordLeft - 2 || x > wordRight + 2))
                    ++outside;
            }
        QCOMPARE(outside, 0);
    }

    void loadingChangesNeitherTextNorModifiedState()
    {
        QSignalSpy changes(area.get(), &QTextEdit::textChanged);
        area->setPlainText(QStringLiteral("The gardne grows\nand the tomatos too"));
        area->document()->setModified(false);
        // Loading itself emits textChanged, so the count is taken afterwards and only a later rise
        // would fail the test.
        const int afterLoad = int(changes.count());
        QCOMPARE(SpellingProbe::underlinedWords(area.get()),
                 (QStringList{QStringLiteral("gardne"), QStringLiteral("tomatos")}));
        QCOMPARE(changes.count(), afterLoad);
        QVERIFY(!area->document()->isModified());
        QVERIFY(!area->document()->isUndoAvailable());
    }

    void encryptedTextIsNeverMarked()
    {
        const QString sealed = SpellingProbe::encryptedText();
        area->setPlainText(sealed);
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
        // The lower-case copy must be recognised as encrypted as well.
        area->setPlainText(sealed.toLower());
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
        // Once the marker is gone the text is prose again, and the other way round.
        QTextCursor cursor(area->document());
        // Selects the first line together with its line break, so removing it makes the next line
        // the first.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QCOMPARE(SpellingProbe::underlinedWords(area.get()),
                 (QStringList{QStringLiteral("gardne"), QStringLiteral("tomatos")}));
        // The insertion only adds a line above the prose. The marks on the unchanged lines below
        // must go as well.
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText(QStringLiteral("***ENCRYPTED***\n"));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
    }

    void withoutDictionaryOrLibraryNothingIsMarked_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("library");
        QTest::newRow("no dictionary")
            << QStringList{QStringLiteral("xx_XX")} << QStringLiteral("enchant-2");
        QTest::newRow("no library") << QStringList{QStringLiteral("en_US")}
                                    << QStringLiteral("voskel-no-such-spelling-library");
    }
    void withoutDictionaryOrLibraryNothingIsMarked()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, library);
        // The checker is swapped after init() has built the area, so the area has to work with the
        // instance current at the time of checking.
        SpellChecker::setInstance(std::make_unique<SpellChecker>(languages, library));
        QVERIFY(!SpellChecker::instance().isAvailable());
        QVERIFY(!SpellChecker::instance().isMisspelled(QStringLiteral("gardne")));
        QTest::keyClicks(area.get(), QStringLiteral("The gardne grows"));
        QCOMPARE(area->toPlainText(), QStringLiteral("The gardne grows"));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
        area->setPlainText(QStringLiteral("tomatos and gardne"));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()), QStringList());
    }

    void personalWordListIsAccepted()
    {
        // TestHome points the configuration folder at a temporary one: Enchant keeps the
        // personal list there.
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/enchant");
        // Stops before anything is written unless the folder is a temporary one. With the variable
        // unset the path would be "/enchant" and the test would end here.
        QVERIFY(folder.startsWith(QDir::tempPath()));
        QVERIFY(QDir().mkpath(folder));
        QFile list(folder + QStringLiteral("/en_US.dic"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Voskelzz\n");
        // Closing flushes the list to disk before the checker is set up again below; init() did so
        // before the list existed.
        list.close();
        SpellingProbe::useEnglish();
        area->setPlainText(QStringLiteral("Voskelzz and Voskelzx"));
        // The second word differs from the listed one by a single letter and stays marked, which
        // shows that checking is on and only the listed word is excused.
        QCOMPARE(SpellingProbe::underlinedWords(area.get()),
                 QStringList{QStringLiteral("Voskelzx")});
    }

    void largeTextIsCheckedWhileIdleVisiblePartFirst()
    {
        // Every line holds one misspelling, so an unmarked block is one not checked yet, and the
        // finished count must equal the 20000 lines.
        QStringList lines(20000, QStringLiteral("gardne grows"));
        area->setPlainText(lines.join(u'\n'));
        // Nothing is checked before the window is idle.
        const auto marked = [this](int blockNumber) {
            const QTextBlock block = area->document()->findBlockByNumber(blockNumber);
            // Marks are kept as extra formats on the block's layout, outside the document's text.
            return !block.layout()->formats().isEmpty();
        };
        QVERIFY(!marked(0));
        area->moveCursor(QTextCursor::End);
        area->ensureCursorVisible();
        // QTRY_VERIFY runs the event loop, giving the idle checking its chance. The last block
        // must be marked while block 10000, far from the visible part, is still waiting.
        QTRY_VERIFY(marked(19999));
        QVERIFY(!marked(10000));
        auto* highlighter = area->findChild<SpellingHighlighter*>();
        QVERIFY(highlighter->isChecking());
        // The whole text may take longer than the macro's usual wait, hence the 20 second limit.
        QTRY_VERIFY_WITH_TIMEOUT(!highlighter->isChecking(), 20000);
        QVERIFY(marked(10000));
        QCOMPARE(SpellingProbe::underlinedWords(area.get()).size(), 20000);
    }
};

VOSKEL_TEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
