#pragma once

class wMain;

// Links are written by saving the whole item in the main window's editor. An encrypted item
// that the editor shows decrypted would then be stored in the clear; such a save is refused.
namespace mItemGuard {

// True (after telling the user) when the current page's editor shows the decrypted text of
// an item that is stored encrypted.
bool fRefuseDecryptedSave(wMain* window);

} // namespace mItemGuard
