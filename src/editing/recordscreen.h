#pragma once

#include <QObject>

namespace editing {

// The behaviour of one record tab, behind the header's buttons. The dispatch finds the screen from the
// module and tab keys and calls it; it knows nothing of the screen's fields.
class RecordScreen : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void open() = 0; // its tab was chosen, or the open record changed
    virtual void save() = 0;
    virtual void add() {}
    virtual void remove() {}
    virtual void cancel() {}
};

} // namespace editing
