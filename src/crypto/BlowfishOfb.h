#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace Botan {
class StreamCipher;
}

// Blowfish in output-feedback mode with 64-bit feedback, keyed with a shared secret and
// started from the fixed vector. One object runs one keystream: blocks given in turn are
// enciphered as one long text, so a file can pass through in pieces.
class BlowfishOfb
{
public:
    // Nothing is stored with the cipher text, so every text ever written used this vector.
    static constexpr unsigned char kInitialVector[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Blowfish's key set-up takes at most this many bytes.
    static constexpr int kMaxKeyBytes = 56;

    BlowfishOfb();
    ~BlowfishOfb();
    BlowfishOfb(const BlowfishOfb&) = delete;
    BlowfishOfb& operator=(const BlowfishOfb&) = delete;

    // Keys the cipher with the secret's UTF-8 bytes, cut to 56; false for an empty secret.
    bool setKey(const QString& secret);

    // The data with the next stretch of keystream applied (both directions alike).
    QByteArray apply(const QByteArray& data);
    // The Base64 text (no line breaks) of the data's cipher text.
    QByteArray encryptToBase64(const QByteArray& data);
    // The plain bytes of a Base64 text; none when the text is not Base64.
    std::optional<QByteArray> decryptFromBase64(const QByteArray& base64);

private:
    std::unique_ptr<Botan::StreamCipher> m_cipher;
};
