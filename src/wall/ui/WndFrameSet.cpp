/*
 * Sets a horizontal and a vertical frame value, each 0 to 100, for the main grid's configured
 * area. Confirm reads the area's two corner cells and turns each into an address byte. It then
 * builds one frame per direction with Frames and hands both to m_send. Reset zeroes the sliders
 * and confirms at once, so it sends zeros.
 */
#include "wall/ui/WndFrameSet.h"

#include "protocols/ProtocolLink.h"
#include "screens/ScreenFrames.h"
#include "shell/ui/LucencyMsg.h"
#include "wall/ui/MixGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {
QSlider *slider(QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QStringLiteral("FrameSlider"));
    s->setRange(0, 100);
    s->setPageStep(5);
    return s;
}

QLabel *valueLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("LabCommDlg"));
    return l;
}
} // namespace

CWndFrameSet::CWndFrameSet(QWidget *parent)
    : CCommonDialog(parent), m_sliderH(slider(this)), m_sliderV(slider(this)), m_labH(valueLabel(this)),
      m_labV(valueLabel(this)), m_btnReset(new QPushButton(this))
{
    m_btnReset->setObjectName(QStringLiteral("LoginBtn"));
    m_labH->setBuddy(m_sliderH);
    m_labV->setBuddy(m_sliderV);
    // Screen frames go through the protocol sender, which applies LinkCtrl/Ctrl.
    m_send = [](const QByteArray &frame) { ProtocolLink::Instance()->ScreenFrame(frame); };

    auto *grid = new QGridLayout;
    grid->addWidget(m_labH, 0, 0);
    grid->addWidget(m_sliderH, 0, 1);
    grid->addWidget(m_labV, 1, 0);
    grid->addWidget(m_sliderV, 1, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_btnReset);
    grid->addLayout(row, 2, 0, 1, 2);
    SetContent(grid);

    connect(m_sliderH, &QSlider::valueChanged, this, &CWndFrameSet::SlotHorizonValueChanged);
    connect(m_sliderV, &QSlider::valueChanged, this, &CWndFrameSet::SlotVerticalValueChanged);
    connect(m_btnReset, &QPushButton::clicked, this, &CWndFrameSet::SlotResetClk);
    RetranslateUi();
    resize(420, 240);
}

void CWndFrameSet::RetranslateUi()
{
    CCommonDialog::RetranslateUi();
    TitleLabel()->setText(tr("Frame Effect Setting"));
    // The value labels keep the value they show; before any move they read 0.
    m_labH->setText(m_sliderH->value() == 0 ? tr("Horizontal [0]")
                                            : tr("Horizontal [%1]").arg(m_sliderH->value()));
    m_labV->setText(m_sliderV->value() == 0 ? tr("Vertical [0]")
                                            : tr("Vertical [%1]").arg(m_sliderV->value()));
    m_btnReset->setText(tr("Reset"));
    ConfirmButton()->setText(tr("Confirm"));
    CloseButton()->setText(tr("Cancel"));
}

// Each value is cast to a byte. The sliders' 0 to 100 range keeps their values within it, but a
// caller passing values above 255 would have them wrap.
QList<QByteArray> CWndFrameSet::Frames(unsigned char first, unsigned char last, int horizontal, int vertical)
{
    return {
        ScreenFrames::Frame(first, last, ScreenFrames::FrameHorizontal,
                            static_cast<unsigned char>(horizontal)),
        ScreenFrames::Frame(first, last, ScreenFrames::FrameVertical, static_cast<unsigned char>(vertical))};
}

void CWndFrameSet::SlotHorizonValueChanged(int iVal)
{
    // The label follows the slider live; nothing reaches the screens until SlotConfirmClk.
    m_labH->setText(tr("Horizontal [%1]").arg(iVal));
}

void CWndFrameSet::SlotVerticalValueChanged(int iVal)
{
    m_labV->setText(tr("Vertical [%1]").arg(iVal));
}

void CWndFrameSet::SlotConfirmClk()
{
    // With no grid, or no configured area on it, the user is asked to choose screens and no frame
    // is sent.
    const auto corners = m_grid ? m_grid->ConfiguredCorners() : std::nullopt;
    if (!corners) {
        ShowLucencyMsg(tr("Please select the screen you want to configure"), this, 2);
        return;
    }
    // Address takes the column before the row. The first corner gives the first address byte of
    // both frames and the second corner gives the last.
    const unsigned char a1 = ScreenFrames::Address(corners->first.column, corners->first.row);
    const unsigned char a2 = ScreenFrames::Address(corners->second.column, corners->second.row);
    for (const QByteArray &f : Frames(a1, a2, m_sliderH->value(), m_sliderV->value()))
        if (m_send)
            m_send(f);
}

void CWndFrameSet::SlotResetClk()
{
    // setValue emits valueChanged only when the value actually changes, so the labels read 0
    // before the reset frames go out.
    m_sliderH->setValue(0);
    m_sliderV->setValue(0);
    SlotConfirmClk();
}

void CWndFrameSet::SlotCloseClk()
{
    // The dialog hides rather than being destroyed, so its slider values remain for the next
    // opening.
    hide();
    emit SigClose();
}
