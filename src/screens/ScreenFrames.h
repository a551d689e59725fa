#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Fixed byte frames of the default (TEMB) screen protocol: the six-byte frame
// D5, first screen, last screen, function, value, AA; the screen ID frames; and the
// subtitle text packets. Builders and decoders sit side by side so that what the console
// sends and what the simulator reads back can never drift apart.
namespace ScreenFrames {

constexpr unsigned char kHead = 0xD5;
constexpr unsigned char kTail = 0xAA;
constexpr int kFrameSize = 6;

// Function codes of the six-byte frame.
enum Function : unsigned char {
    Power = 0x10,
    InputAll = 0x21,
    FrameHorizontal = 0x5A,
    FrameVertical = 0x5B,
    SubtitleSwitch = 97,
    SubtitleSize = 98,
    SubtitlePosition = 99,
    SubtitleColor = 100,
    SubtitleBackground = 101,
    SubtitleMode = 102,
};

// Functions whose value steps the setting: 0 one step down, 1 one step up.
bool IsStepFunction(unsigned char function);
// Screen address byte: column in the high nibble, row in the low nibble, both counted from 1.
unsigned char Address(int column, int row);
// The wall columns and rows (counted from 0) an address byte names.
int AddressColumn(unsigned char address);
int AddressRow(unsigned char address);

QByteArray Frame(unsigned char first, unsigned char last, unsigned char function, unsigned char value);
QByteArray PowerFrame(unsigned char address, bool on);
// Every screen shows the input with this code (3 DVI, 2 VGA, 5 HDMI, 0 other).
QByteArray InputAllFrame(unsigned char inputCode);

// TEMB screen ID frames.
QByteArray IdQuery();                                       // D5 55 55 55 AA 55
QByteArray IdShow();                                        // D5 55 55 55 55 55
QByteArray IdClose();                                       // D5 55 55 55 FF 55 (also subtitle sync)
QByteArray IdConfig(int id1, int id2, int row, int column); // row and column counted from 1

// English name of a function code ("brightness", "power", ...); empty when unknown.
QString FunctionName(unsigned char function);

struct Decoded
{
    enum Kind {
        Command, // D5 first last function value AA
        IdQuery,
        IdShow,
        IdClose,
        IdConfig, // D5 I1 I2 ~I1 YX ~I2
        KxIdShow,
        KxIdClose,
        KxIdConfig, // D5 FF Ahi Alo YX AA
    };
    Kind kind = Command;
    unsigned char first = 0;
    unsigned char last = 0;
    unsigned char function = 0;
    unsigned char value = 0;
    int id1 = 0; // IdConfig: the two identification codes; KxIdConfig: the address
    int id2 = 0;
    int row = 0; // IdConfig, KxIdConfig: row and column counted from 1
    int column = 0;
    // One line for logs: "brightness +1 screens 11..11", "screen ID query", ...
    QString meaning() const;
};

// Decodes exactly six bytes starting with D5; nullopt for anything else.
std::optional<Decoded> Decode(const QByteArray &frame);

// Subtitle text transfer: at most 60 characters as UTF-16LE in 15-byte packets of 12 text
// bytes each, then a closing packet with the packet checksums and the length.
constexpr unsigned char kSubtitleHead = 0x37;
constexpr unsigned char kSubtitleClosing = 0xFF;
constexpr int kSubtitlePacketSize = 15;
constexpr int kSubtitleChunk = 12;
constexpr int kSubtitleMaxChars = 60;

// The longest start of the text that fits the limit without cutting a character in two (a
// character beyond the basic plane takes two of the 60 units).
QString SubtitleFit(const QString &text);
QList<QByteArray> SubtitlePackets(const QString &text);

struct SubtitlePacket
{
    bool closing = false;
    int offset = 0;     // text packets: offset of the first text byte
    QByteArray payload; // bytes 2 to 13
    unsigned char checksum = 0;
    bool checksumOk = false; // byte 14 matches the bytes before it
};
// Decodes one 15-byte packet starting with 37h whose second byte is a packet offset (a
// multiple of 12 up to 108) or FFh; nullopt otherwise.
std::optional<SubtitlePacket> DecodeSubtitle(const QByteArray &packet);

// Puts the packets of one transfer back together. feed() returns the text when a closing
// packet completes a transfer whose checksums all agree; a transfer with a bad packet or a
// closing packet that does not match what arrived yields an error and is dropped.
class SubtitleAssembler
{
public:
    struct Result
    {
        bool complete = false; // a closing packet ended the transfer
        bool ok = false;       // ... and everything agreed
        QString text;
        QString error;
    };
    Result feed(const SubtitlePacket &packet);
    void reset();

private:
    QByteArray m_bytes = QByteArray(kSubtitleChunk * 10, '\0');
    unsigned char m_sums[10] = {};
    bool m_seen[10] = {};
    bool m_bad = false;
};

} // namespace ScreenFrames
