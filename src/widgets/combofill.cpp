/*
 * Builds a list of label and value pairs for each kind of combo, sorts it where needed, finds the
 * record's current value and writes the result into the widget. Two policies exist for a value not
 * found: fillKeepingValue appends it, while the payment type and phrase fillers fall back to the
 * blank item. The readers at the end depend on the roles and texts that fill writes.
 */
#include "widgets/combofill.h"

#include "core/texts.h"

#include <QComboBox>
#include <QSet>

#include <algorithm>

namespace widgets {

namespace {

const QString separator = QStringLiteral(" | ");
constexpr int rowsShown = 20;

struct Item {
    QString label;
    QString value;
    QString codeval2;
};

using Items = QList<Item>;

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Sorted by label without regard to case; the blank item stays first.
void sortAfterBlank(Items& items) {
    // Needs at least one item, since begin() + 1 is formed unconditionally; the fillers that sort
    // start their list with a blank one. Equal labels keep their insertion order.
    std::stable_sort(items.begin() + 1, items.end(),
                     [](const Item& a, const Item& b) { return a.label.compare(b.label, Qt::CaseInsensitive) < 0; });
}

// The last item whose label (or, when asked, value) matches, or -1.
int lastMatch(const Items& items, const QString& value, bool byValueToo) {
    // The scan runs to the end on purpose of its result: with duplicates the later item wins. An
    // empty value matches the blank item at 0.
    int found = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (sameText(items[i].label, value) || (byValueToo && sameText(items[i].value, value))) {
            found = i;
        }
    }
    return found;
}

void fill(QComboBox* combo, const Items& items, int selected) {
    combo->clear();
    for (const Item& item : items) {
        combo->addItem(core::shownPart(item.label, choiceCharacters), item.value);
        // The visible text may be shortened, so the whole label is stored separately for
        // comboLabel.
        combo->setItemData(combo->count() - 1, item.label, comboLabelRole);
        if (!item.codeval2.isNull()) {
            combo->setItemData(combo->count() - 1, item.codeval2, comboCodeval2Role);
        }
    }
    combo->setCurrentIndex(selected);
}

// Selects the item found, or appends the value as an item of its own.
void fillKeepingValue(QComboBox* combo, Items items, const QString& value) {
    sortAfterBlank(items);
    int found = lastMatch(items, value, true);
    // Index 0 is the blank item and counts as not found, so an empty value gets its own entry too:
    // with three codes the list has four items and the value lands at index 4. Appending after the
    // sort keeps it last.
    if (found <= 0) {
        items.append({value, value, {}});
        found = items.size() - 1;
    }
    fill(combo, items, found);
    combo->setMaxVisibleItems(rowsShown);
}

Item employeeItem(const core::Row& row) {
    const QString id = row.value(u"employeeid");
    return {row.value(u"name") + separator + id, id, {}};
}

Items twoDigitItems(int count) {
    Items items;
    for (int i = 0; i < count; ++i) {
        // Padded to two digits, so 5 becomes "05".
        const QString text = QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
        items.append({text, text, {}});
    }
    return items;
}

} // namespace

void myDropDown(const core::Rows& codes, QComboBox* combo, const QString& value) {
    Items items{Item{}};
    for (const core::Row& row : codes) {
        const QString id = row.value(u"codeid");
        // A long text is cut before its id, so that the entry still names its code.
        items.append({core::shownPart(row.value(u"codetext"), choiceCharacters - 20) + separator + id, id, {}});
    }
    fillKeepingValue(combo, items, value);
}

void myDropDown(const EmployeeChoices& choices, QComboBox* combo, const QString& value) {
    QSet<QString> listed;
    for (const core::Row& row : choices.employees) {
        listed.insert(row.value(u"employeeid"));
    }
    Items items{Item{}};
    QSet<QString> fromGroup;
    for (const core::Row& row : choices.group) {
        const QString id = row.value(u"employeeid");
        // Keeps each employee from being added twice by the group. With employees 1 and 2, group
        // 2, 3, 3, 4 and job employee 4, the group adds only 3, the job adds 4, then 1 and 2
        // follow, before sorting by label.
        if (!listed.contains(id) && id != choices.jobEmpId && !fromGroup.contains(id)) {
            fromGroup.insert(id);
            items.append(employeeItem(row));
        }
    }
    if (!listed.contains(choices.jobEmpId)) {
        items.append({choices.jobEmpName + separator + choices.jobEmpId, choices.jobEmpId, {}});
    }
    for (const core::Row& row : choices.employees) {
        items.append(employeeItem(row));
    }
    fillKeepingValue(combo, items, value);
}

void myDropDown_pType(const core::Rows& codes, QComboBox* combo, const QString& value) {
    Items items{Item{}};
    for (const core::Row& row : codes) {
        items.append({row.value(u"codetext"), row.value(u"codeid"), row.value(u"codeval2")});
    }
    sortAfterBlank(items);
    // A miss gives -1, which max turns into 0, the blank item.
    fill(combo, items, std::max(lastMatch(items, value, true), 0));
}

void allServiceReq(const core::Rows& phrases, QComboBox* combo, const QString& value) {
    Items items{Item{}};
    for (const core::Row& row : phrases) {
        items.append({row.value(u"script"), row.value(u"scriptmemo"), {}});
    }
    sortAfterBlank(items);
    // Matches names only, because the stored value here is the phrase's text.
    fill(combo, items, std::max(lastMatch(items, value, false), 0));
    combo->setMaxVisibleItems(rowsShown);
}

void workpMonthHourMinute(QComboBox* hourCombo, int hour, QComboBox* minuteCombo, int minute) {
    Items minutes;
    const QStringList quarters{QStringLiteral("00"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45")};
    for (int i = 0; i < quarters.size(); ++i) {
        // A quarter stores its position, "0" to "3", not its minutes, so a time must be read from
        // the text, as comboTime does.
        minutes.append({quarters[i], QString::number(i), {}});
    }
    minutes += twoDigitItems(60);
    fill(hourCombo, twoDigitItems(24), hour >= 0 && hour < 24 ? hour : -1);
    // The four quarters come first, so minute 15 selects index 19, the exact entry, rather than
    // the quarter at 1. An hour or minute out of range selects nothing.
    fill(minuteCombo, minutes, minute >= 0 && minute < 60 ? minute + int(quarters.size()) : -1);
    hourCombo->setMaxVisibleItems(rowsShown);
    minuteCombo->setMaxVisibleItems(rowsShown);
}

QString comboValue(const QComboBox* combo) {
    return combo->currentData(comboValueRole).toString();
}

QString comboLabel(const QComboBox* combo) {
    // Falls back to the visible text when the current item carries no label role.
    const QVariant whole = combo->currentData(comboLabelRole);
    return whole.isValid() ? whole.toString() : combo->currentText();
}

QString comboTime(const QComboBox* hourCombo, const QComboBox* minuteCombo) {
    // A combo with nothing selected adds an empty part, so hour 9 without a minute reads "09:".
    return hourCombo->currentText() + u':' + minuteCombo->currentText();
}

} // namespace widgets
