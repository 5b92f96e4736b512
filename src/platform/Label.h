#pragma once

#include <QLabel>

namespace platform {

// The framework's static text: one line, not selectable, in a colour of its own.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(const QString& text = QString(), QWidget* parent = nullptr);

    void setTextColour(const QColor& colour);
};

} // namespace platform
