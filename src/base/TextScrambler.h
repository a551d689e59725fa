#pragma once

#include <QString>

// The text scrambler of the protocol files and the old remembered-password form: the text's
// 8-bit bytes XOR 0x6B, then standard Base64. It hides, it does not protect.
namespace TextScrambler {
QString Scramble(const QString &text);
// Characters outside the Base64 alphabet are skipped; a remaining length that is not a
// multiple of 4 decodes to nothing.
QString Unscramble(const QString &text);
} // namespace TextScrambler
