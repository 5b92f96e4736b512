// The update page comes from the network: any text at all must parse without a crash, and a
// version is only ever taken as newer when it reads as numbers.
#include "FuzzCheck.h"
#include "core/cAutoUpdate.h"

#include <QByteArray>
#include <QString>

namespace {

class PageReader : public cAutoUpdate
{
public:
    using cAutoUpdate::fParseKey;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page =
        QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const PageReader reader;
    for (const char* key : {"version", "url", "name", "description", "Voskelpro"}) {
        const QString value = reader.fParseKey(QString::fromLatin1(key), page);
        FUZZ_CHECK(value.size() <= page.size());
    }
    const QString version = reader.fParseKey(QStringLiteral("version"), page);
    if (cAutoUpdate::fIsNewerVersion(version, QStringLiteral("1.0.0"))) {
        for (const QChar c : version.trimmed())
            FUZZ_CHECK(c.isDigit() || c == QLatin1Char('.'));
    }
    FUZZ_CHECK(!cAutoUpdate::fIsNewerVersion(version, version));
    return 0;
}
