#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>

class QTextEdit;

namespace platform {

// Spelling checked as you type: a misspelled word gets the red wavy underline once the
// cursor has left it. A keystroke checks only the paragraph it touched; a loaded text is
// checked in short slices while the program is idle, the visible part first, so a large text
// never holds up the window. Encrypted text is never checked.
class SpellingHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // Turns checking on for the area; the highlighter lives as long as the area.
    static SpellingHighlighter* checkAsYouType(QTextEdit* area);

    // Whether paragraphs are still waiting for an idle slice.
    bool isChecking() const { return m_slice.isActive(); }

protected:
    void highlightBlock(const QString& text) override;

private:
    explicit SpellingHighlighter(QTextEdit* area);

    // The misspelled words of the paragraph, all but the one being typed at typingAt.
    QList<QTextLayout::FormatRange> misspellings(const QTextBlock& block, const QString& text,
                                                 int typingAt);
    void noteChange(int from, int removed, int added);
    void checkSlice();
    void checkNow(const QTextBlock& block);
    void cursorMoved();
    bool isPending(const QTextBlock& block) const;
    bool startsEncrypted() const;

    QTextEdit* m_area;
    QTextCharFormat m_misspelled;
    QTimer m_slice;
    // Where the idle slices go on; it moves with edits made before it.
    QTextCursor m_scan;
    // The start of the word being typed, left unmarked until the cursor leaves it. The cursor
    // is made once and only moved: a cursor made or dropped while the document clears itself
    // (which runs highlightBlock) corrupts the document's own list of cursors.
    QTextCursor m_typing;
    bool m_isTyping = false;
    // Set while the highlighter passes over the paragraphs a keystroke or a short paste
    // touched: those are checked at once.
    bool m_shortEdit = false;
    bool m_checkingNow = false;
    // Whether the paragraphs in view since the last load or scroll are checked.
    bool m_visibleChecked = true;
    bool m_encrypted = false;
    // Counts the times every paragraph had to be checked afresh.
    int m_round = 0;
};

} // namespace platform
