#pragma once

#include "core/layout.h"
#include "core/row.h"
#include "editing/listrecordtab.h"
#include "records/equipmentitem.h"
#include "remote/fields.h"
#include "widgets/rowsmodel.h"

#include <QStringList>

#include <optional>

// What the Job Equipment tab shows of an item and what its saves send: pure functions of the rows and
// of the form's values, so that each can be checked without a screen.
namespace jobrecord::equipment {

// The fields of a list row.
namespace field {
inline const QString product = QStringLiteral("Product");
inline const QString seq = QStringLiteral("Seq");
} // namespace field

// Every run of blanks, tabs and line breaks as one blank.
QString collapseWhiteSpace(const QString& text);

// A list row from a row of the server's or the local answer: Product, Location, SerialNo, AssetNo,
// Qty, Version, Master, Seq, Description (white space collapsed), WorkedOn ("Yes" for "true" in any
// case), walkorder, manuf and equtype.
core::Row listRow(const core::Row& answer);
core::Rows listRows(const core::Rows& answer);

// The layout names the grid knows, with their fields and default headers (the Equipment captions
// by position), and the names the compact list knows.
QList<editing::ListRecordTab::Field> gridFields(const QStringList& captions);
QList<editing::ListRecordTab::Field> compactFields();

// A meter counter as the user typed it, cut toward zero to `decimals` decimals once it has more of
// them; 0 decimals keeps the text. A text that does not read as a number becomes "0" once cut.
QString trimCounter(const QString& text, int decimals);

// A stored date (yyyy-mm-dd with or without a time, or dd-mm-yyyy) in display form; "" for none.
QString storedToDisplay(const QString& stored);

// The form's columns (the form holds dates in display form, codes by their id, the tick as "true" or
// "false"), as the three saves send them.
// On the checklist page the service requested and the comments go only when the user changed them
// (`changed` names the columns changed since the item was shown).
enum class Save { New, Existing, ChecklistPage };
remote::FieldList saveFields(const core::Row& form, const QString& itemSeq, Save kind, const QStringList& changed = {});

// Why the form cannot be saved: the product id is missing, the warranty or installation date is filled
// in and is no date, or the quantity or a counter is no number; none when it can. It holds for every page the Save
// is pressed on, online and offline, since every save writes both dates.
std::optional<QString> check(const core::Row& form);
inline const QString noProductText = QStringLiteral("Please enter valid productID");
inline const QString badDateText = QStringLiteral("Please enter valid date");

// The local row of the form; its dates are stored as yyyy-mm-dd.
records::EquipmentItem localItem(const core::Row& form, qint64 seq, records::JobId job);

// A maintained item's description by the configuration's itemdescrip: 1 the product's, 2 the
// product's, a blank and the item's details, 3 the details; any other value keeps `current`.
QString maintainedDescription(const QString& itemdescrip, const QString& productDescription, const QString& details,
                              const QString& current);

// The maintenance search's rows and columns.
core::Rows maintenanceRows(const core::Rows& answer);
QList<widgets::Column> maintenanceColumns(const core::Layout& layout);

// The statements the tab sends to the server.
QString listStatement(qint64 job, const QString& searchColumn = {}, const QString& text = {});
QString lineStatement(qint64 seq);
QString maintenanceDetailStatement(qint64 itemSeq);

// The columns the grid search offers: label and column, "Select" first.
const QList<std::pair<QString, QString>>& searchChoices();

} // namespace jobrecord::equipment
