/*
 * Checks how a window's place and size are restored from the cache database and stored in it, on
 * two simulated screens. For each row, init makes a new folder and cache and clears the
 * program-wide window values; restore then writes the row's cache entries, sets the setting and
 * platform letter, runs one of three restore functions and compares the geometry. The store tests
 * go the other way and read the table back through rows(). The order matters, because a fetch
 * leaves its values behind in program-wide state that a later restore may use.
 */
#include "TestEnvironment.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mWindowGeometry.h"
#include "platform/SqlConnection.h"

#include <QWidget>

namespace {

// Selects which of the three restore functions a row of the table runs.
enum class Form
{
    Standard,
    Sheet,
    Export
};

// A result equal to this whole rectangle means that the restore left the window alone.
const QRect kDesigned(7, 8, 300, 200); // the minimum size is the designed size

// The setting is the eighth of nine positional arguments; the others are saved with fixed values.
void setSaveWindowSettings(const QString& value)
{
    mGeneralSettings::sSavePrefs({}, {}, "TRUE", {}, {}, "TRUE", {}, value, "FALSE");
}

// Stored as a row of the cache: name, height, width, left, top.
struct Row
{
    QString name;
    // Height comes before width and left before top, the reverse of QRect's size order: {400, 500,
    // 50, 60} is QRect(50, 60, 500, 400).
    int height, width, left, top;
};

// Constructed during static initialisation, so the screens are set up before main creates the
// application, which reads its screens at start.
const TwoOffscreenScreens screens;

} // namespace

// Lets the test table carry these types in QVariant. The macro must stand outside any namespace;
// QList<Row> needs no line of its own once Row is declared.
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(Row)

class TestWindowGeometry : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;

    // Reads the table back over a connection of its own, with each field as text. The list is
    // empty if the connection fails as well as when there are no rows.
    QList<QVariantList> rows()
    {
        platform::SqlConnection db(mCodeBaseCsh::cacheFilePath());
        if (!db.connect())
            return {};
        auto found = db.select("SELECT * FROM csh_win_main ORDER BY rowid");
        QList<QVariantList> result;
        for (found->moveFirst(); !found->eof(); found->moveNext()) {
            QVariantList row;
            // Fields are numbered from 1, so the last index is the count itself.
            for (int i = 1; i <= found->fieldCount(); ++i)
                row << found->field(i).toString();
            result << row;
        }
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        mCodebaseStd::sSetFileNameConstants();
        // The expected rectangles below are worked out for these screens; with others they would
        // mean nothing.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1200));
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    // Runs before each row of a table as well as each test, so cache entries from one row cannot
    // reach the next.
    void init()
    {
        folder.reset(new TempProgramFolder);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        // These values outlive a test, and a window without an entry of its own is placed by them;
        // left unset, the outcome would depend on the preceding row.
        for (auto set :
             {mCodeBaseGlv::SETpWinHeight, mCodeBaseGlv::SETpWinWidth, mCodeBaseGlv::SETpWinLeft,
              mCodeBaseGlv::SETpWinTop, mCodeBaseGlv::SETpWinTransp})
            set(0);
        mCodeBaseGlv::SETpPlatform("L");
    }

    void restore_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QList<Row>>("stored"); // a row named "Dialog" is the window's own
        QTest::addColumn<QRect>("expected");

        const Row own{"Dialog", 400, 500, 50, 60};
        const Row main{"Main", 538, 936, 220, 90};
        QTest::newRow("stored row")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{own} << QRect(50, 60, 500, 400);
        QTest::newRow("setting in small letters")
            << "true"
            << "L" << Form::Standard << QList<Row>{own} << QRect(50, 60, 500, 400);
        QTest::newRow("setting off") << "FALSE"
                                     << "L" << Form::Standard << QList<Row>{own} << kDesigned;
        QTest::newRow("setting empty") << ""
                                       << "L" << Form::Standard << QList<Row>{own} << kDesigned;
        // Each side is raised to the minimum separately, 150 to 300 and 100 to 200, while the
        // stored place is kept.
        QTest::newRow("stored size below the minimum")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{{"Dialog", 100, 150, 50, 60}}
            << QRect(50, 60, 300, 200);
        // Zeros count as no stored place: the window goes to 100, 140 at its minimum size.
        QTest::newRow("row reset to zeros")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{{"Dialog", 0, 0, 0, 0}}
            << QRect(100, 140, 300, 200);
        QTest::newRow("no row of its own")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{} << QRect(100, 140, 300, 200);
        // Fetching Main leaves its values in the program-wide state. The dialog has no entry to
        // replace them, so it opens where Main was.
        QTest::newRow("no row after the main window's fetch")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{main} << QRect(220, 90, 936, 538);
        QTest::newRow("sheet on the Mac letter")
            << "TRUE"
            << "M" << Form::Sheet << QList<Row>{own} << kDesigned;
        QTest::newRow("sheet on Linux")
            << "TRUE"
            << "L" << Form::Sheet << QList<Row>{own} << QRect(50, 60, 500, 400);
        // An export window is kept at least 20 from the left and 60 from the top: 5 becomes 20 and
        // 30 becomes 60.
        QTest::newRow("export window, place near the edge")
            << "TRUE"
            << "L" << Form::Export << QList<Row>{{"Dialog", 400, 500, 5, 30}}
            << QRect(20, 60, 500, 400);
        // A negative left is a place on the side screen and is exempt from the limit of 20; the
        // top still rises from 59 to 60.
        QTest::newRow("export window, negative left stays")
            << "TRUE"
            << "L" << Form::Export << QList<Row>{{"Dialog", 400, 500, -600, 59}}
            << QRect(-600, 60, 500, 400);
        // The main screen is 1920 x 1200 at the origin, a second one 1280 x 1024 left of it.
        QTest::newRow("off every screen, as after unplugging a monitor")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{{"Dialog", 400, 500, -5000, -5000}}
            << QRect(0, 0, 500, 400);
        // The window is pulled back until it is wholly visible: 1920 - 500 = 1420 and 1200 - 400 =
        // 800.
        QTest::newRow("10 x 10 pixels in view at the bottom right")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{{"Dialog", 400, 500, 1910, 1190}}
            << QRect(1420, 800, 500, 400);
        QTest::newRow("far larger than the screen")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{{"Dialog", 100000, 100000, 50, 60}}
            << QRect(0, 0, 1920, 1200);
        QTest::newRow("fills the side screen's width")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{{"Dialog", 1000, 1280, -1280, 10}}
            << QRect(-1280, 10, 1280, 1000);
        // 1270 of its 1500 columns lie on the side screen, so that screen is chosen, and the size
        // is cut to 1280 x 1024.
        QTest::newRow("mostly on the side screen, too big for it")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{{"Dialog", 1100, 1500, -1270, 10}}
            << QRect(-1280, 0, 1280, 1024);
        // 100 columns lie on the side screen and 400 on the main one, so it moves right to 0
        // instead of left.
        QTest::newRow("mostly on the main screen, over its left edge")
            << "TRUE"
            << "L" << Form::Standard << QList<Row>{{"Dialog", 400, 500, -100, 700}}
            << QRect(0, 700, 500, 400);
        QTest::newRow("sheet off every screen")
            << "TRUE"
            << "L" << Form::Sheet << QList<Row>{{"Dialog", 400, 500, 3000, 50}}
            << QRect(1420, 50, 500, 400);
        // Left ends at 0, not 20: the edge rule passes over -5000, and the fit to the screen comes
        // after it.
        QTest::newRow("export window off every screen")
            << "TRUE"
            << "L" << Form::Export << QList<Row>{{"Dialog", 400, 500, -5000, 30}}
            << QRect(0, 60, 500, 400);
        // The edge rule works without a stored place too, moving the designed 7, 8 to 20, 60.
        QTest::newRow("export window, setting off")
            << "FALSE"
            << "L" << Form::Export << QList<Row>{own} << QRect(20, 60, 300, 200);
    }

    void restore()
    {
        QFETCH(QString, setting);
        QFETCH(QString, platform);
        QFETCH(Form, form);
        QFETCH(QList<Row>, stored);
        QFETCH(QRect, expected);

        // The entries are written with the setting on; the row's own setting follows later, so it
        // affects only the restore.
        setSaveWindowSettings("TRUE");
        for (const Row& row : stored)
            mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(row.name, row.height, row.width,
                                                           row.left, row.top, 100);
        // Only a row that starts with Main imitates the main window having been opened before; the
        // test for an empty list must precede first().
        if (!stored.isEmpty() && stored.first().name == "Main")
            mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition("Main");
        setSaveWindowSettings(setting);
        mCodeBaseGlv::SETpPlatform(platform);

        QWidget window;
        window.setMinimumSize(kDesigned.size());
        window.setGeometry(kDesigned);
        switch (form) {
        case Form::Standard:
            mWindowGeometry::sRestore(&window, "Dialog");
            break;
        case Form::Sheet:
            mWindowGeometry::sRestoreSheet(&window, "Dialog");
            break;
        case Form::Export:
            mWindowGeometry::sRestoreExport(&window, "Dialog");
            break;
        }
        QCOMPARE(window.geometry(), expected);
    }

    void storeWritesTheGeometryWithTransparency100()
    {
        setSaveWindowSettings("TRUE");
        QWidget window;
        window.setGeometry(30, 40, 320, 210);
        mWindowGeometry::sStore(&window, "Encrypt Todo");
        // Height 210 comes before width 320, then left 30 and top 40. The numbers are text here
        // because rows() converts each field.
        QCOMPARE(rows(), QList<QVariantList>({{"Encrypt Todo", "210", "320", "30", "40", "100"}}));
    }

    void storeWritesNothingWithTheSettingOff()
    {
        setSaveWindowSettings("FALSE");
        QWidget window;
        mWindowGeometry::sStore(&window, "Heading");
        // init has already created the cache, so with the setting off sStore must leave its table
        // empty.
        QVERIFY(rows().isEmpty());
    }
};

VOSKEL_TEST_MAIN(TestWindowGeometry)
#include "tst_windowgeometry.moc"
