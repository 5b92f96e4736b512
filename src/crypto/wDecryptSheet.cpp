/*
 * Asks for a shared secret and decrypts an item page or a file with it. forItem() and forFile()
 * get their window from instance(), which reuses the open one for that member or builds one and
 * restores its geometry, and then hand it the page or file. Clicking Decrypt picks the decrypt
 * routine by member and ends in accept(). That and Cancel both pass through done(), which forgets
 * the secret and stores the geometry.
 */
#include "wDecryptSheet.h"

#include "mEncryptionINT.h"
#include "mEncryptionSTD.h"
#include "mSheetForm.h"

#include "core/mCodebaseStd.h"
#include "core/mWindowGeometry.h"
#include "platform/Label.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <array>

namespace {

// Rows of kMembers are picked by the numeric value of Member, so they must stay in the enum's
// order: File is 3 and gets the title "Decrypt", Attachment is 4 and gets "Decrypt File".
struct MemberValues
{
    const char* title;
    const char* windowName;
    const char* secretHelp;
};

// The vault sheet keeps its geometry under the To-Do sheet's key.
constexpr std::array<MemberValues, 5> kMembers = {{
    {"Decrypt Todo Item", "Decrypt Todo", ""},
    {"Decrypt Vault Item", "Decrypt Todo", ""},
    {"Decrypt My", "Decrypt My", ""},
    {"Decrypt", "Decrypt", "Shared Secret"},
    {"Decrypt File", "Decrypt File", ""},
}};

// One slot for each Member value. QPointer turns null when its window is destroyed, so instance()
// then builds a new one instead of returning a dangling pointer.
std::array<QPointer<wDecryptSheet>, 5> s_instances;

} // namespace

wDecryptSheet* wDecryptSheet::instance(Member member, QWidget* parent)
{
    QPointer<wDecryptSheet>& slot = s_instances[size_t(member)];
    if (!slot) {
        slot = new wDecryptSheet(member, parent);
        slot->Event_Open();
    }
    return slot;
}

wDecryptSheet* wDecryptSheet::forItem(Member member, const ItemPage& page, QWidget* parent)
{
    wDecryptSheet* sheet = instance(member, parent);
    // Replaced on every call, unlike the file in forFile(): a sheet already open works on the page
    // passed last.
    sheet->m_page = page;
    return sheet;
}

wDecryptSheet* wDecryptSheet::forFile(Member member, const QString& file, QWidget* parent)
{
    wDecryptSheet* sheet = instance(member, parent);
    // An open window keeps the file it was opened for.
    if (sheet->m_file.isEmpty())
        sheet->m_file = file;
    return sheet;
}

wDecryptSheet::wDecryptSheet(Member member, QWidget* parent) : QDialog(parent), m_member(member)
{
    const MemberValues& values = kMembers[size_t(member)];
    pWindowName = QString::fromLatin1(values.windowName);
    setObjectName(QStringLiteral("wDecrypt"));
    QWidget* content =
        mSheetForm::sheetContent(this, QString::fromLatin1(values.title), QSize(539, 125));

    grpDec = mSheetForm::newGroup(content, QStringLiteral("grpDec"), QStringLiteral("Decrypt"),
                                  QRect(20, 14, 499, 59));
    sttSharedSecret = mSheetForm::newLabel(content, QStringLiteral("sttSharedSecret"),
                                           QStringLiteral("Shared Secret"), QRect(30, 40, 80, 20));
    edtSecret =
        mSheetForm::newSecretField(content, QStringLiteral("edtSecret"), QRect(122, 40, 382, 21));
    edtSecret->setToolTip(QString::fromLatin1(values.secretHelp));
    pbDecrypt = mSheetForm::newButton(content, QStringLiteral("pbDecrypt"),
                                      QStringLiteral("Decrypt"), QRect(424, 85, 80, 20));
    pbCancel = mSheetForm::newButton(content, QStringLiteral("pbCancel"), QStringLiteral("Cancel"),
                                     QRect(332, 85, 80, 20));
    pbDecrypt->setDefault(true);
    setTabOrder(edtSecret, pbDecrypt);
    setTabOrder(pbDecrypt, pbCancel);

    connect(pbDecrypt, &QPushButton::clicked, this, &wDecryptSheet::pbDecrypt_Action);
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtSecret->setFocus();
}

void wDecryptSheet::Event_Open()
{
    mWindowGeometry::sRestoreSheet(this, pWindowName);
}

void wDecryptSheet::done(int result)
{
    // The secrets and the geometry are dealt with first, while the window is still up;
    // QDialog::done() hides it.
    mSheetForm::sForgetSecrets(this);
    mWindowGeometry::sStore(this, pWindowName);
    QDialog::done(result);
}

void wDecryptSheet::pbDecrypt_Action()
{
    switch (m_member) {
    case Member::File:
        mEncryptionSTD::sDecrypt(m_file, edtSecret->text());
        break;
    case Member::Attachment:
        mEncryptionINT::sDecrypt(m_file, edtSecret->text());
        break;
    default:
        // An empty editor gives a message and returns before accept(), so the sheet stays open
        // with the secret still typed in.
        if (m_page.editor->toPlainText().isEmpty()) {
            mCodebaseStd::sDisplayInformationMessage(
                QStringLiteral("There is Nothing to Decrypt ..."), this);
            return;
        }
        mSecurity::sDecryptItem(m_page, edtSecret->text());
        break;
    }
    accept();
}
