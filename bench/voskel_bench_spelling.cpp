// Spelling as you type on a text area holding 1 MB of text, with checking on and off:
//   voskel_bench_spelling [--runs N]
// Prints the median keystroke and the time until the window takes input again after a load.

#include "BenchSupport.h"

#include "platform/Fonts.h"
#include "platform/SpellingHighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <memory>

using platform::SpellingHighlighter;

namespace {

// About 1 MB of prose in lines of some 70 characters, one word in nine misspelled.
QString megabyteOfText()
{
    const QStringList words = {"the",    "garden", "grows", "tomatos", "under",  "a",
                               "bright", "summer", "sky",   "while",   "wrods",  "and",
                               "weeds",  "fight",  "for",   "room",    "beside", "rnet"};
    QString text;
    QString line;
    for (int i = 0; text.size() < 1'000'000; ++i) {
        line += words.at((i * 7) % words.size());
        if (line.size() > 70) {
            text += line + u'\n';
            line.clear();
        } else {
            line += u' ';
        }
    }
    return text;
}

// Records when the first key reaches the area.
class KeyWatch : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !seen) {
            seen = true;
            at = clock.nsecsElapsed() / 1e6;
        }
        return false;
    }
    QElapsedTimer clock;
    bool seen = false;
    double at = 0;
};

std::unique_ptr<QTextEdit> newArea(bool checking)
{
    auto area = std::make_unique<QTextEdit>();
    area->setAcceptRichText(false);
    area->setFont(platform::Fonts::font(QStringLiteral("Verdana"), 10));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->resize(600, 400);
    if (checking)
        SpellingHighlighter::checkAsYouType(area.get());
    area->show();
    if (!QTest::qWaitForWindowExposed(area.get()))
        qFatal("the text area never showed");
    area->setFocus();
    return area;
}

// From the start of the load until a key pressed meanwhile is handled. The key comes after
// whatever work the load left queued, as a user's key would.
double loadUntilInput(bool checking, const QString& text)
{
    auto area = newArea(checking);
    KeyWatch watch;
    area->installEventFilter(&watch);
    watch.clock.start();
    area->setPlainText(text);
    QTimer::singleShot(0, area.get(), [&area] {
        QCoreApplication::postEvent(area.get(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
    });
    if (!QTest::qWaitFor([&watch] { return watch.seen; }, 60'000))
        qFatal("the key never arrived");
    return watch.at;
}

// One keystroke with its repaint, in the middle of the loaded text, once all is laid out and
// checked.
QList<double> keystrokes(bool checking, const QString& text, int count)
{
    auto area = newArea(checking);
    area->setPlainText(text);
    auto* highlighter = area->findChild<SpellingHighlighter*>();
    if (highlighter &&
        !QTest::qWaitFor([highlighter] { return !highlighter->isChecking(); }, 120'000))
        qFatal("the text was never checked through");
    // Both ways the whole text is laid out, as it is some seconds after a load.
    area->document()->size();
    QTextCursor middle(area->document());
    middle.setPosition(text.size() / 2);
    middle.movePosition(QTextCursor::EndOfBlock);
    area->setTextCursor(middle);
    area->ensureCursorVisible();
    QTest::qWait(50);
    const QString typed = QStringLiteral("wrod ");
    QList<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        QTest::keyClick(area.get(), typed.at(i % typed.size()).toLatin1());
        area->viewport()->repaint();
        times << clock.nsecsElapsed() / 1e6;
    }
    return times;
}

// How long the idle slices take to check the whole text, for the record.
double checkedThrough(const QString& text)
{
    auto area = newArea(true);
    QElapsedTimer clock;
    clock.start();
    area->setPlainText(text);
    auto* highlighter = area->findChild<SpellingHighlighter*>();
    if (!QTest::qWaitFor([highlighter] { return !highlighter->isChecking(); }, 120'000))
        qFatal("the text was never checked through");
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int runs = 5;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = args.at(at + 1).toInt();
    const QString text = megabyteOfText();

    QList<double> loadOn, loadOff;
    for (int run = 0; run < runs; ++run) {
        loadOff << loadUntilInput(false, text);
        loadOn << loadUntilInput(true, text);
    }
    QList<double> keysOn, keysOff;
    for (int run = 0; run < runs; ++run) {
        keysOff += keystrokes(false, text, 40);
        keysOn += keystrokes(true, text, 40);
    }
    const double keyOn = BenchSupport::median(keysOn);
    const double keyOff = BenchSupport::median(keysOff);
    const double inputOn = BenchSupport::median(loadOn);
    const double inputOff = BenchSupport::median(loadOff);
    std::printf("S1 keystroke in 1 MB, spelling on: median %.2f ms, off %.2f ms, ratio %.2f "
                "(goal <= 16 ms and <= 1.2x)\n",
                keyOn, keyOff, keyOn / keyOff);
    std::printf("S2 load 1 MB until input, spelling on: median %.1f ms, off %.1f ms, "
                "extra %.1f ms (goal <= 50 ms extra)\n",
                inputOn, inputOff, inputOn - inputOff);
    std::printf("   whole text checked while idle after %.0f ms\n", checkedThrough(text));
    return 0;
}
