/*
 * Classifies a job key by its numbers alone; a variation outranks a stage when both are set.
 */
#include "records/jobkey.h"

namespace records {

JobKey::Level JobKey::level() const {
    if (variation.value != 0)
        return Level::Variation;
    return stage.value != 0 ? Level::Stage : Level::Job;
}

bool JobKey::madeOnDevice() const {
    return job.value <= 0;
}

} // namespace records
