#pragma once

namespace jobrecord {
class JobHeader;
class SearchLayouts;
struct Services;
} // namespace jobrecord

namespace joblist {

class JobCentre;
class RecordView;

// The Customer and Job tabs' behaviour: the customer and site searches and the header's save.
jobrecord::JobHeader* hangCustomer(RecordView& view, jobrecord::Services& services, JobCentre& centre);
// The search pop-ups' column layouts of the login session, one object for every pop-up of the record
// view, made at the first call.
jobrecord::SearchLayouts& searchLayouts(RecordView& view);

} // namespace joblist
