#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

// The screen and matrix protocols in use, as the loaders left them, and the mix counter.
// One per process, created on first use and never replaced. Every expansion reads the template
// at the moment of the call; a template that is empty expands to nothing.
class CProtocolMgr
{
public:
    static CProtocolMgr *Instance();

    // Screen protocol fields.
    QString GetScreenFactory() const;
    void SetScreenFactory(const QString &v);
    QString GetMixScreen() const;
    void SetMixScreen(const QString &v);
    QString GetOpenScreen() const;
    void SetOpenScreen(const QString &v);
    QString GetCloseScreen() const;
    void SetCloseScreen(const QString &v);
    QString GetScreenExecYuan() const;
    void SetScreenExecYuan(const QString &v);
    QString GetScreenSaveYuan() const;
    void SetScreenSaveYuan(const QString &v);

    // Matrix protocol fields.
    QString GetMatrixFactory() const;
    void SetMatrixFactory(const QString &v);
    QString GetAllConfig() const;
    void SetAllConfig(const QString &v);
    QString GetChange() const;
    void SetChange(const QString &v);
    QString GetChangeOver() const;
    void SetChangeOver(const QString &v);
    QString GetClearOne() const;
    void SetClearOne(const QString &v);
    QString GetClearAll() const;
    void SetClearAll(const QString &v);
    QString GetMatrixExecYuan() const;
    void SetMatrixExecYuan(const QString &v);
    QString GetMatrixSaveYuan() const;
    void SetMatrixSaveYuan(const QString &v);

    // Copies the fields a protocol file provided (element name -> text); names that are absent
    // keep their value, unknown names are ignored.
    void ApplyScreenFields(const QMap<QString, QString> &fields);
    void ApplyMatrixFields(const QMap<QString, QString> &fields);
    // Empties every template and factory of both protocols; the counter is kept.
    void ClearAll();

    // The mix counter's value for the next mix expansion (0..255).
    int GetMixIndex() const;
    void SetMixIndex(int value);

    // Screen expansions: one byte string per command, empty ones included.
    // Columns and rows are counted from 1. Advances the mix counter, unless MixError refuses
    // the screens (then nothing is expanded).
    QList<QByteArray> ExpandMix(int first, int last, int x1, int y1, int x2, int y2, int rows, int cols,
                                const QString &source);
    // Why a mix of these corner screens cannot go out with the screen protocol in use; empty
    // when it can.
    QString MixError(int first, int last) const;
    QList<QByteArray> ExpandOpen(int rows, int cols) const;
    QList<QByteArray> ExpandClose(int rows, int cols) const;
    QList<QByteArray> ExpandScreenPlan(int planNumber, bool save) const;

    // Matrix expansions: the text to send.
    QString ExpandMatrixChange(int matrix, int input, int output, bool over) const;
    QString ExpandMatrixAll(int matrix, int input, int output) const;
    QString ExpandMatrixClearOne(int matrix, int input, int output) const;
    QString ExpandMatrixClearAll(int matrix, int input, int output) const;
    QString ExpandMatrixPlan(int matrix, int planNumber, bool save) const;

private:
    CProtocolMgr() = default;

    QString get(QString CProtocolMgr::*field) const;
    void set(QString CProtocolMgr::*field, const QString &v);

    // Expansion runs on the GUI thread, but the command test and wallctl may call from
    // elsewhere; the lock keeps a template and the counter consistent across threads.
    mutable QMutex m_lock;

    QString m_screenFactory;
    QString m_mixScreen;
    QString m_openScreen;
    QString m_closeScreen;
    QString m_screenExecYuan;
    QString m_screenSaveYuan;

    QString m_matrixFactory;
    QString m_allConfig;
    QString m_change;
    QString m_changeOver;
    QString m_clearOne;
    QString m_clearAll;
    QString m_matrixExecYuan;
    QString m_matrixSaveYuan;

    int m_mixIndex = 0;
};
