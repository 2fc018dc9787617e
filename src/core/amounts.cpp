#include "core/amounts.h"

#include <QRegularExpression>

#include <cmath>

namespace core {

QString numberText(double value) {
    if (!std::isfinite(value)) {
        return {};
    }
    QString text = QString::number(value, 'f', 8);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString converterPoint(const QString& number) {
    if (number.contains(u'e', Qt::CaseInsensitive)) {
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (ok) {
            return converterPoint(numberText(value));
        }
    }
    // What is no number as typed ("abc", "1,5", "7..5") stays as it is, for the Save to refuse: cut to two
    // decimals it would become another number ("7..5" read as 7).
    static const QRegularExpression typed(QStringLiteral("^-?[0-9]*([.][0-9]*)?$"));
    if (!typed.match(number).hasMatch()) {
        return number;
    }
    const QStringList parts = number.split(u'.');
    if (parts.size() == 1) {
        return number + QStringLiteral(".00");
    }
    if (number == u".") {
        return {};
    }
    const QString& decimals = parts[1];
    if (decimals.size() == 1) {
        return number + u'0';
    }
    if (decimals.size() > 2) {
        return parts[0] + u'.' + decimals.left(2);
    }
    return parts[0] + u'.' + decimals;
}

QString amountText(double value) {
    return converterPoint(numberText(value));
}

} // namespace core
