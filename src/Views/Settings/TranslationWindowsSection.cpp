/*
 * Builds the Translation Windows section: a hot-key row, two window-size pickers and a button that
 * opens the Translation Window. Data moves one way through the controls, which call into
 * AppSettings or BehaviorSettings. It moves back the other way through refresh(), which copies the
 * stored values into the controls whenever BehaviorSettings reports a change. The key-binding
 * sheet is opened on demand and held through a guarded pointer, so only one can be open at a time.
 */
#include "Views/Settings/TranslationWindowsSection.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Models/TranslationWindowSize.h"
#include "Views/Settings/BehaviorSettings.h"
#include "Views/Settings/ChordPill.h"
#include "Views/Settings/HotKeyBindSheet.h"
#include "Views/Settings/SectionText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velarix {

namespace {

constexpr int kWindowsSpacing = 8;

// Adds a labelled row with a combo box listing every size in the order of
// allTranslationWindowSizes, each item carrying the size's raw value as data; the label is the
// box's buddy, so it is tied to the box for focus and accessibility.
QComboBox *makeSizePicker(const QString &title, QVBoxLayout *layout, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(title, parent);
    auto *box = new QComboBox(parent);
    for (TranslationWindowSize size : allTranslationWindowSizes)
        box->addItem(velarix::title(size), rawValue(size));
    box->setAccessibleName(title);
    label->setBuddy(box);
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(box);
    layout->addLayout(row);
    return box;
}

} // namespace

TranslationWindowsSection::TranslationWindowsSection(BehaviorSettings &behavior, HotKeyManager *hotKeys,
                                                     QWidget *parent)
    : QWidget(parent), m_behavior(behavior), m_hotKeys(hotKeys)
{
    AppSettings &settings = behavior.settings();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kWindowsSpacing);

    auto *hotKeyRow = new QHBoxLayout;
    auto *hotKeyTitle = new QLabel(L("Open Text Translation"), this);
    m_chord = new ChordPill(this);
    m_chord->setObjectName(QStringLiteral("manualHotKey"));
    m_bind = new QPushButton(L("Bind Keys"), this);
    m_bind->setAccessibleDescription(L("Open Text Translation"));
    m_clear = new QPushButton(L("Clear"), this);
    m_clear->setAccessibleDescription(L("Open Text Translation"));
    hotKeyRow->addWidget(hotKeyTitle);
    hotKeyRow->addStretch(1);
    hotKeyRow->addWidget(m_chord);
    hotKeyRow->addWidget(m_bind);
    hotKeyRow->addWidget(m_clear);
    layout->addLayout(hotKeyRow);

    m_manualSize = makeSizePicker(L("Classic Translation Window Size"), layout, this);
    m_resultSize = makeSizePicker(L("Translation Result Popup Size"), layout, this);

    auto *openRow = new QHBoxLayout;
    auto *open = new QPushButton(QIcon::fromTheme(QStringLiteral("accessories-text-editor")),
                                 L("Open Translation Window"), this);
    openRow->addWidget(open);
    openRow->addStretch(1);
    layout->addLayout(openRow);
    layout->addWidget(makeSecondaryText(L("The text input window translates typed or pasted text without "
                                          "Accessibility permission. Window sizes are stored independently."),
                                        this));

    connect(m_bind, &QPushButton::clicked, this, &TranslationWindowsSection::showBinder);
    connect(m_clear, &QPushButton::clicked, &behavior, &BehaviorSettings::clearManualHotKey);
    connect(open, &QPushButton::clicked, &behavior, &BehaviorSettings::showManualWindow);
    // The activated index is a position in allTranslationWindowSizes, because the box was filled
    // from that list in order; activated fires only for the user's choices, not for the
    // setCurrentIndex calls in refresh().
    connect(m_manualSize, &QComboBox::activated, this, [&settings](int index) {
        settings.setManualWindowSize(allTranslationWindowSizes.at(size_t(index)));
    });
    connect(m_resultSize, &QComboBox::activated, this, [&settings](int index) {
        settings.setResultWindowSize(allTranslationWindowSizes.at(size_t(index)));
    });
    connect(&behavior, &BehaviorSettings::changed, this, &TranslationWindowsSection::refresh);
    // Fills the controls once now, since the changed signal only reports later updates.
    refresh();
}

void TranslationWindowsSection::refresh()
{
    const AppSettings &settings = m_behavior.settings();
    m_chord->setText(m_behavior.manualHotKeyText());
    m_chord->setAccessibleName(m_chord->text());
    // The Clear button shows only while a hot key is stored.
    m_clear->setVisible(settings.manualTranslationHotKey().has_value());
    // The blockers silence the boxes' signals while their selection is moved to match the
    // settings. Casting a size to int as its index lands on the right row only while
    // allTranslationWindowSizes lists the sizes in the order of their enum values.
    const QSignalBlocker a(m_manualSize), b(m_resultSize);
    m_manualSize->setCurrentIndex(int(settings.manualWindowSize()));
    m_resultSize->setCurrentIndex(int(settings.resultWindowSize()));
}

void TranslationWindowsSection::showBinder()
{
    // m_sheet is a QPointer and turns null once the sheet is destroyed, so a click while a sheet
    // still exists does nothing.
    if (m_sheet)
        return;
    auto *sheet = new HotKeyBindSheet(L("Open Translation Window"), m_behavior.settings().manualTranslationHotKey(),
                                      m_behavior.manualReservedHotKeys(), m_hotKeys, window());
    // The sheet deletes itself after it closes, whatever its result, which clears m_sheet for the
    // next click.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    connect(sheet, &HotKeyBindSheet::saved, &m_behavior, &BehaviorSettings::saveManualHotKey);
    m_sheet = sheet;
    sheet->open();
}

} // namespace velarix
