#pragma once

#include "shell/ui/CommonDialog.h"

class QLabel;
class QLineEdit;

// The note dialog: one line of text for one source. Confirm hands over the id and the trimmed
// text (empty text too: it clears the note).
class CWndSetRemark : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CWndSetRemark(QWidget *parent = nullptr);

    // Opens the dialog for a source id with an empty line.
    void OpenFor(const QString &id);
    QString Id() const { return m_id; }
    QLineEdit *Edit() const { return m_edit; }

    // A note is drawn in the tree and on the wall; a bound keeps it a note.
    static constexpr int kMaxLength = 64;

signals:
    void SigConfirm(QString strId, QString strText);

public slots:
    void SlotConfirmClk() override;
    void SlotCloseClk() override;

protected:
    void RetranslateUi() override;

private:
    QString m_id;
    QLabel *m_label;
    QLineEdit *m_edit;
};
