#include "Messages.h"

#include "KeyboardReturn.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace platform {
namespace {

MessageResponder* g_responder = nullptr;
QHash<QString, QString> g_lastFolders; // by chooser

FileRequest withStartFolder(FileRequest request)
{
    if (request.startPath.isEmpty()) {
        const QString last =
            request.chooser.isEmpty() ? QString() : g_lastFolders.value(request.chooser);
        // A folder removed since is no place to start.
        request.startPath = !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
    }
    return request;
}

void rememberFolder(const FileRequest& request, const QString& chosen)
{
    if (request.chooser.isEmpty() || chosen.isEmpty())
        return;
    g_lastFolders.insert(request.chooser, request.kind == FileDialogKind::ChooseFolder
                                              ? chosen
                                              : QFileInfo(chosen).absolutePath());
}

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

// A line that must wrap breaks before its last word only together with the word before it,
// so no line holds a lone word.
QString keepLastWordsTogether(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype i = line.size();
        while (i > 0 && line.at(i - 1) == QLatin1Char(' '))
            --i;
        while (i > 0 && line.at(i - 1) != QLatin1Char(' '))
            --i;
        while (i > 0 && line.at(i - 1) == QLatin1Char(' '))
            line[--i] = QChar::Nbsp;
    }
    return lines.join(QLatin1Char('\n'));
}

// Each line of the heading and the explanation stays whole up to about two thirds of the
// screen; only a longer one wraps. The box itself grows no wider than the screen, less 480
// pixels and at most 1000 on a screen wider than 1024; past that it would wrap anywhere.
void keepLinesWhole(QMessageBox& box, const QList<QLabel*>& labels)
{
    const int screen = box.screen()->availableGeometry().width();
    const int boxLimit = screen <= 1024 ? screen : std::min(screen - 480, 1000);
    const int boxWidth = std::min(screen * 2 / 3, boxLimit);
    for (QLabel* label : labels)
        label->setMinimumWidth(boxWidth);
    // The labels are not shown yet, so their new sizes reach the layout only through this.
    box.layout()->invalidate();
    // Less what the box puts beside the text: the icon, the spacing and the margins.
    const int textWidth = 2 * boxWidth - box.layout()->totalMinimumSize().width();
    for (QLabel* label : labels) {
        // A label's own sizes are never less than its minimum.
        label->setMinimumWidth(0);
        label->setWordWrap(false);
        const int wholeLines = label->sizeHint().width();
        label->setWordWrap(true);
        // A single word wider than that still shows whole, as the box does on its own.
        label->setMinimumWidth(
            std::max(std::min(wholeLines, textWidth), label->minimumSizeHint().width()));
    }
    box.layout()->invalidate();
}

int showDialog(const MessageRequest& request)
{
    QMessageBox box(request.parent);
    box.setIcon(toBoxIcon(request.icon));
    // Heading and explanation are the caller's text as it stands, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(keepLastWordsTogether(Messages::withLineBreaks(request.heading)));
    box.setInformativeText(keepLastWordsTogether(Messages::withLineBreaks(request.text)));
    QList<QLabel*> labels;
    if (auto* heading = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        labels << heading;
    }
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        labels << label;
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
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.at(request.returnIndex())));
    box.setEscapeButton(buttons.at(request.escapeIndex()));
    keepLinesWhole(box, labels);
    KeyboardReturn::watch(&box, QApplication::activeWindow());
    box.exec();
    const int index = buttons.indexOf(box.clickedButton());
    return index < 0 ? request.escapeIndex() : index;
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

// A box without buttons of its own has one: OK.
int MessageRequest::returnIndex() const
{
    return std::clamp(defaultButton, 0, std::max(int(buttons.size()) - 1, 0));
}

int MessageRequest::escapeIndex() const
{
    const int last = std::max(int(buttons.size()) - 1, 0);
    return escapeButton < 0 ? last : std::min(escapeButton, last);
}

namespace Messages {

int show(const MessageRequest& request)
{
    return g_responder ? g_responder->message(request) : showDialog(request);
}

QString chooseFile(const FileRequest& request)
{
    const FileRequest started = withStartFolder(request);
    const QString chosen = g_responder ? g_responder->fileName(started) : showFileDialog(started);
    rememberFolder(request, chosen);
    return chosen;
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
    g_lastFolders.clear();
}

MessageResponder* responder()
{
    return g_responder;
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
