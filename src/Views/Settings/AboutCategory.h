#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace velarix {

// The version texts of the About pane. A missing field reads "—".
QString appShortVersion();
QString appBuildNumber();
// "1.2 (45)"; the short version alone when the build is "—" or equals it.
QString appVersionText(const QString &shortVersion, const QString &buildNumber);
QString appVersionText();

// The maker's pages the About pane links to (settings of the build).
QUrl websiteURL();
QUrl privacyPolicyURL();
QUrl termsOfServiceURL();

// Puts the install id on the clipboard, alone, as plain text.
void copyInstallIdToPasteboard();

// The notices of the outside works the offline engines and the glossaries use.
namespace ModelLicenseCatalog {
struct Entry {
    QString id;
    QString name;
    QString copyright;
    QString licenseName;
    QUrl licenseURL;
    QUrl sourceURL;
};
const QList<Entry> &entries();
} // namespace ModelLicenseCatalog

// The "Third-Party Licenses" sheet: one block per catalogue entry and "Done".
class ModelLicensesSheet final : public QDialog {
    Q_OBJECT
public:
    explicit ModelLicensesSheet(QWidget *parent = nullptr);

protected:
    // Tab and Shift+Tab follow the reading order and scroll the focused link into view.
    bool focusNextPrevChild(bool next) override;
};

} // namespace velarix
