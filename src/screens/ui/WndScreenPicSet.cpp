/*
 * Builds the picture-adjust dialog from rows laid out by the base class's addRow. There is one row
 * of four action buttons, then twelve minus/plus rows, and each of these buttons sends a named
 * command from the ScreenCommands::Picture() table. A row of exclusive radios picks a colour. The
 * colour row's minus and plus call this class's slots rather than a table entry, and those slots
 * send kColour with ColourValue for the checked index and the step direction.
 */
#include "screens/ui/WndScreenPicSet.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {
// Object names of the colour radios, in the order of the colour table.
const char *const kColourNames[] = {"RadioPicHuang", "RadioPicZi",  "RadioPicHong", "RadioPicQing",
                                    "RadioPicLv",    "RadioPicLan", "RadioPicHui"};
// The radios' display texts, in the same order as kColourNames; they are marked here and
// translated in RetranslateUi under this class's context.
const char *const kColourTexts[] = {
    QT_TRANSLATE_NOOP("CWndScreenPicSet", "Yel"),   QT_TRANSLATE_NOOP("CWndScreenPicSet", "Pur"),
    QT_TRANSLATE_NOOP("CWndScreenPicSet", "Red"),   QT_TRANSLATE_NOOP("CWndScreenPicSet", "Cyan"),
    QT_TRANSLATE_NOOP("CWndScreenPicSet", "Green"), QT_TRANSLATE_NOOP("CWndScreenPicSet", "Blue"),
    QT_TRANSLATE_NOOP("CWndScreenPicSet", "Gray")};
} // namespace

CWndScreenPicSet::CWndScreenPicSet(QWidget *parent)
    : CScreenSettingDialog(parent), m_labColour(new QLabel(this))
{
    // The table that each named row looks up its command keys in.
    const auto &t = ScreenCommands::Picture();
    auto *g = new QGridLayout;
    using K = RowKind;
    addRow(g, QT_TR_NOOP("Auto"), K::Buttons,
           {{QT_TR_NOOP("ColorAuto"), "colour-auto"},
            {QT_TR_NOOP("PosAuto"), "position-auto"},
            {QT_TR_NOOP("Reset"), "reset"},
            {QT_TR_NOOP("Save"), "save"}},
           t);
    // One minus/plus row: its label and the command keys for its two buttons.
    struct Step
    {
        const char *label;
        const char *minus;
        const char *plus;
    };
    static const Step steps[] = {
        {QT_TR_NOOP("Brightness"), "brightness-minus", "brightness-plus"},
        {QT_TR_NOOP("Saturability"), "saturation-minus", "saturation-plus"},
        {QT_TR_NOOP("Contrast"), "contrast-minus", "contrast-plus"},
        {QT_TR_NOOP("Sharpness"), "sharpness-minus", "sharpness-plus"},
        {QT_TR_NOOP("RedGain"), "red-gain-minus", "red-gain-plus"},
        {QT_TR_NOOP("GreenGain"), "green-gain-minus", "green-gain-plus"},
        {QT_TR_NOOP("BlueGain"), "blue-gain-minus", "blue-gain-plus"},
        {QT_TR_NOOP("RedOffset"), "red-offset-minus", "red-offset-plus"},
        {QT_TR_NOOP("GreenOffset"), "green-offset-minus", "green-offset-plus"},
        {QT_TR_NOOP("BlueOffset"), "blue-offset-minus", "blue-offset-plus"},
        {QT_TR_NOOP("BackLight"), "backlight-minus", "backlight-plus"},
        {QT_TR_NOOP("PWM"), "pwm-minus", "pwm-plus"},
    };
    // The twelve rows follow the steps array in order, each with a "-" and a "+" button.
    for (const Step &s : steps)
        addRow(g, s.label, K::MinusPlus, {{"-", s.minus}, {"+", s.plus}}, t);

    // The colour step: the radios choose the colour, minus and plus step it.
    auto *group = new QButtonGroup(this);
    auto *radios = new QHBoxLayout;
    for (const char *name : kColourNames) {
        auto *r = new QRadioButton(this);
        r->setObjectName(QLatin1String(name));
        // Because the group is exclusive, at most one colour radio is checked.
        group->addButton(r);
        radios->addWidget(r);
        m_colours.append(r);
    }
    // Checking the first radio at the start means a colour is chosen before any click.
    m_colours.first()->setChecked(true);
    // The radio row takes the next free grid row after the twelve step rows, with its own label in
    // column 0.
    const int row = g->rowCount();
    m_labColour->setObjectName(QStringLiteral("LabAdvanceDlg"));
    g->addWidget(m_labColour, row, 0);
    g->addLayout(radios, row, 1, 1, 4);
    // Null keys: these buttons call the colour slots, which need the checked radio, instead of
    // sending a fixed table command.
    addRow(g, QT_TR_NOOP("Color"), K::MinusPlus,
           {{"-", nullptr, [this] { SlotColor0Clk(); }}, {"+", nullptr, [this] { SlotColor1Clk(); }}}, t);
    SetContent(g);
    RetranslateUi();
}

void CWndScreenPicSet::RetranslateUi()
{
    CScreenSettingDialog::RetranslateUi();
    TitleLabel()->setText(tr("Screen Image Adjust"));
    m_labColour->setText(tr("Colour choice"));
    // Radio i takes text i, so both arrays must keep the same order.
    for (int i = 0; i < m_colours.size(); ++i)
        m_colours.at(i)->setText(tr(kColourTexts[i]));
}

int CWndScreenPicSet::checkedColour() const
{
    // Returns the index of the first checked radio, or 0 when none is checked.
    for (int i = 0; i < m_colours.size(); ++i)
        if (m_colours.at(i)->isChecked())
            return i;
    return 0;
}

void CWndScreenPicSet::SlotColor0Clk()
{
    // false is the minus step and SlotColor1Clk passes true for plus; for example, with the third
    // radio checked, minus sends ColourValue(2, false).
    sendSetting(ScreenCommands::kColour, ScreenCommands::ColourValue(checkedColour(), false));
}

void CWndScreenPicSet::SlotColor1Clk()
{
    sendSetting(ScreenCommands::kColour, ScreenCommands::ColourValue(checkedColour(), true));
}
