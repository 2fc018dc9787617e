#pragma once

class QAbstractScrollArea;

namespace widgets {

// The area follows a finger and glides on when it is flicked; a mouse and the wheel work as before. The
// scroller is made at the first touch and lives with the area, so areas rebuilt at every login leave
// nothing behind (a gesture grabbed per area is kept by the application for good). A tap still reaches
// the area as a click; a drag or a touch that stops a glide does not.
void scrollKinetically(QAbstractScrollArea* area);

} // namespace widgets
