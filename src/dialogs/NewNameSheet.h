#pragma once

#include "data/Rows.h"

#include <QDialog>
#include <QString>

#include <optional>

class PillButton;
class QLineEdit;

namespace platform {
class Label;
class Timer;
} // namespace platform

// The sheet that names a new heading or category: one text field, saved with two clicks on
// Save within 5000 ms. The name is stored as typed, in the stored-text encoding, and a name
// that exists already in any letter case is refused.
class NewNameSheet : public QDialog
{
    Q_OBJECT

public:
    // What the heading and the category sheet differ in.
    struct Member
    {
        QString title;
        QString windowName;
        QString labelName;
        QString fieldName;
        int maxLength;
        QString initialStatus;
        QString nameColumn; // of the existing names
    };

    // The stored form of a typed name, its letter case kept. A name the field has encoded
    // already is read back first, so both give the same form.
    static QString fStoredName(const QString& typed);

    platform::Label* sttHeading;
    QLineEdit* edtHeading;
    PillButton* pilWrite;
    platform::Timer* timWrite;
    platform::Label* sttInfo;
    PillButton* pilCancel;

protected:
    explicit NewNameSheet(const Member& member);

    // The names stored now, or nothing when they cannot be read.
    virtual Rows fExistingNames() const = 0;
    // The new row's key, -1 on a database failure, 0 with no database set.
    virtual qint32 fInsert(const QString& name) const = 0;
    virtual void sSetDirty() const = 0;
    // Runs after the confirming click, whatever it stored.
    virtual void sAfterInsert(qint32 result) const = 0;

    void closeEvent(QCloseEvent* event) override;
    // Neither Return nor Escape does anything here: only the pills save or cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Event_Open();
    void Event_Close();
    void sGetWindowPosition();
    void sSetWindowPosition();
    void sWrite();
    // Whether a row has the name; nothing when the names could not be read (told).
    std::optional<bool> fNameExists(const QString& storedName) const;
    void edtHeading_LostFocus();
    void edtHeading_TextChange();
    void pilWrite_ButtonAction();
    void timWrite_Action();
    void pilCancel_ButtonAction();

    const QString pWindowName;
    const QString m_nameColumn;
};
