// Template expansion with arbitrary template text and values: no crash, no sanitizer report,
// output bounded by the template's length.
#include "protocols/TemplateEngine.h"

#include <QString>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    int values[8];
    for (int i = 0; i < 8; ++i)
        values[i] = static_cast<int8_t>(data[i]) * (data[8] & 0x80 ? 1000000 : 1);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 9), static_cast<qsizetype>(size - 9));

    TemplateEngine::MixValues v;
    v.first = values[0];
    v.last = values[1];
    v.x1 = values[2];
    v.y1 = values[3];
    v.x2 = values[4];
    v.y2 = values[5];
    v.rows = values[6];
    v.cols = values[7];
    v.source = text.left(8);
    v.nev = data[8] & 1;
    v.index = data[8];

    qsizetype total = 0;
    for (const QByteArray &p : TemplateEngine::ExpandMix(text, v))
        total += p.size();
    for (const QByteArray &p : TemplateEngine::ExpandPower(text, values[6], values[7]))
        total += p.size();
    for (const QByteArray &p : TemplateEngine::ExpandScreenPlan(text, values[0]))
        total += p.size();
    // Every token yields at most two bytes and needs at least one character.
    if (total > 3 * 2 * (text.size() + 1))
        __builtin_trap();

    const QString m = TemplateEngine::ExpandMatrix(text, values[0], values[1], values[2]);
    const QString p = TemplateEngine::ExpandMatrixPlan(text, values[0], values[1]);
    TemplateEngine::MatrixPacket(m);
    TemplateEngine::MatrixPacket(p);
    TemplateEngine::HexTextToBytes(text);
    TemplateEngine::InputNumber(text);
    TemplateEngine::TypeCode1(text);
    return 0;
}
