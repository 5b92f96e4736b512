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

// The encrypt sheets of the three pages and the file encrypt window: the secret typed
// twice, masked, with a strength meter. One instance of each at a time; closing one
// releases it with what was typed.
class wEncryptSheet : public QDialog
{
    Q_OBJECT

public:
    enum class Member
    {
        ToDo,
        Vault,
        My,
        File
    };

    // The open sheet of an item page, or a new one working on that page's editor.
    static wEncryptSheet* forItem(Member member, const ItemPage& page, QWidget* parent);
    // The open file encrypt window, or a new one for the file.
    static wEncryptSheet* forFile(const QString& file, QWidget* parent);

    // The meter's text for a secret: its length in characters and its band.
    static QString fStrengthText(const QString& secret);

    QGroupBox* grpEnc;
    platform::Label* sttSharedSecret;
    QLineEdit* edtSecret;
    platform::Label* sttConfirm;
    QLineEdit* edtSecretConfirm;
    platform::Label* sttInfo;
    QPushButton* pbEncrypt;
    QPushButton* pbCancel;

    // The file the window was opened for.
    QString file() const { return m_file; }

    void done(int result) override;

private:
    wEncryptSheet(Member member, QWidget* parent);
    static wEncryptSheet* instance(Member member, QWidget* parent);
    void Event_Open();
    void edtSecret_TextChange();
    void edtSecretConfirm_TextChange();
    void pbEncrypt_Action();
    bool fConfirmKeysMatch();

    Member m_member;
    ItemPage m_page;
    QString m_file;
    QString pWindowName;
    bool pKeysMatch = false;
};
