/*
 * Passes an editor's text through mEncryptionINT and puts the result back; only encryption goes on
 * to save.
 */
#include "mSecurity.h"

#include "mEncryptionINT.h"

#include <QCheckBox>
#include <QTextEdit>

namespace mSecurity {

void sEncryptItem(const ItemPage& page, const QString& secret)
{
    const QString plain = page.editor->toPlainText();
    const auto encrypted = mEncryptionINT::fEncryptString(secret, plain);
    if (!encrypted)
        return;
    // Read before the box is ticked below, since a failed save must restore the earlier state.
    const bool wasSticky = page.sticky && page.sticky->isChecked();
    // save() takes no arguments, so the editor and the box are given their new state before it
    // runs.
    page.editor->setPlainText(*encrypted);
    if (page.sticky)
        page.sticky->setChecked(true);
    if (page.save())
        return;
    // Not stored: text shown encrypted would let the user believe the item is.
    page.editor->setPlainText(plain);
    if (page.sticky)
        page.sticky->setChecked(wasSticky);
    page.showLockState();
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
