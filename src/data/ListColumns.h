#pragma once

// What a list fetch reads of each row: every column, or only what a list shows (the key
// and the title).
enum class Columns
{
    All,
    List
};
