#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace platform {

// The framework's rounded box: a filled rectangle with rounded corners and a border, which
// can hold other controls.
class RoundedBox : public QWidget
{
    Q_OBJECT

public:
    explicit RoundedBox(QWidget* parent = nullptr);

    void setCornerSize(int width, int height);
    void setBorder(const QColor& colour, int width);
    void setFillColour(const QColor& colour);

    // True consumes the key; otherwise it goes on to the window.
    std::function<bool(const QString& key)> onKeyDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize m_corner{16, 16};
    QColor m_borderColour{0xCC, 0xCC, 0xCC};
    int m_borderWidth = 1;
    QColor m_fill{0xFF, 0xFF, 0xFF};
};

} // namespace platform
