/*
 * Builds the menu bar on the first instance() call and never deletes it.
 */
#include "mStd.h"

namespace pad {

mStd* mStd::instance()
{
    static mStd* const s_instance = new mStd();
    return s_instance;
}

mStd::mStd() : ::mStd(QStringLiteral("Quit"), QString(), false) {}

} // namespace pad
