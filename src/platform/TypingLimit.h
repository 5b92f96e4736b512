#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace platform {

// A field's typing limit. What the user types, pastes or drops never makes the text longer
// than the limit, or than a longer text the program last put there: such a text stays whole,
// so a stored value is saved back as it was unless the user changed it.
class TypingLimit : public QValidator
{
    Q_OBJECT

public:
    // Puts the limit on the field, which owns it.
    static void set(QLineEdit* field, int limit);
    // The field's limit; 0 for a field without one.
    static int of(const QLineEdit* field);
    // The longest start of the text within `length` UTF-16 units that splits no character:
    // a character that does not fit whole is left out. Every length limit cuts with it.
    static QString fitted(const QString& text, qsizetype length);

    State validate(QString& input, int& position) const override;

private:
    TypingLimit(QLineEdit* field, int limit);

    QLineEdit* m_field;
    int m_limit;
    // The length of the text the program put into the field last.
    mutable qsizetype m_given = 0;
    // The field's text before the change being checked.
    QString m_before;
};

} // namespace platform
