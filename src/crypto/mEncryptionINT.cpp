/*
 * Wraps an item's text in its encrypted form and unwraps it again. Each call makes its own cipher,
 * so every text starts at the beginning of the keystream and can be read without the others.
 */
#include "mEncryptionINT.h"

#include "BlowfishOfb.h"
#include "mEncryptedFile.h"

#include "core/mCodebaseStd.h"

#include <QStringDecoder>

namespace mEncryptionINT {

bool fIsEncrypted(const QString& text)
{
    return text.left(kMarker.size()).compare(kMarker, Qt::CaseInsensitive) == 0;
}

QString fStoredForm(const QString& text)
{
    // A text that is the bare marker has no character after it to replace.
    if (!fIsEncrypted(text) || text.size() <= kMarker.size())
        return text;
    QString stored = text;
    // The marker is 15 characters long, so index 15 holds the line end, such as a line feed from
    // an editor.
    stored[kMarker.size()] = QLatin1Char('\r');
    return stored;
}

std::optional<QString> fEncryptString(const QString& secret, const QString& text)
{
    BlowfishOfb cipher;
    if (!cipher.setKey(secret)) {
        mCodebaseStd::sDisplayWarningMessage(QStringLiteral("String Encryption Failed ..."));
        return std::nullopt;
    }
    return kMarker + QLatin1Char('\r') + QString::fromLatin1(cipher.encryptToBase64(text.toUtf8()));
}

std::optional<QString> fDecryptString(const QString& secret, const QString& text)
{
    BlowfishOfb cipher;
    std::optional<QByteArray> plain;
    if (cipher.setKey(secret))
        plain = cipher.decryptFromBase64(text.mid(kMarker.size() + 1).toLatin1());
    if (plain) {
        // Stateless makes a sequence cut off at the end count as an error; ConvertInitialBom keeps
        // a leading U+FEFF as part of the text.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString decoded = utf8.decode(*plain);
        if (!utf8.hasError())
            return decoded;
    }
    mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Decryption Failed ..."));
    return std::nullopt;
}

void sDecrypt(const QString& file, const QString& secret)
{
    mEncryptedFile::fDecrypt(file, secret);
}

} // namespace mEncryptionINT
