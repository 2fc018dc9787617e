#pragma once

namespace jobrecord {
struct Services;
}

namespace joblist {

class JobCentre;
class RecordView;

// The Customer and Job tabs' behaviour: the customer and site searches and the header's save.
void hangCustomer(RecordView& view, jobrecord::Services& services, JobCentre& centre);

} // namespace joblist
