#pragma once

#include "screens/ui/ScreenSettingDialog.h"

class QRadioButton;

// "Screen Image Adjust": one step down or up of a picture setting of the selected TEMB
// screens per click, a colour hue step for the chosen colour, and four actions.
class CWndScreenPicSet : public CScreenSettingDialog
{
    Q_OBJECT
public:
    explicit CWndScreenPicSet(QWidget *parent = nullptr);

    // The colour radios in the order of ScreenCommands::Colours().
    QList<QRadioButton *> ColourRadios() const { return m_colours; }

public slots:
    void SlotColor0Clk();
    void SlotColor1Clk();

protected:
    void RetranslateUi() override;

private:
    int checkedColour() const;

    QList<QRadioButton *> m_colours;
    QLabel *m_labColour;
};
