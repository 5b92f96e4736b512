#pragma once

#include "platform/SpellChecker.h"
#include "platform/SpellingHighlighter.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

// What the spelling tests share: an English checker whatever the machine's locale, a table of
// words, and the words a text area shows under the red spelling underline.
namespace SpellingProbe {

inline void useEnglish()
{
    platform::SpellChecker::setInstance(
        std::make_unique<platform::SpellChecker>(QStringList{QStringLiteral("en_US")}));
}

struct WordCase
{
    const char* name;
    QString word;
    bool marked;
};

// Words of each kind, each standing in "The <word> grows".
inline QList<WordCase> wordCases()
{
    return {
        {"plain", QStringLiteral("garden"), false},
        {"plain misspelled", QStringLiteral("gardne"), true},
        {"capitalised", QStringLiteral("Garden"), false},
        {"capitalised misspelled", QStringLiteral("Gardne"), true},
        {"apostrophe", QStringLiteral("they're"), false},
        {"apostrophe misspelled", QStringLiteral("thier's"), true},
        {"digits", QStringLiteral("gardne42"), false},
        {"url", QStringLiteral("https://www.gardne.org/tomatos"), false},
        {"bare url", QStringLiteral("www.gardne.org"), false},
        {"e-mail", QStringLiteral("tomatos@gardne.org"), false},
    };
}

inline QString sentenceWith(const QString& word)
{
    return QStringLiteral("The %1 grows").arg(word);
}

inline QStringList expectedFor(const QString& word, bool marked)
{
    return marked ? QStringList{word} : QStringList{};
}

// An encrypted item text whose Base64 holds letter runs a checker would mark.
inline QString encryptedText()
{
    return QStringLiteral("***ENCRYPTED***\nQm9va3MgYXJl gardne tomatos==");
}

// Columns: the word, whether it is to be marked.
inline void addWordTable()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("marked");
    for (const WordCase& c : wordCases())
        QTest::newRow(c.name) << c.word << c.marked;
}

// Columns: the area's name, the text it is given, the words to be marked; the word table and
// an encrypted text for each area.
inline void addAreaTable(const QStringList& areas)
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("underlined");
    for (const QString& area : areas) {
        for (const WordCase& c : wordCases())
            QTest::addRow("%s: %s", qPrintable(area), c.name)
                << area << sentenceWith(c.word) << expectedFor(c.word, c.marked);
        QTest::addRow("%s: encrypted", qPrintable(area))
            << area << encryptedText() << QStringList();
    }
}

// The words under the red spelling underline once the idle checking is done; a note in
// place of them when the area does not check spelling at all.
inline QStringList underlinedWords(QTextEdit* area)
{
    auto* highlighter = area->findChild<platform::SpellingHighlighter*>();
    if (!highlighter)
        return {QStringLiteral("<no spelling check>")};
    if (!QTest::qWaitFor([highlighter] { return !highlighter->isChecking(); }))
        return {QStringLiteral("<still checking>")};
    QStringList words;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline &&
                range.format.underlineColor() == QColor(Qt::red))
                words << block.text().mid(range.start, range.length);
        }
    }
    return words;
}

} // namespace SpellingProbe
