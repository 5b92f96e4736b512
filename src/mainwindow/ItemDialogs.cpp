/*
 * Keeps the one registered set of item dialogs, null until registered.
 */
#include "ItemDialogs.h"

namespace {
ItemDialogs* s_registered = nullptr;
} // namespace

void ItemDialogs::setRegistered(ItemDialogs* dialogs)
{
    s_registered = dialogs;
}

ItemDialogs* ItemDialogs::registered()
{
    return s_registered;
}
