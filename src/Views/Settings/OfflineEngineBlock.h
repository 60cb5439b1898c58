#pragma once

#include "Models/AIProvider.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velarix {

class SmartOfflineEngineManager;

// The offline engine block of the Translation category: the engine's install state and
// size, the progress of an install with its download figures, the failure text, the
// Install / Cancel / Reinstall / Delete buttons and the provider's description. It shows
// what the engine publishes and asks the engine to refresh from disk each time it is shown.
class OfflineEngineBlock final : public QWidget {
    Q_OBJECT
public:
    OfflineEngineBlock(SmartOfflineEngineManager &engine, AIProvider provider, QWidget *parent = nullptr);

    SmartOfflineEngineManager &engine() const { return m_engine; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void update();

    SmartOfflineEngineManager &m_engine;
    AIProvider m_provider;

    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusTitle = nullptr;
    QLabel *m_size = nullptr;
    QWidget *m_progressBox = nullptr;
    QLabel *m_progressMessage = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QWidget *m_details = nullptr;
    QLabel *m_downloaded = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_speed = nullptr;
    QLabel *m_remaining = nullptr;
    QLabel *m_eta = nullptr;
    QLabel *m_elapsed = nullptr;
    QLabel *m_idle = nullptr;
    QLabel *m_failure = nullptr;
    QPushButton *m_install = nullptr;
    QPushButton *m_reinstall = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace velarix
