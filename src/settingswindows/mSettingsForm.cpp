/*
 * Makes the widgets that the settings windows have in common and turns a folder picked in a dialog
 * into a URL path. New widgets belong to the parent passed in, and get their place later from the
 * form they are added to.
 */
#include "mSettingsForm.h"

#include "core/mCodeBaseGlv.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/Messages.h"
#include "platform/UrlPath.h"

#include <QPushButton>
#include <QTextEdit>

namespace mSettingsForm {

bool fIsMac()
{
    return mCodeBaseGlv::GETpPlatform().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
}

QTextEdit* newLocationArea(QWidget* parent)
{
    auto* area = new QTextEdit(parent);
    area->setReadOnly(true);
    area->setAcceptRichText(false);
    area->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

QPushButton* newButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setFont(platform::Fonts::font(QStringLiteral("System")));
    // Push buttons in a QDialog start as auto-default, so Enter could otherwise press one that was
    // never made the default.
    button->setAutoDefault(false);
    return button;
}

void sRaiseButtons(platform::Form* form, std::initializer_list<QPushButton*> buttons)
{
    if (fIsMac())
        return;
    // Only the bottom edge moves: a height of 20 becomes 30. A second call would add another 10.
    for (QPushButton* button : buttons)
        form->setBounds(button, form->bounds(button).adjusted(0, 0, 0, 10));
}

QString fChooseFolder(QWidget* parent, const QString& chooser)
{
    platform::FileRequest request;
    request.kind = platform::FileDialogKind::ChooseFolder;
    request.parent = parent;
    request.chooser = chooser;
    const QString folder = platform::Messages::chooseFile(request);
    // A cancelled dialog stays an empty string, which callers test before they use the path.
    return folder.isEmpty() ? QString() : platform::UrlPath::fromLocalFolder(folder);
}

} // namespace mSettingsForm
