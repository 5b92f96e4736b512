/*
 * Checks SQLite access, file URLs, file moves, message boxes and file choosers against real
 * temporary files and real Qt widgets. A message reaches either a ScriptedResponder, which answers
 * in place of a user, or, by way of showTheRealBox, a QMessageBox that really opens. That box
 * blocks its caller, so a test first queues a zero-delay timer whose callback runs in the box's
 * event loop, finds it as the active modal widget, and inspects, presses or closes it. Tests of
 * appearance grab the box's labels as images and count or measure their ink. The current responder
 * is shared by the whole process, so code that replaces it has to put it back.
 */
#include "TestEnvironment.h"

#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

using platform::SqlConnection;

class TestPlatform : public QObject
{
    Q_OBJECT

    // The box a user meets, in place of the test's responder.
    static int showTheRealBox(const platform::MessageRequest& request)
    {
        // A scripted responder would answer before a box could open, so it is taken out for the
        // length of one call. show returns only once the box is closed, so the caller must queue
        // whatever closes it beforehand.
        platform::MessageResponder* const scripted = platform::Messages::responder();
        platform::Messages::setResponder(nullptr);
        const int pressed = platform::Messages::show(request);
        // Put back before returning, so that later messages in the same test are answered by
        // script again and do not wait for a user.
        platform::Messages::setResponder(scripted);
        return pressed;
    }

    // The heading and the explanation of a message box as drawn, and their fonts.
    struct DrawnMessage
    {
        // Both images stay null when no box or label was found; a null image has height 0, so
        // drawnLines gives an empty list for it.
        QImage heading;
        QImage text;
        QFont headingFont;
        QFont textFont;
    };

    // Opens a real box with the given heading and explanation, photographs its two labels from
    // inside its event loop, closes it and hands back the pictures with the fonts used.
    static DrawnMessage drawn(const QString& heading, const QString& text)
    {
        DrawnMessage result;
        // Queued before the box opens, as nothing after show runs until it closes. The callback
        // runs while this function is still on the stack, so it can fill result by reference.
        QTimer::singleShot(0, [&result] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // QMessageBox has no accessor for its labels; these are the object names Qt gives them
            // internally, so a Qt that renamed them would leave the images null.
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                result.heading = label->grab().toImage();
                result.headingFont = label->font();
            }
            // With an empty explanation there may be no such label. The text image then stays null
            // and counts as no lines, which is what the "heading alone" row expects.
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel")) {
                result.text = label->grab().toImage();
                result.textFont = label->font();
            }
            // Ends the box's event loop so that showTheRealBox can return. It has to follow the
            // grabs, which need the labels laid out as the user would see them.
            box->done(0);
        });
        platform::MessageRequest request;
        request.heading = heading;
        request.text = text;
        showTheRealBox(request);
        return result;
    }

    // The lines of text drawn, top to bottom, each as the rectangle around its ink (an
    // underscore, drawn apart from the letters above it, would count as a line of its own).
    static QList<QRect> drawnLines(const QImage& image)
    {
        // Ink is any pixel that differs from the top left one, so that corner must be background.
        // Adjoining pixel rows with ink form one line and a blank row ends it: ink in rows 3 to 9
        // and 14 to 20 gives two rectangles, each 7 high.
        QList<QRect> lines;
        bool inLine = false;
        for (int y = 0; y < image.height(); ++y) {
            // -1 marks a pixel row without ink. Ink first met at x = 4 and last at x = 9 gives a
            // width of 9 - 4 + 1 = 6, whatever gaps lie between.
            int left = -1;
            int right = -1;
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != image.pixel(0, 0)) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
            }
            // Uniting grows the line to hold both spans: x 4 to 9 in row 3 with x 2 to 6 in row 4
            // becomes x 2 to 9, two rows high.
            if (left >= 0 && inLine)
                lines.last() |= QRect(left, y, right - left + 1, 1);
            else if (left >= 0)
                lines << QRect(left, y, right - left + 1, 1);
            inLine = left >= 0;
        }
        return lines;
    }

private Q_SLOTS:
    void connectNeverCreatesMissingFile()
    {
        QTemporaryDir dir;
        SqlConnection db(dir.filePath("missing.db"));
        QVERIFY(!db.connect());
        QVERIFY(db.errorCode() != 0);
        // A failed connect is not enough: SQLite's usual way of opening creates a missing file,
        // and an empty one left behind would look like a database next time.
        QVERIFY(!QFile::exists(dir.filePath("missing.db")));
    }

    void connectFailsOnFileThatIsNotADatabase()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("notes.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("This is plainly not an SQLite database, just some text that is long enough.");
        // Closing flushes the buffered text to disk before SQLite opens the same file.
        f.close();
        SqlConnection db(f.fileName());
        // SQLite opens a file without reading its header, so connect can only notice the wrong
        // format by making SQLite read from it.
        QVERIFY(!db.connect());
        QCOMPARE(db.errorCode(), 26); // SQLITE_NOTADB
        QVERIFY(db.errorMessage().contains("not a database"));
    }

    void createDatabaseFailsWhereNoFileCanBeMade()
    {
        QTemporaryDir dir;
        // The parent folder is missing, so this also shows that createDatabase makes the file but
        // not the folders leading to it.
        SqlConnection db(dir.filePath("no-such-folder/new.db"));
        QVERIFY(!db.createDatabase());
        QCOMPARE(db.errorCode(), 14); // SQLITE_CANTOPEN
    }

    void boundValuesRoundTripAndRecordSetOutlivesConnection()
    {
        QTemporaryDir dir;
        // Declared outside the inner block so that it is still there when the connection is
        // destroyed at the block's end. The fields read afterwards must therefore come from the
        // record set's own data.
        std::optional<platform::RecordSet> rows;
        {
            SqlConnection db(dir.filePath("a.db"));
            QVERIFY(db.createDatabase());
            QVERIFY(db.execute("CREATE TABLE t (k INTEGER PRIMARY KEY, name TEXT, n INTEGER)"));
            QVERIFY(db.begin());
            // The quotes, semicolon and comment marker would break or change the statement if the
            // value were pasted into the SQL; bound to a placeholder, it stays plain text.
            const QString tricky = "O'Brien \"; DROP TABLE t; --";
            QVERIFY(db.execute("INSERT INTO t (name, n) VALUES (?, ?)", {tricky, 7}));
            QCOMPARE(db.lastInsertRowId(), 1);
            // An invalid QVariant is bound as SQL NULL, which the second row's checks look for.
            QVERIFY(db.execute("INSERT INTO t (name, n) VALUES (?, ?)", {QVariant(), 8}));
            QVERIFY(db.commit());
            // Both rows pass, having n = 7 and n = 8, and ordering by the key fixes which comes
            // first.
            rows = db.select("SELECT name, n FROM t WHERE n >= ? ORDER BY k", {7});
        }
        QVERIFY(rows);
        QCOMPARE(rows->recordCount(), 2);
        // Columns count from 1: name is 1 and n is 2, so field(3) below is past the end and gives
        // an invalid value.
        QCOMPARE(rows->columnName(1), QString("name"));
        rows->moveFirst();
        QCOMPARE(rows->field(1).toString(), QString("O'Brien \"; DROP TABLE t; --"));
        // The column was selected as "n", so finding it as "N" shows that names are matched
        // without regard to case.
        QCOMPARE(rows->field("N").toInt(), 7);
        QVERIFY(!rows->field(3).isValid());
        rows->moveNext();
        // NULL can be told from empty text by the invalid value, though both read as an empty
        // string through toString.
        QVERIFY(!rows->field("name").isValid());
        QCOMPARE(rows->field("name").toString(), QString());
        QCOMPARE(rows->field(2).toInt(), 8);
        rows->moveNext();
        // Moving on from the second and last row reaches the end, where a field is invalid and
        // does not repeat the last row's value.
        QVERIFY(rows->eof());
        QVERIFY(!rows->field(1).isValid());
    }

    void failedStatementKeepsErrorThroughRollback()
    {
        QTemporaryDir dir;
        SqlConnection db(dir.filePath("a.db"));
        QVERIFY(db.createDatabase());
        // Opens the transaction that the rollback below ends.
        QVERIFY(db.begin());
        QVERIFY(!db.select("SELECT * FROM nowhere"));
        QCOMPARE(db.errorCode(), 1);
        db.rollback();
        // SQLite's own error code describes its latest call, and a rollback is such a call. The
        // connection has to keep the earlier code and message, or the cause would be lost while
        // cleaning up.
        QCOMPARE(db.errorCode(), 1);
        QVERIFY(db.errorMessage().contains("no such table"));
    }

    // QtTest runs urlPaths once for each row here, pairing the two by the _data suffix; the name
    // in QFETCH must match the column's.
    void urlPaths_data()
    {
        QTest::addColumn<QString>("local");
        QTest::newRow("plain") << "/home/user/Voskelpro_DB";
        QTest::newRow("blanks") << "/home/user/My Files/Data Base";
        // A literal percent sign has to be escaped itself, or decoding the URL would take it for
        // the start of an escape.
        QTest::newRow("accents and percent") << "/home/user/Caf\u00e9 100%/db";
    }

    void urlPaths()
    {
        QFETCH(QString, local);
        const QString url = platform::UrlPath::fromLocalFile(local);
        QVERIFY(url.startsWith("file:///"));
        QVERIFY(!url.contains(' '));
        // value_or turns a missing result into an empty string, so a path that could not be
        // converted fails the comparison.
        QCOMPARE(platform::UrlPath::toLocalFile(url).value_or(QString()), local);
        const QString folder = platform::UrlPath::fromLocalFolder(local);
        QVERIFY(folder.endsWith('/'));
        // The closing slash that marks a folder is dropped on the way back, so the file form and
        // the folder form of a path give the same local path.
        QCOMPARE(platform::UrlPath::toLocalFile(folder).value_or(QString()), local);
    }

    void urlPathsThatNameNoLocalFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("web") << "https://example.com/db";
        // A path without a scheme is turned down too, even though it would name a local file if
        // used directly.
        QTest::newRow("bare path") << "/home/user/db";
    }

    void urlPathsThatNameNoLocalFile()
    {
        QFETCH(QString, text);
        QVERIFY(!platform::UrlPath::toLocalFile(text));
    }

    void moveNeverReplaces()
    {
        QTemporaryDir dir;
        // The file closes when the lambda returns, so its content is on disk before anything is
        // moved.
        auto write = [&](const QString& name, const QByteArray& data) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        write("a", "new");
        write("b", "old");
        QVERIFY(!platform::Files::moveWithoutReplacing(dir.filePath("a"), dir.filePath("b")));
        QFile b(dir.filePath("b"));
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), QByteArray("old"));
        // This also shows that the refused move left its source in place, since the same file is
        // moved again, now to a free name.
        QVERIFY(platform::Files::moveWithoutReplacing(dir.filePath("a"), dir.filePath("c")));
        QVERIFY(!QFile::exists(dir.filePath("a")));
    }

    void scriptedResponderRecordsAndAnswers()
    {
        // Constructing a responder is enough to make it the current one; the calls to Messages
        // below reach it without further set-up.
        platform::ScriptedResponder responder;
        responder.answers << 1;
        responder.fileNames << "/tmp/x";
        platform::MessageRequest request;
        request.heading = "WARNING:";
        request.text = "Line one\rLine two";
        request.buttons = {"OK", "Cancel"};
        QCOMPARE(platform::Messages::show(request), 1);
        // The one scripted answer was used up by the call before, so the default button answers: 0
        // here, and 1 once defaultButton is changed.
        QCOMPARE(platform::Messages::show(request), 0);
        request.defaultButton = 1;
        QCOMPARE(platform::Messages::show(request), 1);
        QCOMPARE(platform::Messages::chooseFile({}), QString("/tmp/x"));
        // File names are used up in the same way; with none left the chooser behaves as if
        // cancelled and returns an empty string.
        QCOMPARE(platform::Messages::chooseFile({}), QString());
        // The record joins heading and text with a bar and keeps the carriage return as given;
        // line breaks are converted separately.
        QCOMPARE(responder.texts().first(), QString("WARNING:|Line one\rLine two"));
        // A carriage return followed by a line feed counts as one break, so no blank line appears
        // between b and c.
        QCOMPARE(platform::Messages::withLineBreaks("a\rb\r\nc\nd"), QString("a\nb\nc\nd"));
    }

    // A test's next responder may be made before its last one is gone (the next test's set-up
    // after a failed clean-up): the newest answers, and once it is gone the one before it.
    void scriptedRespondersAnswerNewestFirst()
    {
        platform::MessageResponder* const before = platform::Messages::responder();
        {
            QScopedPointer<platform::ScriptedResponder> responder(new platform::ScriptedResponder);
            // The new responder is constructed before reset deletes the old one, so the older goes
            // while the newer is current. Its removal must leave the newer in place.
            responder.reset(new platform::ScriptedResponder);
            QCOMPARE(platform::Messages::responder(), responder.data());
            {
                platform::ScriptedResponder inner;
                QCOMPARE(platform::Messages::responder(), &inner);
            }
            QCOMPARE(platform::Messages::responder(), responder.data());
        }
        QCOMPARE(platform::Messages::responder(), before);
    }

    // Where no responder answers, the message fails the test with its text and is answered as
    // closing it would, instead of waiting for a user.
    void aMessageNothingAnswersFailsTheTest()
    {
        platform::MessageRequest request;
        request.heading = "WARNING:";
        request.text = "Do You Want to Delete it?";
        request.buttons = {"Delete", "Keep", "Cancel"};
        // Neither the default (0) nor the last button (2), so an answer of 1 can only come from
        // the escape button.
        request.escapeButton = 1;
        // A real box would be closed here, and the answer pass.
        QTimer closer;
        // A local timer, unlike a static single shot, is destroyed with the test, so it cannot
        // fire later and close another test's box.
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        closer.start(0);
        // The expectation is spent on the next check, meant to be the failure raised inside show.
        // If show raised none, it would fall on the comparison below, whose pass QtTest then
        // reports as a failure.
        QEXPECT_FAIL("", "A message nothing answers: WARNING: Do You Want to Delete it?", Continue);
        QCOMPARE(platform::Messages::show(request), 1);
    }

    // A chooser given no folder opens at home, never in the folder the program was started
    // from; once used, in the folder last chosen in it, while that folder is there.
    void choosersStartAtHomeOrWhereLastUsed()
    {
        QTemporaryDir started;
        QTemporaryDir chosen;
        QVERIFY(QDir().mkpath(chosen.filePath("sub")));
        const QString previous = QDir::currentPath();
        // Makes the working folder differ from the home folder, so that a chooser falling back to
        // the wrong one is noticed. The setting belongs to the whole process, hence the return to
        // previous at the end.
        QVERIFY(QDir::setCurrent(started.path()));
        platform::ScriptedResponder responder;
        // Returns where this call's chooser opened, read from the request the responder recorded.
        // The answer queued beforehand can only affect where a later call opens; an empty answer
        // queues nothing and so stands for cancelling.
        auto startOf = [&](platform::FileDialogKind kind, const QString& chooser,
                           const QString& answer = {}, const QString& given = {}) {
            platform::FileRequest request;
            request.kind = kind;
            request.chooser = chooser;
            request.startPath = given;
            if (!answer.isEmpty())
                responder.fileNames << answer;
            platform::Messages::chooseFile(request);
            return responder.fileRequests.last().startPath;
        };
        using Kind = platform::FileDialogKind;
        const QString home = QDir::homePath();
        QCOMPARE(startOf(Kind::OpenFile, {}, chosen.filePath("a.txt")), home);
        QCOMPARE(startOf(Kind::OpenFile, {}), home); // no name, nothing kept
        QCOMPARE(startOf(Kind::OpenFile, "Attach", chosen.filePath("sub/b.txt")), home);
        // The file chosen before was sub/b.txt, so its folder sub is kept. The next line shows
        // that cancelling does not forget it.
        QCOMPARE(startOf(Kind::OpenFile, "Attach"), chosen.filePath("sub")); // cancelled
        QCOMPARE(startOf(Kind::OpenFile, "Attach"), chosen.filePath("sub"));
        QCOMPARE(startOf(Kind::ChooseFolder, "Folder", chosen.path()), home);
        // For a folder chooser the chosen folder itself is kept, not the one above it.
        QCOMPARE(startOf(Kind::ChooseFolder, "Folder"), chosen.path());
        // A start path given by the caller is used as it stands.
        QCOMPARE(startOf(Kind::SaveFile, "Note", {}, started.path()), started.path());
        QVERIFY(QDir(chosen.filePath("sub")).removeRecursively());
        // The folder kept for "Attach" has just been deleted, so the chooser falls back to home.
        QCOMPARE(startOf(Kind::OpenFile, "Attach"), home);
        // A new run, as a new responder stands for, keeps nothing.
        {
            platform::ScriptedResponder next;
            platform::FileRequest request;
            request.kind = Kind::ChooseFolder;
            request.chooser = "Folder";
            platform::Messages::chooseFile(request);
            // "Folder" had a kept folder that still exists, so opening at home can only mean that
            // the new responder began with nothing kept.
            QCOMPARE(next.fileRequests.last().startPath, home);
        }
        QVERIFY(QDir::setCurrent(previous));
    }

    // Return presses the button the question names as its default, Escape the last one, in
    // the real box and in the scripted one alike.
    void keysPressTheDefaultAndTheLastButton_data()
    {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("pressed");
        QTest::newRow("Return, first button the default") << 0 << int(Qt::Key_Return) << 0;
        QTest::newRow("Return, Cancel the default") << 1 << int(Qt::Key_Return) << 1;
        QTest::newRow("Escape") << 0 << int(Qt::Key_Escape) << 1;
    }

    void keysPressTheDefaultAndTheLastButton()
    {
        QFETCH(int, defaultButton);
        QFETCH(int, key);
        QFETCH(int, pressed);
        platform::MessageRequest request;
        request.heading = "WARNING:";
        request.text = "Do You Want to Delete it?";
        request.buttons = {"Delete", "Cancel"};
        request.defaultButton = defaultButton;
        // Queued ahead of the call that opens the box, so the key arrives once the box is the
        // active modal widget.
        QTimer::singleShot(0, [key] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key(key));
        });
        QCOMPARE(showTheRealBox(request), pressed);

        platform::ScriptedResponder responder;
        // These two answers stand for a key instead of a button number; the button follows from
        // the request, so the same request must give the same result as the real box did.
        responder.answers << (key == Qt::Key_Return ? platform::ScriptedResponder::PressReturn
                                                    : platform::ScriptedResponder::PressEscape);
        QCOMPARE(platform::Messages::show(request), pressed);
    }

    // The box keeps each line of a short explanation whole instead of wrapping it.
    void messageLinesStayWhole()
    {
        platform::MessageRequest request;
        request.heading = "WARNING:";
        request.text = "ERROR:  Cannot Find this File ...\rIs the Media Mounted and Available ?";
        // Starts with an entry so that the test fails if the callback never finds a box; the list
        // is emptied only once there is one to measure.
        QStringList wrapped{"no box"};
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            const auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
            wrapped.clear();
            for (const QString& line : label->text().split('\n')) {
                // A line needing more width than the label offers would have to wrap, so it is
                // kept and appears in the failure message.
                if (label->contentsRect().width() < label->fontMetrics().horizontalAdvance(line))
                    wrapped << line;
            }
            box->done(0);
        });
        showTheRealBox(request);
        QCOMPARE(wrapped, QStringList());
    }

    // Short lines stay whole: no "..." or last word drawn on a line of its own; the heading's
    // own line breaks show.
    void messageLinesAreDrawnWhole_data()
    {
        // The last two columns are the numbers of drawn lines expected for heading and text. A
        // carriage return counts as a break like a line feed, so "could not delete" expects two
        // lines of text.
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("headingLines");
        QTest::addColumn<int>("textLines");
        QTest::newRow("nothing to encrypt") << "INFORMATION:"
                                            << "There is Nothing to Encrypt ..." << 1 << 1;
        QTest::newRow("no database") << "WARNING:"
                                     << "Warning:  Could Not Connect to Database (4) ...\n"
                                        "The Database File Does Not Exist ..."
                                     << 1 << 2;
        QTest::newRow("procedure complete") << "INFORMATION:"
                                            << "Procedure Complete ..." << 1 << 1;
        QTest::newRow("could not delete")
            << "WARNING:"
            << "COULD NOT DELETE:\r/home/me/Attachments/a b.pdf" << 1 << 2;
        QTest::newRow("heading of two lines")
            << "Version Download for VOSKELPRO\nCurrently Unavailable ..."
            << "Please Try Again Later ..." << 2 << 1;
        QTest::newRow("heading of two short lines") << "Version 1.2.0\nUnavailable ..."
                                                    << "Please Try Again Later ..." << 2 << 1;
        QTest::newRow("heading alone") << "pk: -414632641  -  ElseWhere"
                                       << "" << 1 << 0;
    }

    void messageLinesAreDrawnWhole()
    {
        QFETCH(QString, heading);
        QFETCH(QString, text);
        QFETCH(int, headingLines);
        QFETCH(int, textLines);
        const DrawnMessage message = drawn(heading, text);
        // Each row expects at least one heading line, so a box that was never found, leaving a
        // null image, fails here.
        QCOMPARE(drawnLines(message.heading).size(), headingLines);
        QCOMPARE(drawnLines(message.text).size(), textLines);
    }

    // The heading is drawn in bold exactly as given: blanks are not merged, markup is text.
    void headingKeepsEveryBlank_data()
    {
        QTest::addColumn<QString>("heading");
        // The heading with each run of blanks cut to one, as it would look if the label merged
        // them.
        QTest::addColumn<QString>("oneBlankEach");
        QTest::newRow("version") << "Version Available:  1.2.0"
                                 << "Version Available: 1.2.0";
        QTest::newRow("tokens") << "pk: -414632641  -  ElseWhere"
                                << "pk: -414632641 - ElseWhere";
        QTest::newRow("markup") << "pk: <b>x</b>  -  &amp;"
                                << "pk: <b>x</b> - &amp;";
    }

    void headingKeepsEveryBlank()
    {
        QFETCH(QString, heading);
        QFETCH(QString, oneBlankEach);
        const DrawnMessage given = drawn(heading, "Text");
        const DrawnMessage merged = drawn(oneBlankEach, "Text");
        QCOMPARE(drawnLines(given.heading).size(), 1);
        const int width = drawnLines(given.heading).first().width();
        const QFontMetrics bold(given.headingFont);
        // The difference in length is the number of blanks that merging would lose: 1 for
        // "version", 2 for "tokens" and "markup".
        const int extraBlanks = int(heading.size() - oneBlankEach.size());
        // The two drawings should differ by just the extra blanks, give or take a pixel of
        // rounding. With a blank 5 pixels wide, "tokens" must come out 9 to 11 pixels wider than
        // its merged form.
        QVERIFY(qAbs(width - drawnLines(merged.heading).first().width() -
                     extraBlanks * bold.horizontalAdvance(' ')) <= 1);
        QFont regular = given.headingFont;
        regular.setBold(false);
        QVERIFY(given.headingFont.bold());
        // The font can claim to be bold while the drawing is not, so the measured ink must also
        // lie closer to the bold width than to the regular one.
        QVERIFY(qAbs(width - bold.horizontalAdvance(heading)) <
                qAbs(width - QFontMetrics(regular).horizontalAdvance(heading)));
    }

    // A line too long for the box wraps, but its last word never stands alone. One word more
    // each time moves the last word along its line by less than its own width, so every way
    // the last line can end is met.
    void aLongLineKeepsItsLastWordsTogether()
    {
        // Measured with the font of a real box's explanation, so that the widths compare with what
        // is drawn below.
        const QFontMetrics metrics(drawn("WARNING:", "Word").textFont);
        for (int words = 30; words < 70; ++words) {
            const QString line = QStringList(words, "Word").join(' ') + " Found";
            const QList<QRect> lines = drawnLines(drawn("WARNING:", line).text);
            // Guards the next check: a line that fitted the box whole would pass it without having
            // wrapped.
            QVERIFY2(lines.size() > 1, qPrintable(line));
            // "Found" alone has about its own advance in ink, so a wider last line must hold at
            // least one more word.
            QVERIFY2(lines.last().width() > metrics.horizontalAdvance("Found"), qPrintable(line));
        }
    }

    // Return presses the default button and Escape (or closing the box) the escape button,
    // wherever the request puts them; by default the first and the last.
    void messageDefaultAndEscapeButtons_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("escapeButton");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("answer");
        const QStringList two{"Quit", "Cancel"};
        const QStringList three{"Save", "Discard", "Cancel"};
        // An escapeButton of -1 means the last button: index 1 of two, 2 of three, and 0 when
        // there is only one.
        QTest::newRow("first and last, Return") << two << 0 << -1 << "Return" << 0;
        QTest::newRow("first and last, Escape") << two << 0 << -1 << "Escape" << 1;
        QTest::newRow("first and last, closed") << two << 0 << -1 << "close" << 1;
        QTest::newRow("Cancel for both, Return") << two << 1 << 1 << "Return" << 1;
        QTest::newRow("Cancel for both, Escape") << two << 1 << 1 << "Escape" << 1;
        // Default and escape are both moved off their usual places here, so a box that ignored the
        // request would answer 0 for Return and 2 for Escape.
        QTest::newRow("middle default, Return") << three << 1 << 0 << "Return" << 1;
        QTest::newRow("first for Escape, Escape") << three << 1 << 0 << "Escape" << 0;
        QTest::newRow("first for Escape, closed") << three << 1 << 0 << "close" << 0;
        QTest::newRow("three, by default Escape") << three << 0 << -1 << "Escape" << 2;
        QTest::newRow("one button, Escape") << QStringList{"OK"} << 0 << -1 << "Escape" << 0;
    }

    void messageDefaultAndEscapeButtons()
    {
        QFETCH(QStringList, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, escapeButton);
        QFETCH(QString, pressed);
        QFETCH(int, answer);
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The key goes where the user's would: to the button that has the focus.
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            if (pressed == "close")
                box->close();
            else
                QTest::keyClick(focus, pressed == "Return" ? Qt::Key_Return : Qt::Key_Escape);
            // Noted before the box is forced shut. done(0) keeps the test from hanging when the
            // key did nothing, but could also yield the expected answer, so the flag is checked
            // separately.
            stayedOpen = box->isVisible();
            if (stayedOpen)
                box->done(0);
        });
        platform::MessageRequest request;
        request.heading = "WARNING:";
        request.text = "Quit Without Saving the Note ?";
        request.buttons = buttons;
        request.defaultButton = defaultButton;
        request.escapeButton = escapeButton;
        QCOMPARE(showTheRealBox(request), answer);
        QVERIFY(!stayedOpen);
    }

    // Nothing but the message itself hands the focus back to the window that had it (no
    // window manager does it on a bare X server).
    void aMessageHandsTheFocusBack()
    {
        QWidget window;
        window.show();
        window.activateWindow();
        // The window must really be active before the message opens, or there would be no focus to
        // hand back.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        platform::MessageRequest request;
        request.heading = "INFORMATION:";
        request.text = "Done";
        // The request names no buttons, and closing such a box answers 0.
        QCOMPARE(showTheRealBox(request), 0);
        // Activation arrives from the window system as an event some time after the box closes, so
        // the comparison is retried until it holds or times out.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }
};

// The class sits in a source file and uses Q_OBJECT, so its moc code is included below, after the
// full definition it depends on.
VOSKEL_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
