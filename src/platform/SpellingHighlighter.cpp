#include "SpellingHighlighter.h"

#include "SpellChecker.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextEdit>

namespace platform {

namespace {

// A keystroke or a short paste is checked at once; more waits for the idle slices.
constexpr int kTypedLimit = 256;
// Short enough that a key pressed meanwhile is not held up noticeably.
constexpr int kSliceMilliseconds = 4;
// Laying out a paragraph again costs far more than checking it: this many keep a slice short.
constexpr int kParagraphsPerRun = 100;
// An encrypted item text starts with this marker and carries Base64: never prose.
const QString kEncryptedMarker = QStringLiteral("***ENCRYPTED***");

// Marks a paragraph as checked in the given round.
struct CheckedMark : QTextBlockUserData
{
    explicit CheckedMark(int round) : round(round) {}
    int round;
};

struct Span
{
    int start;
    int length;
    bool touches(int position) const { return position >= start && position <= start + length; }
};

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isAddress(QStringView token)
{
    return token.contains(u"://") || token.startsWith(u"www.", Qt::CaseInsensitive) ||
           token.contains(u'@');
}

// The words worth a check: letters with apostrophes inside them. A word with a digit, a URL
// and an e-mail address are passed over whole.
QList<Span> checkableWords(const QString& text)
{
    QList<Span> words;
    const int size = int(text.size());
    int at = 0;
    while (at < size) {
        if (text[at].isSpace()) {
            ++at;
            continue;
        }
        int tokenEnd = at;
        while (tokenEnd < size && !text[tokenEnd].isSpace())
            ++tokenEnd;
        if (isAddress(QStringView(text).mid(at, tokenEnd - at))) {
            at = tokenEnd;
            continue;
        }
        while (at < tokenEnd) {
            if (!isWordCharacter(text[at])) {
                ++at;
                continue;
            }
            const int start = at;
            bool digit = false;
            while (at < tokenEnd &&
                   (isWordCharacter(text[at]) || (isApostrophe(text[at]) && at + 1 < tokenEnd &&
                                                  isWordCharacter(text[at + 1])))) {
                digit = digit || text[at].isNumber();
                ++at;
            }
            if (!digit)
                words.append({start, at - start});
        }
    }
    return words;
}

} // namespace

SpellingHighlighter* SpellingHighlighter::checkAsYouType(QTextEdit* area)
{
    return new SpellingHighlighter(area);
}

SpellingHighlighter::SpellingHighlighter(QTextEdit* area)
    : QSyntaxHighlighter(static_cast<QObject*>(nullptr)), m_area(area)
{
    setParent(area);
    m_misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_misspelled.setUnderlineColor(Qt::red);
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &SpellingHighlighter::checkSlice);
    QTextDocument* document = area->document();
    m_scan = QTextCursor(document);
    m_typing = QTextCursor(document);
    // Ahead of the highlighter's own pass over the changed paragraphs, which asks
    // highlightBlock whether to check each one now.
    connect(document, &QTextDocument::contentsChange, this, &SpellingHighlighter::noteChange);
    setDocument(document);
    connect(document, &QTextDocument::contentsChange, this, [this] { m_shortEdit = false; });
    connect(area, &QTextEdit::cursorPositionChanged, this, &SpellingHighlighter::cursorMoved);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_visibleChecked = false;
        if (!m_slice.isActive())
            m_slice.start();
    });
    m_encrypted = startsEncrypted();
}

void SpellingHighlighter::highlightBlock(const QString& text)
{
    const QTextBlock block = currentBlock();
    // An edit's pass over its paragraphs is short; any other pass waits for the slices.
    if (!m_checkingNow && !m_shortEdit) {
        setCurrentBlockUserData(nullptr);
        if (!m_slice.isActive())
            m_slice.start();
        return;
    }
    setCurrentBlockUserData(new CheckedMark(m_round));
    int typingAt = -1;
    if (!m_checkingNow) {
        const QTextCursor cursor = m_area->textCursor();
        if (cursor.block() == block) {
            typingAt = cursor.positionInBlock();
            m_isTyping = false;
        }
    }
    for (const QTextLayout::FormatRange& range : misspellings(block, text, typingAt))
        setFormat(range.start, range.length, range.format);
}

QList<QTextLayout::FormatRange> SpellingHighlighter::misspellings(const QTextBlock& block,
                                                                  const QString& text, int typingAt)
{
    QList<QTextLayout::FormatRange> ranges;
    const SpellChecker& checker = SpellChecker::instance();
    if (m_encrypted || !checker.isAvailable())
        return ranges;
    for (const Span& word : checkableWords(text)) {
        if (word.touches(typingAt)) {
            m_typing.setPosition(block.position() + word.start);
            m_isTyping = true;
        } else if (checker.isMisspelled(text.mid(word.start, word.length))) {
            ranges.append({word.start, word.length, m_misspelled});
        }
    }
    return ranges;
}

void SpellingHighlighter::noteChange(int from, int, int added)
{
    // Only a change within the marker's length can make or unmake an encrypted text.
    const bool encrypted = from <= kEncryptedMarker.size() ? startsEncrypted() : m_encrypted;
    if (encrypted != m_encrypted) {
        m_encrypted = encrypted;
        ++m_round;
        m_visibleChecked = false;
        m_scan.setPosition(0);
        m_slice.start();
    }
    m_shortEdit = added <= kTypedLimit;
    if (!m_shortEdit) {
        m_visibleChecked = false;
        if (from < m_scan.position())
            m_scan.setPosition(from);
    }
}

void SpellingHighlighter::checkSlice()
{
    QElapsedTimer clock;
    clock.start();
    // Formats are set straight on the paragraphs and each run is laid out again once: marking
    // paragraphs one by one would walk the whole layout for each.
    int runFrom = -1;
    int runTo = -1;
    int changed = 0;
    const auto check = [&](QTextBlock block) {
        if (!isPending(block))
            return;
        block.setUserData(new CheckedMark(m_round));
        QTextLayout* layout = block.layout();
        const QList<QTextLayout::FormatRange> ranges = misspellings(block, block.text(), -1);
        if (ranges.isEmpty() && layout->formats().isEmpty())
            return;
        layout->setFormats(ranges);
        ++changed;
        if (runFrom < 0)
            runFrom = block.position();
        runTo = block.position() + block.length();
    };
    const auto layOutRun = [&] {
        if (runFrom >= 0)
            m_area->document()->markContentsDirty(runFrom, runTo - runFrom);
        runFrom = runTo = -1;
        changed = 0;
    };
    const auto sliceUsed = [&] {
        return clock.elapsed() >= kSliceMilliseconds || changed >= kParagraphsPerRun;
    };
    // Finding the visible paragraphs walks the layout: once per load or scroll is enough.
    if (!m_visibleChecked) {
        const QRect view = m_area->viewport()->rect();
        const int lastVisible = m_area->cursorForPosition(view.bottomRight()).block().blockNumber();
        for (QTextBlock block = m_area->cursorForPosition(view.topLeft()).block();
             block.isValid() && block.blockNumber() <= lastVisible; block = block.next())
            check(block);
        layOutRun();
        m_visibleChecked = true;
    }
    for (QTextBlock block = m_scan.block(); block.isValid(); block = block.next()) {
        check(block);
        if (sliceUsed() && block.next().isValid()) {
            layOutRun();
            m_scan.setPosition(block.next().position());
            m_slice.start();
            return;
        }
    }
    layOutRun();
    m_scan.movePosition(QTextCursor::End);
}

void SpellingHighlighter::checkNow(const QTextBlock& block)
{
    m_checkingNow = true;
    rehighlightBlock(block);
    m_checkingNow = false;
}

void SpellingHighlighter::cursorMoved()
{
    if (!m_isTyping)
        return;
    const QTextBlock block = m_typing.block();
    const QTextCursor cursor = m_area->textCursor();
    if (cursor.block() == block) {
        const int start = m_typing.positionInBlock();
        for (const Span& word : checkableWords(block.text()))
            if (word.start == start && word.touches(cursor.positionInBlock()))
                return;
    }
    m_isTyping = false;
    checkNow(block);
}

bool SpellingHighlighter::isPending(const QTextBlock& block) const
{
    const auto* mark = dynamic_cast<const CheckedMark*>(block.userData());
    return !mark || mark->round != m_round;
}

bool SpellingHighlighter::startsEncrypted() const
{
    const QTextDocument* document = m_area->document();
    if (document->characterCount() <= kEncryptedMarker.size())
        return false;
    QString head;
    for (int at = 0; at < kEncryptedMarker.size(); ++at)
        head += document->characterAt(at);
    return head.compare(kEncryptedMarker, Qt::CaseInsensitive) == 0;
}

} // namespace platform
