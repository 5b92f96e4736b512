#pragma once

namespace platform {
class SqlConnection;
}

namespace utility::mCodeBaseSQL {

// Deletes the tasks, vault items and My Life pages whose title is the empty text, all in one
// transaction: a deletion that is refused is told with SQLite's reason and nothing is deleted;
// "Procedure Complete ..." follows only when every deletion was stored. A table the database
// does not have (an earlier product's) is told as its step's failure after the others were
// stored.
void sDeleteBlanks(platform::SqlConnection& db);

} // namespace utility::mCodeBaseSQL
