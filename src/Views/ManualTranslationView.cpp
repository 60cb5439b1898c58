#include "Views/ManualTranslationView.h"

#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Translation/TranslationService.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/ErrorDescription.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velarix {

ManualTranslationView::ManualTranslationView(AppSettings &settings, QWidget *parent)
    : VelarixKeyablePanel(true, parent), m_settings(settings)
{
    setObjectName(QStringLiteral("VelarixTranslationWindow"));
    setWindowTitle(L("Translation Window"));
    auto *layout = new QVBoxLayout(this);
    m_pairs = new QComboBox(this);
    layout->addWidget(m_pairs);
    m_input = new QPlainTextEdit(this);
    m_input->setPlaceholderText(L("Type or paste text to translate"));
    layout->addWidget(m_input, 1);
    m_translate = new QPushButton(L("Translate"), this);
    connect(m_translate, &QPushButton::clicked, this, &ManualTranslationView::translateNow);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_translate);
    layout->addLayout(row);
    m_output = new QPlainTextEdit(this);
    m_output->setReadOnly(true);
    layout->addWidget(m_output, 1);
    m_error = new QLabel(this);
    m_error->setWordWrap(true);
    m_error->setVisible(false);
    layout->addWidget(m_error);
    reloadPairs();
    connect(&m_settings, &AppSettings::pairsChanged, this, &ManualTranslationView::reloadPairs);
    resize(560, 440);
}

void ManualTranslationView::reloadPairs()
{
    const QUuid current = m_pairs->currentData().toUuid();
    m_pairs->clear();
    for (const LanguagePair &pair : m_settings.enabledPairs())
        m_pairs->addItem(pair.source + QStringLiteral(" → ") + pair.target, pair.id);
    const int index = m_pairs->findData(current);
    if (index >= 0)
        m_pairs->setCurrentIndex(index);
}

void ManualTranslationView::translateNow()
{
    if (m_running)
        return;
    runTranslation();
}

QCoro::Task<void> ManualTranslationView::runTranslation()
{
    const QUuid id = m_pairs->currentData().toUuid();
    const QList<LanguagePair> pairs = m_settings.enabledPairs();
    const auto found = std::find_if(pairs.cbegin(), pairs.cend(), [&](const LanguagePair &p) { return p.id == id; });
    if (found == pairs.cend())
        co_return;
    const LanguagePair pair = *found;
    const QString text = m_input->toPlainText();

    QPointer<ManualTranslationView> self(this);
    m_running = true;
    m_translate->setEnabled(false);
    m_error->setVisible(false);
    const ProviderCredentials credentials = m_settings.currentCredentials();
    TranslationTrace &trace = TranslationTrace::shared();
    trace.start({{QStringLiteral("provider"), rawValue(credentials.provider)},
                 {QStringLiteral("model"), credentials.model.isEmpty() ? defaultModel(credentials.provider)
                                                                        : credentials.model},
                 {QStringLiteral("pair"), languageShortLabel(pair.source) + QLatin1Char('-')
                                              + languageShortLabel(pair.target)},
                 {QStringLiteral("mode"), QStringLiteral("manual")},
                 {QStringLiteral("chars"), QString::number(graphemeCount(text.trimmed()))}});
    trace.mark(QStringLiteral("API begin"));
    try {
        const QString translated = co_await translateText(text, pair, m_settings);
        trace.mark(QStringLiteral("API end"), QString::number(graphemeCount(translated)) + QStringLiteral(" chars"));
        if (self)
            m_output->setPlainText(translated);
    } catch (...) {
        const QString description = errorDescription(std::current_exception());
        trace.mark(QStringLiteral("error"), description);
        if (self) {
            m_error->setText(description);
            m_error->setVisible(true);
        }
    }
    if (!self)
        co_return;
    m_running = false;
    m_translate->setEnabled(true);
}

} // namespace velarix
