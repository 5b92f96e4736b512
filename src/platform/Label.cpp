/*
 * A QLabel held to plain text, so markup in a string shows as typed; its colour lives in the
 * palette.
 */
#include "Label.h"

namespace platform {

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void Label::setTextColour(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

} // namespace platform
