/*
 * Prints an item on one page or packs it into a mailto link, with both paths reading CR LF, CR and
 * LF as line ends through one shared pattern.
 */
#include "mItemOutput.h"

#include "platform/Fonts.h"
#include "platform/Messages.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QUrl>

namespace mItemOutput {
namespace {

// The pair is tried first: with a lone CR ahead of it, one CR LF would match twice and add an
// empty line.
const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));

} // namespace

bool fPrintItem(const QString& title, const QString& text, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!platform::Messages::choosePrinter({&printer, parent}))
        return false;
    QPainter page(&printer);
    if (!page.isActive())
        return false;
    // One unit is one point, as the page is laid out in points; a font's pixel size is then
    // its size in points.
    const double perPoint = printer.resolution() / 72.0;
    // At 1200 dots per inch the factor is 1200 / 72 = 16.67, so 36 units come to 600 dots.
    page.scale(perPoint, perPoint);
    page.setPen(Qt::black);

    page.setFont(platform::Fonts::font(QStringLiteral("Verdana"), 18));
    page.drawText(QPointF(36, 36), title);

    const QFont textFont = platform::Fonts::font(QStringLiteral("Monaco"), 8);
    page.setFont(textFont);
    const double lineSpacing = QFontMetricsF(textFont).lineSpacing();
    double baseline = 76;
    // The split keeps empty parts, so a blank line still moves the baseline down.
    for (const QString& line : text.split(kLineEnd)) {
        page.drawText(QPointF(36, baseline), line);
        baseline += lineSpacing;
    }
    return page.end();
}

QString fMailtoLink(const QString& address, const QString& title, const QString& text)
{
    QString body = text;
    body.replace(kLineEnd, QStringLiteral("\r\n"));
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(title)) + QStringLiteral("&body=") +
           QString::fromLatin1(QUrl::toPercentEncoding(body));
}

} // namespace mItemOutput
