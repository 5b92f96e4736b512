/*
 * Checks the shared value helpers by feeding them literal input and comparing the result with
 * literal output. Where a slot has a partner ending in _data, QtTest calls the partner first and
 * then runs the slot once for each row of the table, fetching columns by name. The helpers for the
 * last database, the platform letter and the file types work on program-wide state, so those tests
 * set or check that state before they read it. One temporary program folder serves the whole run.
 */
#include "TestEnvironment.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mProgramInfo.h"
#include "core/mStoredLook.h"
#include "core/FileTypes.h"
#include "platform/Dock.h"
#include "platform/Fonts.h"
#include "platform/ScriptedResponder.h"

using namespace mCodebaseStd;

// The shared value helpers: stored-text encoding, tokens, dates, settings lines, colours.
class TestValues : public QObject
{
    Q_OBJECT

    TempProgramFolder folder;

    // Puts the value where fDBTypeFromLastDB and fFileNameFromLastDB look for it: they take no
    // argument and read the saved settings.
    void setLastDB(const QString& value)
    {
        // The nine settings go by position and are saved together; the last database is the
        // fourth, and the others take the same fixed values at each call.
        mGeneralSettings::sSavePrefs({}, {}, "TRUE", value, {}, "TRUE", {}, "FALSE", "FALSE");
    }

private Q_SLOTS:
    // QtTest runs this once before the first test, so the names are set before any test saves
    // settings or compares file names.
    void initTestCase() { sSetFileNameConstants(); }

    // A mark is hEx followed by the two hex digits of the character's code: an apostrophe is 27, a
    // double quote 22, a semicolon 3B. So "it's" becomes "it", "hEx27", "s".
    void encodeDecode_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("stored");
        QTest::newRow("apostrophe") << "it's" << "ithEx27s";
        QTest::newRow("all three") << "a'b\"c;d" << "ahEx27bhEx22chEx3Bd";
        QTest::newRow("three apostrophes") << "'''" << "hEx27hEx27hEx27";
        // The accented letter shows that text outside ASCII passes through both directions
        // unchanged.
        QTest::newRow("nothing to do") << "plain text \u00e9" << "plain text \u00e9";
        QTest::newRow("empty") << "" << "";
    }

    void encodeDecode()
    {
        QFETCH(QString, plain);
        QFETCH(QString, stored);
        const QByteArray encoded = fSQLFriendlyEncode(plain);
        QCOMPARE(QString::fromUtf8(encoded), stored);
        // Encoding twice must equal encoding once. That holds because a mark contains none of the
        // three characters that get encoded.
        QCOMPARE(fSQLFriendlyEncode(QString::fromUtf8(encoded)), encoded);
        QCOMPARE(fSQLFriendlyDecode(stored), plain);
    }

    void decodeIgnoresMarkerCase()
    {
        // Just two digits belong to a mark: in "hex3bb" the second b is ordinary text, giving
        // ";b".
        QCOMPARE(fSQLFriendlyDecode("ahex3bbHEX27"), QString("a;b'"));
    }

    void decodeLeavesOtherText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        // The first "hE" breaks off at an h that itself begins a full mark. The search has to
        // resume at that h, not after it, or "hEx27" would be missed.
        QTest::newRow("a mark inside an unfinished one") << "hEhEx27x22" << "hE'x22";
        QTest::newRow("a cut mark at the end") << "ahEx2" << "ahEx2";
        // 41 is a proper hex code, the letter A, yet it stays as text since it is not one of the
        // three marks; "hEx3" lacks its second digit.
        QTest::newRow("another number") << "hEx41hEx3" << "hEx41hEx3";
        QTest::newRow("marks back to back, any case") << "HeX22hex3BhEX27" << "\";'";
        QTest::newRow("other letters") << "\u00e9hEx22\u00e9" << "\u00e9\"\u00e9";
    }

    // Exactly the three marks turn into their characters; everything else stays.
    void decodeLeavesOtherText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(fSQLFriendlyDecode(stored), plain);
    }

    // The result is the number of seconds since the start of 1904, kept in 32 signed bits. It
    // turns negative after 2^31 seconds, at 03:14:08 on 19 January 1972, and comes round to 0
    // after 2^32 seconds, at 06:28:16 on 6 February 2040.
    void guidCountsSecondsSince1904()
    {
        const QDateTime t(QDate(2011, 3, 5), QTime(9, 7, 2));
        const qint32 g = fCreateGUIDAt(t);
        // 2011 lies in the negative half of the range, where one second later still means one
        // more.
        QVERIFY(g < 0);
        QCOMPARE(fCreateGUIDAt(t.addSecs(1)), g + 1);
        QCOMPARE(fCreateGUIDAt(QDateTime(QDate(1904, 1, 1), QTime(0, 0, 5))), 5);
        QCOMPARE(fCreateGUIDAt(QDateTime(QDate(2040, 2, 6), QTime(6, 28, 15))), -1);
        QCOMPARE(fCreateGUIDAt(QDateTime(QDate(2040, 2, 6), QTime(6, 28, 16))), 0);
        QVERIFY(fCreateGUIDAt(QDateTime(QDate(1972, 1, 19), QTime(3, 14, 8))) < 0);
        QVERIFY(fCreateGUIDAt(QDateTime(QDate(1972, 1, 19), QTime(3, 14, 7))) > 0);
    }

    void longDate()
    {
        QCOMPARE(fGetLongDateDisplayAt(QDateTime(QDate(2011, 3, 5), QTime(9, 7, 2))),
                 QString("2011/03/05 09:07:02"));
        // The present time cannot be known beforehand, so only the width is compared: 10 for the
        // date, 1 blank, 8 for the time.
        QCOMPARE(fGetLongDateDisplay().size(), 19);
    }

    void lastDBHalves_data()
    {
        QTest::addColumn<QString>("lastDB");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("file");
        QTest::newRow("tagged") << "[SQLite] file:///home/u/Voskelpro_DB" << "[SQLite]"
                                << "file:///home/u/Voskelpro_DB";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("no tag") << "file:///x" << "" << "ile:///x";
    }

    void lastDBHalves()
    {
        QFETCH(QString, lastDB);
        QFETCH(QString, tag);
        QFETCH(QString, file);
        // Has to come before the two reads, which would otherwise see the value of the preceding
        // row.
        setLastDB(lastDB);
        QCOMPARE(fDBTypeFromLastDB(), tag);
        QCOMPARE(fFileNameFromLastDB(), file);
    }

    // The value is what stands between the opening and closing tag, blanks included, with the case
    // of the tags ignored. A missing key, a missing closing tag and an empty line all give the
    // empty string, so a caller cannot tell them apart.
    void parseSettingsLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "<pLastDB>abc</pLastDB>" << "abc";
        QTest::newRow("blanks kept") << "<pLastDB>  a b </pLastDB>" << "  a b ";
        QTest::newRow("tags in other case") << "<PLASTDB>x</plastdb>" << "x";
        QTest::newRow("empty line") << "" << "";
        QTest::newRow("no closing tag") << "<pLastDB>abc" << "";
        QTest::newRow("other key") << "<pOther>abc</pOther>" << "";
        QTest::newRow("text around") << "junk<pLastDB>v</pLastDB>junk" << "v";
    }

    void parseSettingsLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, value);
        QCOMPARE(fParseXMLTypeFile(line, "pLastDB"), value);
    }

    // A readable colour is "&h" and exactly six hex digits, two each for red, green and blue:
    // FFFEB9 is 255, 254, 185. Anything else gives an invalid QColor.
    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("black") << "&h000000" << QColor(0, 0, 0);
        QTest::newRow("white") << "&hFFFFFF" << QColor(255, 255, 255);
        QTest::newRow("mixed case") << "&hfffEB9" << QColor(255, 254, 185);
        // No colour: the reader of a stored look puts its own default in its place.
        QTest::newRow("a name") << "green" << QColor();
        QTest::newRow("two digits") << "#zz" << QColor();
        QTest::newRow("a number") << "-1" << QColor();
        // Has the right length of eight characters, but a general number conversion would accept
        // the plus sign, so each digit has to be checked.
        QTest::newRow("a sign among the digits") << "&h+FFFFF" << QColor();
        // In a regular expression a closing $ also matches before a final line break; this row
        // demands a match up to the true end.
        QTest::newRow("a line after it") << "&h000000\n" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }

    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(fStringToColor(text), colour);
        // Only a valid colour can make the round trip through text.
        if (colour.isValid())
            QCOMPARE(fStringToColor(fColorToString(colour)), colour);
    }

    // Each field of a stored look that cannot be read takes the default for it; the fields
    // beside it keep their own values.
    void storedLook_data()
    {
        QTest::addColumn<QString>("field"); // font, size, text or back
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read"); // as a stored value that reads as it
        const auto row = [](const char* name, const char* field, const char* stored,
                            const char* read) {
            QTest::newRow(name) << QString(field) << QString(stored) << QString(read);
        };
        row("font: a name", "font", "Monaco", "Monaco");
        row("font: empty", "font", "", "Verdana");
        row("font: blanks", "font", "   ", "Verdana");
        row("size: a size", "size", "14", "14");
        // 288 is the last size accepted; 289 below already falls back to 10.
        row("size: the largest", "size", "288", "288");
        row("size: below zero", "size", "-5", "10");
        row("size: zero", "size", "0", "10");
        row("size: beyond any screen", "size", "99999999999", "10");
        row("size: just beyond", "size", "289", "10");
        row("size: a word", "size", "large", "10");
        // Qt's conversion to double accepts "nan", and comparisons with it are false, so a range
        // check has to reject it explicitly.
        row("size: not a number", "size", "nan", "10");
        row("size: empty", "size", "", "10");
        row("text: a colour", "text", "&h12ABCD", "&h12ABCD");
        row("text: a word", "text", "notacolour", "&h000000");
        row("text: too short", "text", "#zz", "&h000000");
        row("text: a number", "text", "-1", "&h000000");
        row("back: a colour", "back", "&h12ABCD", "&h12ABCD");
        row("back: a word", "back", "notacolour", "&hFFFEB9");
        row("back: too short", "back", "#zz", "&hFFFEB9");
        row("back: a number", "back", "-1", "&hFFFEB9");
        row("back: empty", "back", "", "&hFFFEB9");
    }

    void storedLook()
    {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QString, read);
        // Distinct neighbours, each readable.
        QStringList look{"Monaco", "22", "&h010203", "&hA0B0C0"};
        QStringList expected = look;
        // The field must be one of these four words: for another one indexOf returns -1, which is
        // no valid index into the lists below.
        const int index = QStringList{"font", "size", "text", "back"}.indexOf(field);
        look[index] = stored;
        expected[index] = read;
        // Font, text colour and back colour are compared for every row, so a bad field that
        // disturbed its neighbours would show up too.
        QCOMPARE(mStoredLook::fFont(look[0], look[1]),
                 platform::Fonts::font(expected[0], expected[1].toInt()));
        QCOMPARE(mStoredLook::fTextColour(look[2]), fStringToColor(expected[2]));
        QCOMPARE(mStoredLook::fBackColour(look[3]), fStringToColor(expected[3]));
    }

    void colourTextIsCapitalHex()
    {
        QCOMPARE(fColorToString(QColor(255, 254, 185)), QString("&hFFFEB9"));
        // Small components are padded to two digits: 10 becomes 0A, keeping the text at the six
        // digits fStringToColor requires.
        QCOMPARE(fColorToString(QColor(0, 0, 10)), QString("&h00000A"));
    }

    void identityAndFileNames()
    {
        QCOMPARE(mProgramInfo::GETpProgramName(), QString("Voskelpro"));
        QCOMPARE(mProgramInfo::GETpProgramBuild(), QString("061111_1130"));
        QCOMPARE(mProgramInfo::GETpProgramVersion(), QCoreApplication::applicationVersion());
        QCOMPARE(mProgramInfo::GETpProgramVersion().count('.'), 2);
        QCOMPARE(mCodeBaseGlv::GETpGeneralSettingsFileName(),
                 QString("Voskelpro_GeneralSettings.q73"));
        QCOMPARE(mCodeBaseGlv::GETpLocalCacheFileName(), QString("Voskelpro_Cache.q73"));
    }

    void messagesCarryHeadingAndDockMark()
    {
        // Collects both messages for the comparisons at the end, so it must exist before the first
        // is shown.
        platform::ScriptedResponder responder;
        // The letter is program-wide; clearing it first shows that a warning sets no dock mark
        // while no platform is known.
        mCodeBaseGlv::SETpPlatform(QString());
        sDisplayWarningMessage("Nothing marked");
        QCOMPARE(platform::Dock::currentMark(), platform::Dock::Mark::None);

        sSetPlatformVariable();
        QCOMPARE(mCodeBaseGlv::GETpPlatform(), QString("L"));
        sDrawCautionIconDock();
        QCOMPARE(platform::Dock::currentMark(), platform::Dock::Mark::Caution);
        // An empty text is still shown under its heading, and the message takes the caution mark
        // off the dock.
        sDisplayInformationMessage("");
        QCOMPARE(platform::Dock::currentMark(), platform::Dock::Mark::None);
        QCOMPARE(responder.texts(), QStringList({"WARNING:|Nothing marked", "INFORMATION:|"}));
        QCOMPARE(responder.shown.at(0).icon, platform::MessageIcon::Caution);
        QCOMPARE(responder.shown.at(1).icon, platform::MessageIcon::Note);
    }

    void fileTypes()
    {
        // The types are null until _Initialize has run, so nothing earlier in this program may
        // call it.
        QVERIFY(!FileTypes::Any());
        FileTypes::_Initialize();
        QCOMPARE(FileTypes::Any()->name, QString("special/any"));
        QVERIFY(FileTypes::Any()->accepts("anything.odd"));
        QVERIFY(FileTypes::Any()->accepts("noextension"));
        // The two Mac types differ only in case, so they must be compared case-sensitively.
        QCOMPARE(FileTypes::Tab()->macType, QString("text"));
        QCOMPARE(FileTypes::Text()->macType, QString("TEXT"));
        QVERIFY(FileTypes::Text()->accepts("notes.TXT"));
        QVERIFY(!FileTypes::Text()->accepts("photo.png"));
    }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a source file.
VOSKEL_TEST_MAIN(TestValues)
#include "tst_values.moc"
