#pragma once

#include "jobrecord/services.h"

namespace joblist {

class RecordView;

// Hangs the Job Completion, Documents and HRA tabs in the record view's frame, with the camera, the file
// picker and the link opener of this device, and the report printing of the header.
void hangCompletion(RecordView& view, jobrecord::Services& services);

} // namespace joblist
