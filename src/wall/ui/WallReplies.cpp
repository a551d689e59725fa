#include "wall/ui/WallReplies.h"

#include "link/ProcessorProtocol.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"

namespace PP = ProcessorProtocol;

bool RouteWallReply(const QString &reply, CUserTree *tree, CMixCanvas *canvas)
{
    switch (PP::Classify(reply)) {
    case PP::ReplyKind::ReadCard:
        if (const auto card = PP::ParseReadCard(reply))
            return tree && tree->AddCard(*card);
        return false;
    case PP::ReplyKind::WinSync:
        if (const auto w = PP::ParseWinSync(reply)) {
            const auto src = tree ? tree->FindSource(w->pid) : std::nullopt;
            if (src && canvas)
                return canvas->AddSyncedWindow(w->window, src->id, src->cardId, w->pid,
                                               QString::number(src->inputType), w->x, w->y, w->width,
                                               w->height);
        }
        return false;
    default: return false;
    }
}
