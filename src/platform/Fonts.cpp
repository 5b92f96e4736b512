/*
 * Turns a form's font name into a QFont: the name picks the family and a fallback size, then the
 * pixel size and styles are set on the result.
 */
#include "Fonts.h"

namespace platform::Fonts {
namespace {

constexpr int systemSize = 13;
constexpr int smallSystemSize = 11;
constexpr int standardSize = 12;

} // namespace

QFont font(const QString& macName, int points, bool bold, bool italic, bool underline)
{
    QString family = macName;
    int standard = standardSize;
    if (macName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
        family = QStringLiteral("DejaVu Sans");
        standard = systemSize;
    } else if (macName.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0) {
        family = QStringLiteral("DejaVu Sans");
        standard = smallSystemSize;
    } else if (macName.compare(QLatin1String("Verdana"), Qt::CaseInsensitive) == 0) {
        family = QStringLiteral("DejaVu Sans");
    } else if (macName.compare(QLatin1String("Monaco"), Qt::CaseInsensitive) == 0) {
        family = QStringLiteral("DejaVu Sans Mono");
    }

    QFont result(family);
    // A negative size takes the standard one too, since setPixelSize needs a value above zero;
    // "Verdana" with 0 points gives DejaVu Sans at 12 pixels.
    result.setPixelSize(points > 0 ? points : standard);
    result.setBold(bold);
    result.setItalic(italic);
    result.setUnderline(underline);
    return result;
}

} // namespace platform::Fonts
