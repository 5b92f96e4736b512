/*
 * Gives the shared routines the tool's own values: its cache file name, its version and update
 * page, and its notices. Inside this namespace a plain mProgramInfo means utility::mProgramInfo,
 * while the core module of the same name needs a leading "::".
 */
#include "mCodebaseStd.h"

#include "core/cAutoUpdate.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "platform/Messages.h"
#include "utility/mProgramInfo.h"

namespace utility::mCodebaseStd {

void sSetFileNameConstants()
{
    // The name is built as "VoskelUtils" + "_Cache.q73", so renaming the program would also make
    // it use another cache file.
    mCodeBaseGlv::SETpLocalCacheFileName(mProgramInfo::GETpProgramName() +
                                         QStringLiteral("_Cache.q73"));
}

cAutoUpdate* sCheckForUpdates(bool showIfCurrent, QWidget* parent)
{
    auto* updater = new cAutoUpdate();
    // The version and the routine with the install steps are handed over before the check starts.
    updater->setProgram(mProgramInfo::GETpProgramVersion(), sUpdateMessage);
    updater->sCheckVersion(parent, QStringLiteral("VoskelUtils_osx"), showIfCurrent);
    return updater;
}

void sUpdateMessage()
{
    const QString cr = QStringLiteral("\r");
    const QString name = mProgramInfo::GETpProgramName();
    ::mCodebaseStd::sDisplayInformationMessage(
        QStringLiteral("SOFTWARE UPDATE ...") + cr + cr +
        QStringLiteral("Thank-you for Choosing ") + name + QStringLiteral(" from Corvane Labs.") +
        cr + cr + QStringLiteral("To Install the Update, Please Read the Following:") + cr + cr +
        QStringLiteral("1. Extract the Program Folder from the Compressed Download") + cr +
        QStringLiteral("2. Drag the ") + name +
        QStringLiteral(" Application FROM the Download Folder ...") + cr +
        QStringLiteral("3. Drop the Application INTO your EXISTING Program Folder") + cr + cr +
        QStringLiteral("Support Forum:  ") + ::mProgramInfo::GETpSupportForumAddress());
}

void sDisplayUpdateMessage(const QString& text)
{
    ::mCodebaseStd::sDrawNoteIconDock();
    // The note icon drawn in the Dock above stays while the modal notice is open and is reset once
    // show returns.
    platform::MessageRequest request;
    request.icon = platform::MessageIcon::Note;
    request.heading = QStringLiteral("UPDATE NOTIFICATION:");
    request.text = text;
    platform::Messages::show(request);
    ::mCodebaseStd::sResetDockIcon();
}

} // namespace utility::mCodebaseStd
