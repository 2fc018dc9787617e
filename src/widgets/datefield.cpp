/*
 * Combines a text field, a calendar button and a validator into one date input. User edits pass
 * the validator, then reach typed, which marks errors and rewrites a complete date; loaders enter
 * through setText and calendars through pick. The validator judges an edit by comparing it with
 * the last text it was told, so that reference has to follow each change of the field.
 */
#include "widgets/datefield.h"

#include "core/dates.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>

namespace widgets {

namespace {
const QString noDate = QStringLiteral("Select Date");
constexpr int typedLength = 10;

bool isSeparator(QChar c) {
    return c == u'.' || c == u'-' || c == u'/';
}
} // namespace

// Lets the user type at most ten characters, digits and "-", yet still shorten or replace a date
// that a loader or a calendar wrote in display form: only what a change inserts is checked.
class TypedDateValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Sets the text the next edit is compared with.
    void setCurrent(const QString& text) { m_current = text; }

    State validate(QString& input, int&) const override {
        qsizetype prefix = 0;
        const qsizetype shorter = std::min(input.size(), m_current.size());
        while (prefix < shorter && input[prefix] == m_current[prefix]) {
            ++prefix;
        }
        qsizetype suffix = 0;
        // Limited to what the prefix left over, so no character counts twice: from "11" to "111"
        // the prefix is 2, the suffix 0, and one "1" is inserted.
        while (suffix < shorter - prefix &&
               input[input.size() - 1 - suffix] == m_current[m_current.size() - 1 - suffix]) {
            ++suffix;
        }
        const QStringView inserted = QStringView(input).mid(prefix, input.size() - prefix - suffix);
        // A pure deletion passes whatever remains: "05-Mar-2024" cut to "05-Mar-202" keeps its
        // letters.
        if (inserted.isEmpty()) {
            return Acceptable;
        }
        // Applies only when something was inserted, so an eleven-character display date can be
        // shortened but not extended. Replacing "Mar" with "03" gives ten characters and passes.
        if (input.size() > typedLength) {
            return Invalid;
        }
        for (const QChar c : inserted) {
            if (!((c >= u'0' && c <= u'9') || c == u'-')) {
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    QString m_current;
};

// The validator takes m_text as its parent, so m_text must stay declared before m_validator in the
// class.
DateField::DateField(const QString& textName, const QString& buttonName, QWidget* parent)
    : QWidget(parent), m_text(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_validator(new TypedDateValidator(m_text)) {
    setObjectName(textName + QStringLiteral("Field"));
    m_text->setObjectName(textName);
    m_text->setPlaceholderText(noDate);
    m_text->setValidator(m_validator);
    m_text->setMinimumWidth(m_text->fontMetrics().horizontalAdvance(QStringLiteral("00-Mmm-00000")) + 24);
    m_button->setObjectName(buttonName);
    m_button->setIcon(theme::icon(QStringLiteral("calendar")));
    m_button->setIconSize(QSize(22, 22));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumSize(theme::touchTarget, theme::touchTarget);
    m_button->setFocusPolicy(Qt::StrongFocus);
    setCaption(QStringLiteral("Date"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme::spacing);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_button);

    // textChanged also fires for text set by code, which the validator must learn of; textEdited
    // fires for user edits only, so setText never runs typed.
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) { m_validator->setCurrent(text); });
    connect(m_text, &QLineEdit::textEdited, this, &DateField::typed);
    connect(m_button, &QToolButton::clicked, this, &DateField::calendarRequested);
}

QString DateField::text() const {
    return m_text->text();
}

void DateField::setText(const QString& display) {
    const QString shown = display == noDate ? QString() : display;
    // Told first, so that when QLineEdit validates the new text nothing counts as inserted and a
    // display date with letters is acceptable.
    m_validator->setCurrent(shown);
    m_text->setText(shown);
    showError(false);
}

bool DateField::hasValidDate() const {
    return core::validDisplayDate(text());
}

void DateField::pick(const QString& display) {
    // The text is in place before the signals, so their slots can read it; setText itself raises
    // neither.
    setText(display);
    Q_EMIT datePicked(display);
    Q_EMIT edited();
}

void DateField::setCaption(const QString& caption) {
    m_text->setAccessibleName(caption);
    m_button->setAccessibleName(caption + QStringLiteral(": calendar"));
    m_button->setToolTip(QStringLiteral("Pick from a calendar"));
}

void DateField::setReadOnly(bool readOnly) {
    m_text->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

bool DateField::isReadOnly() const {
    return m_text->isReadOnly();
}

// Checks the typed text as it grows: the separators as soon as they are typed, the whole date at
// ten characters, when a valid one is rewritten in display form.
void DateField::typed(const QString& text) {
    const qsizetype n = text.size();
    bool error = false;
    // The third character must be a separator, and from six characters on the sixth must equal it:
    // "05-03/" is marked at once. One or two characters are never marked.
    if (n > 2) {
        error = !isSeparator(text[2]);
    }
    if (n > 5) {
        if (text[5] != text[2]) {
            error = true;
        } else if (isSeparator(text[2])) {
            error = false;
        }
    }
    // At ten characters the whole date decides alone, replacing the separator result: "05-03-2024"
    // becomes "05-Mar-2024", while an empty conversion marks the field.
    if (n == typedLength) {
        const QString display = core::dayFirstToDisplay(text);
        error = display.isEmpty();
        if (!error) {
            m_text->clearFocus();
            setText(display);
        }
    }
    showError(error);
    Q_EMIT edited();
}

void DateField::showError(bool error) {
    // Skips restyling while the state is unchanged, as typed calls this on each edit.
    if (error == m_error) {
        return;
    }
    m_error = error;
    if (error) {
        // Mixes a quarter of the danger colour into white, channel by channel: 0.8 becomes 1 -
        // 0.25 * 0.2 = 0.95, light enough to keep the text readable.
        const QColor tint =
            QColor::fromRgbF(1 - 0.25f * (1 - theme::danger.redF()), 1 - 0.25f * (1 - theme::danger.greenF()),
                             1 - 0.25f * (1 - theme::danger.blueF()));
        m_text->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(tint.name()));
        m_text->setAccessibleDescription(QStringLiteral("Not a valid date"));
    } else {
        // The empty style sheet removes the tint, and the description is cleared with it so that
        // screen readers and the colour agree.
        m_text->setStyleSheet(QString());
        m_text->setAccessibleDescription(QString());
    }
}

} // namespace widgets
