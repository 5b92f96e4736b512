#pragma once

#include <QRect>
#include <QString>

class QDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class Label;
}

// The parts the encrypt and decrypt sheets share: a fixed-size sheet under the small menu
// bar, the group box, labels, masked secret fields and the two buttons.
namespace mSheetForm {

// Makes the dialog a sheet without a close box, with the menu bar over a content area of
// the designed size, and returns that area.
QWidget* sheetContent(QDialog* sheet, const QString& title, const QSize& size);
QGroupBox* newGroup(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& rect);
platform::Label* newLabel(QWidget* parent, const QString& name, const QString& text,
                          const QRect& rect);
// Masked, at most 56 characters, no spell checking.
QLineEdit* newSecretField(QWidget* parent, const QString& name, const QRect& rect);
QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& rect);

// Empties the secret fields, so nothing typed outlives the sheet.
void sForgetSecrets(QDialog* sheet);

} // namespace mSheetForm
