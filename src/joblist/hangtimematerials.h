#pragma once

namespace joblist {

class RecordView;

// The Job Details tabs of time and materials (QuickTime, Work Performed) hung in the open record's frame.
void hangTimeMaterials(RecordView& view);

} // namespace joblist
