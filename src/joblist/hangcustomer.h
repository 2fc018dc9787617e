#pragma once

namespace jobrecord {
class JobHeader;
struct Services;
} // namespace jobrecord

namespace joblist {

class JobCentre;
class RecordView;

// The Customer and Job tabs' behaviour: the customer and site searches and the header's save.
jobrecord::JobHeader* hangCustomer(RecordView& view, jobrecord::Services& services, JobCentre& centre);

} // namespace joblist
