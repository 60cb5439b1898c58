/*
 * The settings window: a sidebar with the translation-window button, the category list and the
 * language pop-up, beside a detail column with title, subtitle, the settings-file banner row and a
 * stack of category pages. A SettingsWindowState holds the selected category and the sheet flags,
 * and its signals drive showSelectedCategory and presentRequestedSheets. Each page is built the
 * first time its category is shown and cached in m_built. buildContent rebuilds everything on a
 * language change, and startAfresh replaces the state and pages when the window reopens after a
 * close. Moves, resizes and screen changes queue a single fitToScreen that keeps the window within
 * the work area.
 */
#include "Views/Settings/SettingsView.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Shell/AppModel.h"
#include "Views/ReadingTabOrder.h"
#include "Views/Settings/AboutCategory.h"
#include "Views/Settings/AccessibilityCategory.h"
#include "Views/Settings/SettingsFileBanner.h"
#include "Views/Settings/SettingsForm.h"
#include "Views/StyleTweaker.h"
#include "Views/Symbols.h"
#include "Views/TopLevelAccessible.h"
#include "Views/VelarixStyles.h"
#include "platform/ApplicationColorScheme.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace velarix {

namespace {

constexpr int kPopUpHeight = 28;
// The opening size: this much larger than the minimum, where the screen has room.
constexpr QSize kOpeningExtra(80, 60);

// The pop-up's titles: "System" in the interface language, each language in its own.
QString languageTitle(AppLanguage language)
{
    // Only "System" is translated; every other name is written in its own language, so a reader
    // finds their language whatever the interface shows.
    switch (language) {
    case AppLanguage::system: return L("System");
    case AppLanguage::english: return QStringLiteral("English");
    case AppLanguage::russian: return QStringLiteral("Русский");
    case AppLanguage::chineseSimplified: return QStringLiteral("中文（简体）");
    case AppLanguage::spanish: return QStringLiteral("Español");
    case AppLanguage::hindi: return QStringLiteral("हिन्दी");
    case AppLanguage::german: return QStringLiteral("Deutsch");
    case AppLanguage::french: return QStringLiteral("Français");
    }
    return QString();
}

QIcon categoryIcon(SettingsCategory category, const QPalette &colors)
{
    // Theme icons are tried in the order given; when the theme has none of them, the style's
    // standard icon for the category is used.
    for (const QString &name : settingsCategoryIconNames(category)) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    QStyle *style = QApplication::style();
    switch (category) {
    case SettingsCategory::translation: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case SettingsCategory::languages: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case SettingsCategory::behavior: return style->standardIcon(QStyle::SP_ComputerIcon);
    case SettingsCategory::accessibility:
        // The style has no accessibility icon (its warning sign would read as a fault): our own
        // figure, in the row's text colours.
        return symbolIcon(Symbol::accessibility, colors.color(QPalette::Text), colors.color(QPalette::HighlightedText));
    case SettingsCategory::general: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    return {};
}

// The sidebar's surface, a shade darker than the window, from the palette it paints with.
class SidebarSurface final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), settingsSidebarColour(palette()));
    }
};

} // namespace

QColor settingsSidebarColour(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    // A darker factor of 115 in a dark scheme and 104 in a light one: in the light case a window
    // value of 240 becomes about 231.
    return window.darker(colorSchemeOfPalette(palette) == ColorScheme::dark ? 115 : 104);
}

// Dispatches to each category's own builder; general is built by aboutCategorySections.
SettingsSections settingsCategorySections(SettingsCategory category, SettingsView &view)
{
    switch (category) {
    case SettingsCategory::translation: return translationCategorySections(view);
    case SettingsCategory::languages: return languagesCategorySections(view);
    case SettingsCategory::behavior: return behaviorCategorySections(view);
    case SettingsCategory::accessibility: return accessibilityCategorySections(view);
    case SettingsCategory::general: return aboutCategorySections(view);
    }
    return {};
}

SettingsView::SettingsView(SettingsContext context, SettingsWindowState::Hooks hooks, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    TopLevelAccessible::install();
    // When the caller gives no clearKeyFocus, the default clears the focus widget of the
    // application's active window.
    if (!hooks.clearKeyFocus) {
        hooks.clearKeyFocus = [] {
            if (QWidget *window = QApplication::activeWindow()) {
                if (QWidget *focused = window->focusWidget())
                    focused->clearFocus();
            }
        };
    }
    // The hooks are kept, so startAfresh can build a new state with the same hooks.
    m_hooks = std::move(hooks);
    m_state = std::make_unique<SettingsWindowState>(context, m_hooks);
    setObjectName(QStringLiteral("VelarixSettingsWindow"));
    const SettingsLayoutTokens &tokens = StyleTweaker::shared().settings;
    m_fit.designMinimum = QSize(int(tokens.minWidth), int(tokens.minHeight));
    // Example: a design minimum of 700×500 opens at 780×560, before fitToScreen shrinks it to the
    // screen.
    m_fit.designOpening = m_fit.designMinimum + kOpeningExtra;
    resize(m_fit.designOpening);
    fitToScreen();
    // Ctrl+W closes the window, as the window manager's close does.
    auto *closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    connectState();
    connect(&context.model, &AppModel::accessibilityStateChanged, this, &SettingsView::updateBanners);
    connect(&context.settings, &AppSettings::settingsWriteFailureChanged, this, &SettingsView::updateFileBanner);
    // A new interface language replaces the whole content (after the pop-up's own signal).
    connect(&context.settings, &AppSettings::appLanguageChanged, this, &SettingsView::rebuild, Qt::QueuedConnection);

    // The model-licences sheet opens while the state's flag asks for it, and the flag is cleared
    // when the dialog finishes.
    registerSheet([this] { return m_state->showModelLicensesSheet(); },
                  [this]() -> QDialog * { return new ModelLicensesSheet(this); },
                  [this] { m_state->setShowModelLicensesSheet(false); });
    buildContent();
}

SettingsView::~SettingsView()
{
    // The categories' widgets work on the state's models, so they go before the state.
    delete m_content.data();
}

void SettingsView::connectState()
{
    connect(m_state.get(), &SettingsWindowState::selectedCategoryChanged, this, &SettingsView::showSelectedCategory);
    connect(m_state.get(), &SettingsWindowState::sheetFlagsChanged, this, &SettingsView::presentRequestedSheets);
}

void SettingsView::startAfresh()
{
    // Does nothing unless a real close happened (a non-spontaneous hide), so restoring a minimised
    // window keeps the current visit.
    if (!m_closed)
        return;
    m_closed = false;
    // The sheets go with the window (each is a dialog of its own, closed by done()).
    for (QDialog *sheet : findChildren<QDialog *>(Qt::FindDirectChildrenOnly)) {
        if (!sheet->isHidden())
            sheet->reject();
    }
    // The categories' forms work on the state's models, so they go first; the sidebar and
    // the header hold nothing of their own and stay.
    for (const Page &page : std::as_const(m_built))
        delete page.page;
    // The page widgets are deleted above; the map of them is emptied here.
    m_built.clear();
    const SettingsContext context = m_state->context();
    // The new state has the same context and hooks; the old state's signals went with it, so
    // connectState wires the new one.
    m_state = std::make_unique<SettingsWindowState>(context, m_hooks);
    connectState();
    // Builds and shows the page for the new state's selection.
    showSelectedCategory();
}

void SettingsView::registerSheet(std::function<bool()> isRequested, std::function<QDialog *()> make,
                                 std::function<void()> dismissed)
{
    m_sheets.append(Sheet{std::move(isRequested), std::move(make), std::move(dismissed), {}});
}

void SettingsView::presentRequestedSheets()
{
    for (Sheet &sheet : m_sheets) {
        // A sheet already recorded in open is not made a second time, and one whose flag is off is
        // skipped.
        if (sheet.open || !sheet.isRequested())
            continue;
        QDialog *dialog = sheet.make();
        // When make gives no dialog, nothing is recorded, so the sheet is tried again at the next
        // flag change.
        if (!dialog)
            continue;
        sheet.open = dialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        // Copied, so the lambda does not point into m_sheets, whose storage may move when more
        // sheets are appended.
        const std::function<void()> dismissed = sheet.dismissed;
        connect(dialog, &QDialog::finished, this, [dismissed] {
            if (dismissed)
                dismissed();
        });
        // open() shows the window-modal sheet without blocking, and finished reports its end.
        dialog->open();
    }
}

void SettingsView::rebuild()
{
    buildContent();
}

void SettingsView::buildContent()
{
    setWindowTitle(L("Velarix Settings"));
    // The old content is hidden at once and deleted only when control returns to the event loop.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // The cached pages lie inside the old content, so the cache is emptied and pages are built
    // again on demand.
    m_built.clear();
    m_content = new QWidget(this);
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildSidebar());
    row->addWidget(makeDivider(Qt::Vertical, m_content));
    row->addWidget(buildDetail(), 1);
    layout()->addWidget(m_content);
    showSelectedCategory();
}

QWidget *SettingsView::buildSidebar()
{
    auto *sidebar = new SidebarSurface(m_content);
    sidebar->setObjectName(QStringLiteral("settingsSidebar"));
    sidebar->setFixedWidth(sidebarWidth);

    auto *column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QVBoxLayout;
    top->setContentsMargins(10, 8, 10, 8);
    m_translationWindowButton = new QPushButton(L("Translation Window"), sidebar);
    m_translationWindowButton->setObjectName(QStringLiteral("translationWindowButton"));
    m_translationWindowButton->setAccessibleName(L("Translation Window"));
    m_translationWindowButton->setDefault(true);
    m_translationWindowButton->setMinimumHeight(32);
    connect(m_translationWindowButton, &QPushButton::clicked, this, [this] { m_state->showManualWindow(); });
    top->addWidget(m_translationWindowButton);
    column->addLayout(top);

    m_categories = new QListWidget(sidebar);
    m_categories->setObjectName(QStringLiteral("settingsCategories"));
    m_categories->setAccessibleName(L("Settings"));
    m_categories->setFrameShape(QFrame::NoFrame);
    m_categories->setIconSize(QSize(18, 18));
    m_categories->setSpacing(1);
    m_categories->viewport()->setAutoFillBackground(false);
    m_categories->setAutoFillBackground(false);
    for (SettingsCategory category : allSettingsCategories) {
        auto *item = new QListWidgetItem(categoryIcon(category, m_categories->palette()), settingsCategoryTitle(category),
                                         m_categories);
        // Holds the enum value, which changeEvent reads back to draw the icon again.
        item->setData(Qt::UserRole, int(category));
        // 20 pixels narrower than the sidebar, for the list's margins.
        item->setSizeHint(QSize(sidebarWidth - 20, 32));
    }
    // Rows follow allSettingsCategories, so the row index equals the enum value.
    m_categories->setCurrentRow(int(m_state->selectedCategory()));
    connect(m_categories, &QListWidget::currentRowChanged, this, [this](int row) {
        // currentRowChanged may carry -1 when the list loses its current row; only valid rows
        // change the selection.
        if (row >= 0 && row < int(allSettingsCategories.size()))
            m_state->setSelectedCategory(allSettingsCategories[std::size_t(row)]);
    });
    column->addWidget(m_categories, 1);

    column->addWidget(makeDivider(Qt::Horizontal, sidebar));
    auto *language = new QVBoxLayout;
    language->setContentsMargins(10, 12, 10, 12);
    language->setSpacing(6);
    QLabel *caption = secondaryLabel(L("App Language"), sidebar);
    QFont captionFont = caption->font();
    captionFont.setWeight(QFont::Medium);
    caption->setFont(captionFont);
    language->addWidget(caption);
    m_languagePopUp = new QComboBox(sidebar);
    // The object name carries the raw value of the language stored at build time; a change of
    // language rebuilds the sidebar, and with it this name.
    m_languagePopUp->setObjectName(QStringLiteral("sidebar-app-language-") + rawValue(context().settings.appLanguage()));
    m_languagePopUp->setAccessibleName(L("App Language"));
    m_languagePopUp->setFixedHeight(kPopUpHeight);
    for (AppLanguage option : allAppLanguages)
        m_languagePopUp->addItem(languageTitle(option), int(option));
    const auto current = std::find(allAppLanguages.begin(), allAppLanguages.end(), context().settings.appLanguage());
    m_languagePopUp->setCurrentIndex(int(current - allAppLanguages.begin()));
    // activated fires only on a user's choice, not on setCurrentIndex, so the build does not store
    // a language again.
    connect(m_languagePopUp, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(allAppLanguages.size()))
            m_state->chooseAppLanguage(allAppLanguages[std::size_t(index)]);
    });
    caption->setBuddy(m_languagePopUp);
    language->addWidget(m_languagePopUp);
    column->addLayout(language);
    return sidebar;
}

QWidget *SettingsView::buildDetail()
{
    auto *detail = new QWidget(m_content);
    auto *column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(24, 16, 24, 10);
    header->setSpacing(2);
    m_title = new QLabel(detail);
    m_title->setObjectName(QStringLiteral("categoryTitle"));
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::Bold);
    // Not positive for a pixel-sized font, which then keeps its size. Example: 13 pt becomes 16.9
    // pt.
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    m_subtitle = secondaryLabel(QString(), detail);
    m_subtitle->setObjectName(QStringLiteral("categorySubtitle"));
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    column->addLayout(header);
    column->addWidget(makeDivider(Qt::Horizontal, detail));

    // Above every category's form, so that it is in sight wherever the change was made.
    m_fileBannerRow = new QWidget(detail);
    auto *bannerRow = new QVBoxLayout(m_fileBannerRow);
    bannerRow->setContentsMargins(24, 14, 24, 0);
    m_fileBanner = new SettingsFileBanner(m_fileBannerRow);
    bannerRow->addWidget(m_fileBanner);
    column->addWidget(m_fileBannerRow);
    // Shows the current write failure as soon as the column is built, before any change signal
    // arrives.
    updateFileBanner();

    m_pages = new QStackedWidget(detail);
    column->addWidget(m_pages, 1);
    return detail;
}

void SettingsView::updateFileBanner()
{
    const std::optional<SettingsFileWarning> warning = SettingsFileWarning::of(context().settings.settingsWriteFailure());
    m_fileBanner->setWarning(warning);
    // The row is hidden too, so its 14-pixel top margin does not remain when there is no warning.
    m_fileBannerRow->setVisible(warning.has_value());
}

SettingsView::Page SettingsView::buildPage(SettingsCategory category)
{
    Page page;
    // Every category except accessibility gets an AccessibilityBanner, whose click switches the
    // state to the accessibility category.
    if (category != SettingsCategory::accessibility) {
        // Made without a parent: buildSettingsForm puts it into the form's layout, which reparents
        // it.
        auto *banner = new AccessibilityBanner;
        connect(banner, &QAbstractButton::clicked, m_state.get(), &SettingsWindowState::showAccessibilityCategory);
        page.banner = banner;
    }
    page.sections = settingsCategorySections(category, *this);
    auto *scroll = new QScrollArea(m_pages);
    scroll->setObjectName(QStringLiteral("form-") + rawValue(category));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A window narrowed to a small screen scrolls sideways too, rather than cut a form's
    // right-hand controls off.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QWidget *form = buildSettingsForm(page.sections, page.banner);
    scroll->setWidget(form);
    scroll->viewport()->setAutoFillBackground(false);
    form->setAutoFillBackground(false);
    page.page = scroll;
    m_pages->addWidget(scroll);
    return page;
}

void SettingsView::showSelectedCategory()
{
    const SettingsCategory category = m_state->selectedCategory();
    const int key = int(category);
    // Built on first selection and cached until buildContent or startAfresh clears the cache.
    if (!m_built.contains(key))
        m_built.insert(key, buildPage(category));
    const Page &page = m_built[key];
    m_pages->setCurrentWidget(page.page);
    if (m_categories->currentRow() != key) {
        // Blocked, so setting the row does not emit currentRowChanged and call setSelectedCategory
        // back on the state.
        const QSignalBlocker blocker(m_categories);
        m_categories->setCurrentRow(key);
    }
    m_title->setText(settingsCategoryTitle(category));
    m_subtitle->setText(settingsCategorySubtitle(category));
    // A page built just now needs its banner set to the current permission state.
    updateBanners();
    // The didAppear hooks run only while the window is shown; a fresh show reaches them through
    // showEvent.
    if (isVisible()) {
        for (const SettingsSection &section : page.sections) {
            if (section.didAppear)
                section.didAppear();
        }
    }
}

void SettingsView::updateBanners()
{
    // The banners show for every permission state except Granted.
    const bool missing = context().model.accessibilityState() != AccessibilityPermission::State::Granted;
    for (const Page &page : std::as_const(m_built)) {
        if (page.banner)
            page.banner->setVisible(missing);
    }
}

QWidget *SettingsView::currentForm() const
{
    return m_pages ? m_pages->currentWidget() : nullptr;
}

QWidget *SettingsView::currentBanner() const
{
    const auto it = m_built.constFind(int(m_state->selectedCategory()));
    // Null when the selected page is not built yet, has no banner or has its banner hidden.
    if (it == m_built.constEnd() || !it->banner || it->banner->isHidden())
        return nullptr;
    return it->banner;
}

void SettingsView::setVisible(bool visible)
{
    // Made anew just before it shows, not while it is closed: a closed window that builds
    // controls may take the application's focus on a desktop that gave it to no other window.
    if (visible && !isVisible()) {
        // Runs before QWidget::setVisible, so the new state and the fitted size are in place when
        // the window appears.
        startAfresh();
        fitToScreen();
    }
    QWidget::setVisible(visible);
    // The native window exists only once the widget has been shown, so the screen watch is set up
    // once, on the first show that has one.
    if (visible && windowHandle() && !m_watchedWindow) {
        m_watchedWindow = windowHandle();
        connect(m_watchedWindow, &QWindow::screenChanged, this, &SettingsView::watchScreen);
        watchScreen();
    }
}

void SettingsView::watchScreen()
{
    // Drops the connections to the screen watched before, so only the current screen triggers a
    // fit.
    if (m_watchedScreen)
        disconnect(m_watchedScreen, nullptr, this, nullptr);
    m_watchedScreen = m_watchedWindow ? m_watchedWindow->screen() : nullptr;
    if (m_watchedScreen) {
        connect(m_watchedScreen, &QScreen::availableGeometryChanged, this, &SettingsView::scheduleFit);
        connect(m_watchedScreen, &QScreen::geometryChanged, this, &SettingsView::scheduleFit);
    }
    scheduleFit();
}

void SettingsView::scheduleFit()
{
    // Coalesces: any number of moves, resizes and screen changes before the event loop runs give
    // one fit.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitPending = false;
            fitToScreen();
        },
        Qt::QueuedConnection);
}

void SettingsView::fitToScreen()
{
    // Prefers the screen of the native window and falls back to the widget's screen().
    QScreen *shownOn = windowHandle() && windowHandle()->screen() ? windowHandle()->screen() : screen();
    if (!shownOn)
        return;
    const QRect area = shownOn->availableGeometry();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // The window manager's frame, once it has drawn one (none before the first showing).
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    // SettingsWindowFit decides the minimum for this work area and frame; it is applied only when
    // it differs from the current one.
    const QSize minimum = m_fit.minimum(area, margins);
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
    const QSize largest = SettingsWindowFit::largestClient(area, margins);
    // Example: a size of 780×560 with a largest client of 760×540 and a minimum of 700×500 becomes
    // 760×540.
    const QSize fitted = size().boundedTo(largest).expandedTo(minimum);
    // Returning when nothing changes stops resize → resizeEvent → scheduleFit from going round
    // forever.
    if (fitted == size())
        return;
    // Smaller about the same centre, the whole frame within the work area.
    const QSize frameSize = fitted.grownBy(margins);
    // The new frame is centred on the old frame's centre, then kept within the work area by
    // framePlacedWithin.
    const QPoint centred = frame.center() - QPoint(frameSize.width() / 2, frameSize.height() / 2);
    resize(fitted);
    move(SettingsWindowFit::framePlacedWithin(centred, frameSize, area));
}

void SettingsView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The window manager has framed or placed the window: the frame may reach past the screen.
    if (isVisible())
        scheduleFit();
}

void SettingsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A size the user drags beyond the work area is brought back by the queued fit.
    if (isVisible())
        scheduleFit();
}

void SettingsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Category icons drawn in the palette's colours are drawn again in the new ones (the list
    // inherits the window's palette).
    if (event->type() == QEvent::PaletteChange && m_categories) {
        for (int row = 0; row < m_categories->count(); ++row) {
            QListWidgetItem *item = m_categories->item(row);
            // The enum value stored in the item picks the category whose icon is drawn in the new
            // palette.
            item->setIcon(categoryIcon(SettingsCategory(item->data(Qt::UserRole).toInt()), palette()));
        }
    }
}

void SettingsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide is the desktop minimising the window, not a close.
    if (!event->spontaneous())
        m_closed = true;
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show is the desktop restoring the minimised window: the same visit goes on.
    if (event->spontaneous())
        return;
    // handleAppear may select another category, whose signal already shows it; this call covers
    // only an unchanged selection, so the didAppear hooks run once.
    const SettingsCategory before = m_state->selectedCategory();
    m_state->handleAppear();
    if (m_state->selectedCategory() == before)
        showSelectedCategory();  // a changed category has just been shown
}

bool SettingsView::focusNextPrevChild(bool next)
{
    // In a top-level window, focus moves in ReadingTabOrder's order first; Qt's own order is used
    // when that moves nothing.
    return (isWindow() && ReadingTabOrder::moveFocus(this, next)) || QWidget::focusNextPrevChild(next);
}

} // namespace velarix
