#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The encrypted-file format and the engine that writes and reads it. An encrypted file is
// the Base64 text of the Blowfish OFB-64 cipher text of every byte of its source, followed
// by a 100-byte trailer: the source's name in UTF-8 padded with "*". Results go to the
// Desktop only, under a temporary name until they are complete; an existing file there is
// replaced only when the user agrees.
namespace mEncryptedFile {

constexpr int kTrailerBytes = 100;
inline const QString kExtension = QStringLiteral(".q73Enc");
// What the user is told of a source that cannot be read.
inline const QString kReadProblem = QStringLiteral("Problem Opening File for READ ...");

// The text brought to the length: cut, or padded with the fill once per missing character.
QString fFixStringLength(const QString& text, qint32 length, const QString& fill);
// The encrypted file's name: the source name up to its first "." and ".q73Enc".
QString fOutputName(const QString& sourceName);
// Whether a name ends in ".q73Enc" (letter case ignored).
bool fIsEncryptedName(const QString& name);
// Whether the source can be read: only a regular file is (opening a named pipe or a device
// would wait for a writer), and only one the user may read.
bool fIsReadableFile(const QString& source);
// The trailer for a source name; none when its UTF-8 form leaves no room for a "*".
std::optional<QByteArray> fTrailer(const QString& sourceName);
// The name a trailer carries: all of it but the "*" padding at its end; none unless it is
// one plain file name.
std::optional<QString> fTrailerName(const QByteArray& trailer);

// Encrypts the file into the Desktop; true when the encrypted file was written. Every
// failure is told to the user and leaves nothing behind.
bool fEncrypt(const QString& source, const QString& secret);
// Decrypts an encrypted file into the Desktop under the name in its trailer; true when
// the copy was written.
bool fDecrypt(const QString& source, const QString& secret);

} // namespace mEncryptedFile
