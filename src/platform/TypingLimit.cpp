#include "TypingLimit.h"

#include <QLineEdit>

namespace platform {

void TypingLimit::set(QLineEdit* field, int limit)
{
    field->setValidator(new TypingLimit(field, limit));
}

int TypingLimit::of(const QLineEdit* field)
{
    const auto* limit = qobject_cast<const TypingLimit*>(field->validator());
    return limit ? limit->m_limit : 0;
}

QString TypingLimit::fitted(const QString& text, qsizetype length)
{
    if (length >= text.size())
        return text;
    if (length <= 0)
        return {};
    // A surrogate pair is one character.
    if (text.at(length).isLowSurrogate() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

TypingLimit::TypingLimit(QLineEdit* field, int limit)
    : QValidator(field), m_field(field), m_limit(limit), m_given(field->text().size()),
      m_before(field->text())
{
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
}

QValidator::State TypingLimit::validate(QString& input, int& position) const
{
    // A text set by the program starts the field's edit history afresh; anything typed,
    // pasted or dropped is in that history. An emptied field keeps nothing of the program's.
    if (!m_field->isUndoAvailable() || input.isEmpty()) {
        m_given = input.size();
        return Acceptable;
    }
    const qsizetype allowed = qMax(qsizetype(m_limit), m_given);
    const qsizetype excess = input.size() - allowed;
    if (excess <= 0)
        return Acceptable;
    // What was inserted ends at the cursor: keep as much of it as fits, in whole characters.
    if (position < excess)
        return Invalid;
    const QString head = fitted(input.left(position), position - excess);
    const QString kept = head + input.mid(position);
    if (kept == m_before)
        return Invalid;
    input = kept;
    position = int(head.size());
    return Acceptable;
}

} // namespace platform
