// Makes a main database of the given size for the benchmark, written by the data layer's own
// writers, so every row is stored as the program stores it:
//   voskel_bench_gen <database file> [tasks (10000)] [vault items (5000)]

#include "BenchSupport.h"

#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "crypto/mEncryptionINT.h"
#include "data/mCodeBaseDBd.h"
#include "data/mCodeBaseUpd.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "platform/ScriptedResponder.h"
#include "platform/UrlPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The benchmark's own secret for the encrypted texts; nothing real is locked with it.
const QString kSecret = QStringLiteral("bench-secret");
// One style string shared by every generated row, vault items and tasks alike, since both loops
// put it in metadata unchanged.
const QString kStyle = QStringLiteral("Verdana,12,&h333333,&hFFFFFF");

// "Bob's" and "\"draft\";" are here on purpose-built positions 10 and 11: they carry an
// apostrophe, double quotes and a semicolon, so the SQL encoding has something to encode in titles
// and texts.
const QStringList kWords{
    QStringLiteral("call"),    QStringLiteral("supplier"), QStringLiteral("invoice"),
    QStringLiteral("plan"),    QStringLiteral("garden"),   QStringLiteral("review"),
    QStringLiteral("report"),  QStringLiteral("meeting"),  QStringLiteral("budget"),
    QStringLiteral("renew"),   QStringLiteral("Bob's"),    QStringLiteral("\"draft\";"),
    QStringLiteral("letter"),  QStringLiteral("doctor"),   QStringLiteral("holiday"),
    QStringLiteral("tax"),     QStringLiteral("car"),      QStringLiteral("insurance"),
    QStringLiteral("birthday"), QStringLiteral("ideas")};

// Picks words by arithmetic, not at random, so the same seed gives the same text on every run.
// With 20 words, seed 1 and count 3 give indexes 7, 21 % 20 = 1 and 37 % 20 = 17: "meeting
// supplier insurance". The i * i term keeps the steps uneven.
QString words(int seed, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked << kWords.at((seed * 7 + i * 13 + i * i) % kWords.size());
    return picked.join(QLatin1Char(' '));
}

// The stored form of a text the editor shows, encrypted when asked.
QString storedText(const QString& text, bool encrypted)
{
    QString shown = text;
    if (encrypted)
        shown = mEncryptionINT::fEncryptString(kSecret, text).value_or(text);
    // The order matters: encryption comes first, then the stored form, and the SQL encoding last,
    // because it has to cover whatever characters the earlier steps produced.
    return QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(mEncryptionINT::fStoredForm(shown)));
}

// For titles: SQL encoding only, without the stored form and the optional encryption that
// storedText adds.
QString stored(const QString& text)
{
    return QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(text));
}

// Rows lie 4801 seconds apart, so index 1 is 1 March 2015, 09:20:01, and 10000 tasks span about
// 555 days. The odd second makes the seconds differ between neighbours too. The product is taken
// in 64 bits because an int would overflow above index 447299.
QString dateOf(int index)
{
    static const QDateTime start(QDate(2015, 3, 1), QTime(8, 0));
    return mCodebaseStd::fGetLongDateDisplayAt(start.addSecs(qint64(index) * 4801));
}

// Urgencies in the shares a long-kept database has: few ongoing, most next or whenever.
QString urgencyOf(int i)
{
    // Each run of 100 indexes gives 15 Inbox, 5 Every Day, 20 Today, 30 Next, 29 Whenever and 1
    // Ongoing. The limits are cumulative, so the tests must stay in rising order.
    const int slot = i % 100;
    if (slot < 15)
        return QStringLiteral("Inbox");
    if (slot < 20)
        return QStringLiteral("Every Day");
    if (slot < 40)
        return QStringLiteral("Today");
    if (slot < 70)
        return QStringLiteral("Next");
    if (slot < 99)
        return QStringLiteral("Whenever");
    return QStringLiteral("Ongoing");
}

// Returns false so that generate can report and leave in one statement.
bool fail(const char* what)
{
    std::fprintf(stderr, "voskel_bench_gen: %s\n", what);
    return false;
}

bool generate(const QString& file, int taskCount, int vaultCount)
{
    const QString url = platform::UrlPath::fromLocalFile(file);
    // Stays in scope for the whole of generate; its path is used again below for the attachment
    // locations.
    BenchSupport::ProgramFolder folder(file);
    App()->SETpDatabaseType(QStringLiteral("[SQLite]"));
    // The || chain runs create, connect and default records in that order and stops at the first
    // that fails.
    if (!mCodeBaseDBd::fCreateDBIfNotExist(url) || !mCodeBaseDBd::fConnectLastDB() ||
        !mCodeBaseDBd::fCreateDefaultRecords())
        return fail("cannot create the database");
    mCodeBaseUpd::sUpdates();

    // Twenty headings: the three a new database has and seventeen more.
    QStringList headingKeys;
    // Names run from "Project A" to "Project Q". The results are not looked at here; the count of
    // 20 further down catches a heading that was not added.
    for (int i = 0; i < 17; ++i)
        mCodeBaseDBd::fInsertHeading(QStringLiteral("Virgin"),
                                     QStringLiteral("Project %1").arg(QChar('A' + i)));
    // The keys are read back from the database, so the tasks refer to headings that exist, the
    // default ones included.
    if (auto headings = mCodeBaseDBd::fFetchAllHeadings(); headings.found()) {
        for (headings->moveFirst(); !headings->eof(); headings->moveNext())
            headingKeys << headings->field(1).toString();
    }
    for (const char* name : {"Bank Accounts", "Insurance", "Licences", "Web Sites", "Recipes"})
        mCodeBaseDBd::fInsertCategory(QStringLiteral("Virgin"), QString::fromLatin1(name));
    QStringList categoryKeys;
    QString journalKey;
    if (auto categories = mCodeBaseDBd::fFetchAllCategorysNotCARET(); categories.found()) {
        for (categories->moveFirst(); !categories->eof(); categories->moveNext())
            categoryKeys << categories->field(1).toString();
    }
    // Fetched by its own name, because journal items take this key while the other vault items
    // rotate through categoryKeys.
    if (auto journal = mCodeBaseDBd::fFetchCategoryByCategory(QStringLiteral("^ Journal"));
        journal.found())
        journalKey = journal->field(1).toString();
    // Checked before any row is written: the loops take remainders by these list sizes, and an
    // empty list would mean division by zero.
    if (headingKeys.size() != 20 || categoryKeys.isEmpty() || journalKey.isEmpty())
        return fail("the headings or categories are not as expected");

    const QString attachments = QDir(folder.path()).filePath(QStringLiteral("Attachments"));
    QList<qint32> vaultKeys;
    for (int i = 0; i < vaultCount; ++i) {
        VaultRecord item;
        // Two of every five items are journal entries, so 5000 items hold 2000 of them.
        const bool journal = i % 5 < 2;
        item.updGuid = QStringLiteral("Virgin");
        item.user = QStringLiteral("Single");
        item.dateInserted = dateOf(i);
        item.dateUpdated = i % 3 ? QStringLiteral("N/A") : dateOf(i + 50);
        item.metadata = kStyle;
        // Every third item is encrypted. The same i % 3 gives these items, and no others, a real
        // update date.
        item.information = storedText(words(i, 30), i % 3 == 0);
        item.categoryKey = journal ? journalKey : categoryKeys.at(i % categoryKeys.size());
        item.title = stored(journal ? QStringLiteral("JNL: ") + dateOf(i)
                                    : QStringLiteral("Vault %1 %2").arg(i, 5, 10, QChar('0')).arg(words(i, 3)));
        item.contactName = QStringLiteral("None");
        item.bold = i % 11 == 0;
        item.italic = i % 13 == 0;
        item.underline = i % 17 == 0;
        const qint32 key = mCodeBaseDBd::fInsertVItem(item);
        if (key <= 0)
            return fail("a vault item was not written");
        vaultKeys << key;
        // One item in 25 gets an attachment record, 200 for 5000 items. Only the record is written
        // here; no PDF is made. The last argument is 0 for vault items and 1 for tasks.
        if (i % 25 == 0)
            mCodeBaseDBd::fInsertAttachRecord(
                QStringLiteral("Virgin"), QStringLiteral("Vault %1").arg(i), key, dateOf(i),
                platform::UrlPath::fromLocalFile(attachments + QStringLiteral("/v%1.pdf").arg(i)),
                QStringLiteral("Scan %1.pdf").arg(i), QStringLiteral("v%1.pdf").arg(i), QString(), 0);
    }

    static const QStringList types{QString(),           QStringLiteral("Calls"),
                                   QStringLiteral("Goals"), QStringLiteral("Notes"),
                                   QStringLiteral("Plans"), QStringLiteral("Pockets")};
    // Each property follows its own remainder of i, so the mix is repeatable and most combinations
    // occur. In 10000 tasks 200 are inactive, 500 encrypted, 2000 complete and 400 without a
    // heading.
    for (int i = 0; i < taskCount; ++i) {
        TaskRecord task;
        const QString title =
            QStringLiteral("Task %1 %2").arg(i, 6, 10, QChar('0')).arg(words(i, 2 + i % 4));
        task.updGuid = QStringLiteral("Virgin");
        task.active = i % 50 == 7 ? 0 : 1;
        task.user = QStringLiteral("Single");
        task.dateInserted = dateOf(i);
        task.dateUpdated = i % 4 ? QStringLiteral("N/A") : dateOf(i + 30);
        task.metadata = kStyle;
        task.information = storedText(words(i * 3, 20 + i % 40), i % 20 == 3);
        task.priority = i % 7 == 0 ? 10 : 20;
        task.headingKey = i % 25 == 24 ? QString() : headingKeys.at(i % headingKeys.size());
        task.type = types.at(i % types.size());
        task.urgency = urgencyOf(i);
        task.title = stored(title);
        task.contactName = QStringLiteral("None");
        task.sticky = i % 31 == 0;
        task.bold = i % 9 == 0;
        task.italic = i % 14 == 0;
        task.underline = i % 19 == 0;
        task.complete = i % 5 == 1;
        // One task in 40 links to a vault item; 0 means no link, which cannot clash with a real
        // key since keys of 0 or less are refused above. Testing isEmpty first avoids a remainder
        // by zero when no vault items were asked for.
        task.vaultKey = i % 40 == 5 && !vaultKeys.isEmpty() ? vaultKeys.at(i % vaultKeys.size()) : 0;
        const qint32 key = mCodeBaseDBd::fInsertItem(task);
        if (key <= 0)
            return fail("a task was not written");
        if (i % 20 == 0)
            mCodeBaseDBd::fInsertAttachRecord(
                QStringLiteral("Virgin"), title, key, dateOf(i),
                platform::UrlPath::fromLocalFile(attachments + QStringLiteral("/t%1.pdf").arg(i)),
                QStringLiteral("Notes %1.pdf").arg(i), QStringLiteral("t%1.pdf").arg(i), QString(), 1);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Voskelpro app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 4) {
        std::fprintf(stderr, "usage: voskel_bench_gen <database file> [tasks] [vault items]\n");
        return 2;
    }
    const QString target = QFileInfo(args.at(1)).absoluteFilePath();
    // A missing argument takes the default.
    const int tasks = args.value(2, QStringLiteral("10000")).toInt();
    const int vaultItems = args.value(3, QStringLiteral("5000")).toInt();

    // Created before generate so that messages raised during the work land in its list instead of
    // waiting for a user.
    platform::ScriptedResponder responder;
    // Written in memory-backed storage, where a commit costs no disk flush, then copied.
    const QString shm = QStringLiteral("/dev/shm");
    // The folder is deleted when work goes out of scope, so the copy to the target has to happen
    // inside main.
    QTemporaryDir work((QDir(shm).exists() ? shm : QDir::tempPath()) +
                       QStringLiteral("/voskel-bench-XXXXXX"));
    const QString file = QDir(work.path()).filePath(QStringLiteral("Voskelpro_DB"));
    if (!generate(file, tasks, vaultItems))
        return 1;
    // A message shown counts as failure even when generate returned true.
    if (!responder.shown.isEmpty()) {
        std::fprintf(stderr, "voskel_bench_gen: %s\n", qPrintable(responder.texts().join('\n')));
        return 1;
    }
    // QFile::copy refuses to overwrite, so an earlier database at the target has to go first.
    QFile::remove(target);
    if (!QFile::copy(file, target)) {
        std::fprintf(stderr, "voskel_bench_gen: cannot write %s\n", qPrintable(target));
        return 1;
    }
    std::printf("%s: %d tasks, %d vault items\n", qPrintable(target), tasks, vaultItems);
    return 0;
}
