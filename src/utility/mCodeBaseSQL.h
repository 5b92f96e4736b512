#pragma once

namespace platform {
class SqlConnection;
}

namespace utility::mCodeBaseSQL {

// Deletes the tasks, vault items and My Life pages whose title is the empty text. Each
// deletion stands on its own; "Procedure Complete ..." only when all three were accepted.
void sDeleteBlanks(platform::SqlConnection& db);

} // namespace utility::mCodeBaseSQL
