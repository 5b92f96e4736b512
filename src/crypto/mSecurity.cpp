#include "mSecurity.h"

#include "mEncryptionINT.h"

#include <QCheckBox>
#include <QTextEdit>

namespace mSecurity {

void sEncryptItem(const ItemPage& page, const QString& secret)
{
    const auto encrypted = mEncryptionINT::fEncryptString(secret, page.editor->toPlainText());
    if (!encrypted)
        return;
    page.editor->setPlainText(*encrypted);
    if (page.sticky)
        page.sticky->setChecked(true);
    page.save();
}

void sDecryptItem(const ItemPage& page, const QString& secret)
{
    const auto plain = mEncryptionINT::fDecryptString(secret, page.editor->toPlainText());
    if (!plain)
        return;
    page.editor->setPlainText(*plain);
    page.editor->setEnabled(true);
}

} // namespace mSecurity
