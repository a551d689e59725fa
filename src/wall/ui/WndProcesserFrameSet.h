#pragma once

#include "shell/ui/CommonDialog.h"

#include <QRect>

class QLabel;
class QPushButton;

// The window trimmer: nudges one processor window by a wall pixel per click. "Config" hands the
// rectangle to the canvas (SigFrameChange) and stays open, so every further click sends again.
class CWndProcesserFrameSet : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndProcesserFrameSet(QWidget *parent = nullptr);

    void SetData(WId wnd, int x, int y, int width, int height);
    void RefreshTexts();
    WId Window() const { return m_wnd; }
    QRect Rect() const { return QRect(m_x, m_y, m_w, m_h); }

    // The minus and plus buttons in the order x, y, width, height.
    QPushButton *MinusButton(int field) const { return m_minus[field]; }
    QPushButton *PlusButton(int field) const { return m_plus[field]; }
    QLabel *ValueLabel(int field) const { return m_labels[field]; }

signals:
    void SigFrameChange(WId hWndID, QRect rtShow);

public slots:
    void SlotConfirmClk() override;
    void SlotCloseClk() override;
    void SlotSaveClk();
    void SlotX0Clk();
    void SlotX1Clk();
    void SlotY0Clk();
    void SlotY1Clk();
    void SlotW0Clk();
    void SlotW1Clk();
    void SlotH0Clk();
    void SlotH1Clk();

protected:
    void RetranslateUi() override;

private:
    WId m_wnd = 0;
    int m_x = 0;
    int m_y = 0;
    int m_w = 0;
    int m_h = 0;
    QLabel *m_labels[4];
    QPushButton *m_minus[4];
    QPushButton *m_plus[4];
};
