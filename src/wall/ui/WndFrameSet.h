#pragma once

#include "shell/ui/CommonDialog.h"

#include <QByteArray>
#include <QList>

#include <functional>

class CMixGrid;
class QLabel;
class QPushButton;
class QSlider;

// The frame effect of TEMB screens: a horizontal and a vertical value for the screens of the
// main grid's configured selection area, sent as two screen frames on confirm and on reset.
class CWndFrameSet : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndFrameSet(QWidget *parent = nullptr);

    // The grid whose configured area the values apply to (the main wall).
    void SetGrid(CMixGrid *grid) { m_grid = grid; }
    // Where the two frames go; the console's link unless replaced (tests).
    void SetSender(std::function<void(const QByteArray &)> send) { m_send = std::move(send); }

    QSlider *HorizontalSlider() const { return m_sliderH; }
    QSlider *VerticalSlider() const { return m_sliderV; }
    QLabel *HorizontalLabel() const { return m_labH; }
    QLabel *VerticalLabel() const { return m_labV; }
    QPushButton *ResetButton() const { return m_btnReset; }

    // The two frames for an area between two address bytes.
    static QList<QByteArray> Frames(unsigned char first, unsigned char last, int horizontal, int vertical);

signals:
    void SigClose();

public slots:
    void SlotCloseClk() override;
    void SlotConfirmClk() override;
    void SlotResetClk();
    void SlotHorizonValueChanged(int iVal);
    void SlotVerticalValueChanged(int iVal);

protected:
    void RetranslateUi() override;

private:
    CMixGrid *m_grid = nullptr;
    std::function<void(const QByteArray &)> m_send;
    QSlider *m_sliderH;
    QSlider *m_sliderV;
    QLabel *m_labH;
    QLabel *m_labV;
    QPushButton *m_btnReset;
};
