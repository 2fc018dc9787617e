#pragma once

#include "core/row.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;

namespace widgets {

// One field of a record form, declared once: where it shows, what it is called, which column of the
// record it holds, and whether a change of it by the user starts the edit.
struct Field {
    enum class Kind { Text, Memo, Combo, Check, ReadOnly, Date, Custom };

    QString name;    // the control's objectName, such as "jobName"
    QString caption; // the label's text until the server's caption replaces it
    QString column;  // the record's column it loads from and saves to; "" for none
    Kind kind = Kind::Text;
    bool startsEdit = true;
    QString labelName = {};    // the caption label's objectName, such as "jobname_lbl"
    int span = 1;              // how many of the form's columns it takes
    QWidget* custom = nullptr; // the control of a Kind::Custom field, made by the screen
    QString buttonName = {};   // a Kind::Date field's calendar button, such as "dPicker"
};

// Calls then on the control's own user signal (typing, choosing, ticking, picking a date); a loader's
// change never raises it. A text area cannot tell, so its loads must block its signals.
void onUserEdit(QWidget* control, QObject* context, const std::function<void()>& then);

// A form of named fields laid out in aligned columns. Loading never counts as an edit: only the
// user's own typing, choosing and ticking raise edited(), so a record is never saved by accident.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(QWidget* parent, const QString& name, QList<Field> fields, int columns = 2);

    QWidget* control(const QString& name) const;
    template <typename W> W* controlAs(const QString& name) const { return qobject_cast<W*>(control(name)); }
    QLabel* label(const QString& name) const;
    const QList<Field>& fields() const { return m_fields; }

    // Shows a record; what the user changes afterwards is compared with it.
    void load(const core::Row& row);
    // The record's columns as the form holds them now.
    core::Row values() const;
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);
    // The columns whose value differs from the one loaded.
    QStringList changedColumns() const;
    // The server's words for the labels: caption i goes to the label named labelNames[i] (a tick box,
    // named by its own name or its label's, takes it as its own text). Captions beyond either list leave
    // the labels as they are.
    void applyCaptions(const QStringList& labelNames, const QStringList& captions);
    void setLocked(const QString& name, bool locked);
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user changed a field that starts the edit.
    void edited(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lays the fields out in the given number of columns, row by row in their order.
    void arrange(int columns);
    int oneColumnWidth() const;
    QWidget* makeControl(const Field& field);
    void watch(const Field& field, QWidget* control);

    QList<Field> m_fields;
    QGridLayout* m_grid = nullptr;
    int m_columns = 2;   // as the screen asked
    int m_shown = 2;     // as laid out now: one on a window too narrow for them
    int m_wideWidth = 0; // the width the asked columns need
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QLabel*> m_labels;
    core::Row m_loaded;
    // The whole values of the line edits that were given more than they hold, by field name.
    QHash<QString, QString> m_whole;
};

} // namespace widgets
