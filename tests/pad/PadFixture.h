#pragma once

#include "../data/MainDatabaseFixture.h"

#include "core/FileTypes.h"
#include "core/mCodeBaseCsh.h"
#include "pad/NanoVoskel.h"
#include "pad/mCodebaseStd.h"
#include "pad/myHotkey.h"
#include "pad/wNanoVoskel.h"
#include "platform/HotKey.h"
#include "platform/ScriptedResponder.h"

#include <QRegularExpression>

// The pad beside a main program: a program folder with the main program's nine-line
// settings file naming a new main database, its cache, and the hot key granted without
// an X server (the grabs asked for are recorded).
class PadFixture : public MainDatabaseFixture
{
public:
    PadFixture()
    {
        platform::HotKeys::setGrabberForTests([this](int keyCode, int modifiers) {
            grabs << QPair<int, int>(keyCode, modifiers);
            return grabAnswer;
        });
        ::mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        pad::App()->pText.clear();
        pad::App()->noteUnsaved = false;
        pad::App()->pVOSKELOnline = false;
    }

    ~PadFixture()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<pad::wNanoVoskel*>(window))
                delete window;
        }
        pad::App()->pHotKey.reset();
        pad::App()->keyHotKey.reset();
        platform::HotKeys::setGrabberForTests({});
    }

    // The open pad window, or nullptr.
    static pad::wNanoVoskel* openPad()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* pad = qobject_cast<pad::wNanoVoskel*>(window); pad && pad->isVisible())
                return pad;
        }
        return nullptr;
    }

    static void pressHotKey() { platform::HotKeys::press(36, 512 + 2048); }

    QString settingsFile() const { return folder.filePath("Voskelpro_GeneralSettings.q73"); }
    QString autoSaveFile() const { return folder.filePath("Nano_Auto_Save.txt"); }
    QString cacheFile() const { return folder.filePath("Voskelpro_Cache.q73"); }

    QByteArray read(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const QString& file, const QByteArray& contents) const
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(file));
    }

    platform::ScriptedResponder responder;
    QList<QPair<int, int>> grabs;
    int grabAnswer = 0;
};

// The pad's long date: two blanks between date and time.
inline const QString kLongDate = QStringLiteral("\\d{4}/\\d\\d/\\d\\d  \\d\\d:\\d\\d:\\d\\d");

// Runs a Qt Test class inside the pad's application object.
#define PAD_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestHome home;                                                                             \
        FileTypes::_Initialize();                                                                  \
        pad::NanoVoskel app(argc, argv);                                                           \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
