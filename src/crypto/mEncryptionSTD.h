#pragma once

#include <QString>

// Whole-file encryption of a file the user handed over, into the Desktop.
namespace mEncryptionSTD {

// Encrypts the file into "<name up to its first '.'>.q73Enc"; true when it was written.
bool sEncrypt(const QString& file, const QString& secret);
// Decrypts an encrypted file into the Desktop under the name it carries.
void sDecrypt(const QString& file, const QString& secret);

} // namespace mEncryptionSTD
