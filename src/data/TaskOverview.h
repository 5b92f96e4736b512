#pragma once

#include "data/P2Counts.h"
#include "platform/RecordSet.h"

#include <optional>

// What the Tasks page shows beside its navigation list, read together: every entry's task
// count, and the list rows (key and title) of one urgency's tasks as that urgency's list
// fetch gives them (no record set when there are none).
struct TaskOverview
{
    P2Counts counts;
    std::optional<platform::RecordSet> urgencyTasks;
};
