#pragma once

#include "shell/ui/MovableWidget.h"

class QLabel;
class QLayout;
class QPushButton;

// The common look of the console's dialogs: frameless, painted with "bkwndcommon.png" through
// DrawFramePixmap, a title label "LabDlgTitle" and two action buttons "LoginBtn" (confirm,
// close) that the style sheet styles alike.
//
// A derived dialog builds its controls, hands their layout to SetContent(), overrides
// RetranslateUi() (calling the base) to set its texts, calls RetranslateUi() once at the end
// of its constructor, and overrides SlotConfirmClk() to validate, store and emit. Texts follow
// the language at run time: a LanguageChange event calls RetranslateUi() again.
class CCommonDialog : public CMovableWidget
{
    Q_OBJECT
public:
    explicit CCommonDialog(QWidget *parent = nullptr);

    QLabel *TitleLabel() const { return m_labTitle; }
    QPushButton *ConfirmButton() const { return m_btnConfirm; }
    QPushButton *CloseButton() const { return m_btnClose; }

    // Lays out title, content and the button row (confirm, close) in the standard way.
    void SetContent(QLayout *content);
    // Background picture of the skin; "bkwndcommon.png" unless changed.
    void SetBackgroundPicture(const QString &name);
    QString BackgroundPicture() const { return m_background; }

signals:
    void SigConfirm();

public slots:
    // Default: emit SigConfirm(). Dialogs override it to validate and store first.
    virtual void SlotConfirmClk();
    // Default: hide the dialog.
    virtual void SlotCloseClk();

protected:
    virtual void RetranslateUi();
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_labTitle;
    QPushButton *m_btnConfirm;
    QPushButton *m_btnClose;
    QString m_background;
};
