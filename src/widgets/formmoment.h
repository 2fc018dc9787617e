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

    // Runs a refill that answers for the `answered` fields only (a changed time's duration, a quantity's
    // price): every other field of the form keeps what it holds when the answer comes, whatever the
    // refill puts there, so that what the technician typed or chose stays.
    //
    //     FormMoment::refillOnly(form, {duration, Time2, Time3}, [&] { fill(record); });
    static void refillOnly(const QWidget* form, const QList<const QWidget*>& answered,
                           const std::function<void()>& fill);

private:
    struct Field {
        QPointer<QWidget> control;
        QVariant value;
        QVariant data; // a choice's value, which tells apart choices of one text
    };
    static void restoreChanged(const QList<Field>& fields);
    QList<Field> m_fields;
};

} // namespace widgets
