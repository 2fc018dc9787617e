#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace widgets {

// What a form's fields hold at one moment: when a call is sent whose answer refills the form (a new
// record's defaults, a rule's read-back), so that the refill replaces only what nobody has changed since.
// A technician who types while the answer is out keeps what they typed; the fields left alone take the
// server's values.
//
//     FormMoment asked(form);                                // as the call goes out
//     ... later, in its answer: asked.refill([&] { fill(record); });
class FormMoment {
public:
    explicit FormMoment(const QWidget* form);

    // Runs the refill; a field whose value changed after the moment gets back, quietly, the value it held
    // just before the refill. A field made after the moment, or gone since, is left to the refill.
    void refill(const std::function<void()>& fill) const;

private:
    struct Field {
        QPointer<QWidget> control;
        QVariant value;
    };
    QList<Field> m_fields;
};

} // namespace widgets
