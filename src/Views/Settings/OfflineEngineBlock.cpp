/*
 * Shows and controls the install state of one offline engine. The constructor builds all widgets
 * once and wires the four buttons straight to the engine's install, uninstall and cancel slots.
 * After that, the class's update() rereads the engine's status, download progress and size, and
 * sets every label, the bar and each widget's visibility from them. It runs on construction, on
 * three engine signals, on every show after asking the engine to refresh, and on palette changes,
 * so nothing is kept between calls.
 */
#include "Views/Settings/OfflineEngineBlock.h"

#include "Models/Localization.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Views/Settings/OfflineEngineFigures.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Symbols.h"
#include "Views/TextTone.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velarix {

namespace {

// The bar runs from 0 to 1000 so that a fraction in 0...1 maps to steps of 0.1 %; for example,
// 0.42 becomes 420.
constexpr int kBarSteps = 1000;
// The failure label's height is capped at four lines of its font plus two pixels.
constexpr int kFailureLines = 4;
constexpr int kDetailsSpacing = 5;

constexpr int kStatusIconSize = 16;

// The symbol standing for the state; none for an install (an arrow glyph is used).
std::optional<Symbol> statusSymbol(LocalEngineStatus::Kind kind)
{
    // Installing has no symbol; update() then shows a down-arrow glyph as tinted text instead of a
    // pixmap.
    switch (kind) {
    case LocalEngineStatus::Kind::failed:
        return Symbol::exclamationTriangleFill;
    case LocalEngineStatus::Kind::notInstalled:
        return Symbol::plusCircle;
    case LocalEngineStatus::Kind::ready:
        return Symbol::checkmarkCircleFill;
    case LocalEngineStatus::Kind::installing:
        break;
    }
    return std::nullopt;
}

QColor tintColour(OfflineEngineTint tint, const QPalette &palette)
{
    switch (tint) {
    case OfflineEngineTint::accent:
        return palette.color(QPalette::Highlight);
    case OfflineEngineTint::orange:
        return TextTone::tintColour(warningColour(), palette);
    case OfflineEngineTint::green:
        return TextTone::tintColour(successColour(), palette);
    case OfflineEngineTint::secondary:
        break;
    }
    // Secondary, and any tint not listed, uses the palette's placeholder-text colour.
    return palette.color(QPalette::PlaceholderText);
}

// An absent figure hides its label; a present one is shown, even when its text is empty.
void setText(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

} // namespace

OfflineEngineBlock::OfflineEngineBlock(SmartOfflineEngineManager &engine, AIProvider provider, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_provider(provider)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sectionSpacing());

    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(sectionSpacing());
    m_statusIcon = new QLabel(this);
    m_statusIcon->setAccessibleName(L("Offline engine status"));
    m_statusTitle = new QLabel(this);
    m_size = makeSecondaryLabel(QString(), this);
    m_size->setWordWrap(false);
    statusRow->addWidget(m_statusIcon);
    statusRow->addWidget(m_statusTitle);
    statusRow->addStretch();
    statusRow->addWidget(m_size);
    layout->addLayout(statusRow);

    m_progressBox = new QWidget(this);
    auto *progressLayout = new QVBoxLayout(m_progressBox);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->setSpacing(kDetailsSpacing);
    m_progressMessage = makeSecondaryLabel(QString(), m_progressBox);
    m_progressBar = new QProgressBar(m_progressBox);
    m_progressBar->setRange(0, kBarSteps);
    m_progressBar->setTextVisible(false);
    progressLayout->addWidget(m_progressMessage);
    progressLayout->addWidget(m_progressBar);

    // The details sit inside the progress box, so hiding the box hides them too. update() also
    // hides the details on their own when there is no download progress.
    m_details = new QWidget(m_progressBox);
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(kDetailsSpacing);
    auto detailLabel = [this] {
        QLabel *label = makeSecondaryLabel(QString(), m_details);
        label->setWordWrap(false);
        return label;
    };
    auto detailRow = [details](QLabel *left, QLabel *right) {
        auto *row = new QHBoxLayout;
        row->setSpacing(sectionSpacing());
        row->addWidget(left);
        row->addStretch();
        // A row may have only a left label, pushed left by the stretch; every row built here has
        // both labels.
        if (right)
            row->addWidget(right);
        details->addLayout(row);
    };
    m_downloaded = detailLabel();
    m_percent = detailLabel();
    m_speed = detailLabel();
    m_remaining = detailLabel();
    m_eta = detailLabel();
    m_elapsed = detailLabel();
    m_idle = makeMessageLabel(warningColour(), m_details);
    detailRow(m_downloaded, m_percent);
    detailRow(m_speed, m_remaining);
    detailRow(m_eta, m_elapsed);
    details->addWidget(m_idle);
    progressLayout->addWidget(m_details);
    layout->addWidget(m_progressBox);

    m_failure = makeMessageLabel(warningColour(), this);
    m_failure->setMaximumHeight(m_failure->fontMetrics().lineSpacing() * kFailureLines + 2);
    layout->addWidget(m_failure);

    auto *buttons = new QHBoxLayout;
    m_install = new QPushButton(offlineEngineActionTitle(OfflineEngineAction::install), this);
    QFont prominent = m_install->font();
    prominent.setBold(true);
    m_install->setFont(prominent);
    m_reinstall = new QPushButton(offlineEngineActionTitle(OfflineEngineAction::reinstall), this);
    m_delete = new QPushButton(offlineEngineActionTitle(OfflineEngineAction::remove), this);
    m_cancel = new QPushButton(offlineEngineActionTitle(OfflineEngineAction::cancel), this);
    for (QPushButton *button : {m_install, m_reinstall, m_delete, m_cancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_install, &QPushButton::clicked, &m_engine, &SmartOfflineEngineManager::startOfflineInstall);
    // Install and Reinstall start the same engine call; only their titles and the states in which
    // they appear differ.
    connect(m_reinstall, &QPushButton::clicked, &m_engine, &SmartOfflineEngineManager::startOfflineInstall);
    connect(m_delete, &QPushButton::clicked, &m_engine, &SmartOfflineEngineManager::uninstall);
    connect(m_cancel, &QPushButton::clicked, &m_engine, &SmartOfflineEngineManager::cancelInstall);

    m_summary = makeSecondaryLabel(summary(m_provider), this);
    layout->addWidget(m_summary);

    connect(&m_engine, &SmartOfflineEngineManager::statusChanged, this, &OfflineEngineBlock::update);
    connect(&m_engine, &SmartOfflineEngineManager::downloadProgressChanged, this, &OfflineEngineBlock::update);
    connect(&m_engine, &SmartOfflineEngineManager::diskUsageBytesChanged, this, &OfflineEngineBlock::update);
    // The first update fills the widgets from the engine's current state before any signal
    // arrives.
    update();
}

void OfflineEngineBlock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The engine is asked to reread its state before the block is refilled, so a block shown again
    // reflects changes made while it was hidden.
    m_engine.refreshStatus();
    update();
}

void OfflineEngineBlock::changeEvent(QEvent *event)
{
    // Here update() resolves to the class's own method, which rebuilds the tinted symbol in the
    // new palette's colours.
    QWidget::changeEvent(event);
    // The status symbol is painted in the palette's colours.
    if (event->type() == QEvent::PaletteChange)
        update();
}

void OfflineEngineBlock::update()
{
    const LocalEngineStatus &status = m_engine.status();
    const OfflineEngineStatusLook look = offlineEngineStatusLook(status);
    const QColor tint = tintColour(look.tint, palette());
    // setPixmap replaces any earlier text and setText replaces any earlier pixmap, so switching
    // between a symbol and the arrow glyph leaves nothing behind.
    if (const std::optional<Symbol> symbol = statusSymbol(status.kind())) {
        TextTone::primary(m_statusIcon);
        m_statusIcon->setPixmap(symbolIcon(*symbol, tint).pixmap(kStatusIconSize, kStatusIconSize));
    } else {
        m_statusIcon->setPixmap(QPixmap());
        m_statusIcon->setText(QStringLiteral("⬇"));
        TextTone::tinted(m_statusIcon, tint);
    }
    m_statusTitle->setText(look.title);
    m_size->setText(formatFileSize(m_engine.displaySizeBytes()));

    const bool installing = status.isInstalling();
    const auto &progress = m_engine.downloadProgress();
    m_progressBox->setVisible(installing);
    // The message and the bar change only while installing; at other times the box is hidden and
    // keeps its last values.
    if (installing) {
        m_progressMessage->setText(status.message());
        // Example: a download at 42 % gives 0.42, which rounds to 420 of 1000 steps. With no
        // percent and a fraction of 0, the sliver of 0.01 gives 10 steps.
        m_progressBar->setValue(qRound(installProgressValue(status.fraction(), progress) * kBarSteps));
        m_progressBar->setAccessibleName(status.message());
    }
    m_details->setVisible(installing && progress.has_value());
    if (installing && progress) {
        const DownloadDetails figures = downloadDetails(*progress);
        m_downloaded->setText(figures.downloaded);
        setText(m_percent, figures.percent);
        m_speed->setText(figures.speed);
        setText(m_remaining, figures.remaining);
        setText(m_eta, figures.eta);
        m_elapsed->setText(figures.elapsed);
        setText(m_idle, figures.idle);
        // The joined figures give screen readers the whole detail block as one name.
        m_details->setAccessibleName(figures.joined());
    }

    const bool failed = status.kind() == LocalEngineStatus::Kind::failed;
    m_failure->setVisible(failed);
    // The text is cleared outside the failed state, so the hidden label holds no stale message.
    m_failure->setText(failed ? status.message() : QString());

    const QList<OfflineEngineAction> actions = offlineEngineActions(status);
    // A button is visible only when its action is in the list for the status. Ready shows
    // Reinstall and Delete, installing shows Cancel, and not-installed or failed shows Install.
    m_install->setVisible(actions.contains(OfflineEngineAction::install));
    m_reinstall->setVisible(actions.contains(OfflineEngineAction::reinstall));
    m_delete->setVisible(actions.contains(OfflineEngineAction::remove));
    m_cancel->setVisible(actions.contains(OfflineEngineAction::cancel));
}

} // namespace velarix
