// Drives the real main window offscreen on a database made by voskel_bench_gen and prints
// one line per scenario: median of the runs, its baseline timed in the same run, ratio, goal.
//   voskel_bench <database file> [--runs N] [--only P1,P2,P3,P4,P5,P6] [--file-mb N]
// The database is copied first: the saves write to the copy.

#include "BenchScenarios.h"
#include "BenchSupport.h"

#include "core/FileTypes.h"
#include "core/StartupServices.h"
#include "core/Voskelpro.h"
#include "data/mCodeBaseDBd.h"
#include "data/mCodeBaseUpd.h"
#include "dialogs/DialogOpeners.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/Timer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

// The program's own start-up, with the one-second start timer run at once and the update
// check left off.
class BenchStartup : public StartupServices
{
public:
    // These three hand the start-up steps on to the program's own functions, so the benchmark goes
    // through the real connection and schema code.
    bool connectLastDB() override { return mCodeBaseDBd::fConnectLastDB(); }
    bool lastDBBusy() override { return mCodeBaseDBd::fLastDBBusy(); }
    void runSchemaUpdates() override { mCodeBaseUpd::sUpdates(); }
    void showMainWindow() override
    {
        wMain* window = wMain::instance();
        // Switched off before the window is shown, so it has no chance to fire during a
        // measurement.
        window->timCheckUpdates->setMode(platform::Timer::ModeOff);
        window->Show();
        // Lets the window draw itself before the clock starts, which keeps the first paint out of
        // timerWorkMs.
        QCoreApplication::processEvents();
        // The timer is stopped and then fired by hand, so its work runs here once, without the
        // wait, and does not come round again during the scenarios.
        window->timStart->setMode(platform::Timer::ModeOff);
        QElapsedTimer clock;
        clock.start();
        window->timStart->fire();
        QCoreApplication::processEvents();
        timerWorkMs = clock.nsecsElapsed() / 1e6;
        // Set last: callers take it as the sign that start-up got all the way through.
        shown = true;
    }
    bool shown = false;
    // What the start timer sets off, the repaint after it included.
    double timerWorkMs = 0;
};

// The offscreen platform's notes on what it cannot do (raise a window) say nothing here.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Drops only warnings with this opening; other messages go to stderr, away from the result
    // lines on stdout.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    // The parent stops its clock when it reads READY, so a line held back in the buffer would
    // lengthen the measured time.
    std::fflush(stdout);
}

// Writes four words, such as "MEM startup 81234 79000", peak before resident. The label must not
// contain a space, because memoryLine expects exactly four parts.
void sayMemory(const char* when)
{
    const BenchSupport::Memory figures = BenchSupport::memory();
    say(QByteArray("MEM ") + when + ' ' + QByteArray::number(figures.peakKb) + ' ' +
        QByteArray::number(figures.residentKb));
}

// Child: the program's start-up up to the filled task page; with "all", then All Tasks.
int childStartup(int argc, char** argv, const QString& folder, bool thenAllTasks)
{
    FileTypes::_Initialize();
    Voskelpro app(argc, argv);
    platform::ProgramFolder::setPath(folder);
    platform::ProgramFolder::setInstallPath(folder);
    platform::ProgramFolder::setResourcesPath(QStringLiteral(VOSKEL_BIN_DIR "/Resources"));
    // Has to exist before Event_Open, so that messages raised during start-up are collected in it.
    platform::ScriptedResponder responder;
    BenchStartup startup;
    DialogOpeners::install();
    app.setStartupServices(&startup);
    app.Event_Open();
    // A message during start-up counts as failure even if the window came up, because the time
    // would then include handling it.
    if (!startup.shown || !responder.shown.isEmpty()) {
        std::fprintf(stderr, "start-up did not reach the window: %s\n",
                     qPrintable(responder.texts().join('\n')));
        return 1;
    }
    say("WORK " + QByteArray::number(startup.timerWorkMs, 'f', 3));
    // Ends the parent's timing; the memory readings and the All Tasks step below come after it and
    // are not part of the start-up time.
    say("READY");
    if (thenAllTasks) {
        sayMemory("startup");
        wMain* window = wMain::instance();
        for (int row = 0; row < window->lst1st->rowCount(); ++row) {
            if (window->lst1st->cell(row, 0) == QLatin1String("HEADINGS"))
                window->lst1st->setListIndex(row);
        }
        // Lets the list be drawn before the second reading, so the memory used for painting is
        // included.
        QCoreApplication::processEvents();
        sayMemory("alltasks");
    }
    // What the program does at quit is not measured.
    std::fflush(stdout);
    // Leaves without running destructors or exit handlers. It does not flush stdio either, hence
    // the flush before it.
    _exit(0);
}

// Child: plain SQLite reading the rows of one statement in a process of its own, as a
// separate C program meets it (a fresh heap, a new connection).
int childSelect(const QString& database, const QByteArray& sql, const QByteArray& bound)
{
    // The time is taken inside plainSelect, so starting this process is not part of the WORK
    // figure.
    const double ms = BenchScenarios::plainSelect(database, sql.constData(), bound);
    say("WORK " + QByteArray::number(ms, 'f', 3));
    say("READY");
    return 0;
}

// Child: plain SQLite storing the positions of the keys listed in the file, one a line.
int childSortUpdate(const QString& database, const QString& keysFile)
{
    QFile file(keysFile);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QList<qint32> keys;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The file ends with a newline, so the split leaves an empty last part, which would
        // otherwise become key 0.
        if (!line.isEmpty())
            keys << line.toInt();
    }
    const double ms = BenchScenarios::plainSortUpdate(database, keys);
    // plainSortUpdate returns 0 on failure; the exit code passes that on, and runChild then stops
    // the benchmark.
    if (ms <= 0)
        return 1;
    say("WORK " + QByteArray::number(ms, 'f', 3));
    say("READY");
    return 0;
}

// Child: a bare Qt program showing one empty window.
int childBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(936, 538);
    window.show();
    // READY must mean that the window is really up, as it does in the start-up child this is
    // compared with.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QCoreApplication::processEvents();
    say("READY");
    _exit(0);
}

struct ChildRun
{
    // Stays 0 until READY arrives, which is how runChild recognises a child that never got there.
    double ms = 0;
    QList<QByteArray> lines;
};

// Milliseconds from starting the child to its READY line, and every line it wrote.
ChildRun runChild(const QStringList& arguments)
{
    ChildRun run;
    QProcess child;
    // Error messages of the child go straight to the console, while its stdout stays readable here
    // for the result lines.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    // Starts this same program again; the first argument selects the child's role in main.
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // Ends when the child closes its output or stays silent for 120 seconds.
    while (child.waitForReadyRead(120000)) {
        // One read can bring several lines, or part of one; an unfinished line stays in the buffer
        // until the rest arrives.
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "READY")
                run.ms = clock.nsecsElapsed() / 1e6;
            run.lines << line;
        }
    }
    // The exit code is valid only once the process has ended.
    child.waitForFinished();
    // Both conditions count: a child may print READY and still fail later, or end normally without
    // having printed it.
    if (run.ms <= 0 || child.exitCode() != 0) {
        std::fprintf(stderr, "voskel_bench: the child run %s failed\n",
                     qPrintable(arguments.join(' ')));
        std::exit(1);
    }
    return run;
}

// Returns peak and resident memory in kB, in that order. Without a matching line it gives two
// zeros, so callers can read both positions unchecked.
QList<qint64> memoryLine(const ChildRun& run, const QByteArray& when)
{
    for (const QByteArray& line : run.lines) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 4 && parts.at(0) == "MEM" && parts.at(1) == when)
            return {parts.at(2).toLongLong(), parts.at(3).toLongLong()};
    }
    return {0, 0};
}

double workLine(const ChildRun& run)
{
    for (const QByteArray& line : run.lines) {
        // "WORK 12.345" gives 12.345: the five characters cut off are the word and its space.
        if (line.startsWith("WORK "))
            return line.mid(5).toDouble();
    }
    return 0;
}

double plainInOwnProcess(const QString& database, const char* sql, const QByteArray& bound)
{
    QStringList arguments{QStringLiteral("--child-select"), database, QString::fromUtf8(sql)};
    // A null value is left out of the arguments, and the child then builds a null array again. An
    // empty argument would be bound as empty text instead.
    if (!bound.isNull())
        arguments << QString::fromUtf8(bound);
    return workLine(runChild(arguments));
}

void startupScenario(const QString& folder, const QString& database, int runs, int tasks)
{
    // One run of each first, so both find their files in the page cache.
    runChild({QStringLiteral("--child-startup"), folder});
    runChild({QStringLiteral("--child-bare")});
    QList<double> ours;
    QList<double> work;
    QList<double> bare;
    QList<double> counts;
    // The kinds of child take turns within each round, so a change in the machine's load during
    // the scenario falls on all of them alike.
    for (int i = 0; i < runs; ++i) {
        const ChildRun run = runChild({QStringLiteral("--child-startup"), folder});
        ours << run.ms;
        work << workLine(run);
        bare << runChild({QStringLiteral("--child-bare")}).ms;
        counts << plainInOwnProcess(database, BenchScenarios::kCountsSql, {});
    }
    const double median = BenchSupport::median(ours);
    // The limit of 250 ms is printed as a goal at 10000 tasks only; other sizes just show their
    // figures.
    BenchScenarios::report(QStringLiteral("P1 start-up (%1 tasks)").arg(tasks), median,
                           BenchSupport::median(bare), "ms",
                           tasks == 10000 ? QStringLiteral("<= 250 ms") : QString(), median <= 250);
    const double timerWork = BenchSupport::median(work);
    const double countsBase = BenchSupport::median(counts);
    // Compares the work behind the start timer with one plain scan for the counts: a baseline of
    // 20 ms allows 30 ms.
    BenchScenarios::report(QStringLiteral("P1 start-up work after the timer (%1 tasks)").arg(tasks),
                           timerWork, countsBase, "ms",
                           tasks == 50000 ? QStringLiteral("<= 1.5x baseline") : QString(),
                           timerWork <= 1.5 * countsBase);
}

void memoryScenario(const QString& folder, int runs, int tasks)
{
    // In order: peak and resident after start-up, then peak and resident after All Tasks, all in
    // MB.
    QList<double> figures[4];
    for (int i = 0; i < runs; ++i) {
        // A new process for each run, so memory kept from an earlier run cannot raise the figures.
        // The flag must come right after the folder, where main looks for it.
        const ChildRun run = runChild({QStringLiteral("--child-startup"), folder, "--then-all"});
        const QList<qint64> startup = memoryLine(run, "startup");
        const QList<qint64> all = memoryLine(run, "alltasks");
        figures[0] << startup.at(0) / 1024.0;
        figures[1] << startup.at(1) / 1024.0;
        figures[2] << all.at(0) / 1024.0;
        figures[3] << all.at(1) / 1024.0;
    }
    const QString size = QStringLiteral(" (%1 tasks)").arg(tasks);
    const bool at50k = tasks == 50000;
    // The baseline of 0 makes report print dashes, as there is nothing to compare these figures
    // with.
    BenchScenarios::report("P5 peak memory after start-up" + size, BenchSupport::median(figures[0]),
                           0, "MB", QString(), true);
    BenchScenarios::report("P5 resident memory after start-up" + size,
                           BenchSupport::median(figures[1]), 0, "MB", QString(), true);
    BenchScenarios::report("P5 peak memory after All Tasks" + size,
                           BenchSupport::median(figures[2]), 0, "MB", QString(), true);
    const double steady = BenchSupport::median(figures[3]);
    // Only this figure has a goal, and only at 50000 tasks.
    BenchScenarios::report("P5 resident memory after All Tasks" + size, steady, 0, "MB",
                           at50k ? QStringLiteral("<= 90 MB") : QString(), steady <= 90);
}

// Asks the sqlite3 command-line program and counts inactive tasks too. If the tool gives no number
// the result is 0, and goals tied to an exact size are not shown.
int taskCountOf(const QString& file)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {file, QStringLiteral("SELECT count(*) FROM bas_tdo_main")});
    sqlite.waitForFinished();
    return sqlite.readAllStandardOutput().trimmed().toInt();
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object exists, because Qt picks its platform plugin while
    // constructing it. Child processes inherit the setting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatformNotes);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The child roles are handled before anything else is set up: a child already inherits the
    // parent's environment and must not make a home folder of its own.
    if (mode == QLatin1String("--child-startup") && argc >= 3)
        return childStartup(argc, argv, QString::fromLocal8Bit(argv[2]),
                            argc > 3 && QByteArray(argv[3]) == "--then-all");
    if (mode == QLatin1String("--child-bare"))
        return childBare(argc, argv);
    if (mode == QLatin1String("--child-sort-update") && argc >= 4)
        return childSortUpdate(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // A fifth argument is the value to bind; without one the array stays null and nothing is
    // bound.
    if (mode == QLatin1String("--child-select") && argc >= 4)
        return childSelect(QString::fromLocal8Bit(argv[2]), argv[3],
                           argc > 4 ? QByteArray(argv[4]) : QByteArray());

    // Documents and Desktop in a folder of our own, for this process and its children.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    // If set, these could name folders outside the temporary home.
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_DESKTOP_DIR");
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    QDir(home.path()).mkpath(QStringLiteral("Desktop"));

    FileTypes::_Initialize();
    Voskelpro app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The database file has to come first; an option in its place brings up the usage text and
    // exit code 2.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: voskel_bench <database file> [--runs N] "
                             "[--only P1,P2,P3,P4,P5,P6] [--file-mb N]\n");
        return 2;
    }
    const QString original = args.takeFirst();
    int runs = 5;
    int fileMb = 50;
    QStringList only{"P1", "P2", "P3", "P4", "P5", "P6"};
    // Options are taken in pairs of name and value. An unknown name is dropped with its value, and
    // a last name without a value is ignored.
    while (args.size() >= 2) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--runs"))
            runs = value.toInt();
        else if (option == QLatin1String("--only"))
            only = value.split(QLatin1Char(','));
        else if (option == QLatin1String("--file-mb"))
            fileMb = value.toInt();
    }

    QTemporaryDir data;
    const QString database = QDir(data.path()).filePath(QStringLiteral("Voskelpro_DB"));
    if (!QFile::copy(original, database)) {
        std::fprintf(stderr, "voskel_bench: cannot read %s\n", qPrintable(original));
        return 1;
    }
    const int tasks = taskCountOf(database);
    // Lives until the end of main, because this process and the start-up children find the
    // database through its settings.
    BenchSupport::ProgramFolder folder(database);

    // P1 and P5 do their work in child processes and run before this process opens its own window
    // on the database.
    if (only.contains(QLatin1String("P1")))
        startupScenario(folder.path(), database, runs, tasks);
    // Memory takes at most three runs: the default of 5 becomes 3, while 2 stays 2.
    if (only.contains(QLatin1String("P5")))
        memoryScenario(folder.path(), std::min(runs, 3), tasks);

    platform::ProgramFolder::setResourcesPath(QStringLiteral(VOSKEL_BIN_DIR "/Resources"));
    platform::ScriptedResponder responder;
    // The window stays null until the block below has opened it. The two functions hold a
    // reference to database, which outlives the context.
    BenchScenarios::Context context{
        nullptr,
        database,
        tasks,
        runs,
        [&database](const char* sql, const QByteArray& bound) {
            return plainInOwnProcess(database, sql, bound);
        },
        [&database](const QString& keysFile) {
            // The result is the child's own WORK figure, so starting the process and reading the
            // keys are left out.
            return workLine(runChild({QStringLiteral("--child-sort-update"), database, keysFile}));
        }};
    // P4 works on files alone, so choosing only that one does not open the window.
    if (only.contains(QLatin1String("P2")) || only.contains(QLatin1String("P3")) ||
        only.contains(QLatin1String("P6"))) {
        BenchStartup startup;
        DialogOpeners::install();
        app.setStartupServices(&startup);
        app.Event_Open();
        context.window = wMain::instance();
        // Waits until the window is exposed, so the first scenario does not pay for its initial
        // display.
        if (!startup.shown || !QTest::qWaitForWindowExposed(context.window)) {
            std::fprintf(stderr, "voskel_bench: the window did not come up\n");
            return 1;
        }
    }
    if (only.contains(QLatin1String("P2")))
        BenchScenarios::pickHeadingAndAllTasks(context);
    if (only.contains(QLatin1String("P3")))
        BenchScenarios::quickSearchKeystroke(context);
    if (only.contains(QLatin1String("P6"))) {
        // The counts go before the drag, which rewrites the stored order of the tasks.
        BenchScenarios::countsOnActivation(context);
        BenchScenarios::dragToTheTop(context);
    }
    if (only.contains(QLatin1String("P4"))) {
        // A small file and then the chosen size: comparing the two memory lines shows whether the
        // growth follows the file's size.
        BenchScenarios::fileEncryption(context, 5);
        BenchScenarios::fileEncryption(context, fileMb);
    }
    // Collected over the whole run. A single message makes the program fail, since its handling
    // may have ended up in one of the times already printed.
    if (!responder.shown.isEmpty()) {
        std::fprintf(stderr, "voskel_bench: messages were shown:\n%s\n",
                     qPrintable(responder.texts().join('\n')));
        return 1;
    }
    return 0;
}
