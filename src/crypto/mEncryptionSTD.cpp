/*
 * Runs the file engine and adds a spoken phrase after a success.
 */
#include "mEncryptionSTD.h"

#include "mEncryptedFile.h"

#include "core/mCodebaseStd.h"

namespace mEncryptionSTD {

bool sEncrypt(const QString& file, const QString& secret)
{
    // Also false when the user declines to replace an existing file, so nothing is spoken then
    // either.
    if (!mEncryptedFile::fEncrypt(file, secret))
        return false;
    mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Encrypshun Complete"));
    return true;
}

void sDecrypt(const QString& file, const QString& secret)
{
    if (mEncryptedFile::fDecrypt(file, secret))
        mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Decrypshun Complete"));
}

} // namespace mEncryptionSTD
