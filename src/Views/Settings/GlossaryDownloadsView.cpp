/*
 * Builds the glossary section from a GlossaryDownloads model: a column of package rows above a
 * fixed manual row of two language pickers, a Download button and a warning note. The pickers and
 * the button write into the model. Each changed signal from the model schedules one rebuild on the
 * next event-loop turn. That rebuild discards every package row, makes new ones from
 * displayedPackages, and brings the manual row back in line with the model. Each row's controls
 * follow its RowKind and carry accessible names built from its label.
 */
#include "Views/Settings/GlossaryDownloadsView.h"

#include "Models/Localization.h"
#include "Views/Settings/GlossaryDownloads.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/VelarixStyles.h"
#include "Views/Settings/SectionText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velarix {

namespace {

constexpr int kPackageSpacing = 10;
constexpr int kEntrySpacing = 4;
constexpr int kLanguagePickerWidth = 150;
// An indeterminate bar this small serves as the busy rows' spinner.
constexpr QSize kSpinnerSize{36, 6};

SearchableLanguagePicker *makeLanguagePicker(const QString &selection, QWidget *parent)
{
    // Both pickers list only languages with published glossary data, in the sorted order that
    // languagesWithData builds.
    return new SearchableLanguagePicker(selection, kLanguagePickerWidth, true, false, GlossaryDownloads::languagesWithData(),
                                        parent);
}

} // namespace

GlossaryDownloadsView::GlossaryDownloadsView(GlossaryDownloads &downloads, QWidget *parent)
    : QWidget(parent), m_downloads(downloads)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kEntrySpacing, 0, kEntrySpacing);
    layout->setSpacing(kPackageSpacing);
    // Holds only the package rows, so refresh can empty it without touching the manual row below.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(kPackageSpacing);
    layout->addLayout(m_rows);

    auto *manualRow = new QHBoxLayout;
    manualRow->setSpacing(kPackageSpacing);
    auto *source = makeLanguagePicker(downloads.manualSource(), this);
    source->setAccessibleNamer([](const QString &language) {
        return localizedFormat(QStringLiteral("Glossary source language: %@"), {language});
    });
    auto *target = makeLanguagePicker(downloads.manualTarget(), this);
    target->setAccessibleNamer([](const QString &language) {
        return localizedFormat(QStringLiteral("Glossary target language: %@"), {language});
    });
    m_sourcePicker = source;
    m_targetPicker = target;
    auto *arrow = new QLabel(QStringLiteral("\u2194"), this);
    setSecondaryColor(arrow);
    m_manualDownload = new QPushButton(L("Download"), this);
    m_manualDownload->setObjectName(QStringLiteral("manualDownload"));
    manualRow->addWidget(m_sourcePicker);
    manualRow->addWidget(arrow);
    manualRow->addWidget(m_targetPicker);
    manualRow->addWidget(m_manualDownload);
    manualRow->addStretch(1);
    layout->addLayout(manualRow);
    m_manualNote = makeSecondaryText(QString(), this);
    setWarningColor(m_manualNote);
    layout->addWidget(m_manualNote);

    // A picker change goes straight into the model, whose changed signal comes back here through
    // scheduleRefresh.
    connect(source, &SearchableLanguagePicker::selectionChanged, &downloads, &GlossaryDownloads::setManualSource);
    connect(target, &SearchableLanguagePicker::selectionChanged, &downloads, &GlossaryDownloads::setManualTarget);
    connect(m_manualDownload, &QPushButton::clicked, &downloads, &GlossaryDownloads::downloadManualPackage);
    connect(&downloads, &GlossaryDownloads::changed, this, &GlossaryDownloadsView::scheduleRefresh);
    // Fills the rows once now, since the model emits nothing until something changes.
    refresh();
}

void GlossaryDownloadsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs the base handling first, then has the model re-read installed directions each time the
    // section is shown.
    m_downloads.appear();
}

void GlossaryDownloadsView::scheduleRefresh()
{
    // Rows are rebuilt on the next turn: a row's own button may be the one that changed it.
    if (m_refreshQueued)
        return;
    // Several changed signals within one turn collapse into a single rebuild.
    m_refreshQueued = true;
    QTimer::singleShot(0, this, &GlossaryDownloadsView::refresh);
}

void GlossaryDownloadsView::refresh()
{
    // Cleared first, so a changed signal emitted during this rebuild queues another one.
    m_refreshQueued = false;
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // Rows are hidden at once but deleted later, since the click that triggered this
            // rebuild may still be running inside one of their buttons.
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    // makeEntry fetches the list again and picks by index, so the count here and the lists it
    // reads come from the same model state within this call.
    const auto packages = m_downloads.displayedPackages();
    for (int index = 0; index < packages.size(); ++index)
        m_rows->addWidget(makeEntry(index));

    // Re-applying the model's selections keeps the pickers in step with the model.
    m_sourcePicker->setSelection(m_downloads.manualSource());
    m_targetPicker->setSelection(m_downloads.manualTarget());
    m_manualDownload->setEnabled(m_downloads.canDownloadManualPackage());
    m_manualNote->setText(m_downloads.manualNote());
    // An empty note is hidden so it takes no space under the manual row.
    m_manualNote->setVisible(!m_manualNote->text().isEmpty());
}

QWidget *GlossaryDownloadsView::makeEntry(int index)
{
    // The package is copied into each click handler, so a handler still acts on its own package
    // after the rows have been rebuilt.
    const GlossaryPackage package = m_downloads.displayedPackages().at(index);
    const QString label = m_downloads.label(package);
    auto *entry = new QWidget(this);
    entry->setObjectName(QStringLiteral("glossary-") + package.id());
    auto *entryLayout = new QVBoxLayout(entry);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->setSpacing(kEntrySpacing);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(label, entry));
    row->addStretch(1);
    // Each row's controls are named for its glossary: a screen reader tells the rows apart.
    const auto named = [&label](QWidget *control, const char *format) {
        // The format's %@ is filled with the row label, giving for example "Delete German ↔
        // English (US) glossary"; the description is the bare label.
        control->setAccessibleName(localizedFormat(QString::fromUtf8(format), {label}));
        control->setAccessibleDescription(label);
    };

    switch (m_downloads.rowKind(package)) {
    case GlossaryDownloads::RowKind::installed: {
        if (const QString size = m_downloads.sizeText(package); !size.isEmpty())
            row->addWidget(makeSecondaryText(size, entry));
        auto *remove = new QPushButton(L("Delete"), entry);
        named(remove, "Delete %@ glossary");
        connect(remove, &QPushButton::clicked, this, [this, package] { m_downloads.deletePackage(package); });
        row->addWidget(remove);
        break;
    }
    case GlossaryDownloads::RowKind::noData:
        row->addWidget(makeSecondaryText(L("No data"), entry));
        break;
    case GlossaryDownloads::RowKind::busy: {
        auto *spinner = new QProgressBar(entry);
        // A range of 0 to 0 makes the bar indeterminate.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(kSpinnerSize);
        named(spinner, "Downloading %@ glossary");
        row->addWidget(spinner);
        auto *button = new QPushButton(L("Download"), entry);
        // Busy rows keep a disabled Download button beside the spinner, so the row keeps the same
        // controls as in the download state.
        button->setEnabled(false);
        named(button, "Download %@ glossary");
        row->addWidget(button);
        break;
    }
    case GlossaryDownloads::RowKind::download:
    case GlossaryDownloads::RowKind::retry: {
        // rowKind is asked again to tell apart the two cases that share this branch.
        const bool retry = m_downloads.rowKind(package) == GlossaryDownloads::RowKind::retry;
        auto *button = new QPushButton(retry ? L("Retry") : L("Download"), entry);
        named(button, retry ? "Retry downloading %@ glossary" : "Download %@ glossary");
        connect(button, &QPushButton::clicked, this, [this, package] { m_downloads.downloadPackage(package); });
        row->addWidget(button);
        break;
    }
    }
    entryLayout->addLayout(row);

    // Any activity, failures included, adds a mouse-selectable line under the row; failures get
    // the warning colour.
    if (const auto activity = m_downloads.activityLine(package)) {
        auto *line = makeSecondaryText(activity->text, entry);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (activity->failed)
            setWarningColor(line);
        entryLayout->addWidget(line);
    }
    return entry;
}

} // namespace velarix
