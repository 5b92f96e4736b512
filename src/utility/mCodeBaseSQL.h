#pragma once

namespace platform {
class SqlConnection;
}

namespace utility::mCodeBaseSQL {

// Deletes the tasks, vault items and My Life pages whose title is the empty text. Each
// deletion stands on its own: one that is refused is told, and "Procedure Complete ..." ends
// the pass in every case.
void sDeleteBlanks(platform::SqlConnection& db);

} // namespace utility::mCodeBaseSQL
