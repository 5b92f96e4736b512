#include "TestEnvironment.h"

#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QApplication>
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

private Q_SLOTS:
    void connectNeverCreatesMissingFile()
    {
        QTemporaryDir dir;
        SqlConnection db(dir.filePath("missing.db"));
        QVERIFY(!db.connect());
        QVERIFY(db.errorCode() != 0);
        QVERIFY(!QFile::exists(dir.filePath("missing.db")));
    }

    void connectFailsOnFileThatIsNotADatabase()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("notes.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("This is plainly not an SQLite database, just some text that is long enough.");
        f.close();
        SqlConnection db(f.fileName());
        QVERIFY(!db.connect());
        QCOMPARE(db.errorCode(), 26); // SQLITE_NOTADB
        QVERIFY(db.errorMessage().contains("not a database"));
    }

    void createDatabaseFailsWhereNoFileCanBeMade()
    {
        QTemporaryDir dir;
        SqlConnection db(dir.filePath("no-such-folder/new.db"));
        QVERIFY(!db.createDatabase());
        QCOMPARE(db.errorCode(), 14); // SQLITE_CANTOPEN
    }

    void boundValuesRoundTripAndRecordSetOutlivesConnection()
    {
        QTemporaryDir dir;
        std::optional<platform::RecordSet> rows;
        {
            SqlConnection db(dir.filePath("a.db"));
            QVERIFY(db.createDatabase());
            QVERIFY(db.execute("CREATE TABLE t (k INTEGER PRIMARY KEY, name TEXT, n INTEGER)"));
            QVERIFY(db.begin());
            const QString tricky = "O'Brien \"; DROP TABLE t; --";
            QVERIFY(db.execute("INSERT INTO t (name, n) VALUES (?, ?)", {tricky, 7}));
            QCOMPARE(db.lastInsertRowId(), 1);
            QVERIFY(db.execute("INSERT INTO t (name, n) VALUES (?, ?)", {QVariant(), 8}));
            QVERIFY(db.commit());
            rows = db.select("SELECT name, n FROM t WHERE n >= ? ORDER BY k", {7});
        }
        QVERIFY(rows);
        QCOMPARE(rows->recordCount(), 2);
        QCOMPARE(rows->columnName(1), QString("name"));
        rows->moveFirst();
        QCOMPARE(rows->field(1).toString(), QString("O'Brien \"; DROP TABLE t; --"));
        QCOMPARE(rows->field("N").toInt(), 7);
        rows->moveNext();
        QVERIFY(!rows->field("name").isValid());
        QCOMPARE(rows->field("name").toString(), QString());
        rows->moveNext();
        QVERIFY(rows->eof());
        QVERIFY(!rows->field(1).isValid());
    }

    void failedStatementKeepsErrorThroughRollback()
    {
        QTemporaryDir dir;
        SqlConnection db(dir.filePath("a.db"));
        QVERIFY(db.createDatabase());
        QVERIFY(db.begin());
        QVERIFY(!db.select("SELECT * FROM nowhere"));
        QCOMPARE(db.errorCode(), 1);
        db.rollback();
        QCOMPARE(db.errorCode(), 1);
        QVERIFY(db.errorMessage().contains("no such table"));
    }

    void urlPaths_data()
    {
        QTest::addColumn<QString>("local");
        QTest::newRow("plain") << "/home/user/Voskelpro_DB";
        QTest::newRow("blanks") << "/home/user/My Files/Data Base";
        QTest::newRow("accents and percent") << "/home/user/Caf\u00e9 100%/db";
    }

    void urlPaths()
    {
        QFETCH(QString, local);
        const QString url = platform::UrlPath::fromLocalFile(local);
        QVERIFY(url.startsWith("file:///"));
        QVERIFY(!url.contains(' '));
        QCOMPARE(platform::UrlPath::toLocalFile(url).value_or(QString()), local);
        const QString folder = platform::UrlPath::fromLocalFolder(local);
        QVERIFY(folder.endsWith('/'));
        QCOMPARE(platform::UrlPath::toLocalFile(folder).value_or(QString()), local);
    }

    void urlPathsThatNameNoLocalFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("web") << "https://example.com/db";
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
        QVERIFY(platform::Files::moveWithoutReplacing(dir.filePath("a"), dir.filePath("c")));
        QVERIFY(!QFile::exists(dir.filePath("a")));
    }

    void scriptedResponderRecordsAndAnswers()
    {
        platform::ScriptedResponder responder;
        responder.answers << 1;
        responder.fileNames << "/tmp/x";
        platform::MessageRequest request;
        request.heading = "WARNING:";
        request.text = "Line one\rLine two";
        request.buttons = {"OK", "Cancel"};
        QCOMPARE(platform::Messages::show(request), 1);
        QCOMPARE(platform::Messages::show(request), 0);
        QCOMPARE(platform::Messages::chooseFile({}), QString("/tmp/x"));
        QCOMPARE(platform::Messages::chooseFile({}), QString());
        QCOMPARE(responder.texts().first(), QString("WARNING:|Line one\rLine two"));
        QCOMPARE(platform::Messages::withLineBreaks("a\rb\r\nc\nd"), QString("a\nb\nc\nd"));
    }

    // The box keeps each line of a short explanation whole instead of wrapping it.
    void messageLinesStayWhole()
    {
        platform::MessageRequest request;
        request.heading = "WARNING:";
        request.text = "ERROR:  Cannot Find this File ...\rIs the Media Mounted and Available ?";
        QStringList wrapped{"no box"};
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            const auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
            wrapped.clear();
            for (const QString& line : label->text().split('\n')) {
                if (label->contentsRect().width() < label->fontMetrics().horizontalAdvance(line))
                    wrapped << line;
            }
            box->done(0);
        });
        platform::Messages::show(request);
        QCOMPARE(wrapped, QStringList());
    }

    // Nothing but the message itself hands the focus back to the window that had it (no
    // window manager does it on a bare X server).
    void aMessageHandsTheFocusBack()
    {
        QWidget window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        platform::MessageRequest request;
        request.heading = "INFORMATION:";
        request.text = "Done";
        QCOMPARE(platform::Messages::show(request), 0);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }
};

VOSKEL_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
