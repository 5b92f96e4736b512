/*
 * Asks for a shared secret twice and encrypts an item page or a file with it. While the user
 * types, the text slots refresh the strength line and pKeysMatch, the flag that
 * fConfirmKeysMatch() reads when Encrypt is clicked. Encryption starts once the secret has at
 * least four characters and both fields agree. instance() keeps one window for each member, and
 * done() forgets the secrets and stores the geometry when the dialog is accepted or cancelled.
 */
#include "wEncryptSheet.h"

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

// Rows of kMembers are picked by the numeric value of Member, so a new member needs its row at the
// same position and a larger array: Vault is 1 and gets "Encrypt Vault Item".
struct MemberValues
{
    const char* title;
    const char* windowName;
    bool encryptFirst; // the Encrypt button is made, and tabbed to, before Cancel
};

// The vault sheet keeps its geometry under the To-Do sheet's key.
constexpr std::array<MemberValues, 4> kMembers = {{
    {"Encrypt Todo Item", "Encrypt Todo", true},
    {"Encrypt Vault Item", "Encrypt Todo", false},
    {"Encrypt My", "Encrypt My", false},
    {"Encrypt", "Encrypt", true},
}};

// A slot goes null by itself when its window is destroyed, which is what makes instance() build
// the next one.
std::array<QPointer<wEncryptSheet>, 4> s_instances;

// Characters as the user counts them, whatever their UTF-8 or UTF-16 length.
qsizetype characters(const QString& text)
{
    // Counts code points: an emoji stored as a surrogate pair has a QString size of 2 but counts
    // as 1, while a letter followed by a separate combining accent counts as 2.
    return text.toUcs4().size();
}

} // namespace

// The parent matters just when a window is built; one that is already open keeps the parent it was
// made with.
wEncryptSheet* wEncryptSheet::instance(Member member, QWidget* parent)
{
    QPointer<wEncryptSheet>& slot = s_instances[size_t(member)];
    if (!slot) {
        slot = new wEncryptSheet(member, parent);
        slot->Event_Open();
    }
    return slot;
}

wEncryptSheet* wEncryptSheet::forItem(Member member, const ItemPage& page, QWidget* parent)
{
    wEncryptSheet* sheet = instance(member, parent);
    // Set on each call, so an open sheet moves to the page passed last, whereas forFile() keeps
    // the first file.
    sheet->m_page = page;
    return sheet;
}

wEncryptSheet* wEncryptSheet::forFile(const QString& file, QWidget* parent)
{
    wEncryptSheet* sheet = instance(Member::File, parent);
    // An open window keeps the file it was opened for.
    if (sheet->m_file.isEmpty())
        sheet->m_file = file;
    return sheet;
}

wEncryptSheet::wEncryptSheet(Member member, QWidget* parent) : QDialog(parent), m_member(member)
{
    const MemberValues& values = kMembers[size_t(member)];
    // Must be set before Event_Open() and done() run, since both use it as the key for the
    // window's geometry.
    pWindowName = QString::fromLatin1(values.windowName);
    setObjectName(QStringLiteral("wEncrypt"));
    QWidget* content =
        mSheetForm::sheetContent(this, QString::fromLatin1(values.title), QSize(539, 192));

    grpEnc = mSheetForm::newGroup(content, QStringLiteral("grpEnc"), QStringLiteral("Encrypt"),
                                  QRect(20, 14, 499, 126));
    sttSharedSecret = mSheetForm::newLabel(content, QStringLiteral("sttSharedSecret"),
                                           QStringLiteral("Shared Secret"), QRect(30, 40, 80, 20));
    edtSecret =
        mSheetForm::newSecretField(content, QStringLiteral("edtSecret"), QRect(122, 40, 382, 21));
    sttConfirm = mSheetForm::newLabel(content, QStringLiteral("sttConfirm"),
                                      QStringLiteral("Confirm"), QRect(30, 73, 80, 20));
    edtSecretConfirm = mSheetForm::newSecretField(content, QStringLiteral("edtSecretConfirm"),
                                                  QRect(122, 71, 382, 21));
    // Reaches to the group's inner edge: the longest band in the small system font is a few
    // pixels wider than the fields above it.
    sttInfo = mSheetForm::newLabel(content, QStringLiteral("sttInfo"), QString(),
                                   QRect(122, 104, 392, 20));
    sttInfo->setTextColour(QColor(0, 0, 128));

    // Both creation orders below use these same places, so the buttons look alike in every sheet
    // and differ just in tab order.
    const QRect encryptRect(424, 152, 80, 20);
    const QRect cancelRect(332, 152, 80, 20);
    if (values.encryptFirst) {
        pbEncrypt = mSheetForm::newButton(content, QStringLiteral("pbEncrypt"),
                                          QStringLiteral("Encrypt"), encryptRect);
        pbCancel = mSheetForm::newButton(content, QStringLiteral("pbCancel"),
                                         QStringLiteral("Cancel"), cancelRect);
    } else {
        pbCancel = mSheetForm::newButton(content, QStringLiteral("pbCancel"),
                                         QStringLiteral("Cancel"), cancelRect);
        pbEncrypt = mSheetForm::newButton(content, QStringLiteral("pbEncrypt"),
                                          QStringLiteral("Encrypt"), encryptRect);
    }
    pbEncrypt->setDefault(true);
    setTabOrder(edtSecret, edtSecretConfirm);
    // Follows the creation order above. For the To-Do sheet the chain is secret, confirmation,
    // Encrypt, Cancel; for the vault sheet it is secret, confirmation, Cancel, Encrypt.
    setTabOrder(edtSecretConfirm, values.encryptFirst ? pbEncrypt : pbCancel);
    setTabOrder(values.encryptFirst ? pbEncrypt : pbCancel,
                values.encryptFirst ? pbCancel : pbEncrypt);

    connect(edtSecret, &QLineEdit::textChanged, this, &wEncryptSheet::edtSecret_TextChange);
    connect(edtSecretConfirm, &QLineEdit::textChanged, this,
            &wEncryptSheet::edtSecretConfirm_TextChange);
    connect(pbEncrypt, &QPushButton::clicked, this, &wEncryptSheet::pbEncrypt_Action);
    connect(pbCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtSecret->setFocus();
}

void wEncryptSheet::Event_Open()
{
    mWindowGeometry::sRestoreSheet(this, pWindowName);
}

void wEncryptSheet::done(int result)
{
    // Runs before QDialog::done() hides the window; accept() and reject() both arrive here, so a
    // cancelled sheet drops its secrets too.
    mSheetForm::sForgetSecrets(this);
    mWindowGeometry::sStore(this, pWindowName);
    QDialog::done(result);
}

// Tests the bands from the longest down, so the first one reached wins: 20 characters fail 48, 32
// and 24, pass 16 and read "Strong" with 128 Bit. Below 4 characters no band is added and the text
// ends after the number. Reordering the tests would let a low band catch long secrets.
QString wEncryptSheet::fStrengthText(const QString& secret)
{
    const qsizetype n = characters(secret);
    QString band;
    if (n >= 48)
        band = QStringLiteral("     Security Rating:  Excellent     Encryption:  384 Bit");
    else if (n >= 32)
        band = QStringLiteral("     Security Rating:  Excellent     Encryption:  256 Bit");
    else if (n >= 24)
        band = QStringLiteral("     Security Rating:  Very Strong     Encryption:  192 Bit");
    else if (n >= 16)
        band = QStringLiteral("     Security Rating:  Strong     Encryption:  128 Bit");
    else if (n >= 8)
        band = QStringLiteral("     Security Rating:  Weak     Encryption:  64 Bit");
    else if (n >= 4)
        band = QStringLiteral("     Security Rating:  Weakest");
    return QStringLiteral("Key Length:  ") + QString::number(n) + band;
}

void wEncryptSheet::edtSecret_TextChange()
{
    sttInfo->setText(fStrengthText(edtSecret->text()));
    // A change to the first field can also break or restore the match. With "abcd" in both fields,
    // adding a letter to the first must clear pKeysMatch although the confirmation was not
    // touched.
    edtSecretConfirm_TextChange();
}

void wEncryptSheet::edtSecretConfirm_TextChange()
{
    // Exactly, letter case included: a secret typed differently could never decrypt.
    pKeysMatch = edtSecret->text() == edtSecretConfirm->text();
}

bool wEncryptSheet::fConfirmKeysMatch()
{
    // The length comes first because two empty fields are equal too: after typing and clearing,
    // pKeysMatch can be true with nothing entered.
    if (characters(edtSecret->text()) < 4) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Input a Shared Secret of 4-56 Characters before Proceeding ..."),
            this);
        return false;
    }
    if (!pKeysMatch) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Shared Secret and Confirmation Must Match ..."), this);
        return false;
    }
    return true;
}

void wEncryptSheet::pbEncrypt_Action()
{
    // Either refusal has shown its message by now, and returning without accept() leaves the sheet
    // open for another try.
    if (!fConfirmKeysMatch())
        return;
    if (m_member == Member::File) {
        mEncryptionSTD::sEncrypt(m_file, edtSecret->text());
    } else {
        // Checked for item pages after the secret has passed, so a wrong secret is reported before
        // an empty page. The sheet stays open here as well.
        if (m_page.editor->toPlainText().isEmpty()) {
            mCodebaseStd::sDisplayInformationMessage(
                QStringLiteral("There is Nothing to Encrypt ..."), this);
            return;
        }
        mSecurity::sEncryptItem(m_page, edtSecret->text());
    }
    accept();
}
