/*
 * Checks that the accessors of Pictures load image files from the resources folder at the first
 * call that finds them, return the same pointer from then on, and turn a mask's grey values into
 * transparency. One temporary folder starts empty and serves the hand-written tests, which copy in
 * just the files they need. Qt Test runs the slots in the order they are declared and a loaded
 * picture outlasts its test, so moving a test or calling an accessor earlier changes what later
 * tests see.
 */
#include "TestEnvironment.h"

#include "core/Pictures.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

using Accessor = const QImage* (*)();
// QTest::addColumn and QFETCH pass values by metatype, so the function pointer type is registered
// here.
Q_DECLARE_METATYPE(Accessor)

namespace {

// The project's own pictures, as the build copies them beside the programs.
const QString kProjectPictures = QStringLiteral(VOSKEL_PICTURES_DIR);

// Reads the file with Qt alone, past Pictures, to give the tests an independent picture to compare
// with.
QImage projectPicture(const QString& fileName)
{
    return QImage(QDir(kProjectPictures).filePath(fileName));
}

} // namespace

// Each accessor keeps its picture for the whole run, so every test below uses accessors that
// the tests before it have not loaded yet, and every folder holds the project's own files.
class TestPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir resources;

    // QFile::copy does not overwrite, so a file can be put in the shared folder only once unless a
    // test removes it first.
    void putInPlace(const QString& fileName)
    {
        QVERIFY(
            QFile::copy(QDir(kProjectPictures).filePath(fileName), resources.filePath(fileName)));
    }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row, which points the path back at the
    // shared folder after a row has used its own.
    void init() { platform::ProgramFolder::setResourcesPath(resources.path()); }

    void missingFileIsLookedUpAgainLater()
    {
        QVERIFY(!Pictures::goals());
        // The second miss, followed by a success once the file is there, shows that a failed
        // lookup is not remembered.
        QVERIFY(!Pictures::goals());
        putInPlace("goals.jpg");
        const QImage* loaded = Pictures::goals();
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), projectPicture("goals.jpg").size());
        QVERIFY(QFile::remove(resources.filePath("goals.jpg")));
        QCOMPARE(Pictures::goals(), loaded); // kept, not read again
    }

    void maskMakesWhiteTransparentAndBlackOpaque()
    {
        putInPlace("support.png");
        putInPlace("supportMask.png");
        const QImage* support = Pictures::support();
        QVERIFY(support);
        // Equal pointers mean that the masked picture is built once and not on each call.
        QCOMPARE(Pictures::support(), support);
        QCOMPARE(Pictures::supportMask(), Pictures::supportMask());

        const QImage mask = projectPicture("supportMask.png");
        const QImage drawn = projectPicture("support.png").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(support->size(), mask.size());
        int partly = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                const int alpha = qAlpha(support->pixel(x, y));
                // Alpha is the inverse of the mask's grey: white 255 gives 0, black 0 gives 255,
                // and a grey of 100 gives 155.
                QCOMPARE(alpha, 255 - qGray(mask.pixel(x, y)));
                // Colours are compared only where the pixel is fully opaque; elsewhere the test
                // checks alpha alone.
                if (alpha == 255)
                    QCOMPARE(support->pixel(x, y), drawn.pixel(x, y));
                partly += alpha > 0 && alpha < 255;
            }
        }
        QVERIFY(partly > 0); // the mask's grey edge shows through partly
        QCOMPARE(qAlpha(support->pixel(0, 0)), 0);
        QCOMPARE(qAlpha(support->pixel(16, 4)), 255);
    }

    void maskedPictureWithoutItsFileGivesNothing()
    {
        // The mask is there but lock.png is not, so the result has to be null and not a blank
        // picture cut to the mask's shape.
        putInPlace("lockMask.png");
        QVERIFY(!Pictures::lock());
        const QImage* mask = Pictures::lockMask();
        QVERIFY(mask);
        QCOMPARE(mask->pixel(0, 0), qRgb(255, 255, 255)); // the mask itself stays as drawn
    }

    void everyPictureLoadsUnderItsFileName_data()
    {
        QTest::addColumn<Accessor>("accessor");
        QTest::addColumn<QString>("file");
        // A mask's row stands before the row of the picture it belongs to. Each row's folder holds
        // just its own file, so a mask needed there must have been loaded earlier.
        const QList<QPair<Accessor, QString>> table = {
            {Pictures::focuspic, "focuspic.png"},
            {Pictures::mission, "mission.gif"},
            {Pictures::inspiration, "inspiration.png"},
            {Pictures::values, "values.gif"},
            {Pictures::thoughts, "thoughts.png"},
            {Pictures::search, "search.png"},
            {Pictures::Corvane_red_blue_tp_100, "Corvane_red_blue_tp_100.png"},
            {Pictures::goals, "goals.jpg"},
            {Pictures::dropfilesheretoencrypy, "dropfilesheretoencrypy.png"},
            {Pictures::print1, "print.png"},
            {Pictures::speak1, "speak.png"},
            {Pictures::mask_left, "mask_left.jpg"},
            {Pictures::mask_mid, "mask_mid.jpg"},
            {Pictures::mask_right, "mask_right.jpg"},
            {Pictures::popclickleft, "pop-click-left.jpg"},
            {Pictures::popclickmid, "pop-click-mid.jpg"},
            {Pictures::popclickrightnomenu, "pop-click-right-nomenu.jpg"},
            {Pictures::popclickright, "pop-click-right.jpg"},
            {Pictures::popdisright, "pop-dis-right.jpg"},
            {Pictures::popnormleft, "pop-norm-left.jpg"},
            {Pictures::popnormmid, "pop-norm-mid.jpg"},
            {Pictures::popnormrightnomenu, "pop-norm-right-nomenu.jpg"},
            {Pictures::popnormright, "pop-norm-right.jpg"},
            {Pictures::supportMask, "supportMask.png"},
            {Pictures::support, "support.png"},
            {Pictures::ico_Voskelpro, "ico_Voskelpro.png"},
            {Pictures::unlockMask, "unlockMask.png"},
            {Pictures::unlock, "unlock.png"},
            {Pictures::lockMask, "lockMask.png"},
            {Pictures::lock, "lock.png"},
            {Pictures::prefsMask, "prefsMask.png"},
            {Pictures::prefs, "prefs.png"},
            {Pictures::ico_clipboard, "ico_clipboard.png"},
            {Pictures::actionMenuButton, "actionMenuButton.tif"},
            {Pictures::AddButton, "AddButton.tif"},
            {Pictures::DeleteButton, "DeleteButton.tiff"},
            {Pictures::HelpButton, "HelpButton.tif"},
            {Pictures::RemoveButton, "RemoveButton.tif"},
        };
        for (const auto& [accessor, file] : table)
            QTest::newRow(qPrintable(file)) << accessor << file;
    }

    // Each accessor finds its picture in a folder that holds only the file it names, and Qt
    // reads every project picture whatever its format.
    void everyPictureLoadsUnderItsFileName()
    {
        QFETCH(Accessor, accessor);
        QFETCH(QString, file);
        // This folder is deleted when the row ends; the picture stays usable because the accessor
        // keeps it.
        QTemporaryDir only;
        platform::ProgramFolder::setResourcesPath(only.path());
        QVERIFY(QFile::copy(QDir(kProjectPictures).filePath(file), only.filePath(file)));
        const QImage* picture = accessor();
        QVERIFY(picture);
        QCOMPARE(picture->size(), projectPicture(file).size());
        QCOMPARE(accessor(), picture);
    }
};

VOSKEL_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
