#pragma once

namespace editing {

// Where the list is shown again a moment after a save, and what follows it.
enum class AfterSave {
    Assignment, // a new all-assignment: the list read again
    Task,       // a task: the list read again
    Complete,   // a Job Completion tab with automatic synchronisation: the upload starts
    Job,        // a new job: offline, a synchronisation when the configuration asks for one after a
                // new job, else the list read again
};

} // namespace editing
