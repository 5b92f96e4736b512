#pragma once

#include "data/P2Counts.h"
#include "data/Rows.h"

// What the Tasks page shows beside its navigation list, read together: every entry's task
// count, and the list rows (key and title) of one urgency's tasks as that urgency's list
// fetch gives them. When the read fails, both say so.
struct TaskOverview
{
    P2Counts counts;
    Rows urgencyTasks;
};
