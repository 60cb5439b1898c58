#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace velarix {

class GlossaryDownloads;
class SearchableLanguagePicker;

// The "Translation glossaries" section: one row per listed package with its state and its
// one action, then the row that downloads any two languages with dictionary data.
class GlossaryDownloadsView final : public QWidget {
    Q_OBJECT
public:
    explicit GlossaryDownloadsView(GlossaryDownloads &downloads, QWidget *parent = nullptr);

    QPushButton *manualDownloadButton() const { return m_manualDownload; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scheduleRefresh();
    void refresh();
    QWidget *makeEntry(int index);

    GlossaryDownloads &m_downloads;
    QVBoxLayout *m_rows = nullptr;
    SearchableLanguagePicker *m_sourcePicker = nullptr;
    SearchableLanguagePicker *m_targetPicker = nullptr;
    QPushButton *m_manualDownload = nullptr;
    QLabel *m_manualNote = nullptr;
    bool m_refreshQueued = false;
};

} // namespace velarix
