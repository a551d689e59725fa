// The processor reply parsers on arbitrary text: never crash, and whatever they accept lies
// within the bounds the console relies on; a refusal of a reply of the right piece count says
// why.
#include "link/ProcessorProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace PP = ProcessorProtocol;

namespace {

// Aborts the process, so libFuzzer records the current input as a crash whenever a property fails.
void check(bool condition)
{
    if (!condition)
        abort();
}

// True when s fits in max characters and, if required, is not empty; an empty port with required
// set fails.
bool textOk(const QString &s, int max, bool required)
{
    return s.size() <= max && (!required || !s.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the keyword, so every parser sees well-shaped replies often.
    static const char *const keywords[] = {"<readcard,", "<readconfig,",   "<win_sync,",
                                           "<readver,",  "<network_read,", ""};
    // Six entries, the last empty, so one input in six reaches the parsers with no keyword at all;
    // a first byte of 7 picks index 1, "<readconfig,".
    const char *keyword = keywords[data[0] % 6];
    const QString reply =
        QLatin1String(keyword) +
        QString::fromLatin1(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    // Counted once on the whole reply; each parser's result is then checked against the piece
    // count it expects.
    const int pieces = static_cast<int>(PP::Pieces(reply).size());

    QString error;
    // The same error string is handed to every parser, so a parser that refuses a reply of another
    // count must leave error empty even after the one before filled it.
    if (const auto c = PP::ParseReadCard(reply, &error)) {
        check(pieces == 7 && error.isEmpty());
        check(c->inputType >= 0 && c->inputType <= PP::kMaxCode);
        check(c->signal1 >= 0 && c->signal1 <= PP::kMaxCode && c->signal2 >= 0 && c->signal2 <= PP::kMaxCode);
        check(textOk(c->cardId, PP::kMaxTextField, false) && textOk(c->port1, PP::kMaxTextField, true) &&
              textOk(c->port2, PP::kMaxTextField, true));
    } else {
        check(error.isEmpty() == (pieces != 7));
    }
    if (const auto w = PP::ParseReadConfig(reply, &error)) {
        check(pieces == 5 && error.isEmpty());
        check(w->rows >= 1 && w->rows <= PP::kMaxWallSide && w->cols >= 1 && w->cols <= PP::kMaxWallSide);
    } else {
        check(error.isEmpty() == (pieces != 5));
    }
    if (const auto w = PP::ParseWinSync(reply, &error)) {
        check(pieces == 7 && error.isEmpty());
        check(w->window >= 1 && w->window <= PP::kMaxWindow);
        check(w->x >= -PP::kMaxWallPixels && w->x <= PP::kMaxWallPixels && w->y >= -PP::kMaxWallPixels &&
              w->y <= PP::kMaxWallPixels);
        check(w->width >= 1 && w->width <= PP::kMaxWallPixels && w->height >= 1 &&
              w->height <= PP::kMaxWallPixels);
        check(textOk(w->pid, PP::kMaxTextField, true));
    } else {
        check(error.isEmpty() == (pieces != 7));
    }
    // These two parsers are held only to their bounds when they accept; why they refuse is not
    // checked.
    if (const auto n = PP::ParseNetworkRead(reply, &error))
        check(pieces == 5 && textOk(n->ip, PP::kMaxTextField, false) &&
              textOk(n->port, PP::kMaxTextField, false));
    if (const auto v = PP::ParseReadVer(reply, &error))
        check(pieces == 3 && textOk(v->slot, PP::kMaxTextField, false) &&
              textOk(v->version, PP::kMaxVersionText, false));
    const PP::ReplyKind kind = PP::Classify(reply);
    // A toast text is expected exactly for kinds ordered at or after EdidTransOk, except Unknown,
    // so this check depends on the order of ReplyKind.
    check(PP::EdidToast(kind).isEmpty() ==
          (kind < PP::ReplyKind::EdidTransOk || kind == PP::ReplyKind::Unknown));
    return 0;
}
