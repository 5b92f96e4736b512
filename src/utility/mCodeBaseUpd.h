#pragma once

namespace platform {
class SqlConnection;
}

// The tool's schema upgrades. Each brings a database of an earlier product version to a later
// layout in one transaction: a step the database refuses leaves the file as it was, and a
// database that already has the layout is left unchanged and the user told so.
namespace utility::mCodeBaseUpd {

// "Voskel 2.2.0 to Voskelpro 1.0.0": the journal and My Life tables, the task file-name and
// sort columns, the vault sort columns.
void sFree2ProUpdate(platform::SqlConnection& db);
// "Voskelpro 1.1.0 to Voskelpro 1.1.2": the task's link to a vault item.
void su112(platform::SqlConnection& db);

} // namespace utility::mCodeBaseUpd
