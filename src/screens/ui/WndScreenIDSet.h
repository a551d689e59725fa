#pragma once

#include "screens/ScreenIds.h"
#include "shell/ui/CommonDialog.h"

#include <functional>

class QLineEdit;
class QPushButton;

// "Screen ID Setting": the screen manufacturer's own commands to query, show, set and close
// the screen IDs, chosen by the active screen protocol.
class CWndScreenIDSet : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndScreenIDSet(QWidget *parent = nullptr);

    // Empties the edits and shows the controls the protocol uses.
    void Fill(const QString &protocol, int wallRows, int wallCols);
    void SetSender(std::function<void(const QByteArray &)> send) { m_send = std::move(send); }

    QString Protocol() const { return m_protocol; }
    QLineEdit *Edit(ScreenIds::Field f) const;
    QPushButton *QueryButton() const { return m_btnQuery; }
    QPushButton *BuildButton() const { return m_btnBuild; }
    QPushButton *ConfigButton() const { return m_btnConfig; }
    QPushButton *CloseIdButton() const { return m_btnCloseId; }

public slots:
    void SlotQueryClk();
    void SlotBuildClk();
    void SlotSetIDClk();
    void SlotCloseIDClk();
    void SlotCloseClk() override;

protected:
    void RetranslateUi() override;

private:
    void send(const ScreenIds::Result &r);

    QString m_protocol;
    int m_rows = 1;
    int m_cols = 1;
    std::function<void(const QByteArray &)> m_send;
    QLabel *m_labels[4];
    QLineEdit *m_edits[4];
    QPushButton *m_btnQuery;
    QPushButton *m_btnBuild;
    QPushButton *m_btnConfig;
    QPushButton *m_btnCloseId;
};
