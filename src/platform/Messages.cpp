#include "Messages.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace platform {
namespace {

MessageResponder* g_responder = nullptr;

QMessageBox::Icon toBoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Caution:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Note:
        break;
    }
    return QMessageBox::Information;
}

// Longer lines of an explanation wrap.
constexpr int kWidestLine = 480;

int showDialog(const MessageRequest& request)
{
    QMessageBox box(request.parent);
    box.setIcon(toBoxIcon(request.icon));
    box.setTextFormat(Qt::RichText);
    box.setText(QStringLiteral("<b>%1</b>").arg(request.heading.toHtmlEscaped()));
    box.setInformativeText(Messages::withLineBreaks(request.text));
    // The explanation is the caller's text as it stands, never markup.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        // The box wraps even a short line; each line stays whole as far as a fair width allows.
        int widest = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        label->setMinimumWidth(std::min(widest, kWidestLine));
    }
    if (request.parent)
        box.setWindowModality(Qt::WindowModal);

    QList<QAbstractButton*> buttons;
    if (request.buttons.isEmpty()) {
        buttons << box.addButton(QMessageBox::Ok);
    } else {
        for (int i = 0; i < request.buttons.size(); ++i) {
            auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            buttons << box.addButton(request.buttons.at(i), role);
        }
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    const QPointer<QWidget> active = QApplication::activeWindow();
    box.exec();
    // With no window manager to do it, nothing else hands the focus back to where it was.
    if (active && active->isVisible())
        active->activateWindow();
    const int index = buttons.indexOf(box.clickedButton());
    return index < 0 ? int(buttons.size()) - 1 : index;
}

QString showFileDialog(const FileRequest& request)
{
    switch (request.kind) {
    case FileDialogKind::OpenFile:
        return QFileDialog::getOpenFileName(request.parent, request.title, request.startPath,
                                            request.filter);
    case FileDialogKind::SaveFile: {
        QString start = request.startPath;
        if (!request.suggestedName.isEmpty())
            start = start.isEmpty() ? request.suggestedName : start + '/' + request.suggestedName;
        return QFileDialog::getSaveFileName(request.parent, request.title, start, request.filter);
    }
    case FileDialogKind::ChooseFolder:
        return QFileDialog::getExistingDirectory(request.parent, request.title, request.startPath);
    }
    return {};
}

std::optional<QColor> showColourDialog(const ColourRequest& request)
{
    const QColor chosen = QColorDialog::getColor(request.initial, request.parent, request.prompt);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

// Modal for the whole program, never a sheet of the window.
bool showPrintDialog(const PrintRequest& request)
{
    QPrintDialog dialog(request.printer, request.parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

namespace Messages {

int show(const MessageRequest& request)
{
    return g_responder ? g_responder->message(request) : showDialog(request);
}

QString chooseFile(const FileRequest& request)
{
    return g_responder ? g_responder->fileName(request) : showFileDialog(request);
}

std::optional<QColor> chooseColour(const ColourRequest& request)
{
    return g_responder ? g_responder->colour(request) : showColourDialog(request);
}

bool choosePrinter(const PrintRequest& request)
{
    return g_responder ? g_responder->print(request) : showPrintDialog(request);
}

void setResponder(MessageResponder* responder)
{
    g_responder = responder;
}

QString withLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace Messages
} // namespace platform
