#include "Views/Settings/AboutCategory.h"

#include "Models/Localization.h"
#include "Services/Online/InstallIdentity.h"
#include "Views/ReadingTabOrder.h"
#include "Views/Settings/LinkLabel.h"
#include "Views/Settings/SettingsForm.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/SettingsWidgets.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#ifndef VELARIX_VERSION
// Empty defaults apply when the build does not define these; orMissing turns empty values into the
// dash.
#define VELARIX_VERSION ""
#endif
#ifndef VELARIX_BUILD_NUMBER
#define VELARIX_BUILD_NUMBER ""
#endif
#ifndef VELARIX_WEBSITE_URL
#define VELARIX_WEBSITE_URL "https://quorbel.app"
#endif

namespace velarix {

namespace {

const QString kMissing = QStringLiteral("—");

// Example: an empty macro gives the dash, while "1.4" gives "1.4".
QString orMissing(const char *value)
{
    const QString text = QString::fromUtf8(value);
    return text.isEmpty() ? kMissing : text;
}

// Trailing slashes are chopped from the base so that a path starting with a slash does not double
// it. A base ending in one or more slashes is joined to the path with exactly one.
QUrl websitePage(const char *path)
{
    QString base = QString::fromUtf8(VELARIX_WEBSITE_URL);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1String(path));
}

// A link in the callout size that opens its address with the desktop's handler.
LinkLabel *linkLabel(const QString &text, const QUrl &url, QWidget *parent)
{
    auto *link = new LinkLabel(parent);
    useCalloutFont(link);
    link->setLink(url, text, LinkLabel::Mark::none);
    return link;
}

// A separator dot that stays on one line between links.
QLabel *dotLabel(QWidget *parent)
{
    QLabel *dot = secondaryLabel(QStringLiteral("·"), parent);
    dot->setWordWrap(false);
    return dot;
}

// The caller owns the returned widget; its rows sit in one column with 12-pixel gaps.
QWidget *generalSection(SettingsView &view)
{
    SettingsWindowState &state = view.state();
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(L("Version"), section));
    versionRow->addStretch(1);
    QLabel *version = secondaryLabel(appVersionText(), section);
    version->setObjectName(QStringLiteral("versionText"));
    version->setWordWrap(false);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    versionRow->addWidget(version);
    column->addLayout(versionRow);

    auto *licenses = new QPushButton(section->style()->standardIcon(QStyle::SP_FileIcon), L("Third-Party Licenses…"),
                                     section);
    licenses->setObjectName(QStringLiteral("licensesButton"));
    licenses->setAccessibleName(L("Third-Party Licenses…"));
    licenses->setFlat(true);
    licenses->setCursor(Qt::PointingHandCursor);
    // The state is the connection's context, so the connection ends with the state and the
    // captured reference never outlives it. A click only sets the state's flag for the sheet.
    QObject::connect(licenses, &QPushButton::clicked, &state, [&state] { state.setShowModelLicensesSheet(true); });
    auto *licensesRow = new QHBoxLayout;
    licensesRow->addWidget(licenses);
    licensesRow->addStretch(1);
    column->addLayout(licensesRow);

    auto *links = new QHBoxLayout;
    links->setSpacing(12);
    links->addWidget(linkLabel(L("Website"), websiteURL(), section));
    links->addWidget(dotLabel(section));
    links->addWidget(linkLabel(L("Privacy Policy"), privacyPolicyURL(), section));
    links->addWidget(dotLabel(section));
    links->addWidget(linkLabel(L("Terms of Service"), termsOfServiceURL(), section));
    links->addStretch(1);
    column->addLayout(links);

    auto *idRow = new QHBoxLayout;
    idRow->setSpacing(8);
    QLabel *idCaption = secondaryLabel(L("Install ID"), section);
    idCaption->setWordWrap(false);
    idRow->addWidget(idCaption);
    // A fixed-width font and mouse selection let the ID be read and copied by hand as well.
    auto *id = new QLabel(installId(), section);
    id->setObjectName(QStringLiteral("installId"));
    id->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    id->setTextInteractionFlags(Qt::TextSelectableByMouse);
    id->setAccessibleName(L("Install ID"));
    idRow->addWidget(id);
    idRow->addStretch(1);
    auto *copy = new QPushButton(L("Copy"), section);
    copy->setObjectName(QStringLiteral("copyInstallId"));
    copy->setAccessibleName(L("Copy"));
    copy->setFlat(true);
    // After copying, the label is set again from installId().
    QObject::connect(copy, &QPushButton::clicked, copy, [id] {
        copyInstallIdToPasteboard();
        id->setText(installId());
    });
    idRow->addWidget(copy);
    column->addLayout(idRow);
    return section;
}

} // namespace

QString appShortVersion()
{
    return orMissing(VELARIX_VERSION);
}

QString appBuildNumber()
{
    return orMissing(VELARIX_BUILD_NUMBER);
}

// The build number is shown in brackets only when it is known and differs from the version.
// Examples: "2.0" with "57" gives "2.0 (57)"; "2.0" with "2.0" gives "2.0"; a missing build number
// gives "2.0".
QString appVersionText(const QString &shortVersion, const QString &buildNumber)
{
    if (buildNumber == kMissing || buildNumber == shortVersion)
        return shortVersion;
    return shortVersion + QStringLiteral(" (") + buildNumber + QLatin1Char(')');
}

QString appVersionText()
{
    return appVersionText(appShortVersion(), appBuildNumber());
}

QUrl websiteURL()
{
    // A function-local static builds each URL once, on the first call.
    static const QUrl url = websitePage("/velarix/");
    return url;
}

QUrl privacyPolicyURL()
{
    static const QUrl url = websitePage("/velarix/privacy/");
    return url;
}

QUrl termsOfServiceURL()
{
    static const QUrl url = websitePage("/velarix/terms/");
    return url;
}

void copyInstallIdToPasteboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(installId());
}

const QList<ModelLicenseCatalog::Entry> &ModelLicenseCatalog::entries()
{
    static const QList<Entry> catalogue = [] {
        const QUrl apache(QStringLiteral("https://www.apache.org/licenses/LICENSE-2.0"));
        return QList<Entry>{
            {QStringLiteral("llama"), QStringLiteral("llama.cpp"), QStringLiteral("Copyright © 2023–2026 The ggml authors"),
             QStringLiteral("MIT License"), QUrl(QStringLiteral("https://opensource.org/license/mit")),
             QUrl(QStringLiteral("https://github.com/ggml-org/llama.cpp"))},
            {QStringLiteral("hymt2"), QStringLiteral("Hy-MT2-7B (GGUF)"), QStringLiteral("Copyright © The Hy-MT2 authors"),
             QStringLiteral("Apache License 2.0"), apache,
             QUrl(QStringLiteral("https://huggingface.co/tencent/Hy-MT2-7B-GGUF"))},
            {QStringLiteral("eurollm"), QStringLiteral("EuroLLM-9B-Instruct (GGUF)"),
             QStringLiteral("Copyright © The EuroLLM project"), QStringLiteral("Apache License 2.0"), apache,
             QUrl(QStringLiteral("https://huggingface.co/utter-project/EuroLLM-9B-Instruct"))},
            {QStringLiteral("lmt60"), QStringLiteral("LMT-60-4B (GGUF)"), QStringLiteral("Copyright © The LMT authors"),
             QStringLiteral("Apache License 2.0"), apache, QUrl(QStringLiteral("https://huggingface.co/NiuTrans/LMT-60-4B"))},
            {QStringLiteral("wikdict"), QStringLiteral("WikDict"),
             QStringLiteral("Copyright © WikDict contributors, from Wiktionary data"),
             QStringLiteral("Creative Commons Attribution-ShareAlike 3.0"),
             QUrl(QStringLiteral("https://creativecommons.org/licenses/by-sa/3.0/")),
             QUrl(QStringLiteral("https://www.wikdict.com/page/about"))},
        };
    }();
    return catalogue;
}

// A fixed 480 by 440 dialog: the title, a divider, a scroll area of license blocks, another
// divider, and a footer holding Done.
ModelLicensesSheet::ModelLicensesSheet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("modelLicensesSheet"));
    setWindowTitle(L("Third-Party Licenses"));
    setFixedSize(480, 440);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *title = new QLabel(L("Third-Party Licenses"), this);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::Bold);
    // pointSizeF is -1 for a font sized in pixels, so the 1.3 scale applies only to fonts sized in
    // points; otherwise the title is just bold at its base size.
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    // The padding is the layout's: a label's own margins are not counted in the height it asks
    // for, and the text was cut at its top.
    auto *titleRow = new QVBoxLayout;
    titleRow->setContentsMargins(20, 20, 20, 20);
    titleRow->addWidget(title);
    column->addLayout(titleRow);
    auto line = [this] {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Sunken);
        return divider;
    };
    column->addWidget(line());

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The list is parented to the scroll area and then handed over with setWidget, which resizes
    // it to the viewport's width.
    auto *list = new QWidget(scroll);
    auto *blocks = new QVBoxLayout(list);
    blocks->setContentsMargins(20, 20, 20, 20);
    blocks->setSpacing(16);
    const QList<ModelLicenseCatalog::Entry> &entries = ModelLicenseCatalog::entries();
    for (const ModelLicenseCatalog::Entry &entry : entries) {
        auto *block = new QWidget(list);
        // Each block is named from its entry's id, which lets a block be found by name.
        block->setObjectName(QStringLiteral("license-") + entry.id);
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        auto *name = new QLabel(entry.name, block);
        QFont nameFont = name->font();
        nameFont.setWeight(QFont::DemiBold);
        name->setFont(nameFont);
        lines->addWidget(name);
        QLabel *copyright = secondaryLabel(entry.copyright, block);
        copyright->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(copyright);
        auto *links = new QHBoxLayout;
        links->setSpacing(12);
        // Each block's links are named for its entry: a screen reader tells the blocks apart.
        LinkLabel *license = linkLabel(entry.licenseName, entry.licenseURL, block);
        license->setAccessibleName(
            localizedFormat(QStringLiteral("License of %@: %@"), {entry.name, entry.licenseName}));
        LinkLabel *source = linkLabel(L("Source link"), entry.sourceURL, block);
        source->setAccessibleName(localizedFormat(QStringLiteral("Source code of %@"), {entry.name}));
        links->addWidget(license);
        links->addWidget(dotLabel(block));
        links->addWidget(source);
        links->addStretch(1);
        lines->addLayout(links);
        blocks->addWidget(block);
        // A divider follows each block whose id differs from the last entry's, so none follows the
        // final block; this relies on the ids being distinct.
        if (entry.id != entries.last().id) {
            auto *divider = new QFrame(list);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Sunken);
            blocks->addWidget(divider);
        }
    }
    blocks->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addWidget(line());

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 20, 20, 20);
    footer->addStretch(1);
    auto *done = new QPushButton(L("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setAccessibleName(L("Done"));
    // Default and auto-default, so Return accepts the sheet.
    done->setDefault(true);
    done->setAutoDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(done);
    column->addLayout(footer);
}

// A single section holding the general widget, with its other fields left empty.
SettingsSections aboutCategorySections(SettingsView &view)
{
    return {SettingsSection{QString(), generalSection(view), QString(), {}}};
}

// Tab moves through ReadingTabOrder first; only when that reports no move does the dialog's own
// focus chain decide.
bool ModelLicensesSheet::focusNextPrevChild(bool next)
{
    return ReadingTabOrder::moveFocus(this, next) || QDialog::focusNextPrevChild(next);
}

} // namespace velarix
