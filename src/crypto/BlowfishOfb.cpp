/*
 * Runs bytes through Botan's Blowfish OFB cipher, with Base64 wrapped around the one apply() step.
 * setKey() must succeed first; it also sets the vector, which starts the keystream anew.
 */
#include "BlowfishOfb.h"

#include <botan/stream_cipher.h>

BlowfishOfb::BlowfishOfb() : m_cipher(Botan::StreamCipher::create_or_throw("OFB(Blowfish)")) {}

// Defined here because the header only declares StreamCipher, and unique_ptr needs the whole type
// to delete it.
BlowfishOfb::~BlowfishOfb() = default;

bool BlowfishOfb::setKey(const QString& secret)
{
    // The cut counts bytes, not characters: 30 two-byte characters make 60 bytes, of which the
    // first 28 characters are used.
    const QByteArray key = secret.toUtf8().left(kMaxKeyBytes);
    if (key.isEmpty())
        return false;
    m_cipher->set_key(reinterpret_cast<const uint8_t*>(key.constData()), size_t(key.size()));
    m_cipher->set_iv(kInitialVector, sizeof kInitialVector);
    return true;
}

QByteArray BlowfishOfb::apply(const QByteArray& data)
{
    QByteArray result(data.size(), Qt::Uninitialized);
    m_cipher->cipher(reinterpret_cast<const uint8_t*>(data.constData()),
                     reinterpret_cast<uint8_t*>(result.data()), size_t(data.size()));
    return result;
}

QByteArray BlowfishOfb::encryptToBase64(const QByteArray& data)
{
    return apply(data).toBase64();
}

std::optional<QByteArray> BlowfishOfb::decryptFromBase64(const QByteArray& base64)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return apply(*decoded);
}
