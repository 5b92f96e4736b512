#pragma once

// What a list fetch reads of each row: every column, or only what a list shows (the key,
// the title and the highlight flags).
enum class Columns
{
    All,
    List
};
