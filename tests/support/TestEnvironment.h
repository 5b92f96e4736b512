#pragma once

#include "core/Voskelpro.h"

#include <QTemporaryDir>
#include <QtTest>

// Points HOME (and so Documents and Desktop) at a fresh temporary folder for the whole
// test run, so no test touches the real ones.
class TestHome
{
public:
    TestHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// A temporary folder standing in for the folder beside the program.
class TempProgramFolder
{
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Gives an offscreen run two screens, as on a desk: the main one, 1920 x 1200 at the origin,
// and one of 1280 x 1024 to its left. Define one at namespace scope, so it is in place before
// the application object; under a real display the screens stay as they are.
class TwoOffscreenScreens
{
public:
    TwoOffscreenScreens();

private:
    QTemporaryDir m_dir;
};

// Runs a Qt Test class inside the real application object.
#define VOSKEL_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestHome home;                                                                             \
        Voskelpro app(argc, argv);                                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
