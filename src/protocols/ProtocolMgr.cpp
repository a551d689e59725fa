/*
 * Holds the template texts of the screen and matrix protocols in use, plus a wrapping mix counter,
 * all behind one mutex, and expands them through TemplateEngine. The getters and setters share get
 * and set, which pick a member by pointer and copy it under the lock. ApplyScreenFields and
 * ApplyMatrixFields take the map a protocol file was read into and set each field it holds within
 * one locked step. The Expand methods copy one template under the lock and expand outside it,
 * except ExpandMix, which keeps the lock through the counter update.
 */
#include "protocols/ProtocolMgr.h"

#include "protocols/TemplateEngine.h"

#include <QMutexLocker>

CProtocolMgr *CProtocolMgr::Instance()
{
    // Never destroyed: senders may still expand while the process shuts down.
    static CProtocolMgr *instance = new CProtocolMgr;
    return instance;
}

// Returns a copy made under the lock, so the caller keeps a stable value even if a setter runs
// right after.
QString CProtocolMgr::get(QString CProtocolMgr::*field) const
{
    QMutexLocker locker(&m_lock);
    return this->*field;
}

void CProtocolMgr::set(QString CProtocolMgr::*field, const QString &v)
{
    QMutexLocker locker(&m_lock);
    this->*field = v;
}

// clang-format off
QString CProtocolMgr::GetScreenFactory() const { return get(&CProtocolMgr::m_screenFactory); }
void CProtocolMgr::SetScreenFactory(const QString &v) { set(&CProtocolMgr::m_screenFactory, v); }
QString CProtocolMgr::GetMixScreen() const { return get(&CProtocolMgr::m_mixScreen); }
void CProtocolMgr::SetMixScreen(const QString &v) { set(&CProtocolMgr::m_mixScreen, v); }
QString CProtocolMgr::GetOpenScreen() const { return get(&CProtocolMgr::m_openScreen); }
void CProtocolMgr::SetOpenScreen(const QString &v) { set(&CProtocolMgr::m_openScreen, v); }
QString CProtocolMgr::GetCloseScreen() const { return get(&CProtocolMgr::m_closeScreen); }
void CProtocolMgr::SetCloseScreen(const QString &v) { set(&CProtocolMgr::m_closeScreen, v); }
QString CProtocolMgr::GetScreenExecYuan() const { return get(&CProtocolMgr::m_screenExecYuan); }
void CProtocolMgr::SetScreenExecYuan(const QString &v) { set(&CProtocolMgr::m_screenExecYuan, v); }
QString CProtocolMgr::GetScreenSaveYuan() const { return get(&CProtocolMgr::m_screenSaveYuan); }
void CProtocolMgr::SetScreenSaveYuan(const QString &v) { set(&CProtocolMgr::m_screenSaveYuan, v); }

QString CProtocolMgr::GetMatrixFactory() const { return get(&CProtocolMgr::m_matrixFactory); }
void CProtocolMgr::SetMatrixFactory(const QString &v) { set(&CProtocolMgr::m_matrixFactory, v); }
QString CProtocolMgr::GetAllConfig() const { return get(&CProtocolMgr::m_allConfig); }
void CProtocolMgr::SetAllConfig(const QString &v) { set(&CProtocolMgr::m_allConfig, v); }
QString CProtocolMgr::GetChange() const { return get(&CProtocolMgr::m_change); }
void CProtocolMgr::SetChange(const QString &v) { set(&CProtocolMgr::m_change, v); }
QString CProtocolMgr::GetChangeOver() const { return get(&CProtocolMgr::m_changeOver); }
void CProtocolMgr::SetChangeOver(const QString &v) { set(&CProtocolMgr::m_changeOver, v); }
QString CProtocolMgr::GetClearOne() const { return get(&CProtocolMgr::m_clearOne); }
void CProtocolMgr::SetClearOne(const QString &v) { set(&CProtocolMgr::m_clearOne, v); }
QString CProtocolMgr::GetClearAll() const { return get(&CProtocolMgr::m_clearAll); }
void CProtocolMgr::SetClearAll(const QString &v) { set(&CProtocolMgr::m_clearAll, v); }
QString CProtocolMgr::GetMatrixExecYuan() const { return get(&CProtocolMgr::m_matrixExecYuan); }
void CProtocolMgr::SetMatrixExecYuan(const QString &v) { set(&CProtocolMgr::m_matrixExecYuan, v); }
QString CProtocolMgr::GetMatrixSaveYuan() const { return get(&CProtocolMgr::m_matrixSaveYuan); }
void CProtocolMgr::SetMatrixSaveYuan(const QString &v) { set(&CProtocolMgr::m_matrixSaveYuan, v); }
// clang-format on

void CProtocolMgr::ApplyScreenFields(const QMap<QString, QString> &fields)
{
    QMutexLocker locker(&m_lock);
    // The names must match FieldNames(ProtocolKind::Screen) letter for letter, or a field would
    // never be applied. A listed name that the map lacks leaves its member as it was, and keys not
    // listed are ignored.
    const std::pair<const char *, QString CProtocolMgr::*> map[] = {
        {"factory", &CProtocolMgr::m_screenFactory},    {"open_screen", &CProtocolMgr::m_openScreen},
        {"close_screen", &CProtocolMgr::m_closeScreen}, {"mix_screen", &CProtocolMgr::m_mixScreen},
        {"exec_yuan", &CProtocolMgr::m_screenExecYuan}, {"save_yuan", &CProtocolMgr::m_screenSaveYuan},
    };
    for (const auto &[name, field] : map) {
        const auto it = fields.constFind(QLatin1String(name));
        if (it != fields.cend())
            this->*field = it.value();
    }
}

void CProtocolMgr::ApplyMatrixFields(const QMap<QString, QString> &fields)
{
    QMutexLocker locker(&m_lock);
    // Same rule against the matrix names: "factory", "exec_yuan" and "save_yuan" go to the matrix
    // members, not to the screen members of the same file names.
    const std::pair<const char *, QString CProtocolMgr::*> map[] = {
        {"factory", &CProtocolMgr::m_matrixFactory},
        {"all_config", &CProtocolMgr::m_allConfig},
        {"change", &CProtocolMgr::m_change},
        {"change_over", &CProtocolMgr::m_changeOver},
        {"clear_one", &CProtocolMgr::m_clearOne},
        {"clear_all", &CProtocolMgr::m_clearAll},
        {"exec_yuan", &CProtocolMgr::m_matrixExecYuan},
        {"save_yuan", &CProtocolMgr::m_matrixSaveYuan},
    };
    for (const auto &[name, field] : map) {
        const auto it = fields.constFind(QLatin1String(name));
        if (it != fields.cend())
            this->*field = it.value();
    }
}

void CProtocolMgr::ClearAll()
{
    QMutexLocker locker(&m_lock);
    // Clears the fourteen templates only; the mix counter keeps its value.
    for (QString *s : {&m_screenFactory, &m_mixScreen, &m_openScreen, &m_closeScreen, &m_screenExecYuan,
                       &m_screenSaveYuan, &m_matrixFactory, &m_allConfig, &m_change, &m_changeOver,
                       &m_clearOne, &m_clearAll, &m_matrixExecYuan, &m_matrixSaveYuan})
        s->clear();
}

int CProtocolMgr::GetMixIndex() const
{
    QMutexLocker locker(&m_lock);
    return m_mixIndex;
}

void CProtocolMgr::SetMixIndex(int value)
{
    QMutexLocker locker(&m_lock);
    // Keeps only the low byte: 300 becomes 44, and -1 becomes 255.
    m_mixIndex = value & 0xFF;
}

QList<QByteArray> CProtocolMgr::ExpandMix(int first, int last, int x1, int y1, int x2, int y2, int rows,
                                          int cols, const QString &source)
{
    // The lock is held through the check, the counter step and the expansion, so two callers never
    // get the same number from one counter value.
    QMutexLocker locker(&m_lock);
    TemplateEngine::MixValues v;
    v.first = first;
    v.last = last;
    v.x1 = x1;
    v.y1 = y1;
    v.x2 = x2;
    v.y2 = y2;
    v.rows = rows;
    v.cols = cols;
    v.source = source;
    // NEV mode applies only when the screen factory text is exactly "NEV", case included.
    v.nev = m_screenFactory == QLatin1String("NEV");
    v.index = m_mixIndex;
    // Values that MixError rejects give an empty list and leave the counter where it was.
    if (!TemplateEngine::MixError(v).isEmpty())
        return {};
    // Every expansion takes a number, used or not; the counter is a byte on the wire, so it
    // wraps there rather than growing.
    m_mixIndex = (m_mixIndex + 1) & 0xFF;
    // The expansion gets the number read before the step: from 255 it uses 255 and leaves 0.
    return TemplateEngine::ExpandMix(m_mixScreen, v);
}

QString CProtocolMgr::MixError(int first, int last) const
{
    QMutexLocker locker(&m_lock);
    TemplateEngine::MixValues v;
    v.first = first;
    v.last = last;
    // Only first, last and the NEV mode are filled in; the other values stay at MixValues'
    // defaults.
    v.nev = m_screenFactory == QLatin1String("NEV");
    return TemplateEngine::MixError(v);
}

QList<QByteArray> CProtocolMgr::ExpandOpen(int rows, int cols) const
{
    // The getter copies the template under the lock and the expansion runs without it, so a
    // protocol applied meanwhile affects only later calls.
    return TemplateEngine::ExpandPower(GetOpenScreen(), rows, cols);
}

QList<QByteArray> CProtocolMgr::ExpandClose(int rows, int cols) const
{
    return TemplateEngine::ExpandPower(GetCloseScreen(), rows, cols);
}

QList<QByteArray> CProtocolMgr::ExpandScreenPlan(int planNumber, bool save) const
{
    // save picks the save_yuan template, otherwise exec_yuan; ExpandMatrixPlan makes the same
    // choice for matrix plans.
    return TemplateEngine::ExpandScreenPlan(save ? GetScreenSaveYuan() : GetScreenExecYuan(), planNumber);
}

QString CProtocolMgr::ExpandMatrixChange(int matrix, int input, int output, bool over) const
{
    // over picks the change_over template instead of change.
    return TemplateEngine::ExpandMatrix(over ? GetChangeOver() : GetChange(), matrix, input, output);
}

QString CProtocolMgr::ExpandMatrixAll(int matrix, int input, int output) const
{
    // The matrix expansions share ExpandMatrix with the same three numbers; only the template
    // differs.
    return TemplateEngine::ExpandMatrix(GetAllConfig(), matrix, input, output);
}

QString CProtocolMgr::ExpandMatrixClearOne(int matrix, int input, int output) const
{
    return TemplateEngine::ExpandMatrix(GetClearOne(), matrix, input, output);
}

QString CProtocolMgr::ExpandMatrixClearAll(int matrix, int input, int output) const
{
    return TemplateEngine::ExpandMatrix(GetClearAll(), matrix, input, output);
}

QString CProtocolMgr::ExpandMatrixPlan(int matrix, int planNumber, bool save) const
{
    return TemplateEngine::ExpandMatrixPlan(save ? GetMatrixSaveYuan() : GetMatrixExecYuan(), matrix,
                                            planNumber);
}
