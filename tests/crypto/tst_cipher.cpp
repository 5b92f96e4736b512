/*
 * Checks string encryption against a separate OpenSSL computation, then checks the text format
 * wrapped around the cipher bytes. An encrypted text is a 16-character head, made of the marker
 * and a carriage return, followed by the cipher bytes in Base64. Tests that need the cipher alone
 * therefore skip 16 characters. Where messages matter, a ScriptedResponder is created before the
 * call and its record is compared afterwards. The last test covers the padding helper of the
 * encrypted file format.
 */
#include "TestEnvironment.h"

#include "crypto/mEncryptedFile.h"
#include "crypto/mEncryptionINT.h"
#include "platform/ScriptedResponder.h"

#include <openssl/blowfish.h>

namespace {

// Blowfish OFB-64 from the zero vector as OpenSSL computes it.
QByteArray referenceOfb(const QByteArray& key, const QByteArray& data)
{
    BF_KEY schedule;
    BF_set_key(&schedule, int(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
    // OpenSSL advances the vector and the position while it works. Both start from zero on each
    // call, so the keystream restarts for each text.
    unsigned char vector[8] = {};
    int position = 0;
    // OFB works as a stream: the output has exactly as many bytes as the input, with no padding to
    // a full block.
    QByteArray out(data.size(), '\0');
    BF_ofb64_encrypt(reinterpret_cast<const unsigned char*>(data.data()),
                     reinterpret_cast<unsigned char*>(out.data()), long(data.size()), &schedule,
                     vector, &position);
    return out;
}

QByteArray cipherBytes(const QString& encryptedItemText)
{
    // The marker has 3 + 9 + 3 = 15 characters, and the carriage return makes 16.
    return QByteArray::fromBase64(encryptedItemText.mid(16).toLatin1());
}

} // namespace

class TestCipher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesAnIndependentBlowfish_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "abcd"
                               << "x";
        QTest::newRow("block") << "Secret99"
                               << "12345678";
        QTest::newRow("several blocks") << "a longer shared secret"
                                        << "The quick brown fox jumps over the lazy dog";
        // Shows that secret and text both go through UTF-8 before the cipher: the accented letter
        // becomes two bytes and the snowman three.
        QTest::newRow("accented secret and text") << "\u00e9t\u00e9 d'or"
                                                  << "caf\u00e9 \u2603";
        // Both kinds of line end must come back as they were, with neither turned into the other.
        QTest::newRow("line ends") << "1234"
                                   << "one\rtwo\nthree";
    }
    void matchesAnIndependentBlowfish()
    {
        QFETCH(QString, secret);
        QFETCH(QString, text);
        const auto encrypted = mEncryptionINT::fEncryptString(secret, text);
        QVERIFY(encrypted);
        QVERIFY(encrypted->startsWith(QStringLiteral("***ENCRYPTED***\r")));
        QCOMPARE(cipherBytes(*encrypted), referenceOfb(secret.toUtf8(), text.toUtf8()));
        QCOMPARE(mEncryptionINT::fDecryptString(secret, *encrypted), text);
    }

    void aSecretLongerThan56BytesIsCutTo56()
    {
        // 30 two-byte letters: 30 characters, 60 bytes.
        const QString secret = QString(30, QChar(0x00e9));
        const QString text = QStringLiteral("private words");
        const auto encrypted = mEncryptionINT::fEncryptString(secret, text);
        QVERIFY(encrypted);
        // The limit counts bytes, not characters. The 30 letters are below 56 as characters, but
        // their 60 bytes are cut to 56, which keeps 28 letters.
        QCOMPARE(cipherBytes(*encrypted), referenceOfb(secret.toUtf8().left(56), text.toUtf8()));
    }

    void lengthsOfTheEncryptedItemText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("base64Tail");
        QTest::addColumn<int>("base64Length");
        QTest::newRow("empty") << ""
                               << "" << 0;
        QTest::newRow("1 byte") << "a"
                                << "==" << 4;
        QTest::newRow("2 bytes") << "ab"
                                 << "=" << 4;
        QTest::newRow("3 bytes") << "abc"
                                 << "" << 4;
        // Base64 turns each started group of three bytes into four characters. Four bytes make two
        // groups, so 8 characters, and the second group holds one byte and is filled with two
        // equals signs.
        QTest::newRow("4 bytes") << "abcd"
                                 << "==" << 8;
        // One character but two bytes, so it ends in a single equals sign like "ab" and not in two
        // like "a".
        QTest::newRow("2-byte letter") << "\u00e9"
                                       << "=" << 4;
    }
    void lengthsOfTheEncryptedItemText()
    {
        QFETCH(QString, text);
        QFETCH(QString, base64Tail);
        QFETCH(int, base64Length);
        const auto encrypted = mEncryptionINT::fEncryptString(QStringLiteral("abcd"), text);
        QVERIFY(encrypted);
        QCOMPARE(encrypted->size(), 16 + base64Length);
        const QString base64 = encrypted->mid(16);
        // Only the length of base64Tail is used: the equals signs are counted, not located.
        QCOMPARE(base64.count(QLatin1Char('=')), base64Tail.size());
        QVERIFY(!base64.contains(QLatin1Char('\n')));
        QCOMPARE(mEncryptionINT::fDecryptString(QStringLiteral("abcd"), *encrypted), text);
    }

    void sameSecretSameTextDifferentSecretDifferentText()
    {
        const QString text = QStringLiteral("meet at noon");
        const auto first = mEncryptionINT::fEncryptString(QStringLiteral("abcd"), text);
        // The cipher starts from a fixed vector, so nothing but the secret and the text decides
        // the result.
        QCOMPARE(mEncryptionINT::fEncryptString(QStringLiteral("abcd"), text), first);
        const auto other = mEncryptionINT::fEncryptString(QStringLiteral("abce"), text);
        QVERIFY(other != first);
        QCOMPARE(other->size(), first->size());
    }

    void theMarkerIsReadWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("marker") << "***ENCRYPTED***\rAAAA" << true;
        QTest::newRow("small letters") << "***encrypted***\rAAAA" << true;
        // The marker is enough by itself. Neither the carriage return nor a body has to follow.
        QTest::newRow("marker alone") << "***ENCRYPTED***" << true;
        QTest::newRow("two asterisks") << "**ENCRYPTED***\rAAAA" << false;
        QTest::newRow("plain") << "ENCRYPTED" << false;
        QTest::newRow("empty") << "" << false;
    }
    void theMarkerIsReadWithoutRegardToCase()
    {
        QFETCH(QString, text);
        QFETCH(bool, encrypted);
        QCOMPARE(mEncryptionINT::fIsEncrypted(text), encrypted);
    }

    void theCarriageReturnAfterTheMarkerIsKeptForStorage_data()
    {
        QTest::addColumn<QString>("editorText");
        QTest::addColumn<QString>("stored");
        QTest::newRow("line feed from the editor") << "***ENCRYPTED***\nQUJD"
                                                   << "***ENCRYPTED***\rQUJD";
        QTest::newRow("already a carriage return") << "***ENCRYPTED***\rQUJD"
                                                   << "***ENCRYPTED***\rQUJD";
        // Only a line feed right behind the marker is changed. Without the marker the text is
        // stored as it stands.
        QTest::newRow("plain text keeps its line feeds") << "one\ntwo"
                                                         << "one\ntwo";
        QTest::newRow("marker alone") << "***ENCRYPTED***"
                                      << "***ENCRYPTED***";
    }
    void theCarriageReturnAfterTheMarkerIsKeptForStorage()
    {
        QFETCH(QString, editorText);
        QFETCH(QString, stored);
        QCOMPARE(mEncryptionINT::fStoredForm(editorText), stored);
    }

    void theReaderSkipsSixteenCharactersUnread()
    {
        const auto encrypted = mEncryptionINT::fEncryptString(QStringLiteral("abcd"), "hello");
        // The marker is swapped for 16 other characters and the text still decrypts, so
        // fDecryptString does not check the head. Telling encrypted from plain text is the work of
        // fIsEncrypted.
        const QString otherHead = QStringLiteral("0123456789abcdef") + encrypted->mid(16);
        QCOMPARE(mEncryptionINT::fDecryptString(QStringLiteral("abcd"), otherHead),
                 QStringLiteral("hello"));
    }

    void aTextThatReadsFailIsOrdinaryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Fail") << "Fail";
        QTest::newRow("fail") << "fail";
        QTest::newRow("FAIL") << "FAIL";
    }
    void aTextThatReadsFailIsOrdinaryText()
    {
        QFETCH(QString, text);
        platform::ScriptedResponder responder;
        const auto encrypted = mEncryptionINT::fEncryptString(QStringLiteral("abcd"), text);
        // Failure is reported as an empty optional, not as a word, so a text that happens to read
        // "Fail" must come back like any other and raise no warning.
        QCOMPARE(mEncryptionINT::fDecryptString(QStringLiteral("abcd"), *encrypted), text);
        QVERIFY(responder.shown.isEmpty());
    }

    void unreadableTextFailsWithItsWarning_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("stored");
        // Random bytes are not UTF-8: the cipher text of such text tells a wrong secret.
        const QString longText = QStringLiteral("A private journal entry with some length to it, "
                                                "so that another keystream cannot pass as UTF-8.");
        const QString encrypted =
            *mEncryptionINT::fEncryptString(QStringLiteral("right one"), longText);
        QTest::newRow("wrong secret") << "wrong one" << encrypted;
        QTest::newRow("no secret") << "" << encrypted;
        // The "#" is outside the Base64 alphabet, so this row fails at decoding even though the
        // secret is the right one.
        QTest::newRow("not Base64") << "right one"
                                    << "***ENCRYPTED***\r#not base64#";
    }
    void unreadableTextFailsWithItsWarning()
    {
        QFETCH(QString, secret);
        QFETCH(QString, stored);
        platform::ScriptedResponder responder;
        QCOMPARE(mEncryptionINT::fDecryptString(secret, stored), std::nullopt);
        // A recorded message reads as its title, a bar and then its text.
        QCOMPARE(responder.texts(), QStringList{"WARNING:|Decryption Failed ..."});
    }

    void anEmptySecretCannotEncrypt()
    {
        platform::ScriptedResponder responder;
        // Without a key there is nothing to encrypt with: the caller gets no value, and the user
        // gets one warning.
        QCOMPARE(mEncryptionINT::fEncryptString(QString(), QStringLiteral("text")), std::nullopt);
        QCOMPARE(responder.texts(), QStringList{"WARNING:|String Encryption Failed ..."});
    }

    void fixStringLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("padded") << "abc" << 5 << "abc**";
        QTest::newRow("unchanged") << "abcde" << 5 << "abcde";
        QTest::newRow("cut") << "abcdefg" << 5 << "abcde";
        QTest::newRow("zero") << "abc" << 0 << "";
        // After "abcd" one place is left, but the emoji needs two UTF-16 units or four UTF-8
        // bytes. Cutting at 5 would split it, so it is dropped and a star fills the place.
        QTest::newRow("a character that does not fit is left out whole")
            << QStringLiteral("abcd\U0001F600") << 5 << "abcd*";
    }
    void fixStringLength()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, fixed);
        QCOMPARE(mEncryptedFile::fFixStringLength(text, length, QStringLiteral("*")), fixed);
    }
};

VOSKEL_TEST_MAIN(TestCipher)
#include "tst_cipher.moc"
