// The update page comes from the network: any text at all must parse without a crash, and the
// versions read from it must compare consistently.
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
    // Versions compare as numbers: never newer than itself, never both newer than the other.
    const QString version = reader.fParseKey(QStringLiteral("version"), page);
    const QString other = reader.fParseKey(QStringLiteral("name"), page);
    FUZZ_CHECK(!cAutoUpdate::fIsNewerVersion(version, version));
    FUZZ_CHECK(!(cAutoUpdate::fIsNewerVersion(version, other) &&
                 cAutoUpdate::fIsNewerVersion(other, version)));
    return 0;
}
