// The settings file is read line by line, each value taken from between its tags. Whatever
// the file holds, reading it must not crash, and a value never carries a line break.
#include "FuzzCheck.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"

#include <QByteArray>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = mGeneralSettings::splitLines(contents);
    const QStringList keys = mGeneralSettings::keys();
    for (int i = 0; i < keys.size(); ++i) {
        const QString line = lines.value(i);
        const QString value = mCodebaseStd::fParseXMLTypeFile(line, keys.at(i));
        FUZZ_CHECK(value.size() <= line.size());
        FUZZ_CHECK(!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')));
    }
    return 0;
}
