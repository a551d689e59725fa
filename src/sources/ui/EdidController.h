#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CCommunProc;
class QWidget;

// The processor tree's EDID actions: send a file of the EDID folder to one input or all
// ("0"), import a file and send it, delete a file (after asking), restore the factory EDID.
// Every refusal and failure is shown as a toast over the parent window; nothing half-checked
// is sent.
class CEdidController : public QObject
{
    Q_OBJECT
public:
    // Asks for a file to import; empty when the user cancels.
    using ChooseFn = std::function<QString(QWidget *parent)>;
    // Asks whether to delete the named file.
    using ConfirmFn = std::function<bool(QWidget *parent, const QString &fileName)>;

    CEdidController(CCommunProc *link, QWidget *toastParent, QObject *parent = nullptr);

    void SetFolder(const QString &folder) { m_folder = folder; }
    QString Folder() const;
    void SetChooser(ChooseFn fn) { m_choose = std::move(fn); }
    void SetConfirm(ConfirmFn fn) { m_confirm = std::move(fn); }
    // The last toast shown (for callers that check what the operator saw).
    QString LastMessage() const { return m_lastMessage; }

public slots:
    void SlotReplaceEDID(const QString &port, const QString &fileName);
    void SlotUploadEDID(const QString &port);
    void SlotDeleteEDID(const QString &fileName);
    void SlotRestoreEDID(const QString &cardId, const QString &portId);
    void SlotRestoreAllEDID();

private:
    void toast(const QString &text, int seconds);

    CCommunProc *m_link;
    QWidget *m_toastParent;
    QString m_folder;
    QString m_lastMessage;
    ChooseFn m_choose;
    ConfirmFn m_confirm;
};
