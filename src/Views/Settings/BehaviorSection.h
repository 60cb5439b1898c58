#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace velarix {

class BehaviorSettings;

// The "Behavior" section: replace in place, the double press, the Alt + right-click menu.
class BehaviorSection final : public QWidget {
    Q_OBJECT
public:
    explicit BehaviorSection(BehaviorSettings &behavior, QWidget *parent = nullptr);

    QCheckBox *autoReplaceBox() const { return m_autoReplace; }
    QCheckBox *doublePressBox() const { return m_doublePress; }
    QCheckBox *optionClickBox() const { return m_optionClick; }
    QLabel *hintLabel() const { return m_hint; }
    // Says that another program holds Alt + right-click; shown only then.
    QLabel *optionClickProblemLabel() const { return m_optionClickProblem; }

private:
    void refresh();

    BehaviorSettings &m_behavior;
    QCheckBox *m_autoReplace = nullptr;
    QCheckBox *m_doublePress = nullptr;
    QCheckBox *m_optionClick = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_optionClickProblem = nullptr;
};

} // namespace velarix
