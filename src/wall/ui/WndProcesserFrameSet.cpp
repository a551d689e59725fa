/*
 * Runs the window trimmer dialog, which holds an x, y, width and height for one window id and
 * moves each by one per click. The constructor lays out four rows of minus button, value label and
 * plus button and wires each button to its own slot; every slot changes one value and calls
 * RefreshTexts, which rewrites the labels and the buttons' accessible names. SetData loads a new
 * window and rectangle, confirm emits SigFrameChange with Rect() and leaves the dialog open, and
 * cancel only hides it.
 */
#include "wall/ui/WndProcesserFrameSet.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CWndProcesserFrameSet::CWndProcesserFrameSet(QWidget *parent) : CCommonDialog(parent)
{
    // Row i holds field i in the order x, y, width, height, with minus in column 0, the label in 1
    // and plus in 2, so MinusButton(i), PlusButton(i) and ValueLabel(i) match these rows.
    auto *grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("LabAdvanceDlg"));
        m_minus[i] = new QPushButton(QStringLiteral("-"), this);
        m_minus[i]->setObjectName(QStringLiteral("BtnMinus"));
        m_plus[i] = new QPushButton(QStringLiteral("+"), this);
        m_plus[i]->setObjectName(QStringLiteral("BtnPlus"));
        grid->addWidget(m_minus[i], i, 0);
        grid->addWidget(m_labels[i], i, 1);
        grid->addWidget(m_plus[i], i, 2);
    }
    // Minus buttons go to the "0" slots and plus buttons to the "1" slots of the same row;
    // reordering the rows above without these connects would nudge the wrong value.
    connect(m_minus[0], &QPushButton::clicked, this, &CWndProcesserFrameSet::SlotX0Clk);
    connect(m_plus[0], &QPushButton::clicked, this, &CWndProcesserFrameSet::SlotX1Clk);
    connect(m_minus[1], &QPushButton::clicked, this, &CWndProcesserFrameSet::SlotY0Clk);
    connect(m_plus[1], &QPushButton::clicked, this, &CWndProcesserFrameSet::SlotY1Clk);
    connect(m_minus[2], &QPushButton::clicked, this, &CWndProcesserFrameSet::SlotW0Clk);
    connect(m_plus[2], &QPushButton::clicked, this, &CWndProcesserFrameSet::SlotW1Clk);
    connect(m_minus[3], &QPushButton::clicked, this, &CWndProcesserFrameSet::SlotH0Clk);
    connect(m_plus[3], &QPushButton::clicked, this, &CWndProcesserFrameSet::SlotH1Clk);
    SetContent(grid);
    // Fills the title, the button texts and the labels before any SetData, so a fresh dialog reads
    // "WinPosX[ 0 ]" and so on.
    RetranslateUi();
}

// All five values are replaced at once, with no range check, so a zero or negative size is shown
// and later sent as given.
void CWndProcesserFrameSet::SetData(WId wnd, int x, int y, int width, int height)
{
    m_wnd = wnd;
    m_x = x;
    m_y = y;
    m_w = width;
    m_h = height;
    RefreshTexts();
}

void CWndProcesserFrameSet::RefreshTexts()
{
    m_labels[0]->setText(tr("WinPosX[ %1 ]").arg(m_x));
    m_labels[1]->setText(tr("WinPosY[ %1 ]").arg(m_y));
    m_labels[2]->setText(tr("WinWidth[ %1 ]").arg(m_w));
    m_labels[3]->setText(tr("WinHeight[ %1 ]").arg(m_h));
    // The accessible names are rebuilt from the translated field names on every refresh so they
    // follow a language switch, e.g. "WinWidth minus one".
    const QString names[4] = {tr("WinPosX"), tr("WinPosY"), tr("WinWidth"), tr("WinHeight")};
    for (int i = 0; i < 4; ++i) {
        m_minus[i]->setAccessibleName(tr("%1 minus one").arg(names[i]));
        m_plus[i]->setAccessibleName(tr("%1 plus one").arg(names[i]));
    }
}

void CWndProcesserFrameSet::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Window trimmer"));
    CloseButton()->setText(tr("Cancel"));
    ConfirmButton()->setText(tr("Config"));
    RefreshTexts();
}

void CWndProcesserFrameSet::SlotConfirmClk()
{
    SlotSaveClk();
}

void CWndProcesserFrameSet::SlotSaveClk()
{
    // The rectangle is taken from the current values: SetData(w, 10, 20, 100, 50) followed by two
    // width plus clicks sends QRect(10, 20, 102, 50).
    emit SigFrameChange(m_wnd, Rect());
}

void CWndProcesserFrameSet::SlotCloseClk()
{
    hide();
}

void CWndProcesserFrameSet::SlotX0Clk()
{
    // Comma operator: change the value, then relabel; the ints have no bounds, so repeated minus
    // clicks go below zero.
    --m_x, RefreshTexts();
}
void CWndProcesserFrameSet::SlotX1Clk()
{
    ++m_x, RefreshTexts();
}
void CWndProcesserFrameSet::SlotY0Clk()
{
    --m_y, RefreshTexts();
}
void CWndProcesserFrameSet::SlotY1Clk()
{
    ++m_y, RefreshTexts();
}
void CWndProcesserFrameSet::SlotW0Clk()
{
    --m_w, RefreshTexts();
}
void CWndProcesserFrameSet::SlotW1Clk()
{
    ++m_w, RefreshTexts();
}
void CWndProcesserFrameSet::SlotH0Clk()
{
    --m_h, RefreshTexts();
}
void CWndProcesserFrameSet::SlotH1Clk()
{
    ++m_h, RefreshTexts();
}
