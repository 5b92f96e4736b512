// Linked into every test program: a read of the rows of a failed fetch that did not ask
// whether it failed stops the test there.

#include "data/Rows.h"

namespace {

const bool strictReads = [] {
    Rows::setStrictReads(true);
    return true;
}();

} // namespace
