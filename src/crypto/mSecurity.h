#pragma once

#include <QString>

#include <functional>

class QCheckBox;
class QTextEdit;

// One editor of the main window whose item can be encrypted: its text, its Sticky box
// (none on the My Life page), the page's save routine (true when the item was stored) and
// the page's lock display, which follows the editor's text.
struct ItemPage
{
    QTextEdit* editor = nullptr;
    QCheckBox* sticky = nullptr;
    std::function<bool()> save;
    std::function<void()> showLockState;
};

// Encrypts or decrypts the text of the item in one editor with the secret typed in a sheet.
namespace mSecurity {

// Replaces the editor's text with its encrypted item text, ticks the Sticky box and saves
// the item. When the text cannot be encrypted, or the item could not be stored, the editor,
// the box and the lock show the item as it was (and as it is stored).
void sEncryptItem(const ItemPage& page, const QString& secret);
// Puts the plain text into the editor and makes it editable; nothing is saved. A text that
// cannot be decrypted with the secret leaves the editor as it was.
void sDecryptItem(const ItemPage& page, const QString& secret);

} // namespace mSecurity
