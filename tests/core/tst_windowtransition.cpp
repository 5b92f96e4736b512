/*
 * Calls the window transition once without a compositor and once with one forced on, then reads
 * the window's opacity to tell whether it ran.
 */
#include "TestEnvironment.h"

#include "core/mCodebaseStd.h"
#include "platform/WindowTransition.h"

#include <QWidget>

class TestWindowTransition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test, so a forced answer cannot carry over into the next one.
    void cleanup() { platform::WindowTransition::setAvailableForTesting(std::nullopt); }

    void withoutACompositorNothingHappens()
    {
        // The test display has no compositing manager.
        QWidget window;
        window.show();
        QVERIFY(!platform::WindowTransition::isAvailable(&window));
        mCodebaseStd::sFXWindowTransition("Flip", "Down", 1, 1, &window);
        QCOMPARE(window.windowOpacity(), 1.0);
    }

    void transitionFadesTheWindowOutBeforeReturning()
    {
        platform::WindowTransition::setAvailableForTesting(true);
        QWidget window;
        window.show();
        mCodebaseStd::sFXWindowTransition("Flip", "Down", 1, 0, &window);
        // Read straight after the call, with no event loop turn in between.
        QCOMPARE(window.windowOpacity(), 0.0);
    }
};

VOSKEL_TEST_MAIN(TestWindowTransition)
#include "tst_windowtransition.moc"
