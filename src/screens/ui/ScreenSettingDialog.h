#pragma once

#include "screens/ScreenCommands.h"
#include "shell/ui/CommonDialog.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QAbstractButton;

// Where the screen dialogs' frames go and which screens they address. The console supplies its
// link and the main grid's selection; tests supply their own.
struct ScreenSink
{
    std::function<void(const QByteArray &frame)> raw;
    std::function<void(int ms)> pause;
    std::function<std::optional<ScreenCommands::Selection>()> selection;
    // Opens one job for a sequence of frames and pauses (the firmware upgrade): the frames sent
    // while the returned handle lives go out as one job, which a Stop removes whole.
    std::function<std::shared_ptr<void>(const QString &owner)> job;
};

// Common part of the advanced, picture and subtitle dialogs: rows of choices, each of which
// sends one six-byte frame to the selected screens. Radio rows send on every click of a
// checked radio (a second click repeats the frame); button rows send on every click.
class CScreenSettingDialog : public CCommonDialog
{
    Q_OBJECT
public:
    explicit CScreenSettingDialog(QWidget *parent = nullptr);

    void SetSink(ScreenSink sink) { m_sink = std::move(sink); }
    // The labelled controls, by their English source text ("8Bit", "Brightness plus"...).
    QAbstractButton *Control(const QString &rowText, const QString &choiceText) const;

signals:
    void SigClose();

public slots:
    void SlotCloseClk() override;

protected:
    struct Choice
    {
        const char *text;
        const char *setting; // name in the command table; null for a custom action
        std::function<void()> custom = {};
    };
    enum class RowKind { Radios, Buttons, MinusPlus };
    // Adds a row labelled `label` to `grid` at its next row.
    void addRow(QGridLayout *grid, const char *label, RowKind kind, const QList<Choice> &choices,
                const QList<ScreenCommands::Setting> &table);
    // Sends one frame for the selection; false (with the toast) when nothing is selected.
    bool sendSetting(unsigned char command, unsigned char value);
    // The selection, or the toast and nullopt.
    std::optional<ScreenCommands::Selection> selectionOrToast();
    void sendRaw(const QByteArray &frame);
    void sendPause(int ms);
    // A job for a sequence of frames (null when the sink offers none); see ScreenSink::job.
    std::shared_ptr<void> openJob(const QString &owner) const
    {
        return m_sink.job ? m_sink.job(owner) : nullptr;
    }
    void RetranslateUi() override;
    // Object name of the row labels.
    void setRowLabelName(const QString &name) { m_rowLabelName = name; }

private:
    struct Row
    {
        const char *label;
        QLabel *labelWidget;
        QList<QPair<const char *, QAbstractButton *>> controls;
    };
    ScreenSink m_sink;
    QList<Row> m_rows;
    QString m_rowLabelName = QStringLiteral("LabAdvanceDlg");
};
