#pragma once

#include <QString>

#include <optional>

// The encrypted item text: "***ENCRYPTED***", a carriage return, then the Base64 of the
// Blowfish OFB-64 cipher text of the item's UTF-8 text. The secret comes from the caller
// on every call and is kept nowhere.
namespace mEncryptionINT {

inline const QString kMarker = QStringLiteral("***ENCRYPTED***");

// Whether the text begins with the marker (letter case ignored).
bool fIsEncrypted(const QString& text);
// The text as it must be stored: a text editor turns the carriage return after the marker
// into its own line end, which would no longer read back as the format.
QString fStoredForm(const QString& text);

// The encrypted item text of the text; none (after "String Encryption Failed ...") when it
// cannot be made.
std::optional<QString> fEncryptString(const QString& secret, const QString& text);
// The plain text of an encrypted item text (its first 16 characters are skipped unread);
// none (after "Decryption Failed ...") when it cannot be read: a text that does not decrypt
// to valid UTF-8 was made with another secret.
std::optional<QString> fDecryptString(const QString& secret, const QString& text);

// Decrypts an encrypted attachment onto the Desktop, as mEncryptionSTD::sDecrypt does but
// without the spoken phrase.
void sDecrypt(const QString& file, const QString& secret);

} // namespace mEncryptionINT
