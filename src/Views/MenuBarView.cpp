/*
 * Builds the tray pop-up. MenuBarTrayContent lays out the header, the warning row, the pair rows
 * and the buttons, and shows only what it is given. MenuBarView wraps it in a frameless pop-up
 * surface, feeds it from AppSettings and AppModel signals, and turns each button action into
 * hiding the pop-up followed by the real action. Pair rows are rebuilt from scratch on each
 * setPairs, and the content's fixed width is then recomputed from the rows' own size hints.
 * Shortcuts reach the content through the pop-up's keyPressEvent.
 */
#include "Views/MenuBarView.h"

#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Models/SettingsFileWarning.h"
#include "Shell/AppModel.h"
#include "Shell/OptionClickMenuManager.h"
#include "Views/BusyIndicator.h"
#include "Views/StyleTweaker.h"
#include "Views/Symbols.h"
#include "Views/TextTone.h"
#include "Views/TopLevelAccessible.h"
#include "Views/VelarixStyles.h"
#include "platform/DesktopAppearance.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

namespace velarix {

namespace {

// Room left between the tray panel and the edges of the screen when it widens for its rows.
constexpr int kScreenMargin = 16;
// The warning sign before the settings file's line.
const QColor kWarningRed(0xff, 0x3b, 0x30);
constexpr int kWarningSignSize = 14;

// A one-line label that asks for the width of its whole text, cuts the text at the end when it
// gets less, and gives way first.
class ElidedLabel final : public QLabel {
public:
    // The tooltip and the accessible name keep the full text even while the shown text is cut.
    ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), m_full(text)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setToolTip(text);
        setAccessibleName(text);
        setText(text);
    }
    QString fullText() const { return m_full; }
    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        // Measured from m_full, not text(): after a resize text() holds the elided string, and the
        // hint would shrink with it.
        const int textWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_full)));
        return {textWidth + margins.left() + margins.right() + 2 * margin(),
                QLabel::sizeHint().height()};
    }
    // A zero minimum width lets the layout squeeze this label before the hot-key label, whose
    // policy is Fixed.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Elided again from the full text on every resize; a 200 px text in a 120 px label shows
        // its start followed by an ellipsis.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width())));
    }

private:
    QString m_full;
};

} // namespace

MenuBarTrayContent::MenuBarTrayContent(Actions actions, const StyleTweaker *tweaker, QWidget *parent)
    : QWidget(parent), m_tweaker(tweaker ? *tweaker : StyleTweaker::shared()), m_actions(std::move(actions))
{
    const int padding = int(m_tweaker.usedTrayPadding());
    // The styled width is only the starting point; fitWidthToRows may widen the content later.
    setFixedWidth(int(m_tweaker.usedTrayWidth()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(m_tweaker.usedTrayContentSpacing()));

    // Header: the title over the status, the spinner at the right.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(int(m_tweaker.spacing.xs), 0, int(m_tweaker.spacing.xs), 0);
    header->setSpacing(int(m_tweaker.spacing.sm));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Velarix"), this);
    title->setObjectName(QStringLiteral("trayTitle"));
    title->setFont(velarix::font(m_tweaker.typography.panelTitle));
    texts->addWidget(title);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("trayStatus"));
    m_status->setFont(velarix::font(m_tweaker.typography.bodyHint));
    m_status->setWordWrap(true);
    TextTone::secondary(m_status);
    // At most two lines.
    m_status->setMaximumHeight(QFontMetrics(m_status->font()).lineSpacing() * 2 + 2);
    texts->addWidget(m_status);
    header->addLayout(texts, 1);
    m_spinner = new BusyIndicator(this);
    m_spinner->hide();
    header->addWidget(m_spinner, 0, Qt::AlignTop);
    column->addLayout(header);

    // The settings file's warning, under the status it outlasts.
    m_fileWarningRow = new QWidget(this);
    auto *warningLayout = new QHBoxLayout(m_fileWarningRow);
    warningLayout->setContentsMargins(int(m_tweaker.spacing.xs), 0, int(m_tweaker.spacing.xs), 0);
    warningLayout->setSpacing(int(m_tweaker.spacing.sm));
    auto *sign = new QLabel(m_fileWarningRow);
    sign->setPixmap(symbolIcon(Symbol::exclamationTriangleFill, kWarningRed).pixmap(kWarningSignSize, kWarningSignSize));
    sign->setFixedSize(kWarningSignSize, kWarningSignSize);
    warningLayout->addWidget(sign, 0, Qt::AlignTop);
    m_fileWarning = new QLabel(m_fileWarningRow);
    m_fileWarning->setObjectName(QStringLiteral("traySettingsFileWarning"));
    m_fileWarning->setFont(velarix::font(m_tweaker.typography.bodyHint));
    m_fileWarning->setTextFormat(Qt::PlainText);
    m_fileWarning->setWordWrap(true);
    warningLayout->addWidget(m_fileWarning, 1);
    m_fileWarningRow->hide();
    column->addWidget(m_fileWarningRow);

    // The pairs, in a content well.
    m_pairsWell = new VelarixContentWell(this, std::nullopt, &m_tweaker);
    m_pairsWell->setObjectName(QStringLiteral("trayPairs"));
    m_pairsLayout = new QVBoxLayout(m_pairsWell);
    m_pairsLayout->setSpacing(0);
    column->addWidget(m_pairsWell);

    auto *manual = new QPushButton(this);
    m_manual = manual;
    manual->setObjectName(QStringLiteral("trayTranslationWindow"));
    // As the default button it answers Enter.
    manual->setDefault(true);
    manual->setMinimumHeight(30);
    // Each action is checked when the button is clicked, so an empty std::function makes the
    // button do nothing.
    connect(manual, &QPushButton::clicked, this, [this] {
        if (m_actions.onManualTranslation)
            m_actions.onManualTranslation();
    });
    column->addWidget(manual);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(int(m_tweaker.spacing.footerSpacing));
    auto *settings = new QPushButton(this);
    m_settingsButton = settings;
    settings->setObjectName(QStringLiteral("traySettings"));
    // The tooltip only shows the shortcut in native text; the key itself is handled by
    // handleShortcut.
    settings->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText));
    connect(settings, &QPushButton::clicked, this, [this] {
        if (m_actions.onSettings)
            m_actions.onSettings();
    });
    auto *quit = new QPushButton(this);
    m_quitButton = quit;
    quit->setObjectName(QStringLiteral("trayQuit"));
    quit->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText));
    connect(quit, &QPushButton::clicked, this, [this] {
        if (m_actions.onQuit)
            m_actions.onQuit();
    });
    footer->addWidget(settings);
    footer->addStretch(1);
    footer->addWidget(quit);
    column->addLayout(footer);
    // The button texts and accessible names are first set here, so they stay empty until this
    // call.
    retranslate();
}

void MenuBarTrayContent::retranslate()
{
    m_spinner->setAccessibleName(L("Translating…"));
    // English keys go through L for the interface language, and the accessible names copy the
    // translated text.
    for (auto [button, english] : {std::pair{m_manual, "Translation Window"}, std::pair{m_settingsButton, "Settings"},
                                   std::pair{m_quitButton, "Quit"}}) {
        button->setText(L(english));
        button->setAccessibleName(button->text());
    }
}

bool MenuBarTrayContent::handleShortcut(const QKeyCombination &keys)
{
    // Ctrl+, opens the settings, Ctrl+Q quits (a pop-up takes no window shortcuts).
    const std::function<void()> *action = nullptr;
    // Matches the exact combination only: Ctrl+Shift+Q, for example, is not taken.
    if (keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Comma))
        action = &m_actions.onSettings;
    else if (keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Q))
        action = &m_actions.onQuit;
    // A matched key with no action set counts as unhandled, so the event goes on to QWidget.
    if (!action || !*action)
        return false;
    (*action)();
    return true;
}

bool MenuBarTrayContent::showsSpinner() const
{
    // isHidden rather than isVisible: this stays true while the spinner is switched on but the
    // pop-up itself is off screen.
    return !m_spinner->isHidden();
}

void MenuBarTrayContent::setStatus(const QString &status, bool isBusy)
{
    m_status->setText(status);
    m_status->setAccessibleName(status);
    m_spinner->setVisible(isBusy);
}

void MenuBarTrayContent::setSettingsFileWarning(const QString &text)
{
    m_fileWarning->setText(text);
    // An empty text hides the whole row, sign included.
    m_fileWarningRow->setVisible(!text.isEmpty());
}

void MenuBarTrayContent::setPairs(const QList<LanguagePair> &pairs, const QLocale &locale)
{
    // Every earlier child is deleted, dividers included; item->widget() is null for items that
    // hold no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_pairsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // m_rows and m_empty pointed into the widgets just deleted.
    m_rows.clear();
    m_empty = nullptr;
    const int xs = int(m_tweaker.spacing.xs);
    const int sm = int(m_tweaker.spacing.sm);
    // The empty case returns before fitWidthToRows, so the content keeps the width it had before.
    if (pairs.isEmpty()) {
        const int md = int(m_tweaker.spacing.md);
        m_pairsLayout->setContentsMargins(md, md, md, md);
        m_empty = new QLabel(L("No language pairs enabled"), m_pairsWell);
        m_empty->setObjectName(QStringLiteral("trayNoPairs"));
        m_empty->setFont(velarix::font(m_tweaker.typography.bodyHint));
        m_empty->setWordWrap(true);
        TextTone::secondary(m_empty);
        m_pairsLayout->addWidget(m_empty);
        return;
    }
    m_pairsLayout->setContentsMargins(0, xs, 0, xs);
    for (qsizetype n = 0; n < pairs.size(); ++n) {
        const LanguagePair &pair = pairs.at(n);
        Row row;
        // Dividers go only between rows: the first row gets none, and row.divided records which
        // rows have one.
        if (n >= 1) {
            auto *dividerBox = new QWidget(m_pairsWell);
            auto *dividerLayout = new QHBoxLayout(dividerBox);
            dividerLayout->setContentsMargins(xs, 0, xs, 0);
            dividerLayout->addWidget(makeDivider(Qt::Horizontal, dividerBox));
            m_pairsLayout->addWidget(dividerBox);
            row.divided = true;
        }
        auto *line = new QWidget(m_pairsWell);
        // The object name is built from the pair's id, so each row can be found by name.
        line->setObjectName(QStringLiteral("trayPair-") + pair.id.toString(QUuid::WithoutBraces));
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(sm, xs, sm, xs);
        layout->setSpacing(sm);
        const QString direction = languageDisplayName(pair.source, locale) + QStringLiteral(" → ")
            + languageDisplayName(pair.target, locale);
        auto *directionLabel = new ElidedLabel(direction, line);
        directionLabel->setFont(velarix::font(m_tweaker.typography.pairDirection));
        row.direction = directionLabel;
        // A pair without a hot key shows a dash, is spoken as "No hotkey" and uses the tertiary
        // tone.
        auto *hotKey = new QLabel(pair.hotKey ? pair.hotKey->desktopString() : QStringLiteral("—"), line);
        hotKey->setFont(velarix::font(m_tweaker.typography.hotKeyLabel));
        // A fixed policy keeps the hot key whole, so the direction label is the one that gives
        // way.
        hotKey->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        hotKey->setAccessibleName(pair.hotKey ? hotKey->text() : L("No hotkey"));
        if (pair.hotKey)
            TextTone::secondary(hotKey);
        else
            TextTone::tertiary(hotKey);
        row.hotKey = hotKey;
        layout->addWidget(directionLabel, 1);
        layout->addSpacing(sm);
        layout->addWidget(hotKey);
        m_pairsLayout->addWidget(line);
        m_rows.append(row);
    }
    fitWidthToRows();
}

void MenuBarTrayContent::fitWidthToRows()
{
    // The panel keeps its width unless a row needs more: then it widens so that the row shows
    // both languages whole, as far as the screen allows (beyond it the row is cut at its end).
    // Rows just added to a panel on screen are shown only later, so each row is measured by
    // itself rather than through the well's layout.
    const int styled = int(m_tweaker.usedTrayWidth());
    int rowWidth = 0;
    for (const Row &row : std::as_const(m_rows))
        rowWidth = std::max(rowWidth, row.direction->parentWidget()->sizeHint().width());
    const QMargins well = m_pairsWell->contentsMargins() + m_pairsLayout->contentsMargins();
    // Example: a styled width of 300, a widest row of 340, well and layout margins of 8 on each
    // side and a padding of 12 give max(300, 340 + 16 + 24) = 380.
    int width = std::max(styled, rowWidth + well.left() + well.right() + 2 * int(m_tweaker.usedTrayPadding()));
    if (const QScreen *shownOn = screen())
        width = std::min(width, std::max(styled, shownOn->availableGeometry().width() - 2 * kScreenMargin));
    setFixedWidth(width);
}

MenuBarView::MenuBarView(AppSettings &settings, AppModel &model, OptionClickMenuManager &optionClick,
                         std::function<void()> openSettings, std::function<void()> quit, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      m_settings(settings),
      m_model(model),
      m_optionClick(optionClick)
{
    TopLevelAccessible::install();
    setObjectName(QStringLiteral("VelarixTray"));
    setAccessibleName(QStringLiteral("Velarix"));
    // The translucent background is set only when compositing is active; otherwise the surface is
    // given 0.0 and the window stays opaque.
    const bool rounded = DesktopAppearance::shared().compositingActive();
    if (rounded)
        setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize ties the pop-up to its content's size hint, so a width set by fitWidthToRows
    // resizes the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *surface = new VelarixFloatingSurface(this, rounded ? std::nullopt : std::optional<double>(0.0));
    auto *surfaceLayout = new QVBoxLayout(surface);
    surfaceLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface);

    MenuBarTrayContent::Actions actions;
    // Each action hides the pop-up before acting, so the tray is gone before a window opens or the
    // application quits.
    actions.onManualTranslation = [this] {
        hide();
        m_model.manualTranslationAction();
    };
    actions.onSettings = [this, openSettings = std::move(openSettings)] {
        hide();
        if (openSettings)
            openSettings();
    };
    actions.onQuit = [this, quit = std::move(quit)] {
        hide();
        if (quit)
            quit();
    };
    // A null tweaker makes the content use StyleTweaker::shared().
    m_content = new MenuBarTrayContent(std::move(actions), nullptr, surface);
    surfaceLayout->addWidget(m_content);

    connect(&m_model, &AppModel::statusChanged, this, &MenuBarView::updateStatus);
    connect(&m_model, &AppModel::isBusyChanged, this, &MenuBarView::updateStatus);
    connect(&m_settings, &AppSettings::pairsChanged, this, &MenuBarView::updatePairs);
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &MenuBarView::retranslate);
    connect(&m_settings, &AppSettings::settingsWriteFailureChanged, this, &MenuBarView::updateSettingsFileWarning);
    updatePairs();
    updateStatus();
    updateSettingsFileWarning();
}

void MenuBarView::prepareFirstOpening()
{
    const StyleTweaker &tweaker = StyleTweaker::shared();
    // Each of the four font roles measures a sample string; the result is thrown away, because
    // only the loading it causes matters.
    for (const StyleFontRole role : {tweaker.typography.panelTitle, tweaker.typography.bodyHint,
                                     tweaker.typography.pairDirection, tweaker.typography.hotKeyLabel})
        QFontMetrics(velarix::font(role)).horizontalAdvance(QStringLiteral("Velarix English (US) Ctrl+Alt+T"));
}

QList<LanguagePair> MenuBarView::enabledPairs() const
{
    return m_settings.enabledPairs();
}

void MenuBarView::onAppearAction()
{
    // Starts the hot keys, applies the m_optionClick setting and refreshes the idle status.
    m_model.startHotKeys();
    m_optionClick.setEnabled(m_settings.optionRightClickMenu());
    m_model.refreshIdleStatus();
}

void MenuBarView::updatePairs()
{
    // Rebuilds every row; the language names depend on the interface language's locale.
    m_content->setPairs(enabledPairs(), velarix::locale(m_settings.appLanguage()));
}

void MenuBarView::retranslate()
{
    // The rows and the warning line are rebuilt too, since their texts also depend on the
    // language.
    m_content->retranslate();
    updatePairs();
    updateSettingsFileWarning();
}

void MenuBarView::updateSettingsFileWarning()
{
    const std::optional<SettingsFileWarning> warning = SettingsFileWarning::of(m_settings.settingsWriteFailure());
    // When there is no warning, the empty text hides the row.
    m_content->setSettingsFileWarning(warning ? warning->trayLine : QString());
}

void MenuBarView::updateStatus()
{
    m_content->setStatus(m_model.status(), m_model.isBusy());
}

void MenuBarView::setVisible(bool visible)
{
    // A pop-up hands the keyboard to its focus child once it is on screen: naming the first
    // control before each opening makes every opening start there.
    if (visible && !isVisible())
        m_content->firstControl()->setFocus(Qt::PopupFocusReason);
    // showEvent, which runs the per-showing refresh, comes through this call after the focus has
    // been named.
    QWidget::setVisible(visible);
}

void MenuBarView::keyPressEvent(QKeyEvent *event)
{
    // Keys the content does not take go to QWidget's default handling.
    if (!m_content->handleShortcut(event->keyCombination()))
        QWidget::keyPressEvent(event);
}

void MenuBarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    onAppearAction();
    updatePairs();
    updateStatus();
}

} // namespace velarix
