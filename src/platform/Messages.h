#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace platform {

enum class MessageIcon { Note, Caution, Stop };

// One modal message: the bold heading, the explanation under it and the buttons
// (none given: the platform's single confirming button). Return presses the default button;
// Escape presses the last one.
struct MessageRequest
{
    MessageIcon icon = MessageIcon::Note;
    QString heading;
    QString text;
    QStringList buttons;
    QWidget* parent = nullptr;
    // Indexes into buttons: the one Return presses, and the one Escape or closing the box
    // presses (-1: the last one).
    int defaultButton = 0;
    int escapeButton = -1;

    // The buttons Return and Escape press, as indexes into buttons.
    int returnIndex() const;
    int escapeIndex() const;
};

enum class FileDialogKind { OpenFile, SaveFile, ChooseFolder };

// A dialog given no folder to start in opens in the folder last chosen in that chooser during
// this run, else in the user's home folder: never in the folder the program was started from,
// where one careless click would move a file the program needs.
struct FileRequest
{
    FileDialogKind kind = FileDialogKind::OpenFile;
    QString title;
    QString startPath;
    QString suggestedName;
    QWidget* parent = nullptr;
    QString filter;  // Qt's name filter, "Name (*.a *.b)"; empty for every file
    QString chooser; // the chooser's own name, under which its last folder is kept
};

// The platform's colour picker, opened on a colour with a prompt.
struct ColourRequest
{
    QColor initial;
    QString prompt;
    QWidget* parent = nullptr;
};

// The platform's print dialog, set up on the printer that the page will go to.
struct PrintRequest
{
    QPrinter* printer = nullptr;
    QWidget* parent = nullptr;
};

// Answers what the real dialogs would ask the user; tests install a scripted one.
class MessageResponder
{
public:
    virtual ~MessageResponder() = default;
    // Index of the button pressed (0 for the confirming button).
    virtual int message(const MessageRequest& request) = 0;
    // Chosen local path, or empty when the user cancelled. The request names the folder the
    // dialog opens in.
    virtual QString fileName(const FileRequest& request) = 0;
    // Chosen colour, or none when the user cancelled.
    virtual std::optional<QColor> colour(const ColourRequest& request) = 0;
    // True when the user confirmed the print dialog; the printer then holds the choices.
    virtual bool print(const PrintRequest& request) = 0;
};

namespace Messages {

int show(const MessageRequest& request);
QString chooseFile(const FileRequest& request);
std::optional<QColor> chooseColour(const ColourRequest& request);
bool choosePrinter(const PrintRequest& request);

// Replaces the real dialogs; nullptr brings them back. The responder is not owned. The folders
// the choosers keep start afresh, as at the start of a run.
void setResponder(MessageResponder* responder);
// The one set, or nullptr for the real dialogs.
MessageResponder* responder();

// A carriage return, a line feed or both end a line of a message.
QString withLineBreaks(const QString& text);

} // namespace Messages
} // namespace platform
