/*
 * Checks how the general settings are read, defaulted and saved, with one tagged value per line of
 * a text file. A test puts bytes in the file, or leaves it missing, calls sLoadPrefs or
 * sSavePrefs, and compares the running values gathered by loaded, the raw bytes left on disk, or
 * both. Values are matched by line position as well as by key, so the order of lines, getters and
 * save arguments has to agree throughout. Loading writes only when the file is missing, while a
 * save writes exactly nine lines.
 */
#include "TestEnvironment.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "platform/SpecialFolders.h"
#include "platform/UrlPath.h"

#include <QDir>
#include <QFile>

using namespace mGeneralSettings;

class TestGeneralSettings : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;

    QString settingsPath() const { return folder->filePath("Voskelpro_GeneralSettings.q73"); }

    // Opened without the Text flag, so "\r" and "\n" reach the disk as given on any platform. A
    // failing QVERIFY leaves only this helper, and the calling test goes on.
    void writeFile(const QByteArray& contents)
    {
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents);
    }

    // An absent file and an empty one both come back as an empty array.
    QByteArray readFile()
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The getters stand in the order of the file's lines, which is also the order of sSavePrefs's
    // arguments; tests that pass v[0] to v[8] straight back rely on that.
    QStringList loaded()
    {
        return {GETpReserved1(), GETpReserved2(), GETpUpdateAtStartup(), GETpLastDB(),
                GETpFennarseDB(), GETp2ColourGrid(), GETpDocsPath(), GETpSaveWindowSettings(),
                GETpHideToolbar()};
    }

    // The last line gets a line end too, so with "\n" this is byte for byte what sSavePrefs
    // writes. The first line is 27 bytes long without its line end, and the damaged-file rows cut
    // at 27 or 28 on that count, so a change to it must be carried over there.
    static QByteArray wellFormed(const QByteArray& lineEnd)
    {
        const QList<QByteArray> lines = {
            "<pReserved1>r1</pReserved1>",   "<pReserved2></pReserved2>",
            "<pUpdateAtStartup>FALSE</pUpdateAtStartup>",
            "<pLastDB>[SQLite] file:///d/Voskelpro_DB</pLastDB>",
            "<pFennarseDB>file:///d/FennarCRM_DB</pFennarseDB>",
            "<p2ColourGrid>true</p2ColourGrid>", "<pDocsPath>file:///d/Docs/</pDocsPath>",
            "<pSaveWindowSettings>TRUE</pSaveWindowSettings>", "<pHideToolbar>FALSE</pHideToolbar>"};
        return lines.join(lineEnd) + lineEnd;
    }

    static QString defaultDocs()
    {
        return platform::UrlPath::fromLocalFolder(platform::SpecialFolders::documents()) +
               "FennarCRM/Documents/";
    }

    // What loaded returns after reading wellFormed, so the two must change together. The colour
    // grid's lower-case "true" shows that a value is handed back as it was written.
    const QStringList wellFormedValues = {"r1", "", "FALSE", "[SQLite] file:///d/Voskelpro_DB",
                                          "file:///d/FennarCRM_DB", "true", "file:///d/Docs/",
                                          "TRUE", "FALSE"};

private Q_SLOTS:
    void initTestCase() { mCodebaseStd::sSetFileNameConstants(); }
    // Qt Test runs this before each test function and each data row, so no row sees the file left
    // by the row before.
    void init() { folder.reset(new TempProgramFolder); }

    void missingFileIsWrittenWithDefaults()
    {
        sLoadPrefs();
        const QString docs = defaultDocs();
        QCOMPARE(loaded(), QStringList({"", "", "TRUE", "", "", "TRUE", docs, "FALSE", "FALSE"}));
        const QByteArray expected = "<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
                                    "<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
                                    "<pLastDB></pLastDB>\n<pFennarseDB></pFennarseDB>\n"
                                    "<p2ColourGrid>TRUE</p2ColourGrid>\n<pDocsPath>" +
                                    docs.toUtf8() +
                                    "</pDocsPath>\n<pSaveWindowSettings>FALSE</pSaveWindowSettings>\n"
                                    "<pHideToolbar>FALSE</pHideToolbar>\n";
        QCOMPARE(readFile(), expected);
    }

    void lineEndsOfEveryKind_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
        QTest::newRow("CRLF") << QByteArray("\r\n");
    }

    void lineEndsOfEveryKind()
    {
        QFETCH(QByteArray, lineEnd);
        writeFile(wellFormed(lineEnd));
        sLoadPrefs();
        QCOMPARE(loaded(), wellFormedValues);
        QVERIFY(isOn(GETp2ColourGrid()));
        QVERIFY(!isOn(GETpHideToolbar()));
        QVERIFY(!isOn(QString()));
        QCOMPARE(readFile(), wellFormed(lineEnd)); // loading never rewrites
    }

    void saveOfLoadedValuesRewritesFileUnchanged()
    {
        writeFile(wellFormed("\n"));
        sLoadPrefs();
        const QStringList v = loaded();
        sSavePrefs(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        QCOMPARE(readFile(), wellFormed("\n"));
    }

    // A value the file lacks (a short file, a line cut short or of the pad's layout) takes
    // the default that a missing file gets; the values present are kept, and reading the
    // file never rewrites it.
    void valuesTheFileLacksTakeTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("values");
        // In loaded's order, so mid(n) gives the defaults for the lines after the first n: mid(3)
        // starts at pLastDB.
        const QStringList defaults = {"",      "",     "TRUE", "", "", "TRUE", defaultDocs(),
                                      "FALSE", "FALSE"};
        QTest::newRow("empty") << QByteArray() << defaults;
        QTest::newRow("one line") << QByteArray("<pReserved1>a</pReserved1>\n")
                                  << QStringList{"a"} + defaults.mid(1);
        QTest::newRow("three lines, no last line end")
            << QByteArray("<pReserved1>a</pReserved1>\n<pReserved2>b</pReserved2>\n"
                          "<pUpdateAtStartup>FALSE</pUpdateAtStartup>")
            << QStringList{"a", "b", "FALSE"} + defaults.mid(3);
        QTest::newRow("cut inside a line")
            << wellFormed("\n").left(wellFormed("\n").indexOf("<pLastDB>") + 30)
            << wellFormedValues.mid(0, 3) + defaults.mid(3);
        // Nothing between the tags still counts as a value, so pUpdateAtStartup is empty here, not
        // TRUE. The file stops after seven lines, so only the last two values take their defaults.
        QTest::newRow("present but empty values stay empty")
            << QByteArray("<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
                          "<pUpdateAtStartup></pUpdateAtStartup>\n<pLastDB></pLastDB>\n"
                          "<pFennarseDB></pFennarseDB>\n<p2ColourGrid></p2ColourGrid>\n"
                          "<pDocsPath></pDocsPath>\n")
            << QStringList(7, QString()) + defaults.mid(7);
        // Lines 6 and 7 of the pad's layout hold other keys.
        QTest::newRow("the pad's seven lines")
            << QByteArray("<pReserved1>a</pReserved1>\n<pReserved2>b</pReserved2>\n"
                          "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                          "<pLastDB>[SQLite] file:///d/Voskelpro_DB</pLastDB>\n"
                          "<pFennarseDB>file:///d/FennarCRM_DB</pFennarseDB>\n"
                          "<pReserved3>c</pReserved3>\n<p2ColourGrid>FALSE</p2ColourGrid>\n")
            << QStringList{"a", "b", "FALSE", "[SQLite] file:///d/Voskelpro_DB",
                           "file:///d/FennarCRM_DB"} +
                   defaults.mid(5);
    }

    void valuesTheFileLacksTakeTheirDefaults()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, values);
        writeFile(contents);
        sLoadPrefs();
        QCOMPARE(loaded(), values);
        // This holds for the row without bytes too: an existing empty file is not filled with
        // defaults, unlike a missing one.
        QCOMPARE(readFile(), contents);
    }

    void linesPastTheNinthAreDroppedAtTheNextSave()
    {
        writeFile(wellFormed("\n") + "<extra>x</extra>\n<more>y</more>\n");
        sLoadPrefs();
        QCOMPARE(loaded(), wellFormedValues);
        const QStringList v = loaded();
        // The load has passed over the two extra lines without keeping them, so the save has only
        // the nine known values to write.
        sSavePrefs(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        QCOMPARE(readFile(), wellFormed("\n"));
    }

    // A damaged file is read as far as it goes, line by line, and is never rewritten by
    // reading it.
    void damagedFilesReadAsFarAsTheyGo_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("values");
        QByteArray binary;
        // 7919 mod 256 is 239, an odd number, so the products run through every byte value, 16
        // times each in 4096 steps. NUL and both line-end bytes are therefore among them.
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 7919) % 256);
        QTest::newRow("binary") << binary << QStringList{"",     "",     "TRUE",        "",
                                                         "",     "TRUE", defaultDocs(), "FALSE",
                                                         "FALSE"};
        const QByteArray huge(8 * 1024 * 1024, 'h');
        // mid(27) begins with the first line's own line end, which here closes the huge line. The
        // rows below bring their own line end and so start at mid(28), the second line.
        QTest::newRow("huge value")
            << "<pReserved1>" + huge + "</pReserved1>" + wellFormed("\n").mid(27)
            << QStringList{QString::fromLatin1(huge)} + wellFormedValues.mid(1);
        QTest::newRow("unknown key in place of a known one")
            << "<pColour>blue</pColour>\n" + wellFormed("\n").mid(28)
            << QStringList{""} + wellFormedValues.mid(1);
        // The length is given because a plain literal would be read only up to the NUL: 12 + 3 +
        // 13 bytes and the line end make 29.
        QTest::newRow("NUL inside a value")
            << QByteArray("<pReserved1>a\0b</pReserved1>\n", 29) + wellFormed("\n").mid(28)
            << QStringList{QString::fromLatin1("a\0b", 3)} + wellFormedValues.mid(1);
    }

    void damagedFilesReadAsFarAsTheyGo()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, values);
        writeFile(contents);
        sLoadPrefs();
        QCOMPARE(loaded(), values);
        QVERIFY(readFile() == contents);
    }

    void failedWriteKeepsOldFileWholeAndThrows()
    {
        writeFile(wellFormed("\n"));
        sLoadPrefs();
        // A folder in the file's place makes every write fail.
        QDir(folder->path()).mkdir("blocker");
        const QString name = mCodeBaseGlv::GETpGeneralSettingsFileName();
        mCodeBaseGlv::SETpGeneralSettingsFileName("blocker");
        bool threw = false;
        try {
            sSavePrefs("x", "x", "x", "x", "x", "x", "x", "x", "x");
        } catch (const std::runtime_error&) {
            threw = true;
        }
        // Put back before the first check, because a failing QVERIFY leaves the function at once
        // and initTestCase sets the names only once, so later tests would look for "blocker".
        mCodeBaseGlv::SETpGeneralSettingsFileName(name);
        QVERIFY(threw);
        QCOMPARE(loaded(), wellFormedValues); // the running settings follow the file
        QCOMPARE(readFile(), wellFormed("\n"));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files),
                 QStringList({"Voskelpro_GeneralSettings.q73"})); // no temporary file left
    }
};

VOSKEL_TEST_MAIN(TestGeneralSettings)
#include "tst_generalsettings.moc"
