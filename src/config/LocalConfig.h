#pragma once

#include "wall/WallModel.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>

class QSettings;

// The one settings object over LocalConfig.ini in the working directory (the data folder).
// Loaded once at start-up; every setter updates memory and writes its key to the file at once.
// Remarks are the exception: they are never cached, every read goes to the file.
//
// Keys, defaults and ranges come from ConfigKeys: a number read from the file (or stored by a
// tool that forced it) outside its key's range never reads as itself (ConfigKeys::Key::Bound).
//
// Safe to use from any thread: the GUI writes while the link, the command test and the engine
// read. Memory is guarded by one lock, held only for a copy in or out, so readers never wait on
// the disk; writers of the file go one at a time, so the file and memory agree on the last
// value of every key. The write-failure handler is called with no lock held, on the writer's
// thread.
class CLocalConfig
{
public:
    enum Wall { WallMain = 0, WallLeft = 1, WallRight = 2 };
    enum MatrixKind { MatrixVGA = 0, MatrixDVI = 1, MatrixHDMI = 2 };

    static constexpr int kPlanSlots = 16;
    static constexpr int kPortMappings = 64;
    static constexpr int kClockSlots = 7;

    // One row of the effective configuration, for listing every setting.
    struct Entry
    {
        QString key;
        QString value;
        bool isDefault = true;
    };

    static CLocalConfig *Instance();
    static void Release();

    // Settings file name; relative, so it resolves in the working directory, unless the data
    // folder keeps it elsewhere (a per-user install: the user's configuration folder).
    static QString FileName();
    // An empty path returns to "LocalConfig.ini" in the working directory.
    static void SetFileName(const QString &path);

    void LoadConfig();     // general settings, plan names and port map
    void LoadClockTimes(); // the seven weekly timer slots

    // Every key the store knows with its effective value, in table order.
    QList<Entry> AllEntries() const;

    // Why the settings file could not be read as settings at the last load (random bytes, a
    // NUL), with the name of the copy kept beside it; empty when it read fine.
    QString LoadProblem() const;
    // Why the last write did not reach the file (read-only folder, full disk); empty after a
    // write that did. Every failed write is also handed to the failure handler.
    QString LastWriteError() const;
    static void SetWriteFailureHandler(std::function<void(const QString &reason)> handler);

    int GetLanguage() const { return intValue("Language/English"); }
    void SetLanguage(int v) { setInt("Language/English", v); }
    // For this run only, nothing written: the first start follows the system's language.
    void PresetLanguage(int v);
    bool IsEnglish() const { return GetLanguage() == 1; }
    int GetLeaveOutID() const { return intValue("FunctionSwitch/LeaveOutID"); }
    int GetShowClearAll() const { return intValue("FunctionSwitch/ShowClearAll"); }

    QString GetProgramName() const { return textValue("Program/Name"); }
    QString GetReadme() const { return textValue("Readme/Content"); }
    QString GetCompany() const { return textValue("Company/Content"); }

    QString GetScreenProtocolName() const { return textValue("Mix_Protocol/Name"); }
    void SetScreenProtocolName(const QString &v) { setText("Mix_Protocol/Name", v); }
    QString GetMatrixProtocolName() const { return textValue("Matrix_Protocol/Name"); }
    void SetMatrixProtocolName(const QString &v) { setText("Matrix_Protocol/Name", v); }

    int GetLoginDev() const { return intValue("Login/Dev"); }
    void SetLoginDev(int v) { setInt("Login/Dev", v); }
    QString GetPassword1() const { return textValue("Login/Passward1"); }
    void SetPassword1(const QString &v) { setText("Login/Passward1", v); }
    QString GetPassword2() const { return textValue("Login/Passward2"); }
    void SetPassword2(const QString &v) { setText("Login/Passward2", v); }

    // Salted password hashes of the three rights levels (1 operator, 2 admin, 3 factory).
    QString GetReferenceHash(int level) const;
    void SetReferenceHash(int level, const QString &hash);

    // Salted hashes of the maintenance access codes (1 unlock maintenance, 2 weekly timer).
    QString GetAccessCodeHash(int which) const;
    void SetAccessCodeHash(int which, const QString &hash);

    int GetSerialOpen() const { return intValue("Sercial/Open"); }
    void SetSerialOpen(int v) { setInt("Sercial/Open", v); }
    QString GetSerialName() const { return textValue("Sercial/Name"); }
    void SetSerialName(const QString &v) { setText("Sercial/Name", v); }
    // The serial line beyond its rate: "none"/"even"/"odd"/"mark"/"space", "1"/"1.5"/"2",
    // "none"/"hardware"/"software" (read through SerialLine::Parse).
    void SetSerialParity(const QString &v) { setText("Sercial/Parity", v); }
    void SetSerialStopBits(const QString &v) { setText("Sercial/StopBits", v); }
    // Selector is the device mode: nonzero reads/writes the processor rate, 0 the screen/matrix rate.
    int GetBaudRate(int selector) const;
    void SetBaudRate(int selector, int rate);

    int GetNetOpen() const { return intValue("Net/Open"); }
    void SetNetOpen(int v) { setInt("Net/Open", v); }
    QString GetNetIP() const { return textValue("Net/IP"); }
    void SetNetIP(const QString &v) { setText("Net/IP", v); }
    int GetNetPort() const { return intValue("Net/Port"); }
    void SetNetPort(int v) { setInt("Net/Port", v); }

    int GetCmdDelay() const { return intValue("CmdDelay/Delay"); }
    void SetCmdDelay(int v) { setInt("CmdDelay/Delay", v); }
    int GetLinkCtrl() const { return intValue("LinkCtrl/Ctrl"); }
    void SetLinkCtrl(int v) { setInt("LinkCtrl/Ctrl", v); }
    // 1: a link lost without the operator asking is tried again with a growing interval.
    int GetAutoReconnect() const { return intValue("Link/AutoReconnect"); }
    void SetAutoReconnect(int v) { setInt("Link/AutoReconnect", v); }

    int GetWallOpen(Wall w) const { return intValue(wallKey(w, "Open")); }
    void SetWallOpen(Wall w, int v) { setInt(wallKey(w, "Open"), v); }
    // Rows and columns are read through the walls' bound, so a hand-edited or once-poisoned
    // file cannot make the pictures allocate millions of screens.
    static constexpr int kMaxWallSide = ::Wall::kMaxWallSide;
    int GetWallRow(Wall w) const { return qBound(1, intValue(wallKey(w, "Row")), kMaxWallSide); }
    void SetWallRow(Wall w, int v) { setInt(wallKey(w, "Row"), v); }
    int GetWallCol(Wall w) const { return qBound(1, intValue(wallKey(w, "Col")), kMaxWallSide); }
    void SetWallCol(Wall w, int v) { setInt(wallKey(w, "Col"), v); }

    int GetResolution() const { return intValue("DstScreen/Resolution"); }
    void SetResolution(int v) { setInt("DstScreen/Resolution", v); }
    int GetScreenWidth() const { return intValue("DstScreen/WidthOne"); }
    int GetScreenHeight() const { return intValue("DstScreen/HeightOne"); }
    void SetScreenSize(int width, int height);

    int GetMatrixOpen(MatrixKind k) const { return intValue(matrixKey(k, "Open")); }
    void SetMatrixOpen(MatrixKind k, int v) { setInt(matrixKey(k, "Open"), v); }
    int GetMatrixProtocol(MatrixKind k) const { return intValue(matrixKey(k, "Protocol")); }
    void SetMatrixProtocol(MatrixKind k, int v) { setInt(matrixKey(k, "Protocol"), v); }
    int GetMatrixInput(MatrixKind k) const { return intValue(matrixKey(k, "Input")); }
    void SetMatrixInput(MatrixKind k, int v) { setInt(matrixKey(k, "Input"), v); }
    int GetMatrixOutput(MatrixKind k) const { return intValue(matrixKey(k, "Output")); }
    void SetMatrixOutput(MatrixKind k, int v) { setInt(matrixKey(k, "Output"), v); }

    // Weekly timer slots, n = 1..7 (1 = Monday).
    int GetClockStart(int n) const { return intValue(clockKey(n, "Start")); }
    QString GetClockOpenTime(int n) const { return textValue(clockKey(n, "OpenTime")); }
    QString GetClockCloseTime(int n) const { return textValue(clockKey(n, "CloseTime")); }
    void SetClockTime(int n, int start, const QString &openTime, const QString &closeTime);

    // Plan names, slots 1..16. A non-empty name already held by any slot is refused (false).
    QMap<int, QString> GetPlanNames() const;
    bool SetPlanName(int slot, const QString &name);
    QMap<int, QString> GetProcessorPlanNames() const;
    bool SetProcessorPlanName(int slot, const QString &name);
    void ClearProcessorPlanNames();

    // Output port map: screen number -> matrix output port, -1 when unmapped.
    void SetPortMapping(int output, int port);
    int GetPortMapping(int output) const;
    QMap<int, int> GetAllPortMappings() const;
    void ClearPortMappings();

    void SetRemark(const QString &key, const QString &remark);
    QString GetRemark(const QString &key) const;
    void ClearRemarks();

    // Generic access for keys the table does not type (and for tools).
    int intValue(const QString &key) const;
    QString textValue(const QString &key) const;
    // Writes one key by name as text (tools); false when the write did not reach the file.
    bool WriteKeyText(const QString &key, const QString &value);

private:
    CLocalConfig();

    void setInt(const QString &key, int v);
    void setText(const QString &key, const QString &v);
    bool setPlan(QMap<int, QString> CLocalConfig::*map, const char *group, int slot, const QString &name);
    // One write: `memory` changes the cached values (under the memory lock), `file` the
    // settings file; both under the file lock, so concurrent writers cannot interleave.
    // False (and the failure handler told) when the file was not written.
    bool write(const std::function<void()> &memory, const std::function<void(QSettings &)> &file);
    bool writeKey(const QString &key, const QString &value, const std::function<void()> &memory);
    // Logs a failed write and tells the handler, with no lock held; true when error is empty.
    static bool reportWrite(const QString &error);
    // Flushes a write and checks that it reached the file: the reason when it did not.
    static QString commit(QSettings &s);
    static QString checkLoadedFile();

    static QString wallKey(Wall w, const char *field);
    static QString matrixKey(MatrixKind k, const char *field);
    static QString clockKey(int n, const char *field);

    // Lock order: m_fileLock before m_memoryLock, never the other way round.
    mutable QMutex m_fileLock;
    mutable QMutex m_memoryLock;
    QMap<QString, int> m_ints;
    QMap<QString, QString> m_texts;
    QMap<int, QString> m_plans;
    QMap<int, QString> m_processorPlans;
    QMap<int, int> m_portMap;
    QString m_loadProblem;
    QString m_writeError;
};
