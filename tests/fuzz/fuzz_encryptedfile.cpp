// An encrypted file may come from anyone. Whatever it holds, decrypting it must not crash; it
// either writes the one file its trailer names, on the Desktop and nowhere else, or tells the
// user why not and leaves nothing behind.
#include "FuzzCheck.h"
#include "TestEnvironment.h"
#include "crypto/mEncryptedFile.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestHome home;
    static QTemporaryDir inbox;
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString source = inbox.filePath(QStringLiteral("received.q73Enc"));
    QFile file(source);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(content) == content.size());
    file.close();

    const QString desktop = platform::SpecialFolders::desktop();
    platform::ScriptedResponder responder;
    const bool decrypted = mEncryptedFile::fDecrypt(source, QStringLiteral("fuzzing secret"));

    const QStringList written = entries(desktop);
    if (decrypted) {
        const std::optional<QString> name = mEncryptedFile::fTrailerName(content.right(100));
        FUZZ_CHECK(responder.shown.isEmpty());
        FUZZ_CHECK(name && written == QStringList{*name});
        const qsizetype plainBytes =
            QByteArray::fromBase64(content.left(content.size() - 100)).size();
        FUZZ_CHECK(QFileInfo(QDir(desktop).filePath(*name)).size() == plainBytes);
    } else {
        FUZZ_CHECK(responder.shown.size() == 1);
        FUZZ_CHECK(written.isEmpty());
    }
    // Nothing beside the Desktop and the received file.
    FUZZ_CHECK(entries(inbox.path()) == QStringList{QStringLiteral("received.q73Enc")});
    FUZZ_CHECK(entries(home.path()) ==
               QStringList({QStringLiteral("Desktop"), QStringLiteral("Documents")}));
    for (const QString& name : written)
        QFile::remove(QDir(desktop).filePath(name));
    return 0;
}
