#pragma once

#include <QString>

#include <initializer_list>

class QPushButton;
class QTextEdit;
class QWidget;

namespace platform {
class Form;
}

// What the Preferences window and the database sheet build alike.
namespace mSettingsForm {

// True on the Mac platform letter, where the sheets keep their designed geometry.
bool fIsMac();

// A read-only text area for a stored location: plain text, a vertical scroll bar and no
// horizontal one, in the small system font.
QTextEdit* newLocationArea(QWidget* parent);

// A push button in the system font that never acts as the window's default button.
QPushButton* newButton(const QString& caption, QWidget* parent);

// Off the Mac push buttons are 10 pixels taller than designed, to fit the platform's style.
void sRaiseButtons(platform::Form* form, std::initializer_list<QPushButton*> buttons);

// Shows the folder dialog; the chosen folder's URL path (ending in "/"), or empty when
// the user cancelled.
QString fChooseFolder(QWidget* parent, const QString& chooser);

} // namespace mSettingsForm
