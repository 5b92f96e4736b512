#pragma once

#include "mSecurity.h"

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Label;
}

// The decrypt sheets of the three pages, the file decrypt window for a dropped file and the
// one for an encrypted attachment: the secret, masked, once. One instance of each at a
// time; closing one releases it with what was typed.
class wDecryptSheet : public QDialog
{
    Q_OBJECT

public:
    enum class Member
    {
        ToDo,
        Vault,
        My,
        File,
        Attachment
    };

    // The open sheet of an item page, or a new one working on that page's editor.
    static wDecryptSheet* forItem(Member member, const ItemPage& page, QWidget* parent);
    // The open file decrypt window (File or Attachment), or a new one for the file.
    static wDecryptSheet* forFile(Member member, const QString& file, QWidget* parent);

    QGroupBox* grpDec;
    platform::Label* sttSharedSecret;
    QLineEdit* edtSecret;
    QPushButton* pbDecrypt;
    QPushButton* pbCancel;

    // The file the window was opened for.
    QString file() const { return m_file; }

    void done(int result) override;

private:
    wDecryptSheet(Member member, QWidget* parent);
    static wDecryptSheet* instance(Member member, QWidget* parent);
    void Event_Open();
    void pbDecrypt_Action();

    Member m_member;
    ItemPage m_page;
    QString m_file;
    QString pWindowName;
};
