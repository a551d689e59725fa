#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// One row of the output port mapping: matrix output port (key) -> port it is mapped to (value).
class CPortItem : public QWidget
{
    Q_OBJECT
public:
    explicit CPortItem(QWidget *parent = nullptr);

    void SetData(int key, int value);
    // -1 when the trimmed field is empty, else its decimal value (kNotANumber when it is none).
    int Key() const;
    int Value() const;
    static int ReadField(const QString &text);
    static constexpr int kNotANumber = -2;

    QLineEdit *KeyEdit() const { return m_edtKey; }
    QLineEdit *ValueEdit() const { return m_edtValue; }
    QPushButton *DeleteButton() const { return m_btnDel; }

    static constexpr int kRowHeight = 36;

signals:
    void SigDel(QWidget *pItem);

public slots:
    void SlotDelClk();

private:
    QLabel *m_label;
    QLineEdit *m_edtKey;
    QLineEdit *m_edtValue;
    QPushButton *m_btnDel;
};
