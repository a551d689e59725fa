/*
 * Turns processor replies into tree and canvas updates. RouteWallReply classifies and parses a
 * reply. ShowCard adds the card to the tree and refreshes the canvas's no-signal marks, and
 * ShowWindow places a synced window only when the tree resolves its port to a source.
 */
#include "wall/ui/WallReplies.h"

#include "link/ProcessorProtocol.h"
#include "sources/ui/UserTree.h"
#include "wall/ui/MixCanvas.h"

namespace PP = ProcessorProtocol;

namespace {
// The windows show which of their sources the cards report without a signal.
void markSignals(const CUserTree *tree, CMixCanvas *canvas)
{
    // The set is rebuilt from every source in the tree on each call, so it holds exactly the ports
    // now at signal 0.
    QSet<QString> lost;
    for (const CONTACT_ITEM_ST &s : tree->Sources())
        if (s.signal == 0)
            lost.insert(s.portId);
    canvas->SetPortsWithoutSignal(lost);
}
} // namespace

bool ShowCard(const PP::InputCardRecord &card, CUserTree *tree, CMixCanvas *canvas)
{
    const bool added = tree && tree->AddCard(card);
    if (added && canvas)
        markSignals(tree, canvas);
    return added;
}

bool ShowWindow(const PP::WinSyncRecord &w, CUserTree *tree, CMixCanvas *canvas)
{
    // A null tree counts as an unknown source, so the window is not drawn and false is returned.
    const auto src = tree ? tree->FindSource(w.pid) : std::nullopt;
    if (!src || !canvas)
        return false;
    return canvas->AddSyncedWindow(w.window, src->id, src->cardId, w.pid, QString::number(src->inputType),
                                   w.x, w.y, w.width, w.height);
}

bool RouteWallReply(const QString &reply, CUserTree *tree, CMixCanvas *canvas)
{
    switch (PP::Classify(reply)) {
    case PP::ReplyKind::ReadCard:
        if (const auto card = PP::ParseReadCard(reply))
            return ShowCard(*card, tree, canvas);
        return false;
    case PP::ReplyKind::WinSync:
        if (const auto w = PP::ParseWinSync(reply))
            return ShowWindow(*w, tree, canvas);
        return false;
    default: return false;
    }
}
