#pragma once

#include "Models/KeyChord.h"
#include "Models/LanguagePair.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

class QWindow;

namespace velarix {

class HotKeyGrabber;

// Makes the pairs' chords and the Translation Window's chord work system-wide. A pair's
// hot-key id is its 1-based position in the whole list as passed in (disabled pairs and pairs
// without a chord count); the Translation Window's chord has the id 10001. A press reaches
// the callbacks on a later turn of the event loop, as the id recorded at registration time.
class HotKeyManager final : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 manualTranslationHotKeyId = 10001;

    explicit HotKeyManager(HotKeyGrabber &grabber, QObject *parent = nullptr);

    // Replaces every registration by those of the pairs and the manual chord. Refused
    // registrations are skipped; a pair whose chord another program holds is noted
    // (isTakenByOther). A chord of Velarix's own copy and paste keystrokes is never
    // registered, whatever the settings hold; such a pair is noted (isKeyStrokeChord). A
    // registration that stays the same is left in place. While suspended, only remembers
    // them. A change of keyboard layout registers them again where its keystrokes moved.
    void registerHotKeys(const QList<LanguagePair> &pairs, const std::optional<KeyChord> &manualChord);

    // Releases every hot key until the matching resume(), so that their chords reach the
    // application's own windows (a hot-key binding sheet). Suspensions nest; the last
    // resume() registers the most recent pairs and chord again.
    void suspend();
    void resume();
    bool isSuspended() const { return m_suspensions > 0; }

    std::function<void(const QUuid &pairId)> onHotKey;
    std::function<void()> onManualTranslationHotKey;

    QList<quint32> registeredIds() const { return m_registered; }
    QHash<quint32, QUuid> pairByHotKeyId() const { return m_pairByHotKeyId; }
    // True when another program (the desktop's own shortcuts, another application) held the
    // pair's chord at the last registration made while not suspended: that hot key does not work.
    bool isTakenByOther(const QUuid &pairId) const { return m_takenByOthers.contains(pairId); }
    // True when the pair's chord is one that Velarix sends to copy or paste under the layout
    // of the last registration made while not suspended: it is not registered.
    bool isKeyStrokeChord(const QUuid &pairId) const { return m_keyStrokePairs.contains(pairId); }

    // The chords of the copy and paste keystrokes under the layout in use now.
    QSet<KeyChord> keyStrokeChords() const;
    // True when another program holds the chord now (our own registrations do not count).
    bool isHeldByOther(const KeyChord &chord) const;
    // The whole keyboard for one of our windows while it has the input focus, so that every
    // chord reaches it (see HotKeyGrabber::holdKeyboard); keyboardHolderFocusChanged follows
    // that window's focus until releaseKeyboard().
    bool holdKeyboard(QWindow *window) const;
    void releaseKeyboard() const;
    bool isHoldingKeyboard() const;

    // Hands a press to the callbacks (main thread).
    void dispatchHotKey(quint32 id);

Q_SIGNALS:
    // The pairs whose chord another program holds are others now.
    void takenByOthersChanged();
    // The pairs whose chord is a copy or paste keystroke are others now.
    void keyStrokePairsChanged();
    // The window that holds the keyboard lost the input focus, and the hold with it (false),
    // or has it again (true).
    void keyboardHolderFocusChanged(bool focused);

private:
    void installHandlerIfNeeded();
    void unregisterAll();

    HotKeyGrabber &m_grabber;
    QList<quint32> m_registered;
    QHash<quint32, KeyChord> m_registeredChords;  // what each registered id was registered with
    QHash<quint32, QUuid> m_pairByHotKeyId;
    QSet<QUuid> m_takenByOthers;
    QSet<QUuid> m_keyStrokePairs;
    bool m_installed = false;
    int m_suspensions = 0;
    QList<LanguagePair> m_pairs;
    std::optional<KeyChord> m_manualChord;
};

// Keeps the hot keys suspended for as long as it lives.
class HotKeySuspension final {
public:
    explicit HotKeySuspension(HotKeyManager &manager) : m_manager(manager) { m_manager.suspend(); }
    ~HotKeySuspension() { m_manager.resume(); }
    HotKeySuspension(const HotKeySuspension &) = delete;
    HotKeySuspension &operator=(const HotKeySuspension &) = delete;

private:
    HotKeyManager &m_manager;
};

} // namespace velarix
