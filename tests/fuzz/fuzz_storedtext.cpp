// Text is stored with its quotes and semicolons spelled out. Whatever the user types, the
// stored form holds none of those characters and reads back as typed, unless the text
// already holds one of the spelled-out forms (which then reads back as its character).
#include "FuzzCheck.h"
#include "core/mCodebaseStd.h"

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString typed =
        QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString stored = QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(typed));
    FUZZ_CHECK(!stored.contains(QLatin1Char('\'')));
    FUZZ_CHECK(!stored.contains(QLatin1Char('"')));
    FUZZ_CHECK(!stored.contains(QLatin1Char(';')));
    if (!typed.contains(QLatin1String("hex"), Qt::CaseInsensitive))
        FUZZ_CHECK(mCodebaseStd::fSQLFriendlyDecode(stored) == typed);
    // Decoding what is already plain text never grows it.
    FUZZ_CHECK(mCodebaseStd::fSQLFriendlyDecode(typed).size() <= typed.size());
    return 0;
}
