#pragma once

#include <QString>

class PillButton;
class QAction;
class QColor;
class QFont;
class QMenuBar;
class QPainter;
class QPoint;
class QWidget;

namespace platform {
class Label;
class ListBox;
} // namespace platform

// Building blocks the item dialogs' forms share.
namespace DialogForm {

PillButton* newPill(QWidget* parent, const QString& caption, const QString& help);
platform::Label* newLabel(QWidget* parent, const QString& text, const QFont& font);
// A list with a heading row, the small system font, 24-pixel rows and a vertical scroll bar
// only when needed.
platform::ListBox* newList(QWidget* parent, int columns, const QString& widths = QString());

// Puts a content area of the designed size below the menu bar into the window and returns it.
QWidget* newContent(QWidget* window, QMenuBar* menuBar, int width, int height);

// The two-colour grid: even rows in the given colour, odd rows white, while the setting is on.
// Reports the background as not drawn, so the list still draws selection and text.
bool paintStripes(QPainter& g, int row, const QColor& evenRows);

// Pops up the Edit menu with that Name at a point of the control (a text area's viewport).
void popUpEditMenu(QAction* editMenu, QWidget* control, const QPoint& position);

} // namespace DialogForm
