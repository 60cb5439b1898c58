/*
 * Turns a failed write of the settings file into the texts shown to the user, in the interface
 * language. cause maps the failure's errno to a phrase meant for the middle of a sentence. of
 * builds the title, the banner text with the full path, and the tray line with only the file name,
 * all three around that phrase.
 */
#include "Models/SettingsFileWarning.h"

#include "Models/Localization.h"

#include <QFileInfo>
#include <cerrno>

namespace velarix {

QString SettingsFileWarning::cause(const KeyValueStoreWriteFailure &failure)
{
    switch (failure.error) {
    // An error of 0 carries no errno; the write is treated as having produced an incomplete copy.
    case 0: return L("the written copy came out incomplete");
    case ENOSPC:
    case EDQUOT: return L("the disk is full");
    case EACCES:
    case EPERM: return L("no permission to change the file or its folder");
    case EROFS: return L("the file system is read-only");
    case EIO: return L("the disk reported an input/output error");
    // Any other errno uses the system's own message, wrapped in a localized frame.
    default: return localizedFormat(QStringLiteral("system error: %@"), {qt_error_string(failure.error)});
    }
}

std::optional<SettingsFileWarning> SettingsFileWarning::of(const std::optional<KeyValueStoreWriteFailure> &failure)
{
    if (!failure)
        return std::nullopt;
    const QString why = cause(*failure);
    return SettingsFileWarning{
        L("Settings cannot be saved"),
        localizedFormat(QStringLiteral("Velarix could not write “%1$@”: %2$@. Your changes stay in effect until you "
                                       "quit Velarix and are all saved with the next change once the file can be "
                                       "written."),
                        {failure->path, why}),
        localizedFormat(QStringLiteral("Settings not saved: cannot write %1$@ (%2$@)."),
                        {QFileInfo(failure->path).fileName(), why}),
    };
}

} // namespace velarix
