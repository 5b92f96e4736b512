#include "mEncryptedFile.h"

#include "BlowfishOfb.h"

#include "core/mCodebaseStd.h"
#include "platform/FileWriter.h"
#include "platform/Messages.h"
#include "platform/SpecialFolders.h"
#include "platform/TypingLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace mEncryptedFile {
namespace {

// Multiples of 3 plain bytes give whole Base64 quads, so the body reads as if it had been
// encoded in one piece; 4 Base64 characters give back 3 bytes.
constexpr qint64 kPlainBlock = 3 * 64 * 1024;
constexpr qint64 kBase64Block = 4 * 64 * 1024;

const QString kWriteProblem = QStringLiteral("Problem Opening File for WRITE ...");
const QString kCorrupted = QStringLiteral("The File appears to be Corrupted ...");

void sEngineWarning(const QString& number)
{
    mCodebaseStd::sDisplayWarningMessage(
        number + QStringLiteral("\rYou Attempted an Unsupported Operation ..."));
}

// The result file on the Desktop, written whole or not at all.
class DesktopResult
{
public:
    // False, after telling the user, when the file cannot be started; declining to replace
    // an existing file says nothing more.
    bool start(const QString& name)
    {
        const QString desktop = platform::SpecialFolders::desktop();
        // Joined by hand: QDir::filePath takes a name starting with ":" for a Qt resource
        // path and leaves the Desktop.
        const QString target = QDir::cleanPath(desktop + QLatin1Char('/') + name);
        if (!QFileInfo(desktop).isDir()) {
            mCodebaseStd::sDisplayWarningMessage(kWriteProblem);
            return false;
        }
        // Without consent a file that appears meanwhile is not replaced either.
        auto existing = platform::FileWriter::Existing::Keep;
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            platform::MessageRequest question;
            question.icon = platform::MessageIcon::Caution;
            question.heading = QStringLiteral("WARNING:");
            question.text = QStringLiteral("A File Named \"") + name +
                            QStringLiteral("\" Already Exists on the Desktop ...\r"
                                           "Do You Want to Replace it?");
            question.buttons = {QStringLiteral("Replace"), QStringLiteral("Cancel")};
            question.defaultButton = 1;
            if (platform::Messages::show(question) != 0)
                return false;
            existing = platform::FileWriter::Existing::Replace;
        }
        m_writer.emplace(target, existing);
        if (!m_writer->open()) {
            mCodebaseStd::sDisplayWarningMessage(kWriteProblem);
            return false;
        }
        return true;
    }

    bool write(const QByteArray& data) { return m_writer->write(data); }
    // Puts the finished file in its place; false when that fails.
    bool complete() { return m_writer->commit(); }

    // After a failed write or completion: the warning with the system's reason (a full
    // disk, say) where it gave one.
    void sWriteWarning(const QString& number) const
    {
        if (m_writer->error() == 0) {
            sEngineWarning(number);
            return;
        }
        mCodebaseStd::sDisplayWarningMessage(number + QStringLiteral("\rCould Not Write ") +
                                             m_writer->path() + QStringLiteral(" ...\r") +
                                             m_writer->errorString());
    }

private:
    std::optional<platform::FileWriter> m_writer;
};

} // namespace

bool fIsReadableFile(const QString& source)
{
    const QFileInfo file(source);
    return file.isFile() && file.isReadable();
}

QString fFixStringLength(const QString& text, qint32 length, const QString& fill)
{
    QString fixed = platform::TypingLimit::fitted(text, length);
    while (fixed.size() < length && !fill.isEmpty())
        fixed += fill;
    return fixed;
}

QString fOutputName(const QString& sourceName)
{
    return sourceName.section(QLatin1Char('.'), 0, 0) + kExtension;
}

bool fIsEncryptedName(const QString& name)
{
    return name.endsWith(kExtension, Qt::CaseInsensitive);
}

std::optional<QByteArray> fTrailer(const QString& sourceName)
{
    // Counted in bytes: the reader takes exactly the last 100 bytes.
    const QByteArray name = sourceName.toUtf8();
    if (name.size() >= kTrailerBytes)
        return std::nullopt;
    return fFixStringLength(QString::fromLatin1(name), kTrailerBytes, QStringLiteral("*"))
        .toLatin1();
}

std::optional<QString> fTrailerName(const QByteArray& trailer)
{
    // Only the padding after the name goes: a name may hold "*" anywhere but at its end.
    qsizetype end = trailer.size();
    while (end > 0 && trailer.at(end - 1) == '*')
        --end;
    if (end == trailer.size())
        return std::nullopt;
    const QByteArray bytes = trailer.left(end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(bytes);
    if (utf8.hasError() || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String("..") || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return std::nullopt;
    return name;
}

bool fEncrypt(const QString& source, const QString& secret)
{
    if (source.isEmpty()) {
        mCodebaseStd::sDisplayWarningMessage(kReadProblem);
        return false;
    }
    QFile input(source);
    if (!fIsReadableFile(source) || !input.open(QIODevice::ReadOnly)) {
        mCodebaseStd::sDisplayWarningMessage(kReadProblem);
        return false;
    }
    const QString name = QFileInfo(source).fileName();
    // The padding would swallow a "*" at the end of the name.
    if (name.endsWith(QLatin1Char('*'))) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("The File Name Ends in \"*\" and Could Not be Given Back on "
                           "Decryption ...\rPlease Rename the File and Try Again ..."));
        return false;
    }
    const std::optional<QByteArray> trailer = fTrailer(name);
    if (!trailer) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("The File Name is Too Long to be Kept in an Encrypted File ...\r"
                           "Please Shorten it to Fewer than 100 Bytes and Try Again ..."));
        return false;
    }
    BlowfishOfb cipher;
    if (!cipher.setKey(secret)) {
        mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Encryption Failed ..."));
        return false;
    }
    DesktopResult result;
    if (!result.start(fOutputName(name)))
        return false;

    const QString warning = QStringLiteral("Encryption Warning: 1001");
    bool written = true;
    while (written && !input.atEnd()) {
        const QByteArray block = input.read(kPlainBlock);
        if (input.error() != QFileDevice::NoError) {
            sEngineWarning(warning);
            return false;
        }
        written = result.write(cipher.encryptToBase64(block));
    }
    if (!written || !result.write(*trailer) || !result.complete()) {
        result.sWriteWarning(warning);
        return false;
    }
    return true;
}

bool fDecrypt(const QString& source, const QString& secret)
{
    if (secret.size() < 4) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("A Shared Secret of 4-56 Characters is Required ..."));
        return false;
    }
    if (source.isEmpty()) {
        mCodebaseStd::sDisplayWarningMessage(kReadProblem);
        return false;
    }
    QFile input(source);
    if (!fIsReadableFile(source) || !input.open(QIODevice::ReadOnly)) {
        sEngineWarning(QStringLiteral("Decryption Warning: 1002"));
        return false;
    }
    const qint64 bodyBytes = input.size() - kTrailerBytes;
    std::optional<QString> name;
    if (bodyBytes >= 0 && bodyBytes % 4 == 0 && input.seek(bodyBytes))
        name = fTrailerName(input.read(kTrailerBytes));
    if (!name) {
        mCodebaseStd::sDisplayWarningMessage(kCorrupted);
        return false;
    }
    BlowfishOfb cipher;
    if (!cipher.setKey(secret) || !input.seek(0)) {
        sEngineWarning(QStringLiteral("Decryption Warning: 1002"));
        return false;
    }
    DesktopResult result;
    if (!result.start(*name))
        return false;

    for (qint64 left = bodyBytes; left > 0;) {
        const QByteArray block = input.read(qMin(left, kBase64Block));
        if (block.isEmpty() || input.error() != QFileDevice::NoError) {
            sEngineWarning(QStringLiteral("Decryption Warning: 1002"));
            return false;
        }
        left -= block.size();
        // Padding may only end the body.
        const std::optional<QByteArray> plain = cipher.decryptFromBase64(block);
        if (!plain || block.size() % 4 != 0 || (left > 0 && block.endsWith('='))) {
            mCodebaseStd::sDisplayWarningMessage(kCorrupted);
            return false;
        }
        if (!result.write(*plain)) {
            result.sWriteWarning(QStringLiteral("Decryption Warning: 1002"));
            return false;
        }
    }
    if (!result.complete()) {
        result.sWriteWarning(QStringLiteral("Decryption Warning: 1002"));
        return false;
    }
    return true;
}

} // namespace mEncryptedFile
