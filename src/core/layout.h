#pragma once

#include "core/row.h"

#include <QList>
#include <QString>

#include <optional>

namespace core {

// One column of a layout file: "Column" is the name, optionally followed by " -" and a caption.
struct LayoutEntry {
    QString column;
    QString visibility;
    int position = 0;

    // The text before the first " -".
    QString name() const;
    // The text between the first and a second " -", trimmed; "" when there is none.
    QString caption() const;
    // A grid shows the column only for "True" exactly; a compact list for "true" in any case.
    bool shownInGrid() const { return visibility == u"True"; }
    bool shownInCompact() const { return visibility.compare(u"true", Qt::CaseInsensitive) == 0; }
};
using Layout = QList<LayoutEntry>;

// The layout of a layout document (the Row elements under its root, in order); empty for text that is
// not a document.
Layout readLayout(QStringView xml);
// The same for a server's answer: none when the answer is no document (the server's error text, nothing),
// which is no layout and must not be kept as one.
std::optional<Layout> readLayoutAnswer(QStringView xml);
// The layout of the rows the stored support files give (columns Column, Visibility, Position).
Layout readLayout(const Rows& rows);

// The number of entries a compact list shows.
int compactCount(const Layout& layout);

} // namespace core
