/*
 * Sets up the encrypt and decrypt sheets and makes their widgets with a common look.
 * sheetContent() prepares the dialog and returns the area on which the other functions can place
 * widgets by fixed rectangles. Each widget gets a Qt parent that deletes it, so the returned
 * pointers need no delete.
 */
#include "mSheetForm.h"

#include "core/mStd.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/TypingLimit.h"
#include "platform/WindowFrame.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace mSheetForm {

QWidget* sheetContent(QDialog* sheet, const QString& title, const QSize& size)
{
    // The sheet deletes itself on closing, so it must be created with new and not on the stack.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(title);
    platform::WindowFrame::set(sheet, platform::WindowFrame::Sheet,
                               platform::WindowFrame::NoButtons);
    sheet->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The sheet takes the size its layout asks for and cannot be resized: content of 400 by 200
    // under a menu bar 22 high gives 400 by 222.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(mStd::instance()->menuBarFor(sheet));
    auto* content = new QWidget(sheet);
    // Children placed by rectangle give the area no size hint, so without a fixed size the layout
    // would not know how much room they need.
    content->setFixedSize(size);
    layout->addWidget(content);
    return content;
}

QGroupBox* newGroup(QWidget* parent, const QString& name, const QString& caption, const QRect& rect)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    group->setGeometry(rect);
    group->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));
    return group;
}

platform::Label* newLabel(QWidget* parent, const QString& name, const QString& text,
                          const QRect& rect)
{
    auto* label = new platform::Label(text, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));
    label->setTextColour(Qt::black);
    return label;
}

QLineEdit* newSecretField(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(rect);
    field->setFont(platform::Fonts::font(QStringLiteral("System")));
    field->setEchoMode(QLineEdit::Password);
    // A secret of 56 ASCII letters is 56 bytes in UTF-8, just the longest key BlowfishOfb uses.
    platform::TypingLimit::set(field, 56);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return field;
}

QPushButton* newButton(QWidget* parent, const QString& name, const QString& caption,
                       const QRect& rect)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setToolTip(caption);
    button->setFont(platform::Fonts::font(QStringLiteral("System")));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a secret
    // field would then press one.
    button->setAutoDefault(false);
    return button;
}

void sForgetSecrets(QDialog* sheet)
{
    // The search is recursive, so it reaches fields inside group boxes; it empties every line edit
    // on the sheet, not only the masked ones.
    for (QLineEdit* field : sheet->findChildren<QLineEdit*>())
        field->clear();
}

} // namespace mSheetForm
