#pragma once

#include "wall/WallModel.h"

#include <QString>
#include <QStringList>

#include <optional>

// The video processor's text protocol: every command the console sends is formatted here and
// every reply it reads is parsed here, so the console, wallctl and wallsim share one copy.
namespace ProcessorProtocol {

// A command built from fields that may come from user input. Fields that would break the
// framing ("<", ">" or ",") are refused: error says why and text is empty.
struct Built
{
    QString text;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Checks one text field; empty result when it is safe inside a command.
QString FieldError(const QString &field);

QString Com();
QString ReadCard();
QString ReadConfig();
QString ResGet();
QString WinSync();
QString Clear();
QString ReadVer();
QString NetworkRead();
QString ResetIp();
QString Reset();
QString GapOn();
QString GapOff();
QString LoopStop();

struct WindowArgs
{
    int window = 0;
    QString pid;
    int ctype = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
Built New(const WindowArgs &w);
Built Mov(const WindowArgs &w);
QString Shut(int window);
QString Layer(int window);
Built Switch(const QString &window, const QString &pid);
QString MSet(int cols, int rows);
QString ResSet(int resolutionIndex);
QString Load(int plan);
QString Save(int plan);
QString Loop(int intervalSeconds, const QList<int> &plans);
Built BaudSet(const QString &baud);
Built NetworkSet(const QString &ip, const QString &mask, const QString &gateway, int port);
QString GapSet(int vertical, int horizontal);
Built EdidTrans(const QString &port, const QString &hex);
Built EdidReset(const QString &port);

// Generic builder: "<keyword,arg1,...>", every argument checked.
Built Build(const QString &keyword, const QStringList &args);

// Reply pieces: every ">" removed, split at "," with empty pieces kept.
QStringList Pieces(const QString &reply);

// What a reply may name. A field outside these bounds, or a number field that is no number,
// makes the whole reply unusable: it is refused before anything is built from it.
constexpr int kMaxWallSide = Wall::kMaxWallSide; // rows and columns of the processor wall
constexpr int kMaxWindow = Wall::kMaxWindows;    // window numbers 1..64
constexpr int kMaxWallPixels = 1 << 20;          // 64 screens of 16384 pixels: x, y, width, height
constexpr int kMaxCode = 255;                    // input type codes and signal states
constexpr int kMaxTextField = 32;                // card, port and slot names
constexpr int kMaxVersionText = 64;

struct InputCardRecord
{
    QString cardId;
    int inputType = 0;
    QString port1;
    int signal1 = 0;
    QString port2;
    int signal2 = 0;
};
struct WallConfig
{
    int cols = 0;
    int rows = 0;
};
struct WinSyncRecord
{
    int window = 0;
    QString pid;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
struct NetworkRecord
{
    QString ip;
    QString mask;
    QString gateway;
    QString port;
};
struct VersionRecord
{
    QString slot;
    QString version;
};

// Each returns nullopt for a reply of the wrong piece count or with a field out of bounds;
// error (when given) then says what was wrong, and stays empty for a wrong piece count, which
// is no reply of that kind at all.
std::optional<InputCardRecord> ParseReadCard(const QString &reply, QString *error = nullptr);  // 7 pieces
std::optional<WallConfig> ParseReadConfig(const QString &reply, QString *error = nullptr);     // 5 pieces
std::optional<WinSyncRecord> ParseWinSync(const QString &reply, QString *error = nullptr);     // 7 pieces
std::optional<NetworkRecord> ParseNetworkRead(const QString &reply, QString *error = nullptr); // 5 pieces
std::optional<VersionRecord> ParseReadVer(const QString &reply, QString *error = nullptr);     // 3 pieces

// Reply routing: the first of these texts found anywhere in the reply decides.
enum class ReplyKind {
    ReadCard,
    ReadVer,
    ReadConfig,
    WinSync,
    Com,
    NetworkRead,
    EdidTransOk,
    EdidResetOk,
    EdidOk,
    EnableEdid,
    DisableEdid,
    Unknown,
};
ReplyKind Classify(const QString &reply);
// The fixed toast of the EDID reply kinds (Chinese only, in every language); empty otherwise.
QString EdidToast(ReplyKind kind);

} // namespace ProcessorProtocol
