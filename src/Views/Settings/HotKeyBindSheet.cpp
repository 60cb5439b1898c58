#include "Views/Settings/HotKeyBindSheet.h"

#include "Models/Localization.h"
#include "Shell/HotKeyManager.h"
#include "Views/Settings/HotKeyBinder.h"
#include "Views/Settings/SectionText.h"
#include "Views/StyleTweaker.h"
#include "Views/VelarixStyles.h"
#include "platform/KeyEventCode.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace velarix {

namespace {

constexpr int kChordHeight = 72;
constexpr int kChordPixelSize = 28;
// The keyboard is taken as soon as the window is on screen; should another client hold it
// then (a menu, the window manager), it is asked again for a while.
constexpr std::chrono::milliseconds kHoldRetryInterval{100};
constexpr int kHoldAttempts = 50;

HotKeyBinder::Checks desktopChecks(HotKeyManager *hotKeys)
{
    HotKeyBinder::Checks checks;
    if (!hotKeys)
        return checks;
    checks.keyStrokeChords = [hotKeys] { return hotKeys->keyStrokeChords(); };
    checks.heldByOther = [hotKeys](const KeyChord &chord) { return hotKeys->isHeldByOther(chord); };
    return checks;
}

} // namespace

HotKeyBindSheet::HotKeyBindSheet(const QString &pairLabel, std::optional<KeyChord> initial, QSet<KeyChord> reserved,
                                 HotKeyManager *hotKeys, QWidget *parent)
    : QDialog(parent),
      m_binder(new HotKeyBinder(initial, std::move(reserved), desktopChecks(hotKeys), this)),
      m_hotKeys(hotKeys)
{
    setObjectName(QStringLiteral("HotKeyBindSheet"));
    setWindowTitle(L("Bind keys"));
    setWindowModality(Qt::WindowModal);
    const StyleTweaker &tweaker = StyleTweaker::shared();
    const int width = int(tweaker.sheets.minWidth);
    const int padding = int(tweaker.spacing.xxl);
    setFixedWidth(width);
    // The sheet itself holds the keyboard focus; its buttons are used with the pointer (and
    // with Return and Escape).
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(int(tweaker.spacing.xl));
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto *title = new QLabel(L("Bind keys"), this);
    title->setFont(velarix::font(tweaker.typography.sheetTitle));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto *label = new QLabel(pairLabel, this);
    label->setObjectName(QStringLiteral("pairLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setSecondaryColor(label);
    layout->addWidget(label);

    auto *well = new VelarixContentWell(this);
    well->setFixedHeight(kChordHeight);
    well->setMinimumWidth(width - 2 * padding);
    auto *wellLayout = new QVBoxLayout(well);
    m_chord = new QLabel(well);
    m_chord->setObjectName(QStringLiteral("chord"));
    m_chord->setAlignment(Qt::AlignCenter);
    QFont chordFont = m_chord->font();
    chordFont.setPixelSize(kChordPixelSize);
    chordFont.setWeight(QFont::DemiBold);
    m_chord->setFont(chordFont);
    m_chord->setAccessibleDescription(L("Shortcut"));
    wellLayout->addWidget(m_chord);
    layout->addWidget(well);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setFont(velarix::font(tweaker.typography.bodyHint));
    layout->addWidget(m_hint);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(int(tweaker.spacing.md));
    m_clear = new QPushButton(L("Clear"), this);
    m_cancel = new QPushButton(L("Cancel"), this);
    m_save = new QPushButton(L("Save"), this);
    for (QPushButton *button : {m_clear, m_cancel, m_save}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    m_save->setDefault(true);
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(m_binder, &HotKeyBinder::changed, this, &HotKeyBindSheet::refresh);
    connect(m_clear, &QPushButton::clicked, m_binder, &HotKeyBinder::clear);
    connect(m_cancel, &QPushButton::clicked, this, &HotKeyBindSheet::reject);
    connect(m_save, &QPushButton::clicked, this, &HotKeyBindSheet::save);
    connect(m_binder, &HotKeyBinder::saveRequested, this, &HotKeyBindSheet::save);
    m_holdRetry = new QTimer(this);
    m_holdRetry->setInterval(kHoldRetryInterval);
    connect(m_holdRetry, &QTimer::timeout, this, &HotKeyBindSheet::holdKeyboard);
    // Reported by the desktop ahead of the keys typed next, and before the toolkit says the
    // window is inactive.
    if (m_hotKeys)
        connect(m_hotKeys, &HotKeyManager::keyboardHolderFocusChanged, this, &HotKeyBindSheet::setActive);
    installEventFilter(this);
    refresh();
}

HotKeyBindSheet::~HotKeyBindSheet() = default;

void HotKeyBindSheet::refresh()
{
    m_chord->setText(m_binder->chordText());
    m_chord->setAccessibleName(m_binder->chordText());
    m_hint->setText(m_binder->hint());
    m_hint->setAccessibleName(m_binder->hint());
    if (m_binder->isDraftReserved() || m_binder->isDraftHeldByOther())
        setWarningColor(m_hint);
    else
        setSecondaryColor(m_hint);
    m_save->setEnabled(m_binder->canSave());
}

void HotKeyBindSheet::save()
{
    if (!m_binder->canSave())
        return;
    stopCapture();
    Q_EMIT saved(m_binder->draft());
    accept();
}

void HotKeyBindSheet::startCapture()
{
    stopCapture();
    if (m_hotKeys)
        m_suspension = std::make_unique<HotKeySuspension>(*m_hotKeys);
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    m_capturing = true;
    m_active = isActiveWindow();
    m_holdAttempts = 0;
    holdKeyboard();
}

void HotKeyBindSheet::stopCapture()
{
    if (QWindow *window = windowHandle())
        window->removeEventFilter(this);
    const bool wasCapturing = m_capturing;
    m_capturing = false;
    m_holdRetry->stop();
    if ((m_holding || wasCapturing) && m_hotKeys)
        m_hotKeys->releaseKeyboard();
    m_holding = false;
}

void HotKeyBindSheet::holdKeyboard()
{
    // While it listens and the user is in it, the sheet holds the keyboard: a chord that
    // another program grabbed reaches it too, and is said to be taken instead of seeming to
    // do nothing.
    if (!m_capturing || !m_active || m_holding || !m_hotKeys)
        return;
    m_holding = m_hotKeys->holdKeyboard(windowHandle());
    if (m_holding || ++m_holdAttempts >= kHoldAttempts)
        m_holdRetry->stop();
    else if (!m_holdRetry->isActive())
        m_holdRetry->start();
}

void HotKeyBindSheet::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!m_capturing)
        return;
    if (active) {
        m_holdAttempts = 0;
        holdKeyboard();
        return;
    }
    // The user turned to another window: the keyboard is theirs there. The desktop has let go
    // already when it said so; the watch for the user's return goes on while the sheet listens.
    m_holdRetry->stop();
    if (m_holding && m_hotKeys && m_hotKeys->isHoldingKeyboard())
        m_hotKeys->releaseKeyboard();
    m_holding = false;
}

void HotKeyBindSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_binder->begin();
    startCapture();
    setFocus(Qt::OtherFocusReason);
}

void HotKeyBindSheet::hideEvent(QHideEvent *event)
{
    stopCapture();
    m_suspension.reset();
    QDialog::hideEvent(event);
}

void HotKeyBindSheet::reject()
{
    stopCapture();
    Q_EMIT cancelled();
    QDialog::reject();
}

void HotKeyBindSheet::done(int result)
{
    QDialog::done(result);
    // The hot keys come back with whatever the caller stored in response to the sheet.
    m_suspension.reset();
}

bool HotKeyBindSheet::handleKey(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    if (isModifierOnlyKey(key->key()))
        return event->type() == QEvent::KeyPress;
    const auto code = macKeyCodeForKeyEvent(key->nativeScanCode(), key->key());
    if (code == HotKeyBinder::escapeKeyCode || key->key() == Qt::Key_Escape)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // No shortcut of the application may take the key: it comes back as a key press.
        event->accept();
        return true;
    }
    return m_binder->keyDown(code, key->modifiers());
}

bool HotKeyBindSheet::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == this && (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate))
        setActive(type == QEvent::WindowActivate);
    if (m_capturing && (watched == this || watched == windowHandle())) {
        if (type == QEvent::Expose && watched == windowHandle())
            holdKeyboard();  // a window not yet on screen cannot hold it
        if (!m_active && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
            // Typed for the window the user turned to, and on its way here before the hold
            // ended: neither a chord nor Return, Escape or a shortcut of ours.
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
            // A press reaches the window first, then the focused sheet only when not consumed
            // (Escape): reading it twice changes nothing.
            if (handleKey(event))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velarix
