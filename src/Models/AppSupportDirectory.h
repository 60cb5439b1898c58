#pragma once

#include <QString>
#include <stdexcept>

namespace velarix {

// The folder name of Velarix's data folder, and the one an earlier release used.
inline constexpr const char *kAppDataFolderName = "app.quorbel.velarix";
inline constexpr const char *kLegacyAppDataFolderName = "com.ostrel.Velarix";

// The data folder could not be found or created. what() is a log text; description() is
// the text for the user, in the interface language.
class AppSupportDirectoryError final : public std::runtime_error {
public:
    explicit AppSupportDirectoryError(QString path);
    QString path() const { return m_path; }
    QString description() const;

private:
    QString m_path;
};

// The user's data base folder ($XDG_DATA_HOME, usually ~/.local/share); empty when the
// system reports none.
QString appSupportBaseDirectory();

// Velarix's data folder: <base>/app.quorbel.velarix. A folder left by an earlier release
// (<base>/com.ostrel.Velarix) is moved into place first when the new one does not exist.
// It does not create the folder, and it never falls back to a temporary folder: with no
// base folder the result is empty. Safe from any thread.
QString appSupportDirectory();
QString appSupportDirectory(const QString &base);

// The data folder, created when missing (parents included). Throws AppSupportDirectoryError
// when there is no base folder or the folder cannot be created; callers that write below it
// should use this instead of appSupportDirectory().
QString ensureAppSupportDirectory();
QString ensureAppSupportDirectory(const QString &base);

// Moves <base>/com.ostrel.Velarix to newFolder when the old one exists and the new one does
// not. A failed move is only logged; the old folder stays and the next call tries again.
// Returns true when a move happened.
bool migrateLegacyAppSupportFolder(const QString &base, const QString &newFolder);

} // namespace velarix
