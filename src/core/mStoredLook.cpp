#include "mStoredLook.h"

#include "core/mCodebaseStd.h"
#include "platform/Fonts.h"

namespace mStoredLook {
namespace {

// The largest size the Mac's font panel offers; beyond it not one line fits an editor.
constexpr double kLargestSize = 288;

QColor colourOr(const QString& text, const QString& fallback)
{
    const QColor colour = mCodebaseStd::fStringToColor(text);
    return colour.isValid() ? colour : mCodebaseStd::fStringToColor(fallback);
}

} // namespace

QFont fFont(const QString& fontName, const QString& size)
{
    bool number = false;
    double points = size.toDouble(&number);
    // Asked this way round, "nan" is no size either.
    if (!number || !(points >= 1 && points <= kLargestSize))
        points = kFontSize.toDouble();
    return platform::Fonts::font(fontName.trimmed().isEmpty() ? kFontName : fontName,
                                 qRound(points));
}

QColor fTextColour(const QString& text)
{
    return colourOr(text, kTextColour);
}

QColor fBackColour(const QString& text)
{
    return colourOr(text, kBackColour);
}

} // namespace mStoredLook
