/*
 * Times actions on the live main window and on the file engine, and sets the median of several
 * runs against the same job done with bare SQLite or Botan. A scenario brings the window to a
 * known state, lets timed() clock the action together with its repaint, takes the baseline, and
 * hands both to report(). The scenarios share one window and one database, so selection, loaded
 * task and stored order carry over from step to step. Keys for the baseline statements are read
 * from the window's fields, which is why the picks and saves come before them. A run that cannot
 * do its work ends the process instead of yielding a figure.
 */
#include "BenchScenarios.h"

#include "BenchSupport.h"

#include "crypto/BlowfishOfb.h"
#include "crypto/mEncryptedFile.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"
#include "platform/TabPanel.h"

#include <botan/base64.h>
#include <botan/stream_cipher.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <functional>
#include <numeric>

namespace BenchScenarios {
namespace {

const QString kSecret = QStringLiteral("bench-secret");

// Milliseconds the work takes, the window's repaint included.
double timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    // Repaints wait in the event queue, so without this the clock would stop before the result had
    // been drawn.
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

// The runs follow one another on the same state: what one leaves behind is what the next one
// meets, so a run has to set up its own starting point. With zero runs the median of the empty
// list is 0.
double medianOf(int runs, const std::function<double()>& run)
{
    QList<double> figures;
    for (int i = 0; i < runs; ++i)
        figures << run();
    return BenchSupport::median(figures);
}

} // namespace

// Grouping by the three columns together gives one row per combination; totals for a single
// urgency, type or heading can be summed from those rows, so one scan is enough.
const char* const kCountsSql =
    "SELECT tdo_urgency, tdo_type, tdo_hdr_pk, count(*) FROM bas_tdo_main "
    "WHERE tdo_active = 1 GROUP BY tdo_urgency, tdo_type, tdo_hdr_pk";

double plainSelect(const QString& file, const char* sql, const QByteArray& bound, const char* write)
{
    QElapsedTimer clock;
    // Started before the open, so connecting, the optional write and closing all count towards the
    // figure.
    clock.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (write) {
        // IMMEDIATE takes the write lock at the start, not at the first changed row. The commit
        // comes before the SELECT, which therefore reads the data as written.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, write, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A null array means the statement has no parameter; an empty but non-null one is still bound,
    // as empty text.
    if (!bound.isNull())
        sqlite3_bind_text(stmt, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
    // Adds up something from each value so that it has to be fetched as text. A row holding 12 and
    // "abc" adds (2 + 1) + (3 + 1) = 7, and a NULL column adds 0.
    qint64 touched = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            touched += sqlite3_column_bytes(stmt, c) + (sqlite3_column_text(stmt, c) ? 1 : 0);
    }
    // The statement has to go first, because sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    const double ms = clock.nsecsElapsed() / 1e6;
    // The sum is not negative, so the result is ms; testing it makes the result depend on the
    // values read.
    return touched < 0 ? 0 : ms;
}

double plainSortUpdate(const QString& file, const QList<qint32>& keys)
{
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // One transaction around the loop means one commit for the whole list instead of one per row.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "UPDATE bas_tdo_main SET tdo_srt_allhdg = ?1 WHERE tdo_pk = ?2", -1,
                       &stmt, nullptr);
    int written = 0;
    // Keys 7, 3, 9 get the positions 0, 1, 2. The statement is prepared once and bound anew for
    // each key.
    for (int position = 0; position < keys.size(); ++position) {
        sqlite3_bind_int(stmt, 1, position);
        sqlite3_bind_int(stmt, 2, keys.at(position));
        // A key that matches no task also ends in SQLITE_DONE but changes 0 rows, so it shows up
        // as a shortfall in the count.
        if (sqlite3_step(stmt) == SQLITE_DONE)
            written += sqlite3_changes(db);
        // A stepped statement must be reset before it accepts new bindings.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    const bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    const double ms = clock.nsecsElapsed() / 1e6;
    // Zero stands for failure: the commit did not go through, or the rows changed do not add up to
    // the number of keys. childSortUpdate turns it into a failed exit code.
    return committed && written == keys.size() ? ms : 0;
}

namespace {

// Compares the first column for an exact match and returns the first row found. A missing entry
// ends the program, so callers can use the row without a check.
int navigationRow(const wMain* window, const QString& entry)
{
    for (int row = 0; row < window->lst1st->rowCount(); ++row) {
        if (window->lst1st->cell(row, 0) == entry)
            return row;
    }
    std::fprintf(stderr, "voskel_bench: no navigation entry %s\n", qPrintable(entry));
    std::exit(1);
}

double pick(wMain* window, int row)
{
    {
        // Clearing the selection lets a run pick the same row as the run before and still start
        // from nothing selected. The list's signals are blocked for the clearing alone; the inner
        // scope ends before the timed pick, whose signals must get through.
        const QSignalBlocker noHandler(window->lst1st);
        window->lst1st->clearSelection();
    }
    return timed([&] { window->lst1st->setListIndex(row); });
}

// Loads the first plain task of the list and saves it with one more character in its text.
double save(wMain* window)
{
    platform::ListBox* list = window->lstItems;
    for (int row = 0; row < list->rowCount(); ++row) {
        list->setListIndex(row);
        // Rows that leave the editor disabled or the key field empty are passed over, as there is
        // no task to write.
        if (!window->edtItem->isEnabled() || window->edtPK->text().isEmpty())
            continue;
        // The text gets one more dot per call, so there is a real change to save in every run.
        // Loading and editing stay outside the clock.
        window->edtItem->setPlainText(window->edtItem->toPlainText() + QLatin1Char('.'));
        return timed([&] { window->sWrite_2(); });
    }
    std::fprintf(stderr, "voskel_bench: no task to save\n");
    std::exit(1);
}

QString fmt(double value)
{
    // Small figures keep two decimals: 2.5 prints as 2.50 and 12.34 as 12.3.
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

// The fixed seed gives the same bytes on every call. They are filled in 4-byte words, so the size
// must be a multiple of 4 for the tail to be set; whole megabytes are.
QByteArray randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(73);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}

// Botan's Blowfish OFB and Base64 over the bytes in memory, there and back.
double plainCipher(const QByteArray& plain)
{
    QElapsedTimer clock;
    clock.start();
    // OFB XORs the data with a key stream, so the same function encrypts and decrypts. The cipher
    // is created afresh in each call, which starts the stream from the beginning both times.
    const auto run = [](std::vector<uint8_t>& bytes) {
        auto cipher = Botan::StreamCipher::create_or_throw("OFB(Blowfish)");
        const QByteArray key = kSecret.toUtf8();
        cipher->set_key(reinterpret_cast<const uint8_t*>(key.constData()), key.size());
        // Blowfish works on 8-byte blocks, and the initial vector is one block long.
        cipher->set_iv(BlowfishOfb::kInitialVector, 8);
        cipher->cipher1(bytes.data(), bytes.size());
    };
    // The cipher works in place, so the caller's bytes are copied first; the copy is part of the
    // time.
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    run(bytes);
    const std::string text = Botan::base64_encode(bytes);
    Botan::secure_vector<uint8_t> back = Botan::base64_decode(text);
    std::vector<uint8_t> decoded(back.begin(), back.end());
    run(decoded);
    const double ms = clock.nsecsElapsed() / 1e6;
    // Compares lengths, not contents; a difference gives 0 instead of a time.
    return decoded.size() == size_t(plain.size()) ? ms : 0;
}

} // namespace

// A baseline of 0 means there is none, and the figure and the ratio become dashes. A median of 6
// over a baseline of 4 prints 1.5x. With an empty goal no verdict is printed and met has no
// effect.
void report(const QString& name, double median, double baseline, const QString& unit,
            const QString& goal, bool met)
{
    const QString ratio = baseline > 0 ? QString::number(median / baseline, 'f', 1) + 'x' : "-";
    std::printf("%-40s median %9s %-3s baseline %9s %-3s ratio %7s  goal %s%s\n", qPrintable(name),
                qPrintable(fmt(median)), qPrintable(unit),
                baseline > 0 ? qPrintable(fmt(baseline)) : "-", qPrintable(unit), qPrintable(ratio),
                qPrintable(goal), goal.isEmpty() ? "" : (met ? " (met)" : " (missed)"));
    // Shows the line as soon as it is ready even when the output goes to a pipe or a file.
    std::fflush(stdout);
}

void pickHeadingAndAllTasks(const Context& context)
{
    wMain* window = context.window;
    const QString tasks = QStringLiteral(" (%1 tasks)").arg(context.taskCount);
    const QByteArray file = context.databaseFile.toUtf8();
    const int headingRow = navigationRow(window, QStringLiteral("Project C"));
    const int allRow = navigationRow(window, QStringLiteral("HEADINGS"));

    const double heading = medianOf(context.runs, [&] { return pick(window, headingRow); });
    // Must follow the picks, which fill this field with the key of the chosen heading.
    const QByteArray key = window->edtHeadingPK->text().toUtf8();
    const char* headingSql =
        "SELECT tdo_pk, tdo_title, tdo_bold, tdo_italic, tdo_underline, tdo_complete FROM "
        "bas_tdo_main WHERE tdo_hdr_pk = ? AND tdo_active = 1 ORDER BY tdo_srt_idvhdg, tdo_title";
    const double headingBase =
        medianOf(context.runs, [&] { return context.plainInOwnProcess(headingSql, key); });
    const bool at10k = context.taskCount == 10000;
    // With a baseline of 4 ms the limit is 20 ms at 10000 tasks and 10 ms at other sizes.
    const double pickGoal = at10k ? 5 : 2.5;
    report("P2 pick a heading" + tasks, heading, headingBase, "ms",
           QStringLiteral("<= %1x baseline").arg(pickGoal), heading <= pickGoal * headingBase);

    // The heading is still selected here, so the saved task is one of its own.
    const double headingSave = medianOf(context.runs, [&] { return save(window); });
    // Sets the column to its own value, which takes SQLite through a write without altering the
    // data. The key comes from the task the saves loaded, so this has to follow them.
    const QString write =
        QStringLiteral(
            "UPDATE bas_tdo_main SET tdo_dateupdated = tdo_dateupdated WHERE tdo_pk = %1")
            .arg(window->edtPK->text());
    // Runs in this process, since plainInOwnProcess has no way to pass a write.
    const double headingSaveBase = medianOf(context.runs, [&] {
        return plainSelect(context.databaseFile, headingSql, key, write.toUtf8().constData());
    });
    report("P2 save, heading shown" + tasks, headingSave, headingSaveBase, "ms", QString(), true);

    const double all = medianOf(context.runs, [&] { return pick(window, allRow); });
    const char* allSql =
        "SELECT tdo_pk, tdo_title, tdo_bold, tdo_italic, tdo_underline, tdo_complete FROM "
        "bas_tdo_main WHERE tdo_active = 1 ORDER BY tdo_srt_allhdg, tdo_title";
    const double allBase =
        medianOf(context.runs, [&] { return context.plainInOwnProcess(allSql, {}); });
    report("P2 pick All Tasks" + tasks, all, allBase, "ms",
           QStringLiteral("<= %1x baseline").arg(pickGoal), all <= pickGoal * allBase);

    const double allSave = medianOf(context.runs, [&] { return save(window); });
    // The update built for the heading's task serves here too: again one row is written, then the
    // longer list is read.
    const double allSaveBase = medianOf(context.runs, [&] {
        return plainSelect(context.databaseFile, allSql, {}, write.toUtf8().constData());
    });
    report("P2 save, All Tasks shown" + tasks, allSave, allSaveBase, "ms",
           at10k ? QStringLiteral("<= 300 ms") : QString(), allSave <= 300);
}

// The user drags the last task of All Tasks to the top and moves the pointer out of the
// list: the drop and the stored order, through the window's own handlers. Every run moves
// each row down by one, so each stores the positions of every row.
void dragToTheTop(const Context& context)
{
    wMain* window = context.window;
    window->tp1->setValue(0);
    window->lst1st->setListIndex(navigationRow(window, QStringLiteral("HEADINGS")));
    QCoreApplication::processEvents();
    platform::ListBox* list = window->lstItems;
    // Each row carries its task's key as its tag, so this gives the order on screen from top to
    // bottom.
    const auto keysOnScreen = [list] {
        QList<qint32> keys;
        for (int row = 0; row < list->rowCount(); ++row)
            keys << list->rowTag(row).toString().toInt();
        return keys;
    };
    const double drag = medianOf(context.runs, [&] {
        const QList<qint32> before = keysOnScreen();
        // Holds, for each new position, the old row that goes there: with four rows 3, 0, 1, 2.
        // The list must have at least one row.
        QList<int> lastOnTop(list->rowCount());
        std::iota(lastOnTop.begin() + 1, lastOnTop.end(), 0);
        lastOnTop[0] = list->rowCount() - 1;
        const double ms = timed([&] {
            // The drop as the list raises it, the row moved as the list moves it, then the
            // pointer leaves the list.
            if (!list->onDragReorderRows(0, -1))
                list->arrangeRows(lastOnTop);
            // sendEvent calls the handlers before it returns, so their work falls inside the
            // clock.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(list, &leave);
        });
        // With keys 4, 5, 6 before the drag, 6 must now be first. Without this check a drop that
        // moved nothing would pass for a fast one.
        if (keysOnScreen().first() != before.last()) {
            std::fprintf(stderr, "voskel_bench: the drag did not move the last task\n");
            std::exit(1);
        }
        return ms;
    });

    // The same rows given the same kind of new positions: each run moves the last key to the
    // top once more, so every row's stored position changes.
    QTemporaryDir work;
    const QString keysFile = QDir(work.path()).filePath(QStringLiteral("keys.txt"));
    QList<qint32> keys = keysOnScreen();
    // These runs change the stored order in the database directly, not through the window, so a
    // later step should not count on the order seen on screen.
    const double base = medianOf(context.runs, [&] {
        // The list is kept between runs: 6, 4, 5 becomes 5, 6, 4 and then 4, 5, 6.
        keys.prepend(keys.takeLast());
        QFile file(keysFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "voskel_bench: cannot write %s\n", qPrintable(keysFile));
            std::exit(1);
        }
        for (qint32 key : std::as_const(keys))
            file.write(QByteArray::number(key) + '\n');
        // Closing flushes the buffered keys, which the child process is about to read.
        file.close();
        return context.plainSortUpdateInOwnProcess(keysFile);
    });
    report(QStringLiteral("P6 drag the last task to the top (%1 rows)").arg(list->rowCount()), drag,
           base, "ms", QStringLiteral("<= 2x baseline"), drag <= 2 * base);
}

// The user comes back to the window from another program: both pages' counts are read
// again and written beside their entries.
void countsOnActivation(const Context& context)
{
    wMain* window = context.window;
    const double activation = medianOf(context.runs, [&] {
        return timed([&] {
            // Sent straight to the window, so no other program has to take the focus and give it
            // back.
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(window, &activate);
        });
    });
    const double base =
        medianOf(context.runs, [&] { return context.plainInOwnProcess(kCountsSql, {}); });
    report(QStringLiteral("P6 counts renewed on activation (%1 tasks)").arg(context.taskCount),
           activation, base, "ms", QStringLiteral("<= 1.5x baseline"), activation <= 1.5 * base);
}

void quickSearchKeystroke(const Context& context)
{
    wMain* window = context.window;
    window->tp1->setValue(0);
    // The field holds "Task 0001"; the keystroke makes it "Task 00012".
    const QString before = QStringLiteral("Task 0001");
    const QString after = before + QLatin1Char('2');
    const double keystroke = medianOf(context.runs, [&] {
        // Puts the shorter text back outside the clock, so each run times the same one-character
        // change.
        window->edtSearch->setText(before);
        return timed([&] { window->edtSearch->setText(after); });
    });
    // Leaves no search text behind for the scenarios that follow.
    window->edtSearch->clear();
    // Becomes %TASK 00012%. SQLite's LIKE ignores case for ASCII letters, so the capitals do not
    // change what matches. The text has no wildcards, so nothing in it needs escaping.
    const QByteArray pattern = ('%' + after.toUpper() + '%').toUtf8();
    // Both conditions use ?1, so a single bound value serves title and text.
    const char* sql = "SELECT tdo_pk, tdo_title FROM bas_tdo_main WHERE (tdo_title LIKE ?1 "
                      "ESCAPE '\\' OR tdo_information LIKE ?1 ESCAPE '\\') AND tdo_active = 1 "
                      "ORDER BY tdo_priority, tdo_title";
    const double base =
        medianOf(context.runs, [&] { return plainSelect(context.databaseFile, sql, pattern); });
    report(QStringLiteral("P3 quick-search keystroke (%1 tasks)").arg(context.taskCount), keystroke,
           base, "ms", context.taskCount == 50000 ? QStringLiteral("<= 30 ms") : QString(),
           keystroke <= 30);
}

void fileEncryption(const Context& context, int megabytes)
{
    QTemporaryDir work;
    const QString source = QDir(work.path()).filePath(QStringLiteral("bench-file.bin"));
    // Widened before multiplying, because 2048 MB would already overflow an int. The buffer stays
    // in memory through all runs, so it belongs to the starting level and not to the growth.
    const QByteArray plain = randomBytes(qsizetype(megabytes) * 1024 * 1024);
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(plain) != plain.size()) {
            std::fprintf(stderr, "voskel_bench: cannot write %s\n", qPrintable(source));
            std::exit(1);
        }
    }
    const QDir desktop(platform::SpecialFolders::desktop());
    const QString encrypted = desktop.filePath(QStringLiteral("bench-file.q73Enc"));
    const QString decrypted = desktop.filePath(QStringLiteral("bench-file.bin"));
    qint64 peakGrowthKb = 0;
    const double ours = medianOf(context.runs, [&] {
        // Leftovers from the run before could otherwise pass the check at the end of this one.
        QFile::remove(encrypted);
        QFile::remove(decrypted);
        // The peak is reset before the starting level is read, so an earlier, higher peak does not
        // count. From 80000 kB with a peak of 88000 kB the growth is 8000 kB.
        BenchSupport::resetPeakMemory();
        const qint64 before = BenchSupport::memory().residentKb;
        QElapsedTimer clock;
        clock.start();
        // Decryption starts only if encryption reported success, since it reads that output.
        const bool done = mEncryptedFile::fEncrypt(source, kSecret) &&
                          mEncryptedFile::fDecrypt(encrypted, kSecret);
        const double ms = clock.nsecsElapsed() / 1e6;
        // Keeps the largest growth of the runs, not the median, and is read after the time has
        // been taken.
        peakGrowthKb = std::max(peakGrowthKb, BenchSupport::memory().peakKb - before);
        QFile check(decrypted);
        if (!done || !check.open(QIODevice::ReadOnly) || check.size() != plain.size()) {
            std::fprintf(stderr, "voskel_bench: the file did not come back\n");
            std::exit(1);
        }
        return ms;
    });
    QFile::remove(encrypted);
    QFile::remove(decrypted);
    // Works on the same bytes in memory, so the baseline has no file access in it.
    const double base = medianOf(context.runs, [&] { return plainCipher(plain); });
    // Throughput: the baseline's time over ours, 1.0 when equal.
    report(QStringLiteral("P4 encrypt+decrypt %1 MB file").arg(megabytes), ours, base, "ms",
           QStringLiteral("throughput >= 0.8x baseline (now %1x)").arg(base / ours, 0, 'f', 2),
           base / ours >= 0.8);
    // The growth is kept in kB and printed in MB; it meets the goal below 16 MB, whatever the
    // file's size.
    report(QStringLiteral("P4 peak memory growth, %1 MB file").arg(megabytes),
           peakGrowthKb / 1024.0, 0, "MB", QStringLiteral("not growing with the file's size"),
           peakGrowthKb < 16 * 1024);
}

} // namespace BenchScenarios
