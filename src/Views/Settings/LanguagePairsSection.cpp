/*
 * Lays out the pair rows between an unread-pairs warning above and an Add button with a counter
 * below. On each model changed(), refresh() brings the row list in line with the pair ids and
 * updates the button, counter and note. syncRows() keeps rows whose pair remains and deletes those
 * whose pair is gone. It creates rows for new ids and reinserts rows in the model's order only
 * when order or membership differ.
 */
#include "Views/Settings/LanguagePairsSection.h"

#include "Models/Localization.h"
#include "Views/Settings/LanguagePairRow.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/SectionText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velarix {

namespace {
constexpr int kPairsSectionSpacing = 8;
constexpr int kPairRowSpacing = 14;
} // namespace

LanguagePairsSection::LanguagePairsSection(LanguagePairsModel &model, HotKeyManager *hotKeys,
                                           LanguagePairRow::PromptSheetFactory promptSheet, QWidget *parent)
    : QWidget(parent), m_model(model), m_hotKeys(hotKeys), m_promptSheet(std::move(promptSheet))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kPairsSectionSpacing);
    // Above the rows: the pairs that could not be read, and where they are kept.
    m_unreadNote = makeSecondaryText(QString(), this);
    m_unreadNote->setObjectName(QStringLiteral("unreadPairsNote"));
    // Plain text, so a path holding markup characters shows as typed.
    m_unreadNote->setTextFormat(Qt::PlainText);
    // The path may be long and without spaces: it may be selected and copied.
    m_unreadNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWarningColor(m_unreadNote);
    // Hidden until refresh() finds a note.
    m_unreadNote->hide();
    layout->addWidget(m_unreadNote);
    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setSpacing(kPairRowSpacing);
    layout->addLayout(m_rowLayout);

    auto *addRow = new QHBoxLayout;
    m_add = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), L("Add pair"), this);
    m_counter = makeSecondaryText(QString(), this);
    m_counter->setWordWrap(false);
    m_counter->setObjectName(QStringLiteral("pairCounter"));
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    addRow->addWidget(m_counter);
    layout->addLayout(addRow);
    layout->addWidget(makeSecondaryText(L("Add or remove pairs as needed. Bind Keys → press your shortcut → Save. "
                                          "Hotkeys work globally (select text first). Needs Accessibility for "
                                          "replace."),
                                        this));

    // The click only asks the model; the new row appears when changed() reaches refresh().
    connect(m_add, &QPushButton::clicked, &model, &LanguagePairsModel::addPair);
    connect(&model, &LanguagePairsModel::changed, this, &LanguagePairsSection::refresh);
    refresh();
}

void LanguagePairsSection::setShowsCustomPromptUI(bool shows)
{
    m_showsCustomPromptUI = shows;
    // Existing rows are told here; rows made later by syncRows() take m_showsCustomPromptUI when
    // they are constructed.
    for (LanguagePairRow *row : std::as_const(m_rows))
        row->setShowsCustomPromptUI(shows);
}

void LanguagePairsSection::syncRows()
{
    // Rows follow the pairs by id: a row is made for a new pair, dropped with its pair and
    // moved with it, never rebuilt for an edit (an open picker stays open).
    const QList<QUuid> ids = m_model.pairIds();
    QList<LanguagePairRow *> kept;
    for (LanguagePairRow *row : std::as_const(m_rows)) {
        if (ids.contains(row->pairID())) {
            kept.append(row);
        } else {
            // Taken out of the layout and hidden at once, but deleted later. The removal may run
            // inside a signal sent by the row's own remove button, so the row must not be
            // destroyed during that emit.
            m_rowLayout->removeWidget(row);
            row->hide();
            row->deleteLater();
        }
    }
    QList<LanguagePairRow *> ordered;
    for (const QUuid &id : ids) {
        // A linear search over the kept rows for each id.
        const auto found = std::find_if(kept.cbegin(), kept.cend(), [&id](LanguagePairRow *r) { return r->pairID() == id; });
        // A new row is parented to the section and set up for its id by its own constructor.
        ordered.append(found != kept.cend() ? *found : new LanguagePairRow(m_model, id, m_hotKeys, m_showsCustomPromptUI, m_promptSheet, this));
    }
    // Equal pointer lists mean nothing was added, removed or moved, so the layout is left as it
    // is.
    if (ordered == m_rows)
        return;
    // Every row is taken out first and then added back in id order, which makes the layout's order
    // match the model's.
    for (LanguagePairRow *row : std::as_const(ordered))
        m_rowLayout->removeWidget(row);
    for (LanguagePairRow *row : std::as_const(ordered))
        m_rowLayout->addWidget(row);
    m_rows = ordered;
}

void LanguagePairsSection::refresh()
{
    syncRows();
    // Add is disabled once the list is full.
    m_add->setEnabled(m_model.canAddPair());
    m_counter->setText(m_model.counterText());
    const QString note = m_model.unreadPairsNote();
    m_unreadNote->setText(note);
    // The note takes no space while there is nothing to report.
    m_unreadNote->setVisible(!note.isEmpty());
}

} // namespace velarix
