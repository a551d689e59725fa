#pragma once

class QLabel;
class QVBoxLayout;
class QWidget;

// One layout rule for every dialog painted on "bkwndcommon.png": the title sits in the
// picture's dark band, vertically centred and indented like the body, and the body keeps the
// same margin on the left, right and bottom. The style sheet colours the title through its
// "dlgTitle" property, whatever the label's object name.
namespace DialogFrame {

// Height of the title band of the default background picture (its accent line follows).
constexpr int kTitleBand = 44;
constexpr int kMargin = 16;
constexpr int kSpacing = 12;

// Makes the dialog's outer layout with the title in the band; add the body and buttons to it.
QVBoxLayout *Outer(QWidget *dialog, QLabel *title);

} // namespace DialogFrame
